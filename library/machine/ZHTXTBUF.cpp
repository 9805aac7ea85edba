// Line buffers, column buffers, string array shifts and string tests of the direct video set.
#include "library/machine/ZHTXTBUF.h"

#include <algorithm>

namespace direct {
namespace {

constexpr char kCr = '\r';
constexpr std::string_view kLineEnd = "\r\n";

// A negative count becomes 0, so callers can cast the result to size_t and index with it without
// further checks; a count of 7 for 3 strings gives 3.
int CountIn(size_t available, int count) {
  return std::clamp(count, 0, static_cast<int>(available));
}

bool IsBlankChar(char c) {
  return c == ' ' || c == '\0';
}

// Offset of the first character of line n (1-based) of buffer[0, size): past n - 1 CR LF pairs.
size_t LineStart(std::string_view buffer, size_t size, int n) {
  size_t at = 0;
  for (int line = 1; line < n && at < size; ++line) {
    size_t cr = buffer.substr(0, size).find(kCr, at);
    if (cr == std::string_view::npos) return size;
    at = cr + kLineEnd.size();
  }
  // Skipping a pair cut off by size can step past the end; the cap lets callers subtract the
  // result from size without wrapping.
  return std::min(at, size);
}

// Does no bounds check: the caller must ensure that at + pattern.size() stays within text.
bool MatchesAt(std::string_view text, size_t at, std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != text[at + i]) return false;
  return true;
}

}  // namespace

// buffer must not be an element of lines, because it is cleared before they are read.
void JoinLines(std::span<const std::string> lines, std::string& buffer, int count) {
  count = CountIn(lines.size(), count);
  buffer.clear();
  buffer.reserve(static_cast<size_t>(JoinedSize(lines, count)));
  for (int i = 0; i < count; ++i) {
    buffer += lines[static_cast<size_t>(i)];
    buffer += kLineEnd;
  }
}

void SplitLines(std::span<std::string> lines, std::string_view buffer, int count) {
  count = CountIn(lines.size(), count);
  size_t at = 0;
  for (int i = 0; i < count && at < buffer.size(); ++i) {
    std::string& line = lines[static_cast<size_t>(i)];
    size_t take = std::min(line.size(), buffer.size() - at);
    line.replace(0, take, buffer.substr(at, take));
    // The step follows the string's own length, not the CR LF found in the buffer, so the strings
    // must be sized beforehand: lengths 2 and 3 read from offsets 0 and 4.
    at += line.size() + kLineEnd.size();
  }
}

int32_t JoinedSize(std::span<const std::string> lines, int count) {
  count = CountIn(lines.size(), count);
  int32_t size = 0;
  for (int i = 0; i < count; ++i)
    size += static_cast<int32_t>(lines[static_cast<size_t>(i)].size() + kLineEnd.size());
  return size;
}

int32_t NextLineLength(std::string_view buffer, int32_t& start, int32_t end) {
  int32_t stop = std::clamp<int32_t>(end, 0, static_cast<int32_t>(buffer.size()));
  int32_t from = std::max<int32_t>(start, 0);
  for (int32_t at = from; at < stop; ++at) {
    if (buffer[static_cast<size_t>(at)] == kCr) {
      start = at + static_cast<int32_t>(kLineEnd.size());
      return at - from;
    }
  }
  // start now lies beyond end, which tells a calling loop that the last line was taken. With
  // "ab\r\ncd" and end 6, the calls return 2 and 2 and leave start at 4, then 8.
  start = end + static_cast<int32_t>(kLineEnd.size());
  return std::max<int32_t>(end - from, 0);
}

int32_t BufferLineLength(std::string_view buffer, int32_t size, int n) {
  if (n <= 0) return 0;
  size_t limit = std::min(static_cast<size_t>(std::max<int32_t>(size, 0)), buffer.size());
  size_t start = LineStart(buffer, limit, n);
  if (start >= limit) return 0;
  size_t cr = buffer.substr(0, limit).find(kCr, start);
  return static_cast<int32_t>((cr == std::string_view::npos ? limit : cr) - start);
}

void CopyBufferLine(std::string& destination, std::string_view buffer, int n) {
  if (n <= 0) return;
  size_t start = LineStart(buffer, buffer.size(), n);
  size_t take = std::min(destination.size(), buffer.size() - start);
  destination.replace(0, take, buffer.substr(start, take));
}

void CopyToColumnBuffer(std::span<const std::string> lines, int count, int firstColumn, int width,
                        std::string& buffer) {
  count = CountIn(lines.size(), count);
  width = std::max(width, 0);
  // Filling with blanks first means short lines need only their text copied: "abc" from column 2
  // at width 4 gives "bc" and two blanks.
  buffer.assign(static_cast<size_t>(count) * static_cast<size_t>(width), ' ');
  size_t from = static_cast<size_t>(std::max(firstColumn, 1) - 1);
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    // Without this test the unsigned subtraction below would wrap for a line ending before
    // firstColumn.
    if (from >= line.size()) continue;
    size_t take = std::min(static_cast<size_t>(width), line.size() - from);
    buffer.replace(static_cast<size_t>(i) * width, take, line, from, take);
  }
}

void CopyColumnRow(std::string& destination, int row, std::string_view buffer) {
  if (row < 1) return;
  size_t start = static_cast<size_t>(row - 1) * destination.size();
  if (start >= buffer.size()) return;
  size_t take = std::min(destination.size(), buffer.size() - start);
  destination.replace(0, take, buffer.substr(start, take));
}

void ArrayShiftUp(std::span<std::string> from, int count) {
  // Guards the size() - 1 below, which would wrap for an empty span.
  if (from.empty()) return;
  count = CountIn(from.size() - 1, count);
  // With A, B, C, D and count 2 the result is B, C, A, D.
  std::rotate(from.begin(), from.begin() + 1, from.begin() + count + 1);
}

void ArrayShiftDown(std::span<std::string> from, std::string& text, int count) {
  count = CountIn(from.size(), count);
  if (count == 0) return;
  // Rotation brings the last string to the front, where the swap exchanges it for text: A, B, C
  // with X becomes X, A, B, and text holds C.
  std::rotate(from.begin(), from.begin() + count - 1, from.begin() + count);
  std::swap(from[0], text);
}

int LastNonEmpty(std::span<const std::string> upToLast, int count) {
  count = CountIn(upToLast.size(), count);
  // The window is the tail of the span: with 5 elements and count 3 it starts at index 2, and a
  // hit at index 3 returns 2.
  size_t first = upToLast.size() - static_cast<size_t>(count);
  for (int k = count; k >= 1; --k)
    if (!upToLast[first + static_cast<size_t>(k) - 1].empty()) return k;
  return 0;
}

int16_t FirstChar(std::string_view text) {
  // Going through uint8_t keeps codes from 128 up positive, so character 255 is not confused with
  // the -1 for empty.
  return text.empty() ? -1 : static_cast<int16_t>(static_cast<uint8_t>(text[0]));
}

int16_t LeadingBlanks(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsBlankChar(text[n])) ++n;
  return static_cast<int16_t>(n);
}

int16_t IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankChar) ? -1 : 0;
}

int16_t MaxOf(int16_t a, int16_t b) {
  return std::max(a, b);
}
int16_t MinOf(int16_t a, int16_t b) {
  return std::min(a, b);
}

int16_t FindLast(int start, std::string_view text, std::string_view pattern) {
  if (pattern.empty() || pattern.size() > text.size()) return 0;
  // The rightmost position where the whole pattern fits, which keeps MatchesAt inside text. For
  // "ab" in "abcab" it is 4; start -1 finds 4, start 3 finds 1.
  int last = static_cast<int>(text.size() - pattern.size()) + 1;
  int from = start == -1 ? last : std::min(start, last);
  for (int position = from; position >= 1; --position)
    if (MatchesAt(text, static_cast<size_t>(position - 1), pattern))
      return static_cast<int16_t>(position);
  return 0;
}

}  // namespace direct
