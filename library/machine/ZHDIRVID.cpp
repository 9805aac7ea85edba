// Direct video: adapter detection, video state, writes, rectangles and scrolls in video memory,
// and the attribute byte.
#include "library/machine/ZHDIRVID.h"

#include <algorithm>
#include <cstdlib>

#include "library/machine/ZHPOINTR.h"
#include "platform/console/console.h"

namespace direct {
namespace {

constexpr uint16_t kMonoControllerPort = 0x3B4;
constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint8_t kDisplayMonochrome = 7;  // display combination codes
constexpr uint8_t kDisplayVgaColour = 8;
constexpr uint8_t kDisplayMcgaMono = 0x0B;
constexpr uint8_t kEgaSwitchBits = 0x06;  // switch settings bits 1 and 2

// Program-wide, all zero at load.
struct VideoState {
  uint16_t segment = 0;
  uint16_t retracePort = 0;
  int16_t adapter = 0;
};

VideoState& State() {
  static VideoState state;
  return state;
}

bool MonoController() {
  return con::CrtControllerPort() == kMonoControllerPort;
}

void EnsureAdapter() {
  if (State().segment == 0) DisplayAdapter();
}

// Steps 3 to 5 of the detection, once the segment is known: the display combination call, the EGA
// information call, then the monochrome controller or the second display combination call.
int16_t DetectAdapter(bool mono) {
  uint8_t active = 0, alternate = 0;
  if (con::DisplayCombination(active, alternate)) {
    if (active == kDisplayMonochrome) return mono ? kAdapterMonoDisplay : kAdapterOther;
    if (active == kDisplayVgaColour) return mono ? kAdapterMonoDisplay : kAdapterVgaColour;
  }
  con::EgaInfo ega;
  if (con::EgaInformation(ega)) {
    bool bothSwitches = (ega.switches & kEgaSwitchBits) == kEgaSwitchBits;
    bool colour = ega.monochrome == 0;
    if (colour) return bothSwitches ? kAdapterEgaHighRes : kAdapterEgaColour;
    if (!bothSwitches) return kAdapterEgaMono;
  }
  if (mono) return kAdapterMonochrome;
  if (!con::DisplayCombination(active, alternate)) {
    State().retracePort = kCgaStatusPort;
    return kAdapterCga;
  }
  return active == kDisplayMcgaMono ? kAdapterMcgaMono : kAdapterMcga;
}

int PageOf(int page) {
  return page == kActivePage ? con::ActivePage() : page;
}

// Writes one cell at a cell offset of a page; cells past the last row are not written, and
// attribute 255 keeps the cell's attribute. (On a CGA, whose retrace port is set, a write to the
// adapter's memory had to wait for a horizontal retrace to avoid snow; the host's video memory
// shows none, so nothing waits.)
void PokeCell(int page, int offset, uint8_t ch, int attribute) {
  int columns = con::Columns();
  if (offset < 0 || offset >= con::Rows() * columns) return;
  con::Cell cell = con::GetCell(page, offset / columns, offset % columns);
  cell.ch = ch;
  if (attribute != kKeepAttribute) cell.attr = static_cast<uint8_t>(attribute);
  con::PutCell(page, offset / columns, offset % columns, cell);
}

int CellOffset(int row, int column) {
  return (row - 1) * con::Columns() + (column - 1);
}

void WriteRun(int page, int offset, std::string_view text, int attribute) {
  for (size_t i = 0; i < text.size(); ++i)
    PokeCell(page, offset + static_cast<int>(i), static_cast<uint8_t>(text[i]), attribute);
}

// 0-based screen positions of a 1-based cell.
con::Cell CellAt(int page, int row, int column) {
  return con::GetCell(page, row - 1, column - 1);
}
void SetCell(int page, int row, int column, con::Cell cell) {
  con::PutCell(page, row - 1, column - 1, cell);
}
void BlankCell(int page, int row, int column) {
  con::Cell cell = CellAt(page, row, column);
  cell.ch = ' ';
  SetCell(page, row, column, cell);
}

// Moves the rectangle's rows by `by` (down when positive) and blanks the vacated rows; rows are
// copied from the far end first so that no row is overwritten before it is read.
void ShiftRows(int top, int left, int bottom, int right, int by, int page) {
  int height = bottom - top + 1;
  int step = std::min(std::abs(by), height);
  for (int i = 0; i < height; ++i) {
    int row = by > 0 ? bottom - i : top + i;
    int from = by > 0 ? row - step : row + step;
    bool vacated = by > 0 ? from < top : from > bottom;
    for (int column = left; column <= right; ++column) {
      if (vacated)
        BlankCell(page, row, column);
      else
        SetCell(page, row, column, CellAt(page, from, column));
    }
  }
}

// The same sideways: positive `by` moves the columns right.
void ShiftColumns(int top, int left, int bottom, int right, int by, int page) {
  int width = right - left + 1;
  int step = std::min(std::abs(by), width);
  for (int row = top; row <= bottom; ++row) {
    for (int i = 0; i < width; ++i) {
      int column = by > 0 ? right - i : left + i;
      int from = by > 0 ? column - step : column + step;
      bool vacated = by > 0 ? from < left : from > right;
      if (vacated)
        BlankCell(page, row, column);
      else
        SetCell(page, row, column, CellAt(page, row, from));
    }
  }
}

void Scroll(int top, int left, int bottom, int right, int by, int page, bool rows) {
  if (by == 0 || top > bottom || left > right) return;
  EnsureAdapter();
  PointerHide();
  if (rows)
    ShiftRows(top, left, bottom, right, by, PageOf(page));
  else
    ShiftColumns(top, left, bottom, right, by, PageOf(page));
  PointerShow();
}

}  // namespace

int16_t DisplayAdapter() {
  VideoState& s = State();
  if (s.adapter != 0) return s.adapter;
  bool mono = MonoController();
  s.segment = mono ? kMonoSegment : kColourSegment;
  // A Hercules card shows itself by a toggling bit 7 of its status port 3BAh; the host has no
  // such port, so a monochrome controller is never taken for one.
  s.adapter = DetectAdapter(mono);
  return s.adapter;
}

uint16_t VideoSegment() {
  return State().segment;
}

uint16_t RetracePort() {
  return State().retracePort;
}

void VideoInfo(int16_t& mode, int16_t& page, int16_t& regenSize, int16_t& rows, int16_t& columns) {
  mode = static_cast<int16_t>(con::VideoMode());
  page = static_cast<int16_t>(con::ActivePage());
  regenSize = static_cast<int16_t>(con::BiosDataWord(0x4C));
  con::EgaInfo ega;
  bool egaBios = con::EgaInformation(ega);
  rows = static_cast<int16_t>(MonoController() || !egaBios ? 25 : con::RowsMinus1() + 1);
  columns = static_cast<int16_t>(con::Columns());
}

void PrintLines(std::span<const std::string> lines, int count, int firstColumn, int width,
                int attribute) {
  EnsureAdapter();
  int row = 0, column = 0;
  con::GetCursorPosition(0, row, column);
  count = std::min<int>(count, static_cast<int>(lines.size()));
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    int offset = (row + i) * con::Columns() + column;
    for (int x = 0; x < width; ++x) {
      size_t at = static_cast<size_t>(firstColumn - 1 + x);
      uint8_t ch = firstColumn >= 1 && at < line.size() ? static_cast<uint8_t>(line[at]) : ' ';
      PokeCell(0, offset + x, ch, attribute);
    }
  }
}

void PrintAt(std::string_view text, int row, int column, int attribute) {
  EnsureAdapter();
  WriteRun(0, CellOffset(row, column), text, attribute);
}

void PrintAtCursor(std::string_view text, int attribute) {
  if (text.empty()) return;
  EnsureAdapter();
  int page = con::ActivePage(), row = 0, column = 0;
  con::GetCursorPosition(page, row, column);
  PointerHide();
  WriteRun(page, row * con::Columns() + column, text, attribute);
  PointerShow();
}

void ColorTextRect(int top, int left, int bottom, int right, int attribute) {
  EnsureAdapter();
  int page = con::ActivePage();
  PointerHide();
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      con::Cell cell = CellAt(page, row, column);
      cell.attr = static_cast<uint8_t>(attribute);
      SetCell(page, row, column, cell);
    }
  }
  PointerShow();
}

void SaveTextRect(int top, int left, int bottom, int right, std::string& buffer) {
  EnsureAdapter();
  int page = con::ActivePage();
  buffer.clear();
  PointerHide();
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      con::Cell cell = CellAt(page, row, column);
      buffer += static_cast<char>(cell.ch);
      buffer += static_cast<char>(cell.attr);
    }
  }
  PointerShow();
}

void RestoreTextRect(int top, int left, int bottom, int right, std::string_view buffer) {
  RestoreTextRectPart(top, left, bottom, right, right - left + 1, 1, buffer);
}

void RestoreTextRectPart(int top, int left, int bottom, int right, int bufferRowWidth,
                         int bufferPosition, std::string_view buffer) {
  EnsureAdapter();
  int page = con::ActivePage();
  PointerHide();
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      long cell =
          bufferPosition - 1L + static_cast<long>(row - top) * bufferRowWidth + (column - left);
      size_t at = static_cast<size_t>(cell) * 2;
      if (cell < 0 || at + 1 >= buffer.size()) continue;  // not in the buffer
      SetCell(page, row, column,
              con::Cell{static_cast<uint8_t>(buffer[at]), static_cast<uint8_t>(buffer[at + 1])});
    }
  }
  PointerShow();
}

void ScrollDown(int top, int left, int bottom, int right, int count, int page) {
  if (count > 0) Scroll(top, left, bottom, right, count, page, true);
}
void ScrollUp(int top, int left, int bottom, int right, int count, int page) {
  if (count > 0) Scroll(top, left, bottom, right, -count, page, true);
}
void ScrollRight(int top, int left, int bottom, int right, int count, int page) {
  if (count > 0) Scroll(top, left, bottom, right, count, page, false);
}
void ScrollLeft(int top, int left, int bottom, int right, int count, int page) {
  if (count > 0) Scroll(top, left, bottom, right, -count, page, false);
}

int16_t ColourAttribute(int foreground, int background) {
  int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<int16_t>(blink | (background & 0x07) << 4 | (foreground & 0x0F));
}

void SplitAttribute(int attribute, int16_t& foreground, int16_t& background) {
  foreground = static_cast<int16_t>((attribute & 0x0F) + ((attribute & 0x80) ? 16 : 0));
  background = static_cast<int16_t>(attribute >> 4 & 0x07);
}

}  // namespace direct
