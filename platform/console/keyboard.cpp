// The BIOS keyboard: keys from the key script (TB_KEYS) or from the terminal's keyboard buffer,
// read, peek, flush and the shift flags, and the end of a program that waits for a key that
// cannot come.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/console/keys.h"
#include "platform/console/state.h"

namespace con {
namespace {

using detail::SharedState;
using detail::State;

struct Script {
  bool loaded = false;
  std::string path;
  std::vector<Key> keys;
};

Script& TheScript() {
  static Script script;
  return script;
}

bool ScriptMode() {
  return !detail::Env("TB_KEYS").empty();
}

// Reads and parses the script once a program; a new or changed script starts from its first key,
// the same one goes on where the previous program of the workstation stopped.
Script& LoadedScript() {
  Script& script = TheScript();
  if (script.loaded) return script;
  script.loaded = true;
  script.path = detail::Env("TB_KEYS");
  std::ifstream in(script.path, std::ios::binary);
  if (!in) detail::EndForNoKeys("cannot read the key script " + script.path);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!detail::ParseKeyScript(text.str(), script.keys, error))
    detail::EndForNoKeys("key script " + script.path + ", " + error);
  struct stat st {};
  ::stat(script.path.c_str(), &st);
  SharedState& s = State();
  int64_t modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  bool same = std::strncmp(s.scriptPath, script.path.c_str(), sizeof s.scriptPath) == 0 &&
              s.scriptDevice == st.st_dev && s.scriptInode == st.st_ino &&
              s.scriptSize == static_cast<uint64_t>(st.st_size) && s.scriptModifiedNs == modified;
  if (!same) {
    std::memset(s.scriptPath, 0, sizeof s.scriptPath);
    script.path.copy(s.scriptPath, sizeof s.scriptPath - 1);
    s.scriptDevice = st.st_dev;
    s.scriptInode = st.st_ino;
    s.scriptSize = static_cast<uint64_t>(st.st_size);
    s.scriptModifiedNs = modified;
    s.scriptPosition = 0;
  }
  return script;
}

// The next key from the source, taken or only looked at.
bool NextKey(Key& key, bool take) {
  SharedState& s = State();
  if (ScriptMode()) {
    Script& script = LoadedScript();
    if (s.scriptPosition >= script.keys.size()) return false;
    key = script.keys[s.scriptPosition];
    if (take) ++s.scriptPosition;
  } else {
    detail::PumpTerminalInput(0);
    if (s.keyHead == s.keyTail) return false;
    const detail::BufferedKey& k = s.keys[s.keyHead % detail::kKeyBufferSize];
    key = Key{k.ch, k.scan, k.shift};
    if (take) s.keyHead = (s.keyHead + 1) % detail::kKeyBufferSize;
  }
  if (take) s.shiftFlags = key.shift;
  return true;
}

// True when no key can come any more: the script is used up, or headless without a script.
bool NoKeyCanCome() {
  if (ScriptMode()) return State().scriptPosition >= LoadedScript().keys.size();
  return !detail::TerminalActive() && State().keyHead == State().keyTail;
}

// What runs before the program waits for a key (SetKeyWaitHook).
void (*keyWaitHook)() = nullptr;

void BeforeKeyWait() {
  if (keyWaitHook) keyWaitHook();
}

[[noreturn]] void EndWaiting() {
  if (ScriptMode())
    detail::EndForNoKeys("the key script " + LoadedScript().path +
                         " is used up and the program waits for a key");
  detail::EndForNoKeys("no key can come: no terminal and no key script (TB_KEYS)");
}

// A program that only polls (looks for a key and finds none, again and again, without writing to
// the screen) while no key can come is waiting too: it ends after a few seconds instead of
// spinning for ever. Long polling also yields the processor a little.
struct PollWatch {
  int emptyPolls = 0;
  std::chrono::steady_clock::time_point since;
  uint64_t writes = 0;
};

PollWatch& Watch() {
  static PollWatch watch;
  return watch;
}

void NoteKeyFound() {
  Watch().emptyPolls = 0;
}

void NoteEmptyPoll() {
  PollWatch& w = Watch();
  uint64_t writes = detail::WriteGeneration();
  if (w.emptyPolls == 0 || writes != w.writes) {
    w.emptyPolls = 0;
    w.since = std::chrono::steady_clock::now();
    w.writes = writes;
  }
  ++w.emptyPolls;
  if (w.emptyPolls > 100) {
    if (detail::TerminalActive())
      detail::PumpTerminalInput(5);
    else
      ::usleep(1000);
  }
  if (w.emptyPolls >= 2000 &&
      std::chrono::steady_clock::now() - w.since > std::chrono::seconds(3) && NoKeyCanCome())
    EndWaiting();
}

// One look at the keyboard without waiting, taking the key or leaving it.
bool Poll(Key& key, bool take) {
  detail::DrawNow();
  bool found = NextKey(key, take);
  if (found) {
    NoteKeyFound();
  } else {
    BeforeKeyWait();
    NoteEmptyPoll();
  }
  return found;
}

}  // namespace

namespace detail {

void BufferKey(const Key& key) {
  SharedState& s = State();
  uint32_t next = (s.keyTail + 1) % kKeyBufferSize;
  if (next == s.keyHead % kKeyBufferSize) {
    Beep();  // the buffer is full: the key is lost, as on the PC
    return;
  }
  s.keys[s.keyTail % kKeyBufferSize] = BufferedKey{key.ch, key.scan, key.shift, 0};
  s.keyTail = next;
}

}  // namespace detail

Key ReadKey() {
  BeforeKeyWait();
  detail::DrawNow();
  for (;;) {
    Key key;
    if (NextKey(key, true)) {
      NoteKeyFound();
      return key;
    }
    if (NoKeyCanCome()) EndWaiting();
    detail::DrawNow();
    detail::PumpTerminalInput(-1);
  }
}

bool TryReadKey(Key& key) {
  return Poll(key, true);
}
bool PeekKey(Key& key) {
  return Poll(key, false);
}

void SetKeyWaitHook(void (*hook)()) {
  keyWaitHook = hook;
}

uint8_t ShiftFlags() {
  return State().shiftFlags;
}

void FlushKeyboard() {
  detail::PumpTerminalInput(0);
  SharedState& s = State();
  s.keyHead = s.keyTail = 0;
}

void Idle() {
  BeforeKeyWait();
  detail::DrawNow();
  Key key;
  if (NextKey(key, false)) return;
  if (NoKeyCanCome()) EndWaiting();
  detail::PumpTerminalInput(50);
}

}  // namespace con
