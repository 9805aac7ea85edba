// A small program that drives the fatal-error screen, MakeDirectory and the expanded memory
// names from its command line, so that tests meet them as a user does: started as a process,
// keys from a script, screen, files and output read afterwards. Each argument is one step:
//   btropen:NAME  btrfail:NAME       a record manager open (kept, or expected to fail)
//   dosopen:NAME  dosfail:NAME       a DOS file table open (binary, or must exist)
//   trap:N                           the module handler traps run-time error N
//   return:PROGRAM                   ReturnProgram
//   fatal:TEXT|STATUS|PROC           FatalError
//   mkdir:PATH|SHOW                  MakeDirectory; prints "mkdir=<result>"
//   emsnames                         prints EmsNameA(1) and EmsNameB(2) in hexadecimal
//   echo:TEXT                        prints TEXT
//   chain:COMMAND                    chains to COMMAND with the whole state
//   slots                            prints "slot <k> <name> <status>" for each open slot, the
//                                    status of a step-first read through it
// At the end it prints "done".
#include <cstdio>
#include <string>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHEMSHND.h"
#include "library/ZHERRTRC.h"
#include "library/ZHMAKDIR.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/probe_args.h"

namespace {

constexpr ErrorModule kModule{"WRAPPROBE"};

void BtrieveOpen(const std::string& name) {
  int16_t slot = 0, length = 0;
  std::string data, key = name + " ";
  BtrieveFar(0, slot, data, length, key, 0);
}

void DosOpen(std::string name, int options) {
  int16_t number = 0, mode = kDosModeBinarySharedRead, length = 0;
  OpenCloseDOSFile(kDosFileOpen, number, name, mode, length, options);
}

void PrintSlots() {
  for (int16_t k = 1; k <= kBtrSlots; ++k) {
    if (Common().btrieve.positionBlock[k].empty()) continue;
    std::string record(512, '\0'), key(64, ' ');
    int16_t slot = k, length = 512;
    int16_t status = BtrieveFar(33, slot, record, length, key, 0);
    std::printf("slot %d %s %d\n", k, Common().btrieve.name[k].c_str(), status);
  }
}

std::string Hex(const std::string& text) {
  std::string out;
  char digits[3];
  for (unsigned char c : text) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    out += digits;
  }
  return out;
}

void Step(const std::string& step) {
  size_t colon = step.find(':');
  std::string verb = step.substr(0, colon);
  std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
  auto p = tbtest::SplitArgs(arg, '|');
  p.resize(3);
  if (verb == "btropen" || verb == "btrfail") {
    BtrieveOpen(arg);
  } else if (verb == "dosopen" || verb == "dosfail") {
    DosOpen(arg, verb == "dosfail" ? kDosFileMustExist : 0);
  } else if (verb == "trap") {
    kModule.Trap(StrToLong(arg));
  } else if (verb == "return") {
    Common().returnProgram = arg;
  } else if (verb == "fatal") {
    FatalError(p[0], static_cast<int16_t>(StrToLong(p[1])), p[2]);
  } else if (verb == "mkdir") {
    int16_t show = static_cast<int16_t>(StrToLong(p[1]));
    std::printf("mkdir=%d\n", MakeDirectory(p[0], show));
  } else if (verb == "emsnames") {
    std::printf("%s %s\n", Hex(EmsNameA(1)).c_str(), Hex(EmsNameB(2)).c_str());
  } else if (verb == "echo") {
    std::printf("%s\n", arg.c_str());
  } else if (verb == "chain") {
    std::fflush(stdout);
    std::printf("chain failed: %d\n", ChainWithCommon(arg));
  } else if (verb == "slots") {
    PrintSlots();
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  StartSuiteProgram("WRAPPROBE");
  StartProgramTrace(kModule);
  InitScreen();
  for (int i = 1; i < argc; ++i) Step(argv[i]);
  int16_t number = 0, mode = 0, length = 0;
  std::string name;
  OpenCloseDOSFile(kDosFileCloseAll, number, name, mode, length, 0);
  std::printf("done\n");
  return 0;
}
