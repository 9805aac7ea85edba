// Blocks and the clipboard of the client file text window: marking, highlight, copy, cut, delete
// and paste over the window's text array.
#include "importsetup/KVIMCLIP.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "library/ZHSTRING.h"
#include "library/machine/ZHDIRKEY.h"
#include "library/machine/ZHDIRVID.h"
#include "library/machine/ZHTXTBUF.h"
#include "platform/console/console.h"

namespace {

// Memory figures of the text window. Strings (the text array and the clipboard's first and last
// parts) share one string space of 64 KB, each string with a 4-byte descriptor; the clipboard's
// buffer is an array, which the far memory holds beside the program.
constexpr long kStringSpace = 65536;
constexpr long kStringDescriptor = 4;
constexpr long kArrayMemory = 262144;
constexpr long kColumnCopySpare = 50000;  // array memory a column copy leaves free
constexpr long kStreamCopySpare = 40000;  // array memory a stream copy leaves free
constexpr long kColumnCopyLimit = 65536;  // cells a column clipboard holds at most
constexpr int kLastColumn = 255;

// Key codes: the character code of a one-character key, minus the scan code of an extended one.
constexpr int kCtrlY = 25;
constexpr int kEsc = 27;
constexpr int kKeypadDot = '.';
constexpr int kKeypadZero = '0';
constexpr int kCtrlIns = -con::kScanCtrlIns;
constexpr int kDel = -con::kScanDel;
constexpr int kIns = -con::kScanIns;
constexpr int kF1 = -con::kScanF1;

struct Block {
  int startLine = 0, startCol = 0, endLine = 0, endCol = 0;
  bool column = true;
};

struct Marking {
  bool on = false;
  bool justStarted = false;
  int anchorLine = 0, anchorCol = 0, anchorFirstLine = 0, anchorFirstCol = 0;
  Block block;
};

// The clipboard keeps the kind and the columns of the block it was copied from, so that a paste
// lays the text out as it was copied whatever block was handled since.
struct Clipboard {
  bool holdsText = false;
  bool column = true;
  int rows = 0;   // column block: rows; stream block: lines of the block
  int width = 0;  // column block: columns
  int startCol = 0, endCol = 0;
  long size = 0;  // text characters copied
  std::string firstPart, lastPart;
  std::string buffer;  // column rows of exactly width characters, or the lines between + CR LF
  int between() const { return std::max(rows - 2, 0); }
};

Marking& Mark() {
  static Marking marking;
  return marking;
}

Clipboard& Clip() {
  static Clipboard clipboard;
  return clipboard;
}

int ArrayEnd(const BlockView& view) {
  return static_cast<int>(view.lines.size());
}

// The array from line n on (empty past the end).
std::span<std::string> From(std::vector<std::string>& lines, int n) {
  size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(n, 1)) - 1, 0, lines.size());
  return std::span<std::string>(lines).subspan(at);
}

std::string RTrimBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The first n characters, and the characters from 1-based column c on.
std::string LeftOf(const std::string& text, int n) {
  return text.substr(0, static_cast<size_t>(std::clamp<int>(n, 0, static_cast<int>(text.size()))));
}
std::string FromColumn(const std::string& text, int c) {
  size_t at = static_cast<size_t>(std::max(c, 1)) - 1;
  return at < text.size() ? text.substr(at) : std::string();
}

std::string Extended(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// Shifted extended keys that start or extend a marking (Shift with PgUp does not).
bool IsMarkingMove(int code) {
  switch (-code) {
    case con::kScanUp:
    case con::kScanDown:
    case con::kScanLeft:
    case con::kScanRight:
    case con::kScanHome:
    case con::kScanEnd:
    case con::kScanPgDn:
    case con::kScanCtrlLeft:
    case con::kScanCtrlRight:
      return true;
    default:
      return false;
  }
}

// The extended key of a keypad digit that Shift produces with Num Lock off; 0 for other keys.
int KeypadMove(const std::string& key) {
  static constexpr std::string_view kDigits = "12346789";
  static constexpr int kMoves[] = {con::kScanEnd,   con::kScanDown, con::kScanPgDn, con::kScanLeft,
                                   con::kScanRight, con::kScanHome, con::kScanUp,   con::kScanPgUp};
  size_t at = key.size() == 1 ? kDigits.find(key[0]) : std::string_view::npos;
  return at == std::string_view::npos ? 0 : kMoves[at];
}

void RecountLastUsedLine(BlockView& view) {
  view.record.LastUsedLine = static_cast<int16_t>(direct::LastNonEmpty(view.lines, ArrayEnd(view)));
}

// Inserting text as line i: the lines from i to the last used line move down by one (a line
// pushed past the array end is lost).
void InsertLine(BlockView& view, int i, std::string text) {
  int16_t& last = view.record.LastUsedLine;
  if (i < 1 || i > ArrayEnd(view)) return;
  if (i <= last) {
    last = static_cast<int16_t>(std::min(last + 1, ArrayEnd(view)));
    direct::ArrayShiftDown(From(view.lines, i), text, last - i + 1);
  } else {
    view.lines[static_cast<size_t>(i) - 1] = std::move(text);
    last = static_cast<int16_t>(i);
  }
}

// Deleting line i: the lines after it up to the last used line move up by one.
void DeleteLine(BlockView& view, int i) {
  int16_t& last = view.record.LastUsedLine;
  if (i < 1 || i > last) return;
  direct::ArrayShiftUp(From(view.lines, i), last - i);
  view.lines[static_cast<size_t>(last) - 1].clear();
  --last;
}

// ---- Marking ------------------------------------------------------------------------------------

// The block from the anchor and the cursor. A stream block whose cursor stands before the anchor
// (above it, or left of it on the anchor line) runs from the cursor to the anchor; otherwise from
// the anchor to the column left of the cursor.
void ComputeBlock(const EditRecord& r) {
  Marking& m = Mark();
  Block& b = m.block;
  b.startLine = std::min<int>(r.CursorLine, m.anchorLine);
  b.endLine = std::max<int>(r.CursorLine, m.anchorLine);
  if (b.column) {
    b.startCol = std::min<int>(r.CursorCol, m.anchorCol);
    b.endCol = std::max<int>(r.CursorCol - 1, m.anchorCol);
    return;
  }
  bool cursorFirst =
      r.CursorLine < m.anchorLine || (r.CursorLine == m.anchorLine && r.CursorCol < m.anchorCol);
  b.startCol = cursorFirst ? r.CursorCol : m.anchorCol;
  b.endCol = cursorFirst ? m.anchorCol : r.CursorCol - 1;
}

void StartMarking(BlockView& view) {
  Marking& m = Mark();
  if (m.on) return;
  const EditRecord& r = view.record;
  m.on = m.justStarted = true;
  m.anchorLine = r.CursorLine;
  m.anchorCol = r.CursorCol;
  m.anchorFirstLine = r.FirstLine;
  m.anchorFirstCol = r.FirstCol;
  m.block.column = true;
  ComputeBlock(r);
  view.record.BlockShown = -1;
}

// The highlight goes at the next call, when the window rewrites its text in the text colour.
void EndMarking(BlockView& view) {
  if (!Mark().on) return;
  Mark().on = false;
  view.redraw = true;
}

bool InBlock(const Block& b, int line, int col) {
  if (line < b.startLine || line > b.endLine) return false;
  if (b.column || b.startLine == b.endLine) return col >= b.startCol && col <= b.endCol;
  if (line == b.startLine) return col >= b.startCol;
  if (line == b.endLine) return col <= b.endCol;
  return true;
}

// ---- Copy ---------------------------------------------------------------------------------------

bool CopyFailed(BlockView& view) {
  view.record.LowMemory = 1;
  view.record.BlockStartLine = 0;
  return false;
}

bool CopyColumnBlock(BlockView& view, const Block& b, int rows) {
  int width = std::max(b.endCol - b.startCol + 1, 0);
  long cells = static_cast<long>(rows) * width;
  if (cells + kColumnCopySpare > kArrayMemory || cells > kColumnCopyLimit)
    return CopyFailed(view);  // the clipboard keeps what it held
  Clipboard c;
  c.holdsText = true;
  c.column = true;
  c.rows = rows;
  c.width = width;
  c.startCol = b.startCol;
  c.endCol = b.endCol;
  for (int line = b.startLine; line <= b.endLine; ++line)
    c.size += std::max(std::min(EditLineLength(view.lines, line), b.endCol) - b.startCol + 1, 0);
  direct::CopyToColumnBuffer(From(view.lines, b.startLine), rows, b.startCol, width, c.buffer);
  Clip() = std::move(c);
  return true;
}

bool CopyStreamBlock(BlockView& view, const Block& b, int rows) {
  Clipboard c;
  c.holdsText = true;
  c.column = false;
  c.rows = rows;
  c.startCol = b.startCol;
  c.endCol = b.endCol;
  const std::string& first = EditLine(view.lines, b.startLine);
  if (rows == 1) {
    c.firstPart = LeftOf(FromColumn(first, b.startCol), b.endCol - b.startCol + 1);
  } else {
    c.firstPart = FromColumn(first, b.startCol);
    c.lastPart = LeftOf(EditLine(view.lines, b.endLine), b.endCol);
  }
  c.size = static_cast<long>(c.firstPart.size() + c.lastPart.size());
  if (c.between() > 0) {
    std::span<const std::string> between = From(view.lines, b.startLine + 1);
    long joined = direct::JoinedSize(between, c.between());
    if (joined + kStreamCopySpare > kArrayMemory) {
      con::Beep();
      Clip().holdsText = false;
      return CopyFailed(view);
    }
    direct::JoinLines(between, c.buffer, c.between());
    c.size += joined - 2L * c.between();
  }
  Clip() = std::move(c);
  return true;
}

// Copies the block into the clipboard; false when it did not fit.
bool CopyBlock(BlockView& view) {
  const Block& b = Mark().block;
  view.record.CopyRequest = 0;
  int rows = b.endLine - b.startLine + 1;
  bool copied = b.column ? CopyColumnBlock(view, b, rows) : CopyStreamBlock(view, b, rows);
  view.record.ClipboardFull = Clip().holdsText ? -1 : 0;
  return copied;
}

// ---- Cut and delete -----------------------------------------------------------------------------

void RemoveBlock(BlockView& view) {
  const Marking& m = Mark();
  const Block& b = m.block;
  EditRecord& r = view.record;
  r.CutRequest = 0;
  if (b.column) {
    for (int line = b.startLine; line <= std::min(b.endLine, ArrayEnd(view)); ++line) {
      std::string& text = view.lines[static_cast<size_t>(line) - 1];
      text = RTrimBlanks(LeftOf(text, b.startCol - 1) + FromColumn(text, b.endCol + 1));
    }
  } else if (b.startLine <= ArrayEnd(view)) {
    std::string joined = LeftOf(EditLine(view.lines, b.startLine), b.startCol - 1) +
                         FromColumn(EditLine(view.lines, b.endLine), b.endCol + 1);
    view.lines[static_cast<size_t>(b.startLine) - 1] = joined;
    for (int n = b.endLine - b.startLine; n > 0; --n) DeleteLine(view, b.startLine + 1);
  }
  RecountLastUsedLine(view);
  r.CursorLine = static_cast<int16_t>(b.startLine);
  r.CursorCol = static_cast<int16_t>(std::clamp(b.startCol, 1, kLastColumn));
  r.FirstLine = static_cast<int16_t>(std::min(m.anchorFirstLine, b.startLine));
  r.FirstCol = static_cast<int16_t>(std::max(std::min(m.anchorFirstCol, b.startCol), 1));
  KeepCursorInView(r);
  r.TextChanged = -1;
  view.redraw = true;
}

// ---- Paste --------------------------------------------------------------------------------------

bool StringSpaceLow(const BlockView& view) {
  return FreeStringSpace(view.lines) < kStringSpaceKeptFree;
}

void LowMemory(BlockView& view) {
  con::Beep();
  view.record.LowMemory = 1;
}

std::string ColumnRow(const Clipboard& c, int k) {
  std::string row(static_cast<size_t>(c.width), ' ');
  direct::CopyColumnRow(row, k, c.buffer);
  return row;
}

// The text with row laid in at the 1-based column: padded with blanks up to it, and the
// characters from it on moved right (insert) or replaced (overwrite).
std::string LayIn(std::string text, int column, const std::string& row, bool overwrite) {
  size_t at = static_cast<size_t>(column) - 1;
  if (text.size() < at) text.resize(at, ' ');
  if (overwrite)
    text.replace(at, row.size(), row);
  else
    text.insert(at, row);
  return RTrimBlanks(std::move(text));
}

void ColumnPaste(BlockView& view, const Clipboard& c) {
  EditRecord& r = view.record;
  int column = r.CursorCol;
  if (c.rows == 1) {
    if (r.CursorLine > ArrayEnd(view)) return;
    std::string& line = view.lines[static_cast<size_t>(r.CursorLine) - 1];
    line = LayIn(line, column, ColumnRow(c, 1), false);
    return;
  }
  int spanEnd = column + c.width - 1;
  for (int k = 1, at = r.CursorLine; k <= c.rows && at <= ArrayEnd(view); ++k, ++at) {
    std::string row = ColumnRow(c, k);
    if (direct::IsBlank(row)) continue;
    if (StringSpaceLow(view)) {
      LowMemory(view);
      break;
    }
    const std::string& line = view.lines[static_cast<size_t>(at) - 1];
    bool reaches = static_cast<int>(line.size()) >= column;
    if (reaches && direct::LeadingBlanks(line) < spanEnd) {
      InsertLine(view, at, LayIn("", column, row, false));  // the old line moves down
    } else {
      view.lines[static_cast<size_t>(at) - 1] = LayIn(line, column, row, reaches);
      if (at > r.LastUsedLine) r.LastUsedLine = static_cast<int16_t>(at);
    }
  }
}

void StreamPaste(BlockView& view, const Clipboard& c) {
  int at = view.record.CursorLine;
  auto put = [&](std::string text) {
    if (at > ArrayEnd(view)) return;  // past the array end: not inserted
    InsertLine(view, at++, RTrimBlanks(std::move(text)));
  };
  put(std::string(static_cast<size_t>(std::max(c.startCol - 1, 0)), ' ') + c.firstPart);
  int32_t size = static_cast<int32_t>(c.buffer.size());
  for (int n = 1; n <= c.between(); ++n) {
    std::string line(static_cast<size_t>(direct::BufferLineLength(c.buffer, size, n)), ' ');
    direct::CopyBufferLine(line, c.buffer, n);
    put(std::move(line));
  }
  if (c.rows >= 2 && c.endCol >= 1) put(c.lastPart);
}

void Paste(BlockView& view) {
  const Clipboard& c = Clip();
  if (!c.holdsText) return;
  long room = FreeStringSpace(view.lines) - kStringSpaceKeptFree;
  if (room <= c.size) {
    LowMemory(view);
    return;
  }
  if (view.record.BlockStartLine == 0) return;  // the last copy failed
  if (c.column)
    ColumnPaste(view, c);
  else
    StreamPaste(view, c);
  RecountLastUsedLine(view);
  view.record.TextChanged = -1;
  view.redraw = true;
}

// ---- Block keys ---------------------------------------------------------------------------------

// A key while marking, or Ctrl+Y: copy, cut, delete or end the marking.
void ProcessBlockKey(BlockView& view, std::string& key, int code, bool shift) {
  Marking& m = Mark();
  EditRecord& r = view.record;
  if (code == kCtrlY) {
    m.block = Block{r.CursorLine, 1, r.CursorLine, EditLineLength(view.lines, r.CursorLine), true};
  }
  r.BlockStartLine = static_cast<int16_t>(m.block.startLine);
  r.BlockStartCol = static_cast<int16_t>(m.block.startCol);
  r.BlockEndLine = static_cast<int16_t>(m.block.endLine);
  r.BlockEndCol = static_cast<int16_t>(m.block.endCol);
  r.ColumnBlock = m.block.column ? -1 : 0;
  bool cutKey = (shift && code == kKeypadDot) || code == kDel;
  bool copyKey = code == kCtrlIns || code == kCtrlY || (shift && code == kKeypadDot);
  if (copyKey && !CopyBlock(view)) {
    EndMarking(view);
    key.clear();
    return;
  }
  if (cutKey) {
    RemoveBlock(view);
    key = kEditNullKey;
  }
  if (code == kEsc) key = kEditNullKey;
  if (code != kF1) EndMarking(view);
}

// The caller's requests, handled as their keys would be: copy (Ctrl+Ins) and cut (Shift with
// keypad ".") while marking, paste (Shift+Ins) while not.
void HandleRequest(BlockView& view, std::string& key) {
  EditRecord& r = view.record;
  bool copy = r.CopyRequest != 0, cut = r.CutRequest != 0, paste = r.PasteRequest != 0;
  r.CopyRequest = r.CutRequest = r.PasteRequest = 0;
  if (Mark().on && (copy || cut)) {
    ProcessBlockKey(view, key, cut ? kKeypadDot : kCtrlIns, cut);
  } else if (!Mark().on && paste) {
    Paste(view);
    key = kEditNullKey;
  }
}

}  // namespace

void ResetBlockMarking() {
  Mark().on = false;
}

bool BlockMarking() {
  return Mark().on;
}

void UpdateBlockHighlight(BlockView& view) {
  Marking& m = Mark();
  if (!m.on) return;
  const EditRecord& r = view.record;
  if (m.justStarted) {
    m.block.column = r.CursorLine == m.anchorLine;
    m.justStarted = false;
  }
  ComputeBlock(r);
  // Only cells whose colour is not the one they should show are recoloured.
  int bottom = r.TopRow + r.Rows - 1, right = r.LeftCol + r.Width - 1;
  std::string shown;
  direct::SaveTextRect(r.TopRow, r.LeftCol, bottom, right, shown);
  for (int y = 0; y < r.Rows; ++y) {
    for (int x = 0; x < r.Width; ++x) {
      bool inBlock = InBlock(m.block, r.FirstLine + y, r.FirstCol + x);
      uint8_t want = inBlock ? view.blockColour : static_cast<uint8_t>(r.TextColour);
      size_t attr = (static_cast<size_t>(y) * r.Width + x) * 2 + 1;
      if (static_cast<uint8_t>(shown[attr]) != want)
        direct::ColorTextRect(r.TopRow + y, r.LeftCol + x, r.TopRow + y, r.LeftCol + x, want);
    }
  }
}

void PreprocessBlockKey(BlockView& view, std::string& key) {
  if (key.empty()) {
    HandleRequest(view, key);
    return;
  }
  int code = EditKeyCode(key);
  bool shift = direct::ShiftPressed() != 0;
  if (shift && IsMarkingMove(code)) {
    StartMarking(view);
    return;
  }
  if (int move = shift ? KeypadMove(key) : 0) {
    StartMarking(view);
    key = Extended(move);
    return;
  }
  if (Mark().on || code == kCtrlY) {
    ProcessBlockKey(view, key, code, shift);
    return;
  }
  if (shift && (code == kIns || code == kKeypadZero)) {
    Paste(view);
    key = kEditNullKey;
  }
}

long FreeStringSpace(const std::vector<std::string>& lines) {
  long used = static_cast<long>(Clip().firstPart.size() + Clip().lastPart.size());
  for (const std::string& line : lines) used += static_cast<long>(line.size()) + kStringDescriptor;
  return kStringSpace - used;
}
