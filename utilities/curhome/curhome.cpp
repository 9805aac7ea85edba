// The cursor-home utility: puts the text cursor of the active page in the top left corner and
// ends with the video mode number as its exit code.
#include "platform/console/console.h"

#include <cstdint>

namespace {

// The registers of a video service call, as the BIOS takes and leaves them.
struct VideoRegisters {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t dx = 0;
};

uint8_t High(uint16_t word) {
  return static_cast<uint8_t>(word >> 8);
}
uint8_t Low(uint16_t word) {
  return static_cast<uint8_t>(word & 0xFF);
}
uint16_t Word(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>((high << 8) | low);
}

constexpr uint8_t kGetVideoMode = 0x0F;
constexpr uint8_t kSetCursorPosition = 0x02;

// Interrupt 10h for the two services this program uses; other services leave the registers.
void VideoService(VideoRegisters& r) {
  switch (High(r.ax)) {
    case kGetVideoMode: {
      con::VideoState state = con::GetVideoState();
      r.ax = Word(static_cast<uint8_t>(state.columns), static_cast<uint8_t>(state.mode));
      r.bx = Word(static_cast<uint8_t>(state.page), Low(r.bx));
      break;
    }
    case kSetCursorPosition:
      con::SetCursorPosition(High(r.bx), High(r.dx), Low(r.dx));
      break;
    default:
      break;
  }
}

// Asks for the mode and the active page, then homes that page's cursor in the same registers.
// Returns AX as the second call leaves it: the service number over the mode.
uint16_t CursorHomeMain() {
  VideoRegisters r;
  r.ax = Word(kGetVideoMode, 0);
  VideoService(r);
  r.ax = Word(kSetCursorPosition, Low(r.ax));
  r.dx = Word(0, 0);
  VideoService(r);
  return r.ax;
}

}  // namespace

int main() {
  con::Init();
  return Low(CursorHomeMain());
}
