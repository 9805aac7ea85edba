// The adjusting entries import: entries collected from their lines, headers, legs and the
// accounts' adjustments and leg counts; replacing an entry; prior-year entries; limits.
#include <gtest/gtest.h>

#include "tests/importer/import_fixture.h"

namespace tbimport {
namespace {

// Reference 1-6 (current year), description 8-30, debit account 32-41, credit account 43-52,
// debit amount 54-63, credit amount 65-74, entry type 76, A/T code of the debit leg 78, passed
// code 80.
const std::vector<SlotPositions> kEntryFormat = {
    {1, 1, 6, 0, 0},    {2, 8, 30, 0, 0},  {5, 32, 41, 0, 0}, {7, 43, 52, 0, 0}, {9, 54, 63, 0, 0},
    {10, 65, 74, 0, 0}, {3, 76, 76, 0, 0}, {6, 78, 78, 0, 0}, {4, 80, 80, 0, 0}};

// One client line, with its texts still unplaced. A debit account and a credit account on the same
// line make two legs. Members left empty in a braced list stay blank in the file, so tests give
// the leading values and leave off the rest.
struct EntryLine {
  std::string reference{}, description{}, debitAccount{}, creditAccount{}, debit{}, credit{},
      type{}, legKind{}, passed{};
};

// The start columns here must match kEntryFormat: a column changed in one and not in the other
// would make the importer read a field from the wrong place. Widths are not checked, so a value
// longer than its field runs into the next columns, which the test of the eleven-character account
// uses.
std::string Line(const EntryLine& e) {
  return Columns({{1, e.reference},
                  {8, e.description},
                  {32, e.debitAccount},
                  {43, e.creditAccount},
                  {54, e.debit},
                  {65, e.credit},
                  {76, e.type},
                  {78, e.legKind},
                  {80, e.passed}});
}

// The listing's heading of a client line.
std::string Heading(int number, const EntryLine& e) {
  // The listing shows the first 77 characters of a line, so the leg's code at 78 and the passed
  // code at 80 do not appear in the expected text.
  return "Line #" + std::to_string(number) + ":  " + Line(e).substr(0, 77);
}

// A leg record as read back from the entity. The amount is signed: a debit of 100.00 reads 100, a
// credit of 60.00 reads -60.
struct Leg {
  std::string account, kind, typeCode;
  double amount;
};

// Drives the importer through an entry listing and reads back what it stored. The tests compare
// three things that have to agree after an import: the entry's header, its leg records, and the
// adjustments and leg counts kept on the accounts.
class AdjustingTest : public ImportTest {
 protected:
  // Writes options, format and client file, then imports them into the entity that CreateEntity
  // made before. It leaves that entity in place, so a second Run in the same test meets the
  // entries of the first. The keys answer the questions the import asks.
  void Run(const std::vector<EntryLine>& lines, bool overwrite = false,
           const std::vector<SlotPositions>& format = kEntryFormat, const std::string& keys = "") {
    Options options;
    options.kind = kKindAdjustingEntries;
    options.overwrite = overwrite;
    options.zeroBalances = zeroBalances;
    WriteOptions(options);
    WriteFormat(kKindAdjustingEntries, 'F', format);
    std::vector<std::string> text;
    for (const EntryLine& e : lines) text.push_back(Line(e));
    WriteClient(text);
    tbtest::RunResult run = Import(keys);
    // ASSERT_EQ needs a function that returns void, and on failure it leaves Run alone: the
    // calling test goes on with its own checks.
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  // Copied into the options by Run, so a test has to set it before calling Run.
  bool zeroBalances = false;
  // The legs come in the order EntityRecords gives them, and the tests rely on that being the
  // order of the client lines, with the debit leg of a two-sided line ahead of its credit leg.
  std::vector<Leg> Legs(const std::string& key) {
    std::vector<Leg> legs;
    for (const std::string& r : EntityRecords(key))
      legs.push_back({Trimmed(Text(r, 21, 15)), Text(r, 36, 1), Text(r, 37, 1), Unpacked(r, 42)});
    return legs;
  }
  // For a text of blanks only, find_last_not_of gives npos; npos + 1 wraps to 0, so the whole text
  // is erased and the result is empty.
  static std::string Trimmed(std::string text) {
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // The current-year adjustments and leg counts of the accounts 1000, 2000, ... in turn.
  void ExpectAccounts(const std::vector<double>& adjustments,
                      const std::vector<double>& legCounts) {
    // Index 0 stands for account 1000, index 1 for 2000 and so on. legCounts is read with the same
    // index and has to be at least as long as adjustments.
    for (std::size_t i = 0; i < adjustments.size(); ++i) {
      std::string number = std::to_string(1000 * (i + 1));
      Account account = AccountOf(number);
      EXPECT_DOUBLE_EQ(account.adjustCurrent, adjustments[i]) << number;
      EXPECT_DOUBLE_EQ(account.legs, legCounts[i]) << number;
    }
  }
  // Two characters of kind and six of reference, filled with blanks to 17. The reference has to be
  // given with its zeros: the client line's "1" is stored as "000001". HC and CC are the header
  // and legs of the current year, HP and CP those of the prior year.
  static std::string Key(const std::string& kind, const std::string& reference) {
    std::string key = kind + reference;
    key.resize(17, ' ');
    return key;
  }
};

// Three lines with the same reference make one balanced entry: a debit of 100 against credits of
// 60 and 40. The description stands on the first line only. Several tests import it first so that
// a later run finds entry 1 on file.
const std::vector<EntryLine> kAccrual = {
    {"1", "Year-end accrual", "1000", "", "100.00", ""},
    {"1", "", "", "2000", "", "60.00"},
    {"1", "", "", "3000", "", "40.00"},
};

TEST_F(AdjustingTest, AnEntryIsWrittenWithItsLegsAndItsEffectOnTheAccounts) {
  Entity entity;
  // Account 3000 is not on file here, so the third leg has to create it. The listing check at the
  // end of the test depends on that.
  entity.accounts = {{"1000", "Cash"}, {"2000", "Payables"}};
  CreateEntity(entity);
  Run(kAccrual);

  std::string header = EntityRecord(Key("HC", "000001"));
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(Trimmed(Text(header, 21, 35)), "Year-end accrual");
  // None of the lines fills column 76, so the B is what a blank entry type is stored as.
  EXPECT_EQ(Text(header, 56, 4), "B  D");  // type B, balanced, no mark, initials DEM ...
  EXPECT_EQ(Text(header, 59, 3), "DEM");
  // Both totals in the header are positive, although the credit legs below carry a minus sign.
  EXPECT_DOUBLE_EQ(Unpacked(header, 70), 100.00);
  EXPECT_DOUBLE_EQ(Unpacked(header, 77), 100.00);
  std::vector<Leg> legs = Legs(Key("CC", "000001"));
  ASSERT_EQ(legs.size(), 3u);
  EXPECT_EQ(legs[0].account, "1000");
  EXPECT_EQ(legs[0].kind, "A");
  EXPECT_EQ(legs[0].typeCode, "1");
  EXPECT_DOUBLE_EQ(legs[0].amount, 100.00);
  EXPECT_DOUBLE_EQ(legs[1].amount, -60.00);
  EXPECT_DOUBLE_EQ(legs[2].amount, -40.00);

  struct Expected {
    std::string account;
    double adjustments, legs;
  };
  for (const Expected& e :
       std::vector<Expected>{{"1000", 100, 1}, {"2000", -60, 1}, {"3000", -40, 1}}) {
    Account account = AccountOf(e.account);
    EXPECT_DOUBLE_EQ(account.adjustCurrent, e.adjustments) << e.account;
    EXPECT_DOUBLE_EQ(account.legs, e.legs) << e.account;
    EXPECT_DOUBLE_EQ(account.current, 0) << "an entry leaves the balance alone";
  }
  EXPECT_TRUE(
      ListingHas("* * ACCOUNT CREATED: Account not on file was referenced.\r\n"
                 "     Created Acct #3000:  Ref #000001"));
  EXPECT_EQ(Text(MiscRecord(), 35, 1), " ");
}

TEST_F(AdjustingTest, ReplacingAnEntryTakesTheOldLegsBackFirst) {
  Entity entity;
  entity.accounts = {{"1000", "Cash"}, {"2000", "Payables"}, {"3000", "Accruals"}};
  CreateEntity(entity);
  Run(kAccrual);
  // The last argument turns overwrite on. If the old legs were not taken back first, account 1000
  // would show 100 + 50 = 150 and 2000 would show -60 - 50 = -110.
  Run({{"1", "Corrected accrual", "1000", "", "50.00", ""}, {"1", "", "", "2000", "", "50.00"}},
      true);

  std::vector<Leg> legs = Legs(Key("CC", "000001"));
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_DOUBLE_EQ(Unpacked(EntityRecord(Key("HC", "000001")), 70), 50.00);
  EXPECT_EQ(EntityRecords(Key("HC", "000001")).size(), 1u);
  EXPECT_DOUBLE_EQ(AccountOf("1000").adjustCurrent, 50);
  EXPECT_DOUBLE_EQ(AccountOf("2000").adjustCurrent, -50);
  // Account 3000 is in the old entry and not in the new one, so only the taking back can bring it
  // from -40 and one leg to zero and none. Checking just the accounts of the new entry would miss
  // this.
  EXPECT_DOUBLE_EQ(AccountOf("3000").adjustCurrent, 0);
  EXPECT_DOUBLE_EQ(AccountOf("3000").legs, 0);
  EXPECT_DOUBLE_EQ(AccountOf("1000").legs, 1);
}

TEST_F(AdjustingTest, WithoutOverwriteAnExistingEntryIsLeftAsItIs) {
  Entity entity;
  entity.accounts = {{"1000"}, {"2000"}, {"3000"}};
  CreateEntity(entity);
  Run(kAccrual);
  // The same reference with overwrite off. The three legs and the 100 on account 1000 show that
  // the new lines neither replaced the entry nor were added to it.
  Run({{"1", "Again", "1000", "", "75.00", ""}, {"1", "", "", "2000", "", "75.00"}});
  EXPECT_EQ(Legs(Key("CC", "000001")).size(), 3u);
  EXPECT_DOUBLE_EQ(AccountOf("1000").adjustCurrent, 100);
}

TEST_F(AdjustingTest, OutOfBalanceEntriesAndYkcLegs) {
  Entity entity;
  entity.accounts = {{"1000"}};
  CreateEntity(entity);
  // Entry 2 has a debit of 10.00 and no credit, so it is out by the full 10.00, yet it is still
  // written and marked with an asterisk. Entry 3 puts its debit on a leg of kind T.
  Run({{"2", "Short entry", "1000", "", "10.00", ""},
       {"3", "To a YKC", "00100", "", "25.00", "", "", "T"},
       {"3", "", "", "1000", "", "25.00"}});
  std::string header = EntityRecord(Key("HC", "000002"));
  EXPECT_EQ(Text(header, 57, 1), "*");
  EXPECT_TRUE(ListingHas("* * Ref #000002: Current Adjustment amount is out of balance by $10.00"));
  std::vector<Leg> ykc = Legs(Key("CC", "000003"));
  ASSERT_EQ(ykc.size(), 2u);
  EXPECT_EQ(ykc[0].kind, "T");
  EXPECT_EQ(ykc[0].account, "00100");
  // Entry 2 debits 10 and entry 3 credits 25, which leaves -15. The T leg of 25.00 does count
  // towards entry 3's balance, as its header carries no asterisk.
  EXPECT_DOUBLE_EQ(AccountOf("1000").adjustCurrent, 10 - 25) << "a YKC leg touches no account";
  EXPECT_EQ(Text(EntityRecord(Key("HC", "000003")), 57, 1), " ");
}

TEST_F(AdjustingTest, PassedEntriesCountTheirLegsButLeaveTheAdjustments) {
  Entity entity;
  // The account starts with a current adjustment of 30 and one leg, so the test can tell a value
  // that was kept from one set to zero or overwritten.
  entity.accounts = {{"1000", "", "", "", "", 0, 0, 30, 0, 1}};
  CreateEntity(entity);
  Run({{"4", "Passed", "1000", "", "20.00", "", "", "", "X"}});
  Account account = AccountOf("1000");
  EXPECT_DOUBLE_EQ(account.adjustCurrent, 30) << "kept, not replaced by the passed leg";
  // One leg on file plus the passed one. The leg count and the adjustment follow different rules:
  // the count goes up while the 20.00 is not added to the 30.
  EXPECT_DOUBLE_EQ(account.legs, 2);
  EXPECT_EQ(Text(EntityRecord(Key("HC", "000004")), 58, 1), "X");
}

TEST_F(AdjustingTest, PriorYearEntriesAndZeroEntries) {
  // No accounts are on file, so those the legs name are created by this import.
  CreateEntity({});
  // Reference, account and amounts in the prior-year cells only.
  Run({{"7", "", "1000", "", "12.00", ""},
       {"7", "", "", "2000", "", "12.00"},
       {"8", "", "1000", "", "0", ""}},
      false,
      {{1, 0, 0, 1, 6},
       {5, 0, 0, 32, 41},
       {7, 0, 0, 43, 52},
       {9, 0, 0, 54, 63},
       {10, 0, 0, 65, 74}});
  // The current-year key has to stay empty: the entry is filed under the prior-year kinds, and its
  // amounts go to adjustPrior while adjustCurrent stays 0.
  EXPECT_TRUE(EntityRecord(Key("HC", "000007")).empty());
  EXPECT_DOUBLE_EQ(Unpacked(EntityRecord(Key("HP", "000007")), 70), 12.00);
  EXPECT_EQ(Legs(Key("CP", "000007")).size(), 2u);
  EXPECT_DOUBLE_EQ(AccountOf("1000").adjustPrior, 12);
  EXPECT_DOUBLE_EQ(AccountOf("2000").adjustPrior, -12);
  EXPECT_DOUBLE_EQ(AccountOf("1000").adjustCurrent, 0);
  // This depends on zeroBalances being false, its value unless a test changes it. With the option
  // on, a leg of amount 0 would be written.
  EXPECT_TRUE(EntityRecord(Key("HP", "000008")).empty()) << "an entry of zero legs is dropped";
}

TEST_F(AdjustingTest, ALineThatIsNotImportedLeavesNoTrace) {
  Entity entity;
  entity.accounts = {{"1000"}, {"2000"}};
  CreateEntity(entity);
  // Line 3 begins entry 6 with an entry type that fails its check; its reference, account and
  // amount come before the type in the line's fields.
  Run({{"5", "Kept", "1000", "", "100.00", "", "B"},
       {"5", "", "", "2000", "", "100.00"},
       {"6", "Refused", "1000", "", "50.00", "", "Z"},
       {"7", "Next", "2000", "", "25.00", "", "M"}});

  // By the time the type Z is refused, the line has already given its reference, account and
  // 50.00. All three have to be dropped again, or account 1000 would show 150 and two legs.
  EXPECT_TRUE(ListingHas("Line #3:  "));
  EXPECT_TRUE(
      ListingHas("* * LINE NOT IMPORTED: Field 'Z' is invalid. Valid characters = B,T,M,R"));
  EXPECT_TRUE(EntityRecords(Key("HC", "000006")).empty());
  EXPECT_TRUE(EntityRecords(Key("CC", "000006")).empty());
  Account debited = AccountOf("1000");
  EXPECT_DOUBLE_EQ(debited.adjustCurrent, 100) << "only entry 5's leg";
  EXPECT_DOUBLE_EQ(debited.legs, 1);
  EXPECT_EQ(Legs(Key("CC", "000005")).size(), 2u);
  EXPECT_EQ(Text(EntityRecord(Key("HC", "000007")), 56, 1), "M") << "the next entry goes on";
  // Entry 5 credits 100 and entry 7 debits 25, so 2000 stands at -75. Entry 7 being imported shows
  // that the refused line does not stop the lines after it.
  EXPECT_DOUBLE_EQ(AccountOf("2000").adjustCurrent, -100 + 25);
}

TEST_F(AdjustingTest, ALegAmountOutOfRangeIsNotImportedAfterContinue) {
  Entity entity;
  entity.accounts = {{"1000"}, {"2000"}};
  CreateEntity(entity);
  zeroBalances = true;  // a leg of amount 0 would be written
  // The amount is refused as a credit; a debit may be ten times larger, and another test imports a
  // debit of 6000000000. The keys move off the default button to Continue.
  Run({{"8", "Large", "1000", "", "100.00", ""}, {"8", "", "", "2000", "", "5000000000"}}, false,
      kEntryFormat, "Tab Enter");  // Continue
  EXPECT_TRUE(
      ListingHas("* * LINE NOT IMPORTED: AJE amount too large or out of range for Ref #000008"));
  // With zero balances on, a refused amount that was merely set to 0 would show up as a second leg
  // and as a leg count of 1 on account 2000.
  EXPECT_EQ(Legs(Key("CC", "000008")).size(), 1u);
  EXPECT_DOUBLE_EQ(AccountOf("2000").legs, 0) << "the refused line's account is untouched";
  EXPECT_DOUBLE_EQ(AccountOf("1000").adjustCurrent, 100);
}

TEST_F(AdjustingTest, AnEntryHoldsAtMostFiftyLegs) {
  CreateEntity({});
  std::vector<EntryLine> lines;
  // One line more than an entry holds, so the last one alone is refused. The first fifty are kept
  // and counted on the account; the entry as a whole is not rejected.
  for (int i = 0; i < 51; ++i) lines.push_back({"9", "", "1000", "", "1.00", ""});
  Run(lines);
  EXPECT_EQ(Legs(Key("CC", "000009")).size(), 50u);
  EXPECT_TRUE(ListingHas("Line #51:  "));
  EXPECT_TRUE(ListingHas("* * Maximum number of adjusting entry legs - additional legs ignored."));
  EXPECT_DOUBLE_EQ(AccountOf("1000").legs, 50);
}

TEST_F(AdjustingTest, ALineWithBothSidesGivesEachLegItsOwnFields) {
  Entity entity;
  entity.accounts = {{"1000"}, {"2000"}};
  CreateEntity(entity);
  // A debit and a credit leg on one line; the debit leg's amount and A/T code follow the credit
  // account in the line's fields.
  Run({{"4", "Both sides", "1000", "2000", "100.00", "100.00", "", "A"}});
  std::vector<Leg> legs = Legs(Key("CC", "000004"));
  ASSERT_EQ(legs.size(), 2u) << Listing();
  EXPECT_EQ(legs[0].account, "1000");
  EXPECT_DOUBLE_EQ(legs[0].amount, 100.00);
  EXPECT_EQ(legs[1].account, "2000");
  EXPECT_DOUBLE_EQ(legs[1].amount, -100.00);
  EXPECT_DOUBLE_EQ(AccountOf("1000").adjustCurrent, 100);
  EXPECT_DOUBLE_EQ(AccountOf("2000").adjustCurrent, -100);
  // An amount placed on the wrong leg would also upset the totals, so the missing message is a
  // second check on the pairing.
  EXPECT_FALSE(ListingHas("out of balance")) << Listing();
}

TEST_F(AdjustingTest, ALegAccountThatMayBeCutByItsColumnsIsListed) {
  CreateEntity({});
  // The debit account's columns are 32-41: an eleven-character code runs into column 42.
  Run({{"3", "Cut", "12345678901", "", "10.00", ""}, {"3", "", "", "2000", "", "10.00"}});
  EXPECT_TRUE(ListingHas("Line #1:  "));
  EXPECT_TRUE(ListingHas("* * Account 1234567890 may continue past column 41")) << Listing();
  EXPECT_DOUBLE_EQ(AccountOf("1234567890").adjustCurrent, 10) << "the leg is still imported";
  EXPECT_FALSE(ListingHas("Line #2:  "));
}

TEST_F(AdjustingTest, AnEntryWhoseTotalsGrowTooLargeIsNotImportedAtAll) {
  // Each leg is within the limits (a credit's are ten times narrower); entry 1's debits pass
  // them on line 3. Entry 2 follows.
  const std::vector<EntryLine> lines = {{"1", "Too large", "1000", "", "6000000000", ""},
                                        {"1", "", "", "2000", "", "900000000"},
                                        {"1", "", "3000", "", "6000000000", ""},
                                        {"1", "", "", "4000", "", "900000000"},
                                        {"2", "Next", "5000", "6000", "10.00", "10.00"}};
  const std::string toExport = "* * AJE amount too large to export for Ref #000001";
  const std::string refused =
      "* * ENTRY NOT IMPORTED: AJE total too large or out of range for Ref #000001";
  struct Case {
    const char* name;
    bool onFile;  // entry 1 as kAccrual imports it, replaced with the overwrite option
    std::string keys;
    std::vector<std::string> listing;
    std::vector<double> adjustments;  // accounts 1000 to 6000
  };
  // In the first two cases Continue is chosen twice and entry 2 is still imported, giving 10 and
  // -10. In the last, the second question gets a plain Enter, which takes Cancel, and nothing is
  // written, entry 2 included.
  const std::vector<Case> cases = {
      {"a new entry",
       false,
       "Tab Enter Tab Enter",  // Continue on the export question and on the refused entry
       {Heading(1, lines[0]), toExport, Heading(3, lines[2]), refused},
       {0, 0, 0, 0, 10, -10}},
      {"an entry on file that it would replace",
       true,
       "Tab Enter Tab Enter",
       {Heading(1, lines[0]), toExport, Heading(3, lines[2]), refused},
       {100, -60, -40, 0, 10, -10}},
      {"Cancel",
       false,
       "Tab Enter Enter",
       {Heading(1, lines[0]), toExport, Heading(3, lines[2]), refused, "* *  Program Aborted "},
       {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity entity;
    entity.accounts = {{"1000"}, {"2000"}, {"3000"}, {"4000"}, {"5000"}, {"6000"}};
    CreateEntity(entity);
    // Puts entry 1 on file before the run that tries to replace it. The same flag then serves as
    // the overwrite option of that run.
    if (c.onFile) Run(kAccrual);
    Run(lines, c.onFile, kEntryFormat, c.keys);

    EXPECT_EQ(ListingEntries(), c.listing);
    std::vector<Leg> legs = Legs(Key("CC", "000001"));
    std::string header = EntityRecord(Key("HC", "000001"));
    if (c.onFile) {
      EXPECT_EQ(Trimmed(Text(header, 21, 35)), "Year-end accrual") << "the entry on file stays";
      EXPECT_DOUBLE_EQ(Unpacked(header, 70), 100.00);
      EXPECT_EQ(legs.size(), 3u);
    } else {
      EXPECT_TRUE(header.empty());
      EXPECT_TRUE(legs.empty());
    }
    // This works because no account in these cases is reached by more than one leg. A case that
    // posts twice to one account would need its leg counts written out.
    std::vector<double> legCounts;  // one leg for each account an entry reached
    for (double adjustment : c.adjustments) legCounts.push_back(adjustment != 0 ? 1 : 0);
    ExpectAccounts(c.adjustments, legCounts);
    // Index 4 is account 5000, which only entry 2 reaches, so a zero there means entry 2 was not
    // imported.
    EXPECT_EQ(EntityRecord(Key("HC", "000002")).empty(), c.adjustments[4] == 0);
  }
}

TEST_F(AdjustingTest, AReferenceAnEarlierEntryOfTheFileHadIsListed) {
  // Entry 1, entry 2, then entry 1 again. Entry 2 is out of balance: its plain entry, written as
  // line 4 ends it, comes after line 4's own.
  const std::vector<EntryLine> lines = {{"1", "First", "1000", "", "100.00", ""},
                                        {"1", "", "", "2000", "", "100.00"},
                                        {"2", "Second", "1000", "2000", "5.00", "4.00"},
                                        {"1", "Again", "1000", "", "30.00", ""},
                                        {"1", "", "", "3000", "", "30.00"}};
  const std::string unbalanced =
      "* * Ref #000002: Current Adjustment amount is out of balance by $1.00";
  struct Case {
    bool overwrite;
    std::vector<std::string> listing;
    std::string description;
    std::vector<std::pair<std::string, double>> legs;  // entry 1's legs: account and amount
    std::vector<double> adjustments, legCounts;        // accounts 1000, 2000, 3000
  };
  const std::vector<Case> cases = {
      {true,
       {Heading(4, lines[3]), "* * Reference 000001 also on line 1: its entry replaces that line's",
        unbalanced},
       "Again",
       {{"1000", 30}, {"3000", -30}},
       {35, -4, -30},
       {2, 1, 1}},
      {false,
       {Heading(4, lines[3]), "* * LINE NOT IMPORTED: Reference 000001 also on line 1", unbalanced,
        Heading(5, lines[4]), "* * LINE NOT IMPORTED: Reference 000001 also on line 1"},
       "First",
       {{"1000", 100}, {"2000", -100}},
       {105, -104, 0},
       {2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overwrite ? "overwrite" : "no overwrite");
    Entity entity;
    entity.accounts = {{"1000"}, {"2000"}, {"3000"}};
    CreateEntity(entity);
    Run(lines, c.overwrite);

    EXPECT_EQ(ListingEntries(), c.listing);
    std::string header = EntityRecord(Key("HC", "000001"));
    EXPECT_EQ(Trimmed(Text(header, 21, 35)), c.description);
    // The header's total can be compared with the first leg because both versions of entry 1 have
    // a single debit, which comes first.
    EXPECT_DOUBLE_EQ(Unpacked(header, 70), c.legs[0].second);
    std::vector<Leg> legs = Legs(Key("CC", "000001"));
    ASSERT_EQ(legs.size(), c.legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
      EXPECT_EQ(legs[i].account, c.legs[i].first);
      EXPECT_DOUBLE_EQ(legs[i].amount, c.legs[i].second);
    }
    ExpectAccounts(c.adjustments, c.legCounts);
    // Entry 2 stands between the two entries 1 and has to keep both its legs, whichever of them
    // wins.
    EXPECT_EQ(Legs(Key("CC", "000002")).size(), 2u);
  }
}

TEST_F(AdjustingTest, EachYearCountsItsOwnRefusedLegs) {
  // References 1-6 (current) and 8-13 (prior), debit accounts 15-24 and 26-35, debit amounts
  // 37-46 and 48-57.
  const std::vector<SlotPositions> years = {
      {1, 1, 6, 8, 13}, {5, 15, 24, 26, 35}, {9, 37, 46, 48, 57}};
  // Both references are on every line, as the format has both.
  std::vector<std::string> lines(51, Columns({{1, "9"}, {15, "1000"}, {37, "1.00"}, {8, "7"}}));
  // A prior leg only, read after the current year is full. If both years shared one count, this
  // leg would be refused too.
  lines.push_back(Columns({{1, "9"}, {8, "7"}, {26, "2000"}, {48, "12.00"}}));
  lines.push_back(
      Columns({{1, "9"}, {15, "1000"}, {37, "1.00"}, {8, "7"}, {26, "3000"}, {48, "3.00"}}));
  CreateEntity({});
  // Run is not used here because it builds its lines through Line, whose columns are those of
  // kEntryFormat and not of this two-year layout.
  Options options;
  options.kind = kKindAdjustingEntries;
  WriteOptions(options);
  WriteFormat(kKindAdjustingEntries, 'F', years);
  WriteClient(lines);
  ASSERT_EQ(Import().exitCode, 0);

  EXPECT_EQ(Legs(Key("CC", "000009")).size(), 50u);
  std::vector<Leg> prior = Legs(Key("CP", "000007"));
  ASSERT_EQ(prior.size(), 2u) << Listing();
  EXPECT_DOUBLE_EQ(prior[0].amount, 12.00);
  EXPECT_DOUBLE_EQ(prior[1].amount, 3.00);
  EXPECT_DOUBLE_EQ(AccountOf("3000").adjustPrior, 3.00);
  EXPECT_DOUBLE_EQ(AccountOf("1000").legs, 50);
  const std::string refused =
      "* * Maximum number of adjusting entry legs - additional legs ignored.";
  // A leg the current year refuses is listed, and the prior year's legs go on.
  EXPECT_TRUE(ListingHas("Line #51:  " + lines[50].substr(0, 77) + "\r\n" + refused));
  EXPECT_TRUE(ListingHas("Line #53:  " + lines[52].substr(0, 77) + "\r\n" + refused));
  EXPECT_FALSE(ListingHas("Line #52:  ")) << "the prior year's leg is imported";
}

}  // namespace
}  // namespace tbimport
