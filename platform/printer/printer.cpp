// Printer and serial ports mapped to host files and commands, and the print channels over ports
// and disk files.
#include "platform/printer/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/dos/dos.h"

// Sends the bytes of numbered channels to host files, shell commands or DOS files. Open picks a
// free channel and sorts the name into port or disk file; a port's Target stays closed until
// WritePort needs it, and then PortTarget decides between appending to a file and piping into a
// shell. Write, Close and the query calls find their channel through OpenChannel, which refuses
// numbers out of range or not open. After a failed port write the Target is closed but the channel
// stays open, so the next Write starts the target afresh.
extern char** environ;

namespace prn {
namespace {

struct PortEntry {
  Port port;
  const char* name;
};
// Read in both directions, by PortOfName and PortName. PortTarget also builds the TB_ variable and
// the .PRN file name from these names, so changing one redirects output.
constexpr PortEntry kPorts[] = {
    {Port::kLpt1, "LPT1"}, {Port::kLpt2, "LPT2"}, {Port::kPrn, "PRN"},
    {Port::kCom1, "COM1"}, {Port::kCom2, "COM2"}, {Port::kNul, "NUL"},
};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

bool IsDirectory(const std::string& hostPath) {
  struct stat st;
  return !hostPath.empty() && stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory of the ports' default files: TMP or TEMP when it names a DOS directory, else the
// host's temporary directory.
std::string DefaultTargetDirectory() {
  for (const char* variable : {"TMP", "TEMP"}) {
    std::string dosDir = Trim(dos::GetEnv(variable));
    // Drops trailing backslashes but keeps the one after a drive colon: "C:\TEMP\" becomes
    // "C:\TEMP", while "C:\" stays, since "C:" alone would mean the drive's current directory.
    while (dosDir.size() > 1 && dosDir.back() == '\\' && dosDir[dosDir.size() - 2] != ':')
      dosDir.pop_back();
    std::string host;
    if (!dosDir.empty() && dos::HostPath(dosDir, dos::PathUse::kExisting, host) == 0 &&
        IsDirectory(host))
      return host;
  }
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && IsDirectory(tmp)) return tmp;
  return "/tmp";
}

// ---- Host targets -------------------------------------------------------------------------------
// Writes all bytes to a descriptor with SIGPIPE held back, so that a command that stopped reading
// gives EPIPE instead of ending the program. Returns 0 or the errno value.
int WriteAll(int fd, std::string_view bytes) {
  sigset_t pipeSignal, previous, pendingBefore;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // Taken before the first write, so that a SIGPIPE already waiting can be told from one that this
  // call causes.
  sigpending(&pendingBefore);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  int failure = 0;
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      break;
    }
    // A pipe may accept only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  // The blocked SIGPIPE of the failed write is still pending and would strike once the old mask
  // returns, so it is consumed here without waiting. One that was pending earlier belongs to
  // someone else and is left.
  if (failure == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
    struct timespec none = {0, 0};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return failure;
}

// Holds a descriptor and, for a command, its process id. There is no destructor: close() must run
// before the object is overwritten, or the descriptor and the child are lost.
class Target {
 public:
  bool isOpen() const { return fd_ >= 0; }

  // Opens a port's target; false when it cannot be opened.
  bool open(Port port) {
    std::string target = PortTarget(port);
    if (target.empty()) return false;
    if (target[0] == '|') return startCommand(Trim(std::string_view(target).substr(1)));
    fd_ = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return fd_ >= 0;
  }

  // 0 or the errno value of the failed write.
  int write(std::string_view bytes) { return WriteAll(fd_, bytes); }

  // Closes the target; false when its command failed.
  bool close() {
    // The pipe must be closed before waitpid: a command that reads to the end of its input would
    // otherwise never end, and the wait would hang.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ < 0) return true;
    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(pid_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    pid_ = -1;
    return waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  // Succeeds once the shell has started. A misspelt command therefore shows up later, as EPIPE at
  // a write or as a nonzero status in close().
  bool startCommand(const std::string& command) {
    if (command.empty()) return false;
    int ends[2];
    // Close-on-exec keeps the write end out of programs started later; a copy held there would
    // keep the command from seeing the end of its input.
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    int rc =
        posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    // The parent then gives up its read end as well, since a write fails with EPIPE only when no
    // reader is left.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (rc != 0) {
      ::close(ends[1]);
      return false;
    }
    fd_ = ends[1];
    pid_ = pid;
    return true;
  }

  int fd_ = -1;
  pid_t pid_ = -1;
};

// ---- Channels -----------------------------------------------------------------------------------
struct Channel {
  bool open = false;
  Port port = Port::kNone;
  int dosFile = 0;  // a disk file's DOS file number
  Target target;    // a port's host target, opened at the first write
};

// Channel numbers index the array directly, so element 0 is never handed out.
std::array<Channel, kMaxChannels + 1>& Channels() {
  static std::array<Channel, kMaxChannels + 1> channels;
  return channels;
}

Channel* OpenChannel(int channel) {
  if (channel < 1 || channel > kMaxChannels) return nullptr;
  Channel& c = Channels()[static_cast<size_t>(channel)];
  return c.open ? &c : nullptr;
}

int RunTimeErrorOfWrite(int err) {
  if (err == ENOSPC || err == EDQUOT) return dos::kDiskFull;
  if (err == EIO) return dos::kDeviceIOError;
  return dos::kDeviceFault;
}

int WritePort(Channel& c, std::string_view bytes) {
  // NUL must leave before the open: its target is empty, which Target::open treats as a failure.
  if (c.port == Port::kNul) return 0;
  if (!c.target.isOpen() && !c.target.open(c.port)) {
    c.target.close();
    return dos::kDeviceFault;
  }
  int err = c.target.write(bytes);
  if (err == 0) return 0;
  // For a command this also waits for it to end; its status is dropped because the write error is
  // reported. Part of the bytes may already have been taken.
  c.target.close();  // the next write opens it again
  return RunTimeErrorOfWrite(err);
}

}  // namespace

Port PortOfName(std::string_view name) {
  // Only the text before the first colon counts: "lpt1:BIN" gives LPT1, while "C:\OUT.TXT" gives
  // "C", which matches no port and so means a disk file.
  std::string device = Upper(Trim(name.substr(0, name.find(':'))));
  for (const PortEntry& entry : kPorts)
    if (device == entry.name) return entry.port;
  return Port::kNone;
}

std::string PortName(Port port) {
  for (const PortEntry& entry : kPorts)
    if (entry.port == port) return entry.name;
  return {};
}

bool IsSerial(Port port) {
  return port == Port::kCom1 || port == Port::kCom2;
}

std::string PortTarget(Port port) {
  if (port == Port::kNone || port == Port::kNul) return {};
  std::string name = PortName(port);
  std::string setting = Trim(dos::GetEnv("TB_" + name));
  if (!setting.empty()) return setting;
  return DefaultTargetDirectory() + "/" + name + ".PRN";
}

int Open(std::string_view dosName, int& channel) {
  channel = 0;
  int number = 0;
  for (int n = 1; n <= kMaxChannels && number == 0; ++n)
    if (!Channels()[static_cast<size_t>(n)].open) number = n;
  if (number == 0) return dos::kTooManyFiles;
  Channel& c = Channels()[static_cast<size_t>(number)];
  c = Channel{};
  c.port = PortOfName(dosName);
  if (c.port == Port::kNone) {
    int file = dos::FreeFile();
    if (file == 0) return dos::kTooManyFiles;
    if (int err = dos::Open(file, dosName, dos::kModeOutput)) return err;
    c.dosFile = file;
  }
  // Set last, so that the error returns above leave the slot free for the next Open.
  c.open = true;
  channel = number;
  return 0;
}

int Write(int channel, std::string_view bytes) {
  Channel* c = OpenChannel(channel);
  if (!c) return dos::kBadFileNameOrNumber;
  if (c->port == Port::kNone) return dos::WriteText(c->dosFile, bytes);
  return WritePort(*c, bytes);
}

int Close(int channel) {
  Channel* c = OpenChannel(channel);
  if (!c) return dos::kBadFileNameOrNumber;
  int err = 0;
  // Whatever the result, the slot is cleared below, so a second Close of the same number gets
  // kBadFileNameOrNumber.
  if (c->port == Port::kNone)
    err = dos::Close(c->dosFile);
  else if (!c->target.close())
    err = dos::kDeviceFault;
  *c = Channel{};
  return err;
}

bool IsOpen(int channel) {
  return OpenChannel(channel) != nullptr;
}

Port ChannelPort(int channel) {
  Channel* c = OpenChannel(channel);
  return c ? c->port : Port::kNone;
}

}  // namespace prn
