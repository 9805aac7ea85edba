// Shared internals of program execution: command-line parsing, program resolution and starting
// host processes. Not part of the interface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exec::detail {

enum class ProgramKind { kExecutable, kBatch, kLoader };

struct Program {
  ProgramKind kind = ProgramKind::kExecutable;
  std::string host;     // host path (empty for a loader)
  std::string dosName;  // canonical DOS name ("C:\TB\KVSYMENU.EXE")
};

// Resolves the first word of a command as DOS does (extensions .COM, .EXE, .BAT; the current
// directory, then the DOS PATH). Returns 0 or a run-time error number (53 none).
int FindProgram(std::string_view word, Program& program);

struct Redirection {
  int fd = 1;            // 0 input, 1 output
  std::string dosName;   // the output's file ("NUL" for a device)
  std::string hostPath;  // the input's file
  bool append = false;
};

// A command line split into its first word, its tail and its redirections (">NUL", ">F", ">>F",
// "<F"); an input's file is resolved to its host path.
struct Command {
  std::string word;
  std::string tail;
  std::vector<Redirection> redirections;
};
// Returns 0 or the run-time error number of a redirection target that cannot be used.
int ParseCommand(std::string_view line, Command& command);

// The files of a command's redirections while it runs: the line's last input and last output, as
// COMMAND.COM takes them. Output goes into a DOS file opened as the DOS services open one for
// output or append, and is written through them: refused while another process holds the file so
// that DOS sharing refuses it (75), output onto an existing file written beside it and put in its
// place whole when the command ends, unless a write to it failed (a full disk). Input is read from
// its host file.
class RedirectedFiles {
 public:
  RedirectedFiles() = default;
  RedirectedFiles(const RedirectedFiles&) = delete;
  RedirectedFiles& operator=(const RedirectedFiles&) = delete;
  ~RedirectedFiles();
  // 0, or the run-time error of the first file that cannot be opened (then none stays open): 75
  // for a read-only file or one in use, 64 for a directory, the DOS services' failure otherwise.
  int Open(const std::vector<Redirection>& redirections);
  // The host descriptor of the input (-1 when it is not redirected).
  int input() const { return input_; }
  // The DOS file number that output goes to (0 when it is not redirected), and whether it is a
  // file (not NUL or a device).
  int output() const { return output_; }
  bool outputIntoFile() const { return intoFile_; }
  // Closes them: 0, or the run-time error of output that could not be written or put in place.
  int Finish();

 private:
  int openInput(const Redirection& redirection);
  int openOutput(const Redirection& redirection);
  int input_ = -1;
  int output_ = 0;
  bool intoFile_ = false;
};

std::vector<std::string> SplitWords(std::string_view text);
std::string Trim(std::string_view text);
std::string Upper(std::string_view text);

// Starts a host program with arguments and its redirections and waits for it: 0 and its exit
// code (128 + signal when it was killed), or a run-time error number when it could not start.
// Redirected output goes through a pipe into the output's DOS file while the program runs.
int Spawn(const std::string& host, const std::vector<std::string>& args,
          const RedirectedFiles& files, int& exitCode);

// Runs a function in a child process with the terminal hooks around it, and waits.
int ForkAndWait(int (*body)(void*), void* context, int& exitCode);

// True when the line's first word is a command of the interpreter itself (ECHO, CD, SET, ...).
bool IsInternalCommand(std::string_view line);

// Sets up the environment and host directory for a program that replaces this one or that this
// one starts (in the child): TB_CURDIRS, no TB_CHAIN_FD, the current DOS directory.
void PrepareEnvironmentForProgram();

}  // namespace exec::detail
