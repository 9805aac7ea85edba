// The pointer (mouse) routines of the direct video set: reset, show and hide the pointer, read
// its position and buttons, count presses and confine it to a text rectangle.
//
// Every routine does nothing while no driver was found by PointerInit, and the outputs then read
// 0. The host has no mouse driver (its interrupt 33h vector is 0) and no program of the suite
// calls PointerInit, so the pointer stays inactive; the screen routines still hide and show it
// around their writes, as they would with a driver.
//
// The routines belong to the direct video set and live in its namespace (see ZHDIRVID.h).
#pragma once

#include <cstdint>

namespace direct {

// Looks for a driver and resets it: present and the module's pointer-present flag receive -1
// when one is installed, 0 otherwise (always 0 here).
void PointerInit(int16_t& present);
// Nonzero while PointerInit found a driver.
int16_t PointerPresent();
void PointerShow();
void PointerHide();
// Position in pixels and the buttons (bits 0-2); all 0 without a pointer.
void PointerStatus(int16_t& x, int16_t& y, int16_t& buttons);
// For button (1-based): its status, the presses since the last call and the position of the last
// press; all 0 without a pointer.
void PointerPresses(int16_t button, int16_t& status, int16_t& presses, int16_t& x, int16_t& y);
// Confines the pointer to the text rectangle (1-based rows and columns, inclusive).
void PointerLimits(int16_t top, int16_t left, int16_t bottom, int16_t right);

}  // namespace direct
