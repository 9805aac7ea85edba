// The table of imported codes against std::unordered_map: the same lines found for the same
// codes, whatever their length or bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "importer/ImportedLines.h"

namespace {

// Codes that differ from each other only at their ends, in their length or in bytes a text
// comparison could stop at: each its own code.
const std::vector<std::string> kNearCodes = {
    "",
    std::string(1, '\0'),
    std::string(2, '\0'),
    " ",
    "1200",
    "1200 ",
    "1200  ",
    " 1200",
    std::string("1200\0", 5),
    std::string("12\0"
                "00",
                5),
    "1201",
    std::string(ImportedLines::kInlineBytes, '7'),
    std::string(ImportedLines::kInlineBytes - 1, '7'),
    std::string(ImportedLines::kInlineBytes + 1, '7'),
    std::string(ImportedLines::kInlineBytes, '7') + std::string(1, '\0'),
    std::string(40, 'x'),
    std::string(40, 'x') + "y",
    std::string(39, 'x') + "y",
};

void ExpectSameLines(const ImportedLines& table, const std::unordered_map<std::string, long>& map,
                     const std::vector<std::string>& codes) {
  ASSERT_EQ(table.size(), map.size());
  for (const std::string& code : codes) {
    auto expected = map.find(code);
    const long* found = table.Find(code);
    if (expected == map.end()) {
      EXPECT_EQ(found, nullptr) << '"' << code << "\" of " << code.size() << " bytes";
    } else {
      ASSERT_NE(found, nullptr) << '"' << code << "\" of " << code.size() << " bytes";
      EXPECT_EQ(*found, expected->second) << '"' << code << '"';
    }
  }
}

TEST(ImportedLinesTest, CodesThatDifferOnlyAtTheirEndsAreEachTheirOwn) {
  ImportedLines table;
  std::unordered_map<std::string, long> map;
  ExpectSameLines(table, map, kNearCodes);
  for (std::size_t i = 0; i < kNearCodes.size(); ++i) {
    table.Set(kNearCodes[i], static_cast<long>(i) + 1);
    map[kNearCodes[i]] = static_cast<long>(i) + 1;
    ExpectSameLines(table, map, kNearCodes);
  }
  // A later line replaces the earlier one's, through Set or through the line Find gives.
  table.Set("", 100);
  map[""] = 100;
  *table.Find(kNearCodes.back()) = 200;
  map[kNearCodes.back()] = 200;
  ExpectSameLines(table, map, kNearCodes);
}

// A random run of codes of every length up to past the inline bytes, many of them repeated, over
// enough of them that the table grows many times: each step found as the map finds it.
TEST(ImportedLinesTest, ARandomRunFindsWhatTheMapFinds) {
  std::mt19937 random(20261229);
  std::vector<std::string> codes;
  for (int i = 0; i < 6000; ++i) {
    std::string code(random() % (2 * ImportedLines::kInlineBytes + 4), ' ');
    for (char& c : code) c = static_cast<char>("0123456789 A\0\xFF"[random() % 15]);
    codes.push_back(code);
  }
  ImportedLines table;
  std::unordered_map<std::string, long> map;
  std::vector<std::string> asked;
  for (long line = 1; line <= 20000; ++line) {
    const std::string& code = codes[random() % codes.size()];
    asked.push_back(code);
    EXPECT_EQ(table.Find(code) != nullptr, map.count(code) == 1) << line;
    table.Set(code, line);
    map[code] = line;
  }
  asked.push_back("never imported");
  ExpectSameLines(table, map, codes);
  ExpectSameLines(table, map, asked);
}

}  // namespace
