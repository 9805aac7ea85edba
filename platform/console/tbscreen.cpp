// tbscreen: prints a workstation's video memory as UTF-8 text, one line a screen row.
//
//   tbscreen [--attr] [--state] [--page N] [--ws WSID]
//
// --attr follows each row with a line of its attributes, two hexadecimal digits a cell;
// --state first prints the BIOS state (mode, rows, active page, cursor, cursor shape, border);
// --page shows another page than the active one; --ws another workstation than WSID.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console/console.h"

namespace {

struct Options {
  bool attributes = false;
  bool state = false;
  int page = -1;
  std::string wsid;
};

int Usage() {
  std::fprintf(stderr, "usage: tbscreen [--attr] [--state] [--page N] [--ws WSID]\n");
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--attr") {
      options.attributes = true;
    } else if (arg == "--state") {
      options.state = true;
    } else if ((arg == "--page" || arg == "--ws") && i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "--ws") {
        options.wsid = value;
      } else {
        char* end = nullptr;
        long page = std::strtol(value.c_str(), &end, 10);
        if (*end != '\0' || page < 0 || page >= con::kPages) return false;
        options.page = static_cast<int>(page);
      }
    } else {
      return false;
    }
  }
  return true;
}

void PrintState(const con::ScreenImage& image) {
  int page = image.activePage;
  std::printf("mode %d rows %d columns %d page %d cursor %d,%d %s shape %d-%d border %d\n",
              image.mode, image.rows, image.columns, page, image.cursorRow[page],
              image.cursorColumn[page], image.cursorVisible ? "visible" : "hidden",
              image.cursorStart & 0x1F, image.cursorEnd, image.border);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();
  con::ScreenImage image;
  if (int error = con::ReadScreenImage(options.wsid, image); error != 0) {
    std::fprintf(stderr, "tbscreen: no screen for workstation %s at %s (%s)\n",
                 options.wsid.empty() ? con::WorkstationId().c_str() : options.wsid.c_str(),
                 con::VideoMemoryPath(options.wsid).c_str(), std::strerror(error));
    return 1;
  }
  if (options.state) PrintState(image);
  for (int row = 0; row < image.rows; ++row) {
    std::printf("%s\n", image.RowText(row, options.page).c_str());
    if (!options.attributes) continue;
    for (int column = 0; column < image.columns; ++column)
      std::printf("%02X", image.At(row, column, options.page).attr);
    std::printf("\n");
  }
  return 0;
}
