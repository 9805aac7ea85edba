// ZHSYCALL: the family's call program. It carries out the caller's CallCommand (its lines
// separated by "|", each run through the command interpreter) and chains back to ReturnProgram
// with the caller's state. Run without a chain it carries out its command tail and ends. What the
// command lines print (ECHO, "Bad command or file name") goes onto the workstation's screen, as a
// suite program's output does, never behind the suite's screen on the terminal.
#include <cstdio>
#include <string>

#include "library/ChainCommon.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

void CarryOut(const std::string& command) {
  size_t start = 0;
  while (start <= command.size()) {
    size_t bar = command.find('|', start);
    if (bar == std::string::npos) bar = command.size();
    std::string line = command.substr(start, bar - start);
    start = bar + 1;
    if (line.find_first_not_of(" \t") != std::string::npos) exec::RunCommandInterpreter(line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  dos::RequireDriveMap("ZHSYCALL");
  con::Init();
  if (!TakeChainCommon()) {
    std::string tail;
    for (int i = 1; i < argc; ++i) tail += std::string(i > 1 ? " " : "") + argv[i];
    CarryOut(tail);
    return 0;
  }
  CarryOut(Common().callCommand);
  if (Common().returnProgram.empty()) return 0;
  int rc = ChainWithCommon(Common().returnProgram);
  std::fprintf(stderr, "ZHSYCALL: cannot return to %s (error %d)\n", Common().returnProgram.c_str(),
               rc);
  return 1;
}
