// Test fixture: temporary drive trees and programs run as processes on them.
#include "tests/support/dos_tree.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace tbtest {
namespace {

// Builds a throwaway directory whose one-letter subdirectories stand for DOS drives, and runs
// programs on it as child processes. The constructor saves and clears the environment variables
// listed here and then sets its own; adding or removing a drive rewrites TB_DRIVES, and children
// inherit the result through fork. DOS paths become host paths by text alone, so the file helpers
// do not depend on TB_DRIVES. The environment belongs to the whole process, so two trees alive at
// once would overwrite each other's settings.
const char* const kManagedEnv[] = {"TB_DRIVES",
                                   "WSID",
                                   "TB_CONSOLE",
                                   "TB_STDOUT",
                                   "XDG_RUNTIME_DIR",
                                   "XDG_DATA_HOME",
                                   "TB_KEYS",
                                   "TESTFLAG",
                                   "TESTFILT",
                                   "BIO",
                                   "WK",
                                   "LZ",
                                   "TMP",
                                   "TEMP",
                                   "VORNARAM",
                                   "TB_CHAIN_FD",
                                   "TB_BATCH_EXIT",
                                   "TB_ROWS",
                                   "TB_DOSVER",
                                   "TB_EMS",
                                   "YKP",
                                   "BTA",
                                   "SYSOPEN",
                                   "CLEARFONTS",
                                   "TB_CURDIRS",
                                   "TB_PROGDIR"};

// On a pipe the end of file comes only when the last copy of the write end is closed, so this
// blocks while any process still holds one.
std::string ReadFd(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

}  // namespace

std::string BinPath(const std::string& name) {
  return std::string(TB_BIN_DIR) + "/" + name;
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\n\r\nb" gives "a", "" and "b". After a final line end start equals the size, so no empty
  // line is added.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteHostFile(const std::string& path, std::string_view contents) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

DosTree::DosTree() {
  std::string pattern = (fs::temp_directory_path() / "tbtest-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a null
  // character.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  root_ = buf.data();
  for (const char* name : kManagedEnv) {
    // The value must be copied before unsetenv. A variable that was not set gets no entry here,
    // only one in touchedEnv_, and so ends up unset again.
    if (const char* v = getenv(name)) savedEnv_[name] = v;
    touchedEnv_.push_back(name);
    unsetenv(name);
  }
  fs::create_directories(root_ + "/run");
  fs::create_directories(root_ + "/data");
  setenv("WSID", "01", 1);
  setenv("TB_CONSOLE", "headless", 1);
  setenv("TB_STDOUT", "host", 1);
  setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
  setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  addDrive('C');
}

DosTree::~DosTree() {
  // Unsetting comes first: the other way round it would wipe out the values just restored.
  for (const auto& name : touchedEnv_) unsetenv(name.c_str());
  for (const auto& [name, value] : savedEnv_) setenv(name.c_str(), value.c_str(), 1);
  std::error_code ec;
  // Tests may have taken permissions away. The root needs them back before the walk can read it,
  // and each directory gets them before the increment descends into it.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(root_, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // A link is removed as it stands; making its target writable would change what it points to.
    if (!it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(root_, ec);
}

std::string DosTree::driveDir(char letter) const {
  return root_ + "/" + static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

void DosTree::addDrive(char letter, std::string_view options, bool makeDir) {
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  driveOptions_[up] = std::string(options);
  if (makeDir) fs::create_directories(driveDir(up));
  applyDrives();
}

void DosTree::removeDrive(char letter) {
  // Only the mapping goes; the directory and its files stay, and adding the drive again finds
  // them.
  driveOptions_.erase(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  applyDrives();
}

void DosTree::applyDrives() {
  // With C plain and D "readonly" the text is "C=<root>/C;D=<root>/D,readonly". It replaces
  // whatever setEnv put into TB_DRIVES.
  std::string mapText;
  for (const auto& [letter, options] : driveOptions_) {
    if (!mapText.empty()) mapText += ";";
    mapText += std::string(1, letter) + "=" + driveDir(letter);
    if (!options.empty()) mapText += "," + options;
  }
  setenv("TB_DRIVES", mapText.c_str(), 1);
}

std::string DosTree::hostPath(std::string_view dosPath) const {
  std::string path(dosPath);
  // A path without a drive letter is taken on C. For example "a:x.txt" becomes <root>/A/X.TXT,
  // with the missing slash added below.
  char letter = 'C';
  if (path.size() >= 2 && path[1] == ':') {
    letter = path[0];
    path = path.substr(2);
  }
  std::string host = driveDir(letter);
  for (char& c : path) {
    if (c == '\\') c = '/';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!path.empty() && path[0] != '/') host += "/";
  return host + path;
}

void DosTree::writeFile(std::string_view dosPath, std::string_view contents) const {
  WriteHostFile(hostPath(dosPath), contents);
}

std::string DosTree::readFile(std::string_view dosPath) const {
  return ReadHostFile(hostPath(dosPath));
}

bool DosTree::exists(std::string_view dosPath) const {
  return fs::exists(hostPath(dosPath));
}

void DosTree::makeDir(std::string_view dosPath) const {
  fs::create_directories(hostPath(dosPath));
}

void DosTree::installProgram(const std::string& program, std::string_view dosPath) const {
  std::string from = program.find('/') == std::string::npos ? BinPath(program) : program;
  std::string to = hostPath(dosPath);
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  // The mode is set outright to 0755, whatever the source file had, so that the copy can be
  // executed.
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
}

void DosTree::setEnv(const std::string& name, const std::string& value) {
  // Only the first change of a name saves its value; a later one would save the test's own setting
  // and the destructor would restore that.
  if (!savedEnv_.count(name) &&
      std::find(touchedEnv_.begin(), touchedEnv_.end(), name) == touchedEnv_.end()) {
    if (const char* v = getenv(name.c_str())) savedEnv_[name] = v;
    touchedEnv_.push_back(name);
  }
  if (value.empty())
    unsetenv(name.c_str());
  else
    setenv(name.c_str(), value.c_str(), 1);
}

std::string DosTree::soundLog(std::string_view wsid) const {
  return root_ + "/run/tallybook/sound-" + std::string(wsid) + ".log";
}

int DosTree::beeps(std::string_view wsid) const {
  std::string log = ReadHostFile(soundLog(wsid));
  int count = 0;
  for (size_t at = log.find("beep"); at != std::string::npos; at = log.find("beep", at + 1))
    ++count;
  return count;
}

void DosTree::setKeys(std::string_view script) {
  if (script.empty()) {
    // TB_KEYS is in the managed list, so its old value is already saved and it can be changed
    // directly here.
    unsetenv("TB_KEYS");
    return;
  }
  std::string path = root_ + "/keys.txt";
  WriteHostFile(path, script);
  setenv("TB_KEYS", path.c_str(), 1);
}

RunResult DosTree::run(const std::string& program, const std::vector<std::string>& args,
                       std::string_view cwdDos, int timeoutSeconds) const {
  return runKilledWhen(program, nullptr, args, cwdDos, timeoutSeconds);
}

// The calling thread reads standard output, a second thread reads standard error, and a third
// kills the child at the time limit or when killWhen says so. A killed child gives exit code 128 +
// 9 = 137.
RunResult DosTree::runKilledWhen(const std::string& program, const std::function<bool()>& killWhen,
                                 const std::vector<std::string>& args, std::string_view cwdDos,
                                 int timeoutSeconds) const {
  std::string exe = program.find('/') == std::string::npos ? BinPath(program) : program;
  std::string cwd = !cwdDos.empty() && cwdDos[0] == '/' ? std::string(cwdDos) : hostPath(cwdDos);
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    setsid();  // no controlling terminal: the console runs headless
    // A failed chdir shows up as exit code 126 and a failed execv as 127. _exit leaves without
    // flushing the stdio buffers copied from the test process.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  // The parent must drop its write ends, or its own copies would keep the reads below from ever
  // seeing the end.
  close(outPipe[1]);
  close(errPipe[1]);
  RunResult result;
  std::string errText;
  // Both pipes are drained at once: a child blocked on a full error pipe would never finish its
  // standard output.
  std::thread errReader([&] { errText = ReadFd(errPipe[0]); });
  std::thread killer;
  bool done = false;
  std::mutex m;
  std::condition_variable cv;
  killer = std::thread([&] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      // Wakes every 20 ms to check again, and at once when done is set. killWhen runs on this
      // thread, so it must not rely on being called from the test's thread.
      if (cv.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; })) return;
      if (std::chrono::steady_clock::now() >= deadline || (killWhen && killWhen())) break;
    }
    // setsid made the child a group leader, so the negative number also reaches programs it
    // started, which may hold the pipes open. The second kill covers a child that has not got as
    // far as setsid.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  });
  result.out = ReadFd(outPipe[0]);
  errReader.join();
  int status = 0;
  waitpid(pid, &status, 0);
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  // The thread uses locals of this method by reference, so it has to end before the return.
  killer.join();
  close(outPipe[0]);
  close(errPipe[0]);
  result.err = errText;
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.exitCode = 128 + WTERMSIG(status);
  return result;
}

}  // namespace tbtest
