// Host processes for DOS programs: run and wait, chain with a hand-over in an anonymous memory
// file, run replacing, the command tail, and the interactive shell.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "platform/exec/internal.h"

namespace exec {
namespace {

constexpr const char* kChainFdVariable = "TB_CHAIN_FD";
constexpr const char* kBatchExitVariable = "TB_BATCH_EXIT";
constexpr const char* kChainMemfdName = "tallybook-chain";
constexpr std::string_view kEnvelopeMagic = "TBCHAIN1\n";

struct ChildHooks {
  void (*before)() = nullptr;
  void (*after)() = nullptr;
};

ChildHooks& Hooks() {
  static ChildHooks hooks;
  return hooks;
}

void BeforeChild() {
  std::fflush(nullptr);
  if (Hooks().before) Hooks().before();
}

void AfterChild() {
  if (Hooks().after) Hooks().after();
}

int StatusToExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

// Copies what a child writes to its standard output into the DOS file of its redirection, until
// the child (and whatever it started with the same output) has ended. After a failed write (a full
// disk) the rest is read and dropped, so that the child never waits on a full pipe; the file's
// close answers the failure.
void CopyOutput(int from, int fileNumber) {
  char buffer[65536];
  bool failed = false;
  for (;;) {
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    if (!failed)
      failed = dos::WriteText(fileNumber, std::string_view(buffer, static_cast<size_t>(n))) != 0;
  }
}

// Waits for a child with the interrupt keys left to it, as a DOS parent waits for its child;
// meanwhile its redirected output (from a pipe, when `output` is not -1) goes into its DOS file.
int WaitFor(pid_t pid, int output = -1, int outputFile = 0) {
  struct sigaction ignore = {}, oldInt, oldQuit;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  if (output >= 0) CopyOutput(output, outputFile);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return StatusToExitCode(status);
}

void ResetSignalsInChild() {
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
}

std::vector<char*> ArgvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

std::vector<std::string> ArgumentsOf(const std::string& host, std::string_view tail) {
  std::vector<std::string> args = {host};
  for (auto& word : detail::SplitWords(tail)) args.push_back(word);
  return args;
}

void PutField(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += ':';
  out += text;
}

bool TakeField(std::string_view& in, std::string& text) {
  size_t colon = in.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  size_t length = 0;
  for (size_t i = 0; i < colon; ++i) {
    if (in[i] < '0' || in[i] > '9') return false;
    length = length * 10 + static_cast<size_t>(in[i] - '0');
  }
  if (colon + 1 + length > in.size()) return false;
  text.assign(in.substr(colon + 1, length));
  in.remove_prefix(colon + 1 + length);
  return true;
}

// The hand-over file: who it is for, the caller's text and its open DOS files.
std::string Envelope(std::string_view handOver) {
  std::string out(kEnvelopeMagic);
  out += std::to_string(getpid()) + "\n";
  PutField(out, handOver);
  PutField(out, dos::ExportOpenFiles());
  return out;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return lseek(fd, 0, SEEK_SET) == 0;
}

bool IsOurMemfd(int fd) {
  char target[256];
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return std::string_view(target).starts_with(std::string("/memfd:") + kChainMemfdName);
}

std::string ReadWhole(int fd) {
  std::string text;
  char buffer[65536];
  off_t at = 0;
  ssize_t n;
  while ((n = pread(fd, buffer, sizeof buffer, at)) > 0) {
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

// A variable the host layer hands to the next program: removed, and its value when it is a number
// from 0 to most.
bool TakeNumberVariable(const char* name, long most, long& number) {
  const char* value = getenv(name);
  if (!value) return false;
  std::string text(value);
  unsetenv(name);
  char* end = nullptr;
  number = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && !*end && number >= 0 && number <= most;
}

// Ends the process after running a batch file or a loader in place of a replaced program.
[[noreturn]] void RunInPlaceAndEnd(std::string_view commandLine, bool loader) {
  dos::RunTerminateHooks();
  int code = loader ? 0 : RunCommandInterpreter(commandLine);
  std::fflush(nullptr);
  std::exit(code);
}

// Replaces the process by a host program; returns only on failure, with a run-time error.
int Replace(const detail::Program& program, std::string_view tail) {
  if (access(program.host.c_str(), X_OK) != 0)
    return dos::RecordHostError(errno == ENOENT ? ENOENT : EACCES);
  std::vector<std::string> args = ArgumentsOf(program.host, tail);
  std::vector<char*> argv = ArgvOf(args);
  std::fflush(nullptr);
  dos::RunTerminateHooks();
  execv(program.host.c_str(), argv.data());
  int err = errno;
  dos::ResetTerminateHooks();
  return dos::RecordHostError(err);
}

int Prepare(std::string_view commandLine, detail::Command& command, detail::Program& program) {
  int rc = detail::ParseCommand(commandLine, command);
  if (rc != 0) return rc;
  return detail::FindProgram(command.word, program);
}

}  // namespace

namespace detail {

void PrepareEnvironmentForProgram() {
  setenv("TB_CURDIRS", dos::CurrentDirectoriesForChild().c_str(), 1);
  unsetenv(kChainFdVariable);
  std::string host;
  if (dos::HostPath(dos::CurrentDriveAndDirectory(), dos::PathUse::kExisting, host) == 0) {
    if (chdir(host.c_str()) != 0) {
      // The program starts where the host left it; its DOS directory is then C:\.
    }
  }
}

RedirectedFiles::~RedirectedFiles() {
  Finish();
}

int RedirectedFiles::openInput(const Redirection& redirection) {
  input_ = open(redirection.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  return input_ < 0 ? dos::RecordHostError(errno) : 0;
}

int RedirectedFiles::openOutput(const Redirection& redirection) {
  if (dos::DirectoryExists(redirection.dosName)) return dos::kBadFileName;
  int number = dos::FreeFile();
  if (number == 0) return dos::kTooManyFiles;
  int rc = dos::Open(number, redirection.dosName,
                     redirection.append ? dos::kModeAppend : dos::kModeOutput);
  if (rc != 0) return rc;
  output_ = number;
  intoFile_ = Upper(redirection.dosName) != "NUL";
  return 0;
}

int RedirectedFiles::Open(const std::vector<Redirection>& redirections) {
  // As COMMAND.COM, the last input and the last output of the line count; the input is opened
  // first, so that no output file is begun for a line that cannot run.
  const Redirection *input = nullptr, *output = nullptr;
  for (const auto& r : redirections) (r.fd == 0 ? input : output) = &r;
  int rc = input ? openInput(*input) : 0;
  if (rc == 0 && output) rc = openOutput(*output);
  if (rc != 0) Finish();
  return rc;
}

int RedirectedFiles::Finish() {
  if (input_ >= 0) close(input_);
  input_ = -1;
  int rc = output_ != 0 ? dos::Close(output_) : 0;
  output_ = 0;
  intoFile_ = false;
  return rc;
}

int Spawn(const std::string& host, const std::vector<std::string>& args,
          const RedirectedFiles& files, int& exitCode) {
  // The child writes its redirected output into a pipe, and this process into the DOS file: so
  // the file is written by the DOS services' rules, and a failed write is seen here.
  int report[2], output[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) return dos::RecordHostError(errno);
  if (files.output() != 0 && pipe2(output, O_CLOEXEC) != 0) {
    int err = errno;
    close(report[0]);
    close(report[1]);
    return dos::RecordHostError(err);
  }
  std::vector<std::string> argsCopy = args;
  std::vector<char*> argv = ArgvOf(argsCopy);
  BeforeChild();
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    if (files.input() >= 0) dup2(files.input(), 0);
    if (output[1] >= 0) dup2(output[1], 1);
    PrepareEnvironmentForProgram();
    ResetSignalsInChild();
    execv(host.c_str(), argv.data());
    int err = errno;
    if (write(report[1], &err, sizeof err) < 0) _exit(127);
    _exit(127);
  }
  close(report[1]);
  if (output[1] >= 0) close(output[1]);
  if (pid < 0) {
    int err = errno;
    close(report[0]);
    if (output[0] >= 0) close(output[0]);
    AfterChild();
    return dos::RecordHostError(err);
  }
  int err = 0;
  ssize_t n = read(report[0], &err, sizeof err);
  close(report[0]);
  exitCode = WaitFor(pid, output[0], files.output());
  if (output[0] >= 0) close(output[0]);
  AfterChild();
  if (n == static_cast<ssize_t>(sizeof err)) return dos::RecordHostError(err);
  return 0;
}

int ForkAndWait(int (*body)(void*), void* context, int& exitCode) {
  BeforeChild();
  pid_t pid = fork();
  if (pid == 0) {
    ResetSignalsInChild();
    int code = body(context);
    std::fflush(nullptr);
    _exit(code);
  }
  if (pid < 0) {
    int err = errno;
    AfterChild();
    return dos::RecordHostError(err);
  }
  exitCode = WaitFor(pid);
  AfterChild();
  return 0;
}

}  // namespace detail

void SetChildHooks(void (*beforeChild)(), void (*afterChild)()) {
  Hooks().before = beforeChild;
  Hooks().after = afterChild;
}

int RunAndWait(std::string_view commandLine, int& exitCode) {
  exitCode = 0;
  std::string line(detail::Trim(commandLine));
  if (line.empty()) return 0;
  auto throughInterpreter = [](void* text) {
    return RunCommandInterpreter(*static_cast<std::string*>(text));
  };
  if (detail::IsInternalCommand(line))
    return detail::ForkAndWait(throughInterpreter, &line, exitCode);
  detail::Command command;
  detail::Program program;
  int rc = Prepare(line, command, program);
  if (rc != 0) return rc;
  switch (program.kind) {
    case detail::ProgramKind::kLoader:
      return 0;
    case detail::ProgramKind::kBatch:
      return detail::ForkAndWait(throughInterpreter, &line, exitCode);
    case detail::ProgramKind::kExecutable:
      break;
  }
  detail::RedirectedFiles files;
  if (int failed = files.Open(command.redirections)) return failed;
  rc = detail::Spawn(program.host, ArgumentsOf(program.host, command.tail), files, exitCode);
  int finished = files.Finish();
  return rc != 0 ? rc : finished;
}

int Chain(std::string_view commandLine, std::string_view handOver) {
  detail::Command command;
  detail::Program program;
  int rc = Prepare(commandLine, command, program);
  if (rc != 0) return rc;
  if (program.kind != detail::ProgramKind::kExecutable)
    RunInPlaceAndEnd(commandLine, program.kind == detail::ProgramKind::kLoader);
  int fd = memfd_create(kChainMemfdName, 0);  // inherited by the program that replaces this one
  if (fd < 0) return dos::RecordHostError(errno);
  if (!WriteAll(fd, Envelope(handOver))) {
    int err = errno ? errno : ENOSPC;
    close(fd);
    return dos::RecordHostError(err);
  }
  detail::PrepareEnvironmentForProgram();
  setenv(kChainFdVariable, std::to_string(fd).c_str(), 1);
  rc = Replace(program, command.tail);
  unsetenv(kChainFdVariable);
  close(fd);
  return rc;
}

int RunReplacing(std::string_view commandLine) {
  detail::Command command;
  detail::Program program;
  int rc = Prepare(commandLine, command, program);
  if (rc != 0) return rc;
  if (program.kind != detail::ProgramKind::kExecutable || !command.redirections.empty())
    RunInPlaceAndEnd(commandLine, program.kind == detail::ProgramKind::kLoader);
  detail::PrepareEnvironmentForProgram();
  return Replace(program, command.tail);
}

bool TakeHandOver(std::string& handOver) {
  static bool asked = false;
  if (asked) return false;
  asked = true;
  long fd = 0;
  if (!TakeNumberVariable(kChainFdVariable, 65535, fd) || !IsOurMemfd(static_cast<int>(fd)))
    return false;
  std::string text = ReadWhole(static_cast<int>(fd));
  close(static_cast<int>(fd));
  std::string_view in(text);
  if (!in.starts_with(kEnvelopeMagic)) return false;
  in.remove_prefix(kEnvelopeMagic.size());
  size_t newline = in.find('\n');
  if (newline == std::string_view::npos) return false;
  if (std::string(in.substr(0, newline)) != std::to_string(getpid())) return false;  // not ours
  in.remove_prefix(newline + 1);
  std::string caller, files;
  if (!TakeField(in, caller) || !TakeField(in, files)) return false;
  dos::ImportOpenFiles(files);
  handOver = std::move(caller);
  return true;
}

void SetBatchExitCode(int exitCode) {
  if (exitCode < 0)
    unsetenv(kBatchExitVariable);
  else
    setenv(kBatchExitVariable, std::to_string(exitCode).c_str(), 1);
}

bool TakeBatchExitCode(int& exitCode) {
  long code = 0;
  if (!TakeNumberVariable(kBatchExitVariable, 255, code)) return false;
  exitCode = static_cast<int>(code);
  return true;
}

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return detail::Upper(detail::Trim(tail));
}

int RunInteractiveShell() {
  std::printf("Type EXIT to return to the program.\n");
  int exitCode = 0;
  auto shell = [](void*) -> int {
    detail::PrepareEnvironmentForProgram();
    std::string path = dos::GetEnv("PATH");
    if (path.find('/') == std::string::npos)
      setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);  // the DOS PATH is no host path
    const char* shellPath = getenv("SHELL");
    if (!shellPath || !*shellPath) shellPath = "/bin/sh";
    execl(shellPath, shellPath, "-i", static_cast<char*>(nullptr));
    return 127;
  };
  if (detail::ForkAndWait(shell, nullptr, exitCode) != 0) return -1;
  return exitCode;
}

}  // namespace exec
