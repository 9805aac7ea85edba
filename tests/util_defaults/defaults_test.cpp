// The program defaults screen as a user meets it: the seven defaults shown from control fields
// 22, 26 and 30, edited with keys, written through on F5 and left alone on Esc; its help; and
// the program chosen from the menu, which chains back to the shell.
#include <string>
#include <vector>

#include "library/SysCtlFields.h"
#include "tests/util_defaults/utility_fixture.h"

namespace {

using tbutil::UtilityTest;

constexpr int kExitScriptUsedUp = 124;

struct Defaults {
  std::string flags;       // field 22
  std::string rounding;    // field 26
  std::string statements;  // field 30
};

std::string Padded(const std::string& value) {
  return (value + std::string(10, ' ')).substr(0, 10);
}

class DefaultsTest : public UtilityTest {
 protected:
  void InstallDefaults(const Defaults& d) {
    Install({{SysField::DefaultFlags, d.flags},
             {SysField::DollarRounding, d.rounding},
             {SysField::StatementLayout, d.statements}});
  }
  void ExpectDefaults(const Defaults& d) const {
    EXPECT_EQ(FileField(SysField::DefaultFlags), Padded(d.flags));
    EXPECT_EQ(FileField(SysField::DollarRounding), Padded(d.rounding));
    EXPECT_EQ(FileField(SysField::StatementLayout), Padded(d.statements));
  }
};

// Each field on the screen (row = form row + 2, column 65) shows its character of the record.
TEST_F(DefaultsTest, TheFormShowsEachDefaultFromItsCharacterOfTheRecord) {
  InstallDefaults({"YBNY123456", "N", "YN"});
  tbtest::RunResult run = Run("KVUPDFLT", "");
  ASSERT_EQ(run.exitCode, kExitScriptUsedUp) << run.err;
  tbtest::Screen screen;
  struct Shown {
    int row;
    std::string value;
  };
  for (const Shown& s : std::vector<Shown>{{8, "N"},    // 26 dollar rounding
                                           {10, "Y"},   // 30.1 T2
                                           {11, "N"},   // 30.2 T4
                                           {14, "B"},   // 22.2 net book income
                                           {17, "Y"},   // 22.1 alt code in both years
                                           {19, "N"},   // 22.3 cancel export of detail
                                           {20, "Y"}})  // 22.4 descriptions with zero balance
    EXPECT_EQ(screen.text(s.row, 65, 1), s.value) << "row " << s.row << "\n" << screen.dump();
  EXPECT_EQ(screen.text(2, 33, 16), "Program Defaults") << screen.dump();
  EXPECT_EQ(screen.text(8, 13, 15), "Dollar Rounding");
}

struct EditCase {
  std::string name;
  Defaults before;
  std::string keys;
  Defaults after;
};

TEST_F(DefaultsTest, F5StoresTheFieldsAndKeepsCharacters5To10OfField22) {
  const std::vector<EditCase> cases = {
      {"unchanged", {"YBNN123456", "N", "NY"}, "F5", {"YBNN123456", "N", "NY"}},
      {"every field changed",
       {"NBNNabcdef", "N", "NN"},
       "y Enter y Enter y Enter i Enter n Enter y Enter y F5",
       {"NIYYabcdef", "Y", "YY"}},
      // A cleared Y field becomes N; lower case is stored in upper case.
      {"cleared and lower case",
       {"YBYY", "Y", "YY"},
       "Space Enter n Enter Down*2 Space F5",
       {"NBYY", "N", "NY"}},
      // Characters of the record that were blank show blank; a blank Y field is stored as N.
      {"blank record", {"", "", ""}, "Down*3 b F5", {"NBNN", "N", "NN"}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    InstallDefaults(c.before);
    tbtest::RunResult run = Run("KVUPDFLT", c.keys);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectDefaults(c.after);
  }
}

// Net book income takes only B or I: F5 with it blank, or an X typed there, holds the user in
// the field (the script runs out while the program still waits), and nothing is written.
TEST_F(DefaultsTest, AnInvalidFieldHoldsTheUserAndNothingIsStored) {
  struct Case {
    std::string keys;
    int exitCode;
    std::string flags;
  };
  const std::vector<Case> cases = {
      {"F5", kExitScriptUsedUp, "Y NN"},
      {"F5 x Enter", kExitScriptUsedUp, "Y NN"},
      {"F5 x Enter i F5", 0, "YINN"},
      {"Q Enter", kExitScriptUsedUp, "Y NN"},  // Q in a Y field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    InstallDefaults({"Y NN", "N", "NN"});
    tbtest::RunResult run = Run("KVUPDFLT", c.keys);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(FileField(SysField::DefaultFlags), Padded(c.flags));
  }
}

TEST_F(DefaultsTest, EscLeavesTheControlFileAsItWas) {
  InstallDefaults({"YBNN123456", "Y", "NY"});
  std::string before = ControlFile();
  tbtest::RunResult run = Run("KVUPDFLT", "n Enter y Enter y Enter i Esc");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ControlFile(), before);
}

// F1 shows the topic of the menu help library over the form; Esc there goes back to the form.
TEST_F(DefaultsTest, F1ShowsTheHelpTopicAndTheFormGoesOn) {
  InstallDefaults({"NBNN", "N", "NN"});
  InstallShipped({"KVMNHL1"});
  tbtest::RunResult run = Run("KVUPDFLT", "F1");
  ASSERT_EQ(run.exitCode, kExitScriptUsedUp) << run.err;
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("HELP")) << screen.dump();
  EXPECT_TRUE(screen.contains("These settings apply on this workstation")) << screen.dump();

  run = Run("KVUPDFLT", "F1 Esc y F5");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FileField(SysField::DollarRounding), Padded("Y"));
}

// Chosen from the Utilities menu, the program runs as a chain from the shell and chains back to
// it: the shell goes on from the menu, and the defaults are in the control file at the end.
TEST_F(DefaultsTest, ChosenFromTheMenuItChainsBackToTheShell) {
  Install({{SysField::EntityEin, "123456789"},
           {SysField::EntityId, "ACME"},
           {SysField::DefaultFlags, "NBNN"},
           {SysField::DollarRounding, "N"}});
  MakeEntity("ACME", "");
  // Alt-U and P choose Program Defaults; y and F5 store; Esc leaves the menu, Enter confirms.
  tbtest::RunResult run =
      RunShell({"KVSYMENU", "ZHSYCALL", "KVUPDFLT"}, "A-U p y Down*4 y F5 Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ProcessesRun(),
            (std::vector<std::string>{" 1CP/ 0", " 1CP/-1", " 208BT/ 0", " 111BT/ 0"}))
      << run.out << run.err << tbtest::Screen().dump() << tree.readFile(tbutil::kTraceFile);
  EXPECT_EQ(FileField(SysField::DollarRounding), Padded("Y"));
  EXPECT_EQ(FileField(SysField::DefaultFlags), Padded("YBNN"));
}

}  // namespace
