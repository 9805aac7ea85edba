// Video and machine services: adapter detection, video mode and segment, line count, border,
// saving, restoring and colouring rectangles of the text screen in video memory, the equipment
// list, a byte copy and the DOS version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Video memory segment of the current mode: B000h in mode 7 (monochrome), else B800h.
inline constexpr uint16_t kMonoSegment = 0xB000;
inline constexpr uint16_t kColourSegment = 0xB800;
uint16_t VideoSegment();

int16_t IsColorDisplay();  // -1 when the equipment word gives a colour initial video mode
int16_t VideoMode();       // the current BIOS video mode
// 1 monochrome, 2 colour adapter in a black-and-white mode, 7 VGA, 5 EGA, otherwise 3.
int16_t DetectDisplayType();
void SetBorder(int16_t colour);
// Text rows the DOS display-mode request reports; 25 when the request fails.
int16_t DisplayLines();

// Saved rectangle: byte 0 width - 1, byte 1 height - 1, then (character, attribute) cells row by
// row from the top-left corner. Rows and columns are 1-based and inclusive. The buffer grows to
// hold the rectangle when it is too short; cells off the screen read as blanks.
void SaveScreenRect(int top, int left, int bottom, int right, std::string& buffer);
// Writes a saved rectangle back with its top-left corner at (top, left); cells that would fall
// off the screen, or that a short buffer does not hold, are left alone.
void RestoreScreenRect(int top, int left, const std::string& buffer);
// Sets the attribute of every cell of the rectangle, keeping the characters.
void ColorScreenRect(int top, int left, int bottom, int right, int attribute);

// The BIOS equipment list, one field each, in the order of the equipment record.
struct EquipmentRecord {
  int16_t printers = 0;  // bits 14-15
  int16_t reserved1 = 0;
  int16_t gameAdapter = 0;  // bit 12
  int16_t serialPorts = 0;  // bits 9-11
  int16_t reserved2 = 0;
  int16_t disketteDrives = 0;    // bits 6-7 plus 1 when bit 0 is set, else 0
  int16_t initialVideoMode = 0;  // bits 4-5
  int16_t memoryBanks = 0;       // bits 2-3
  int16_t coprocessor = 0;       // bit 1
};
void Equipment(EquipmentRecord& record);
EquipmentRecord EquipmentFromWord(uint16_t word);

void CopyBytes(const void* source, void* destination, size_t count);
int16_t DosVersion();  // major x 100 + minor (3.30 gives 330)
// Does nothing; the process runner calls it before it runs or chains to another program.
void NoOpFar();
