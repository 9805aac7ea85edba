// A dialog on the real terminal under tmux: its frame glyphs, the selected button highlighted,
// answered with Tab and Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dos_tree.h"
#include "tests/support/tmux.h"

namespace {

std::string Rule(const char* left, int count, const char* right) {
  std::string row = left;
  // The glyph takes several bytes in UTF-8, so it is appended as a string; a count of single chars
  // could not build the row.
  for (int i = 0; i < count; ++i) row += "─";
  return row + right;
}

std::string PaneRow(const tbtest::TmuxPane& pane, size_t row, bool colours = false) {
  std::vector<std::string> rows = pane.Capture(colours);
  // A capture with too few rows yields an empty string, so polling before the screen is drawn
  // simply finds nothing.
  return row < rows.size() ? rows[row] : "";
}

TEST(DialogOnTheTerminal, FrameHighlightTabAndEnter) {
  if (!tbtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  tbtest::DosTree tree;
  std::string out = tree.root() + "/answer.txt";
  // Standard output goes to the file, apart from the drawn screen; the sleep keeps the pane open
  // once the probe has ended.
  tbtest::TmuxPane pane(tree.root(), "env -u TB_CONSOLE -u TB_KEYS " + std::string(UIPROBE_PATH) +
                                         " \"dialog:Save changes?;Yes;No;CANCEL;;0\" > " + out +
                                         "; sleep 60");
  ASSERT_TRUE(tbtest::WaitFor([&] {
    return PaneRow(pane, 12).find("<CANCEL>") != std::string::npos;
  })) << pane.Run("capture-pane -p");

  std::vector<std::string> rows = pane.Capture();
  ASSERT_GE(rows.size(), 25u);
  EXPECT_EQ(rows[9], std::string(26, ' ') + Rule("╓", 25, "╖"));
  EXPECT_EQ(rows[10].substr(26), "║      Save changes?      ║");
  EXPECT_EQ(rows[12].substr(26), "║   <Yes>  <No>  <CANCEL> ║");
  // Lengths here are bytes: 27 glyphs of 3 bytes make 81, and whatever follows the frame on this
  // row is ignored.
  EXPECT_EQ(rows[13].substr(26, Rule("╙", 25, "╜").size()), Rule("╙", 25, "╜"));
  EXPECT_EQ(rows[24], " Enter=Accept Esc=Cancel");  // the pane drops trailing blanks
  // Colour 7 (blue on light grey) marks the selected button inside the box's black on cyan.
  const std::string highlight = "\x1b[34m\x1b[47m";
  EXPECT_NE(PaneRow(pane, 12, true).find(highlight + "Yes"), std::string::npos)
      << PaneRow(pane, 12, true);

  pane.Send("Tab");
  std::string coloured = PaneRow(pane, 12, true);
  EXPECT_NE(coloured.find(highlight + "No"), std::string::npos) << coloured;
  EXPECT_EQ(coloured.find(highlight + "Yes"), std::string::npos) << coloured;

  pane.Send("Enter");
  // The shell creates the file empty when the probe starts, so the wait is for content, not
  // existence.
  ASSERT_TRUE(tbtest::WaitFor([&] { return !tbtest::ReadHostFile(out).empty(); }));
  // Button 2 is No, reached by one Tab from Yes; rows 10 to 14 are rows[9] to rows[13], and column
  // 27 follows the 26 blanks.
  EXPECT_EQ(tbtest::ReadHostFile(out), "dialog=2 10 14 27 53\n");
}

}  // namespace
