// The client file as a practice gets it: lines of any length read whole and numbered as the file
// numbers them, fields found past the ruler's columns only where the data type allows it.
#include <gtest/gtest.h>

#include "tests/importer/import_fixture.h"

namespace tbimport {
namespace {

// Comma delimited: account in field 1, description 2, balance 3 (current) and 4 (prior).
const std::vector<SlotPositions> kCommaAccounts = {
    {1, 1, -99, -99, -99}, {2, 2, -99, -99, -99}, {4, 3, -99, 4, -99}};

class ClientTextTest : public ImportTest {
 protected:
  void Prepare(char dataType, const std::vector<SlotPositions>& format,
               const std::vector<std::string>& lines) {
    CreateEntity({});
    Options options;
    options.dataType = dataType;
    WriteOptions(options);
    WriteFormat(kKindAccounts, dataType, format);
    WriteClient(lines);
  }
  // The "Line #" heading of an entry: the line's number in the file and its first 77 characters.
  bool Heading(int number, const std::string& line) {
    return ListingHas("\r\nLine #" + std::to_string(number) + ":  " + line.substr(0, 77) + "\r\n");
  }
};

TEST_F(ClientTextTest, ALongCommaLineIsOneLineAndLinesKeepTheirNumbers) {
  // Line 2 holds "9999,Bogus,..." from its 255th character on; line 3 a description of 300.
  std::string head = "2000,Rent,250.00,200.00,";
  std::string rent = head + std::string(254 - head.size(), ' ') + "9999,Bogus,5.00,6.00";
  std::string longName(300, 'N');
  std::string office = "3000,\"" + longName + "\",30.00,40.00";
  std::string bad = "4000,Bad amount,x,1.00";
  Prepare('C', kCommaAccounts, {"1000,Cash,100.00,90.00", rent, office, "", bad});

  tbtest::RunResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  Account rentAccount = AccountOf("2000");
  EXPECT_DOUBLE_EQ(rentAccount.current, 250.00);
  EXPECT_DOUBLE_EQ(rentAccount.prior, 200.00);
  EXPECT_TRUE(EntityRecord("BA9999").empty()) << "the tail of a line is no account of its own";
  Account officeAccount = AccountOf("3000");
  EXPECT_EQ(officeAccount.description, longName.substr(0, 35));
  EXPECT_DOUBLE_EQ(officeAccount.current, 30.00) << "the amounts after a long description";
  EXPECT_DOUBLE_EQ(officeAccount.prior, 40.00);
  EXPECT_TRUE(Heading(3, office)) << Listing();
  EXPECT_TRUE(ListingHas("* * " + longName + " TRUNCATED: Exceeds Maximum Field Length of 35"));
  EXPECT_TRUE(Heading(5, bad)) << "the blank line 4 counts too\n" << Listing();
  EXPECT_TRUE(ListingHas("* * LINE NOT IMPORTED: Field 'x' Does not pass edit"));
  EXPECT_TRUE(EntityRecord("BA4000").empty());
}

TEST_F(ClientTextTest, FixedColumnsEndAtTheRulersLastColumn) {
  // Account 1-10, balance 49-60, prior balance from 62 to the end of the line (no End).
  std::string reaching = Columns({{1, "2000"}, {49, "3.00"}, {62, "4.00"}, {255, "x"}});
  Prepare('F', {{1, 1, 10, -99, -99}, {4, 49, 60, 62, 0}},
          {Columns({{1, "1000"}, {49, "12.00"}, {62, "7.00"}, {256, "5000"}, {303, "99.00"}}),
           reaching});

  tbtest::RunResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  Account first = AccountOf("1000");
  EXPECT_DOUBLE_EQ(first.current, 12.00);
  EXPECT_DOUBLE_EQ(first.prior, 7.00) << "what lies past column 255 is not read";
  EXPECT_TRUE(EntityRecord("BA5000").empty()) << "nor is it a line of its own";
  EXPECT_TRUE(Heading(2, reaching)) << Listing();
  EXPECT_TRUE(ListingHas("* * LINE NOT IMPORTED: Field '4.00")) << "column 255 is in the field";
  EXPECT_TRUE(EntityRecord("BA2000").empty());
}

}  // namespace
}  // namespace tbimport
