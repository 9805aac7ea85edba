// A small program for the direct video routines that depend on the process: the keyboard of the
// key script, the Shift state and the adapter the BIOS answers as (TB_ADAPTER). Each argument is
// one step; each prints one line:
//   peek      "peek=N" (KeyPeek)
//   read      takes a key; "shift=N" (ShiftPressed afterwards)
//   adapter   "adapter=N segment=HEX retrace=HEX rows=N" (DisplayAdapter, VideoInfo)
//   write     writes "Mono" at row 1, column 1 in attribute 7 and prints "written"
#include <string>

#include "library/machine/ZHDIRKEY.h"
#include "library/machine/ZHDIRVID.h"
#include "platform/console/console.h"

namespace {

std::string Hex(unsigned value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value);
  return text;
}

void Step(const std::string& step) {
  if (step == "peek") {
    con::Print("peek=" + std::to_string(direct::KeyPeek()) + "\n");
  } else if (step == "read") {
    con::ReadKey();
    con::Print("shift=" + std::to_string(direct::ShiftPressed()) + "\n");
  } else if (step == "adapter") {
    int16_t code = direct::DisplayAdapter();
    int16_t mode = 0, page = 0, regen = 0, rows = 0, columns = 0;
    direct::VideoInfo(mode, page, regen, rows, columns);
    con::Print("adapter=" + std::to_string(code) + " segment=" + Hex(direct::VideoSegment()) +
               " retrace=" + Hex(direct::RetracePort()) + " rows=" + std::to_string(rows) + "\n");
  } else if (step == "write") {
    direct::PrintAt("Mono", 1, 1, 7);
    con::Print("written\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  con::Init();
  for (int i = 1; i < argc; ++i) Step(argv[i]);
  return 0;
}
