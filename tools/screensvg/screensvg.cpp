// screensvg: draws a workstation's screen into an SVG picture on standard output: every cell of
// the video memory (the CP437 characters and their attributes that tbscreen --attr prints) as a
// character on its background in the colours of a colour text mode.
//
//   screensvg [--page N] [--ws WSID] > screen.svg
//
// A cell is 12 x 20 pixels, the character in a monospaced font of 20 pixels; the attribute's
// low four bits give the foreground colour, bits 4-6 the background (bit 7, blinking, is not
// drawn), as on a colour adapter in mode 3.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console/console.h"

namespace {

constexpr int kCellWidth = 12;
constexpr int kCellHeight = 20;
constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

const char* Foreground(uint8_t attr) {
  return kPalette[attr & 0x0F];
}
const char* Background(uint8_t attr) {
  return kPalette[(attr >> 4) & 0x07];
}

std::string Escaped(const std::string& utf8) {
  if (utf8 == "&") return "&amp;";
  if (utf8 == "<") return "&lt;";
  if (utf8 == ">") return "&gt;";
  return utf8;
}

// The background of a row: one rectangle for each run of cells of one background colour.
void DrawBackground(const con::ScreenImage& image, int row, int page) {
  for (int column = 0; column < image.columns;) {
    const char* colour = Background(image.At(row, column, page).attr);
    int end = column + 1;
    while (end < image.columns && Background(image.At(row, end, page).attr) == colour) ++end;
    std::printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                column * kCellWidth, row * kCellHeight, (end - column) * kCellWidth, kCellHeight,
                colour);
    column = end;
  }
}

bool Blank(uint8_t ch) {
  return ch == ' ' || ch == 0 || ch == 0xFF;
}

// The characters of a row: one text for each run of non-blank cells of one foreground colour,
// stretched to the run's cells so that it keeps to the grid whatever the font's advance.
void DrawCharacters(const con::ScreenImage& image, int row, int page) {
  for (int column = 0; column < image.columns;) {
    con::Cell first = image.At(row, column, page);
    if (Blank(first.ch)) {
      ++column;
      continue;
    }
    std::string text;
    int end = column;
    for (; end < image.columns; ++end) {
      con::Cell cell = image.At(row, end, page);
      if (Blank(cell.ch) || Foreground(cell.attr) != Foreground(first.attr)) break;
      text += Escaped(con::Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch))));
    }
    std::printf(
        "<text x=\"%d\" y=\"%d\" textLength=\"%d\" lengthAdjust=\"spacingAndGlyphs\" "
        "fill=\"%s\">%s</text>\n",
        column * kCellWidth, row * kCellHeight + kCellHeight * 4 / 5, (end - column) * kCellWidth,
        Foreground(first.attr), text.c_str());
    column = end;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string wsid;
  int page = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--ws" && i + 1 < argc) {
      wsid = argv[++i];
    } else if (arg == "--page" && i + 1 < argc) {
      page = std::atoi(argv[++i]);
      if (page < 0 || page >= con::kPages) page = -2;
    } else {
      page = -2;
    }
    if (page == -2) {
      std::fprintf(stderr, "usage: screensvg [--page N] [--ws WSID] > screen.svg\n");
      return 2;
    }
  }
  con::ScreenImage image;
  if (int error = con::ReadScreenImage(wsid, image); error != 0) {
    std::fprintf(stderr, "screensvg: no screen at %s (%s)\n", con::VideoMemoryPath(wsid).c_str(),
                 std::strerror(error));
    return 1;
  }
  std::printf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::printf("<!-- A workstation's screen, drawn by screensvg from its video memory. -->\n");
  std::printf(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"%d\">\n",
      image.columns * kCellWidth, image.rows * kCellHeight, kCellHeight);
  for (int row = 0; row < image.rows; ++row) DrawBackground(image, row, page);
  for (int row = 0; row < image.rows; ++row) DrawCharacters(image, row, page);
  std::printf("</svg>\n");
  return 0;
}
