// Test helper for probe programs: the cells of the active page, and a screen filled with a
// pattern of characters and colours so that a test can see what a window saved and gave back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/console.h"

namespace tbtest {

inline std::vector<con::Cell> ActivePageCells() {
  const con::Cell* page = con::Page(con::ActivePage());
  return std::vector<con::Cell>(page, page + con::Rows() * con::kMaxColumns);
}

inline void FillPatternScreen() {
  for (int row = 0; row < con::Rows(); ++row)
    for (int col = 0; col < con::kMaxColumns; ++col)
      con::PutCell(con::ActivePage(), row, col,
                   con::Cell{static_cast<uint8_t>('A' + (row + col) % 26),
                             static_cast<uint8_t>(0x10 + (row * 3 + col) % 0x6F)});
}

}  // namespace tbtest
