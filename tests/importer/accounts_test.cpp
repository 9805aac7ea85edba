// The chart-of-accounts import from fixed-column and comma-delimited client files: accounts
// created and replaced, balances and totals, alt codes, the summary, the field checks.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/importer/import_fixture.h"
#include "tests/support/screen.h"

namespace tbimport {
namespace {

// Fixed columns: account 1-10, description 12-41, YKC 43-47, balance 49-60 (current) and 62-73
// (prior) in one column for debits and credits, alt codes 75-77 (current) and 79-81 (prior).
const std::vector<SlotPositions> kFixedAccounts = {{1, 1, 10, -99, -99},
                                                   {2, 12, 41, -99, -99},
                                                   {3, 43, 47, -99, -99},
                                                   {4, 49, 60, 62, 73},
                                                   {8, 75, 77, 79, 81}};

// The start columns here must match kFixedAccounts, or a value lands in another field. The amounts
// stay text, so each test chooses its own commas, signs and markers.
std::string AccountLine(const std::string& number, const std::string& description,
                        const std::string& ykc, const std::string& current,
                        const std::string& prior = "", const std::string& altCurrent = "",
                        const std::string& altPrior = "") {
  return Columns({{1, number},
                  {12, description},
                  {43, ykc},
                  {49, current},
                  {62, prior},
                  {75, altCurrent},
                  {79, altPrior}});
}

class AccountsTest : public ImportTest {
 protected:
  // This covers the plain fixed-column case. Tests with other slots, or with comma-delimited data,
  // write the options, format and client file themselves. Import is left to the test, so that it
  // can look at the exit code.
  void Prepare(const Options& options, const std::vector<std::string>& lines,
               const Entity& entity = {}) {
    CreateEntity(entity);
    WriteOptions(options);
    WriteFormat(kKindAccounts, 'F', kFixedAccounts);
    WriteClient(lines);
  }
};

TEST_F(AccountsTest, FixedColumnsCreateAndReplaceAccountsAndKeepTheTotalsInStep) {
  Entity entity;
  // The credit total matches the one account of -50. The two must agree, because the import
  // adjusts the stored totals by what it replaces and does not add up all accounts again.
  entity.currentCredits = 50;
  entity.accounts = {{"2000", "OLD PAYABLE", "01200", "", "", -50}};
  Options options;
  options.overwrite = true;
  Prepare(options,
          {AccountLine("1000", "Cash in bank", "100", "1,234.56", "1,000.00", "5"),
           AccountLine("2000", "Accounts payable", "01200", "(300.00)"),
           AccountLine("3000", "Nothing yet", "00200", "0.00", "0")},
          entity);

  tbtest::RunResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  Account cash = AccountOf("1000");
  EXPECT_EQ(cash.description, "Cash in bank");
  EXPECT_EQ(cash.ykc, "00100");  // a code is zero-filled to its width
  EXPECT_DOUBLE_EQ(cash.current, 1234.56);
  EXPECT_DOUBLE_EQ(cash.prior, 1000.00);
  // A numeric alt code is filled with zeros to three characters, so 5 becomes 005.
  EXPECT_EQ(cash.altCurrent, "005");
  EXPECT_DOUBLE_EQ(cash.legs, 0);
  Account payable = AccountOf("2000");
  EXPECT_EQ(payable.description, "Accounts payable");
  EXPECT_DOUBLE_EQ(payable.current, -300.00);
  EXPECT_TRUE(EntityRecord("BA3000").empty()) << "all-zero lines are not written";

  std::string misc = MiscRecord();
  EXPECT_EQ(Text(misc, 35, 1), " ") << "the pending code is cleared at the end";
  EXPECT_EQ(Text(misc, 57, 1), "Z");
  // The totals are kept apart by sign, and credits are stored as positive amounts. The 1,234.56 of
  // account 1000 goes to debits and the -300.00 of account 2000 to credits.
  EXPECT_DOUBLE_EQ(Unpacked(misc, 78), 1234.56);  // current debits
  EXPECT_DOUBLE_EQ(Unpacked(misc, 92), 300.00);   // current credits: -50 went, -300 came
  EXPECT_DOUBLE_EQ(Unpacked(misc, 85), 1000.00);  // prior debits
  EXPECT_DOUBLE_EQ(Unpacked(misc, 99), 0);

  std::vector<std::string> lines = ListingLines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0].substr(24, 30), "Import File Exceptions Listing");
  EXPECT_EQ(lines[0].substr(71), "Page  1");
  EXPECT_NE(lines[1].find("File Imported: C:\\TB\\DATA\\CLIENT.PRN"), std::string::npos);
  EXPECT_EQ(lines[1].substr(0, 3), "DEM");
  EXPECT_EQ(lines[2].substr(0, 4), "WS01");
  EXPECT_NE(lines[2].find("Entity: ACME"), std::string::npos);
  // The figures follow from the accounts: the balance was -50.00 before and is 1,234.56 - 300.00 =
  // 934.56 after, so the adjustment is 934.56 - (-50.00) = 984.56.
  EXPECT_TRUE(ListingHas("Total Account Balances were changed by the amount shown below"));
  EXPECT_TRUE(
      ListingHas("CURRENT YEAR BALANCES:  Original Balance" + std::string(32, ' ') + "-50.00"));
  EXPECT_TRUE(
      ListingHas("                        Import Adjustment" + std::string(31, ' ') + "984.56"));
  EXPECT_TRUE(ListingHas("                        New Balance" + std::string(37, ' ') + "934.56"));
  EXPECT_EQ(lines.back(), "\f") << "the listing ends with a form-feed line";

  tbtest::Screen screen;
  // The screen shows the last account looked at, even though 3000 was all zeros and was not
  // written.
  EXPECT_EQ(screen.text(24, 68, 12), "Acct #: 3000") << screen.dump();
}

TEST_F(AccountsTest, ExistingAccountsWithoutOverwriteAndZeroLinesAreLeftAlone) {
  Entity entity;
  // The debit total agrees with the kept account's 75, so the 85 checked at the end is 75 plus the
  // 10 of account 5000. The 999.00 of the skipped line must not reach it.
  entity.currentDebits = 75;
  entity.accounts = {{"1000", "KEPT", "00100", "001", "", 75}};
  // Empty options mean that existing accounts are kept and zero lines are dropped. Both happen
  // here ahead of a good line, which shows that skipping one line does not stop the next.
  Prepare({},
          {AccountLine("1000", "Replaced?", "00200", "999.00"),
           AccountLine("4000", "Zero line", "00200", "0", "", "7"),
           AccountLine("5000", "Next account", "00300", "10.00")},
          entity);

  ASSERT_EQ(Import().exitCode, 0);

  Account kept = AccountOf("1000");
  EXPECT_EQ(kept.description, "KEPT");
  EXPECT_DOUBLE_EQ(kept.current, 75);
  EXPECT_TRUE(EntityRecord("BA4000").empty());
  Account next = AccountOf("5000");
  EXPECT_EQ(next.altCurrent, "   ") << "the zero line's alt code does not reach the next account";
  EXPECT_DOUBLE_EQ(next.current, 10);
  EXPECT_FALSE(ListingHas("1000")) << "a skipped account is not listed";
  EXPECT_DOUBLE_EQ(Unpacked(MiscRecord(), 78), 85);
}

TEST_F(AccountsTest, ZeroBalanceOptionWritesZeroAccounts) {
  Options options;
  options.zeroBalances = true;
  // The same kind of line is dropped in the test above; only the option makes the difference.
  Prepare(options, {AccountLine("4000", "Zero line", "00200", "0")});
  ASSERT_EQ(Import().exitCode, 0);
  Account zero = AccountOf("4000");
  EXPECT_EQ(zero.description, "Zero line");
  EXPECT_DOUBLE_EQ(zero.current, 0);
}

// One run with a line for each check: what the line's account became, or what the listing says.
TEST_F(AccountsTest, FieldChecksNormaliseOrRejectEachField) {
  struct Case {
    std::string line, account;
    double current;  // NAN: the account is not written
    std::string listed;
  };
  // NAN compares unequal even to itself, so the loop below has to test for it with std::isnan and
  // not with ==.
  const double kNone = NAN;
  // A marker is taken off before the amount is checked: '12.50 CR' is listed as '12.50 ', and the
  // blank left at its end is what fails. An account may hold a dash, letters and a point, but a
  // blank inside it rejects the line.
  const std::vector<Case> cases = {
      {AccountLine("1001", "Parentheses", "100", "(1,234.50)"), "1001", -1234.50, ""},
      {AccountLine("1002", "Trailing minus", "100", "1,234.50-"), "1002", -1234.50, ""},
      {AccountLine("1003", "Credit marker", "100", "1234.50CR"), "1003", -1234.50, ""},
      {AccountLine("1004", "Debit marker DR", "100", "12.00DR"), "1004", -12.00, ""},
      {AccountLine("1005", "Debit marker DB", "100", "12.00DB"), "1005", -12.00, ""},
      {AccountLine("1006", "Dollar and plus", "100", "$+45.10"), "1006", 45.10, ""},
      {AccountLine("1007", "Blank before CR", "100", "12.50 CR"), "1007", kNone,
       "* * LINE NOT IMPORTED: Field '12.50 ' Does not pass edit"},
      {AccountLine("1008", "Three decimals", "100", "12.345"), "1008", kNone,
       "* * LINE NOT IMPORTED: Field '12.345' Contains too many decimal places"},
      {AccountLine("10 09", "Blank in account", "100", "1.00"), "10 09", kNone,
       "* * LINE NOT IMPORTED: Field '10 09' Does not pass edit"},
      {Columns({{1, "1010-ABC.X"}, {12, "Key characters"}, {43, "100"}, {49, "2.00"}}),
       "1010-ABC.X", 2.00, ""},
      {AccountLine("1011", std::string(30, 'D'), "100", "3.00"), "1011", 3.00, ""},
      {AccountLine("1012", "Alt code not a number", "100", "4.00", "", "A1"), "1012", 4.00,
       "* * Invalid Alt Code: Alt Code -  A1"},
      {AccountLine("1013", "Lower case account", "100", "5.00"), "1013", 5.00, ""},
      {AccountLine("abc", "Upper-cased key", "100", "6.00"), "ABC", 6.00, ""},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  Options options;
  // The option changes the account key as well as the description: abc is stored as ABC. The
  // listing still shows the client's line as it was written.
  options.upperCase = true;
  Prepare(options, lines);

  // All the lines go through one import, so a rejected line must neither end the run nor leave
  // anything behind for the line after it.
  ASSERT_EQ(Import().exitCode, 0);

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + c.line);
    std::string record = EntityRecord("BA" + c.account);
    if (std::isnan(c.current)) {
      EXPECT_TRUE(record.empty());
    } else {
      ASSERT_FALSE(record.empty());
      EXPECT_DOUBLE_EQ(ReadAccount(record).current, c.current);
    }
    // A case without a listed text is not compared with the listing at all; the test does not
    // claim that nothing was listed for it.
    if (!c.listed.empty()) {
      // Line numbers in the listing start at 1, hence i + 1, and the client's line is cut there to
      // 77 characters.
      EXPECT_TRUE(ListingHas("Line #" + std::to_string(i + 1) + ":  " + c.line.substr(0, 77)));
      EXPECT_TRUE(ListingHas(c.listed)) << Listing();
    }
  }
  EXPECT_EQ(AccountOf("1012").altCurrent, " A1") << "an invalid alt code is still written";
  EXPECT_EQ(AccountOf("1011").description, std::string(30, 'D'));
  EXPECT_EQ(AccountOf("1013").description, "LOWER CASE ACCOUNT") << "the upper-case option";
}

TEST_F(AccountsTest, TooLongFieldsAreRejectedOrTruncated) {
  // Fields wider than the account's: account 1-20, description 12-48, balance 49-60.
  CreateEntity({});
  WriteOptions({});
  // The account slot is 20 columns wide for a field of 15, and the description slot, 21-57, is 37
  // wide for a field of 35. Each can therefore overflow its field.
  WriteFormat(kKindAccounts, 'F', {{1, 1, 20, -99, -99}, {2, 21, 57, -99, -99}, {4, 58, 69, 0, 0}});
  WriteClient({Columns({{1, "1234567890123456"}, {58, "1.00"}}),
               Columns({{1, "1017"}, {21, std::string(37, 'x')}, {58, "2.00"}})});
  ASSERT_EQ(Import().exitCode, 0);
  EXPECT_TRUE(
      ListingHas("* * LINE NOT IMPORTED: Field '1234567890123456' Exceeds Maximum Field "
                 "Length of 15"));
  // An account that is too long rejects the whole line. Cutting it to 15 characters could make it
  // match some other account, so the shortened key is checked as well.
  EXPECT_TRUE(EntityRecord("BA123456789012345").empty());
  EXPECT_TRUE(
      ListingHas("* * " + std::string(37, 'x') + " TRUNCATED: Exceeds Maximum Field Length of 35"));
  EXPECT_EQ(AccountOf("1017").description, std::string(35, 'x')) << "kept, cut to its field";
}

TEST_F(AccountsTest, DebitsAndCreditsInTheSameColumnAreImportedOnce) {
  // Debit and credit balance slots pointing at the same columns: the credit rule is switched off.
  std::vector<SlotPositions> slots = {{1, 1, 10, -99, -99}, {4, 49, 60, 0, 0}, {5, 49, 60, 0, 0}};
  CreateEntity({});
  WriteOptions({});
  WriteFormat(kKindAccounts, 'F', slots);
  WriteClient({AccountLine("1000", "", "", "100.00"), AccountLine("2000", "", "", "-40.00")});
  ASSERT_EQ(Import().exitCode, 0);
  // A credit slot turns a plain amount negative, as 80.00 becomes -80.00 in the next test. If that
  // rule also ran on this shared column, the 100.00 would not come out as it went in.
  EXPECT_DOUBLE_EQ(AccountOf("1000").current, 100.00);
  EXPECT_DOUBLE_EQ(AccountOf("2000").current, -40.00);
}

TEST_F(AccountsTest, SeparateDebitAndCreditColumnsAndShortLines) {
  // Debit balance 49-60, credit balance 62-73 (current year only); a line ending inside a
  // field gives the part present, one shorter than a field's start skips it.
  std::vector<SlotPositions> slots = {
      {1, 1, 10, -99, -99}, {2, 12, 41, -99, -99}, {4, 49, 60, 0, 0}, {5, 62, 73, 0, 0}};
  CreateEntity({});
  WriteOptions({});
  WriteFormat(kKindAccounts, 'F', slots);
  // The first line stops at column 54, inside the debit slot, and still gives 250.00. The third
  // stops at column 16, inside the description, so its balance slots are skipped.
  WriteClient({Columns({{1, "1000"}, {49, "250.00"}}), Columns({{1, "2000"}, {62, "80.00"}}),
               Columns({{1, "3000"}, {12, "Short"}})});
  Options options;
  // Account 3000 has no balance, and without this option it would be dropped as a zero line. The
  // second WriteOptions is the one the import uses.
  options.zeroBalances = true;
  WriteOptions(options);
  ASSERT_EQ(Import().exitCode, 0);
  EXPECT_DOUBLE_EQ(AccountOf("1000").current, 250.00);
  EXPECT_DOUBLE_EQ(AccountOf("2000").current, -80.00);
  EXPECT_EQ(AccountOf("3000").description, "Short");
}

TEST_F(AccountsTest, CommaDelimitedFieldsWithQuotes) {
  CreateEntity({});
  Options options;
  // The options and the format both have to say C; the slots then hold field numbers, not columns.
  options.dataType = 'C';
  WriteOptions(options);
  // Account in field 1, description 2, YKC 3, balance 4 (current) and 5 (prior).
  WriteFormat(
      kKindAccounts, 'C',
      {{1, 1, -99, -99, -99}, {2, 2, -99, -99, -99}, {3, 3, -99, -99, -99}, {4, 4, -99, 5, -99}});
  WriteClient(
      {"1000,\"Cash, petty and bank\",100,\"1,200.00\",900", "\"2000\",Payables,1200,-15.5,-10"});
  ASSERT_EQ(Import().exitCode, 0);
  Account cash = AccountOf("1000");
  // Commas inside quotes belong to the field, both in this description and in the amount
  // "1,200.00". Quotes around a field, as with "2000", are removed.
  EXPECT_EQ(cash.description, "Cash, petty and bank");
  EXPECT_DOUBLE_EQ(cash.current, 1200);
  EXPECT_DOUBLE_EQ(cash.prior, 900);
  Account payables = AccountOf("2000");
  EXPECT_EQ(payables.ykc, "01200");
  EXPECT_DOUBLE_EQ(payables.current, -15.5);
  EXPECT_DOUBLE_EQ(payables.prior, -10);
}

// Account 1-8, description 10-39, balance 41-52: codes of more than eight characters are cut.
const std::vector<SlotPositions> kShortCodes = {
    {1, 1, 8, -99, -99}, {2, 10, 39, -99, -99}, {4, 41, 52, 0, 0}};

// Codes of up to eight characters fit here. The nine-character code is laid out with Columns
// directly, with its name starting at column 11 so that the X in column 9 is not run together with
// it.
std::string ShortCodeLine(const std::string& code, const std::string& name,
                          const std::string& amount) {
  return Columns({{1, code}, {10, name}, {41, amount}});
}

TEST_F(AccountsTest, AnAccountOnTwoLinesAndACodeCutByItsColumnsAreListed) {
  for (bool overwrite : {true, false}) {
    SCOPED_TRACE(overwrite ? "overwrite" : "no overwrite");
    // Each pass starts from an entity without accounts. Otherwise the second pass, which does not
    // overwrite, would find the accounts of the first and import nothing.
    CreateEntity({});
    Options options;
    options.overwrite = overwrite;
    WriteOptions(options);
    WriteFormat(kKindAccounts, 'F', kShortCodes);
    // Line 2's code of nine characters becomes line 1's account; line 4 repeats line 3's.
    WriteClient({ShortCodeLine("10001000", "Checking", "859,310.28"),
                 Columns({{1, "10001000X"}, {11, "Petty Cash"}, {41, "12.00"}}),
                 ShortCodeLine("20000000", "Savings", "751,287.75"),
                 ShortCodeLine("20000000", "Savings again", "1.00")});

    ASSERT_EQ(Import().exitCode, 0);

    EXPECT_TRUE(ListingHas("Line #2:  10001000X Petty Cash"));
    EXPECT_TRUE(ListingHas("* * Account 10001000 may continue past column 8")) << Listing();
    EXPECT_FALSE(ListingHas("Line #1:  ")) << "a code that ends before its last column";
    Account checking = AccountOf("10001000"), savings = AccountOf("20000000");
    if (overwrite) {
      EXPECT_TRUE(
          ListingHas("* * Account 10001000 also on line 1: its values replace that line's"));
      EXPECT_TRUE(ListingHas("Line #4:  20000000 Savings again"));
      EXPECT_TRUE(
          ListingHas("* * Account 20000000 also on line 3: its values replace that line's"));
      EXPECT_EQ(checking.description, "Petty Cash") << "imported as the option says";
      EXPECT_DOUBLE_EQ(checking.current, 12.00);
      EXPECT_DOUBLE_EQ(savings.current, 1.00);
    } else {
      // Without overwrite the first line wins. The repeated line is listed, unlike a line skipped
      // because its account was in the entity before the import.
      EXPECT_TRUE(ListingHas("* * LINE NOT IMPORTED: Account 10001000 also on line 1"));
      EXPECT_TRUE(ListingHas("* * LINE NOT IMPORTED: Account 20000000 also on line 3"));
      EXPECT_EQ(checking.description, "Checking");
      EXPECT_DOUBLE_EQ(checking.current, 859310.28);
      EXPECT_DOUBLE_EQ(savings.current, 751287.75);
    }
  }
}

}  // namespace
}  // namespace tbimport
