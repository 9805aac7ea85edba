// Test helper: the screen a workstation's programs left in its video memory, read as a user sees
// it. Rows and columns count from 1 here, as the suite's screens are described.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace tbtest {

class Screen {
 public:
  // Reads the active page of a workstation ("" = WSID); a workstation without video memory fails
  // the current test.
  explicit Screen(std::string_view wsid = "", int page = -1);

  bool ok() const { return ok_; }
  int rows() const { return image_.rows; }
  int mode() const { return image_.mode; }
  int activePage() const { return image_.activePage; }

  std::string line(int row) const;                          // the whole row as UTF-8
  std::string text(int row, int column, int length) const;  // part of a row as UTF-8
  uint8_t ch(int row, int column) const;                    // CP437 code of a cell
  uint8_t attr(int row, int column) const;                  // attribute of a cell
  bool contains(std::string_view utf8) const;               // anywhere on the screen

  int cursorRow() const;     // 1-based, on the page read
  int cursorColumn() const;  // 1-based
  bool cursorVisible() const { return image_.cursorVisible; }

  std::string dump() const;  // every row, for failure messages

 private:
  con::ScreenImage image_;
  int page_ = -1;
  bool ok_ = false;
};

}  // namespace tbtest
