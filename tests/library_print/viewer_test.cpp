// The file viewer on a headless screen with key scripts: paging and its beeps, cut, padded and
// page-rule lines, sideways scrolling of wide reports, printing from the viewer, the view file's
// records and its deletion, the screen under the viewer, and a report that cannot be opened.
#include <filesystem>

#include "tests/library_print/print_fixture.h"

namespace tbprint {
namespace {

// Writes a report to the test disk, lets the probe view it with a key script, and checks the
// screen rows, the beeps, the view file or the printed bytes. A script that does not close the
// viewer ends with exit code 124 and leaves the page on the screen for checking; a script ending
// in Esc lets the probe go on and print its result line. Each run is a new program, so only files
// carry over from one to the next.
constexpr const char* kReport = "C:\\TB\\DATA\\REPORT.TXT";
constexpr const char* kViewFile = "C:\\TB\\DATA\\VIEW.TMP";
constexpr int kVisible = 22;  // rows 2 to 23 of 25

std::string Report(int lines, const std::string& prefix = "Line ") {
  std::string text;
  for (int n = 1; n <= lines; ++n) text += prefix + std::to_string(n) + "\r\n";
  return text;
}

// Screen rows are compared over their full 80 columns, so characters left over from an earlier
// page would be noticed. Lengths are counted in bytes, which suits ASCII text only.
std::string Padded(const std::string& text) {
  std::string line = text.substr(0, 80);
  line.resize(80, ' ');
  return line;
}

class ViewerTest : public PrintTest {
 protected:
  // Views the report with the keys; the screen as the keys left it.
  tbtest::Screen View(const std::string& keys, int width = 80, int mode = 0,
                      const std::string& file = kReport) {
    Probe(keys, {"view:" + file + ";" + kViewFile + ";" + std::to_string(width) + ";" +
                 std::to_string(mode) + ";Test Report"});
    return tbtest::Screen();
  }
};

TEST_F(ViewerTest, PagingKeysMoveThroughTheReportAndBeepAtItsEnds) {
  tree.writeFile(kReport, Report(30));
  const std::string marker = "* * End of Report * *";
  struct Case {
    const char* keys;
    std::string row2;
    int otherRow;
    std::string other;
    int beeps;
  } cases[] = {
      {"", "Line 1", 23, "Line 22", 0},
      {"PgDn", "Line 23", 10, marker, 0},
      {"PgDn", "Line 23", 11, "", 0},
      {"PgDn Down PgDn", "Line 23", 9, "Line 30", 2},
      {"End", "Line 10", 23, marker, 0},
      {"End Home", "Line 1", 23, "Line 22", 0},
      {"Down Down Up", "Line 2", 23, "Line 23", 0},
      {"Up PgUp", "Line 1", 23, "Line 22", 2},
      {"Down Down PgUp", "Line 1", 23, "Line 22", 0},
      {"PgDn PgUp", "Line 1", 23, "Line 22", 0},
  };
  for (const Case& c : cases) {
    tbtest::Screen screen = View(c.keys);
    EXPECT_EQ(last_.exitCode, 124) << c.keys;  // still viewing when the keys ran out
    EXPECT_EQ(screen.line(2), Padded(c.row2)) << c.keys;
    EXPECT_EQ(screen.line(c.otherRow), Padded(c.other)) << c.keys;
    EXPECT_EQ(Beeps(), c.beeps) << c.keys;
  }
  // The loop left the screen of its last case, so the first page is viewed afresh for the title
  // and key labels.
  tbtest::Screen screen = View("");
  EXPECT_NE(screen.line(1).find("Test Report"), std::string::npos) << screen.line(1);
  for (const char* label : {"Esc=Cancel", "Home", "End", "PgUp", "PgDn", "↑↓", "Print"})
    EXPECT_NE(screen.line(25).find(label), std::string::npos) << label;
  EXPECT_EQ(screen.line(25).find("←→"), std::string::npos);
}

TEST_F(ViewerTest, ShortReportsEndWithTheMarkerAndGoNoFurther) {
  tree.writeFile(kReport, "");
  tbtest::Screen empty = View("Down PgDn");
  EXPECT_EQ(empty.line(2), Padded("* * End of Report * *"));
  EXPECT_EQ(empty.line(3), Padded(""));
  EXPECT_EQ(Beeps(), 2);

  // The 22 lines fill the page and the marker is record 23, so one Down still moves and the next
  // one beeps.
  tree.writeFile(kReport, Report(kVisible));
  tbtest::Screen full = View("Down");
  EXPECT_EQ(full.line(2), Padded("Line 2"));
  EXPECT_EQ(full.line(23), Padded("* * End of Report * *"));
  EXPECT_EQ(Beeps(), 0);
  View("Down Down");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(ViewerTest, LongLinesAreCutShortOnesPaddedAndFormFeedsShowThePageRule) {
  tree.writeFile(kReport, std::string(100, 'A') + "\r\nshort\r\n\fnext page\r\nlast\n");
  tbtest::Screen screen = View("");
  EXPECT_EQ(screen.line(2), std::string(80, 'A'));
  EXPECT_EQ(screen.line(3), Padded("short"));
  // The rule is 36 dashes, 8 characters of text and 36 dashes, 80 in all. It takes the place of
  // the whole line that starts with the form feed: "next page" is not shown and "last" follows
  // directly.
  EXPECT_EQ(screen.line(4), std::string(36, '-') + " (Page) " + std::string(36, '-'));
  EXPECT_EQ(screen.line(5), Padded("last"));
}

TEST_F(ViewerTest, AWideReportScrollsSidewaysAndWidthsAbove512Become512) {
  std::string wide;
  for (int i = 0; i < 220; ++i) wide += static_cast<char>('0' + i % 10);
  tree.writeFile(kReport, wide + "\r\n");
  // Right shows the next 80 columns, at most up to the last; Left the 80 before, at least 1.
  struct Case {
    int width;
    const char* keys;
    std::string row2;
    int beeps;
  } cases[] = {
      {132, "", wide.substr(0, 80), 0},
      {132, "Right", wide.substr(52, 80), 0},
      {132, "Right Right", wide.substr(52, 80), 1},
      {132, "Right Left", wide.substr(0, 80), 0},
      {132, "Left", wide.substr(0, 80), 1},
      {220, "Right", wide.substr(80, 80), 0},
      {220, "Right Right", wide.substr(140, 80), 0},
      {220, "Right Right Right", wide.substr(140, 80), 1},
      {220, "Right Right Left", wide.substr(80, 80), 0},
      {220, "Right Right Left Left", wide.substr(0, 80), 0},
  };
  for (const Case& c : cases) {
    tbtest::Screen screen = View(c.keys, c.width);
    EXPECT_EQ(screen.line(2), c.row2) << c.width << " " << c.keys;
    EXPECT_EQ(Beeps(), c.beeps) << c.width << " " << c.keys;
  }
  EXPECT_NE(View("", 132).line(25).find("←→"), std::string::npos);
  // Esc is needed here, because the probe prints the width only after the viewer returns. The
  // limit comes back through the width argument, so the caller sees 512 instead of its 600.
  View("Esc", 600);
  EXPECT_EQ(Result("view"), "view width=512");
}

TEST_F(ViewerTest, EscRestoresTheScreenAndTheViewFileIsDeletedUnlessItIsKept) {
  tree.writeFile(kReport, Report(30));
  Probe("Esc",
        {"fill", "mark", std::string("view:") + kReport + ";" + kViewFile + ";80;0;Test Report",
         "same:1;23"});
  EXPECT_EQ(last_.exitCode, 0) << last_.err;
  EXPECT_EQ(Result("same"), "same=1");  // the message and key-label lines are the caller's again
  EXPECT_FALSE(tree.exists(kViewFile));
  EXPECT_TRUE(tree.exists(kReport));

  // Modes 1 and 2 both keep the view file, while mode 0 above deletes it.
  for (int mode : {1, 2}) {
    View("Esc", 40, mode);
    std::string bytes = tree.readFile(kViewFile);
    ASSERT_EQ(bytes.size(), 31u * 42u) << mode;  // 30 lines and the marker, width + 2 each
    EXPECT_EQ(bytes.substr(0, 42), std::string("\x28\x00", 2) + "Line 1" + std::string(34, ' '));
    EXPECT_EQ(bytes.substr(30 * 42, 23), std::string("\x15\x00", 2) + "* * End of Report * *");
    // Without this the next mode could pass on the file left by the one before.
    std::filesystem::remove(tree.hostPath(kViewFile));
  }
}

TEST_F(ViewerTest, F7PrintsTheReportAtThePitchOfItsWidthAndReturnsToTheSamePage) {
  std::string pcl =
      "\x1b"
      "E\x1b(8U\x1b(s0p";
  // The pitch is in characters per inch: 80 columns at 10 and 96 at 12 both take 8 inches, and 132
  // at 16.67 just under 8. The two 96-column cases differ only in field 108, where W selects the
  // smaller type.
  struct Case {
    int width;
    const char* paper;
    std::string pitch;
  } cases[] = {
      {80, "N", "10h12v0s0b3T"},
      {96, "N", "12h10v0s0b3T"},
      {96, "W", "16.67h8.5v0s0b0T"},
      {132, "N", "16.67h8.5v0s0b0T"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Port("LPT1"));
    DefaultSlot("HP11P1 *10", {{108, c.paper}});
    tree.writeFile(kReport, Report(30));
    // PgDn comes first so that returning to the same page can be told from returning to the top.
    tbtest::Screen screen = View("PgDn F7", c.width);
    EXPECT_EQ(screen.line(2).substr(0, 7), "Line 23") << c.width;
    EXPECT_FALSE(screen.contains("PRINTING REPORT"));
    std::string printed = Printed("LPT1");
    EXPECT_EQ(printed.substr(0, pcl.size() + c.pitch.size()), pcl + c.pitch) << c.width;
    // The printer set-up ends at the first carriage return, and the report's lines start after it.
    // PrintedLines keeps an unfinished last piece, so the count of 30 also shows that nothing
    // follows the last line end.
    std::vector<std::string> lines = PrintedLines(printed.substr(printed.find('\r') + 1));
    ASSERT_EQ(lines.size(), 30u) << c.width;  // the marker is not printed
    EXPECT_EQ(lines.front(), "Line 1");
    EXPECT_EQ(lines.back(), "Line 30");
  }
}

TEST_F(ViewerTest, AReportThatCannotBeOpenedIsReportedAndTheViewerCloses) {
  tbtest::Screen screen = View("", 80, 0, "C:\\TB\\DATA\\NONE.TXT");
  EXPECT_EQ(last_.exitCode, 124);
  EXPECT_TRUE(screen.contains("Cannot Open View File, ERR = 53"));
  // Enter dismisses the message; the viewer then returns with the width unchanged and leaves no
  // view file behind.
  View("Enter", 80, 0, "C:\\TB\\DATA\\NONE.TXT");
  EXPECT_EQ(last_.exitCode, 0) << last_.err;
  EXPECT_EQ(Result("view"), "view width=80");
  EXPECT_FALSE(tree.exists(kViewFile));
}

}  // namespace
}  // namespace tbprint
