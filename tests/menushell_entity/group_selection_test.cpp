// The group selection form as the shell shows it: the list of ids sorted from the drive's files
// by the product's rule, and the messages for a drive without entities and a drive that does not
// exist.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/menushell_entity/shell_fixture.h"

namespace {

using tbentityshell::InstallEntity;
using tbentityshell::kWaitsForAKey;
using tbentityshell::ShellEntityTest;

// The screen row on which text stands in the list column (0 when it is not in the list).
int ListRow(const tbtest::Screen& screen, const std::string& text) {
  for (int row = 8; row <= 17; ++row)
    if (screen.text(row, 51, static_cast<int>(text.size())) == text) return row;
  return 0;
}

struct ListCase {
  std::string product;
  std::vector<std::string> files;   // made empty in C:\TB\DATA
  std::vector<std::string> listed;  // in this order
  std::vector<std::string> notListed;
};

TEST_F(ShellEntityTest, TheListShowsTheProductsIdsSorted) {
  const std::vector<ListCase> cases = {
      {"KV",
       {"KVZED001.MST", "KVACME01.MST", "KVMID001.MST", "CZOTHER1.BTV"},
       {"ACME01", "MID001", "ZED001"},
       {"OTHER1"}},
      {"CZ", {"CZXYZ002.BTV", "CZABC001.BTV", "KVNOT001.MST"}, {"ABC001", "XYZ002"}, {"NOT001"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.product);
    for (const std::string& file : c.files) tree.writeFile("C:\\TB\\DATA\\" + file, "");
    Control("01", {{SysField::ProductCode, c.product}});
    // The error box of the empty entity id, then the drive accepted: the list.
    tbtest::RunResult run = Run("01", "Enter Enter");
    ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
    tbtest::Screen screen;
    int previous = 0;
    for (const std::string& id : c.listed) {
      int row = ListRow(screen, id);
      EXPECT_GT(row, previous) << id << "\n" << screen.dump();
      previous = row;
    }
    for (const std::string& id : c.notListed) EXPECT_EQ(ListRow(screen, id), 0) << id;
    for (const std::string& file : c.files)
      std::remove(tree.hostPath("C:\\TB\\DATA\\" + file).c_str());
  }
}

TEST_F(ShellEntityTest, DrivesWithoutEntitiesAndDrivesThatDoNotExistAreReported) {
  tree.addDrive('D');
  struct Case {
    std::string keys;
    std::string message;
  } cases[] = {
      // Selection at the first start, drive Q typed.
      {"Enter \"Q\" Enter", "Drive Q is not a Valid Drive"},
      // The selection cancelled, then deleting entities on drive D, which has none.
      {"Enter Esc A-E d \"D\" Enter", "No Entities exist on D."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Control("01", {});
    tbtest::RunResult run = Run("01", c.keys);
    ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
    EXPECT_TRUE(tbtest::Screen().contains(c.message)) << tbtest::Screen().dump();
  }
}

TEST_F(ShellEntityTest, TypedIdsShowTheListOnlyAfterF6AndANewIdIsCreated) {
  InstallEntity("ACME01");
  struct Case {
    std::string keys;
    bool listShown;
    bool createForm;
  } cases[] = {
      {"Enter Enter", false, false},               // the id field, no list
      {"Enter Enter F6", true, false},             // F6 "List"
      {"Enter Enter \"NEW001\" F5", false, true},  // a typed id without a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Control("01", {{SysField::FeatureFlags, "      X"}});
    tbtest::RunResult run = Run("01", c.keys);
    ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
    tbtest::Screen screen;
    EXPECT_EQ(ListRow(screen, "ACME01") > 0, c.listShown) << screen.dump();
    EXPECT_EQ(screen.contains("Create New Entity File"), c.createForm) << screen.dump();
  }
}

// A short id typed over the id the list shows names the entity it pads to.
TEST_F(ShellEntityTest, AShortIdTypedOverTheShownIdChoosesTheEntityItNames) {
  InstallEntity("ACME01");
  InstallEntity("____AB");
  Control("01", {});
  // The error box of the empty entity id, the drive accepted, then "AB" typed in the list.
  tbtest::RunResult run = Run("01", "Enter Enter \"AB\" Enter");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  tbtest::Screen screen;
  EXPECT_FALSE(screen.contains("Create New Entity File")) << screen.dump();
  EXPECT_EQ(screen.text(13, 39, 6), "____AB") << screen.dump();
  EXPECT_FALSE(EntityExists("ABME01"));
  // F5 makes it the current entity.
  run = Run("01", "Enter Enter \"AB\" Enter F5");
  EXPECT_EQ(ControlField("01", SysField::EntityId), "____AB") << tbtest::Screen().dump();
}

// The selection a return asks for (a new entity whose information step chained back) stands on
// the shell's background, which fills the work area down to the context line's row at any height:
// 43 rows come from field 2 asking for the adapter's line count.
TEST_F(ShellEntityTest, TheSelectionOnAReturnHasTheBackgroundOfTheWholeScreen) {
  InstallEntity("ACME01");
  for (const char* rows : {"25", "43"}) {
    SCOPED_TRACE(std::string(rows) + " rows");
    std::remove(tree.hostPath("C:\\TB\\DATA\\KVNEW001.MST").c_str());
    tree.setEnv("TB_ROWS", rows);
    Control("01", {{SysField::DisplaySetup, "   3X"}, {SysField::EntityId, "ACME01"}});
    tbtest::RunResult run = Run("01", "A-E c Enter \"NEW001\" F5");
    ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
    tbtest::Screen screen;
    ASSERT_EQ(screen.rows(), std::stoi(rows));
    ASSERT_TRUE(screen.contains("Select Entity")) << screen.dump();
    for (int row = 2; row <= screen.rows() - 2; ++row)
      EXPECT_EQ(screen.ch(row, 1), 176) << "row " << row << "\n" << screen.dump();
  }
}

}  // namespace
