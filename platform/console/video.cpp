// Video memory and the BIOS video services, equipment word and data area over the shared state.
#include <algorithm>
#include <ctime>

#include "platform/console/state.h"

namespace con {
namespace {

using detail::SharedState;
using detail::State;

// An out-of-range page becomes page 0, not the nearest valid one.
int ClampPage(int page) {
  return (page < 0 || page >= kPages) ? 0 : page;
}
// Only a negative page means the active one here; callers that use ClampPage alone send a negative
// page to page 0.
int PageOrActive(int page) {
  return page < 0 ? State().activePage : ClampPage(page);
}
bool IsTextMode(int mode) {
  return mode == 0 || mode == 1 || mode == 2 || mode == 3 || mode == 7;
}
int ColumnsOf(int mode) {
  return (mode == 0 || mode == 1) ? 40 : 80;
}

bool OnScreen(int row, int column) {
  return row >= 0 && row < Rows() && column >= 0 && column < Columns();
}

// Rows are packed at the current mode's width, so row 2, column 5 is cell 85 in 40 columns but 165
// in 80. Pages stay kPageCells apart in either width. Row and column are not checked here: callers
// must keep them on the screen.
Cell* CellAt(int page, int row, int column) {
  return State().video + ClampPage(page) * kPageCells + row * Columns() + column;
}

// Writes count cells from a page's cursor onward, keeping attributes when attr < 0.
void WriteRun(int page, uint8_t ch, int attr, int count) {
  page = ClampPage(page);
  SharedState& s = State();
  int position = s.cursorRow[page] * Columns() + s.cursorColumn[page];
  // The run flows on into the following rows but stops at the end of the screen: at 80 x 25 with
  // the cursor at 24,78, position is 1998, so a count of 5 writes two cells. A negative count
  // writes none. The cursor itself does not move.
  int end = std::min(position + std::max(count, 0), Rows() * Columns());
  Cell* cells = Page(page);
  for (int i = position; i < end; ++i) {
    cells[i].ch = ch;
    if (attr >= 0) cells[i].attr = static_cast<uint8_t>(attr);
  }
  detail::NoteScreenWrite();
}

// Moves the rows of a window by lines (positive up, negative down) and blanks the vacated rows.
void ScrollWindow(int lines, int attr, int top, int left, int bottom, int right, int page) {
  page = PageOrActive(page);
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, Rows() - 1);
  right = std::min(right, Columns() - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  int by = std::abs(lines);
  // Zero lines, or more than the window holds, blanks the whole window.
  if (by == 0 || by > height) by = height;
  bool up = lines >= 0;
  for (int i = 0; i < height; ++i) {
    // The rows are walked in the direction that reads each source row before it is overwritten.
    // Scrolling rows 5-9 up by 2 copies 7, 8 and 9 to 5, 6 and 7, then blanks 8 and 9; going down
    // starts from the bottom row instead.
    int row = up ? top + i : bottom - i;
    int from = up ? row + by : row - by;
    bool vacated = up ? from > bottom : from < top;
    for (int c = left; c <= right; ++c) {
      Cell* cell = CellAt(page, row, c);
      if (vacated) {
        cell->ch = ' ';
        // With a negative attr the blanked cell keeps the attribute it had before the scroll.
        if (attr >= 0) cell->attr = static_cast<uint8_t>(attr);
      } else {
        *cell = *CellAt(page, from, c);
      }
    }
  }
  detail::NoteScreenWrite();
}

}  // namespace

// ---- Video memory -----------------------------------------------------------------------------
Cell* Page(int page) {
  return State().video + ClampPage(page) * kPageCells;
}
int Columns() {
  return ColumnsOf(State().mode);
}
int Rows() {
  return State().rows;
}
int VideoMode() {
  return State().mode;
}
int ActivePage() {
  return State().activePage;
}
// The segment a DOS program expects for the mode: monochrome text at B000h, colour text at B800h.
uint16_t VideoSegment() {
  return VideoMode() == 7 ? 0xB000 : 0xB800;
}

Cell GetCell(int page, int row, int column) {
  if (!OnScreen(row, column)) return Cell{};
  return *CellAt(page, row, column);
}

// A position off the screen is ignored, while a bad page number still writes, to page 0.
void PutCell(int page, int row, int column, Cell cell) {
  if (!OnScreen(row, column)) return;
  *CellAt(page, row, column) = cell;
  detail::NoteScreenWrite();
}

// Text is clipped to its row, never wrapped, and control codes are stored as glyphs. "ABCDE" at
// column -2 leaves "CDE" from column 0. The cursor is neither used nor moved.
void WriteText(int page, int row, int column, std::string_view text, int attr) {
  if (row < 0 || row >= Rows()) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = column + static_cast<int>(i);
    if (c < 0) continue;
    if (c >= Columns()) break;
    Cell* cell = CellAt(page, row, c);
    cell->ch = static_cast<uint8_t>(text[i]);
    if (attr >= 0) cell->attr = static_cast<uint8_t>(attr);
  }
  detail::NoteScreenWrite();
}

// ---- BIOS video services ----------------------------------------------------------------------
void SetVideoMode(int mode) {
  if (!IsTextMode(mode)) return;
  SharedState& s = State();
  s.rows = static_cast<uint8_t>(detail::RowsFromEnvironment());
  detail::ResetForMode(s, mode);
  detail::NoteScreenWrite();
}

void SetCursorShape(int start, int end) {
  SharedState& s = State();
  // The mask keeps the five scan line bits and bit 20h, which hides the cursor. GetCursorShape
  // returns that bit too, so saving and restoring a shape also restores whether it was hidden.
  s.cursorStart = static_cast<uint8_t>(start & 0x3F);
  s.cursorEnd = static_cast<uint8_t>(end & 0x1F);
  detail::NoteScreenWrite();
}

void GetCursorShape(int& start, int& end) {
  start = State().cursorStart;
  end = State().cursorEnd;
}

void SetCursorVisible(bool visible) {
  SharedState& s = State();
  s.cursorStart = static_cast<uint8_t>(visible ? (s.cursorStart & ~0x20) : (s.cursorStart | 0x20));
  detail::NoteScreenWrite();
}

// Tests the hide bit alone. A shape whose start lies below its end, such as 7-6, counts as visible
// here although FrameOf draws no cursor for it.
bool CursorVisible() {
  return (State().cursorStart & 0x20) == 0;
}

void SetCursorPosition(int page, int row, int column) {
  page = ClampPage(page);
  SharedState& s = State();
  // Limited to what a byte holds, not to the screen, so a program can park the cursor outside it,
  // for example on row 25 of 25; the renderer then hides it.
  s.cursorRow[page] = static_cast<uint8_t>(std::clamp(row, 0, 255));
  s.cursorColumn[page] = static_cast<uint8_t>(std::clamp(column, 0, 255));
  detail::NoteScreenWrite();
}

void GetCursorPosition(int page, int& row, int& column) {
  page = ClampPage(page);
  row = State().cursorRow[page];
  column = State().cursorColumn[page];
}

void SelectActivePage(int page) {
  if (page < 0 || page >= kPages) return;
  State().activePage = static_cast<uint8_t>(page);
  detail::NoteScreenWrite();
}

void ScrollWindowUp(int lines, int attr, int top, int left, int bottom, int right, int page) {
  // A negative count becomes 0, which blanks the window rather than scrolling it the other way.
  ScrollWindow(std::max(lines, 0), attr, top, left, bottom, right, page);
}

void ScrollWindowDown(int lines, int attr, int top, int left, int bottom, int right, int page) {
  ScrollWindow(lines <= 0 ? 0 : -lines, attr, top, left, bottom, right, page);
}

Cell ReadCharAttr(int page) {
  int row = 0, column = 0;
  GetCursorPosition(page, row, column);
  return GetCell(page, row, column);
}

void WriteCharAttr(int page, uint8_t ch, uint8_t attr, int count) {
  WriteRun(page, ch, attr, count);
}
void WriteChar(int page, uint8_t ch, int count) {
  WriteRun(page, ch, -1, count);
}

void Teletype(uint8_t ch, int page) {
  page = PageOrActive(page);
  SharedState& s = State();
  // A cursor parked off the screen is brought back to the last row or column before the character
  // is handled.
  int row = std::min<int>(s.cursorRow[page], Rows() - 1);
  int column = std::min<int>(s.cursorColumn[page], Columns() - 1);
  switch (ch) {
    case 7:
      Beep();
      return;
    case 8:
      // Backspace only moves left; it erases nothing and stops at column 0.
      if (column > 0) --column;
      break;
    case 10:
      ++row;
      break;
    case 13:
      column = 0;
      break;
    default:
      CellAt(page, row, column)->ch = ch;
      // The wrap happens as soon as the last column is filled, so a character in the bottom right
      // cell scrolls the page at once.
      if (++column >= Columns()) {
        column = 0;
        ++row;
      }
  }
  if (row >= Rows()) {
    row = Rows() - 1;
    // The new bottom row takes the attribute found at the cursor's new column there, read before
    // the rows move.
    ScrollWindow(1, CellAt(page, row, column)->attr, 0, 0, Rows() - 1, Columns() - 1, page);
  }
  s.cursorRow[page] = static_cast<uint8_t>(row);
  s.cursorColumn[page] = static_cast<uint8_t>(column);
  detail::NoteScreenWrite();
}

VideoState GetVideoState() {
  return VideoState{VideoMode(), Columns(), ActivePage()};
}

void SetBorder(int colour) {
  State().border = static_cast<uint8_t>(colour & 0x0F);
  detail::NoteScreenWrite();
}

int Border() {
  return State().border;
}

Adapter DisplayAdapterKind() {
  std::string kind = detail::Env("TB_ADAPTER");
  if (kind == "ega") return Adapter::kEga;
  if (kind == "cga") return Adapter::kCga;
  if (kind == "mda") return Adapter::kMda;
  return Adapter::kVga;
}

// Without a VGA the outputs are left untouched.
bool DisplayCombination(uint8_t& active, uint8_t& alternate) {
  if (DisplayAdapterKind() != Adapter::kVga) return false;
  active = VideoMode() == 7 ? 7 : 8;
  alternate = 0;
  return true;
}

bool EgaInformation(EgaInfo& info) {
  Adapter kind = DisplayAdapterKind();
  if (kind != Adapter::kVga && kind != Adapter::kEga) return false;
  info = EgaInfo{};
  info.monochrome = VideoMode() == 7 ? 1 : 0;
  return true;
}

// ---- Equipment word and data area -------------------------------------------------------------
uint16_t EquipmentWord() {
  // Two printers, two serial ports, a coprocessor and one diskette drive, with the initial video
  // mode of the adapter in bits 4-5.
  uint16_t video = DisplayAdapterKind() == Adapter::kMda ? 0x30 : 0x20;
  // A colour adapter gives 8423h, a monochrome one 8433h. Bits 6-7 stay zero, which stands for one
  // diskette drive.
  return static_cast<uint16_t>(0x8000 | (2 << 9) | video | 0x02 | 0x01);
}

int PageSizeBytes() {
  int bytes = Rows() * Columns() * 2;
  // Rounded up to a multiple of 2048: 80 x 25 takes 4000 bytes and reports 4096, 40 x 25 takes
  // 2000 and reports 2048. This is the size told to programs; the mapping spaces its pages by
  // kPageCells.
  return (bytes + 2047) / 2048 * 2048;
}

int RowsMinus1() {
  return Rows() - 1;
}
uint16_t CrtControllerPort() {
  return VideoMode() == 7 ? 0x3B4 : 0x3D4;
}

uint32_t TickCount() {
  // The monotonic clock is unaffected by changes to the system time, but its count is not the time
  // since midnight.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // 1193182 / 65536 ticks a second; the count starts again after a day, as the BIOS count does.
  unsigned long long ns = static_cast<unsigned long long>(now.tv_sec) * 1000000000ULL + now.tv_nsec;
  unsigned long long ticks = ns / 1000ULL * 1193182ULL / 65536ULL / 1000000ULL;
  return static_cast<uint32_t>(ticks % 0x1800B0ULL);
}

uint16_t BiosDataWord(int offset) {
  // Low byte first, as on the PC: offset 4Ah in 80 columns joins 50h and 00h into 80.
  return static_cast<uint16_t>(BiosDataByte(offset) | BiosDataByte(offset + 1) << 8);
}

uint8_t BiosDataByte(int offset) {
  SharedState& s = State();
  // Picks one byte of a little-endian field that starts at base: offset 6Dh of a tick count 12345h
  // shifts by 8 and gives 23h.
  auto byteOf = [offset](uint32_t value, int base) {
    return static_cast<uint8_t>(value >> (8 * (offset - base)));
  };
  if (offset >= 0x10 && offset < 0x12) return byteOf(EquipmentWord(), 0x10);
  if (offset == 0x17) return s.shiftFlags;
  if (offset == 0x18) return 0;
  if (offset == 0x49) return s.mode;
  if (offset >= 0x4A && offset < 0x4C) return byteOf(static_cast<uint32_t>(Columns()), 0x4A);
  if (offset >= 0x4C && offset < 0x4E) return byteOf(static_cast<uint32_t>(PageSizeBytes()), 0x4C);
  if (offset >= 0x4E && offset < 0x50)
    return byteOf(static_cast<uint32_t>(s.activePage * PageSizeBytes()), 0x4E);
  if (offset >= 0x50 && offset < 0x60) {
    int page = (offset - 0x50) / 2;
    // Each page has a pair of bytes, column then row: offset 53h is the row of page 1.
    return (offset & 1) ? s.cursorRow[page] : s.cursorColumn[page];
  }
  if (offset == 0x60) return s.cursorEnd;
  if (offset == 0x61) return s.cursorStart;
  if (offset == 0x62) return s.activePage;
  if (offset >= 0x63 && offset < 0x65) return byteOf(CrtControllerPort(), 0x63);
  if (offset >= 0x6C && offset < 0x70) return byteOf(TickCount(), 0x6C);
  if (offset == 0x84) return static_cast<uint8_t>(RowsMinus1());
  // Offsets that are not modelled read as zero.
  return 0;
}

}  // namespace con
