// Video and machine services over the console's video memory and BIOS answers.
#include "library/machine/ZHVIDEO.h"

#include <cstring>

#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

// The page at offset 0 of the video segment. The console emulates the one adapter in use, so the
// segment of the current mode (VideoSegment) always names this memory.
constexpr int kVideoPage = 0;

// Callers pass 1-based, inclusive corners while the console calls count cells from 0, so the save
// and colour routines convert to this form once and then add plain offsets.
struct Rect {
  int top, left, height, width;  // 0-based corner
};

// Both corners belong to the rectangle: rows 8 to 13 give top 7 and height 6. A bottom above the
// top, or a right edge left of the left one, gives a size below 1.
Rect MakeRect(int top, int left, int bottom, int right) {
  return {top - 1, left - 1, bottom - top + 1, right - left + 1};
}

}  // namespace

uint16_t VideoSegment() {
  return con::VideoMode() == 7 ? kMonoSegment : kColourSegment;
}

int16_t IsColorDisplay() {
  // Bits 4 and 5 hold the initial mode. The values 1 and 2 count as colour, while 0 and 3 give 0.
  int initialMode = (con::EquipmentWord() >> 4) & 3;
  return initialMode == 1 || initialMode == 2 ? -1 : 0;
}

int16_t VideoMode() {
  return static_cast<int16_t>(con::VideoMode());
}

// The order of the tests decides the answer: monochrome comes first, then modes 0 and 2, whatever
// the adapter. The VGA question precedes the EGA one because a VGA BIOS answers the EGA call too.
int16_t DetectDisplayType() {
  int mode = con::VideoMode();
  if (!IsColorDisplay() || mode == 7) return 1;
  if (mode == 0 || mode == 2) return 2;
  uint8_t active = 0, alternate = 0;
  if (con::DisplayCombination(active, alternate)) return 7;
  con::EgaInfo info;
  if (con::EgaInformation(info)) return 5;
  return 3;
}

void SetBorder(int16_t colour) {
  con::SetBorder(colour);
}

int16_t DisplayLines() {
  int lines = dos::DisplayLines();
  return static_cast<int16_t>(lines > 0 ? lines : 25);
}

void SaveScreenRect(int top, int left, int bottom, int right, std::string& buffer) {
  Rect r = MakeRect(top, left, bottom, right);
  if (r.width < 1 || r.height < 1) return;
  // Two size bytes plus two bytes a cell: a full 80 by 25 screen needs 4002. A longer buffer keeps
  // its length and its old tail.
  size_t needed = 2 + 2 * static_cast<size_t>(r.width) * static_cast<size_t>(r.height);
  if (buffer.size() < needed) buffer.resize(needed, ' ');
  buffer[0] = static_cast<char>(r.width - 1);
  buffer[1] = static_cast<char>(r.height - 1);
  size_t at = 2;
  for (int row = 0; row < r.height; ++row) {
    for (int col = 0; col < r.width; ++col) {
      con::Cell cell = con::GetCell(kVideoPage, r.top + row, r.left + col);
      buffer[at++] = static_cast<char>(cell.ch);
      buffer[at++] = static_cast<char>(cell.attr);
    }
  }
}

void RestoreScreenRect(int top, int left, const std::string& buffer) {
  if (buffer.size() < 2) return;
  // Going through uint8_t keeps a stored size above 127 from turning negative where char is
  // signed.
  int width = static_cast<uint8_t>(buffer[0]) + 1;
  int height = static_cast<uint8_t>(buffer[1]) + 1;
  size_t at = 2;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col, at += 2) {
      // A cell is written only when both its bytes are there, so a truncated buffer ends the
      // restore at its last whole cell.
      if (at + 1 >= buffer.size()) return;
      con::Cell cell{static_cast<uint8_t>(buffer[at]), static_cast<uint8_t>(buffer[at + 1])};
      con::PutCell(kVideoPage, top - 1 + row, left - 1 + col, cell);
    }
  }
}

void ColorScreenRect(int top, int left, int bottom, int right, int attribute) {
  Rect r = MakeRect(top, left, bottom, right);
  for (int row = 0; row < r.height; ++row) {
    for (int col = 0; col < r.width; ++col) {
      con::Cell cell = con::GetCell(kVideoPage, r.top + row, r.left + col);
      cell.attr = static_cast<uint8_t>(attribute);
      con::PutCell(kVideoPage, r.top + row, r.left + col, cell);
    }
  }
}

EquipmentRecord EquipmentFromWord(uint16_t word) {
  EquipmentRecord r;
  r.printers = static_cast<int16_t>(word >> 14 & 3);
  r.gameAdapter = static_cast<int16_t>(word >> 12 & 1);
  r.serialPorts = static_cast<int16_t>(word >> 9 & 7);
  // Bits 6 and 7 count drives beyond the first and mean something only when bit 0 is set: 0x0041
  // gives 2, 0x0040 gives 0.
  r.disketteDrives = static_cast<int16_t>((word & 1) ? (word >> 6 & 3) + 1 : 0);
  r.initialVideoMode = static_cast<int16_t>(word >> 4 & 3);
  r.memoryBanks = static_cast<int16_t>(word >> 2 & 3);
  r.coprocessor = static_cast<int16_t>(word >> 1 & 1);
  return r;
}

void Equipment(EquipmentRecord& record) {
  record = EquipmentFromWord(con::EquipmentWord());
}

void CopyBytes(const void* source, void* destination, size_t count) {
  // memmove lets the two ranges overlap.
  std::memmove(destination, source, count);
}

int16_t DosVersion() {
  return static_cast<int16_t>(dos::DosVersion());
}

void NoOpFar() {}
