// The pointer routines: inactive without a driver, which the host never has.
#include "library/machine/ZHPOINTR.h"

namespace direct {
namespace {

// Nonzero when PointerInit found a driver; program-wide, 0 at load.
int16_t& PresentFlag() {
  static int16_t present = 0;
  return present;
}

// The offset word of the interrupt 33h vector (0000:00CC): the host has no interrupt vectors and
// no mouse driver behind them, so it reads 0.
constexpr uint16_t kMouseVectorOffset = 0;

}  // namespace

void PointerInit(int16_t& present) {
  // With a zero vector there is no driver to reset: present and the flag become 0.
  PresentFlag() = kMouseVectorOffset != 0 ? -1 : 0;
  present = PresentFlag();
}

int16_t PointerPresent() {
  return PresentFlag();
}

// Without a driver (the only case the host knows) every routine leaves the pointer alone and
// reports zeros.
void PointerShow() {}
void PointerHide() {}

void PointerStatus(int16_t& x, int16_t& y, int16_t& buttons) {
  x = y = buttons = 0;
}

void PointerPresses(int16_t, int16_t& status, int16_t& presses, int16_t& x, int16_t& y) {
  status = presses = x = y = 0;
}

void PointerLimits(int16_t, int16_t, int16_t, int16_t) {}

}  // namespace direct
