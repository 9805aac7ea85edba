// Pop-up windows with saved screen areas and drop shadows, and frames.
#include "library/ZHUIWIND.h"

#include <algorithm>
#include <array>

#include "library/ZHSTRING.h"
#include "library/ZHUISCRN.h"
#include "library/machine/ZHVIDEO.h"
#include "platform/console/console.h"

namespace {

// Keeps six window slots with the screen area each one covers, and draws boxes on the screen.
// WindowOp serves for both opening and closing: the state of the slot decides which, and
// OpenWindow saves the area before it draws while CloseWindow puts it back. Boxes are drawn in a
// current colour kept beside the slots, which opening a window changes and closing leaves as it
// is. Slots are numbered from 1, and 0 stands for no window.
struct WindowSlots {
  std::array<WindowRec, kWindowSlots> slots{};
  std::array<std::string, kWindowSlots> saved;
  int currentColour = 1;
};

WindowSlots& Windows() {
  static WindowSlots windows;
  return windows;
}

// There is no range check here: slot must be 1 to 6, which WindowOp tests and the two public
// readers enforce by clamping.
WindowRec& Slot(int slot) {
  return Windows().slots[static_cast<size_t>(slot - 1)];
}

std::string& Saved(int slot) {
  return Windows().saved[static_cast<size_t>(slot - 1)];
}

// The nine characters of a frame: corners, edges and interior.
struct FrameChars {
  char topLeft, top, topRight, leftSide, interior, rightSide, bottomLeft, bottom, bottomRight;
};
constexpr FrameChars kDoubleSides{'\xD6', '\xC4', '\xB7', '\xBA', ' ',
                                  '\xBA', '\xD3', '\xC4', '\xBD'};
constexpr FrameChars kSingleLines{'\xDA', '\xC4', '\xBF', '\xB3', ' ',
                                  '\xB3', '\xC0', '\xC4', '\xD9'};

bool ValidRectangle(int top, int bottom, int left, int right) {
  return 0 < left && left < right && right <= 80 && 0 < top && top < bottom &&
         bottom <= ScreenRows();
}

void Write(int row, int col, std::string_view text) {
  PutField(row, col, static_cast<int>(text.size()), CurrentColour(), kFieldWrite, "", text);
}

void HideCursor() {
  con::SetCursorVisible(false);
}

int FreeSlot() {
  // Counts down from 6; the 0 returned when all are open is what WindowOp then reports as out of
  // range.
  for (int slot = kWindowSlots; slot >= 1; --slot)
    if (Slot(slot).open == 0) return slot;
  return 0;
}

void CloseWindow(int16_t& win) {
  WindowRec& w = Slot(win);
  RestoreScreenRect(w.top, w.left, Saved(win));
  Saved(win).clear();
  w.open = 0;
  // Cleared last, because the lines above still use win to find the slot.
  win = 0;
}

void OpenWindow(int slot, int colour, int top, int bottom, int left, int right,
                std::string_view title) {
  WindowRec& w = Slot(slot);
  bool shadow = bottom < ScreenRows() && right <= 78;
  w = WindowRec{static_cast<int16_t>(shadow ? -1 : 0),
                -1,
                static_cast<int16_t>(top),
                static_cast<int16_t>(shadow ? bottom + 1 : bottom),
                static_cast<int16_t>(left),
                static_cast<int16_t>(shadow ? right + 2 : right)};
  SetCurrentColour(colour);
  // Must come before the shadow and the frame, or closing would bring those back instead of the
  // screen under them. A window on rows 9 to 11 and columns 25 to 55 saves rows 9 to 12 and
  // columns 25 to 57.
  SaveScreen(w.top, w.left, w.bottom, w.right, Saved(slot));
  if (shadow) {
    // This strip starts in the window's own right column; DrawFrame repaints that column, so the
    // frame must be drawn after the shadow.
    ColorScreenRect(top + 1, right, bottom + 1, right + 2, kShadowAttribute);
    ColorScreenRect(bottom + 1, left + 2, bottom + 1, right, kShadowAttribute);
  }
  DrawFrame(top, bottom, left, right, 0, title);
}

}  // namespace

const WindowRec& WindowSlot(int slot) {
  return Slot(std::clamp(slot, 1, kWindowSlots));
}

const std::string& WindowSavedArea(int slot) {
  return Saved(std::clamp(slot, 1, kWindowSlots));
}

void SetCurrentColour(int colour) {
  Windows().currentColour = colour;
}

int CurrentColour() {
  return Windows().currentColour;
}

void WindowOp(int16_t& win, int colour, int top, int bottom, int left, int right,
              std::string_view title) {
  // A free slot is never open, so win = 0 can only open; closing needs the number that opening
  // returned.
  int slot = win == 0 ? FreeSlot() : win;
  bool inRange = slot >= 1 && slot <= kWindowSlots;
  if (inRange && Slot(slot).open != 0) {
    HideCursor();
    CloseWindow(win);
    return;
  }
  if (!inRange || !ValidRectangle(top, bottom, left, right)) {
    ShowMessage("Parameter Error in WindowOp:" + NumText(win) + NumText(colour) + NumText(top) +
                NumText(bottom) + "/" + NumText(ScreenRows()) + NumText(left) + NumText(right));
    return;
  }
  HideCursor();
  OpenWindow(slot, colour, top, bottom, left, right, title);
  win = static_cast<int16_t>(slot);
}

void DrawFrame(int top, int bottom, int left, int right, int style, std::string_view title) {
  if (!ValidRectangle(top, bottom, left, right)) {
    ShowMessage("Parameter Error in DrawFrame:" + NumText(top) + NumText(bottom) + "/" +
                NumText(ScreenRows()) + NumText(left) + NumText(right));
    return;
  }
  const FrameChars& c = style == 0 ? kDoubleSides : kSingleLines;
  size_t inner = static_cast<size_t>(right - left - 1);
  HideCursor();
  Write(top, left, c.topLeft + std::string(inner, c.top) + c.topRight);
  if (!title.empty() && inner >= title.size() + 2) {
    // The title and its two blanks are centred between the corners: with left 25, right 55 and 9
    // characters, inner is 29 and the text starts in column 35.
    size_t start = static_cast<size_t>(left) + 1 + (inner - title.size() - 2) / 2;
    Write(top, static_cast<int>(start), " " + std::string(title) + " ");
  }
  for (int row = top + 1; row < bottom; ++row) {
    if (style == 0) {
      Write(row, left, c.leftSide + std::string(inner, c.interior) + c.rightSide);
    } else {
      Write(row, left, std::string(1, c.leftSide));
      Write(row, right, std::string(1, c.rightSide));
    }
  }
  Write(bottom, left, c.bottomLeft + std::string(inner, c.bottom) + c.bottomRight);
  HideCursor();
}
