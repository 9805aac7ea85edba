// The menu bar toolkit: the layout of titles, pull-downs and cascades, the Alt keys, the shortcut
// table and the drawing, in process; the menu run driven by key scripts through the probe.
#include <string>
#include <vector>

#include "library/ZHSTRING.h"
#include "library/ZHUIMENU.h"
#include "library/ZHUISCRN.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/screen.h"

namespace {

using tbmenu::MenuTest;

class ToolkitTest : public MenuTest {
 protected:
  static void Define(int16_t menu, int16_t item, const std::string& text, int16_t state = 1,
                     int16_t sub = 0, int16_t hot = 1) {
    MenuDefine(menu, item, state, text, hot, sub, "", static_cast<int16_t>(menu * 100 + item));
  }
  std::string SoundLog() const { return tree.root() + "/run/tallybook/sound-01.log"; }
};

TEST_F(ToolkitTest, TitlesAndPulldownsAreLaidOutByTheirTexts) {
  MenuSetup(4, 3, 2);
  Define(1, 0, "File");
  Define(1, 1, "Open");
  Define(2, 0, "Edit");
  Define(2, 1, "Undo");
  Define(2, 3, "Redo redo redo");  // item 2 absent: the rows close up
  Define(3, 0, "Gone");            // no present item: shown disabled
  Define(4, 0, "   ");             // a blank title: absent
  Define(4, 1, "Lost");
  MenuLayout();
  const MenuTitleRec& file = MenuTitle(1);
  const MenuTitleRec& edit = MenuTitle(2);
  EXPECT_EQ((std::vector<int>{file.titleLeft, file.titleRight, file.pulldownLeft}),
            (std::vector<int>{2, 7, 1}));
  EXPECT_EQ((std::vector<int>{edit.titleLeft, edit.titleRight, edit.pulldownLeft}),
            (std::vector<int>{8, 13, 7}));
  EXPECT_EQ(edit.widestItem, 14);
  EXPECT_EQ(edit.pulldownRight, 7 + 14 + 3);
  EXPECT_EQ(MenuItem(2, 1).row, 4);
  EXPECT_EQ(MenuItem(2, 3).row, 5);
  EXPECT_EQ(edit.bottomRow, 7);                     // bottom border on row 6, its shadow on row 7
  EXPECT_EQ(MenuItemText(2, 1), "Undo          ");  // padded to the widest item
  EXPECT_EQ(MenuTitle(3).state, kMenuDisabled);
  EXPECT_EQ(MenuTitle(4).state, kMenuAbsent);
  EXPECT_EQ(MenuPointerColumn(2), 1);
  EXPECT_EQ(MenuPointerColumn(13), 2);
  EXPECT_EQ(MenuPointerColumn(30), 0);
}

TEST_F(ToolkitTest, APulldownAtTheRightEdgeMovesLeftAndACascadeOpensBesideItsParent) {
  MenuSetup(3, 3, 2);
  Define(1, 0, "Accounts");  // columns 2 to 11
  Define(1, 1, "x");
  Define(2, 0, "Right");  // from column 12, its pull-down from 11
  Define(2, 1, "Twelve chars");
  Define(2, 2, "Opens", kMenuEnabled, 3);
  int16_t parent = 2 * 256 + 2;
  MenuDefine(3, 0, kMenuCascaded, "Cascade", parent, 0, "", 300);
  Define(3, 1, "Inner item");
  MenuLayout();
  EXPECT_EQ(MenuTitle(2).pulldownRight, 11 + 12 + 3);
  EXPECT_EQ(MenuTitle(3).pulldownLeft, 27);               // the parent's right border + 1
  EXPECT_EQ(MenuItem(3, 1).row, MenuItem(2, 2).row + 2);  // the parent's row + the bar row

  // Titles of 12 characters start at 2, 16, 30, 44 and 58: the fifth pull-down starts at 57, and
  // with an item of 20 characters its right border would lie at column 80.
  MenuSetup(5, 1, 2);
  for (int16_t m = 1; m <= 5; ++m) Define(m, 0, "Twelve chars");
  Define(5, 1, std::string(20, 'W'));
  MenuLayout();
  EXPECT_EQ(MenuTitle(5).pulldownRight, 78);
  EXPECT_EQ(MenuTitle(5).pulldownLeft, 55);
}

TEST_F(ToolkitTest, AnOpenedPulldownDrawsItsBoxAndKeepsItsSavedAreaOnTheScreen) {
  MenuSetup(6, 4, 2);
  for (int16_t m = 1; m <= 5; ++m) Define(m, 0, "Eleven char");  // title 6 at column 67
  Define(6, 0, "Last");
  Define(6, 1, "ab", kMenuChecked);
  Define(6, 2, "-");
  Define(6, 3, "cd", kMenuDisabled);
  Define(6, 4, "ef", kMenuEnabled, 1);
  MenuLayout();
  ASSERT_EQ(MenuTitle(6).pulldownLeft, 66);
  MenuOpenPulldown(6);
  // A narrow pull-down saves at least 16 columns, but never past the 80th with its shadow.
  EXPECT_EQ(MenuTitle(6).pulldownRight, 78);
  EXPECT_EQ(Text(3, 66, 6), "┌────┐");
  EXPECT_EQ(Text(4, 66, 6), "│»ab │");
  EXPECT_EQ(Text(5, 66, 6), "├────┤");
  EXPECT_EQ(Text(6, 66, 6), "│ cd │");
  EXPECT_EQ(Text(7, 66, 6), "│ ef►│");
  EXPECT_EQ(Text(8, 66, 6), "└────┘");
  EXPECT_EQ(Attr(4, 72), 8);                    // the shadow beside the box
  EXPECT_EQ(Attr(9, 68), 8);                    // and under it
  EXPECT_EQ(Attr(6, 68), ColourAttribute(11));  // the disabled item's text
  EXPECT_EQ(Attr(7, 68), ColourAttribute(10));  // an enabled item's hot letter
  EXPECT_EQ(Attr(2, 69), ColourAttribute(12));  // the title, selected
  EXPECT_EQ(Attr(2, 68), ColourAttribute(13));  // and its hot letter
}

TEST_F(ToolkitTest, DefinitionsCheckTheirStatesAndDefaultTheHotLetter) {
  MenuSetup(2, 2, 2);
  int16_t hot = 0;
  MenuDefine(1, 0, kMenuEnabled, "Entity", hot, 0, "", 1);
  EXPECT_EQ(hot, 6);  // the last character, written back
  EXPECT_EQ(HotKeyCode(ExtendedKey(21)), 0) << "lower-case y registers no Alt key";
  hot = 1;
  MenuDefine(2, 0, kMenuEnabled, "Import", hot, 0, "", 2);
  EXPECT_EQ(HotKeyCode(ExtendedKey(23)), 23);  // Alt-I
  hot = 1;
  MenuDefine(1, 1, kMenuDisabled, "Off", hot, 0, "", 11);
  MenuDefine(1, 2, 7, "Bad", hot, 0, "", 12);  // a bad state: the error tone, nothing stored
  MenuFlipCheck(1, 1);                         // a disabled item: the error tone
  EXPECT_EQ(MenuItem(1, 2).state, kMenuAbsent);
  EXPECT_EQ(MenuItem(1, 1).state, kMenuDisabled);
  EXPECT_EQ(tbtest::ReadHostFile(SoundLog()), "tone 2000 20\ntone 2000 20\n");
  MenuEntryState(1, 1, kMenuEnabled);
  MenuFlipCheck(1, 1);
  EXPECT_EQ(MenuItem(1, 1).state, kMenuChecked);
}

TEST_F(ToolkitTest, AltKeyLetterAnswersBothWays) {
  struct Case {
    std::string key;
    int16_t answer;
  };
  const std::vector<Case> cases = {
      {std::string{'\0', 30}, 'A'},
      {std::string{'\0', 16}, 'Q'},
      {std::string{'\0', 50}, 'M'},
      {std::string{'\0', 120}, '1'},
      {std::string{'\0', '\x83'}, '='},
      {std::string{'\0', 59}, 0},
      {"Q", 16},
      {"q", 0},
      {"0", 129},
      {"-", 130},
      {"", 0},
      {"!", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AltKeyLetter(c.key), c.answer) << "key of " << c.key.size() << " characters";
  }
}

TEST_F(ToolkitTest, TheShortcutTableKeepsOneEntryAnItemNewestFirstAndDropsTheOldest) {
  MenuSetup(1, 30, 2);
  MenuDefineShortcut(1, 1, ExtendedKey(61), 61, "F3");
  MenuDefineShortcut(1, 2, ExtendedKey(62), 62, "F4");
  MenuDefineShortcut(1, 1, ExtendedKey(63), 63, "F5");  // the same item again
  EXPECT_EQ(MenuShortcutEntry(1).entry, 256 + 1);
  EXPECT_EQ(MenuShortcutEntry(1).keyCode, 63);
  EXPECT_EQ(MenuShortcutEntry(2).entry, 256 + 2);
  EXPECT_EQ(MenuShortcutEntry(3).keyCode, 0);
  for (int16_t item = 3; item <= 26; ++item)  // 26 distinct items in all
    MenuDefineShortcut(1, item, std::string(1, static_cast<char>('A' + item)),
                       static_cast<int16_t>(100 + item), "");
  EXPECT_EQ(MenuShortcutEntry(1).entry, 256 + 26);
  EXPECT_EQ(MenuShortcutEntry(25).entry, 256 + 1);  // item 2, now the oldest, is gone
  MenuDefineShortcut(1, 26, "", 0, "");             // a code of 0 takes the shortcut away
  EXPECT_EQ(MenuShortcutEntry(1).entry, 256 + 25);
  EXPECT_EQ(MenuShortcutEntry(25).keyCode, 0);
}

// ---- The menu run, driven by keys ---------------------------------------------------------------

class MenuRunTest : public MenuTest {
 protected:
  tbtest::RunResult Probe(const std::string& keys, const std::vector<std::string>& steps) {
    std::filesystem::remove(tree.root() + "/run/tallybook/sound-01.log");
    tree.setKeys(keys.empty() ? "" : keys + "\n");
    return tree.run(MENU_PROBE, steps, "C:\\TB");
  }
  int Beeps() const {
    std::string log = tbtest::ReadHostFile(tree.root() + "/run/tallybook/sound-01.log");
    int beeps = 0;
    for (size_t at = log.find("beep"); at != std::string::npos; at = log.find("beep", at + 1))
      ++beeps;
    return beeps;
  }
};

struct RunCase {
  std::string what;
  std::string start;  // KEY|MENU|ITEM of MenuRun
  std::string keys;
  std::string choice;  // menu, item, code
  int beeps = 0;
};

TEST_F(MenuRunTest, KeysMoveOverTheBarAndChooseOneItem) {
  const std::vector<RunCase> cases = {
      {"F10 opens title 1 past its separator", "68|0|0", "Enter", "1,2,101"},
      {"up past the top wraps", "68|0|0", "Up Enter", "1,6,106"},
      {"down past the end wraps", "68|0|0", "Down*4 Enter", "1,2,101"},
      {"a disabled item is selected but beeps", "68|0|0", "Down Enter Esc", "0,0,0", 1},
      {"right skips the disabled title", "68|0|0", "Right Enter", "3,1,301"},
      {"left wraps to the last title, without an item 1", "68|0|0", "Left Enter", "4,2,401"},
      {"Alt and a hot letter start the run", "47|0|0", "Enter", "3,1,301"},
      {"Alt and a hot letter move to a title", "68|0|0", "A-H Enter", "4,2,401"},
      {"a typed hot letter chooses at once", "68|0|0", "c", "1,4,104"},
      {"two items with S: the first from the current one", "0|3|4", "s", "3,4,304"},
      {"two items with S, from the top", "0|3|1", "s", "3,3,303"},
      {"a cascade from its parent item", "0|3|1", "Down Enter Down Enter", "5,2,502"},
      {"Esc in a cascade goes back to its parent", "0|3|2", "Enter Esc Up Enter", "3,1,301"},
      {"a run started with a cascaded menu", "0|5|2", "Enter", "5,2,502"},
      {"a shortcut of a disabled item is ignored", "68|0|0", "F6 Enter", "1,2,101"},
      {"a shortcut inside a cascade chooses", "0|3|2", "Enter F7", "5,1,501"},
      {"a shortcut from a pull-down chooses", "68|0|0", "F7", "5,1,501"},
      {"a shortcut from the bar chooses", "0|2|1", "F7", "5,1,501"},
      {"an absent start item moves to the next one", "0|3|7", "Enter", "3,1,301"},
      {"on the bar, Up does nothing and Enter opens", "0|2|1", "Up Enter Enter", "1,2,101"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    tbtest::RunResult run = Probe(c.keys, {"bar", "mark", "run:" + c.start, "same"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "choice=" + c.choice + "\nsame=1\n");
    EXPECT_EQ(Beeps(), c.beeps);
  }
}

TEST_F(MenuRunTest, ARunThatCannotStartReturnsAtOnce) {
  // Neither F10, nor the Alt key of an enabled title, nor a menu: no key is read.
  // Alt-E (18): Edit is disabled; Alt-X (45): no title has X.
  for (std::string start : {"0|0|0", "18|0|0", "45|0|0"}) {
    SCOPED_TRACE(start);
    tbtest::RunResult run = Probe("", {"bar", "run:" + start});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "choice=0,0,0\n");
  }
}

TEST_F(MenuRunTest, WithAFullHotKeyTableTheArrowsStillWork) {
  // Open, View, back to File on Open, up to Quit and Close.
  tbtest::RunResult run = Probe("Right Left Up Up Enter", {"bar", "fill", "run:68|0|0"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "choice=1,4,104\n");
}

TEST_F(MenuRunTest, TheOpenPulldownShowsTheSelectionAndItsDescription) {
  // No keys: the probe ends at the first wait, with the pull-down of View open on Status.
  tbtest::RunResult run = Probe("", {"bar", "run:0|3|3"});
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen screen;
  EXPECT_EQ(screen.text(2, 1, 25), "  File  Edit  View  Help ");
  EXPECT_EQ(screen.text(3, 13, 10), "┌────────┐");
  EXPECT_EQ(screen.text(5, 13, 10), "│ More  ►│");
  EXPECT_EQ(screen.text(6, 13, 10), "│»Status │");
  EXPECT_EQ(screen.attr(6, 16), ColourAttribute(12));  // selected
  EXPECT_EQ(screen.attr(6, 15), ColourAttribute(13));  // its hot letter
  EXPECT_EQ(screen.attr(2, 15), ColourAttribute(13));  // the title's hot letter, selected
  EXPECT_EQ(screen.attr(2, 3), ColourAttribute(10));   // the other titles' hot letters
  EXPECT_EQ(screen.attr(2, 9), ColourAttribute(11));   // the disabled title
  EXPECT_EQ(screen.text(24, 2, 18), "Status description");
  EXPECT_EQ(RTrimAll(screen.line(25)), " Esc=Cancel F6=Gamma F7=Alpha");
}

TEST_F(MenuRunTest, ALayoutThatDoesNotFitTheScreenIsFatal) {
  struct Case {
    std::string step;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"long:19", "Menu pulldown too long  23!  Cannot function!"},
      {"wide", "Menu bar wider than screen!  Cannot function!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    tbtest::RunResult run = Probe("", {c.step});
    EXPECT_EQ(run.exitCode, 124) << "waits on the exception screen";
    EXPECT_TRUE(tbtest::Screen().contains(c.message)) << tbtest::Screen().dump();
    run = Probe("Enter", {c.step});
    EXPECT_EQ(run.exitCode, 1) << "ends after the report";
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(Probe("", {"long:18"}).out, "laid out\n");
}

}  // namespace
