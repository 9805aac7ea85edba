// The engine's field extraction, number conversion and field validation.
#include "importer/FieldText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "importer/ExceptionsListing.h"

namespace {

int gLastGetEnd = 0;  // where the previous GetRecordField ended
int gLastPutEnd = 0;  // where the previous PutRecordField ended

constexpr int kMaxPlaces = 8;
constexpr int kFormatPlaces = 6;
constexpr char kKeyCharacters[] = "!#$%&'()*-.@^_`{}~";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Upper case as ASCII has it, without the locale.
char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view TrimmedRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string_view TrimmedLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

// A leading and a trailing double quote go, found past the blanks that pad a fixed field (a
// quoted text left-aligned in its columns keeps no stray closing quote).
std::string_view WithoutFieldQuotes(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos && text[first] == '"')
    text = TrimmedLeft(text.substr(first + 1));
  std::size_t last = text.find_last_not_of(' ');
  if (last != std::string_view::npos && text[last] == '"') text = text.substr(0, last);
  return text;
}

// A comma-delimited field, trimmed, loses its enclosing quotes, or a leading one alone.
std::string_view WithoutCommaQuotes(std::string_view text) {
  text = TrimmedLeft(TrimmedRight(text));
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  return text;
}

std::string_view WithTrimFlags(const RecordFile& file, std::string_view text) {
  if (file.rightTrim) text = TrimmedRight(text);
  if (file.leftTrim) text = TrimmedLeft(text);
  return text;
}

// The text a field reader gives.
std::string& GiveField(std::string& out, std::string_view text) {
  out.assign(text);
  return out;
}

int PlacesOf(const RecordFile& file, int places) {
  return std::clamp(places < 0 ? file.decimals : places, 0, kMaxPlaces);
}

// A message about the field as a tagged listing entry; -1 when it could not be written and the
// user cancelled, else the given result.
int FieldMessage(const std::string& message, int result) {
  if (ListingLine(TheListing(), message, "", 1) == -1) return -1;
  return result;
}

std::string NotImported(const std::string& text, const std::string& why) {
  return "LINE NOT IMPORTED: Field '" + text + "' " + why;
}

// Takes a marker off the start (it becomes a blank, leading blanks go) or the end of text.
bool TakeEdge(std::string& text, char marker) {
  if (!text.empty() && text.front() == marker) {
    text.front() = ' ';
    text = TrimLeft(text);
    return true;
  }
  if (!text.empty() && text.back() == marker) {
    text.pop_back();
    return true;
  }
  return false;
}

bool TakeFirst(std::string& text, const char* marker) {
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return false;
  text.erase(at, std::strlen(marker));
  return true;
}

// Sign markers of an amount: brackets, "-", CR, DR, DB; true when negative.
bool TakeSign(std::string& text) {
  constexpr std::string_view openers = "(<[", closers = ")>]";
  if (text.size() >= 2 && openers.find(text.front()) != std::string_view::npos &&
      closers.find(text.back()) != std::string_view::npos) {
    text = TrimLeft(text.substr(1, text.size() - 2));
    return true;
  }
  if (TakeEdge(text, '-')) return true;
  return TakeFirst(text, "CR") || TakeFirst(text, "DR") || TakeFirst(text, "DB");
}

void PadAmount(std::string& text, int maxLength) {
  if (static_cast<int>(text.size()) < maxLength)
    text.insert(0, static_cast<std::size_t>(maxLength) - text.size(), ' ');
}

// A plain amount: a leading "-" or a digit, then only digits and points. It has no sign marker
// but that "-" and nothing to drop, so the general check would leave it as it stands.
bool PlainAmount(const std::string& text) {
  if (text.empty() || (text[0] != '-' && !IsDigit(text[0]))) return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) { return IsDigit(c) || c == '.'; });
}

// More than two decimals after the first point of an amount's digits.
bool TooManyDecimals(std::string_view digits) {
  std::size_t point = digits.find('.');
  return point != std::string_view::npos && digits.size() - point - 1 > 2;
}

// A plain amount checked in place: too many decimals are listed with the amount without its
// sign, as the general check lists them.
std::string CheckPlainAmount(std::string& text, int maxLength) {
  std::string_view digits(text);
  if (digits.front() == '-') digits.remove_prefix(1);
  if (TooManyDecimals(digits))
    return NotImported(std::string(digits), "Contains too many decimal places");
  PadAmount(text, maxLength);
  return "";
}

// The amount and number types D and N: the message (empty when good), text normalised.
std::string CheckAmount(std::string& text, int maxLength) {
  if (PlainAmount(text)) return CheckPlainAmount(text, maxLength);
  bool negative = TakeSign(text);
  TakeEdge(text, '$');
  TakeEdge(text, '+');
  std::string kept;
  kept.reserve(text.size() + 1);
  bool edited = true;
  for (char c : text) {
    if (IsDigit(c) || c == '.') {
      kept += c;
    } else if (c != ',') {
      edited = false;
      break;
    }
  }
  // Decimals are counted in the characters kept, also when the scan stopped early.
  if (TooManyDecimals(kept))
    return NotImported(edited ? kept : text, "Contains too many decimal places");
  if (!edited) return NotImported(text, "Does not pass edit");
  if (negative) kept.insert(kept.begin(), '-');
  text = std::move(kept);
  PadAmount(text, maxLength);
  return "";
}

std::string CheckKey(const std::string& text) {
  for (char c : text)
    if (!IsLetter(c) && !IsDigit(c) && std::strchr(kKeyCharacters, c) == nullptr)
      return NotImported(text, "Does not pass edit");
  return "";
}

void AlignCode(std::string& text, int maxLength) {
  if (static_cast<int>(text.size()) >= maxLength) return;
  bool digits = std::all_of(text.begin(), text.end(), IsDigit);
  text.insert(0, static_cast<std::size_t>(maxLength) - text.size(), digits ? '0' : ' ');
}

std::string CheckChoice(std::string& text, int maxLength, const std::string& validList) {
  std::string padded = text;
  if (static_cast<int>(padded.size()) < maxLength)
    padded.resize(static_cast<std::size_t>(maxLength), ' ');
  if (padded.find(',') != std::string::npos || validList.find(padded) == std::string::npos)
    return NotImported(text, "is invalid. Valid characters = " + validList);
  text = padded;
  return "";
}

// ---- Packed decimal from and to integers ----------------------------------------------------
// An amount is packed from the integer of its last decimal place, without its text, whenever it
// is the double nearest to units / 10^places (what RoundTo gives) for places up to FormatAmount's
// six and fewer than 2^52 units, where no other integer has that double: then those are its
// digits. Below 2^33 they are also the digits of its six-decimal text (the double lies within
// 2^-21 of the decimal); above it, the text shows the double's binary error in its sixth
// decimal (9000000000.12 as 9000000000.120001), digits that the 13 of a field would cut from
// the front. Every other amount goes through its text.
constexpr int kMaxUnitsPlaces = kFormatPlaces;
constexpr double kMaxUnits = 4503599627370496.0;  // 2^52
constexpr int kMaxUnitsWidth = 8;                 // unpacked: 15 digits, exact in a double
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool ExactUnits(double amount, int places, int64_t& units) {
  if (places < 0 || places > kMaxUnitsPlaces) return false;
  double scale = kPowersOfTen[places];
  double scaled = std::nearbyint(amount * scale);
  if (!(std::fabs(scaled) < kMaxUnits) || scaled / scale != amount) return false;
  units = static_cast<int64_t>(scaled);
  return true;
}

// The packed byte of each two digits 00 to 99: the higher digit in the high half.
struct PackedPairs {
  char bytes[100] = {};
  constexpr PackedPairs() {
    for (int pair = 0; pair < 100; ++pair)
      bytes[pair] = static_cast<char>((pair / 10) << 4 | pair % 10);
  }
};
constexpr PackedPairs kPackedPairs;

// width bytes at packed: the last 2 x width - 1 digits of |units|, high digit first, then the
// sign (D for a negative amount whose kept digits are not all 0, else F).
void PackUnitsInto(int64_t units, int width, char* packed) {
  uint64_t rest = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  auto last = static_cast<int>(rest % 10);
  rest /= 10;
  bool kept = last != 0;  // a kept digit is not 0
  // Before the sign's byte, each byte holds the next two digits: the higher one in its high half.
  int i = width - 2;
  for (; i >= 0 && rest != 0; --i) {
    auto pair = static_cast<int>(rest % 100);
    rest /= 100;
    kept = kept || pair != 0;
    packed[i] = kPackedPairs.bytes[pair];
  }
  if (i >= 0) std::memset(packed, 0, static_cast<std::size_t>(i) + 1);  // the leading zeros
  packed[width - 1] = static_cast<char>(last << 4 | (units < 0 && kept ? 0xD : 0xF));
}

// An exact amount's digits packed into width bytes at packed; false (nothing written) when the
// amount must be packed from its text.
bool PackExactInto(double amount, int width, int places, char* packed) {
  int64_t units = 0;
  if (width < 1 || !ExactUnits(amount, places, units)) return false;
  PackUnitsInto(units, width, packed);
  return true;
}

// The number a packed field denotes, from its digits as an integer: what its text gives, for up to
// 15 digits that are all 0-9 (any other half-byte reads as a character that ends the number). The
// quotient of two exact doubles is the double nearest to the decimal, as the text's is.
bool UnpackUnits(const char* packed, int width, int places, double& value) {
  if (width < 1 || width > kMaxUnitsWidth) return false;
  int64_t units = 0;
  for (int i = 0; i < width; ++i) {
    auto byte = static_cast<unsigned char>(packed[i]);
    int high = byte >> 4, low = byte & 0xF;
    if (high > 9 || (i < width - 1 && low > 9)) return false;
    units = units * 10 + high;
    if (i < width - 1) units = units * 10 + low;
  }
  // FromPackedDecimal puts no point when places leave no digit before it.
  int point = places > 0 && places < 2 * width - 1 ? places : 0;
  value = static_cast<double>(units) / kPowersOfTen[point];
  if ((static_cast<unsigned char>(packed[width - 1]) & 0xF) == 0xD) value = -value;
  return true;
}

// A plain decimal ([+-] digits [. digits], at most 15 digits in all): the quotient of two exact
// doubles, which is the double nearest to the decimal, as strtod gives it.
bool PlainDecimal(std::string_view text, double& value) {
  constexpr std::size_t kMaxDigits = 15;
  std::size_t at = 0;
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  std::size_t point = text.find('.', at);
  std::size_t end = point == std::string_view::npos ? text.size() : point;
  std::size_t digits = end - at + (point == std::string_view::npos ? 0 : text.size() - point - 1);
  if (digits == 0 || digits > kMaxDigits) return false;
  int64_t units = 0;
  auto take = [&units](std::string_view part) {
    for (char c : part) {
      if (!IsDigit(c)) return false;
      units = units * 10 + (c - '0');
    }
    return true;
  };
  if (!take(text.substr(at, end - at))) return false;
  int places = 0;
  if (point != std::string_view::npos) {
    std::string_view decimals = text.substr(point + 1);
    if (!take(decimals)) return false;  // a second point, or any other character
    places = static_cast<int>(decimals.size());
  }
  value = static_cast<double>(units) / kPowersOfTen[places];
  if (negative) value = -value;
  return true;
}

}  // namespace

// ---- Small text helpers -------------------------------------------------------------------------

namespace {

// Where four given bytes lie among sixteen: a bit for each byte that is one of them.
class FourBytes {
 public:
  FourBytes(char a, char b, char c, char d) : bytes_{a, b, c, d} {
#if defined(__SSE2__)
    for (int i = 0; i < 4; ++i) wanted_[i] = _mm_set1_epi8(bytes_[i]);
#endif
  }
  // Bit i for bytes[i], i from 0 to 15.
  unsigned In16(const char* bytes) const {
#if defined(__SSE2__)
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, wanted_[0]), _mm_cmpeq_epi8(chunk, wanted_[1])),
        _mm_or_si128(_mm_cmpeq_epi8(chunk, wanted_[2]), _mm_cmpeq_epi8(chunk, wanted_[3])));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
    unsigned hits = 0;
    for (unsigned i = 0; i < 16; ++i) hits |= Is(bytes[i]) ? 1u << i : 0;
    return hits;
#endif
  }
  bool Is(char byte) const {
    return byte == bytes_[0] || byte == bytes_[1] || byte == bytes_[2] || byte == bytes_[3];
  }

 private:
  char bytes_[4];
#if defined(__SSE2__)
  __m128i wanted_[4];
#endif
};

// Calls found(i) for each i from 0 to size that bytes[i] is one of the four, in order, until it
// returns false; the sixteen that end a text of at least sixteen are looked at in one piece.
template <typename Found>
void ForEachOf(const FourBytes& four, const char* bytes, std::size_t size, Found found) {
  auto each = [&](std::size_t base, unsigned hits) {
    for (; hits != 0; hits &= hits - 1)
      if (!found(base + static_cast<std::size_t>(__builtin_ctz(hits)))) return false;
    return true;
  };
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16)
    if (!each(at, four.In16(bytes + at))) return;
  if (at == size) return;
  if (size >= 16) {
    // The last few, without those already looked at.
    each(at, four.In16(bytes + size - 16) >> (16 - (size - at)));
    return;
  }
  for (; at < size; ++at)
    if (four.Is(bytes[at]) && !found(at)) return;
}

}  // namespace

std::size_t PlainBytesBefore(std::string_view text, char a, char b, char c, char d) {
  std::size_t first = text.size();
  ForEachOf(FourBytes(a, b, c, d), text.data(), text.size(), [&first](std::size_t at) {
    first = at;
    return false;
  });
  return first;
}

std::string ExceedsLengthMessage(const std::string& text, int maxLength) {
  return NotImported(text, "Exceeds Maximum Field Length of " + std::to_string(maxLength));
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = UpperAscii(c);
  return text;
}

std::string TrimRight(std::string text) {
  text.resize(TrimmedRight(text).size());
  return text;
}

std::string TrimLeft(std::string text) {
  return std::string(TrimmedLeft(text));
}

std::string Trim(std::string_view text) {
  return std::string(TrimmedLeft(TrimmedRight(text)));
}

// ---- Text fields --------------------------------------------------------------------------------

std::string& GetRecordField(RecordFile& file, std::string& out, int width, int offset,
                            const std::string* source, int end) {
  const std::string& from = source ? *source : file.record;
  if (end < 0) end = file.recordLength;
  end = std::min(end, static_cast<int>(from.size()));
  if (offset < 0) offset = gLastGetEnd;
  gLastGetEnd = offset + width;
  std::string_view text;
  if (offset >= 0 && offset < end && width > 0) {
    text = std::string_view(from).substr(static_cast<std::size_t>(offset),
                                         static_cast<std::size_t>(std::min(width, end - offset)));
    text = text.substr(0, text.find('\0'));
  }
  if (file.quoteFlag) text = WithoutFieldQuotes(text);
  return GiveField(out, WithTrimFlags(file, text));
}

void PutRecordField(RecordFile& file, const std::string& text, int width, int offset,
                    std::string* target) {
  std::string& to = target ? *target : file.record;
  if (offset < 0) offset = gLastPutEnd;
  std::string value = text;
  if (file.padFlag && static_cast<int>(value.size()) < width)
    value.resize(static_cast<std::size_t>(width), ' ');
  for (int i = 0; i < width && i < static_cast<int>(value.size()); ++i)
    if (offset + i < static_cast<int>(to.size()))
      to[static_cast<std::size_t>(offset + i)] = value[i];
  gLastPutEnd = offset + width;
}

void SplitCommaFields(const std::string& line, int end, char separator, CommaFields& fields) {
  end = std::max(0, std::min(end, static_cast<int>(line.size())));
  fields.clear();
  int start = 0, stop = end;
  bool quoted = false;
  // Only a quote, the separator and a zero byte (which ends the line) matter.
  ForEachOf(FourBytes('\0', '"', separator, separator), line.data(), static_cast<std::size_t>(end),
            [&](std::size_t at) {
              char c = line[at];
              if (c == '\0') {
                stop = static_cast<int>(at);
                return false;
              }
              if (c == '"') quoted = !quoted;
              if (c == separator && !quoted) {
                fields.emplace_back(start, static_cast<int>(at));
                start = static_cast<int>(at) + 1;
              }
              return true;
            });
  fields.emplace_back(start, stop);
}

std::string& CommaFieldOf(RecordFile& file, std::string& out, const std::string& line,
                          const CommaFields& fields, int n) {
  std::string_view text;
  if (n >= 1 && n <= static_cast<int>(fields.size())) {
    auto [start, stop] = fields[static_cast<std::size_t>(n - 1)];
    text = std::string_view(line).substr(static_cast<std::size_t>(start),
                                         static_cast<std::size_t>(stop - start));
  }
  if (file.quoteFlag) text = WithoutCommaQuotes(text);
  return GiveField(out, WithTrimFlags(file, text));
}

std::string& GetCommaField(RecordFile& file, std::string& out, int n, char separator,
                           const std::string* source, int end) {
  const std::string& from = source ? *source : file.record;
  CommaFields fields;
  SplitCommaFields(from, end < 0 ? file.recordLength : end, separator, fields);
  return CommaFieldOf(file, out, from, fields, n);
}

std::string FormatReportLine(int width, const std::string& left, const std::string& centre,
                             const std::string& right) {
  auto w = static_cast<std::size_t>(std::max(0, width));
  std::string line(w, ' ');
  auto place = [&](const std::string& text, long at) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      long column = at + static_cast<long>(i);
      if (column >= 0 && column < static_cast<long>(w))
        line[static_cast<std::size_t>(column)] = text[i];
    }
  };
  auto ending = [&](const std::string& text) {
    return static_cast<long>(w) - static_cast<long>(text.size());
  };
  if (!right.empty()) {
    place(left, 0);
    place(centre, (static_cast<long>(w) - static_cast<long>(centre.size())) / 2);
    place(right, ending(right));
  } else if (!centre.empty()) {
    place(left, 0);
    place(centre, ending(centre));
  } else {
    place(left, (static_cast<long>(w) - static_cast<long>(left.size())) / 2);
  }
  return line;
}

// ---- Numbers ------------------------------------------------------------------------------------

double RoundTo(const RecordFile& file, double amount, int places) {
  double scale = kPowersOfTen[PlacesOf(file, places)];
  double scaled = amount * scale;
  // A hair towards the half keeps decimal halves (2.675) from falling short in binary.
  double nudged = scaled + (scaled >= 0 ? 1e-7 : -1e-7);
  return std::round(nudged) / scale;
}

std::string FormatAmount(const RecordFile& file, double amount, int places) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", kFormatPlaces, amount);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0" || text.empty()) text = "0";
  int wanted = places < 0 ? file.decimals : places;
  std::size_t point = text.find('.');
  int have = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  if (wanted > have) {
    if (point == std::string::npos) text += '.';
    text.append(static_cast<std::size_t>(wanted - have), '0');
  }
  return text;
}

namespace {

// The amount through its text: the digits of FormatAmount, right-aligned, two a byte.
std::string PackAmountText(const RecordFile& file, double amount, int width, int places) {
  std::string text = FormatAmount(file, amount, places);
  bool negative = !text.empty() && text[0] == '-';
  std::string digits;
  for (char c : text)
    if (IsDigit(c)) digits += c;
  auto capacity = static_cast<std::size_t>(std::max(1, 2 * width - 1));
  if (digits.size() > capacity) digits = digits.substr(digits.size() - capacity);
  digits.insert(0, capacity - digits.size(), '0');
  bool zero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
  std::string packed(static_cast<std::size_t>(width), '\0');
  // The last byte: the last digit and the sign; before it, two digits a byte.
  packed.back() = static_cast<char>((digits.back() - '0') << 4 | (negative && !zero ? 0xD : 0xF));
  for (int i = width - 2, d = static_cast<int>(capacity) - 2; i >= 0; --i, d -= 2)
    packed[static_cast<std::size_t>(i)] =
        static_cast<char>((digits[static_cast<std::size_t>(d - 1)] - '0') << 4 |
                          (digits[static_cast<std::size_t>(d)] - '0'));
  return packed;
}

}  // namespace

std::string ToPackedDecimal(const RecordFile& file, double amount, int width, int places) {
  std::string packed(static_cast<std::size_t>(std::max(width, 0)), '\0');
  if (PackExactInto(amount, width, places < 0 ? file.decimals : places, packed.data()))
    return packed;
  return PackAmountText(file, amount, width, places);
}

std::string FromPackedDecimal(const RecordFile& file, const std::string& packed, int width,
                              int places) {
  std::string digits;
  for (int i = 0; i < width; ++i) {
    auto byte = static_cast<unsigned char>(i < static_cast<int>(packed.size()) ? packed[i] : 0);
    digits += static_cast<char>('0' + (byte >> 4));
    if (i < width - 1) digits += static_cast<char>('0' + (byte & 0xF));
  }
  auto last = static_cast<unsigned char>(width > 0 && static_cast<int>(packed.size()) >= width
                                             ? packed[static_cast<std::size_t>(width - 1)]
                                             : 0x0F);
  int p = places < 0 ? file.decimals : places;
  if (p > 0 && p < static_cast<int>(digits.size()))
    digits.insert(digits.size() - static_cast<std::size_t>(p), ".");
  return ((last & 0xF) == 0xD ? "-" : "") + digits;
}

void PutPackedField(RecordFile& file, double amount, int width, int offset, int places,
                    std::string* target) {
  std::string& to = target ? *target : file.record;
  int p = PlacesOf(file, places);
  double rounded = RoundTo(file, amount, p);
  // A field that lies in the record takes the digits of an exact amount where it stands.
  if (offset >= 0 && offset + width <= static_cast<int>(to.size()) &&
      PackExactInto(rounded, width, p, to.data() + offset))
    return;
  std::string packed = ToPackedDecimal(file, rounded, width, p);
  for (int i = 0; i < width; ++i)
    if (offset + i < static_cast<int>(to.size()))
      to[static_cast<std::size_t>(offset + i)] = packed[i];
}

double GetPackedField(RecordFile& file, int width, int offset, int places,
                      const std::string* source) {
  const std::string& from = source ? *source : file.record;
  int p = PlacesOf(file, places);
  // A field that lies in the record is read where it stands; one cut by the record's end as
  // zeros past it.
  bool inRecord = offset >= 0 && offset + width <= static_cast<int>(from.size());
  std::string cut;
  if (!inRecord) {
    for (int i = 0; i < width; ++i)
      cut += offset + i < static_cast<int>(from.size()) ? from[static_cast<std::size_t>(offset + i)]
                                                        : '\0';
  }
  const char* packed = inRecord ? from.data() + offset : cut.data();
  double value = 0;
  if (UnpackUnits(packed, width, p, value)) return value;
  return TextNumber(FromPackedDecimal(
      file, std::string(packed, static_cast<std::size_t>(std::max(width, 0))), width, p));
}

double TextNumber(const std::string& text) {
  double value = 0;
  if (PlainDecimal(TrimmedLeft(TrimmedRight(text)), value)) return value;
  return std::strtod(Trim(text).c_str(), nullptr);
}

// ---- Validation ---------------------------------------------------------------------------------

int ValidateField(RecordFile&, std::string& text, const std::string& type, int maxLength,
                  const std::string& validList, bool upperCase) {
  char kind = type.empty() ? ' ' : UpperAscii(type[0]);  // the type letters are ASCII
  bool tooLong = static_cast<int>(text.size()) > maxLength;
  switch (kind) {
    case 'K':
    case 'T':
    case 'U':
    case 'V':
      text = UpperCase(std::move(text));
      if (tooLong) return FieldMessage(ExceedsLengthMessage(text, maxLength), 1);
      break;
    case 'S':
      if (upperCase) text = UpperCase(std::move(text));
      if (tooLong) {
        int written = FieldMessage(
            text + " TRUNCATED: Exceeds Maximum Field Length of " + std::to_string(maxLength), 0);
        if (written != 0) return written;
      }
      break;
    default:
      break;
  }
  std::string message;
  switch (kind) {
    case 'D':
    case 'N':
      message = CheckAmount(text, maxLength);
      break;
    case 'K':
      message = CheckKey(text);
      break;
    case 'T':
      AlignCode(text, maxLength);
      break;
    case 'V':
      message = CheckChoice(text, maxLength, validList);
      break;
    default:
      break;
  }
  return message.empty() ? 0 : FieldMessage(message, 1);
}
