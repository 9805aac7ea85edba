// The engine's screen: its question box as the user sees it (place, frame, colours, buttons,
// keys), the status line, the monochrome colours, and the end with exit code 1 on a screen that
// is not in an 80-column text mode. One test in its own program: it sets the workstation's video
// mode in this process.
#include <gtest/gtest.h>

#include "importer/TextWindow.h"
#include "platform/console/console.h"
#include "tests/importer/import_fixture.h"
#include "tests/support/screen.h"

namespace tbimport {
namespace {

constexpr uint8_t kBoxColours = 0x30;       // black on cyan
constexpr uint8_t kSelectedColours = 0x71;  // blue on white
constexpr uint8_t kMonoColours = 0x0A;      // light green on black

class ScreenTest : public ImportTest {
 protected:
  // An account import whose second line's YKC is not in the table: the run stops at the
  // "Invalid YKC(s)" question when no key is left.
  tbtest::RunResult RunToTheQuestion() {
    CreateEntity({});
    WriteOptions({});
    WriteFormat(kKindAccounts, 'F',
                {{1, 1, 10, -99, -99}, {3, 12, 16, -99, -99}, {4, 18, 30, 0, 0}});
    WriteClient({Columns({{1, "1000"}, {12, "00100"}, {18, "1.00"}}),
                 Columns({{1, "2000"}, {12, "77777"}, {18, "2.00"}})});
    return Import();
  }
};

TEST_F(ScreenTest, QuestionBoxesStatusLineAndScreenModes) {
  con::Init();
  con::SetVideoMode(3);

  // The question: a centred box 26 wide and 5 high, double sides, the text centred, the buttons
  // two rows below it with the first one selected.
  ASSERT_EQ(RunToTheQuestion().exitCode, 124);
  tbtest::Screen box;
  EXPECT_EQ(box.ch(11, 28), 214) << box.dump();  // top-left corner
  EXPECT_EQ(box.ch(11, 53), 183);                // top-right corner: 26 columns
  EXPECT_EQ(box.ch(15, 28), 211);                // bottom-left corner: 5 rows
  EXPECT_EQ(box.ch(12, 28), 186);
  EXPECT_EQ(box.text(12, 34, 14), "Invalid YKC(s)");
  EXPECT_EQ(box.attr(12, 34), kBoxColours);
  EXPECT_EQ(box.text(14, 31, 20), "<Cancel>  <Continue>");
  EXPECT_EQ(box.attr(14, 32), kSelectedColours);
  EXPECT_EQ(box.attr(14, 42), kBoxColours);
  EXPECT_EQ(box.cursorRow(), 14);
  EXPECT_EQ(box.cursorColumn(), 32);
  // The status line above the status window: the account being imported, right-aligned.
  EXPECT_EQ(box.text(24, 68, 12), "Acct #: 2000");
  EXPECT_EQ(box.attr(24, 79), kSelectedColours);

  // Monochrome: the mono colours.
  con::SetVideoMode(7);
  ASSERT_EQ(RunToTheQuestion().exitCode, 124);
  tbtest::Screen mono;
  EXPECT_EQ(mono.text(12, 34, 14), "Invalid YKC(s)") << mono.dump();
  EXPECT_EQ(mono.attr(12, 34), kMonoColours);

  // 40 columns: the run ends before it touches anything.
  con::SetVideoMode(1);
  tbtest::RunResult narrow = RunToTheQuestion();
  EXPECT_EQ(narrow.exitCode, 1);
  EXPECT_NE(narrow.out.find("Program aborted - screen must be in 80 column text mode\n"),
            std::string::npos)
      << narrow.out;
  EXPECT_EQ(Text(MiscRecord(), 35, 1), " ");
  EXPECT_EQ(Text(MiscRecord(), 57, 1), " ");
  EXPECT_TRUE(EntityRecords("BA").empty());
  con::SetVideoMode(3);

  // A line longer than 71 characters: the box is 75 wide, its line cut to its inside.
  Options longPath;
  longPath.path = "C:\\TB\\DATA\\NOSUCHDIRECTORY\\ANOTHERONE\\";
  WriteOptions(longPath);
  tree.setKeys("");
  ASSERT_EQ(Import().exitCode, 124);
  tbtest::Screen wide;
  std::string line = "Error: Unable to open file - " + longPath.path + "CLIENT.PRN";
  EXPECT_EQ(wide.ch(10, 4), 214) << wide.dump();
  EXPECT_EQ(wide.ch(10, 78), 183);
  EXPECT_EQ(wide.text(11, 6, 72), line.substr(0, 72));
  EXPECT_EQ(wide.ch(11, 78), 186);
  EXPECT_EQ(wide.text(12, 34, 15), "Program Aborted");

  // Keys in a box, answered here in the program itself.
  struct KeyCase {
    std::string keys;
    std::vector<std::string> buttons;
    int chosen;
  };
  const std::vector<KeyCase> keyCases = {
      {"Enter", {"Cancel", "Continue"}, 0},
      {"Esc", {"Cancel", "Continue"}, 0},
      {"Tab Enter", {"Cancel", "Continue"}, 1},
      {"Right Right Enter", {"Cancel", "Continue"}, 0},
      {"S-Tab Enter", {"Cancel", "Continue"}, 1},
      {"Left Enter", {"Cancel", "Continue"}, 1},
      {"Down Up Up Enter", {"Cancel", "Continue"}, 1},
      {"Esc Enter", {}, 0},
      {"Esc", {"Yes", "No", "cancel"}, 2},
  };
  // A program reads its key script once: one script for all the cases, in order.
  std::string script;
  for (const KeyCase& c : keyCases) script += c.keys + " ";
  tree.setKeys(script);
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.keys);
    std::vector<std::string> b = c.buttons;
    b.resize(4);
    EXPECT_EQ(ShowMessageBox(4, "A question", b[0], b[1], b[2], b[3]), c.chosen);
  }
}

}  // namespace
}  // namespace tbimport
