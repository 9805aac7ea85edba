// The empty mouse procedures.
#include "library/machine/NOMOUSE.h"

// Defines empty bodies that hold no state, so callers may run them in any order.
void MouseInit() {}
void MouseHide() {}
void MouseShow() {}
void MouseState(int16_t&, int16_t&, int16_t&, int16_t&) {}
void MouseStubA(int16_t&, int16_t&, int16_t&, int16_t&) {}
void MouseStubB(int16_t&, int16_t&, int16_t&, int16_t&) {}
