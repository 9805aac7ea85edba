// Packed decimal conversions to and from digit strings.
#include "library/ZHPDPACK.h"

namespace {

constexpr unsigned char kPositive = 0x0F;
constexpr unsigned char kNegative = 0x0D;

unsigned char LowBits(char c) {
  return static_cast<unsigned char>(c) & 0x0F;
}

// Removes `sign` from the front and then from the end; true when either was there.
bool StripSign(std::string& number, char sign) {
  bool found = false;
  if (!number.empty() && number.front() == sign) number.erase(0, 1), found = true;
  if (!number.empty() && number.back() == sign) number.pop_back(), found = true;
  return found;
}

}  // namespace

void PackDecimal(std::string& number, std::string& packed) {
  StripSign(number, '+');
  bool negative = StripSign(number, '-');
  std::string digits = number.empty() ? std::string("0") : number;
  packed.assign(
      1, static_cast<char>(LowBits(digits.back()) << 4 | (negative ? kNegative : kPositive)));
  // Pairs from the second-to-last character leftwards; a lone first digit gets a 0 high half.
  for (size_t end = digits.size() - 1; end > 0; end -= std::min<size_t>(2, end)) {
    unsigned char low = LowBits(digits[end - 1]);
    unsigned char high = end >= 2 ? LowBits(digits[end - 2]) : 0;
    packed.insert(packed.begin(), static_cast<char>(high << 4 | low));
  }
}

void UnpackDecimal(std::string& packed, std::string& number, int /*spare*/) {
  if (packed.empty()) packed.assign(1, static_cast<char>(kPositive));
  number.clear();
  for (size_t i = 0; i < packed.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(packed[i]);
    number += static_cast<char>('0' + (byte >> 4));
    if (i + 1 < packed.size()) number += static_cast<char>('0' + (byte & 0x0F));
  }
  if ((static_cast<unsigned char>(packed.back()) & 0x0F) == kNegative) number = "-" + number;
}
