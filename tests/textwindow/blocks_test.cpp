// Blocks and the clipboard of the text window: marking with Shift and the shift flags (arrows and
// keypad digits), the highlight on the screen, copying with Ctrl+Ins and Ctrl+Y, cutting,
// deleting, Esc, pasting column and stream blocks, the clipboard across a fresh start, and the
// clipboard kept whole by a copy that does not fit.
#include <string>
#include <vector>

#include "tests/textwindow/window_fixture.h"

namespace {

using tbwin::kText;
using tbwin::Outcome;

constexpr uint8_t kTextColour = 0x17;
constexpr uint8_t kBlockColour = 112;

class TextBlocks : public tbwin::WindowTest {
 protected:
  // The attributes of text columns first..last of a line on the default window's screen (line n
  // on row n + 3, text column c in screen column c + 1), as a string of 'B' (block colour), 'T'
  // (text colour) and '?'.
  static std::string Colours(int line, int first, int last) {
    tbtest::Screen s;
    std::string shown;
    for (int c = first; c <= last; ++c) {
      uint8_t a = s.attr(line + 3, c + 1);
      shown += a == kBlockColour ? 'B' : a == kTextColour ? 'T' : '?';
    }
    return shown;
  }
};

TEST_F(TextBlocks, ShiftWithMovementKeysMarksColumnAndStreamBlocks) {
  struct Case {
    const char *keys, *cursor;
    int col, startLine, startCol, endLine, endCol, column;
  } cases[] = {
      {"S-Right*3", "3,5", 8, 3, 5, 3, 7, -1},
      {"S-Left*3", "3,8", 5, 3, 5, 3, 8, -1},
      {"S-Down", "3,5", 5, 3, 5, 4, 4, 0},
      {"S-Up", "4,5", 5, 3, 5, 4, 5, 0},  // the cursor above the anchor: up to the anchor column
      {"S-KP6*3", "3,5", 8, 3, 5, 3, 7, -1},
      {"S-KP4 S-KP2", "3,5", 4, 3, 4, 4, 5, -1},  // begun on the anchor line: a column block
      {"S-End", "3,5", 11, 3, 5, 3, 10, -1},
  };
  for (const Case& c : cases) {
    Outcome o = Run(kText, c.keys, {std::string("cursor=") + c.cursor});
    ASSERT_EQ(o.exitCode, 0) << c.keys << ": " << o.err;
    EXPECT_EQ(o["CursorCol"], c.col) << c.keys;
    EXPECT_EQ(o["BlockShown"], -1) << c.keys;
    EXPECT_EQ(o["BlockStartLine"], c.startLine) << c.keys;
    EXPECT_EQ(o["BlockStartCol"], c.startCol) << c.keys;
    EXPECT_EQ(o["BlockEndLine"], c.endLine) << c.keys;
    EXPECT_EQ(o["BlockEndCol"], c.endCol) << c.keys;
    EXPECT_EQ(o["ColumnBlock"], c.column) << c.keys;
  }
}

TEST_F(TextBlocks, KeypadDigitsComeBackAsTheirExtendedKeys) {
  Outcome o = Run(kText, "S-KP6 S-KP2 S-KP8 S-KP4 S-KP3", {"cursor=2,5"});
  EXPECT_EQ(o.keys(), "-77,-80,-72,-75,-81");
  EXPECT_EQ(o["BlockShown"], -1);
  // Shift with the extended PgUp neither starts a marking nor is changed; the keypad form does.
  o = Run(kText, "S-PgUp", {"cursor=3,5"});
  EXPECT_EQ(o.keys(), "-73");
  EXPECT_EQ(o["BlockShown"], 0);
  o = Run(kText, "S-KP9", {"cursor=3,5"});
  EXPECT_EQ(o.keys(), "-73");
  EXPECT_EQ(o["BlockShown"], -1);
}

TEST_F(TextBlocks, HighlightFollowsTheBlockOnTheScreen) {
  Run(kText, "S-Right*3", {"cursor=3,5"});
  EXPECT_EQ(Colours(3, 3, 9), "TTBBBTT");
  EXPECT_EQ(Colours(4, 3, 9), "TTTTTTT");
  Run(kText, "S-Right*3 S-Left", {"cursor=3,5"});  // shrinks again: only the difference
  EXPECT_EQ(Colours(3, 3, 9), "TTBBTTT");
  Run(kText, "S-Down", {"cursor=3,5"});  // a stream: to the window's right edge, from its left
  EXPECT_EQ(Colours(3, 1, 6), "TTTTBB");
  EXPECT_EQ(Colours(3, 70, 78), "BBBBBBBBB");
  EXPECT_EQ(Colours(4, 1, 6), "BBBBTT");
  EXPECT_EQ(Colours(5, 1, 3), "TTT");
  tbtest::Screen s;
  EXPECT_EQ(s.text(6, 2, 10), "abcdefghij");  // characters stay

  // A marking ended by an unmarked key: the next call shows the text colour again.
  Outcome o = Run(kText, "S-Right*3 Down Down", {"cursor=3,5"});
  EXPECT_EQ(o["BlockShown"], 0);
  EXPECT_EQ(Colours(3, 3, 9), "TTTTTTT");

  // On text in the block colour the block shows in 7.
  Run(kText, "S-Right", {"cursor=3,5", "colour=112"});
  tbtest::Screen grey;
  EXPECT_EQ(grey.attr(6, 6), 7);
  EXPECT_EQ(grey.attr(6, 7), 112);
}

TEST_F(TextBlocks, CopyAndPasteAColumnBlock) {
  Outcome o = Run(kText, "S-Right*3 C-Ins Down S-Ins", {"cursor=3,3"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.keys(), "-77,-77,-146,-80,-1");  // the paste comes back as the null key
  EXPECT_EQ(o["ClipboardFull"], -1);
  EXPECT_EQ(o["TextChanged"], -1);
  EXPECT_EQ(o.line(3), "abcdefghij");
  EXPECT_EQ(o.line(4), "01234cde56789");
  tbtest::Screen s;
  EXPECT_EQ(s.text(7, 2, 14), "01234cde56789 ");  // shown at once

  // Two rows, the second line shorter than the block: padded with blanks in the clipboard.
  o = Run(kText, "S-Right*4 S-Down C-Ins Down*5 S-Ins", {"cursor=3,9"});
  EXPECT_EQ(o.line(9), std::string(12, ' ') + "ij");
  EXPECT_EQ(o.line(10), std::string(12, ' ') + "89");
  EXPECT_EQ(o["LastUsedLine"], 10);
  // Onto lines with text in the way, the rows go in as new lines.
  o = Run(kText, "S-Right*4 S-Down C-Ins C-PgUp Down*2 S-Ins", {"cursor=3,9"});
  EXPECT_EQ(o.line(3), "ij");
  EXPECT_EQ(o.line(4), "89");
  EXPECT_EQ(o.line(5), "abcdefghij");
  EXPECT_EQ(o.line(6), "0123456789");
  EXPECT_EQ(o["LastUsedLine"], 10);
}

TEST_F(TextBlocks, CtrlYCopiesTheCursorLineWithoutAMarking) {
  Outcome o = Run(kText, "C-y Down*2 Right*2 S-Ins", {"cursor=5,1"});
  EXPECT_EQ(o.keys(), "25,-80,-77,-1");
  EXPECT_EQ(o["ClipboardFull"], -1);
  EXPECT_EQ(o.line(7), "abone(two) three c");
}

TEST_F(TextBlocks, DeleteCutAndEscWhileMarking) {
  struct Case {
    const char* keys;
    const char* handedBack;
    std::string line3, line4;
    int changed, clipboard;
  } cases[] = {
      {"S-Right*3 Del", "-77,-77,-1", "abfghij", "0123456789", -1, 0},
      {"S-Right*3 S-Del", "-77,-77,-1", "abfghij", "0123456789", -1, 0},
      {"S-Right*3 S-KP. Down S-Ins", "-77,-77,-1,-80,-1", "abfghij", "01cde23456789", -1, -1},
      {"S-Right Esc", "-77,-1", "abcdefghij", "0123456789", 0, 0},
      {"S-Down*2 Del", "-80,-1", "abe(two) three", "   indented word", -1, 0},
  };
  for (const Case& c : cases) {
    Outcome o = Run(kText, c.keys, {"cursor=3,3"});
    ASSERT_EQ(o.exitCode, 0) << c.keys << ": " << o.err;
    EXPECT_EQ(o.keys(), c.handedBack) << c.keys;
    EXPECT_EQ(o.line(3), c.line3) << c.keys;
    EXPECT_EQ(o.line(4), c.line4) << c.keys;
    EXPECT_EQ(o["TextChanged"], c.changed) << c.keys;
    EXPECT_EQ(o["ClipboardFull"], c.clipboard) << c.keys;
    EXPECT_EQ(o["CursorLine"], c.line4 == "01cde23456789" ? 4 : 3) << c.keys;
  }
}

TEST_F(TextBlocks, ShiftInsWhileMarkingEndsItAndTogglesInsert) {
  Outcome o = Run(kText, "C-y S-Right S-Ins", {"cursor=3,3"});
  EXPECT_EQ(o.keys(), "25,-77,-82");
  EXPECT_EQ(o["InsertMode"], 1);
  EXPECT_EQ(o["TextChanged"], 0);
  EXPECT_EQ(o.line(3), "abcdefghij");
}

TEST_F(TextBlocks, StreamBlockCopiedAndPastedAsNewLines) {
  Outcome o = Run(kText, "S-Down*2 C-Ins C-PgDn Down S-Ins", {"cursor=3,3"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o["ClipboardFull"], -1);
  EXPECT_EQ(o.line(9), "  cdefghij");  // the block's own column, not the cursor's
  EXPECT_EQ(o.line(10), "0123456789");
  EXPECT_EQ(o.line(11), "on");
  EXPECT_EQ(o.line(12), "");
  EXPECT_EQ(o["LastUsedLine"], 11);
  EXPECT_EQ(o.line(3), "abcdefghij");

  // A stream clipboard pastes as a stream also after a column marking was ended with Esc.
  Outcome later = Run(kText, "S-Down*2 C-Ins End S-Right Esc C-PgDn Down S-Ins", {"cursor=3,3"});
  EXPECT_EQ(later.lines, o.lines);
}

TEST_F(TextBlocks, StreamPasteNearTheArrayEndLosesThePushedLines) {
  std::vector<std::string> full = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};
  Outcome o = Run(full, "S-Down*2 C-Ins Down*4 S-Ins", {"cursor=1,2"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  std::vector<std::string> want = {"L1", "L2", "L3", "L4", "L5", "L6", " 1", "L2"};
  EXPECT_EQ(o.lines, want);
  EXPECT_EQ(o["LastUsedLine"], 8);
}

TEST_F(TextBlocks, ClipboardOutlivesAFreshStart) {
  Outcome o = Run(kText, "S-Right*3 C-Ins F5 Down S-Ins", {"cursor=3,3"});
  EXPECT_EQ(o.keys(), "-77,-77,-146,-63,-80,-1");
  EXPECT_EQ(o.line(4), "01234cde56789");
  // A paste with nothing in the clipboard only consumes the key.
  o = Run(kText, "S-Ins", {"cursor=3,3"});
  EXPECT_EQ(o.keys(), "-1");
  EXPECT_EQ(o["TextChanged"], 0);
  EXPECT_EQ(o.line(3), "abcdefghij");
}

TEST_F(TextBlocks, CopyRequestCopiesWithoutAKey) {
  Outcome o = Run(kText, "S-Right*3 Esc Down S-Ins", {"cursor=3,3", "copyrequest"});
  EXPECT_EQ(o["ClipboardFull"], -1);
  EXPECT_EQ(o.line(4), "01234cd56789");  // the request copied columns 3 and 4
}

// The text and the clipboard's parts share 64 KB of string space; a key that leaves less than
// 1280 bytes, and a paste that does not fit, beep and report LowMemory.
TEST_F(TextBlocks, LittleStringSpaceBeepsAndPastesNothing) {
  std::vector<std::string> wide(7, std::string(10000, 'w'));
  Outcome o = Run(wide, "C-Enter");
  EXPECT_EQ(o["lowmemory"], 1);
  EXPECT_EQ(Beeps(), 1);
  o = Run(std::vector<std::string>(wide.begin(), wide.begin() + 6), "C-y Down S-Ins");
  EXPECT_EQ(o["lowmemory"], 1);
  EXPECT_EQ(o["ClipboardFull"], -1);
  EXPECT_EQ(o["TextChanged"], 0);
  EXPECT_EQ(o.line(2).size(), 10000u);
  EXPECT_EQ(Beeps(), 1);
  o = Run(kText, "C-Enter C-y Down S-Ins");  // plenty of room
  EXPECT_EQ(o["lowmemory"], 0);
  EXPECT_EQ(Beeps(), 0);
}

// A column block of more than 65536 cells does not fit the clipboard: the copy fails, the key is
// consumed, and the clipboard keeps what it held, whole.
TEST_F(TextBlocks, ACopyThatDoesNotFitKeepsTheClipboard) {
  std::vector<std::string> big;
  for (int i = 1; i <= 300; ++i) {
    std::string n = std::to_string(i);
    big.push_back("L" + std::string(3 - n.size(), '0') + n + "xxxxxx");
  }
  Outcome o = Run(big, "C-y S-Right*254 S-Down*258 C-Ins C-PgUp S-Right Esc S-Ins");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o["lowmemory"], 1);
  EXPECT_EQ(o["ClipboardFull"], -1);
  EXPECT_EQ(o.line(1), "LL001xxxxxx001xxxxxx");
  EXPECT_EQ(o.line(259), "L259xxxxxx");
}

}  // namespace
