// Keyboard, timer and DOS version of the direct video set: a look into the BIOS key buffer, the
// Shift state, the BIOS tick count, a pause by ticks and the DOS version. None of them waits for
// a key. (The set's namespace `direct` is explained in ZHDIRVID.h.)
#pragma once

#include <cstdint>

namespace direct {

// The next key in the BIOS buffer, left there: 0 when none waits, the character code of a
// character key, minus the scan code of an extended key (Up gives -72).
int16_t KeyPeek();
// -1 when either Shift key is down (the BIOS shift flags, those of the last key read), else 0.
int16_t ShiftPressed();
// The BIOS tick count, about 18.2 ticks a second.
int32_t TickCount();
// Waits until the low byte of the tick count has changed `ticks` times (18 is about a second);
// 0 or less returns at once. What was written to the screen is shown first.
void Pause(int ticks);
// DOS major x 100 + minor, like ::DosVersion; this one first clears the critical-error code.
int16_t DosVersion();

}  // namespace direct
