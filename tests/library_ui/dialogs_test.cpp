// Dialog boxes as a user meets them: the message box's rows and beep, moving between buttons,
// Esc on a "CANCEL" button, the two forms of a yes/no question, the bottom-line question, and
// the screen and key labels as they were afterwards.
#include <string>
#include <vector>

#include "library/ZHUIDLG.h"
#include "tests/library_ui/ui_fixture.h"

namespace {

using Dialogs = tbui::UiTest;

const char* const kSaveDialog = "dialog:Save changes?;Yes;No;CANCEL;;0";

std::string Frame(const char* left, int inner, const char* fill, const char* right) {
  std::string row = left;
  for (int i = 0; i < inner; ++i) row += fill;
  return row + right;
}

// A screen the dialog must give back: a pattern, the key labels of the caller and a blank
// message line; remembered by the probe's "mark".
std::vector<std::string> Around(const std::vector<std::string>& steps) {
  std::vector<std::string> all = {"fill", "hot:Esc;27;Esc=Back", "fkeys:Help", "labels", "mark"};
  all.insert(all.end(), steps.begin(), steps.end());
  all.push_back("same");
  return all;
}

TEST_F(Dialogs, MessageBoxOnTwentyFiveRows) {
  auto r = Probe("", {"msgbox:A|B"});
  ASSERT_EQ(r.exitCode, 124) << r.err;  // waiting for Enter when the script ran out
  tbtest::Screen s;
  EXPECT_EQ(s.text(9, 35, 10), Frame("╓", 8, "─", "╖"));
  EXPECT_EQ(s.text(10, 35, 10), "║    A   ║");
  EXPECT_EQ(s.text(11, 35, 10), "║    B   ║");
  EXPECT_EQ(s.text(12, 35, 10), "║        ║");
  EXPECT_EQ(s.text(13, 35, 10), "║  <OK>  ║");
  EXPECT_EQ(s.text(14, 35, 10), Frame("╙", 8, "─", "╜"));
  EXPECT_EQ(s.attr(10, 40), ColourAttribute(5));
  EXPECT_EQ(s.attr(13, 38), ColourAttribute(5));  // "<"
  EXPECT_EQ(s.attr(13, 39), ColourAttribute(7));  // the selected button's text
  EXPECT_EQ(s.attr(15, 44), 8);                   // the shadow
  EXPECT_EQ(s.line(25).substr(0, 14), " Enter=Accept ");
  EXPECT_EQ(Beeps(), 1);

  // Esc is not active without a "CANCEL" button; Enter answers, and all is as before.
  r = Probe("Esc Tab Enter", Around({"msgbox:A|B"}));
  EXPECT_EQ(r.out, "msgbox\nsame=1\n") << r.err;
}

TEST_F(Dialogs, ButtonsMoveAndWrapAndEscPicksCancel) {
  struct Case {
    const char* keys;
    int chosen;
  } cases[] = {
      {"Enter", 1},       {"Tab Enter", 2},  {"Tab Tab Enter", 3},  {"Tab Tab Tab Enter", 1},
      {"S-Tab Enter", 3}, {"Left Enter", 3}, {"Right Enter", 2},    {"Down Up Up Enter", 3},
      {"Esc", 3},         {"Tab Esc", 3},    {"\"x\" F1 Enter", 1},  // other keys do nothing
  };
  for (const Case& c : cases) {
    auto r = Probe(c.keys, Around({kSaveDialog}));
    EXPECT_EQ(r.out, "dialog=" + std::to_string(c.chosen) + " 10 14 27 53\nsame=1\n")
        << c.keys << ": " << r.err;
  }
}

TEST_F(Dialogs, TheSelectedButtonIsHighlightedAndTheKeysLabelled) {
  auto r = Probe("Tab", {kSaveDialog});
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(11, 34, 13), "Save changes?");
  EXPECT_EQ(s.text(13, 31, 21), "<Yes>  <No>  <CANCEL>");
  EXPECT_EQ(s.attr(13, 32), ColourAttribute(4));  // left behind
  EXPECT_EQ(s.attr(13, 39), ColourAttribute(7));  // selected
  EXPECT_EQ(s.attr(13, 45), ColourAttribute(4));
  EXPECT_EQ(s.cursorRow(), 13);
  EXPECT_EQ(s.cursorColumn(), 39);
  EXPECT_EQ(s.line(25).substr(0, 25), " Enter=Accept Esc=Cancel ");
}

TEST_F(Dialogs, HelpOnF1ComesFromTheDefaultLibrary) {
  InstallHelp("KVFSHL1");
  auto r = Probe("F1", {"dialog:Pick one;Yes;No;;SEL01;0"});
  ASSERT_EQ(r.exitCode, 124) << r.err;  // the help viewer waits
  tbtest::Screen s;
  EXPECT_TRUE(s.contains(" HELP ")) << s.dump();
  EXPECT_TRUE(s.contains("Choosing from a list")) << s.dump();
  // Help and back: the dialog goes on with its labels.
  r = Probe("F1 Esc Tab Enter", Around({"dialog:Pick one;Yes;No;;SEL01;0"}));
  EXPECT_EQ(r.out, "dialog=2 10 14 32 48\nsame=1\n") << r.err;
}

TEST_F(Dialogs, LongTextIsCutAndLeftAlignedOnRequest) {
  auto r = Probe("", {"dialog:centred;ab;;;;1"});
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(11, 34, 12), "║centred   ║");  // align 1: at the left inside edge
}

TEST_F(Dialogs, YesNoQuestionAsABox) {
  auto r = Probe("", {"ask:Delete the entity?;YN;N"});
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_TRUE(s.contains("Delete the entity?"));
  EXPECT_TRUE(s.contains("<Cancel>   <OK>")) << s.dump();  // the default button comes first
  EXPECT_EQ(s.line(25).substr(0, 25), " Enter=Accept Esc=Cancel ");

  struct Case {
    const char* keys;
    const char* defaultAnswer;
    const char* answer;
  } cases[] = {{"Enter", "N", "N"},
               {"Tab Enter", "N", "Y"},
               {"Enter", "Y", "Y"},
               {"Esc", "Y", "N"},
               {"Tab Enter", "Y", "N"}};
  for (const Case& c : cases) {
    r = Probe(c.keys, Around({std::string("ask:Delete the entity?;YN;") + c.defaultAnswer}));
    EXPECT_EQ(r.out, std::string("ask=") + c.answer + "\nsame=1\n") << c.keys << ": " << r.err;
  }
}

TEST_F(Dialogs, QuestionOnTheBottomLines) {
  Control({{6, "YK"}});  // this product asks yes/no questions on the bottom lines too
  auto r = Probe("", {"ask:Continue?;YN;Y"});
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(23, 1, 3), "╓──");
  EXPECT_EQ(s.text(24, 1, 14), "║Continue? Y  ");
  EXPECT_EQ(s.attr(24, 2), ColourAttribute(4));
  EXPECT_EQ(s.attr(24, 12), ColourAttribute(3));  // the answer field
  EXPECT_EQ(s.text(25, 1, 3), "╙──");

  struct Case {
    const char* question;
    const char* keys;
    const char* answer;
    int beeps;
  } cases[] = {
      {"ask:Continue?;YN;Y", "Enter", "Y", 0},
      {"ask:Continue?;YN;Y", "\"n\" Enter", "N", 0},
      {"ask:Which?;ABC;A", "\"b\" Enter", "B", 0},
      {"ask:Which?;ABC;A", "\"x\" Enter \"c\" Enter", "C", 0},  // not a valid key: asked again
      {"ask:Which?;ABC;A", "Esc \"c\" Enter", "C", 1},          // the caller's hot key beeps
  };
  for (const Case& c : cases) {
    r = Probe(c.keys, Around({c.question}));
    EXPECT_EQ(r.out, std::string("ask=") + c.answer + "\nsame=1\n") << c.keys << ": " << r.err;
    EXPECT_EQ(Beeps(), c.beeps) << c.keys;
  }
}

TEST(DialogText, MeasureTextCountsLinesAndTheLongest) {
  struct Case {
    const char* text;
    int lines, width;
  } cases[] = {{"ab|abc", 2, 3}, {"", 1, 0}, {"one", 1, 3}, {"|", 2, 0}, {"a||abcd|", 4, 4}};
  for (const Case& c : cases) {
    int16_t lines = 0, width = 0;
    MeasureText(c.text, lines, width);
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(width, c.width) << c.text;
  }
  EXPECT_TRUE(IsCancelButton("Cancel"));
  EXPECT_FALSE(IsCancelButton("Cancel "));
}

}  // namespace
