// Text buffers, strings and string arrays of the direct video set: lines joined into and taken
// from flat buffers, column buffers, array shifts, and small string and number tests. (The set's
// namespace `direct` is explained in ZHDIRVID.h.)
//
// A line buffer is a flat text of lines, each followed by CR LF. A column buffer is a rectangle
// of text whose rows are exactly `width` characters, one after another. A string array is passed
// as the span that starts at its first element (the element a routine starts from) and runs to
// the array's end; counts beyond the span are cut to it, so no routine reaches past the array.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace direct {

// ---- Line buffers -------------------------------------------------------------------------------
// buffer := count strings, each followed by CR LF.
void JoinLines(std::span<const std::string> lines, std::string& buffer, int count);
// From a line buffer into count strings: each receives as many characters as it already holds,
// then the two bytes after them (CR LF) are skipped. A buffer that ends early leaves the rest of
// a string as it was.
void SplitLines(std::span<std::string> lines, std::string_view buffer, int count);
// The size of the buffer JoinLines would build: the lengths plus 2 per string.
int32_t JoinedSize(std::span<const std::string> lines, int count);
// Scans buffer from offset start (0-based) up to offset end (not included) for a CR: returns the
// number of characters before it and moves start past the CR and the LF after it. Without a CR it
// returns the length of the rest and sets start to end + 2.
int32_t NextLineLength(std::string_view buffer, int32_t& start, int32_t end);
// The length of line n (1-based) of the first `size` bytes of a line buffer: the characters
// between the end of line n - 1 and its CR; 0 for n = 0 or a line past the end.
int32_t BufferLineLength(std::string_view buffer, int32_t size, int n);
// Copies line n (1-based) of a line buffer into destination, as many characters as destination
// already holds (the caller sizes it, usually to BufferLineLength); n = 0 copies nothing.
void CopyBufferLine(std::string& destination, std::string_view buffer, int n);

// ---- Column buffers -----------------------------------------------------------------------------
// buffer := for each of count strings its characters from firstColumn (1-based) for width cells,
// blanks beyond its end.
void CopyToColumnBuffer(std::span<const std::string> lines, int count, int firstColumn, int width,
                        std::string& buffer);
// Copies row `row` (1-based) of a column buffer whose rows are destination's length wide, as
// many characters as destination holds.
void CopyColumnRow(std::string& destination, int row, std::string_view buffer);

// ---- String arrays ------------------------------------------------------------------------------
// Moves the count strings after the first element of `from` up by one place each; the first
// element's old text ends up in the last of those places (the caller empties it).
void ArrayShiftUp(std::span<std::string> from, int count);
// Moves the first element of `from` and the count - 1 strings after it down by one place and
// puts text into the first element; the string pushed out of the last place comes back in text.
void ArrayShiftDown(std::span<std::string> from, std::string& text, int count);
// Looking back from the last element of upToLast over count elements: the 1-based number, among
// those count elements, of the last non-empty string; 0 when all are empty.
int LastNonEmpty(std::span<const std::string> upToLast, int count);

// ---- Strings and numbers ------------------------------------------------------------------------
int16_t FirstChar(std::string_view text);      // code of the first character; -1 when empty
int16_t LeadingBlanks(std::string_view text);  // leading blanks and NULs
int16_t IsBlank(std::string_view text);        // -1 when empty or only blanks and NULs, else 0
int16_t MaxOf(int16_t a, int16_t b);
int16_t MinOf(int16_t a, int16_t b);
// 1-based position of the last place where pattern occurs in text and begins no later than start
// (start -1: anywhere); "?" in the pattern matches any one character; 0 when none (also for an
// empty pattern).
int16_t FindLast(int start, std::string_view text, std::string_view pattern);

}  // namespace direct
