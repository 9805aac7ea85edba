// The YKC map import and the account import through a map: entries created and updated, codes
// checked against the YKC table, translate keys looked up.
#include <gtest/gtest.h>

#include "tests/importer/import_fixture.h"

namespace tbimport {
namespace {

// Finds the map entry of a translate key among the saved records. An entry is 51 bytes long: its
// 17-byte key stands at offset 4, the YKC at 21 (5 bytes) and the alt code at 26 (3 bytes). The
// empty string means no such entry, which is how the tests show that a line wrote nothing.
std::string MapEntry(const std::vector<std::string>& records, const std::string& key) {
  std::string wanted = "KF" + key;
  // Blanks fill out a short key, so the compare covers all 17 bytes and a key's beginning alone
  // never matches.
  wanted.resize(17, ' ');
  // The length is tested before the compare, so that no record too short for offset 4 reaches it.
  for (const std::string& r : records)
    if (r.size() == 51 && r.compare(4, 17, wanted) == 0) return r;
  return "";
}

class MapTest : public ImportTest {};

TEST_F(MapTest, MapImportCreatesAndUpdatesEntries) {
  Entity entity;
  CreateEntity(entity);
  CreateMap({{"000000000002000", "00100", "007"}});
  Options options;
  options.kind = kKindMap;
  options.mapName = kMapName;
  WriteOptions(options);
  // Translate key 1-10, YKC 12-18, alt code 20-22.
  WriteFormat(kKindMap, 'F', {{1, 1, 10, 0, 0}, {2, 12, 18, 0, 0}, {3, 20, 22, 0, 0}});
  // One line for each outcome: a new key, the key already on file, a YKC too long for its five
  // bytes (the format's columns 12-18 let seven through), a YKC the table lacks, and a line with
  // no translate key.
  WriteClient({Columns({{1, "1000"}, {12, "200"}, {20, "5"}}),
               Columns({{1, "2000"}, {12, "00300"}, {20, "000"}}),
               Columns({{1, "3000"}, {12, "1234567"}}), Columns({{1, "4000"}, {12, "99999"}}),
               Columns({{12, "00400"}})});

  tbtest::RunResult run = Import("Tab Enter");  // Continue on "Invalid YKC(s)"
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<std::string> map = Records(kMapFile);
  // Short codes are filled with zeros on the left: key 1000 becomes 15 digits, YKC 200 becomes
  // 00200 and alt code 5 becomes 005, so the eight bytes read 00200005.
  std::string added = MapEntry(map, "000000000001000");
  ASSERT_FALSE(added.empty());
  EXPECT_EQ(Text(added, 21, 8), "00200005");
  EXPECT_EQ(Text(added, 29, 22), std::string(22, ' '));
  EXPECT_EQ(Text(MapEntry(map, "000000000002000"), 21, 8), "00300007")
      << "the YKC is updated; alt code 000 keeps the stored one";
  EXPECT_TRUE(MapEntry(map, "000000000003000").empty()) << "a YKC failing its check";
  EXPECT_TRUE(
      ListingHas("* * LINE NOT IMPORTED: Field '1234567' Exceeds Maximum Field Length of 5"));
  EXPECT_TRUE(ListingHas("* * Invalid YKC 99999"));
  EXPECT_EQ(Text(MapEntry(map, "000000000004000"), 21, 5), "99999") << "written after Continue";
  // The entries of 1000, 2000 and 4000 account for three records and one other record makes four;
  // an entry for the last line would make five.
  EXPECT_EQ(map.size(), 4u) << "a line without its translate key writes nothing";
  EXPECT_EQ(Text(MiscRecord(), 35, 1), " ");
}

TEST_F(MapTest, ATranslateKeyAnEarlierLineImportedIsListed) {
  // A map entry on file is updated with or without the overwrite option, so the later line of a
  // key that two lines bring replaces the earlier one's either way.
  const std::vector<std::string> lines = {Columns({{1, "1000"}, {12, "00200"}, {20, "005"}}),
                                          Columns({{1, "2000"}, {12, "00300"}, {20, "006"}}),
                                          Columns({{1, "1000"}, {12, "00100"}, {20, "000"}})};
  for (bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "overwrite" : "no overwrite");
    CreateEntity({});
    CreateMap({});
    Options options;
    options.kind = kKindMap;
    options.mapName = kMapName;
    options.overwrite = overwrite;
    WriteOptions(options);
    WriteFormat(kKindMap, 'F', {{1, 1, 10, 0, 0}, {2, 12, 18, 0, 0}, {3, 20, 22, 0, 0}});
    WriteClient(lines);
    ASSERT_EQ(Import().exitCode, 0);

    EXPECT_EQ(ListingEntries(),
              (std::vector<std::string>{
                  "Line #3:  " + lines[2],
                  "* * Translate Key 000000000001000 also on line 1: its values replace that "
                  "line's"}));
    std::vector<std::string> map = Records(kMapFile);
    EXPECT_EQ(Text(MapEntry(map, "000000000001000"), 21, 8), "00100005")
        << "line 3's YKC; its alt code 000 keeps line 1's";
    EXPECT_EQ(Text(MapEntry(map, "000000000002000"), 21, 8), "00300006");
  }
}

TEST_F(MapTest, AccountImportTranslatesKeysThroughTheMap) {
  Entity entity;
  CreateEntity(entity);
  CreateMap({{"000000000001000", "00200", "005"}});
  Options options;
  options.mapName = kMapName;
  WriteOptions(options);
  // Account 1-10, translate key 12-26, balance 28-39.
  WriteFormat(kKindAccounts, 'F', {{1, 1, 10, -99, -99}, {3, 12, 26, -99, -99}, {4, 28, 39, 0, 0}});
  // The map holds 1000 but not 5555, so only the second account is left without a YKC. It is still
  // written, with five blanks as its YKC and its balance intact.
  WriteClient({Columns({{1, "ACC1"}, {12, "1000"}, {28, "10.00"}}),
               Columns({{1, "ACC2"}, {12, "5555"}, {28, "20.00"}})});

  tbtest::RunResult run = Import("Tab Enter");  // Continue on "Invalid YKC(s)"
  ASSERT_EQ(run.exitCode, 0) << run.err;

  Account first = AccountOf("ACC1");
  EXPECT_EQ(first.ykc, "00200");
  EXPECT_EQ(first.altCurrent, "005") << "the map's alt code";
  Account second = AccountOf("ACC2");
  EXPECT_EQ(second.ykc, "     ");
  EXPECT_DOUBLE_EQ(second.current, 20.00);
  EXPECT_TRUE(
      ListingHas("Line #2:  ACC2       5555            20.00\r\n"
                 "* * No match in YKC MAP for Translate Key 000000000005555\r\n"
                 "* * Invalid YKC      \r\n"))
      << "two entries about one line share its heading\n"
      << Listing();
}

}  // namespace
}  // namespace tbimport
