// Packed decimal amounts as the engine writes and reads them: the bytes of a table of amounts
// (negative zero, 13-digit amounts, dollar-rounded amounts with their carry, rounding halves),
// and the same bytes and numbers as the amounts' texts give, which is how the format is defined:
// FormatAmount's digits packed two a byte, and the number the unpacked text denotes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "importer/FieldText.h"

namespace {

// The packing by its definition: the digits of the amount's text, the last 2 x width - 1 of
// them, right-aligned, two a byte, the sign D for a negative amount whose digits are not all 0.
std::string PackedFromText(const RecordFile& file, double amount, int width, int places) {
  std::string text = FormatAmount(file, amount, places), digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  auto count = static_cast<std::size_t>(2 * width - 1);
  if (digits.size() > count) digits.erase(0, digits.size() - count);
  digits.insert(0, count - digits.size(), '0');
  bool negative = text[0] == '-' && digits.find_first_not_of('0') != std::string::npos;
  std::string packed;
  for (std::size_t i = 0; i + 1 < count; i += 2)
    packed += static_cast<char>((digits[i] - '0') << 4 | (digits[i + 1] - '0'));
  packed += static_cast<char>((digits.back() - '0') << 4 | (negative ? 0xD : 0xF));
  return packed;
}

// The number by its definition: the unpacked text read as a number.
double NumberFromText(const RecordFile& file, const std::string& packed, int places) {
  return TextNumber(FromPackedDecimal(file, packed, static_cast<int>(packed.size()), places));
}

// Bit for bit, so that -0 and 0 differ.
bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(PackedAmountsTest, TableOfAmountsWrittenAndReadBack) {
  RecordFile file;
  struct Case {
    double amount;
    int places;
    std::string packed;
    double read;  // what reading the field back gives
  };
  const std::vector<Case> cases = {
      {0, 2, Bytes({0, 0, 0, 0, 0, 0, 0x0F}), 0},
      {-0.0, 2, Bytes({0, 0, 0, 0, 0, 0, 0x0F}), 0},
      {-0.0, 0, Bytes({0, 0, 0, 0, 0, 0, 0x0F}), 0},
      {-0.004, 2, Bytes({0, 0, 0, 0, 0, 0, 0x0F}), 0},  // rounds to -0: positive zero
      {0.01, 2, Bytes({0, 0, 0, 0, 0, 0, 0x1F}), 0.01},
      {-0.01, 2, Bytes({0, 0, 0, 0, 0, 0, 0x1D}), -0.01},
      {1234.5, 2, Bytes({0, 0, 0, 0x01, 0x23, 0x45, 0x0F}), 1234.5},
      {-984.56, 2, Bytes({0, 0, 0, 0, 0x98, 0x45, 0x6D}), -984.56},
      {2.675, 2, Bytes({0, 0, 0, 0, 0, 0x26, 0x8F}), 2.68},  // the half goes up
      {-2.5, 0, Bytes({0, 0, 0, 0, 0, 0, 0x3D}), -3},        // away from zero
      {8589934591.99, 2, Bytes({0x08, 0x58, 0x99, 0x34, 0x59, 0x19, 0x9F}), 8589934591.99},
      {-9999999999.99, 2, Bytes({0x09, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9D}), -9999999999.99},
      // 13 digits, with cents and dollar rounded; and 14, of which the last 13 are kept.
      {99999999999.99, 2, Bytes({0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9F}), 99999999999.99},
      {-12345678901.23, 2, Bytes({0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x3D}), -12345678901.23},
      {9000000000.12, 2, Bytes({0x09, 0x00, 0x00, 0x00, 0x00, 0x01, 0x2F}), 9000000000.12},
      {123456789012.34, 2, Bytes({0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x4F}), 23456789012.34},
      {999999999999.0, 0, Bytes({0x09, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9F}), 999999999999.0},
      {-9999999999999.0, 0, Bytes({0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9D}), -9999999999999.0},
      // A dollar-rounded entity's amounts after the carry (0.4 three times gives 0, 1, 0), and a
      // negative amount rounded to nothing: -1 x 0.
      {1.0, 0, Bytes({0, 0, 0, 0, 0, 0, 0x1F}), 1},
      {-0.4, 0, Bytes({0, 0, 0, 0, 0, 0, 0x0F}), 0},
      {-0.5, 0, Bytes({0, 0, 0, 0, 0, 0, 0x1D}), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " with " << c.places << " places");
    std::string record(10, ' ');
    PutPackedField(file, c.amount, 7, 2, c.places, &record);
    EXPECT_EQ(record.substr(2, 7), c.packed);
    EXPECT_EQ(record.substr(0, 2) + record.substr(9), "   ") << "nothing outside the field";
    EXPECT_TRUE(SameDouble(GetPackedField(file, 7, 2, c.places, &record), c.read + 0.0));
  }
}

// A field that runs past the end of the record takes as many bytes of the packing as lie in it,
// and reads as if zero bytes followed the record (fields within it are read where they stand).
TEST(PackedAmountsTest, AFieldCutByTheRecordEndTakesItsFirstBytes) {
  RecordFile file;
  for (double amount : {-984.56, 1234.5, 9000000000.12}) {
    SCOPED_TRACE(amount);
    std::string whole(10, ' '), cut(5, ' ');
    PutPackedField(file, amount, 7, 2, 2, &whole);
    PutPackedField(file, amount, 7, 2, 2, &cut);
    EXPECT_EQ(cut, whole.substr(0, 5));
    std::string padded = cut + std::string(4, '\0');
    EXPECT_TRUE(
        SameDouble(GetPackedField(file, 7, 2, 2, &cut), GetPackedField(file, 7, 2, 2, &padded)));
  }
}

// Every cent from -2,000.00 to 2,000.00, amounts up to 2^33 and the dollar-rounded range, at
// the places the entities use and at the others FormatAmount knows: the bytes the text gives.
// (From 2^33 on, an amount with decimals has more digits in its text than it was rounded to: the
// table above holds those to their own digits.)
TEST(PackedAmountsTest, AmountsPackAsTheirTextsDo) {
  RecordFile file;
  std::vector<std::pair<double, int>> amounts;
  for (int cents = -200000; cents <= 200000; ++cents) amounts.push_back({cents / 100.0, 2});
  uint64_t x = 88172645463325252u;  // xorshift: a fixed spread of large amounts
  for (int i = 0; i < 200000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    int places = static_cast<int>(x % 7);
    double scale = std::pow(10.0, places), limit = 8589934592.0 * scale;
    double units = static_cast<double>(x >> 11) / 9007199254740992.0 * limit;
    double amount = std::round(units) / scale * (x & 1 ? -1 : 1);
    amounts.push_back({amount, places});
  }
  for (double whole : {0.0, 1.0, 7.0, 4294967296.0, 8589934591.0, 999999999999.0, 9999999999999.0})
    for (double sign : {1.0, -1.0}) amounts.push_back({sign * whole, 0});
  // Amounts that are not rounded to their places, and places beyond six: as their texts give.
  for (double amount : {1.005, -0.0078125, 0.0078125, 2.5e-7, 1e-6, -123.456789, 1e20, 1e-300})
    for (int places : {0, 2, 6, 7, 8}) amounts.push_back({amount, places});
  for (int width : {1, 7, 8}) {
    for (const auto& [amount, places] : amounts) {
      std::string packed = ToPackedDecimal(file, amount, width, places);
      ASSERT_EQ(packed, PackedFromText(file, amount, width, places))
          << amount << " with " << places << " places in " << width << " bytes";
    }
  }
}

// Every packed value reads as its text does, bit for bit: digits, signs F, D and others, the
// half-bytes 10 to 15 (characters after "9" that end the number), negative zero, and places that
// leave no digit before the point.
TEST(PackedAmountsTest, FieldsReadAsTheirTextsDo) {
  RecordFile file;
  std::vector<std::string> fields;
  for (int byte = 0; byte < 256; ++byte) fields.push_back(std::string(1, static_cast<char>(byte)));
  uint64_t x = 2463534242u;
  auto next = [&x] { return x ^= x << 13, x ^= x >> 7, x ^= x << 17; };
  for (int i = 0; i < 100000; ++i) {
    bool digitsOnly = i % 4 != 0;  // else any half-bytes
    std::string field(1 + next() % 8, '\0');
    for (char& byte : field) {
      int high = static_cast<int>(next() % 16), low = static_cast<int>(next() % 16);
      if (digitsOnly) high %= 10, low %= 10;
      byte = static_cast<char>(high << 4 | low);
    }
    if (digitsOnly) field.back() = static_cast<char>((field.back() & 0xF0) | "\x0C\x0D\x0F"[i % 3]);
    fields.push_back(field);
  }
  fields.push_back(Bytes({0, 0, 0, 0, 0, 0, 0x0D}));  // -0
  fields.push_back(Bytes({0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9D}));
  fields.push_back(Bytes({0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x9D}));
  for (const std::string& field : fields) {
    for (int places = 0; places <= 8; ++places) {
      double read = GetPackedField(file, static_cast<int>(field.size()), 0, places, &field);
      ASSERT_TRUE(SameDouble(read, NumberFromText(file, field, places)))
          << testing::PrintToString(field) << " with " << places << " places: " << read;
    }
  }
}

}  // namespace
