// Blocks and the clipboard of the client file text window (KVIMEDIT): marking a block with Shift
// and the movement keys, its highlight, copying, cutting and deleting it, copying the cursor line
// and pasting the clipboard. Nothing here is called from outside the window: EditWindow hands
// each new key to PreprocessBlockKey before its caller sees it, and calls UpdateBlockHighlight
// after each key it acted on while a block is being marked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "importsetup/KVIMEDIT.h"

// What the block logic sees of the window on a call.
struct BlockView {
  std::vector<std::string>& lines;
  EditRecord& record;
  uint8_t blockColour;  // 112, or 7 when the text colour is 112
  bool& redraw;         // set to have the whole text area rewritten on the next call
};

// A start of the window: any marking ends (the clipboard stays).
void ResetBlockMarking();
bool BlockMarking();  // true while the user marks a block
// Recolours the block's part of the window and gives cells that left it the text colour back.
void UpdateBlockHighlight(BlockView& view);
// Looks at a key just read (and at the caller's copy, cut and paste requests when no key came)
// and may act on it and replace it: kEditNullKey for a key it consumed, "" for a failed copy, an
// extended key for a shifted keypad digit.
void PreprocessBlockKey(BlockView& view, std::string& key);
// The string space left beside the text and the clipboard's parts, in bytes.
long FreeStringSpace(const std::vector<std::string>& lines);
inline constexpr long kStringSpaceKeptFree = 1280;

// ---- Shared by the window and the block logic ---------------------------------------------------
// The key code of a key text: the character code of a one-character key, minus the scan code of
// an extended one, 0 for none.
inline int EditKeyCode(const std::string& key) {
  if (key.size() >= 2 && key[0] == '\0') return -static_cast<uint8_t>(key[1]);
  if (key.size() == 1) return static_cast<uint8_t>(key[0]);
  return 0;
}
// Line n (1-based) of the text; an empty text past the array's end.
inline const std::string& EditLine(const std::vector<std::string>& lines, int n) {
  static const std::string kNone;
  return n >= 1 && n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n) - 1] : kNone;
}
inline int EditLineLength(const std::vector<std::string>& lines, int n) {
  return static_cast<int>(EditLine(lines, n).size());
}

// From the window: brings the cursor into view by moving FirstLine and FirstCol as little as the
// window's rule allows; true when the view moved.
bool KeepCursorInView(EditRecord& record);
