// tallybook: the start loop of a workstation. It stands in for the product's start batch file:
// it runs the menu shell KVSYMENU.EXE from the program directory and, while the shell leaves
// CALL<wsid>.BAT there, runs that file through the command interpreter, deletes it and starts the
// shell again. The shell started after a batch file is told the exit code of the batch file's
// last program (exec::SetBatchExitCode), so that it can tell a program that did not finish.
//
//   tallybook [--programs DOSDIR] [--setup]
//
// The program directory is --programs, else the environment variable TB_PROGDIR, else C:\TB.
// --setup makes the program directory when it is missing, prints its host path and ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

constexpr const char* kProgram = "tallybook";
constexpr int kStartFailed = 1;

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return kStartFailed;
}

// Makes every missing level of a DOS directory ("C:\A\B" makes C:\A, then C:\A\B).
int MakeLevels(const std::string& dir) {
  for (size_t cut = dir.find('\\', 3);; cut = dir.find('\\', cut + 1)) {
    std::string level = dir.substr(0, cut);
    if (!dos::DirectoryExists(level)) {
      int rc = dos::MakeDir(level);
      if (rc != 0) return rc;
    }
    if (cut == std::string::npos) return 0;
  }
}

int Usage() {
  std::fprintf(stderr, "usage: %s [--programs DOSDIR] [--setup]\n", kProgram);
  return kStartFailed;
}

}  // namespace

int main(int argc, char** argv) {
  dos::RequireDriveMap(kProgram);
  std::string programDir = dos::GetEnv("TB_PROGDIR");
  bool setup = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--setup")
      setup = true;
    else if (arg == "--programs" && i + 1 < argc)
      programDir = argv[++i];
    else
      return Usage();
  }
  if (programDir.empty()) programDir = "C:\\TB";
  std::string full;
  if (dos::FullDosPath(programDir, full) != 0 || full.size() <= 3)
    return Fail("\"" + programDir + "\" is not a program directory on a mapped drive");
  if (dos::GetEnv("WSID").empty()) setenv("WSID", "01", 1);
  const std::string wsid = dos::GetEnv("WSID");

  if (setup) {
    int rc = MakeLevels(full);
    if (rc != 0) return Fail("cannot make " + full + " (error " + std::to_string(rc) + ")");
    std::string host;
    dos::HostPath(full, dos::PathUse::kExisting, host);
    std::printf("%s\n", host.c_str());
    return 0;
  }
  if (!dos::DirectoryExists(full))
    return Fail("the program directory " + full + " does not exist (set it up with ./run --setup)");

  con::ClearScreenImage(wsid);  // the start batch file's CLS: no leftovers of an earlier run
  const std::string shell = full + "\\KVSYMENU.EXE";
  const std::string batch = full + "\\CALL" + wsid + ".BAT";
  int exitCode = 0;
  int batchExitCode = -1;  // none before the first batch file
  while (true) {
    dos::SetCurrentDrive(full[0]);
    dos::ChangeDirectory(full);
    exec::SetBatchExitCode(batchExitCode);
    int rc = exec::RunAndWait(shell, exitCode);
    exec::SetBatchExitCode(-1);  // the batch file's programs are told nothing
    if (rc != 0) return Fail("cannot start " + shell + " (error " + std::to_string(rc) + ")");
    if (!dos::FileExists(batch)) return exitCode;
    batchExitCode = exec::RunCommandInterpreter(batch);
    rc = dos::DeleteFile(batch);
    if (rc != 0)  // running it again and again would never end
      return Fail("cannot delete " + batch + " (error " + std::to_string(rc) + ")");
  }
}
