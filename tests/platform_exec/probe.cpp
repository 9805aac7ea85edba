// tbprobe: the test program of the program execution tests. Its first argument says what it does
// (after LIMIT and a number of bytes, a limit on the size of files written, as on a full disk);
// installed as KVSYMENU.EXE it plays the menu shell of the start loop.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/ChainCommon.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

void Append(const std::string& dosPath, const std::string& line) {
  int n = dos::FreeFile();
  if (dos::Open(n, dosPath, dos::kModeAppend) == 0) dos::WriteLine(n, line);
  dos::Close(n);
}

int CountLines(const std::string& dosPath) {
  int n = dos::FreeFile(), count = 0;
  std::string line;
  if (dos::Open(n, dosPath, dos::kModeInput) != 0) return 0;
  while (dos::ReadLine(n, line) == 0) ++count;
  dos::Close(n);
  return count;
}

// The limit on the size of files written that LIMIT asks for (0 none).
rlim_t& SizeLimit() {
  static rlim_t limit = 0;
  return limit;
}

// Sets the limit, as `ulimit -f` does, once the program is about to write what it tries: a write
// beyond it fails as on a full disk.
void LimitFileSize() {
  if (SizeLimit() == 0) return;
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit size = {SizeLimit(), SizeLimit()};
  setrlimit(RLIMIT_FSIZE, &size);
}

std::string Rest(int argc, char** argv, int from) {
  std::string text;
  for (int i = from; i < argc; ++i) text += std::string(i > from ? " " : "") + argv[i];
  return text;
}

// Changes the state only in memory, opens a file past its first line, and chains (or, without
// a hand-over, is replaced by the target with nothing shared).
int Chain(const std::string& target, bool handOver = true) {
  ChainCommon& c = Common();
  c.callCommand = "C:\\TB\\PROBE.EXE MARK|ECHO called >NUL";
  c.returnProgram = "C:\\TB\\PROBE.EXE REPORT";
  c.startParameter = "START";
  c.sysCtl.record.replace(0, 10, "CHANGED   ");
  c.sysCtl.loadedFlag = 3;
  std::string line;
  if (dos::Open(3, "C:\\DATA.TXT", dos::kModeInput) != 0 || dos::ReadLine(3, line) != 0) return 90;
  int rc = handOver ? ChainWithCommon(target) : exec::RunReplacing(target);
  std::printf("chain failed %d\n", rc);
  return 91;
}

int Report() {
  bool chained = TakeChainCommon();
  ChainCommon& c = Common();
  std::string next, name;
  int mode = 0, length = 0;
  int rc = dos::ReadLine(3, next);
  dos::FileInfo(3, name, mode, length);
  dos::CloseAll();
  std::string report = std::string("chained=") + (chained ? "1" : "0") + "|" + c.callCommand + "|" +
                       c.returnProgram + "|" + c.startParameter + "|" +
                       c.sysCtl.record.substr(0, 10) + "|" + std::to_string(c.sysCtl.loadedFlag) +
                       "|" + std::to_string(rc) + ":" + next + "|" + name + "|" +
                       std::to_string(mode);
  Append("C:\\REPORT.TXT", report);
  return 0;
}

// The menu shell of the start loop: the first run leaves a batch file, the second one does not.
int Shell() {
  Append("C:\\TB\\COUNT.TXT", "shell");
  if (CountLines("C:\\TB\\COUNT.TXT") > 1) return 7;
  int n = dos::FreeFile();
  dos::Open(n, "CALL" + dos::GetEnv("WSID") + ".BAT",
            dos::kModeOutput);  // in the program directory
  for (const char* line : {"@ECHO OFF", "ECHO hidden >NUL", "ECHO shown", "BTRIEVE.EXE /M:15 >NUL",
                           "C:\\TB\\PROBE.EXE MARK"})
    dos::WriteLine(n, line);
  dos::Close(n);
  return 0;
}

// Prints a line, waits (at most 20 s) until a DOS file exists, then prints another: output that
// another process can look at while it is being written.
int WaitFor(const std::string& dosPath) {
  std::printf("first\n");
  std::fflush(stdout);
  for (int i = 0; i < 2000 && !dos::FileExists(dosPath); ++i) usleep(10000);
  std::printf("second\n");
  return 0;
}

// Writes a file anew in blocks until a write fails (a full disk), says with what, and then
// closes it (CLOSE), ends with it open (END) or chains with it open (CHAIN).
int Fill(const std::string& dosPath, const std::string& then) {
  const std::string block(4096, 'n');
  LimitFileSize();
  if (dos::Open(1, dosPath, dos::kModeOutput) != 0) return 90;
  int failed = 0;
  for (int i = 0; i < 64 && failed == 0; ++i) failed = dos::WriteText(1, block);
  std::printf("write %d\n", failed);
  std::fflush(stdout);
  if (then == "CLOSE") return std::printf("close %d\n", dos::Close(1)) < 0;
  if (then == "CHAIN") return exec::Chain("C:\\TB\\PROBE.EXE OPENED 1", "fill"), 91;
  return 0;
}

// After a chain: whether the caller's file number came over open.
int Opened(int fileNumber) {
  std::string handOver;
  exec::TakeHandOver(handOver);
  return std::printf("open %d\n", dos::IsOpen(fileNumber) ? 1 : 0) < 0;
}

// Makes a record-manager file again, with its own layout (as a clone is made): the create's
// status.
int Create(const std::string& dosPath) {
  std::string block(btr::kPositionBlockSize, ' '), layout(288, '\0'), key = dosPath + " ";
  uint16_t length = 0;
  std::string none;
  if (btr::Call(btr::kOpOpen, block, none, length, key, btr::kModeNormal) != 0) return 90;
  std::string statKey(64, ' ');
  length = static_cast<uint16_t>(layout.size());
  if (btr::Call(btr::kOpStat, block, layout, length, statKey, 0) != 0) return 91;
  btr::Call(btr::kOpClose, block, none, length, statKey, 0);
  key = dosPath + " ";
  LimitFileSize();
  int status = btr::Call(btr::kOpCreate, block, layout.data(), length, length, key, 0);
  return std::printf("create %d\n", status) < 0;
}

void AppendHook() {
  Append("C:\\HOOK.TXT", "hook");
}

}  // namespace

int main(int argc, char** argv) {
  dos::RequireDriveMap("tbprobe");
  std::string self = argv[0];
  if (argc > 3 && std::string(argv[1]) == "LIMIT") {
    SizeLimit() = std::strtoull(argv[2], nullptr, 10);
    argv += 2;
    argc -= 2;
  }
  std::string mode = argc > 1 ? argv[1] : "";
  if (self.ends_with("KVSYMENU.EXE")) return Shell();
  if (mode == "EXIT") return std::atoi(argv[2]);
  if (mode == "ECHO") return std::printf("%s\n", Rest(argc, argv, 2).c_str()) < 0;
  if (mode == "TAIL") return std::printf("[%s]\n", exec::CommandTail(argc, argv).c_str()) < 0;
  if (mode == "MARK") return Append("C:\\TB\\COUNT.TXT", "mark"), 0;
  if (mode == "WAITFOR") return WaitFor(argc > 2 ? argv[2] : "");
  if (mode == "FILL" && argc > 3) return Fill(argv[2], argv[3]);
  if (mode == "OPENED" && argc > 2) return Opened(std::atoi(argv[2]));
  if (mode == "CREATE" && argc > 2) return Create(argv[2]);
  if (mode == "FLOOD") return std::fwrite(std::string(200000, 'f').data(), 1, 200000, stdout), 0;
  if (mode == "COMMAND") return LimitFileSize(), exec::RunCommandInterpreter(Rest(argc, argv, 2));
  if (mode == "CWD") {
    std::string d;
    dos::CurrentDirectory('D', d);
    std::printf("%s D=%s\n", dos::CurrentDriveAndDirectory().c_str(), d.c_str());
    return 0;
  }
  if (mode == "CHAIN") return Chain(Rest(argc, argv, 2));
  if (mode == "REPLACE") return Chain(Rest(argc, argv, 2), false);
  if (mode == "REPORT") return Report();
  if (mode == "HOOKCHAIN") {
    dos::OnTerminate(AppendHook);
    int rc = exec::Chain(Rest(argc, argv, 2), "x");
    std::printf("chain returned %d\n", rc);
    return 0;
  }
  std::fprintf(stderr, "tbprobe: unknown mode %s\n", mode.c_str());
  return 99;
}
