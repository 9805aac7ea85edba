// The client file text window: start and drawing, the frame with its ruler and indicator, the key
// table with the cursor moves and word moves, and the scrolling of single steps.
#include "importsetup/KVIMEDIT.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>

#include "importsetup/KVIMCLIP.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIHELP.h"
#include "library/machine/ZHDIRKEY.h"
#include "library/machine/ZHDIRVID.h"
#include "library/machine/ZHTXTBUF.h"
#include "platform/console/console.h"

namespace {

constexpr int kLastColumn = 255;
constexpr int kRulerLength = 260;
constexpr int kScreenColumns = 80;
constexpr int kMinRows = 3;
constexpr int kMinWidth = 11;
constexpr uint8_t kRulerColour = 112;     // black on light grey
constexpr uint8_t kBlockColour = 112;     // the same; 7 when the text itself is 112
constexpr uint8_t kColonColour = 48;      // black on cyan
constexpr uint8_t kIndicatorColour = 63;  // bright white on cyan
constexpr char kFrameSide = '\xBA';       // ║
constexpr char kFrameCorner = '\xD3';     // ╙
constexpr std::string_view kWordSeparators = " ^*()[]-=+,.<>/\\:;";

// Key codes: the character code of a one-character key, minus the scan code of an extended one.
enum : int {
  kHome = -con::kScanHome,
  kUp = -con::kScanUp,
  kPgUp = -con::kScanPgUp,
  kLeft = -con::kScanLeft,
  kRight = -con::kScanRight,
  kEnd = -con::kScanEnd,
  kDown = -con::kScanDown,
  kPgDn = -con::kScanPgDn,
  kIns = -con::kScanIns,
  kF1 = -con::kScanF1,
  kCtrlLeft = -con::kScanCtrlLeft,
  kCtrlRight = -con::kScanCtrlRight,
  kCtrlEnd = -con::kScanCtrlEnd,
  kCtrlPgDn = -con::kScanCtrlPgDn,
  kCtrlHome = -con::kScanCtrlHome,
  kCtrlPgUp = -con::kScanCtrlPgUp,
};

struct Rect {
  int top = 0, left = 0, bottom = -1, right = -1;  // empty when bottom < top
  bool Holds(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

// The window's state between calls: one window at a time.
struct WindowState {
  bool started = false;
  int16_t insert = -1;    // -1 insert, 1 overwrite
  int cursorBottom = 12;  // bottom scan line of the cursor shape
  std::string ruler;
  std::string savedScreen;  // the whole screen at the start, 80 columns a row
  Rect covered;             // the rectangle the window covers, frame included
  Rect drawn;               // the rectangle covered when the frame was last drawn
  int shownLine = -1, shownCol = -1, rulerFirstCol = -1;
  bool redraw = false;
  uint8_t frameColour = 0;
  uint8_t blockColour = kBlockColour;
};

WindowState& Window() {
  static WindowState state;
  return state;
}

int ArrayEnd(const std::vector<std::string>& lines) {
  return static_cast<int>(lines.size());
}

// ---- Ruler, frame and colours -------------------------------------------------------------------

// Column c shows the digit c mod 10, and at every multiple of 10 its tens digit (c \ 10) mod 10.
char RulerChar(int column) {
  int digit = column % 10 == 0 ? column / 10 % 10 : column % 10;
  return static_cast<char>('0' + digit);
}

std::string BuildRuler() {
  std::string ruler;
  for (int column = 1; column <= kRulerLength; ++column) ruler += RulerChar(column);
  return ruler;
}

// The bright form of the text colour when its foreground is below 8 (a blinking one counts as 16
// or more).
uint8_t FrameColour(int textColour) {
  int16_t foreground = 0, background = 0;
  direct::SplitAttribute(textColour, foreground, background);
  return static_cast<uint8_t>(foreground < 8 ? textColour + 8 : textColour);
}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The ruler on the row above the text, from FirstCol, with the tens digits of the columns that
// are multiples of 10 in the frame colour.
void WriteRuler(const EditRecord& r) {
  WindowState& w = Window();
  int first = r.FirstCol, row = r.TopRow - 1;
  std::string shown = first <= kRulerLength ? w.ruler.substr(static_cast<size_t>(first) - 1) : "";
  direct::PrintAt(Padded(shown, static_cast<size_t>(r.Width)), row, r.LeftCol, kRulerColour);
  int last = std::min(first + r.Width - 1, kRulerLength);
  for (int column = (first + 9) / 10 * 10; column <= last; column += 10)
    direct::PrintAt(std::string(1, RulerChar(column)), row, r.LeftCol + column - first,
                    w.frameColour);
  w.rulerFirstCol = first;
}

void WriteIndicator(const EditRecord& r) {
  WindowState& w = Window();
  int row = r.TopRow + r.Rows;
  if (r.CursorLine != w.shownLine) {
    direct::PrintAt(Padded(NumTextBare(r.CursorLine), 4), row, r.LeftCol, kIndicatorColour);
    w.shownLine = r.CursorLine;
  }
  if (r.CursorCol != w.shownCol) {
    direct::PrintAt(Padded(NumTextBare(r.CursorCol), 3), row, r.LeftCol + 5, kIndicatorColour);
    w.shownCol = r.CursorCol;
  }
  if (r.FirstCol != w.rulerFirstCol) WriteRuler(r);
}

Rect CoveredRect(const EditRecord& r) {
  int f = r.FrameOn ? 1 : 0;
  return Rect{r.TopRow - f, r.LeftCol - f, r.TopRow + r.Rows - 1 + f, r.LeftCol + r.Width - 1 + f};
}

// Cells the last drawing covered and this one does not get the screen saved at the start back.
void RestoreUncovered() {
  WindowState& w = Window();
  for (int row = w.drawn.top; row <= w.drawn.bottom; ++row)
    for (int column = w.drawn.left; column <= w.drawn.right; ++column)
      if (!w.covered.Holds(row, column) && column >= 1 && column <= kScreenColumns)
        direct::RestoreTextRectPart(row, column, row, column, kScreenColumns,
                                    (row - 1) * kScreenColumns + column, w.savedScreen);
  w.drawn = w.covered;
}

void DrawFrame(std::vector<std::string>& lines, EditRecord& r) {
  WindowState& w = Window();
  if (r.FirstLine + r.Rows - 1 > ArrayEnd(lines))
    r.FirstLine = static_cast<int16_t>(std::max(ArrayEnd(lines) - r.Rows + 1, 1));
  RestoreUncovered();
  if (r.FrameOn) {
    WriteRuler(r);
    std::string side(1, kFrameSide);
    for (int row = r.TopRow; row < r.TopRow + r.Rows; ++row) {
      direct::PrintAt(side, row, r.LeftCol - 1, w.frameColour);
      direct::PrintAt(side, row, r.LeftCol + r.Width, w.frameColour);
    }
    direct::PrintAt(std::string(1, kFrameCorner), r.TopRow + r.Rows, r.LeftCol - 1, w.frameColour);
    direct::PrintAt(":", r.TopRow + r.Rows, r.LeftCol + 4, kColonColour);
    w.shownLine = w.shownCol = w.rulerFirstCol = -1;
  }
  w.redraw = true;
  r.CursorLine = static_cast<int16_t>(std::min<int>(r.CursorLine, r.FirstLine + r.Rows - 1));
  r.CursorCol = static_cast<int16_t>(std::min<int>(r.CursorCol, r.FirstCol + r.Width - 1));
}

// ---- Text area and cursor -----------------------------------------------------------------------

// Writes window rows y0 .. y0 + rows - 1 from window column x0 for `columns` columns: each line
// from text column FirstCol + x0, blank-padded, in the text colour; rows past the array end blank.
void WriteTextStrip(const std::vector<std::string>& lines, const EditRecord& r, int y0, int rows,
                    int x0, int columns) {
  if (rows <= 0 || columns <= 0) return;
  int firstLine = r.FirstLine + y0;
  int inArray = std::clamp(ArrayEnd(lines) - firstLine + 1, 0, rows);
  if (inArray > 0) {
    con::SetCursorPosition(0, r.TopRow + y0 - 1, r.LeftCol + x0 - 1);
    std::span<const std::string> from(lines);
    direct::PrintLines(from.subspan(static_cast<size_t>(firstLine) - 1), inArray, r.FirstCol + x0,
                       columns, r.TextColour);
  }
  std::string blanks(static_cast<size_t>(columns), ' ');
  for (int y = y0 + inArray; y < y0 + rows; ++y)
    direct::PrintAt(blanks, r.TopRow + y, r.LeftCol + x0, r.TextColour);
}

void PlaceCursor(const EditRecord& r) {
  con::SetCursorPosition(con::ActivePage(), r.TopRow + r.CursorLine - r.FirstLine - 1,
                         r.LeftCol + r.CursorCol - r.FirstCol - 1);
  con::SetCursorVisible(true);
}

// Insert shows scan lines bottom \ 2 - 1 to bottom, overwrite bottom - 1 to bottom.
void SetCursorShape() {
  const WindowState& w = Window();
  int bottom = w.cursorBottom;
  con::SetCursorShape(w.insert == -1 ? bottom / 2 - 1 : bottom - 1, bottom);
}

// ---- Scrolling after single steps ---------------------------------------------------------------

// Moves the view to newFirst (a line, or with rows false a column) by scrolling the text
// rectangle and writing only the uncovered rows or columns; a move of a whole window (or a
// pending redraw) rewrites it all instead.
void ScrollView(const std::vector<std::string>& lines, EditRecord& r, int newFirst, bool rows) {
  int16_t& first = rows ? r.FirstLine : r.FirstCol;
  int by = newFirst - first, step = std::abs(by);
  first = static_cast<int16_t>(newFirst);
  if (by == 0 || Window().redraw) return;
  if (step >= (rows ? r.Rows : r.Width)) {
    Window().redraw = true;
    return;
  }
  int top = r.TopRow, left = r.LeftCol, bottom = top + r.Rows - 1, right = left + r.Width - 1;
  if (rows) {
    if (by > 0)
      direct::ScrollUp(top, left, bottom, right, step, direct::kActivePage);
    else
      direct::ScrollDown(top, left, bottom, right, step, direct::kActivePage);
    WriteTextStrip(lines, r, by > 0 ? r.Rows - step : 0, step, 0, r.Width);
  } else {
    if (by > 0)
      direct::ScrollLeft(top, left, bottom, right, step, direct::kActivePage);
    else
      direct::ScrollRight(top, left, bottom, right, step, direct::kActivePage);
    WriteTextStrip(lines, r, 0, r.Rows, by > 0 ? r.Width - step : 0, step);
  }
}

// ---- Cursor moves -------------------------------------------------------------------------------

// 2 when the same key waits in the keyboard buffer (it is taken out), else 1.
int StepsFor(int code) {
  if (direct::KeyPeek() != code) return 1;
  con::Key waiting;
  con::TryReadKey(waiting);
  return 2;
}

void MoveUp(const std::vector<std::string>& lines, EditRecord& r) {
  r.CursorLine = static_cast<int16_t>(std::max(r.CursorLine - StepsFor(kUp), 1));
  if (r.CursorLine < r.FirstLine) ScrollView(lines, r, r.CursorLine, true);
}

void MoveDown(const std::vector<std::string>& lines, EditRecord& r) {
  int steps = StepsFor(kDown);
  r.CursorLine = static_cast<int16_t>(std::max(std::min(r.CursorLine + steps, ArrayEnd(lines)), 1));
  if (r.CursorLine >= r.FirstLine + r.Rows) ScrollView(lines, r, r.CursorLine - r.Rows + 1, true);
}

void MoveLeft(const std::vector<std::string>& lines, EditRecord& r) {
  if (r.CursorCol <= 1) return;
  r.CursorCol = static_cast<int16_t>(std::max(r.CursorCol - StepsFor(kLeft), 1));
  if (r.CursorCol < r.FirstCol) ScrollView(lines, r, r.CursorCol, false);
}

void MoveRight(const std::vector<std::string>& lines, EditRecord& r) {
  r.CursorCol = static_cast<int16_t>(std::min(r.CursorCol + StepsFor(kRight), kLastColumn));
  if (r.CursorCol >= r.FirstCol + r.Width) ScrollView(lines, r, r.CursorCol - r.Width + 1, false);
}

bool IsSeparator(const std::vector<std::string>& lines, int line, int column) {
  const std::string& text = EditLine(lines, line);
  if (column < 1 || column > static_cast<int>(text.size())) return true;
  return kWordSeparators.find(text[static_cast<size_t>(column) - 1]) != std::string_view::npos;
}

// To the start of the previous word, going on to the lines above over separators and empty lines.
// A line above is searched from just past its end, so that its last word is found also when it
// is a single character.
void WordLeft(const std::vector<std::string>& lines, EditRecord& r) {
  int line = r.CursorLine, column = r.CursorCol;
  do {
    if (column == 1 && line > 1) {
      --line;
      column = EditLineLength(lines, line) + 1;
    }
    bool metWord = false;
    while (column > 1) {
      --column;
      bool separator = IsSeparator(lines, line, column);
      if (!metWord) {
        metWord = !separator;
      } else if (separator) {
        ++column;
        break;
      }
    }
  } while (IsSeparator(lines, line, column) && line > 1);
  r.CursorLine = static_cast<int16_t>(line);
  r.CursorCol = static_cast<int16_t>(std::max(column, 1));
}

// To the first word character after a separator, where the cursor's own column and the start of
// the next line count as after one; on the last used line it stops just past the line's end.
void WordRight(const std::vector<std::string>& lines, EditRecord& r) {
  int line = r.CursorLine, column = r.CursorCol;
  for (;;) {
    int length = EditLineLength(lines, line);
    bool afterSeparator = IsSeparator(lines, line, column);
    while (column <= length) {
      ++column;
      if (IsSeparator(lines, line, column))
        afterSeparator = true;
      else if (afterSeparator)
        break;
    }
    if (column <= length) break;  // stopped on a word within the line
    if (line >= r.LastUsedLine) {
      column = length + 1;
      break;
    }
    ++line;
    column = 1;
    if (!IsSeparator(lines, line, 1)) break;
  }
  r.CursorLine = static_cast<int16_t>(line);
  r.CursorCol = static_cast<int16_t>(column);
}

void PageUp(EditRecord& r) {
  if (r.FirstLine <= 1) return;
  int by = std::min<int>(r.Rows, r.FirstLine - 1);
  r.FirstLine = static_cast<int16_t>(r.FirstLine - by);
  r.CursorLine = static_cast<int16_t>(r.CursorLine - by);
  Window().redraw = true;
}

void PageDown(const std::vector<std::string>& lines, EditRecord& r) {
  int end = ArrayEnd(lines);
  int newFirst =
      r.FirstLine + 2 * r.Rows <= end ? r.FirstLine + r.Rows : std::max(end - r.Rows + 1, 1);
  if (newFirst == r.FirstLine) return;
  r.CursorLine = static_cast<int16_t>(std::max(r.CursorLine + newFirst - r.FirstLine, 1));
  r.FirstLine = static_cast<int16_t>(newFirst);
  Window().redraw = true;
}

void LastLine(const std::vector<std::string>& lines, EditRecord& r) {
  int last = r.LastUsedLine;
  if (r.FirstLine > ArrayEnd(lines) - r.Rows || last <= 0) return;
  r.CursorLine = static_cast<int16_t>(last);
  r.CursorCol = static_cast<int16_t>(std::min(EditLineLength(lines, last) + 1, kLastColumn));
  if (last < r.FirstLine + 1 || last > r.FirstLine + r.Rows - 1) {
    r.FirstLine = static_cast<int16_t>(std::max(1, last - r.Rows + 1));
    Window().redraw = true;
  }
  KeepCursorInView(r);
}

void ToggleInsert(EditRecord& r) {
  WindowState& w = Window();
  w.insert = w.insert == -1 ? 1 : -1;
  SetCursorShape();
  r.InsertMode = w.insert;
}

void Help(std::vector<std::string>& lines, std::string& key, const EditRecord& r) {
  int16_t page = 0;
  ShowHelp(r.FrameOn == 1 ? "IM01" : "IM02", page, "");
  ShowFormatKeys(6, lines, key);
}

void MoveColumn(EditRecord& r, int column) {
  r.CursorCol = static_cast<int16_t>(std::clamp(column, 1, kLastColumn));
  KeepCursorInView(r);
}

// Acts on the key in hand.
void ActOnKey(std::vector<std::string>& lines, std::string& key, EditRecord& r) {
  const std::string& line = EditLine(lines, r.CursorLine);
  switch (EditKeyCode(key)) {
    case kUp:
      return MoveUp(lines, r);
    case kDown:
      return MoveDown(lines, r);
    case kLeft:
      return MoveLeft(lines, r);
    case kRight:
      return MoveRight(lines, r);
    case kHome: {
      int firstText = direct::LeadingBlanks(line) + 1;
      return MoveColumn(r, r.CursorCol == firstText ? 1 : firstText);
    }
    case kEnd:
      return MoveColumn(r, static_cast<int>(line.size()) + 1);
    case kCtrlLeft:
      WordLeft(lines, r);
      return MoveColumn(r, r.CursorCol);
    case kCtrlRight:
      WordRight(lines, r);
      return MoveColumn(r, r.CursorCol);
    case kPgUp:
      return PageUp(r);
    case kPgDn:
      return PageDown(lines, r);
    case kCtrlHome:
      r.CursorLine = r.FirstLine;
      return;
    case kCtrlEnd:
      r.CursorLine =
          static_cast<int16_t>(std::max(std::min(r.FirstLine + r.Rows - 1, ArrayEnd(lines)), 1));
      return;
    case kCtrlPgUp:
      if (r.FirstLine != 1 || r.FirstCol != 1) Window().redraw = true;
      r.CursorLine = r.CursorCol = r.FirstLine = r.FirstCol = 1;
      return;
    case kCtrlPgDn:
      return LastLine(lines, r);
    case kIns:
      return ToggleInsert(r);
    case kF1:
      return Help(lines, key, r);
    default:
      r.UnknownKey = -1;  // also every one-character key: the window does not edit
  }
}

// ---- Start and call -----------------------------------------------------------------------------

// Step 7 of the start and steps 3 to 5 of a call: the text area when it needs rewriting, the
// indicator and ruler when they changed, and the cursor.
void BringScreenUpToDate(const std::vector<std::string>& lines, EditRecord& r) {
  WindowState& w = Window();
  if (w.redraw) {
    con::SetCursorVisible(false);
    WriteTextStrip(lines, r, 0, r.Rows, 0, r.Width);
    w.redraw = false;
    if (!BlockMarking()) r.BlockShown = 0;
  }
  if (r.FrameOn) WriteIndicator(r);
  PlaceCursor(r);
}

void Start(std::vector<std::string>& lines, std::string& key, int16_t& action, EditRecord& r) {
  WindowState& w = Window();
  w.started = true;
  if (r.InsertMode == 0) r.InsertMode = -1;
  w.insert = r.InsertMode;
  r.TabWidth = std::max<int16_t>(r.TabWidth, 1);
  w.ruler = BuildRuler();
  int16_t adapter = direct::DisplayAdapter();
  bool shortCursor = adapter == direct::kAdapterCga || adapter == direct::kAdapterEgaColour ||
                     adapter == direct::kAdapterEgaHighRes;
  w.cursorBottom = shortCursor ? 7 : 12;
  con::SetCursorVisible(true);

  int16_t mode = 0, page = 0, regen = 0, screenRows = 25, columns = 80;
  direct::VideoInfo(mode, page, regen, screenRows, columns);
  int cursorRow = 0, cursorCol = 0;
  con::GetCursorPosition(con::ActivePage(), cursorRow, cursorCol);
  ++cursorRow;  // 1-based
  ++cursorCol;
  int f = r.FrameOn ? 2 : 0;
  r.TopRow = static_cast<int16_t>(r.FrameOn ? cursorRow + 1 : cursorRow);
  r.LeftCol = static_cast<int16_t>(r.FrameOn ? cursorCol + 1 : cursorCol);
  // At least one row and column even where the cursor leaves no room for the minimum.
  r.Rows = static_cast<int16_t>(
      std::max(std::min(std::max<int>(r.Rows, kMinRows), screenRows - cursorRow + 1 - f), 1));
  r.Width = static_cast<int16_t>(
      std::max(std::min(std::max<int>(r.Width, kMinWidth), 81 - cursorCol - f), 1));

  w.covered = CoveredRect(r);
  direct::SaveTextRect(1, 1, screenRows, kScreenColumns, w.savedScreen);
  r.FirstCol = std::max<int16_t>(r.FirstCol, 1);
  r.CursorCol = static_cast<int16_t>(std::clamp<int>(r.CursorCol, 1, kLastColumn));
  r.FirstLine = std::max<int16_t>(r.FirstLine, 1);
  r.CursorLine = std::max<int16_t>(r.CursorLine, 1);
  KeepCursorInView(r);
  ResetBlockMarking();

  r.LastUsedLine = static_cast<int16_t>(direct::LastNonEmpty(lines, ArrayEnd(lines)));
  w.frameColour = FrameColour(r.TextColour);
  w.blockColour = r.TextColour == kBlockColour ? 7 : kBlockColour;
  DrawFrame(lines, r);
  SetCursorShape();
  BringScreenUpToDate(lines, r);
  key.clear();
  action = kEditPoll;
  r.InsertMode = w.insert;
}

void Poll(std::vector<std::string>& lines, std::string& key, EditRecord& r) {
  WindowState& w = Window();
  BlockView view{lines, r, w.blockColour, w.redraw};
  r.LowMemory = 0;
  r.UnknownKey = 0;
  PlaceCursor(r);
  bool acted = !key.empty();
  if (acted) {
    ActOnKey(lines, key, r);
    if (key.size() == 1 && FreeStringSpace(lines) < kStringSpaceKeptFree) {
      con::Beep();
      r.LowMemory = 1;
    }
  }
  BringScreenUpToDate(lines, r);
  if (BlockMarking() && acted) UpdateBlockHighlight(view);
  // A copy, cut or paste request of the caller takes the place of the key this call reads.
  key.clear();
  con::Key next;
  bool request = r.CopyRequest || r.CutRequest || r.PasteRequest;
  if (!request && con::TryReadKey(next)) key = next.Text();
  PreprocessBlockKey(view, key);
  r.InsertMode = w.insert;
}

}  // namespace

bool KeepCursorInView(EditRecord& r) {
  int firstCol = r.FirstCol, firstLine = r.FirstLine;
  if (r.CursorCol >= r.FirstCol + r.Width)
    r.FirstCol = static_cast<int16_t>(r.CursorCol - r.Width + 1);
  else if (r.CursorCol < r.FirstCol)
    r.FirstCol = static_cast<int16_t>(std::max(1, r.CursorCol - r.Width + 1));
  if (r.CursorLine >= r.FirstLine + r.Rows)
    r.FirstLine = static_cast<int16_t>(r.CursorLine - r.Rows + 1);
  else if (r.CursorLine < r.FirstLine)
    r.FirstLine = r.CursorLine;
  bool moved = firstCol != r.FirstCol || firstLine != r.FirstLine;
  if (moved) Window().redraw = true;
  return moved;
}

void EditWindow(std::vector<std::string>& lines, std::string& key, int16_t& action,
                EditRecord& record) {
  if (action == kEditStart || !Window().started)
    Start(lines, key, action, record);
  else
    Poll(lines, key, record);
}
