// Test helper: reading a workstation's screen from its video memory.
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tbtest {

// Reads a workstation's screen image once, in the constructor, and answers later questions from
// it. A failed read is recorded as a test failure and not thrown, so the test goes on. Callers
// count rows and columns from 1 and the image from 0; a negative page selects the image's active
// page.
Screen::Screen(std::string_view wsid, int page) : page_(page) {
  int error = con::ReadScreenImage(wsid, image_);
  ok_ = error == 0;
  if (!ok_)
    ADD_FAILURE() << "no video memory at " << con::VideoMemoryPath(wsid) << ": "
                  << std::strerror(error);
  if (page_ < 0) page_ = image_.activePage;
}

std::string Screen::line(int row) const {
  return image_.RowText(row - 1, page_);
}

std::string Screen::text(int row, int column, int length) const {
  std::string bytes;
  for (int c = column; c < column + length; ++c) bytes += static_cast<char>(ch(row, c));
  // Converted as a whole; one cell can become several UTF-8 bytes, so the result may be longer
  // than length.
  return con::Cp437ToUtf8(bytes);
}

uint8_t Screen::ch(int row, int column) const {
  return image_.At(row - 1, column - 1, page_).ch;
}

uint8_t Screen::attr(int row, int column) const {
  return image_.At(row - 1, column - 1, page_).attr;
}

bool Screen::contains(std::string_view utf8) const {
  // Rows are searched one by one, so text that wraps onto the next row is not found.
  for (int row = 1; row <= image_.rows; ++row)
    if (line(row).find(utf8) != std::string::npos) return true;
  return false;
}

int Screen::cursorRow() const {
  return image_.cursorRow[page_] + 1;
}
int Screen::cursorColumn() const {
  return image_.cursorColumn[page_] + 1;
}

std::string Screen::dump() const {
  std::string all;
  for (int row = 1; row <= image_.rows; ++row) all += line(row) + "\n";
  return all;
}

}  // namespace tbtest
