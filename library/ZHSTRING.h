// Strings, numbers and dates shared by the library and the programs, and the number texts and
// print zones of printed output.
//
// Numbers travel between modules as digit strings ("12.35", "-00012", "12-"), so the number
// routines here work on text. Trimming treats NUL like a blank: fields of records and of an
// unloaded control record may hold NULs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- Trimming and padding ---------------------------------------------------------------------
std::string RTrimAll(std::string_view s);  // without trailing blanks and NULs
std::string LTrimAll(std::string_view s);  // without leading blanks and NULs
std::string TrimAll(std::string_view s);   // both sides
// LTrimAll when side is "L" (either case), otherwise RTrimAll.
std::string TrimSide(std::string_view s, std::string_view side);
// text unchanged when not shorter than width; otherwise width copies of fill's first character
// with text at the left (side "R", either case) or at the right (any other side).
std::string PadString(std::string_view text, std::string_view fill, std::string_view side,
                      int width);
// s trimmed on both sides and given leading blanks to
// its length + (width - its length) / 2 - 1 characters.
std::string CenterString(std::string_view s, int width);
// s with the letters a-z in upper case; every other character as it is.
std::string UpperCase(std::string_view s);

// ---- Searching and editing --------------------------------------------------------------------
// 1-based position of the first character of s not in set; 0 when every character is in it.
int SpanChars(std::string_view s, std::string_view set);
// s with ins inserted after its first pos characters (0 = in front).
std::string InsertString(std::string_view s, int pos, std::string_view ins);
// s with every occurrence of find at or after the 1-based position start replaced by repl. The
// next search starts where repl was inserted, so text a replacement produces is searched again;
// when repl itself contains find, the search goes on after the inserted text instead, so the
// replacement always ends. An empty find returns s unchanged.
std::string ReplaceAll(std::string_view s, int start, std::string_view find, std::string_view repl);

int16_t MaxInt(int16_t a, int16_t b);
int16_t MinInt(int16_t a, int16_t b);

// ---- Number texts -----------------------------------------------------------------------------
// Leading blanks skipped, an optional sign, then decimal digits with blanks among them skipped;
// the first other character ends the number; no digits gives 0; the value wraps on overflow.
int32_t StrToLong(std::string_view s);
// Checks a number text (trimmed): digits, at most one sign as first or last character, at most
// one point. Counts the digits before and after the point; negative := 1 for "-". Returns 0 when
// valid, -1 at the first character that breaks the rules (counts then cover what was read).
int NumStrInfo(std::string_view num, int16_t& intDigits, int16_t& decDigits, int16_t& negative);
// Sign moved to the front; the digits right-justified in width zeros when shorter than width.
std::string ZeroPadNum(std::string_view num, int width);
// Rounds (half up) a number text with `decimals` digits after its point (or its last `decimals`
// digits when it has no point) to `wanted` decimals, padding with zeros.
std::string RoundNumStr(std::string_view num, int decimals, int wanted);

// ---- Dates ------------------------------------------------------------------------------------
// Checks a date against a mask of M, D and Y positions ("MMDDYY", "MM/DD/YYYY"): 0 valid, -1 month
// outside 1-12, the days of the month when the day is larger, -2 day below 1, -3 year before
// 1583 (later rules override earlier ones).
int CheckDate(std::string_view date, std::string_view mask);
// The current date and time as DATE$ and TIME$ give them, with a blank between:
// "MM-DD-YYYY HH:MM:SS".
std::string DateTimeText();

// ---- Printed number texts and print zones -----------------------------------------------------
// A number as printed text: its digits preceded by one blank when not negative, by "-" when
// negative (" 12", "-12").
std::string NumText(long value);
// Without the blank: "12", "-12".
std::string NumTextBare(long value);
// As a printed number appears in a printed line: sign position, digits, a trailing blank.
std::string PrintedNumber(long value);
// A real number as printed text (single precision, up to 7 significant digits, no leading zero
// before the point): " 1.5", " .25", "-3", " 1E+07".
std::string RealText(double value);
// Upper-case hexadecimal digits without leading zeros ("4120", "8").
std::string HexText(long value);

// Print zones of 14 columns: the 1-based column at which the next zone starts after `column`.
inline constexpr int kPrintZoneWidth = 14;
int NextPrintZone(int column);
// Pads a line being printed (starting at column 1) with blanks up to the next print zone.
void PadToPrintZone(std::string& line);
