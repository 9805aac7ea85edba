// The engine's direct-video windows, message boxes and status line.
#include "importer/TextWindow.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "platform/dos/dos.h"

namespace {

constexpr int kWindowSlots = 10;
// Lies outside 1 to 10, so each slot range test in this module treats such a window as not open
// and leaves the screen alone.
constexpr int kNoFreeSlot = 11;
constexpr int kLastRow = 23;  // the highest bottom edge a computed window gets
constexpr int kMaxColumn = 79;
constexpr int kStatusRow = 23;  // ShowImportStatus writes on the row above the status window
constexpr int kStatusEndColumn = 78;
constexpr auto kStatusInterval = std::chrono::milliseconds(250);  // four updates a second

// One pair of colours for a colour screen and one for a monochrome screen; Attribute picks the
// pair.
struct Colours {
  int fg, bg, monoFg, monoBg;
};
// Indexed by colourKind. Row 4, the message box, gives 3 * 16 + 0 = 48 in colour and 0 * 16 + 10 =
// 10 in monochrome.
constexpr std::array<Colours, 14> kColourTable{{{0, 3, 0, 7},
                                                {0, 7, 7, 0},
                                                {11, 1, 1, 0},
                                                {7, 4, 0, 7},
                                                {0, 3, 10, 0},
                                                {14, 4, 0, 7},
                                                {0, 0, 0, 0},
                                                {1, 7, 10, 0},
                                                {11, 1, 10, 0},
                                                {7, 1, 0, 7},
                                                {14, 1, 15, 7},
                                                {8, 1, 8, 7},
                                                {1, 7, 7, 0},
                                                {14, 7, 15, 7}}};
constexpr Colours kSelectedButton{1, 7, 10, 0};

// The window module's state: the monochrome flag (-1 until the first window), the slots.
int gMonochrome = -1;
// Slot numbers start at 1, so entry 0 stays unused.
std::array<bool, kWindowSlots + 1> gSlotTaken{};

// The status line is drawn at most four times a second; a text given sooner waits here, and is
// drawn before a window opens over the screen and when its status window closes, so that a
// question and the end of a run show the line they stopped at.
struct PendingStatus {
  // Not owned. CloseWindow, which the destructor also runs, clears it when it points at the window
  // being closed, so it does not outlive that window.
  TextWindow* window = nullptr;  // null: nothing waits
  std::string text;
  std::chrono::steady_clock::time_point drawn{};
};
PendingStatus gStatus;

int Attribute(const Colours& colours) {
  return gMonochrome == 1 ? colours.monoBg * 16 + colours.monoFg : colours.bg * 16 + colours.fg;
}

int Page() {
  return con::ActivePage();
}

void Put(int row, int column, uint8_t ch, int attr) {
  con::PutCell(Page(), row, column, con::Cell{ch, static_cast<uint8_t>(attr)});
}

// Settles the geometry before anything is drawn. An edge of 0 means "compute it", so a window
// cannot be asked for at row 0 or column 0. If both edges of a direction are set, they decide the
// size; otherwise the size decides centred edges. A height of 5 gives top (23 - 5) / 2 + 1 = 10
// and bottom 14; a width of 20 gives columns 30 to 49.
void Normalise(TextWindow& w) {
  if (w.width == 0 || w.width >= 80) w.width = kMaxColumn;
  if (w.height == 0 || w.height > kLastRow) w.height = kLastRow;
  w.top = std::max(0, w.top);
  w.left = std::max(0, w.left);
  if (w.bottom == 0 || w.bottom < w.top) w.bottom = 0;
  // Tests the span, not the row itself, so the status window with top and bottom both 24 keeps its
  // place below kLastRow.
  if (w.bottom - w.top + 1 > kLastRow) w.bottom = kLastRow;
  if (w.right == 0 || w.right <= w.left) w.right = 0;
  if (w.right >= 80) w.right = kMaxColumn;
  if (w.right - w.left + 1 >= 80) w.right = 1;
  if (w.top != 0 && w.bottom != 0) {
    w.height = w.bottom - w.top + 1;
  } else {
    w.top = std::max(1, (kLastRow - w.height) / 2 + 1);
    w.bottom = w.top + w.height - 1;
  }
  if (w.left != 0 && w.right != 0) {
    w.width = w.right - w.left + 1;
  } else {
    w.left = std::max(1, (kMaxColumn - w.width) / 2 + 1);
    w.right = w.left + w.width - 1;
  }
}

// Keeps the cells row by row from left to right, the order in which CloseWindow puts them back.
// Each cell is blanked in its old colours, so a window without a frame keeps those colours along
// its edges.
void SaveArea(TextWindow& w) {
  w.saved.clear();
  for (int r = w.top; r <= w.bottom; ++r)
    for (int c = w.left; c <= w.right; ++c) {
      con::Cell cell = con::GetCell(Page(), r, c);
      w.saved.push_back(cell);
      Put(r, c, ' ', cell.attr);
    }
}

void DrawFrame(const TextWindow& w) {
  if (w.frameStyle != 1 && w.frameStyle != 2) return;
  bool single = w.frameStyle == 1;
  uint8_t side = single ? 179 : 186;
  for (int c = w.left + 1; c < w.right; ++c) {
    Put(w.top, c, 196, w.attribute);
    Put(w.bottom, c, 196, w.attribute);
  }
  // The sides stop short of the first and last row, because the four corners are written
  // separately below.
  for (int r = w.top + 1; r < w.bottom; ++r) {
    Put(r, w.left, side, w.attribute);
    Put(r, w.right, side, w.attribute);
  }
  Put(w.top, w.left, single ? 218 : 214, w.attribute);
  Put(w.bottom, w.left, single ? 192 : 211, w.attribute);
  Put(w.top, w.right, single ? 191 : 183, w.attribute);
  Put(w.bottom, w.right, single ? 217 : 189, w.attribute);
}

void DrawTitle(const TextWindow& w) {
  if (w.title.empty()) return;
  // In a window over columns 30 to 49, a title of 9 characters gets offset (19 - 9) / 2 = 5 and
  // stands in columns 36 to 44.
  int offset = (w.right - w.left - static_cast<int>(w.title.size())) / 2;
  if (offset < 0) return;
  con::WriteText(Page(), w.top, w.left + offset + 1, w.title, w.attribute);
}

// Gives one line more than there are bars: "A||B" becomes three lines with an empty one in the
// middle, and an empty text gives one empty line, so the result is never empty.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '|') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Draws button i of the box, its text in the selected colours or the box's.
void DrawButton(MessageBoxWindow& box, int i, int buttonRow, bool selected) {
  const std::string& text = box.buttons[i];
  int row = box.top + buttonRow, column = box.left + box.buttonColumn[i];
  // The closing ">" has to stand left of the right border; a button that would reach the border is
  // not drawn.
  if (column + static_cast<int>(text.size()) + 1 >= box.right) return;
  Put(row, column, '<', box.attribute);
  con::WriteText(Page(), row, column + 1, text,
                 selected ? Attribute(kSelectedButton) : box.attribute);
  Put(row, column + 1 + static_cast<int>(text.size()), '>', box.attribute);
  if (selected) con::SetCursorPosition(Page(), row, column + 1);
}

// Packs the non-empty texts together, so the index RunMessageBox returns counts shown buttons:
// "Yes", "", "Cancel" makes Cancel number 1. When the first text is empty the others are not
// looked at and the box gets a single OK.
void SetButtons(MessageBoxWindow& box, const std::string* given) {
  box.buttonCount = 0;
  if (given[0].empty()) {
    box.buttons[box.buttonCount++] = "OK";
  } else {
    for (int i = 0; i < 4; ++i)
      if (!given[i].empty()) box.buttons[box.buttonCount++] = given[i];
  }
  box.totalWidth = 0;
  box.cancelIndex = -1;
  for (int i = 0; i < box.buttonCount; ++i) {
    // The 2 is for the "<" and ">" around the text.
    box.totalWidth += static_cast<int>(box.buttons[i].size()) + 2;
    if (Upper(box.buttons[i]) == "CANCEL") box.cancelIndex = i;
  }
}

void SizeBox(MessageBoxWindow& box, const std::vector<std::string>& lines) {
  // A box with its top row set keeps its geometry. That includes a box run before, since opening
  // it filled in the edges.
  if (box.top != 0) return;
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  // The 4 extra rows are the two borders, a blank row and the button row. One line of text gives
  // height 5: text in row 1, buttons in row 3, bottom border in row 4.
  box.height = static_cast<int>(lines.size()) + 4;
  // Two columns per button and 4 more leave RunMessageBox a gap of at least 2 before each button,
  // unless the width is cut below.
  box.width = std::max(static_cast<int>(longest) + 4, box.totalWidth + 2 * box.buttonCount + 4);
  if (box.width + 4 >= 80) box.width = 75;
  if (box.height + 4 > kLastRow) box.height = 19;
}

// The text lines from the window's row 1; the row after the last one written.
int WriteBoxLines(MessageBoxWindow& box, const std::vector<std::string>& lines) {
  int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
  int row = 1;
  for (const std::string& whole : lines) {
    if (row >= height - 2) break;
    std::string line = whole.substr(0, static_cast<std::size_t>(std::max(0, width - 2)));
    int length = static_cast<int>(line.size());
    // In a box 20 wide, a centred line of 9 characters starts at column 5. The lower limit of 2
    // keeps long lines off the left border, and WriteWindowText clips them at the right one.
    int column = box.alignment == 'C'   ? (width - length) / 2
                 : box.alignment == 'R' ? width - length - 1
                                        : 2;
    MoveWindowCursor(box, std::max(2, column), row);
    WriteWindowText(box, line);
    ++row;
  }
  return row;
}

void DrawStatus(const TextWindow& w, const std::string& text) {
  // Right-aligns the text to end in column 78: 20 characters start at 79 - 20 = 59. More than 37
  // characters start at column 42 and lose their end. The row lies outside the area the status
  // window saved, so closing that window leaves the text on the screen.
  int start = std::max(42, 40 + 39 - static_cast<int>(text.size()));
  for (std::size_t i = 0; i < text.size() && start + static_cast<int>(i) <= kStatusEndColumn; ++i)
    Put(kStatusRow, start + static_cast<int>(i), static_cast<uint8_t>(text[i]), w.attribute);
}

void DrawPendingStatus() {
  TextWindow* w = gStatus.window;
  // Cleared before drawing, so that a waiting text is drawn once at most.
  gStatus.window = nullptr;
  if (w && w->slot >= 1 && w->slot <= kWindowSlots) DrawStatus(*w, gStatus.text);
}

}  // namespace

TextWindow::~TextWindow() {
  CloseWindow(*this);
}

void CheckTextMode() {
  int mode = con::GetVideoState().mode;
  if (mode == 7) {
    gMonochrome = 1;
  } else if (mode == 2 || mode == 3) {
    gMonochrome = 0;
  } else {
    con::Print("Program aborted - screen must be in 80 column text mode\n");
    dos::Terminate(kScreenNotTextExitCode);
  }
}

// Takes a slot, settles the geometry, saves the screen below and draws the empty window. The order
// matters: a waiting status text must be on the screen before SaveArea copies it, and the screen
// mode must be known before Attribute chooses the colours.
void OpenWindow(TextWindow& w) {
  DrawPendingStatus();
  con::GetCursorPosition(Page(), w.savedRow, w.savedColumn);
  if (gMonochrome < 0) CheckTextMode();
  if (w.slot == 0) {
    w.slot = kNoFreeSlot;
    for (int s = 1; s <= kWindowSlots; ++s)
      if (!gSlotTaken[s]) {
        gSlotTaken[s] = true;
        w.slot = s;
        break;
      }
  }
  // Geometry and screen stay untouched here. The value 11 remains until CloseWindow resets it, so
  // opening again without closing does not look for a slot.
  if (w.slot == kNoFreeSlot) return;
  Normalise(w);
  w.attribute = Attribute(kColourTable[static_cast<std::size_t>(
      std::clamp(w.colourKind, 0, static_cast<int>(kColourTable.size()) - 1))]);
  SaveArea(w);
  DrawFrame(w);
  for (int r = w.top + 1; r < w.bottom; ++r)
    for (int c = w.left + 1; c < w.right; ++c) Put(r, c, ' ', w.attribute);
  w.column = w.row = 0;
  DrawTitle(w);
}

// Puts back what the screen held at opening, so overlapping windows must be closed in the reverse
// order of opening. Closing twice does no harm: the slot is 0 by then, which lets the destructor
// follow an explicit close.
void CloseWindow(TextWindow& w) {
  // Has to come before the slot is released, because DrawPendingStatus draws only for a window
  // that holds one.
  if (gStatus.window == &w) DrawPendingStatus();
  if (w.slot >= 1 && w.slot <= kWindowSlots) {
    std::size_t i = 0;
    for (int r = w.top; r <= w.bottom; ++r)
      for (int c = w.left; c <= w.right && i < w.saved.size(); ++c)
        con::PutCell(Page(), r, c, w.saved[i++]);
    w.saved.clear();
    gSlotTaken[w.slot] = false;
    con::SetCursorPosition(Page(), w.savedRow, w.savedColumn);
  }
  w.slot = 0;
}

// Stops at the right edge without wrapping. The position moves on with the text, so the next call
// continues behind it, but the screen cursor stays where it was.
void WriteWindowText(TextWindow& w, const std::string& text) {
  if (w.slot < 1 || w.slot > kWindowSlots) return;
  for (char c : text) {
    int row = w.top + w.row, column = w.left + w.column;
    if (row > w.bottom || column >= w.right) break;
    Put(row, column, static_cast<uint8_t>(c), w.attribute);
    ++w.column;
  }
}

void MoveWindowCursor(TextWindow& w, int column, int row) {
  // A position outside the window is ignored and the old one stays.
  if (column < 0 || row < 0 || w.left + column > w.right || w.top + row > w.bottom) return;
  w.column = column;
  w.row = row;
  con::SetCursorPosition(Page(), w.top + row, w.left + column);
}

int ReadWindowKey(TextWindow& w) {
  if (w.slot < 1 || w.slot > kWindowSlots) return 0;
  return con::ReadKey().Word();
}

// Lays out and draws the box, then handles keys until Enter or an accepted Esc. It leaves the box
// open; closing is up to the caller or the destructor.
int RunMessageBox(MessageBoxWindow& box, const std::string& text, const std::string& button1,
                  const std::string& button2, const std::string& button3,
                  const std::string& button4) {
  const std::string given[4] = {button1, button2, button3, button4};
  SetButtons(box, given);
  std::vector<std::string> lines = SplitLines(text);
  SizeBox(box, lines);
  OpenWindow(box);
  if (box.slot < 1 || box.slot > kWindowSlots) return 0;  // not shown: nothing to answer
  // WriteBoxLines returns the row after the text; adding 1 leaves a blank row above the buttons.
  int buttonRow = WriteBoxLines(box, lines) + 1;
  int width = box.right - box.left + 1;
  // Spreads the free columns evenly. In a box 34 wide, OK and Cancel take 4 + 8 = 12, the gap is
  // (34 - 12) / 3 = 7, and the buttons start at columns 8 and 19.
  int spacing = (width - box.totalWidth) / (box.buttonCount + 1);
  for (int i = 0, column = 1; i < box.buttonCount; ++i) {
    column += spacing;
    box.buttonColumn[i] = column;
    column += static_cast<int>(box.buttons[i].size()) + 2;
  }
  for (int i = box.buttonCount - 1; i >= 0; --i) DrawButton(box, i, buttonRow, i == 0);
  int selected = 0;
  for (;;) {
    con::Key key = con::ReadKey();
    int next = selected;
    if (key.ch == '\r') return selected;
    if (key.ch == 27) {
      // Without a Cancel button Esc does nothing, and the user has to choose with Enter.
      if (box.cancelIndex < 0) continue;
      next = box.cancelIndex;
    } else if (key.ch == '\t' ||
               (key.Extended() && (key.scan == con::kScanRight || key.scan == con::kScanDown))) {
      // Tab arrives with its character code; the extended key with the Tab scan code goes
      // backwards below. Both directions wrap round.
      next = (selected + 1) % box.buttonCount;
    } else if (key.Extended() && (key.scan == con::kScanTab || key.scan == con::kScanLeft ||
                                  key.scan == con::kScanUp)) {
      // Adding the count first keeps the value from going negative: from button 0 of 3, (0 + 3 -
      // 1) % 3 = 2.
      next = (selected + box.buttonCount - 1) % box.buttonCount;
    } else {
      continue;
    }
    // The old button must be redrawn first. With a single button, old and new are the same, and
    // the reverse order would leave it without its highlight.
    DrawButton(box, selected, buttonRow, false);
    DrawButton(box, next, buttonRow, true);
    selected = next;
    // Esc returns only after the redraw, so the highlight has moved to Cancel when the box ends.
    if (key.ch == 27) return selected;
  }
}

int ShowMessageBox(int kind, const std::string& text, const std::string& button1,
                   const std::string& button2, const std::string& button3,
                   const std::string& button4) {
  MessageBoxWindow box;
  box.colourKind = kind;
  box.frameStyle = 2;
  box.alignment = 'C';
  box.title.clear();
  int result = RunMessageBox(box, text, button1, button2, button3, button4);
  CloseWindow(box);
  return result;
}

void OpenStatusLine(TextWindow& w) {
  w.colourKind = kStatusLineColour;
  w.frameStyle = 0;
  w.top = w.bottom = 24;
  w.left = 40;
  // Normalise turns 80 into 79, which makes the window 40 columns wide.
  w.right = 80;
  w.alignment = 'R';
  OpenWindow(w);
}

void ShowImportStatus(TextWindow& w, std::string_view prompt, const std::string& value) {
  if (w.slot < 1 || w.slot > kWindowSlots) return;
  // Replaces any text still waiting, so only the newest is drawn. No timer runs: a text held back
  // waits for a later call, the next OpenWindow or the closing of its window. With a draw at 0 ms,
  // a text at 100 ms waits and one at 260 ms is drawn in its place.
  gStatus.window = &w;
  gStatus.text.assign(prompt).append(value);
  auto now = std::chrono::steady_clock::now();
  if (now - gStatus.drawn < kStatusInterval) return;
  gStatus.drawn = now;
  DrawPendingStatus();
}
