// The run as a whole: the pending-code mark around an import, the user's Cancel, the listing's
// pages and its paging on the screen, amount limits and dollar rounding, and every input that is
// missing or damaged getting its message without harm to the entity.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/importer/import_fixture.h"
#include "tests/support/screen.h"

namespace tbimport {
namespace {

// Account 1-10, YKC 12-16, balance 18-40 (current year).
const std::vector<SlotPositions> kSimpleAccounts = {
    {1, 1, 10, -99, -99}, {3, 12, 16, -99, -99}, {4, 18, 40, 0, 0}};

// The columns here must agree with kSimpleAccounts: account from 1, YKC from 12, amount from 18.
// Change one only together with the other, or the importer reads fields from the wrong place.
std::string Simple(const std::string& account, const std::string& ykc, const std::string& amount) {
  return Columns({{1, account}, {12, ykc}, {18, amount}});
}

class RunTest : public ImportTest {
 protected:
  // Rebuilds the tables, entity, options, format and client file, so a test can call it again in a
  // loop and start afresh. Damage or renames to these files must come after it, or they are
  // undone. It leaves the control file alone.
  void Prepare(const std::vector<std::string>& lines, const Entity& entity = {},
               const Options& options = {}) {
    RestoreShippedTables();
    CreateEntity(entity);
    WriteOptions(options);
    WriteFormat(kKindAccounts, 'F', kSimpleAccounts);
    WriteClient(lines);
  }
  // Reads the record anew on each call, so a call after Import() sees what that run left: "1"
  // while the mark is set, a blank once it is cleared. The entity file must be in place under its
  // usual name.
  std::string Pending() { return Text(MiscRecord(), 35, 1); }
  std::string TaxFlag() { return Text(MiscRecord(), 57, 1); }
};

TEST_F(RunTest, AnEmptyClientFileGivesTheHeaderPageAndClearsTheMark) {
  Prepare({});
  ASSERT_EQ(Import().exitCode, 0);
  std::vector<std::string> lines = ListingLines();
  // Eight lines are the seven header lines, the last of them blank, and the form feed that ends
  // the page.
  ASSERT_EQ(lines.size(), 8u) << Listing();
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "\f");
  EXPECT_EQ(Pending(), " ");
  EXPECT_EQ(TaxFlag(), "Z");
}

TEST_F(RunTest, TheMarkIsSetBeforeTheImportAndStaysWhenTheRunIsCutOff) {
  Prepare({Simple("1000", "00100", "5.00"), Simple("2000", "77777", "6.00")});
  // With no key script the run stops at the first question and ends with 124. Tests here use that
  // code to tell a run still waiting for an answer from one that finished.
  tbtest::RunResult run = Import();  // no key for the question: the run is cut off there
  EXPECT_EQ(run.exitCode, 124) << run.err;
  EXPECT_EQ(Pending(), "1");
  EXPECT_EQ(TaxFlag(), "Z");
  // Accounts are written as the run goes: the first line is already in the entity when the
  // question about the second appears, and being cut off does not take it back.
  EXPECT_DOUBLE_EQ(AccountOf("1000").current, 5.00) << "the line before was imported";
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("Invalid YKC(s)")) << screen.dump();
  EXPECT_TRUE(screen.contains("<Cancel>"));
  EXPECT_TRUE(screen.contains("<Continue>"));
}

TEST_F(RunTest, CancelOnAQuestionStopsTheRunAndStillClearsTheMark) {
  // Both keys choose Cancel: Enter takes the first button, which is selected when the box opens,
  // and Esc takes Cancel wherever it stands. The entity is prepared again each round because the
  // round before has imported account 1000.
  for (const char* keys : {"Enter", "Esc"}) {
    SCOPED_TRACE(keys);
    Prepare({Simple("1000", "00100", "5.00"), Simple("2000", "77777", "6.00"),
             Simple("3000", "00100", "7.00")});
    ASSERT_EQ(Import(keys).exitCode, 0);
    EXPECT_TRUE(ListingHas("* * Invalid YKC 77777\r\n* *  Program Aborted \r\n"));
    EXPECT_TRUE(EntityRecord("BA2000").empty());
    EXPECT_TRUE(EntityRecord("BA3000").empty()) << "nothing after the Cancel";
    EXPECT_EQ(Pending(), " ");
    // Only the 5.00 of the first line counts; the 6.00 and 7.00 of the refused and the unread line
    // stay out of the total.
    EXPECT_DOUBLE_EQ(Unpacked(MiscRecord(), 78), 5.00) << "the totals of what was imported";
  }
}

TEST_F(RunTest, ContinueAsksAboutInvalidCodesOnlyOnce) {
  Prepare({Simple("1000", "77777", "1.00"), Simple("2000", "88888", "2.00")});
  // The keys answer a single question. If the code 88888 were asked about too, the run would wait
  // for a key and end with 124 instead of 0.
  ASSERT_EQ(Import("Tab Enter").exitCode, 0);  // one question: Continue
  EXPECT_EQ(AccountOf("1000").ykc, "77777");
  EXPECT_EQ(AccountOf("2000").ykc, "88888");
  EXPECT_TRUE(ListingHas("* * Invalid YKC 88888"));
}

TEST_F(RunTest, AnAmountOutOfRangeIsAskedAboutAndCountsAsZero) {
  Entity entity;
  // The debit total is given by hand and has to equal the sum of the accounts below, since the
  // run's totals are later compared with it.
  entity.currentDebits = 40;
  entity.accounts = {{"1000", "Old", "00100", "", "", 40}};
  Options options;
  options.overwrite = true;
  Prepare({Simple("1000", "00100", "10,000,000,000.00")}, entity, options);
  ASSERT_EQ(Import("Tab Enter").exitCode, 0);  // Continue
  EXPECT_TRUE(
      ListingHas("* * LINE NOT IMPORTED: Account Balance too large or out of range for "
                 "Acct #1000"));
  EXPECT_DOUBLE_EQ(AccountOf("1000").current, 40) << "a zero amount is not written";
  EXPECT_DOUBLE_EQ(Unpacked(MiscRecord(), 78), 40) << "so the totals keep the balance";
}

TEST_F(RunTest, ALineWithAnAmountOutOfRangeIsNotImportedAfterContinue) {
  // Account 1-10, description 12-41, balance 49-60 and prior year 62-73.
  Entity entity;
  // These totals match the two accounts that follow: 150 + 60 = 210 for the current year and 80 +
  // 0 for the prior year.
  entity.currentDebits = 150 + 60;
  entity.priorDebits = 80;
  entity.accounts = {{"1000", "Old cash", "00100", "", "", 150, 80},
                     {"2000", "Old bank", "00100", "", "", 60, 0}};
  CreateEntity(entity);
  Options options;
  options.overwrite = true;
  options.zeroBalances = true;
  WriteOptions(options);
  WriteFormat(kKindAccounts, 'F',
              {{1, 1, 10, -99, -99}, {2, 12, 41, -99, -99}, {4, 49, 60, 62, 73}});
  // Places the fields where the format above expects them. The balance columns are 12 wide, so the
  // 11 digits of 10000000000 fit and the refusal comes from the size of the amount, not from a cut
  // field.
  auto line = [](const std::string& account, const std::string& name, const std::string& current,
                 const std::string& prior) {
    return Columns({{1, account}, {12, name}, {49, current}, {62, prior}});
  };
  // One bad amount refuses the whole line: account 1000 has a bad balance beside a good prior year
  // of 5.00, account 2000 a good 7.00 beside a bad prior year. Neither the good amounts nor the
  // new names may get through.
  WriteClient({line("1000", "New cash", "10000000000", "5.00"),
               line("2000", "New bank", "7.00", "20000000000"), line("3000", "Fine", "1.00", ""),
               line("4000", "Large", "1000000000", "")});
  // Continue on both range questions and on the export question.
  ASSERT_EQ(Import("Tab Enter Tab Enter Tab Enter").exitCode, 0);

  struct Expected {
    std::string account, description;
    double current, prior;
  };
  for (const Expected& e : std::vector<Expected>{{"1000", "Old cash", 150, 80},
                                                 {"2000", "Old bank", 60, 0},
                                                 {"3000", "Fine", 1, 0},
                                                 {"4000", "Large", 1000000000, 0}}) {
    Account account = AccountOf(e.account);
    EXPECT_EQ(account.description, e.description) << e.account;
    EXPECT_DOUBLE_EQ(account.current, e.current) << e.account;
    EXPECT_DOUBLE_EQ(account.prior, e.prior) << e.account;
  }
  EXPECT_TRUE(
      ListingHas("* * LINE NOT IMPORTED: Account Balance too large or out of range for "
                 "Acct #1000"));
  EXPECT_TRUE(
      ListingHas("* * LINE NOT IMPORTED: Account Balance too large or out of range for "
                 "Acct #2000"));
  EXPECT_TRUE(ListingHas("* * Account Balance too large to export for Acct #4000"));
  std::string misc = MiscRecord();
  // The old 210 stays, as both of its lines were refused, and the two new accounts add 1 and
  // 1000000000, which makes 1000000211.
  EXPECT_DOUBLE_EQ(Unpacked(misc, 78), 150 + 60 + 1 + 1000000000);
  EXPECT_DOUBLE_EQ(Unpacked(misc, 85), 80);
}

TEST_F(RunTest, AmountsTooLargeToExportAreReportedOnce) {
  Prepare({Simple("1000", "00100", "1,000,000,000.00"), Simple("2000", "00100", "2000000000")});
  // One answer covers both lines. The second amount is just as much over the limit, but it is
  // neither asked about nor listed, and both are still imported in full.
  ASSERT_EQ(Import("Tab Enter").exitCode, 0);  // Continue on "Some Amounts are too large..."
  EXPECT_TRUE(ListingHas("* * Account Balance too large to export for Acct #1000"));
  EXPECT_FALSE(ListingHas("Acct #2000"));
  EXPECT_DOUBLE_EQ(AccountOf("1000").current, 1000000000.00);
  EXPECT_DOUBLE_EQ(AccountOf("2000").current, 2000000000.00);
}

TEST_F(RunTest, DollarRoundedEntitiesCarryTheRoundingFromLineToLine) {
  Entity entity;
  entity.dollarRounded = true;
  Prepare({Simple("1000", "00100", "0.40"), Simple("2000", "00100", "0.40"),
           Simple("3000", "00100", "0.40"), Simple("4000", "00100", "1234.56")},
          entity);
  ASSERT_EQ(Import("Tab Enter").exitCode, 0);  // Continue on the pennies question
  // The remainder of each rounding goes into the next line. 0.40 gives 0 and carries 0.40; 0.80
  // gives 1 and carries -0.20; 0.20 gives 0 and carries 0.20; 1234.76 gives 1235. Rounded one by
  // one, account 2000 would get 0.
  EXPECT_DOUBLE_EQ(AccountOf("1000", 0).current, 0);
  EXPECT_DOUBLE_EQ(AccountOf("2000", 0).current, 1);
  EXPECT_DOUBLE_EQ(AccountOf("3000", 0).current, 0);
  EXPECT_DOUBLE_EQ(AccountOf("4000", 0).current, 1235);
  // An amount that rounds to 0 still creates its account.
  EXPECT_TRUE(EntityRecord("BA1000").empty() == false);
  // Compares the seven stored bytes themselves, so the check does not depend on how AccountOf
  // decodes them.
  EXPECT_EQ(Text(EntityRecord("BA4000"), 69, 7), Packed(1235, 0)) << "whole units";
}

TEST_F(RunTest, CancelOnThePenniesQuestionStopsBeforeAnyAccount) {
  Entity entity;
  entity.dollarRounded = true;
  Prepare({Simple("1000", "00100", "0.40")}, entity);
  ASSERT_EQ(Import("Enter").exitCode, 0);
  EXPECT_TRUE(
      ListingHas("* *  Program Aborted Entity is DOLLAR rounded - Import amounts have "
                 "PENNIES."));
  EXPECT_TRUE(EntityRecords("BA").empty());
  EXPECT_EQ(Pending(), " ");
}

TEST_F(RunTest, ListingPagesHoldFiftyFiveLinesAndEntriesStayWhole) {
  std::vector<std::string> lines;
  // The amount "x" is not a number, so each line produces an entry in the listing; twenty of them
  // run over onto a second page.
  for (int i = 1; i <= 20; ++i) lines.push_back(Simple(std::to_string(1000 + i), "00100", "x"));
  Prepare(lines);
  ASSERT_EQ(Import().exitCode, 0);
  std::vector<std::string> listing = ListingLines();
  std::vector<std::size_t> pageStarts = {0};
  // A form feed closes a page. The last one has nothing after it and must not count as the start
  // of another page.
  for (std::size_t i = 0; i < listing.size(); ++i)
    if (listing[i] == "\f" && i + 1 < listing.size()) pageStarts.push_back(i + 1);
  ASSERT_EQ(pageStarts.size(), 2u) << Listing();
  EXPECT_EQ(listing[pageStarts[1]].substr(71), "Page  2");
  // Page 1 starts at index 0, so the index of its form feed is also the number of lines before it:
  // a second page starting at 56 means 55 lines.
  EXPECT_LE(pageStarts[1] - 1, 55u) << "lines on page 1";
  // The header fills offsets 0 to 6. An entry opens with a blank line at 7 and its "Line #" at 8,
  // so finding both here shows that the page break did not split it.
  EXPECT_EQ(listing[pageStarts[1] + 7], "") << "an entry starts after the header, whole";
  EXPECT_EQ(listing[pageStarts[1] + 8].substr(0, 6), "Line #");
}

TEST_F(RunTest, AKeyDuringTheImportShowsTheListingWithPagingAndQQuits) {
  std::vector<std::string> lines;
  // Twelve entries are enough to bring up the paging prompt. The good line for account 2000 comes
  // after them, so its absence shows that Q ended the import.
  for (int i = 1; i <= 12; ++i) lines.push_back(Simple(std::to_string(1000 + i), "00100", "x"));
  lines.push_back(Simple("2000", "00100", "9.00"));
  Prepare(lines);
  // A key typed ahead shows the entries; the paging prompt takes Q; Cancel on the question.
  tbtest::RunResult run = Import("x Q Enter");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("      --  P A G I N G  --  Q to quit program - press any other key to "
                         "continue"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Program aborted on user request"), std::string::npos);
  EXPECT_TRUE(ListingHas("Program aborted on user request"));
  EXPECT_TRUE(EntityRecord("BA2000").empty()) << "the run stopped";
  EXPECT_EQ(Pending(), " ");
}

// Inputs the run cannot use: each gets its message, and the entity keeps its data.
TEST_F(RunTest, MissingAndDamagedInputsAreReportedWithoutHarm) {
  struct Case {
    std::string name;
    std::function<void(tbtest::DosTree&)> damage;
    std::string keys;     // the OK answers
    std::string message;  // shown in a box (read from the screen of a run without keys)
    bool listed;          // also in the listing
    std::string pending;  // the pending code afterwards
    std::string taxFlag;
  };
  // The tax flag shows how far a run came: blank when the options or the format fail, "Z" when the
  // client file, rule table or YKC table does. Only the options failures stay out of the listing,
  // and only the YKC table failure leaves the mark set.
  const std::vector<Case> cases = {
      {"no options file",
       [](tbtest::DosTree& t) { std::filesystem::remove(t.hostPath(kOptionsFile)); }, "Enter",
       "Unable to open file - C:\\TB\\DATA\\KVIMPT01.OPT", false, " ", " "},
      {"short options file",
       [](tbtest::DosTree& t) { t.writeFile(kOptionsFile, std::string(40, ' ')); }, "Enter",
       "Unable to read file - C:\\TB\\DATA\\KVIMPT01.OPT", false, " ", " "},
      {"map import without a map",
       [](tbtest::DosTree& t) {
         Options map;
         map.kind = kKindMap;
         t.writeFile(kOptionsFile, OptionsRecord(map));
       },
       "Enter", "Unable to read file - C:\\TB\\DATA\\KVIMPT01.OPT", false, " ", " "},
      {"no format file",
       [](tbtest::DosTree& t) { std::filesystem::remove(t.hostPath(kFormatFile)); }, "Enter",
       "Unable to open file - C:\\TB\\DATA\\KVLEDGER.SPC", true, " ", " "},
      {"format without the kind's slot",
       [](tbtest::DosTree& t) { t.writeFile(kFormatFile, std::string(100, '\0')); }, "Enter",
       "Unable to read file - C:\\TB\\DATA\\KVLEDGER.SPC", true, " ", " "},
      {"no client file",
       [](tbtest::DosTree& t) { std::filesystem::remove(t.hostPath(kClientFile)); }, "Enter Enter",
       "Unable to open file - C:\\TB\\DATA\\CLIENT.PRN", true, " ", "Z"},
      {"no rule table",
       [](tbtest::DosTree& t) { std::filesystem::remove(t.hostPath("C:\\TB\\KVIMRULE.TBL")); },
       "Enter", "Unable to open file - KVIMRULE.TBL", true, " ", "Z"},
      {"rule table without the section",
       [](tbtest::DosTree& t) {
         t.writeFile("C:\\TB\\KVIMRULE.TBL", "## 2,25\r\n24\r\n C only\r\n");
       },
       "Enter", "Unable to read file - KVIMRULE.TBL", true, " ", "Z"},
      {"no entity master",
       [](tbtest::DosTree& t) { std::filesystem::remove(t.hostPath(kEntityFile)); }, "Enter",
       "Error #19012|Unable to open file - C:\\TB\\DATA\\KVACME.MST| Program Aborted ", true, "",
       ""},
      {"no YKC table",
       [](tbtest::DosTree& t) { std::filesystem::remove(t.hostPath("C:\\TB\\QXCTABLE.BTV")); },
       "Enter", "Error #19012|Unable to open file - C:\\TB\\QXCTABLE.BTV| Program Aborted ", true,
       "1", "Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare({Simple("1000", "00100", "5.00")});
    c.damage(tree);
    // Each case runs twice. Without keys the box stays on the screen, where its message can be
    // read; the second run, on freshly prepared and damaged files, gets its OK and can finish.
    tbtest::RunResult cut = Import();
    EXPECT_EQ(cut.exitCode, 124) << "the run waits for the OK: " << cut.err;
    // A "|" separates the lines of a box, so only the part before the first one is looked for on
    // the screen. Without a bar, find() returns npos and the whole message is used.
    EXPECT_TRUE(tbtest::Screen().contains(c.message.substr(0, c.message.find('|'))))
        << tbtest::Screen().dump();
    Prepare({Simple("1000", "00100", "5.00")});
    c.damage(tree);
    tbtest::RunResult run = Import(c.keys);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The box's lines are the listing's lines: no "|" reaches the listing.
    std::string listed = c.message;
    for (std::size_t bar = listed.find('|'); bar != std::string::npos; bar = listed.find('|'))
      listed.replace(bar, 1, "\r\n");
    EXPECT_EQ(ListingHas(listed), c.listed) << Listing();
    EXPECT_FALSE(ListingHas("|")) << Listing();
    // An empty pending code marks the case that removes the entity master: there is no record left
    // to read, so the entity checks are skipped.
    if (!c.pending.empty()) {
      EXPECT_TRUE(EntityRecord("BA1000").empty());
      EXPECT_EQ(Pending(), c.pending);
      EXPECT_EQ(TaxFlag(), c.taxFlag);
    }
  }
}

TEST_F(RunTest, AListingThatCannotBeWrittenIsAskedAboutOnce) {
  Prepare({Simple("1000", "00100", "x"), Simple("2000", "00100", "2.00")});
  tree.makeDir(kListingFile);                   // a directory where the listing should go
  // The first line's "x" needs a listing entry, which brings up the question. The script holds one
  // answer, so a second question would end the run with 124.
  tbtest::RunResult run = Import("Tab Enter");  // Continue: later failures pass silently
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Error: Cannot open file: C:\\TB\\DATA\\KVIMPT01.RPT"), std::string::npos)
      << run.out;
  EXPECT_DOUBLE_EQ(AccountOf("2000").current, 2.00) << "the import goes on";
  EXPECT_EQ(Pending(), " ");
}

TEST_F(RunTest, ADamagedEntityMasterIsReported) {
  Prepare({Simple("1000", "00100", "5.00")});
  tree.writeFile(kEntityFile, "this is not a record-manager file");
  ASSERT_EQ(Import("Enter").exitCode, 0);
  EXPECT_TRUE(ListingHas("Error #19030\r\nUnable to open file - C:\\TB\\DATA\\KVACME.MST\r\n"));
  // The file must come back byte for byte: the run reports it but does not repair, replace or
  // extend it.
  EXPECT_EQ(tree.readFile(kEntityFile), "this is not a record-manager file");
}

TEST_F(RunTest, ForProductYkTheEntityFileNameJoinsIdAndSuffix) {
  tree.writeFile("C:\\TB\\KVYLSC01",
                 tbtest::ControlRecord({{6, "YK"}, {8, "ACMEXX"}, {4, "01Z"}, {20, kMapName}}));
  Prepare({Simple("1000", "00100", "5.00")});
  // The name is KV, then ACM from the id ACMEXX, then the suffix 01Z. Prepare() writes the entity
  // under its usual name, so the rename comes after it and is undone before the account is read
  // back.
  std::filesystem::rename(tree.hostPath(kEntityFile), tree.hostPath("C:\\TB\\DATA\\KVACM01Z.MST"));
  ASSERT_EQ(Import().exitCode, 0);
  std::filesystem::rename(tree.hostPath("C:\\TB\\DATA\\KVACM01Z.MST"), tree.hostPath(kEntityFile));
  EXPECT_DOUBLE_EQ(AccountOf("1000").current, 5.00);
}

TEST_F(RunTest, AnEntityWithoutATypeMeetsTheTableNamedQx) {
  // "QX" + a blank letter + "TABLE.BTV": the record manager's file name ends at the blank.
  Entity untyped;
  untyped.type = "  ";
  Prepare({Simple("1000", "00100", "5.00")}, untyped);
  std::filesystem::rename(tree.hostPath("C:\\TB\\QXCTABLE.BTV"), tree.hostPath("C:\\TB\\QX"));
  // No keys are given, so an exit code of 0 also shows that 00100 was found in the renamed table
  // and no question came up.
  ASSERT_EQ(Import().exitCode, 0);
  EXPECT_EQ(AccountOf("1000").ykc, "00100");
}

TEST_F(RunTest, WithoutAControlFileNothingIsTouched) {
  Prepare({Simple("1000", "00100", "5.00")});
  std::filesystem::remove(tree.hostPath("C:\\TB\\KVYLSC01"));
  tbtest::RunResult run = Import();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(tree.exists(kListingFile));
  // Both flags are still blank, so the run ended before it changed the entity.
  EXPECT_EQ(Pending(), " ");
  EXPECT_EQ(TaxFlag(), " ");
}

TEST_F(RunTest, OutOfMemoryEndsWithExitCodeThree) {
  Prepare({Simple("1000", "00100", "5.00")});
  // A rule table announcing more rows than memory holds.
  std::string table = tree.readFile("C:\\TB\\KVIMRULE.TBL");
  std::size_t second = table.find("\r\n") + 2;
  // Replaces the table's second line, from just after the first line end up to the next one, and
  // leaves the rest as shipped.
  table.replace(second, table.find("\r\n", second) - second, "100000000");
  tree.writeFile("C:\\TB\\KVIMRULE.TBL", table);
  tree.setKeys("Enter");
  // The shell sets the limit, in units of 1024 bytes, so about 1 GB, and exec hands it on to the
  // importer, whose exit code is then the one seen here. At 11 bytes a row, 100000000 rows would
  // already exceed it. The keys are set separately because this run does not go through Import().
  tbtest::RunResult run = tree.run(
      "/bin/sh", {"-c", "ulimit -v 1000000; exec " + tbtest::BinPath("importer")}, "C:\\TB");
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.out.find("Error\nOut of memory: Press a key to terminate program\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("Abnormal program termination"), std::string::npos);
  EXPECT_EQ(Pending(), "1") << "an abnormal end leaves the mark for the recovery";
}

}  // namespace
}  // namespace tbimport
