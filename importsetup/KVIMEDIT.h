// The client file text window: a text array shown in a window written straight into video
// memory, framed with a column ruler and a line and column indicator, with a cursor that the
// keyboard moves, block marking with Shift and a clipboard (KVIMCLIP), driven one key per call.
//
// HOW A CALLER DRIVES IT
//   1. Fill Rows, Width, WrapMargin (0), TextColour and FrameOn, put the BIOS cursor at the
//      window's top-left corner (the frame's corner when FrameOn is 1), set the action to
//      kEditStart and call: the window is drawn and the call returns with an empty key and the
//      action kEditPoll. (A first call with kEditPoll starts the window the same way.)
//   2. Call again and again with kEditPoll and the key in hand. Each call first acts on that key,
//      brings the screen up to date, then reads at most one new key (never waiting) and hands it
//      back without acting on it: "" when none was waiting. Look at it, clear the keys you consume
//      yourself and hand the rest back on the next call. When no key came, let the program idle
//      (con::Idle()) before the next call. Read CursorLine, CursorCol and BlockShown to follow the
//      user.
//   3. A key that the block logic consumed (a cut, a delete, a paste, Esc while marking) comes
//      back as kEditNullKey; after a cut, delete or paste TextChanged is -1.
//   4. Stop by not calling again (restore your own screen). Go on later with kEditPoll to carry on
//      with the same view, or start afresh with kEditStart, which takes a new copy of the screen.
//      The clipboard is kept for the whole run of the program.
//
// Keys are strings as the keyboard gives them: one character, or NUL followed by the scan code.
// The text array is the caller's: element i - 1 holds line i, and its size is the last line the
// window reaches (the array end). It should have at least Rows elements; rows past its end show
// blank. Only the block operations change it.
//
// The window takes no mouse input: no program starts a mouse driver, so the pointer calls made
// around its screen writes do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The caller's control record: 30 signed 16-bit words in this order. EditWindow reads and updates
// it in place; values out of range are corrected at the start.
struct EditRecord {
  int16_t Rows = 0;            // text rows of the window (at least 3, cut to fit the screen)
  int16_t Width = 0;           // text columns (at least 11, cut so that the frame fits 80 columns)
  int16_t WrapMargin = 0;      // 0: no word wrap (the only value in use)
  int16_t TabWidth = 0;        // tab stop distance, raised to at least 1
  int16_t TextColour = 0;      // attribute byte of the text
  int16_t FrameOn = 0;         // 1: frame, ruler and indicator, help topic "IM01"; 0: bare, "IM02"
  int16_t LeftCol = 0;         // screen column of the first text column (set at the start)
  int16_t FirstCol = 0;        // text column shown at the left edge
  int16_t CursorCol = 0;       // cursor text column, 1 to 255
  int16_t TopRow = 0;          // screen row of the first text row (set at the start)
  int16_t FirstLine = 0;       // line shown in the first text row
  int16_t CursorLine = 0;      // cursor line
  int16_t BlockStartLine = 0;  // the marked block, copied here whenever a block key is handled;
  int16_t BlockStartCol = 0;   // BlockStartLine 0 after a failed copy blocks the next paste
  int16_t BlockEndLine = 0;
  int16_t BlockEndCol = 0;
  int16_t ColumnBlock = 0;    // -1 column (rectangular) block, 0 stream block
  int16_t BlockShown = 0;     // -1 while a block highlight is on the screen
  int16_t CutRequest = 0;     // -1 asks to cut the marked block without a key
  int16_t PasteRequest = 0;   // -1 asks to paste the clipboard without a key
  int16_t ClipboardFull = 0;  // out: -1 when the clipboard holds text
  int16_t CopyRequest = 0;    // -1 asks to copy the marked block without a key
  int16_t MousePresses = 0;   // mouse state: stays 0, no mouse is active
  int16_t MouseRow = 0;
  int16_t MouseCol = 0;
  int16_t UnknownKey = 0;    // out: -1 when the last key acted on is not one the window knows
  int16_t InsertMode = 0;    // -1 insert, 1 overwrite; 0 at the first start means insert
  int16_t TextChanged = 0;   // out: -1 once a block operation changed the text (never cleared)
  int16_t LastUsedLine = 0;  // out: the last non-empty line, 0 when all are empty
  int16_t LowMemory = 0;     // out: 1 when string or array space ran short during the call
};
static_assert(sizeof(EditRecord) == 30 * sizeof(int16_t));

// The action beside the record.
inline constexpr int16_t kEditStart = 1;  // initialise, draw and return at once
inline constexpr int16_t kEditPoll = 3;   // act on the key in hand and poll for the next one

// The key that a block operation consumed: NUL followed by character 1.
inline const std::string kEditNullKey{'\0', '\x01'};

// The window's one entry point (see above).
void EditWindow(std::vector<std::string>& lines, std::string& key, int16_t& action,
                EditRecord& record);

// Supplied by the program that shows the window (the import set-up's client file view): redraws
// its key-label line; the window calls it with mode 6 and the key in hand right after its help
// viewer closes. Returns a status the window does not look at.
int16_t ShowFormatKeys(int16_t mode, std::vector<std::string>& lines, std::string& key);
