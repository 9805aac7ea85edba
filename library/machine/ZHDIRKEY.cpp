// Keyboard peek, Shift state, tick count, pause and DOS version of the direct video set.
#include "library/machine/ZHDIRKEY.h"

#include <unistd.h>

#include "library/machine/ZHCRITER.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace direct {
namespace {

constexpr useconds_t kTickPollMicros = 2000;  // a tick lasts about 55 ms

uint8_t TickLowByte() {
  return static_cast<uint8_t>(con::TickCount() & 0xFF);
}

}  // namespace

int16_t KeyPeek() {
  con::Key key;
  if (!con::PeekKey(key)) return 0;
  return static_cast<int16_t>(key.Extended() ? -key.scan : key.ch);
}

int16_t ShiftPressed() {
  return (con::ShiftFlags() & (con::kLeftShift | con::kRightShift)) ? -1 : 0;
}

int32_t TickCount() {
  return static_cast<int32_t>(con::TickCount());
}

void Pause(int ticks) {
  if (ticks <= 0) return;
  con::Refresh();
  uint8_t last = TickLowByte();
  for (int changes = 0; changes < ticks;) {
    ::usleep(kTickPollMicros);
    uint8_t now = TickLowByte();
    if (now != last) {
      ++changes;
      last = now;
    }
  }
}

int16_t DosVersion() {
  TranslateDosError(0);  // DOS error 0 translates to code 0: no critical error pending
  return static_cast<int16_t>(dos::DosVersion());
}

}  // namespace direct
