// The Great Plains direct import: account numbers from the segments, balances from the
// beginning balance and the period amounts, the year option, existing accounts.
#include <gtest/gtest.h>

#include "tests/importer/import_fixture.h"

namespace tbimport {
namespace {

// Builds a ledger file of 218-byte records, runs the importer on it with data type 'G', and checks
// the entity's accounts, its balance totals and the listing. Three tests create an entity and then
// call Run, which writes ledger and options before it starts the program; the last test leaves the
// ledger out. The entity comes first because its old accounts and totals are the starting point of
// the expected values.
constexpr char kLedgerFile[] = "C:\\TB\\DATA\\GLACCT.DAT";
// Key positions count from 1: 12 is offset 11, the 30-character description, and 2 is offset 1,
// where the first segment and three 16-bit words fill 7 bytes.
const char kLedgerDescription[] = "record 218\nkey 12 30 string duplicates\nkey 2 7 string\n";

// Amounts are whole cents: -12345 is -123.45.
struct LedgerAccount {
  char segment1;
  int segment2, segment3, segment4;
  std::string description;
  long long beginningCents;
  std::vector<long long> periodCents;
};

std::string LedgerRecord(const LedgerAccount& a) {
  std::string r(218, '\0');
  r[1] = a.segment1;
  // Low byte first: 1200 (0x04B0) is stored as B0 04. Just 16 bits are kept, so a segment must lie
  // in 0 to 65535.
  auto word = [&](std::size_t at, int value) {
    r[at] = static_cast<char>(value & 0xFF);
    r[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  word(2, a.segment2);
  word(4, a.segment3);
  word(6, a.segment4);
  std::string description = a.description;
  // Exactly 30 bytes must go in, or the fields behind would shift and the record length change.
  description.resize(30, ' ');
  r.replace(11, 30, description);
  r.replace(57, 8, Packed(static_cast<double>(a.beginningCents), 0, 8));
  // Periods missing from the vector are written as zero and those past the thirteenth are ignored.
  // The last field starts at 65 + 8 * 12 = 161.
  for (int p = 0; p < 13; ++p) {
    long long cents = p < static_cast<int>(a.periodCents.size()) ? a.periodCents[p] : 0;
    r.replace(65 + 8 * static_cast<std::size_t>(p), 8, Packed(static_cast<double>(cents), 0, 8));
  }
  return r;
}

class DirectTest : public ImportTest {
 protected:
  // A failed ASSERT_EQ leaves Run but not the calling test, which goes on to its own checks.
  void Run(char years, bool overwrite, const std::vector<LedgerAccount>& ledger,
           const std::string& keys = "") {
    std::vector<std::string> records;
    for (const LedgerAccount& a : ledger) records.push_back(LedgerRecord(a));
    CreateFile(tree, kLedgerFile, kLedgerDescription, records);
    Options options;
    options.dataType = 'G';
    options.file = "GLACCT.DAT";
    options.greatPlainsYear = years;
    options.overwrite = overwrite;
    WriteOptions(options);
    tbtest::RunResult run = Import(keys);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
};

// Cash is -123.45 + 1.00 + 2.00 = -120.45 and lands in the credit totals as a positive amount;
// Sales adds 50.00 to the debits. The 999.00 of the existing account reaches no total, since
// overwrite is off.
TEST_F(DirectTest, LedgerAccountsBecomeEntityAccounts) {
  Entity entity;
  entity.accounts = {{"1-001-0001-001", "KEPT", "", "", "", 5, 6}};
  entity.currentDebits = 5;
  entity.priorDebits = 6;
  CreateEntity(entity);
  Run('B', false,
      {{'1', 40, 1200, 5, "Cash", -12345, {100, 200}},
       {'1', 256, 0, 7, "Sales", 5000, {}},
       {'1', 1, 1, 1, "Existing", 99900, {}}});

  Account cash = AccountOf("1-040-1200-005");
  EXPECT_EQ(cash.description, "Cash");
  EXPECT_DOUBLE_EQ(cash.prior, -123.45) << "the beginning balance";
  EXPECT_DOUBLE_EQ(cash.current, -120.45) << "the beginning balance and the periods";
  EXPECT_EQ(cash.altCurrent, "   ") << "no alt codes";
  Account sales = AccountOf("1-256-0000-007");
  EXPECT_DOUBLE_EQ(sales.current, 50.00);
  Account kept = AccountOf("1-001-0001-001");
  EXPECT_EQ(kept.description, "KEPT");
  EXPECT_DOUBLE_EQ(kept.current, 5);

  std::string misc = MiscRecord();
  EXPECT_DOUBLE_EQ(Unpacked(misc, 78), 5 + 50);  // current debits
  EXPECT_DOUBLE_EQ(Unpacked(misc, 92), 120.45);  // current credits
  EXPECT_DOUBLE_EQ(Unpacked(misc, 85), 6 + 50);  // prior debits
  EXPECT_DOUBLE_EQ(Unpacked(misc, 99), 123.45);  // prior credits
  EXPECT_EQ(Text(misc, 35, 1), " ");
  EXPECT_FALSE(ListingHas("Line #")) << "a direct import has no line headings";
}

TEST_F(DirectTest, CurrentYearOnlyKeepsThePriorBalances) {
  Entity entity;
  entity.accounts = {{"1-040-1200-005", "OLD", "", "", "", 1, 2}};
  entity.currentDebits = 1;
  entity.priorDebits = 2;
  CreateEntity(entity);
  // Current becomes 10.00 + 5.00 = 15.00, while the prior balance and the prior debits total keep
  // their 2.
  Run('C', true, {{'1', 40, 1200, 5, "Cash", 1000, {500}}});
  Account cash = AccountOf("1-040-1200-005");
  EXPECT_EQ(cash.description, "Cash");
  EXPECT_DOUBLE_EQ(cash.current, 15.00);
  EXPECT_DOUBLE_EQ(cash.prior, 2) << "the prior year is not imported";
  EXPECT_DOUBLE_EQ(Unpacked(MiscRecord(), 85), 2);
}

TEST_F(DirectTest, RecordsWhoseAccountDoesNotFitOrWhoseAmountIsOutOfRangeAreNotImported) {
  CreateEntity({});
  Run('B', false,
      {{'1', 9999, 30000, 9999, "Too wide", 100, {}},
       {'1', 9999, 30000, 9998, "Would merge", 200, {}},
       {'1', 40000, 1, 2, "Wide segment 2", 300, {}},
       {'1', 1, 32768, 1, "Unsigned", 400, {}},
       {'1', 1, 1, 9, "Out of range", 2000000000000LL, {}},
       {'1', 1, 1, 8, "After", 500, {}}},
      "Tab Enter");  // Continue on the range question

  // These numbers have 17, 17 and 16 characters against a limit of 15. Cut to 15, the first two
  // would both read 1-9999-30000-99. By contrast 1-001-32768-001 has exactly 15 and is imported.
  for (const char* account : {"1-9999-30000-9999", "1-9999-30000-9998", "1-40000-0001-002"})
    EXPECT_TRUE(ListingHas(std::string("* * LINE NOT IMPORTED: Field '") + account +
                           "' Exceeds Maximum Field Length of 15"))
        << account << "\n"
        << Listing();
  std::vector<std::string> accounts = EntityRecords("BA");
  ASSERT_EQ(accounts.size(), 2u) << "only the accounts that fit, in range";
  Account unsigned16 = AccountOf("1-001-32768-001");
  EXPECT_EQ(unsigned16.description, "Unsigned") << "segments are unsigned 16-bit numbers";
  EXPECT_DOUBLE_EQ(unsigned16.prior, 4.00);
  EXPECT_TRUE(
      ListingHas("* * LINE NOT IMPORTED: Account Balance too large or out of range for "
                 "Acct #1-001-0001-009"));
  EXPECT_TRUE(EntityRecord("BA1-001-0001-009").empty()) << "not imported after Continue";
  EXPECT_DOUBLE_EQ(AccountOf("1-001-0001-008").current, 5.00);
  EXPECT_DOUBLE_EQ(Unpacked(MiscRecord(), 78), 4.00 + 5.00);
}

// Run is not used here because it would create the ledger file. The program still exits with 0
// after aborting, so the listing is what shows the failure.
TEST_F(DirectTest, AMissingLedgerFileIsReportedAndNothingIsImported) {
  CreateEntity({});
  Options options;
  options.dataType = 'G';
  options.file = "GLACCT.DAT";
  WriteOptions(options);
  tbtest::RunResult run = Import("Enter");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(
      ListingHas("Error #19012\r\nUnable to open file - C:\\TB\\DATA\\GLACCT.DAT\r\n Program "
                 "Aborted \r\n"));
  EXPECT_TRUE(EntityRecords("BA").empty());
  // The entity was marked before the file was opened; the menu shell's recovery sees the mark.
  EXPECT_EQ(Text(MiscRecord(), 35, 1), "1");
}

}  // namespace
}  // namespace tbimport
