// The menu file: reading its records, the product's menu file on the bar with the per-product
// filter, the menu file after the record manager was reset, and the shell showing the bar.
#include <string>
#include <vector>

#include "library/ZHBTRVQF.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIMENU.h"
#include "menushell/ZHSYMENU.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/screen.h"

namespace {

using tbmenu::MenuTest;
using tbmenu::Record;

// The processes of a list as "   7FC" entries, up to the first empty one.
std::string ProcessText(const MenuProcessList& list) {
  // Entries have the six-character layout that the menu tests use for processes: the number
  // right-aligned in four, then flag and method. Process 7 with "F" and "C" gives "   7FC", and
  // 1011 needs no padding. Numbers must stay within four digits, because the padding length is an
  // unsigned subtraction.
  std::string text;
  for (const ProcEntry& e : list) {
    // A process number of 0 ends the list, so entries after it are not shown even if they hold
    // something.
    if (e.proc == 0) break;
    std::string number = std::to_string(e.proc);
    text += std::string(4 - number.size(), ' ') + number + e.flag + e.method;
  }
  return text;
}

// Adds a directly opened menu file to the fixture. Open must succeed before Read is used, since
// both work through slot_; record_, command_ and processes_ keep the results of the last read for
// the test to look at.
class MenuFileTest : public MenuTest {
 protected:
  int16_t Open() {
    std::string name = "C:\\TB\\TEST.BTV";
    return OpenCloseMenuFile(0, slot_, name, 0);
  }
  // Reads by relation from the key text; the record's number, or -status on a failure.
  int Read(std::string key, std::string_view relation, int16_t mode = kMenuReadRecord) {
    // record_ goes in as the key and comes back as the record found, so it is overwritten before
    // each call. A "+" or "-" step passes an empty key and moves on from the previous read through
    // slot_.
    record_ = key;
    int16_t status = GetMenuRecord(slot_, record_, processes_, command_, mode, relation, 0);
    // Negating the status keeps failures apart from record numbers, so one integer can be compared
    // for both outcomes.
    if (status != 0) return -status;
    // Records whose type is not "0" get 10000 added, because numbers may repeat between types. The
    // record "Other" has number 1 and type '1', so it reads as 10001 and cannot be taken for
    // "One".
    return MenuRecordText(record_, MenuRec::Type) == "0" ? MenuRecordNumber(record_)
                                                         : 10000 + MenuRecordNumber(record_);
  }
  int16_t slot_ = 0;
  std::string record_, command_;
  MenuProcessList processes_;
};

TEST_F(MenuFileTest, RecordsAreReadByKeyAndThenInPhysicalOrder) {
  // Physical order 3, 1, 2, then a record of another type.
  WriteMenuRecords("C:\\TB\\TEST.BTV",
                   {Record(3, "Three", "   7FC", "A|B"), Record(1, "One"), Record(2, "Two", "", ""),
                    Record(1, "Other", "", "", {.type = '1'})});
  ASSERT_EQ(Open(), 0);
  // The key is the type character followed by four digits. The lowest key at or above "00000" is
  // record 1, although record 3 lies first in the file.
  EXPECT_EQ(Read("00000", ">="), 1);
  EXPECT_EQ(Read("", "+"), 2);  // the next record in the file
  EXPECT_EQ(Read("", "+"), 10001);
  EXPECT_EQ(Read("", "+"), -kBtrEndOfFile);
  EXPECT_EQ(Read("02   ", "="), 2) << "the number is read as a number: \"2   \" is 0002";
  EXPECT_EQ(Read("00003", "<"), 2);
  // Stepping back is physical too: record 1 lies just before record 2 in the file.
  EXPECT_EQ(Read("", "-"), 1);
  EXPECT_EQ(Read("00009", "="), -kBtrKeyNotFound);

  // Product VD goes on in key order.
  Control({{SysField::ProductCode, "VD"}});
  EXPECT_EQ(Read("00001", "="), 1);
  EXPECT_EQ(Read("", "+"), 2);
  // This step tells the two orders apart: after record 2, physical order would give 10001, as it
  // did above, while key order gives 3.
  EXPECT_EQ(Read("", "+"), 3);
}

TEST_F(MenuFileTest, ProcessesAndCommandComeOnlyWithTheVariablePart) {
  WriteMenuRecords("C:\\TB\\TEST.BTV",
                   {Record(2, "Fixed only"), Record(3, "Three", "   7FC 210BT", "&ZHPROG&A X|B"),
                    Record(4, "Processes", "   9FS")});
  ASSERT_EQ(Open(), 0);
  struct Case {
    std::string key;
    int16_t mode;
    std::string processes;
    std::string command;
  };
  // The order of the cases matters for command_, which is not cleared between them. The second
  // case leaves a command behind, so the third, reading the same record without its variable part,
  // shows that the old command is emptied.
  const std::vector<Case> cases = {
      {"00002", kMenuReadProcesses, "", ""},  // exactly 166 bytes
      {"00003", kMenuReadProcesses, "   7FC 210BT", "&ZHPROG&A X|B"},
      {"00003", kMenuReadRecord, "", ""},
      {"00004", kMenuReadProcesses, "   9FS", ""},  // 226 bytes: no command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " mode " + std::to_string(c.mode));
    // If a read left the list alone, ProcessText would return "  99XY" here instead of the
    // expected text.
    processes_[0] = {99, "X", "Y"};  // whatever was there before
    ASSERT_GT(Read(c.key, "=", c.mode), 0);
    // The record comes back cut to its fixed part in both modes; processes and command are handed
    // over only through their own arguments.
    EXPECT_EQ(record_.size(), MenuRec::kFixedLength);
    EXPECT_EQ(ProcessText(processes_), c.processes);
    EXPECT_EQ(command_, c.command);
  }
}

TEST_F(MenuFileTest, AfterTheRecordManagerIsResetTheMenuFileIsOpenedAgain) {
  std::string record, command;
  MenuProcessList processes;
  // No Open here: ReadMenuOption opens the product's menu file itself and the slot is then found
  // through MenuFileSlot.
  ASSERT_EQ(ReadMenuOption(1304, record, processes, command), 0);
  // Kept before the reset, because MenuFileSlot answers 0 afterwards and the stale number is
  // needed for the direct read below.
  int16_t oldSlot = MenuFileSlot();
  ASSERT_NE(oldSlot, 0);
  ShutdownFiles();
  EXPECT_EQ(MenuFileSlot(), 0);
  MenuProcessList none;
  EXPECT_EQ(GetMenuRecord(oldSlot, record, none, command, kMenuReadRecord, "=", 0), kBtrNotOpen)
      << "the old slot is gone with the reset";
  EXPECT_EQ(ReadMenuOption(1304, record, processes, command), 0);
  // Checking the command as well as the status shows that the reopened file delivers the right
  // record.
  EXPECT_EQ(command, "&ZHPROG&KVUPDFLT.EXE");
}

// ---- The product's menu file
// ----------------------------------------------------------------------

// Where an option lies on the bar: menu and item, (0, 0) when it is on no menu.
std::pair<int, int> PlaceOf(int16_t code) {
  // The search looks at codes and not at states, so an item that the filter made absent is still
  // found at its place. The first match in menu order is returned.
  for (int16_t m = 1; m <= MenuCount(); ++m)
    for (int16_t i = 1; i <= MenuItemCount(); ++i)
      if (MenuItem(m, i).code == code) return {m, i};
  return {0, 0};
}

TEST_F(MenuFileTest, TheProductMenuFileLaysOutTheSuitesBar) {
  ASSERT_EQ(LoadMenu(), 0);
  std::vector<std::string> titles;
  for (int16_t m = 1; m <= 7; ++m) titles.push_back(RTrimAll(MenuTitle(m).text));
  EXPECT_EQ(titles, (std::vector<std::string>{"Entity", "Import", "Print", "Utilities", "Delete",
                                              "Options", "Help"}));
  // Title 5, "Delete", is a cascade: it has a title record like the others but is not drawn on the
  // bar row.
  EXPECT_EQ(MenuTitle(5).state, kMenuCascaded);
  EXPECT_EQ(PlaceOf(2), (std::pair<int, int>{1, 11})) << "Exit, where a cancelled exit reopens";
  EXPECT_EQ(PlaceOf(1002), (std::pair<int, int>{2, 2})) << "where the first start opens";
  // Records that are processes only are not on the bar.
  for (int16_t process : {1, 4, 210, 1011, 1012, 1013, 1020, 1021})
    EXPECT_EQ(PlaceOf(process), (std::pair<int, int>{0, 0})) << process;
  // Shortcuts, the newest first: F8 Select Printer, F3 Select Entity, Alt-X Exit.
  std::vector<std::pair<int, int>> shortcuts;
  // Four entries are read for three shortcuts, so that the final {0, 0} shows where the table
  // ends.
  for (int k = 1; k <= 4; ++k)
    shortcuts.emplace_back(MenuShortcutEntry(k).entry, MenuShortcutEntry(k).keyCode);
  // An entry packs its place as menu * 256 + item: 3 * 256 + 1 = 769 is menu 3, item 1. The Alt-X
  // entry, 1 * 256 + 11, is the place found for option 2 above.
  EXPECT_EQ(shortcuts, (std::vector<std::pair<int, int>>{
                           {3 * 256 + 1, 66}, {1 * 256 + 1, 61}, {1 * 256 + 11, 45}, {0, 0}}));
}

TEST_F(MenuFileTest, EveryProcessHasTheMethodItsProgramNeeds) {
  struct Case {
    int16_t option;
    std::string processes;
    std::string command;
  };
  // Options with an empty command only list the processes to run, and the command stands in the
  // record of each process. Option 1001 lists 1011, 1020 and 1021, which have rows of their own
  // below.
  const std::vector<Case> cases = {
      {102, " 208FT 111FT 102FP", ""},
      {101, " 208FT 111FT 101FP 201FT", ""},
      {1001, "1011FS1020FB1021FS", ""},
      {1002, "1012FS1020FB1021FS", ""},
      {1003, "1013FS1020FB1021FS", ""},
      {1011, "1011FS", "&ZHPROG&KVIMMAIN.EXE C"},
      {1012, "1012FS", "&ZHPROG&KVIMMAIN.EXE A"},
      {1013, "1013FS", "&ZHPROG&KVIMMAIN.EXE M"},
      {1020, "1020FB", "&BTRIEVE&|&ZHPROG&IMPORTER.EXE"},
      {1021, "1021FS", "&ZHPROG&KVIMVIEW.EXE"},
      {1302, "1302FC", "&ZHPROG&KVRPSATO.EXE"},
      {1303, "1303FC", "&ZHPROG&KVANCONV.EXE"},
      {1301, "1301FC", "&ZHPROG&KVULRECV.EXE"},
      {1304, "1304FC", "&ZHPROG&KVUPDFLT.EXE"},
      {1502, "1502FC", "&ZHPROG&KVFLDELT.EXE"},
      {1505, "1505FC", "&ZHPROG&KVFLDELT.EXE"},
      {210, " 210FT", "&ZHPROG&KVULRECV.EXE"},
      {111, " 111FT", "&ZHPROG&KVTXEXPT.EXE &SYS008&"},
      {208, " 208FT", "&ZHPROG&KVAUTOCL.EXE &SYS008&"},
      {201, " 201FT", "&ZHPROG&KVENTINF.EXE &SYS008&"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    std::string record, command;
    MenuProcessList processes;
    ASSERT_EQ(ReadMenuOption(c.option, record, processes, command), 0);
    EXPECT_EQ(ProcessText(processes), c.processes);
    EXPECT_EQ(command, c.command);
  }
  // The shell's own processes and the options its procedures carry out.
  for (int16_t option :
       {1, 2, 3, 4, 313, 314, 701, 702, 703, 704, 706, 1103, 1110, 1306, 1501, 1503, 1504}) {
    std::string record, command;
    MenuProcessList processes;
    EXPECT_EQ(ReadMenuOption(option, record, processes, command), 0) << option;
  }
}

// One load of the menu under given settings: fields and traceLevel go in, and state and text are
// what the item of this option must show afterwards.
struct FilterCase {
  std::string what;
  tbtest::ControlFields fields;
  int16_t traceLevel;
  int16_t option;
  int16_t state;
  std::string text;  // "" = not looked at
};

TEST_F(MenuFileTest, TheFilterAdjustsItemsByProductAndSettings) {
  const tbtest::ControlFields xq = {{SysField::InstalledProduct, "XQ"}};
  const std::vector<FilterCase> cases = {
      {"KV offers the tax-data export", {}, 0, 111, kMenuEnabled, ""},
      {"XQ does not", xq, 0, 111, kMenuAbsent, ""},
      {"XQ: no automatic entries", xq, 0, 208, kMenuAbsent, ""},
      {"XQ: no YKC map import", xq, 0, 1003, kMenuAbsent, ""},
      {"XQ: no report lists", xq, 0, 1302, kMenuAbsent, ""},
      {"XQ: no alt-code sets to delete", xq, 0, 1502, kMenuAbsent, ""},
      {"XQ: import formats stay", xq, 0, 1503, kMenuEnabled, ""},
      {"XQ: the tax-data separator goes too", xq, 0, 205, kMenuAbsent, ""},
      {"wide paper", {{SysField::PaperWidth, "W"}}, 0, 313, kMenuEnabled, "Paper-Wide"},
      {"narrow paper", {{SysField::PaperWidth, "N"}}, 0, 313, kMenuEnabled, "Paper-Narrow"},
      {"trace item without tracing", {}, 0, 1306, kMenuAbsent, ""},
      {"trace item while tracing", {}, 1, 1306, kMenuEnabled, ""},
      {"ids typed: the list item unchecked",
       {{SysField::FeatureFlags, "      X"}},
       0,
       1110,
       kMenuEnabled,
       ""},
      {"ids from lists: checked", {{SysField::FeatureFlags, ""}}, 0, 1110, kMenuChecked, ""},
      {"a colour display", {}, 0, 1103, kMenuChecked, ""},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings must be in place before LoadMenu, where the filter is applied. The control file
    // is rewritten from the demo values for each case, so replaced fields do not carry over, and
    // the bar of the previous case is cleared.
    Control(c.fields);
    ResetMenuBar();
    // TraceLevel returns a reference, so this sets the level itself; it is needed only while the
    // menu loads and goes back to 0 right after.
    TraceLevel() = c.traceLevel;
    ASSERT_EQ(LoadMenu(), 0);
    TraceLevel() = 0;
    auto [menu, item] = PlaceOf(c.option);
    // Holds for absent items too: the filter changes the state and leaves the item in its place.
    ASSERT_NE(menu, 0);
    EXPECT_EQ(MenuItem(menu, item).state, c.state);
    if (!c.text.empty()) {
      EXPECT_EQ(RTrimAll(MenuItemText(menu, item)), c.text);
      // The paper item's text is kept twice, on the bar and in the record behind PaperItemRecord,
      // and both must name the same width.
      EXPECT_EQ(RTrimAll(MenuRecordText(PaperItemRecord(), MenuRec::Text)), c.text);
    }
  }
}

// ---- The shell shows the bar
// ----------------------------------------------------------------------

TEST_F(MenuFileTest, TheShellShowsTheBarOnRow2WithTheFirstStartsPulldown) {
  InstallShell({});
  tree.setKeys("");
  tbtest::RunResult run = tree.run("KVSYMENU", {}, "C:\\TB");
  // With no keys scripted the run ends with 124 at the first wait for one, leaving the screen to
  // be examined.
  EXPECT_EQ(run.exitCode, 124) << "waits in the menu";
  tbtest::Screen screen;
  EXPECT_EQ(RTrimAll(screen.line(2)), "  Entity  Import  Print  Utilities  Options  Help");
  // The bar is on row 2 and the first item on row 4, so row 5 holds item 2 of Import, option 1002.
  // "Entity" takes columns 2 to 9 with its blanks, Import's title starts at 10 and its pull-down
  // one column before, at 9.
  EXPECT_EQ(screen.text(5, 9, 19), "│ Adjusting Entries");
  EXPECT_EQ(RTrimAll(screen.line(24)), " Import adjusting entries");
  EXPECT_EQ(RTrimAll(screen.line(25)), " Esc=Cancel F1=Help F3=Entity F8=Printer Alt-X=Exit");
}

TEST_F(MenuFileTest, F1ShowsTheHelpTopicOfTheSelectedItem) {
  InstallShell({});
  // The help library must be in the program directory before the shell runs, as the topic text
  // checked below is read from it.
  std::filesystem::copy_file(std::string(TB_SAMPLEDATA_DIR) + "/KVFSHL1",
                             tree.hostPath("C:\\TB\\KVFSHL1"));
  // Alt-P opens Print on Select Printer, option 314: topic "0314" of the default library.
  tree.setKeys("A-P F1\n");
  tbtest::RunResult run = tree.run("KVSYMENU", {}, "C:\\TB");
  EXPECT_EQ(run.exitCode, 124) << "waits in the help window";
  EXPECT_TRUE(tbtest::Screen().contains("Chooses which of the workstation's printers"))
      << tbtest::Screen().dump();
}

TEST_F(MenuFileTest, AMissingMenuFileIsReported) {
  InstallShell({});
  // The fixture's set-up has already installed this file, so it is removed here, before the shell
  // starts and tries to open it.
  std::filesystem::remove(tree.hostPath("C:\\TB\\KVFSNM1.BTV"));
  tree.setKeys("");
  tbtest::RunResult run = tree.run("KVSYMENU", {}, "C:\\TB");
  EXPECT_EQ(run.exitCode, 124) << "waits on the exception screen";
  EXPECT_TRUE(tbtest::Screen().contains("Error opening menu file")) << tbtest::Screen().dump();
}

}  // namespace
