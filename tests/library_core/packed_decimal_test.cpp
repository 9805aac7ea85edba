// Packed decimal: the byte layout both ways, signs, odd and even digit counts.
#include <gtest/gtest.h>

#include <string>

#include "library/ZHPDPACK.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(PackedDecimal, Pack) {
  struct Case {
    const char* number;
    std::string packed;
    const char* numberAfter;  // the signs are taken off in place
  } cases[] = {
      {"0000000000000", Bytes({0, 0, 0, 0, 0, 0, 0x0F}), "0000000000000"},
      {"-12", Bytes({0x01, 0x2D}), "12"},
      {"12-", Bytes({0x01, 0x2D}), "12"},
      {"+12", Bytes({0x01, 0x2F}), "12"},
      {"", Bytes({0x0F}), ""},
      {"123", Bytes({0x12, 0x3F}), "123"},          // odd digit count: pairs fill exactly
      {"1234", Bytes({0x01, 0x23, 0x4F}), "1234"},  // even: the first byte's high half is 0
      {"-5", Bytes({0x5D}), "5"},
      {"-0", Bytes({0x0D}), "0"},
  };
  for (const auto& c : cases) {
    std::string number = c.number, packed;
    PackDecimal(number, packed);
    EXPECT_EQ(packed, c.packed) << c.number;
    EXPECT_EQ(number, c.numberAfter) << c.number;
  }
}

TEST(PackedDecimal, Unpack) {
  struct Case {
    std::string packed;
    const char* number;
  } cases[] = {
      {Bytes({0x01, 0x2D}), "-012"},
      {Bytes({0x0F}), "0"},
      {Bytes({0x0D}), "-0"},
      {Bytes({0x12, 0x3C}), "123"},  // sign C counts as positive
      {Bytes({0xAB, 0xFF}), ":;?"},  // half-bytes above 9 come out as ":" to "?"
      {Bytes({0, 0, 0, 0, 0x01, 0x23, 0x4F}), "0000000001234"},
  };
  for (const auto& c : cases) {
    std::string packed = c.packed, number = "junk";
    UnpackDecimal(packed, number);
    EXPECT_EQ(number, c.number);
  }
  std::string empty, number;
  UnpackDecimal(empty, number);
  EXPECT_EQ(number, "0");
  EXPECT_EQ(empty, Bytes({0x0F}));  // the caller's variable becomes positive zero
}

TEST(PackedDecimal, RoundTripOfAmounts) {
  for (const char* amount : {"0000000012345", "-0000000012345", "9999999999999"}) {
    std::string number = amount, packed, back;
    PackDecimal(number, packed);
    ASSERT_EQ(packed.size(), 7u);
    UnpackDecimal(packed, back);
    EXPECT_EQ(back, amount);
  }
}

}  // namespace
