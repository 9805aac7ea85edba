// Pop-up windows and frames: six window slots, each saving the screen area it covers (with its
// drop shadow) so that closing it shows the screen under it again exactly; and the frame drawer
// that windows, dialogs and programs use.
//
// Windows that overlap must be closed in the reverse order of opening, since each one restores
// exactly the area it saved. Nothing closes a window by itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kWindowSlots = 6;
inline constexpr uint8_t kShadowAttribute = 8;  // dark grey on black

// One window slot. The saved area is the window, plus one row below and two columns to the right
// when it has a shadow.
struct WindowRec {
  int16_t shadow = 0;  // -1 when opened with a shadow
  int16_t open = 0;    // -1 while open, 0 when free
  int16_t top = 0;     // first row of the saved area (the window's top row)
  int16_t bottom = 0;  // last row of the saved area
  int16_t left = 0;    // first column of the saved area (the window's left column)
  int16_t right = 0;   // last column of the saved area
};

// Slot n (1 to 6) as it stands, and the saved screen area it holds while open (SaveScreen's
// format), for tests and for routines that look at open windows.
const WindowRec& WindowSlot(int slot);
const std::string& WindowSavedArea(int slot);

// When slot win is open: closes it (the other arguments are not looked at) and sets win to 0.
// Otherwise opens a window in slot win (0 = the free slot with the highest number, returned in
// win) over the rectangle, in colour-table entry colour, with title centred in its top edge and
// a shadow when bottom < ScreenRows() and right <= 78. A win outside 1-6, no free slot, or a bad
// rectangle for a closed slot draws nothing, shows "Parameter Error in WindowOp:" with the values
// on the message line and leaves win as it was.
void WindowOp(int16_t& win, int colour, int top, int bottom, int left, int right,
              std::string_view title);

// Draws a box in the current colour with the cursor hidden. Style 0: single horizontal and double
// vertical lines, the interior cleared; any other style: single lines, only the sides drawn. A
// title that fits (inner width >= its length + 2) is centred in the top edge between blanks.
// A bad rectangle draws nothing and shows "Parameter Error in DrawFrame:" with the values.
void DrawFrame(int top, int bottom, int left, int right, int style, std::string_view title);

// The current colour (a colour-table index) that DrawFrame draws in; WindowOp sets it to the
// window's colour. It starts as entry 1, the screen colour of the title bar.
void SetCurrentColour(int colour);
int CurrentColour();
