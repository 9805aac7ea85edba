// Text buffers, column buffers, array shifts and the small string tests of the direct video set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/machine/ZHTXTBUF.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextBuffers, LinesJoinedSplitAndMeasured) {
  Lines lines = {"one", "", "three"};
  std::string buffer = "stale";
  direct::JoinLines(lines, buffer, 3);
  EXPECT_EQ(buffer, "one\r\n\r\nthree\r\n");
  EXPECT_EQ(direct::JoinedSize(lines, 3), 14);
  EXPECT_EQ(direct::JoinedSize(lines, 9), 14);  // counts past the array are cut to it

  Lines back = {"xxx", "", "yyyyy"};  // each takes as many characters as it holds
  direct::SplitLines(back, buffer, 3);
  EXPECT_EQ(back, lines);
  Lines shorter = {"xx", "zzzzzz"};
  direct::SplitLines(shorter, "ab\r\ncd", 2);  // the buffer ends early
  EXPECT_EQ(shorter, (Lines{"ab", "cdzzzz"}));

  // More than 65535 bytes are counted whole.
  Lines big(3, std::string(30000, 'x'));
  EXPECT_EQ(direct::JoinedSize(big, 3), 90006);
}

TEST(TextBuffers, LinesOfALineBuffer) {
  const std::string buffer = "alpha\r\n\r\ngamma delta\r\ntail";
  const int32_t size = static_cast<int32_t>(buffer.size());
  struct Case {
    int n, length;
    const char* text;
  } cases[] = {{0, 0, ""},     {1, 5, "alpha"}, {2, 0, ""}, {3, 11, "gamma delta"},
               {4, 4, "tail"}, {5, 0, ""}};
  for (const Case& c : cases) {
    int32_t length = direct::BufferLineLength(buffer, size, c.n);
    EXPECT_EQ(length, c.length) << c.n;
    std::string line(static_cast<size_t>(length), '?');
    direct::CopyBufferLine(line, buffer, c.n);
    EXPECT_EQ(line, c.text) << c.n;
  }
  std::string unchanged = "keep";
  direct::CopyBufferLine(unchanged, buffer, 0);
  EXPECT_EQ(unchanged, "keep");
  EXPECT_EQ(direct::BufferLineLength(buffer, 9, 3), 0);  // only the first 9 bytes

  int32_t start = 0;
  EXPECT_EQ(direct::NextLineLength(buffer, start, size), 5);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(direct::NextLineLength(buffer, start, size), 0);
  EXPECT_EQ(start, 9);
  EXPECT_EQ(direct::NextLineLength(buffer, start, size), 11);
  EXPECT_EQ(direct::NextLineLength(buffer, start, size), 4);  // no CR: the rest
  EXPECT_EQ(start, size + 2);
}

TEST(TextBuffers, ColumnBufferRows) {
  Lines lines = {"abcdefgh", "ab", "", "0123456789"};
  std::string buffer;
  direct::CopyToColumnBuffer(lines, 4, 3, 4, buffer);
  EXPECT_EQ(buffer,
            "cdef"
            "    "
            "    "
            "2345");
  std::string row(4, '?');
  direct::CopyColumnRow(row, 4, buffer);
  EXPECT_EQ(row, "2345");
  direct::CopyColumnRow(row, 1, buffer);
  EXPECT_EQ(row, "cdef");
  std::string narrow(2, '?');  // the destination's length is the row width
  direct::CopyColumnRow(narrow, 3, "aabbccdd");
  EXPECT_EQ(narrow, "cc");
}

TEST(TextBuffers, ArrayShiftsAndLastNonEmpty) {
  Lines lines = {"a", "b", "c", "d", "e"};
  direct::ArrayShiftUp(std::span<std::string>(lines).subspan(1), 3);
  EXPECT_EQ(lines, (Lines{"a", "c", "d", "e", "b"}));

  lines = {"a", "b", "c", "d", "e"};
  std::string text = "new";
  direct::ArrayShiftDown(std::span<std::string>(lines).subspan(1), text, 3);
  EXPECT_EQ(lines, (Lines{"a", "new", "b", "c", "e"}));
  EXPECT_EQ(text, "d");  // pushed out of the last place
  direct::ArrayShiftUp(std::span<std::string>(lines).subspan(3), 9);  // cut to the array
  EXPECT_EQ(lines, (Lines{"a", "new", "b", "e", "c"}));

  struct Case {
    Lines lines;
    int count, result;
  } cases[] = {{{"a", "", "b", "", ""}, 5, 3},
               {{"a", "", "b", "", ""}, 2, 0},  // only the last two are looked at
               {{"", "", ""}, 3, 0},
               {{"x", "y"}, 2, 2},
               {{"a", "b", "", ""}, 3, 1}};  // numbered among the last three
  for (const Case& c : cases) EXPECT_EQ(direct::LastNonEmpty(c.lines, c.count), c.result);
}

TEST(TextBuffers, StringTests) {
  struct Blanks {
    std::string text;
    int leading, blank;
  } blanks[] = {{"", 0, -1},
                {"   ", 3, -1},
                {"  a", 2, 0},
                {std::string("\0\0 x", 4), 3, 0},
                {std::string(" \0 ", 3), 3, -1},
                {"ab ", 0, 0}};
  for (const Blanks& b : blanks) {
    EXPECT_EQ(direct::LeadingBlanks(b.text), b.leading) << "[" << b.text << "]";
    EXPECT_EQ(direct::IsBlank(b.text), b.blank) << "[" << b.text << "]";
  }
  EXPECT_EQ(direct::FirstChar(""), -1);
  EXPECT_EQ(direct::FirstChar("A"), 65);
  EXPECT_EQ(direct::FirstChar("\xC4x"), 196);
  EXPECT_EQ(direct::MaxOf(-3, 2), 2);
  EXPECT_EQ(direct::MinOf(-3, 2), -3);
}

TEST(TextBuffers, FindLastWithStartAndQuestionMarks) {
  struct Case {
    int start;
    const char *text, *pattern;
    int position;
  } cases[] = {
      {-1, "abcabc", "abc", 4}, {3, "abcabc", "abc", 1},  {4, "abcabc", "abc", 4},
      {99, "abcabc", "abc", 4}, {-1, "abcaxc", "a?c", 4}, {-1, "ab", "?", 2},
      {-1, "abc", "x", 0},      {0, "abc", "a", 0},       {-1, "abc", "", 0},
      {-1, "ab", "abc", 0},     {2, "a.b.c", "?.", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(direct::FindLast(c.start, c.text, c.pattern), c.position)
        << c.start << " " << c.text << " " << c.pattern;
}

}  // namespace
