// ZHSYCALL: the family's call program. It carries out the caller's CallCommand (its lines
// separated by "|", each run through the command interpreter) and chains back to ReturnProgram
// with the caller's state. Run without a chain it carries out its command tail and ends. What the
// command lines print (ECHO, "Bad command or file name") goes onto the workstation's screen, as a
// suite program's output does, never behind the suite's screen on the terminal.
//
// A line whose program did not finish (killed, its key script used up, or ended with an exit code
// no program of the suite ends with) stops the call: the lines after it are not carried out, and
// the call program ends with that exit code instead of chaining back. The caller would meet what
// sent it there again and hand over again at once (the shell queues the recovery of an entity
// whose pending code the recovery did not clear at every start), round after round, for ever.
#include <cstdio>
#include <string>

#include "library/ChainCommon.h"
#include "library/ExitCodes.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

// Carries out the lines of command; 0, or the exit code of the line whose program did not finish.
int CarryOut(const std::string& command) {
  size_t start = 0;
  while (start <= command.size()) {
    size_t bar = command.find('|', start);
    if (bar == std::string::npos) bar = command.size();
    std::string line = command.substr(start, bar - start);
    start = bar + 1;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    int exitCode = exec::RunCommandInterpreter(line);
    if (!ChildFinished(exitCode)) {
      std::fprintf(stderr, "ZHSYCALL: %s ended with exit code %d; the call ends with it\n",
                   line.c_str(), exitCode);
      return exitCode;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  dos::RequireDriveMap("ZHSYCALL");
  con::Init();
  if (!TakeChainCommon()) {
    std::string tail;
    for (int i = 1; i < argc; ++i) tail += std::string(i > 1 ? " " : "") + argv[i];
    return CarryOut(tail);
  }
  if (int unfinished = CarryOut(Common().callCommand)) return unfinished;
  if (Common().returnProgram.empty()) return 0;
  int rc = ChainWithCommon(Common().returnProgram);
  std::fprintf(stderr, "ZHSYCALL: cannot return to %s (error %d)\n", Common().returnProgram.c_str(),
               rc);
  return 1;
}
