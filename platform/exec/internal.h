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
  std::string hostPath;  // "/dev/null" for NUL
  bool append = false;
};

// A command line split into its first word, its tail and its redirections (">NUL", ">F", ">>F",
// "<F"); the redirection targets are resolved to host paths.
struct Command {
  std::string word;
  std::string tail;
  std::vector<Redirection> redirections;
};
// Returns 0 or the run-time error number of a redirection target that cannot be used.
int ParseCommand(std::string_view line, Command& command);

// Opens the file of a redirection: 0 with fd, or a run-time error number: 75 for a read-only file
// (or one the host refuses), 64 for a directory, the host's failure otherwise.
int OpenRedirection(const Redirection& redirection, int& fd);

std::vector<std::string> SplitWords(std::string_view text);
std::string Trim(std::string_view text);
std::string Upper(std::string_view text);

// Starts a host program with arguments and redirections and waits for it: 0 and its exit code
// (128 + signal when it was killed), or a run-time error number when it could not start.
int Spawn(const std::string& host, const std::vector<std::string>& args,
          const std::vector<Redirection>& redirections, int& exitCode);

// Runs a function in a child process with the terminal hooks around it, and waits.
int ForkAndWait(int (*body)(void*), void* context, int& exitCode);

// True when the line's first word is a command of the interpreter itself (ECHO, CD, SET, ...).
bool IsInternalCommand(std::string_view line);

// Sets up the environment and host directory for a program that replaces this one or that this
// one starts (in the child): TB_CURDIRS, no TB_CHAIN_FD, the current DOS directory.
void PrepareEnvironmentForProgram();

}  // namespace exec::detail
