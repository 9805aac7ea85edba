// The shell's own procedures chosen from the menu bar: the paper and list-picker toggles, the
// about box and the help options, printer selection, the menu again, and a new entity that does
// not inherit the tax-data changes of the one before; and the item help topics of the menu.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "library/ZHSTRING.h"
#include "tests/menushell_procs/procs_fixture.h"

namespace {

using tbprocs::kWaitsForAKey;
using tbprocs::ProcsTest;
using tbprocs::SetTaxDataFlag;
using tbprocs::TaxDataFlagOf;

constexpr int kDescriptionRow = 24;

// Print, Paper chooses the toggle; the menu then reopens on it, so Enter toggles again. The
// field reaches the control file only with the next write-through (here the end of the run).
TEST_F(ProcsTest, PaperTogglesBetweenWideAndNarrowWithTheItemsText) {
  struct Case {
    std::string before;  // field 108
    std::string keys;
    std::string text;
    std::string description;
    std::string after;
  } cases[] = {
      {"", "A-P p", "Paper-Wide", "Use wide (Not 8.5 X 11) paper for printing reports", "W"},
      {"", "A-P p Enter", "Paper-Narrow",
       "Use narrow (standard 8.5 X 11) paper for printing reports", "N"},
      {"W", "A-P p", "Paper-Narrow", "Use narrow (standard 8.5 X 11) paper for printing reports",
       "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field 108 '" + c.before + "': " + c.keys);
    UseControl({{SysField::PaperWidth, c.before}});
    ASSERT_EQ(RunShell(c.keys).exitCode, kWaitsForAKey);
    tbtest::Screen screen;
    EXPECT_TRUE(screen.contains("│ " + c.text + " ")) << screen.dump();
    EXPECT_EQ(RTrimAll(screen.line(kDescriptionRow)), " " + c.description);
    EXPECT_EQ(ControlField(SysField::PaperWidth), c.before);

    UseControl({{SysField::PaperWidth, c.before}});
    tbtest::RunResult run = RunShell(c.keys + " Esc Enter");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ControlField(SysField::PaperWidth), c.after);
  }
}

// Options, Pick Ids from Lists: character 7 of field 27 between "X" and blank, written through at
// once; the item's check mark (the list picker on) follows.
TEST_F(ProcsTest, TheListPickerToggleFlipsCharacter7AndTheCheckMark) {
  struct Case {
    std::string before;
    std::string after;  // the whole field
    bool checked;
  } cases[] = {
      {"", "      X   ", false},
      {"      X", "          ", true},
      {"ABCDEFXHIJ", "ABCDEF HIJ", true},
      {"ABCDEF HIJ", "ABCDEFXHIJ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field 27 '" + c.before + "'");
    UseControl({{SysField::FeatureFlags, c.before}});
    ASSERT_EQ(RunShell("A-O p").exitCode, kWaitsForAKey);
    EXPECT_EQ(ControlFieldText(SysField::FeatureFlags), c.after);
    tbtest::Screen screen;
    EXPECT_EQ(screen.contains("»Pick Ids from Lists"), c.checked) << screen.dump();
    EXPECT_TRUE(screen.contains("Pick Ids from Lists")) << screen.dump();
  }
}

TEST_F(ProcsTest, TheAboutBoxShowsThePracticeAndTheRelease) {
  UseControl({{SysField::ReleaseText, "2.07"},
              {SysField::FirmName, "Smith & Co"},
              {SysField::FirmName + 1, ""},
              {SysField::FirmName + 2, ""}});
  ASSERT_EQ(RunShell("A-H a").exitCode, kWaitsForAKey);
  tbtest::Screen screen;
  // Frame rows 4 to 20, columns 10 to 70; the text from row 5, the button above the bottom edge.
  EXPECT_EQ(RTrimAll(screen.text(8, 11, 59)), std::string(24, ' ') + "Smith & Co") << screen.dump();
  EXPECT_EQ(RTrimAll(screen.text(10, 11, 59)), std::string(23, ' ') + "Release 2.07");
  EXPECT_TRUE(screen.text(19, 11, 59).find("<OK>") != std::string::npos) << screen.dump();

  // OK closes it and the menu is back.
  ASSERT_EQ(RunShell("A-H a Enter").exitCode, kWaitsForAKey);
  EXPECT_FALSE(tbtest::Screen().contains("Release 2.07"));
  EXPECT_TRUE(tbtest::Screen().contains("About Tallybook"));
}

TEST_F(ProcsTest, TheHelpOptionsShowTheShellsHelpTopics) {
  struct Case {
    std::string keys;
    std::string text;
  } cases[] = {
      {"A-H u", "Tallybook keeps a trial balance and its working papers for"},
      {"A-H k", "F2        go to a field by its number"},
      {"A-H m", "The menu bar is always open, with one menu pulled down. Up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(RunShell(c.keys).exitCode, kWaitsForAKey);
    tbtest::Screen screen;
    EXPECT_TRUE(screen.contains("HELP")) << screen.dump();
    EXPECT_TRUE(screen.contains(c.text)) << screen.dump();
    // F10 does nothing in the shell, whose bar is always open: no help text sends the user to it.
    for (int page = 0; page < 2; ++page) {
      EXPECT_FALSE(tbtest::Screen().contains("F10")) << tbtest::Screen().dump();
      RunShell(c.keys + " PgDn");
    }
  }
}

// Print, Select Printer: the second slot becomes the default one.
TEST_F(ProcsTest, SelectPrinterMakesTheChosenSlotTheDefault) {
  ASSERT_EQ(RunShell("A-P s").exitCode, kWaitsForAKey);
  EXPECT_TRUE(tbtest::Screen().contains("Select Printer")) << tbtest::Screen().dump();

  tbtest::RunResult run = RunShell("A-P s Down Enter Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ControlFieldText(SysField::PrinterSlot1)[7], '0');
  EXPECT_EQ(ControlFieldText(SysField::PrinterSlot2)[7], '*');
}

// A menu of its own: Test, Create (101 alone) and Again (4).
const char kTestMenu[] = R"(
option 0100
  title 1
  text "Test"
  hot 1
option 0101
  item 1 1
  text "Create"
  hot 1
  run 101 F P
option 0004
  item 1 2
  text "Again"
  hot 1
  run 4 F P
)";

// Process 4 puts the menu on the stack again: the first Esc leaves only that menu.
TEST_F(ProcsTest, TheMenuAgainNeedsALeaveOfItsOwn) {
  WriteMenuFile("C:\\TB\\KVFSNM1.BTV", kTestMenu);
  tbtest::RunResult run = RunShell("A-T a Esc Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ProcessesRun(), (std::vector<std::string>{" 1CP/ 0", " 4FP/ 0", " 1CP/-1", " 1CP/-1",
                                                      " 208BT/ 0", " 111BT/ 0"}));
}

// The import changes of the entity left behind are not offered for the new one on the way back.
TEST_F(ProcsTest, ANewEntityDoesNotInheritTheTaxDataChangesOfTheOneBefore) {
  WriteMenuFile("C:\\TB\\KVFSNM1.BTV", kTestMenu);
  SetTaxDataFlag(kEntity, "Z");
  tbtest::RunResult run = RunShell("A-T c Enter \"NEW001\" F5 Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err << tbtest::Screen().dump();
  EXPECT_TRUE(tree.exists(tbprocs::EntityFile("NEW001")));
  EXPECT_EQ(TaxDataFlagOf("NEW001"), "");
  EXPECT_EQ(TaxDataFlagOf(kEntity), "Z");
  EXPECT_EQ(ProgramsRun(), std::vector<std::string>{});
}

// ---- The menu's item help ---------------------------------------------------------------------

std::string SourceText(const std::string& path) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The item help topics of the menu source: "0" + the number of every option on the bar that is
// not a separator.
std::set<std::string> MenuItemTopics() {
  std::set<std::string> topics;
  std::istringstream in(SourceText("sampledata/menu/KVFSNM.txt"));
  std::string line, number;
  bool placed = false, separator = false;
  auto close = [&] {
    if (!number.empty() && placed && !separator)
      topics.insert("0" + std::to_string(std::stoi(number)));
  };
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "option") {
      close();
      words >> number;
      placed = separator = false;
    } else if (word == "item" || word == "title" || word == "cascade") {
      placed = true;
    } else if (word == "text") {
      separator = line.find("\"-\"") != std::string::npos;
    }
  }
  close();
  return topics;
}

// The topics of the default library that start with "0", the prefix of item help.
std::set<std::string> LibraryItemTopics() {
  std::set<std::string> topics;
  std::istringstream in(SourceText("sampledata/help/KVFSHL.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word, topic;
    words >> word >> topic;
    if (word == "@topic" && topic.rfind('0', 0) == 0) topics.insert(topic);
  }
  return topics;
}

TEST(MenuHelpTopics, EveryItemOfTheBarHasItsTopicAndEveryItemTopicAnItem) {
  std::set<std::string> items = MenuItemTopics();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(LibraryItemTopics(), items);
}

}  // namespace
