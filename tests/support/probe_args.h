// Test helper: splitting the arguments of a probe program's steps ("verb:a|b|c").
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tbtest {

// The parts of text between separators (one part for an empty text), padded with empty parts to
// at least `least` parts so that a step may leave its last arguments out.
inline std::vector<std::string> SplitArgs(std::string_view text, char separator = '|',
                                          size_t least = 0) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  parts.resize(std::max(parts.size(), least));
  return parts;
}

}  // namespace tbtest
