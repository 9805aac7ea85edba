// A small program that drives the library's tracing and screen lines from its command line, so
// that tests meet them as a user does: started as a process, keys from a script, screen and
// files read afterwards. Each argument is one step:
//   msg:TEXT  esc:TEXT (with a leading Esc)  status:TEXT   ShowMessage / ShowStatus
//   trap:N  proctrap:N                                     module / procedure handler
//   set:F=V  show:F                                        SetSysCtl (memory only), the field
//                                                          shown as a message
//   return:PROGRAM                                         ReturnProgram
//   moduletrace   title:TEXT   background   context:L1|V1|L2|V2
// At the end it prints "level=<trace level> rows=<screen rows> type=<display type>".
#include <string>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/probe_args.h"

namespace {

constexpr ErrorModule kModule{"LIBPROBE"};

void ProcedureTrap(int error) {
  ErrorTrap trap(kModule, "/Probe%");
  trap.Trap(error);
}

void Step(const std::string& step) {
  size_t colon = step.find(':');
  std::string verb = step.substr(0, colon);
  std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
  if (verb == "msg")
    ShowMessage(arg);
  else if (verb == "esc")
    ShowMessage("\x1b" + arg);
  else if (verb == "status")
    ShowStatus(arg);
  else if (verb == "trap")
    kModule.Trap(StrToLong(arg));
  else if (verb == "proctrap")
    ProcedureTrap(StrToLong(arg));
  else if (verb == "moduletrace")
    ModuleTrace();
  else if (verb == "title")
    DrawTitleBar(arg);
  else if (verb == "background")
    FillBackground();
  else if (verb == "return")
    Common().returnProgram = arg;
  else if (verb == "show")
    ShowMessage(GetSysCtl(static_cast<int16_t>(StrToLong(arg))));
  else if (verb == "set") {
    size_t eq = arg.find('=');
    SetSysCtl(static_cast<int16_t>(StrToLong(arg.substr(0, eq))), arg.substr(eq + 1), "");
  } else if (verb == "context") {
    auto p = tbtest::SplitArgs(arg, '|');
    p.resize(4);
    ShowContextLine(p[0], p[1], p[2], p[3]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  StartSuiteProgram("LIBPROBE");
  StartProgramTrace(kModule);
  InitScreen();
  for (int i = 1; i < argc; ++i) Step(argv[i]);
  int16_t number = 0, mode = 0, length = 0;
  std::string name;
  OpenCloseDOSFile(kDosFileCloseAll, number, name, mode, length, 0);
  con::Print("level=" + NumTextBare(TraceLevel()) + " rows=" + NumTextBare(ScreenRows()) +
             " type=" + NumTextBare(DisplayType()) + "\n");
  return 0;
}
