// The empty mouse procedures every program links in place of a mouse interface: no program of
// the suite starts a mouse driver, so the pointer never moves and never reports a press.
#pragma once

#include <cstdint>

void MouseInit();  // called by the screen initialisation
void MouseHide();  // before direct screen writes
void MouseShow();  // when a menu starts
// Polled by the menu routines; leaves its arguments as they are.
void MouseState(int16_t& a, int16_t& b, int16_t& c, int16_t& d);
void MouseStubA(int16_t& a, int16_t& b, int16_t& c, int16_t& d);
void MouseStubB(int16_t& a, int16_t& b, int16_t& c, int16_t& d);
