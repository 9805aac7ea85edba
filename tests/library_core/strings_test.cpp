// Strings, numbers, dates and printed number texts: the rules and their edge cases as tables.
#include <gtest/gtest.h>

#include <string>

#include "library/ZHSTRING.h"

namespace {

using namespace std::string_literals;

// The "s" suffix is needed: a plain literal would end at its first NUL and the test would pass
// fewer characters. Blanks inside the text and on the other side stay. TrimSide ignores the case
// of the side letter and trims on the right when it is empty.
TEST(StringRoutines, TrimsTreatNulLikeBlank) {
  EXPECT_EQ(RTrimAll(std::string(10, '\0')), "");
  EXPECT_EQ(RTrimAll(" a b \0 \0"s), " a b");
  EXPECT_EQ(LTrimAll("\0  a b "s), "a b ");
  EXPECT_EQ(TrimSide("  x  ", "l"), "x  ");
  EXPECT_EQ(TrimSide("  x  ", "L"), "x  ");
  EXPECT_EQ(TrimSide("  x  ", "R"), "  x");
  EXPECT_EQ(TrimSide("  x  ", ""), "  x");
}

// Only the first character of the fill text is used, so "xyz" pads with "x". A side other than R,
// such as "?", pads on the left, and text already as long as the width is never cut.
TEST(StringRoutines, PadAndCenter) {
  struct Case {
    const char *text, *fill, *side;
    int width;
    const char* want;
  } cases[] = {
      {"7", "0", "L", 3, "007"},     {"ABCD", "*", "R", 3, "ABCD"}, {"", "-", "R", 4, "----"},
      {"ab", "xyz", "r", 4, "abxx"}, {"ab", ".", "?", 4, "..ab"},   {"abc", "*", "L", 3, "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PadString(c.text, c.fill, c.side, c.width), c.want) << c.text << " " << c.width;
  // Both ends are trimmed first, then the text is padded on the left only: "AB" brought to 5
  // characters gets three blanks in front and none behind.
  EXPECT_EQ(CenterString("  AB\0"s, 10), "   AB");  // 2 + 8 / 2 - 1 = 5 characters
  EXPECT_EQ(CenterString("ABCDEF", 4), "ABCDEF");   // the width falls below the length
  EXPECT_EQ(CenterString("AB", 3), "AB");           // 2 + 0 - 1: truncating division
}

TEST(StringRoutines, SpanInsertReplace) {
  // The result is the position, counted from 1, of the first character outside the set: "x" is the
  // fifth. 0 means that every character belongs to it.
  EXPECT_EQ(SpanChars("  12x", " 0123456789"), 5);
  EXPECT_EQ(SpanChars("1212", "12"), 0);
  // The position is the number of characters kept in front, so 0 inserts at the start, and a
  // position beyond the end appends.
  EXPECT_EQ(InsertString("ABCD", 2, "xy"), "ABxyCD");
  EXPECT_EQ(InsertString("ABCD", 0, "xy"), "xyABCD");
  EXPECT_EQ(InsertString("AB", 9, "xy"), "ABxy");
  // With "aa" to "a", "aaa" becomes "aa" and then "a", because the search sees its own output.
  // When the replacement contains the searched text, the search must continue behind it, or it
  // would never end.
  struct Case {
    const char* s;
    int start;
    const char *find, *repl, *want;
  } cases[] = {
      {"aaa", 1, "aa", "a", "a"},          // text a replacement makes is searched again
      {"a-b-c", 1, "-", "--", "a--b--c"},  // the replacement holds the searched text: it ends
      {"aaaa", 1, "a", "aa", "aaaaaaaa"},  // likewise
      {"x.y.z", 3, ".", "", "x.yz"},       // only at or after the start
      {"abc", 1, "", "zz", "abc"},         // an empty find changes nothing
      {"abab", 1, "ab", "b", "bb"},        //
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.s, c.start, c.find, c.repl), c.want) << c.s << " " << c.find;
  EXPECT_EQ(MaxInt(-3, 2), 2);
  EXPECT_EQ(MinInt(-3, 2), -3);
}

// Blanks are skipped anywhere, and reading stops at the first other character that is not a digit.
// 4294967297 is 2^32 + 1, so 32 bits keep 1.
TEST(NumberTexts, StrToLong) {
  struct Case {
    const char* s;
    int32_t want;
  } cases[] = {
      {" -1 234x", -1234}, {"", 0},        {"x12", 0},
      {"+42", 42},         {"  7 7 ", 77}, {"4294967297", 1},  // wraps
  };
  for (const auto& c : cases) EXPECT_EQ(StrToLong(c.s), c.want) << c.s;
}

// The result is 0 for a usable number and -1 otherwise. On failure the counts cover what was read
// before the bad character: "1.2.3" stops at the second point with one digit on each side. Empty
// text and a lone sign or point count as valid.
TEST(NumberTexts, NumStrInfo) {
  struct Case {
    const char* num;
    int result, intDigits, decDigits, negative;
  } cases[] = {
      {"12.5-", 0, 2, 1, 1},  {" +3.25 ", 0, 1, 2, 0}, {"1-2", -1, 1, 0, 0},
      {"1.2.3", -1, 1, 1, 0}, {"", 0, 0, 0, 0},        {".", 0, 0, 0, 0},
      {"+", 0, 0, 0, 0},      {"-5-", -1, 1, 0, 1},    {"1 2", -1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting at 9 exposes an output the routine fails to set, since no case expects 9.
    int16_t i = 9, d = 9, n = 9;
    EXPECT_EQ(NumStrInfo(c.num, i, d, n), c.result) << c.num;
    EXPECT_EQ(i, c.intDigits) << c.num;
    EXPECT_EQ(d, c.decDigits) << c.num;
    EXPECT_EQ(n, c.negative) << c.num;
  }
}

// The width counts digits only: "-12" at 5 gives six characters. A trailing minus moves to the
// front, and a plus sign is kept.
TEST(NumberTexts, ZeroPadNum) {
  EXPECT_EQ(ZeroPadNum("-12", 5), "-00012");
  EXPECT_EQ(ZeroPadNum(" 12- ", 5), "-00012");
  EXPECT_EQ(ZeroPadNum("123456", 3), "123456");
  EXPECT_EQ(ZeroPadNum("+7", 2), "+07");
}

TEST(NumberTexts, RoundNumStr) {
  struct Case {
    const char* num;
    int decimals, wanted;
    const char* want;
  } cases[] = {
      {"12.345", 3, 2, "12.35"},
      {"-0.004", 3, 2, ".00"},
      {"9.99", 2, 1, "10.0"},
      {".95", 2, 1, "1.0"},
      {"12", 0, 2, "12.00"},
      {"12.", 0, 2, "12.00"},
      {"12345", 2, 0, "123"},
      {"12355", 2, 1, "1236"},  // no point: implied decimals stay
                                // implied
      {"-1.25", 2, 1, "-1.3"},
      {"1.5-", 1, 0, "-2"},
      {"+007.50", 2, 2, "7.50"},
      {"99.5", 1, 0, "100"},
      {"0.4", 1, 0, "0"},
      {"5", 3, 0, "0"},
      {"", 0, 0, "0"},
      {"-", 0, 0, "0"},
      {"-0.00", 2, 2, ".00"},
      {"1.5", 1, 1, "1.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundNumStr(c.num, c.decimals, c.wanted), c.want)
        << c.num << " " << c.decimals << "->" << c.wanted;
}

// 0 means valid, -1 a bad month, -2 day zero and -3 a year too early. A positive result is the
// last day of that month when the day is too high: 04/31 gives 30.
TEST(DateCheck, CheckDate) {
  struct Case {
    const char *date, *mask;
    int want;
  } cases[] = {
      {"022992", "MMDDYY", 0},      {"022993", "MMDDYY", 28},  // 1992 leap, 1993 not
      {"132993", "MMDDYY", -1},     {"020093", "MMDDYY", -2},     {"01011582", "MMDDYYYY", -3},
      {"02292000", "MMDDYYYY", 0},                           // 400-year rule
      {"02291900", "MMDDYYYY", 28}, {"1291", "MMDDYY", -1},  // reads 001291
      {"12/31/90", "MM/DD/YY", 0},  {"04/31/90", "MM/DD/YY", 30}, {" 123190 ", "MMDDYY", 0},
      {"1399", "MMYY", -1},         {"0093", "MMYY", -1},  // no day in the mask counts as day 1;
                                                           // month 0
  };
  for (const auto& c : cases) EXPECT_EQ(CheckDate(c.date, c.mask), c.want) << c.date;
}

// Numbers that are not negative keep a blank in the sign's place, and fractions below 1 have no
// leading zero.
TEST(PrintedNumbers, TextsAndZones) {
  EXPECT_EQ(NumText(12), " 12");
  EXPECT_EQ(NumText(-12), "-12");
  EXPECT_EQ(NumText(0), " 0");
  EXPECT_EQ(NumTextBare(53), "53");
  EXPECT_EQ(PrintedNumber(-5), "-5 ");
  EXPECT_EQ(RealText(0.25), " .25");
  EXPECT_EQ(RealText(-1.5), "-1.5");
  EXPECT_EQ(RealText(45123.5), " 45123.5");
  EXPECT_EQ(RealText(0), " 0");
  EXPECT_EQ(HexText(16672), "4120");
  EXPECT_EQ(HexText(8), "8");
  // Print zones are 14 columns wide and start at columns 1, 15 and 29. A position already on a
  // zone start moves on to the next one.
  EXPECT_EQ(NextPrintZone(1), 15);
  EXPECT_EQ(NextPrintZone(14), 15);
  EXPECT_EQ(NextPrintZone(15), 29);
  std::string line = "ERROR";
  PadToPrintZone(line);
  EXPECT_EQ(line.size(), 14u);
  // 14 + 3 = 17 characters reach into the second zone, so padding goes on to 28.
  line += " 3 ";
  PadToPrintZone(line);
  EXPECT_EQ(line.size(), 28u);
}

}  // namespace
