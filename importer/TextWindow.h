// The engine's direct-video windows: window geometry, framed windows over saved screen areas,
// the centred message box with up to four buttons, the one-line status display, and the check
// that the screen is in an 80-column text mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

// Window geometry; 0 edges are computed (the window is centred).
class WindowSpec {
 public:
  int slot = 0;        // 1-10 while open; 0 not open; 11 no free slot (not shown)
  int colourKind = 4;  // row of the colour table
  int top = 0, bottom = 0;
  int left = 0, right = 0;
  int width = 0, height = 0;
  int frameStyle = 1;    // 0 none, 1 single lines, 2 double sides with single horizontals
  char alignment = 'L';  // 'C' centred, 'R' right-aligned, anything else left (column 2)
  std::string title;     // shown centred in the top edge; empty = none
};

// A window drawn straight into video memory over the screen area it saves.
class TextWindow : public WindowSpec {
 public:
  TextWindow() = default;
  ~TextWindow();  // closes the window
  TextWindow(const TextWindow&) = delete;
  TextWindow& operator=(const TextWindow&) = delete;

  int attribute = 0;  // background x 16 + foreground
  int savedRow = 0, savedColumn = 0;
  int column = 0, row = 0;  // current position inside the window
  std::vector<con::Cell> saved;
};

// A message box: its buttons and the one that reads CANCEL.
class MessageBoxWindow : public TextWindow {
 public:
  int buttonCount = 0;
  std::string buttons[4];
  int totalWidth = 0;
  int buttonColumn[4] = {};
  int cancelIndex = -1;
};

inline constexpr int kMessageBoxColour = 4;
inline constexpr int kStatusLineColour = 7;
inline constexpr int kScreenNotTextExitCode = 1;

// Ends the program with exit code 1 (after its message) unless the screen is in mode 2, 3 or 7.
void CheckTextMode();

void OpenWindow(TextWindow& window);
void CloseWindow(TextWindow& window);
// Writes text at the current position in the window's attribute, clipped to the window.
void WriteWindowText(TextWindow& window, const std::string& text);
// Moves the current position and the cursor (relative to the top-left corner).
void MoveWindowCursor(TextWindow& window, int column, int row);
// Waits for a key: scan code x 256 + character code; 0 when the window is not open.
int ReadWindowKey(TextWindow& window);

// Runs the box: text lines separated by "|", the non-empty buttons (none: "OK"); returns the
// 0-based index of the chosen button.
int RunMessageBox(MessageBoxWindow& box, const std::string& text, const std::string& button1,
                  const std::string& button2, const std::string& button3,
                  const std::string& button4);
// A centred box of colour kind `kind`, run and closed; the chosen button's index.
int ShowMessageBox(int kind, const std::string& text, const std::string& button1 = "",
                   const std::string& button2 = "", const std::string& button3 = "",
                   const std::string& button4 = "");

// The status window on the bottom row, right half, and what it shows on the row above it.
void OpenStatusLine(TextWindow& window);
void ShowImportStatus(TextWindow& window, std::string_view prompt, const std::string& value);
