// The engine's text and number routines: fixed-position and comma-delimited fields of a record
// or line, amounts to and from packed decimal, rounding, report line layout, and ValidateField,
// which checks and normalises one imported field by its validation type. Every routine works with
// the text flags and decimal places of the file object it is given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "importer/RecordFile.h"

// ---- Text fields --------------------------------------------------------------------------------
// width characters from a 0-based offset of source (the file's record buffer when null), up to
// end (the record length when negative) and never past a zero byte; a negative offset goes on
// where the previous call ended. Then the quote, right-trim and left-trim flags apply.
std::string& GetRecordField(RecordFile& file, std::string& out, int width, int offset,
                            const std::string* source = nullptr, int end = -1);
// Exactly width characters of text into target (the record buffer when null) at offset
// (negative: after the previous call), blank-padded first with the pad flag, cut when longer.
void PutRecordField(RecordFile& file, const std::string& text, int width, int offset,
                    std::string* target = nullptr);
// Field n (from 1) of a line separated by separator outside double quotes; beyond the last field
// an empty text. With the quote flag the field is trimmed and loses its enclosing quotes.
std::string& GetCommaField(RecordFile& file, std::string& out, int n, char separator = ',',
                           const std::string* source = nullptr, int end = -1);
// The fields of a line as GetCommaField finds them, split once: the bounds of each, in order.
using CommaFields = std::vector<std::pair<int, int>>;
void SplitCommaFields(const std::string& line, int end, char separator, CommaFields& fields);
// Field n of a line split by SplitCommaFields, as GetCommaField gives it.
std::string& CommaFieldOf(RecordFile& file, std::string& out, const std::string& line,
                          const CommaFields& fields, int n);
// One report line of width characters: left at column 0, centre centred, right ending in the
// last column; without a right text the centre text ends in the last column; a left text alone
// is centred.
std::string FormatReportLine(int width, const std::string& left, const std::string& centre = "",
                             const std::string& right = "");

// ---- Numbers ------------------------------------------------------------------------------------
// places < 0: the file's decimal places. Rounding goes half away from zero.
double RoundTo(const RecordFile& file, double amount, int places = -1);
// Fixed notation, up to six decimals and no trailing zeros, then at least places decimals.
std::string FormatAmount(const RecordFile& file, double amount, int places = -1);
// The amount as width bytes of packed decimal (digits right-aligned, sign F or D).
std::string ToPackedDecimal(const RecordFile& file, double amount, int width, int places = -1);
// "-" for sign D, then all 2 x width - 1 digits, a "." before the last places digits.
std::string FromPackedDecimal(const RecordFile& file, const std::string& packed, int width,
                              int places = -1);
// The two above on a field of a record (the file's record buffer when null); the amount is
// rounded to the places first.
void PutPackedField(RecordFile& file, double amount, int width, int offset, int places = -1,
                    std::string* target = nullptr);
double GetPackedField(RecordFile& file, int width, int offset, int places = -1,
                      const std::string* source = nullptr);
// The number a text denotes (0 when it is none).
double TextNumber(const std::string& text);

// ---- Validation ---------------------------------------------------------------------------------
// Checks and normalises text in place by the first character of type (K, T, U, V, S, D, N):
// 0 good, 1 the line is not imported (a tagged listing entry says why), -1 the listing could not
// be written and the user cancelled.
int ValidateField(RecordFile& file, std::string& text, const std::string& type, int maxLength,
                  const std::string& validList, bool upperCase);

// "LINE NOT IMPORTED: Field '<text>' Exceeds Maximum Field Length of <maxLength>".
std::string ExceedsLengthMessage(const std::string& text, int maxLength);

// How many bytes from the start of text come before the first that is a, b, c or d (the whole
// size when none is): the scan for the end of a run of plain bytes in a line.
std::size_t PlainBytesBefore(std::string_view text, char a, char b, char c, char d);

std::string UpperCase(std::string text);
std::string TrimRight(std::string text);
std::string TrimLeft(std::string text);
// Without the blanks at either end, made in one piece from the text as it stands.
std::string Trim(std::string_view text);
