// Test helper: the process stack as the control record stores it, for exact comparisons.
#pragma once

#include <string>

#include "library/ZHSYSCTL.h"

// Field 168 whole, then the entries 2 .. count (6 characters each), "|" between them.
inline std::string StoredStack() {
  std::string text = GetSysCtl(SysField::ProcessStack);
  int count = text.size() >= 10 ? std::atoi(text.substr(8, 2).c_str()) : 0;
  for (int k = 2; k <= count; ++k) {
    text += "|" + GetSysCtl(static_cast<int16_t>(SysField::ProcessStack + k - 1)).substr(0, 6);
  }
  return text;
}
