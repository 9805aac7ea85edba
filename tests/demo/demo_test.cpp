// The demo workstation as ./run sets it up: the demo entity current and its client files with
// saved formats on an empty drive, imported from the menu and by the set-up and the engine; and
// never installed over a workstation's own entity or files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/demo/demo_fixture.h"
#include "tests/support/screen.h"

namespace {

using tbdemo::kControlFile;
using tbdemo::kDemoEntity;

class DemoWorkstationTest : public tbdemo::DemoTest {
 protected:
  // The misc record's balance totals: current debits, current credits, prior debits, credits.
  std::vector<double> Totals() {
    // The record interleaves the years: debits stand at 78 (current) and 85 (prior), credits at 92
    // and 99. The list pairs each year's debits with its credits, so a caller compares [0] with
    // [1] and [2] with [3].
    for (const std::string& record : Records(kDemoEntity))
      if (record.compare(4, 2, "MP") == 0)
        return {tbimport::Unpacked(record, 78), tbimport::Unpacked(record, 92),
                tbimport::Unpacked(record, 85), tbimport::Unpacked(record, 99)};
    ADD_FAILURE() << "no misc record";
    // Four zeros keep the callers' indexing valid. They would pass as a balanced year, but the
    // failure above has already marked the test as failed.
    return {0, 0, 0, 0};
  }
  int Accounts() {
    int count = 0;
    for (const std::string& record : Records(kDemoEntity)) count += record.compare(4, 2, "BA") == 0;
    return count;
  }
};

TEST_F(DemoWorkstationTest, SetUpOnAnEmptyDriveThenTheShippedChartImportsThroughTheMenu) {
  tbtest::RunResult setup = Run();
  ASSERT_EQ(setup.exitCode, 0) << setup.out << setup.err;
  EXPECT_NE(setup.out.find("program directory: C:\\TB = " + tree.hostPath("C:\\TB")),
            std::string::npos)
      << setup.out;
  EXPECT_NE(setup.out.find(tbtest::BinPath("tbscreen")), std::string::npos) << setup.out;
  EXPECT_EQ(ControlField(8), "KETTLE");
  EXPECT_EQ(ControlField(3), "472839156");
  // This count is the baseline for the import below: with 4 accounts here, the 19 found later must
  // come from the session.
  ASSERT_EQ(Accounts(), 4) << "the entity as shipped";
  EXPECT_EQ(DemoAccount("1000").description, "Cash");

  Session(tbdemo::SourceDir() + "/docs/first-import.keys");

  EXPECT_EQ(Accounts(), 19) << "every line of LEDGER.PRN but its heading";
  tbimport::Account cash = DemoAccount("1000");
  EXPECT_EQ(cash.description, "Cash - operating account");
  EXPECT_EQ(cash.ykc, "00100");
  EXPECT_DOUBLE_EQ(cash.current, 73926.27);
  EXPECT_DOUBLE_EQ(cash.prior, 39870.10);
  tbimport::Account sales = DemoAccount("4000");
  // An account carries its credit balance as a negative amount, while the misc record's credit
  // totals are positive, which is why Totals() can be compared side with side below.
  EXPECT_DOUBLE_EQ(sales.current, -142880.35);
  EXPECT_DOUBLE_EQ(sales.prior, -128406.90);
  std::vector<double> totals = Totals();
  EXPECT_NEAR(totals[0], totals[1], 0.001) << "the current year's trial balance is in balance";
  EXPECT_NEAR(totals[2], totals[3], 0.001) << "so is the prior year's";
  EXPECT_NEAR(totals[0], 316105.77, 0.001);
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\KVIMPT01.RPT")) << "the viewer showed the listing";
}

// The cases share one drive tree and one entity, so each sees what the earlier ones imported, and
// their order matters. Each takes two programs: KVIMMAIN is led through its screens by the keys,
// then Import() runs the engine on what was chosen there.
TEST_F(DemoWorkstationTest, EachClientFileImportsWithItsSavedFormat) {
  ASSERT_EQ(Run().exitCode, 0);
  // The set-up's keys from its options screen to "Import" on the format's summary, then the
  // engine; in this order, as a user might take them (after the map import, a chart of accounts
  // import would offer the map).
  struct Case {
    std::string kind, keys;
    // Run after the engine has finished. An ASSERT inside such a lambda leaves the lambda alone,
    // not the test.
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"C", "F5 Enter",
       [&] {
         EXPECT_DOUBLE_EQ(DemoAccount("1510").current, -21870.00);
         EXPECT_TRUE(ListingHas("* * LINE NOT IMPORTED: Field 'ACCT NO' Does not pass edit"))
             << Listing();
       }},
      {"C",
       "Down Enter Enter Enter \"LEDGER.CSV\" Enter Enter Enter Enter Enter Enter \"LEDCSV\" F5 "
       "Enter",
       [&] {
         tbimport::Account supplies = DemoAccount("5000");
         EXPECT_EQ(supplies.description, "Flour, butter and supplies");
         EXPECT_DOUBLE_EQ(supplies.current, 58915.47);
         EXPECT_TRUE(ListingHas("File Imported: C:\\TB\\DATA\\LEDGER.CSV")) << Listing();
       }},
      {"A", "Enter Enter Enter \"ADJUST.PRN\" F5 Enter",
       [&] {
         EXPECT_DOUBLE_EQ(DemoAccount("6000").adjustCurrent, 1840.00);
         EXPECT_DOUBLE_EQ(DemoAccount("1510").adjustCurrent, -537.50);
         tbimport::Account accrued = DemoAccount("2200");
         // The created account takes the other side of the 1840.00 posted to 6000, so these two
         // adjustments sum to zero.
         EXPECT_DOUBLE_EQ(accrued.adjustCurrent, -1840.00);
         EXPECT_DOUBLE_EQ(accrued.legs, 1);
         EXPECT_TRUE(ListingHas("     Created Acct #2200:  Ref #000001")) << Listing();
       }},
      {"M", "Down Enter Enter \"YKCMAP.CSV\" Enter Enter \"KETTLE\" Enter \"Kettle\" F5 Enter",
       [&] {
         std::vector<std::string> map = Records("C:\\TB\\DATA\\KNKETTLE.MAP");
         // 21 is one description and 20 entries. The assertion is fatal because map[13] is read
         // next.
         ASSERT_EQ(map.size(), 21u) << "the description and one entry a line";
         EXPECT_EQ(tbimport::Text(map[13], 4, 25), "KF00000000000400003000001");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + ": " + c.keys);
    tree.setKeys(c.keys + "\n");
    tbtest::RunResult setup = tree.run("KVIMMAIN", {c.kind}, "C:\\TB");
    ASSERT_EQ(setup.exitCode, 0) << setup.err << tbtest::Screen().dump();
    // The keys belong to the set-up program; they are cleared so that the engine starts without
    // any.
    tree.setKeys("");
    tbtest::RunResult import = Import();
    ASSERT_EQ(import.exitCode, 0) << import.err;
    c.check();
  }
}

TEST_F(DemoWorkstationTest, ASecondSetUpKeepsWhatTheWorkstationHolds) {
  ASSERT_EQ(Run().exitCode, 0);
  tree.writeFile("C:\\TB\\DATA\\LEDGER.PRN", "the client's own ledger\r\n");
  std::string entity = tbtest::ReadHostFile(tree.hostPath(kDemoEntity));
  std::string control = tree.readFile(kControlFile);
  // Fields are 10 bytes wide and counted from 1, so field 113 starts at byte 112 * 10 = 1120. The
  // new value is padded to exactly 10 characters, which keeps the record's length and the fields
  // after it in place.
  control.replace(112 * 10, 10, "MYOWN     ");  // field 113
  tree.writeFile(kControlFile, control);

  tbtest::RunResult again = Run();
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(tree.readFile("C:\\TB\\DATA\\LEDGER.PRN"), "the client's own ledger\r\n");
  // Whole files are compared byte for byte, so even a rewrite that left the accounts equal but
  // changed other bytes would show.
  EXPECT_EQ(tbtest::ReadHostFile(tree.hostPath(kDemoEntity)), entity);
  EXPECT_EQ(ControlField(113), "MYOWN");
}

TEST_F(DemoWorkstationTest, AWorkstationThatHasAnEntityGetsNoDemo) {
  struct Case {
    std::string what;
    std::function<void()> prepare;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"an entity file of its own",
       [&] { tree.writeFile("C:\\TB\\DATA\\KVACME.MST", "x"); },
       {"--setup"}},
      {"a current entity in its control file",
       [&] {
         std::string control = tbtest::ControlRecord({{8, "ACME"}});
         tree.writeFile(kControlFile, control);
       },
       {"--setup"}},
      {"--no-demo", [] {}, {"--no-demo", "--setup"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the program directory; otherwise the first case's KVACME.MST would
    // still be there and decide the later ones too.
    std::filesystem::remove_all(tree.hostPath("C:\\TB"));
    c.prepare();
    tbtest::RunResult setup = Run(c.args);
    ASSERT_EQ(setup.exitCode, 0) << setup.err;
    EXPECT_FALSE(tree.exists(kDemoEntity));
    EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\LEDGER.PRN"));
    // Field 8 names the current entity. An entity file alone doesn't make it current, so the field
    // stays blank except where the case itself filled it.
    EXPECT_EQ(ControlField(8), c.what == "a current entity in its control file" ? "ACME" : "");
  }
}

}  // namespace
