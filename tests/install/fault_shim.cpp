// Test library preloaded into a program (LD_PRELOAD) that makes the host calls changing one file
// name fail or end the process there, so that a test can stop a file's rewrite between its steps.
//
//   TBTEST_FAULT_NAME    the file's name, compared with the last component of a path, any case
//   TBTEST_FAULT_ACTION  "fail-rename": every rename onto the name fails (EIO);
//                        "kill-after-change": the process is killed (SIGKILL) right after the
//                        first unlink of the name or rename onto or away from it
#include <dlfcn.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool Named(const char* path) {
  const char* name = std::getenv("TBTEST_FAULT_NAME");
  if (!path || !name || !*name) return false;
  const char* slash = std::strrchr(path, '/');
  return strcasecmp(slash ? slash + 1 : path, name) == 0;
}

bool Action(const char* wanted) {
  const char* action = std::getenv("TBTEST_FAULT_ACTION");
  return action && std::strcmp(action, wanted) == 0;
}

// The call's result; a change of the name ends the process when the test asks for that.
int AfterChange(int result, bool touchesName) {
  if (result == 0 && touchesName && Action("kill-after-change")) kill(getpid(), SIGKILL);
  return result;
}

bool RefusedRename(const char* to) {
  if (!Named(to) || !Action("fail-rename")) return false;
  errno = EIO;
  return true;
}

template <typename Function>
Function Next(const char* symbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" {

int unlink(const char* path) {
  static auto next = Next<int (*)(const char*)>("unlink");
  return AfterChange(next(path), Named(path));
}

int unlinkat(int dir, const char* path, int flags) {
  static auto next = Next<int (*)(int, const char*, int)>("unlinkat");
  return AfterChange(next(dir, path, flags), Named(path));
}

int rename(const char* from, const char* to) {
  static auto next = Next<int (*)(const char*, const char*)>("rename");
  if (RefusedRename(to)) return -1;
  return AfterChange(next(from, to), Named(from) || Named(to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  if (RefusedRename(to)) return -1;
  return AfterChange(next(fromDir, from, toDir, to), Named(from) || Named(to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  if (RefusedRename(to)) return -1;
  return AfterChange(next(fromDir, from, toDir, to, flags), Named(from) || Named(to));
}

}  // extern "C"
