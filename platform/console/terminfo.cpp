// Reading the key sequences of a named terminal description, without opening a terminal.
#include "platform/console/keys.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

namespace con::detail {

SequenceTable TerminfoSequencesFor(const char* term) {
  int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  TERMINAL* saved = cur_term;
  int error = 0;
  SequenceTable table;
  if (setupterm(term, fd, &error) == OK) {
    table = TerminfoSequences();
    del_curterm(cur_term);
  }
  set_curterm(saved);
  if (fd >= 0) ::close(fd);
  return table;
}

}  // namespace con::detail
