// Program end: the hooks that run before a process ends or is replaced, and DOS terminate.
#include <cstdlib>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {
namespace {

std::vector<void (*)()>& Hooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

bool& HooksRan() {
  static bool ran = false;
  return ran;
}

void RunHooksAtExit() {
  RunTerminateHooks();
}

}  // namespace

void OnTerminate(void (*hook)()) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    Hooks();  // built before the exit handler is registered, so it is destroyed after it runs
    std::atexit(RunHooksAtExit);
  }
  Hooks().push_back(hook);
}

void RunTerminateHooks() {
  if (HooksRan()) return;
  HooksRan() = true;
  auto& hooks = Hooks();
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
}

void ResetTerminateHooks() {
  HooksRan() = false;
}

void Terminate(int exitCode) {
  RunTerminateHooks();
  std::exit(exitCode);
}

}  // namespace dos
