// Strings, numbers and dates shared by the library and the programs; printed number texts.
#include "library/ZHSTRING.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Trims, pads, edits and rounds texts, checks dates and formats numbers for printing, working on
// characters and keeping no state between calls. The number routines first strip outer blanks;
// ZeroPadNum and RoundNumStr then take the sign off, work on the bare digits and put the sign back
// in front. PadString does the filling for centering, zero padding and short dates, and StrToLong
// reads the parts of a date.
bool IsBlankOrNul(char c) {
  return c == ' ' || c == '\0';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsSign(char c) {
  return c == '+' || c == '-';
}

// Strips blanks only, unlike TrimAll: a NUL stays in the text, and NumStrInfo then rejects it.
std::string TrimBlanks(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// Takes a sign off the front or, when there is none, off the end; returns it (0 when none).
char TakeSign(std::string& text) {
  if (!text.empty() && IsSign(text.front())) {
    char sign = text.front();
    text.erase(0, 1);
    return sign;
  }
  // Reached only when the front holds no sign, so at most one is taken: "-12-" becomes "12-" with
  // '-' returned.
  if (!text.empty() && IsSign(text.back())) {
    char sign = text.back();
    text.pop_back();
    return sign;
  }
  return 0;
}

bool HasNonZeroDigit(std::string_view text) {
  for (char c : text)
    if (c >= '1' && c <= '9') return true;
  return false;
}

// The numeric value of a short field of a date (as BASIC's VAL reads digits).
int FieldValue(std::string_view date, size_t pos, size_t length) {
  // A text shorter than the mask position gives 0; without this test substr would throw for a
  // position past the end.
  if (pos >= date.size()) return 0;
  return StrToLong(date.substr(pos, length));
}

int DaysOfMonth(int month, int year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2: {
      bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
      return leap ? 29 : 28;
    }
    default:
      // For a month outside 1-12 the -1 is below every valid day, so the test days < day in
      // CheckDate passes it on as the month error.
      return -1;
  }
}

// Adds one at the 0-based position `at`, going left over "." and carrying over "9".
void CarryInto(std::string& text, int at) {
  for (int i = at; i >= 0; --i) {
    char& c = text[static_cast<size_t>(i)];
    if (c == '.') continue;
    if (c == '9') {
      c = '0';
      continue;
    }
    ++c;
    return;
  }
  // Reached when no digit could absorb the carry: "9.9" from position 2 turns into "0.0" and then
  // "10.0". With at = -1 the loop does not run and the 1 is simply put in front. The text grows by
  // one character, which the caller has to allow for.
  text.insert(text.begin(), '1');
}

}  // namespace

std::string RTrimAll(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && IsBlankOrNul(s[end - 1])) --end;
  return std::string(s.substr(0, end));
}

std::string LTrimAll(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size() && IsBlankOrNul(s[begin])) ++begin;
  return std::string(s.substr(begin));
}

std::string TrimAll(std::string_view s) {
  return LTrimAll(RTrimAll(s));
}

std::string TrimSide(std::string_view s, std::string_view side) {
  if (side.size() == 1 && (side[0] == 'L' || side[0] == 'l')) return LTrimAll(s);
  return RTrimAll(s);
}

std::string PadString(std::string_view text, std::string_view fill, std::string_view side,
                      int width) {
  // A zero or negative width also returns here, so the conversion to size_t below only sees
  // positive widths.
  if (static_cast<int>(text.size()) >= width) return std::string(text);
  std::string out(static_cast<size_t>(width), fill.empty() ? ' ' : fill[0]);
  bool atLeft = side.size() == 1 && (side[0] == 'R' || side[0] == 'r');
  out.replace(atLeft ? 0 : out.size() - text.size(), text.size(), text);
  return out;
}

std::string CenterString(std::string_view s, int width) {
  std::string text = TrimAll(s);
  int length = static_cast<int>(text.size());
  // "ABC" in width 10 is padded to 3 + 3 - 1 = 5 characters, which puts two blanks in front. No
  // blanks are added behind, and a text longer than the width is not cut.
  return PadString(text, " ", "L", length + (width - length) / 2 - 1);
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

int SpanChars(std::string_view s, std::string_view set) {
  size_t pos = s.find_first_not_of(set);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

std::string InsertString(std::string_view s, int pos, std::string_view ins) {
  // A position past the end is pulled back to the end, so ins is appended; std::string::insert
  // would throw otherwise.
  size_t at = pos <= 0 ? 0 : std::min(static_cast<size_t>(pos), s.size());
  std::string out(s);
  out.insert(at, ins);
  return out;
}

std::string ReplaceAll(std::string_view s, int start, std::string_view find,
                       std::string_view repl) {
  std::string out(s);
  if (find.empty()) return out;
  // A replacement holding the searched text would be found again without end: step over it.
  bool stepOver = repl.find(find) != std::string_view::npos;
  size_t from = start <= 1 ? 0 : static_cast<size_t>(start - 1);
  while (from <= out.size()) {
    size_t at = out.find(find, from);
    if (at == std::string::npos) break;
    out.replace(at, find.size(), repl);
    // Searching again from the same place lets runs collapse: "aaa" with "aa" replaced by "a" goes
    // to "aa" and then to "a". With "a" replaced by "aa" the search steps over the insertion, and
    // "aba" ends as "aabaa".
    from = stepOver ? at + repl.size() : at;
  }
  return out;
}

int16_t MaxInt(int16_t a, int16_t b) {
  return a > b ? a : b;
}
int16_t MinInt(int16_t a, int16_t b) {
  return a < b ? a : b;
}

int32_t StrToLong(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && IsSign(s[i])) negative = s[i++] == '-';
  // Unsigned, because overflow then wraps modulo 2^32, while in a signed type it would be
  // undefined: "4294967297" gives 1.
  uint32_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] == ' ') continue;
    if (!IsDigit(s[i])) break;
    value = value * 10u + static_cast<uint32_t>(s[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

// An empty text, a lone sign and a lone point all return 0 with both counts at 0, so a caller that
// needs a digit must look at the counts too.
int NumStrInfo(std::string_view num, int16_t& intDigits, int16_t& decDigits, int16_t& negative) {
  intDigits = decDigits = negative = 0;
  std::string text = TrimBlanks(num);
  bool signSeen = false, pointSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      ++(pointSeen ? decDigits : intDigits);
    } else if (IsSign(c) && !signSeen && (i == 0 || i + 1 == text.size())) {
      signSeen = true;
      if (c == '-') negative = 1;
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
    } else {
      return -1;
    }
  }
  return 0;
}

std::string ZeroPadNum(std::string_view num, int width) {
  std::string digits = TrimBlanks(num);
  char sign = TakeSign(digits);
  // The width covers the digits without the sign: "12-" with width 5 becomes "-00012", six
  // characters.
  std::string out = PadString(digits, "0", "L", width);
  if (sign) out.insert(out.begin(), sign);
  return out;
}

std::string RoundNumStr(std::string_view num, int decimals, int wanted) {
  std::string text = TrimBlanks(num);
  char sign = TakeSign(text);
  text.erase(0, std::min(text.find_first_not_of('0'), text.size()));  // leading zeros
  if (wanted < decimals) {
    // The number of characters that stay, counted from the left. "12.345" from 3 decimals to 2
    // keeps 6 + 2 - 3 = 5; the next character is '5', so "12.34" is carried up to "12.35".
    int keep = static_cast<int>(text.size()) + wanted - decimals;
    if (keep < 0) {
      text.clear();  // every digit kept lies left of the text: the value rounds to zero
    } else {
      if (keep < static_cast<int>(text.size()) && text[static_cast<size_t>(keep)] >= '5') {
        size_t before = text.size();
        CarryInto(text, keep - 1);
        // A carry that added a leading 1 moved everything right by one. "50" with 2 decimals
        // rounded to 0 has keep = 0, becomes "150", and keep = 1 leaves "1".
        keep += static_cast<int>(text.size() - before);
      }
      text.resize(static_cast<size_t>(keep));
    }
  } else if (wanted > decimals) {
    // Only a text with 0 decimals is given a point: "12" to 2 decimals becomes "12.00". Implied
    // decimals stay implied, so "1235" from 2 to 4 becomes "123500".
    if (decimals == 0 && (text.empty() || text.back() != '.')) text += '.';
    text.append(static_cast<size_t>(wanted - decimals), '0');
  }
  if (wanted == 0 && !text.empty() && text.back() == '.') text.pop_back();
  if (text.empty() || text == "-" || text == "+" || text == ".") text = "0";
  // The minus returns only when a digit other than 0 is left: "-0.004" from 3 decimals to 2 gives
  // ".00". A plus sign is not put back.
  if (sign == '-' && HasNonZeroDigit(text)) text.insert(text.begin(), '-');
  return text;
}

int CheckDate(std::string_view date, std::string_view mask) {
  std::string text = TrimBlanks(date);
  // Restores leading zeros lost when the date was held as a number: "10299" under "MMDDYY" is read
  // as "010299". Without this the mask positions would point at the wrong digits.
  if (text.size() <= mask.size()) text = PadString(text, "0", "L", static_cast<int>(mask.size()));
  size_t m = mask.find('M'), d = mask.find('D'), y = mask.find('Y');
  int month = m == std::string_view::npos ? 1 : FieldValue(text, m, 2);
  int day = d == std::string_view::npos ? 1 : FieldValue(text, d, 2);
  int year = 1900;
  if (y != std::string_view::npos) {
    // Two-digit years count from 1900, so "022900" under "MMDDYY" is checked against February
    // 1900, not a leap year, and returns 28.
    year = mask.find("YYYY") != std::string_view::npos ? FieldValue(text, y, 4)
                                                       : 1900 + FieldValue(text, y, 2);
  }
  int days = DaysOfMonth(month, year);
  int result = 0;
  if (days < day) result = days;
  if (day < 1) result = -2;
  if (year < 1583) result = -3;
  return result;
}

std::string NumText(long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string NumTextBare(long value) {
  return std::to_string(value);
}

std::string PrintedNumber(long value) {
  return NumText(value) + " ";
}

std::string RealText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", value);
  std::string text = buffer;
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  // "%G" writes a negative zero as "-0"; it is shown as " 0".
  if (text == "0") negative = false;
  return (negative ? "-" : " ") + text;
}

std::string HexText(long value) {
  char buffer[24];
  // Keeps the low 32 bits, so -1 gives "FFFFFFFF" even where long has 64 bits.
  std::snprintf(buffer, sizeof buffer, "%lX", static_cast<unsigned long>(value) & 0xFFFFFFFFul);
  return buffer;
}

int NextPrintZone(int column) {
  if (column < 1) column = 1;
  // Column 14 gives 15, while column 15, itself the start of a zone, gives 29.
  return ((column - 1) / kPrintZoneWidth + 1) * kPrintZoneWidth + 1;
}

void PadToPrintZone(std::string& line) {
  // The column after the text decides: an empty line is filled to 14 characters, and one of
  // exactly 14 goes on to 28.
  int next = NextPrintZone(static_cast<int>(line.size()) + 1);
  line.resize(static_cast<size_t>(next - 1), ' ');
}

std::string DateTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m-%d-%Y %H:%M:%S", &local);
  return text;
}
