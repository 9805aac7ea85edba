// The text window as a user meets it: the frame with its ruler and indicator, the geometry it
// corrects, the cursor moves of the key table with the view following, queued arrow keys taken
// two at a time, scrolled pictures, the insert state, unknown keys and the help topics.
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "tests/textwindow/window_fixture.h"

namespace {

using tbwin::kText;
using tbwin::Outcome;

constexpr uint8_t kText17 = 0x17;   // the probe's text colour: grey on blue
constexpr uint8_t kFrame1F = 0x1F;  // its bright form, the frame colour
constexpr uint8_t kRuler = 112;

class TextWindow : public tbwin::WindowTest {};

// The default window: corner at row 3, column 1, five text rows of 78 columns on screen rows 4 to
// 8 from column 2; the ruler on row 3, the indicator on row 9.
TEST_F(TextWindow, FrameRulerIndicatorAndText) {
  Outcome o = Run(kText, "", {"fill"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o["Rows"], 5);
  EXPECT_EQ(o["Width"], 78);
  EXPECT_EQ(o["TopRow"], 4);
  EXPECT_EQ(o["LeftCol"], 2);
  EXPECT_EQ(o["LastUsedLine"], 8);
  EXPECT_EQ(o["InsertMode"], -1);
  EXPECT_EQ(o["TabWidth"], 1);
  tbtest::Screen s;
  EXPECT_EQ(s.text(3, 2, 25), "1234567891123456789212345");
  for (int column = 2; column <= 79; ++column) {
    bool tens = (column - 1) % 10 == 0;  // text columns 10, 20 ... 70
    EXPECT_EQ(s.attr(3, column), tens ? kFrame1F : kRuler) << column;
  }
  for (int row = 4; row <= 8; ++row) {
    EXPECT_EQ(s.ch(row, 1), 0xBA);
    EXPECT_EQ(s.ch(row, 80), 0xBA);
    EXPECT_EQ(s.attr(row, 80), kFrame1F);
  }
  EXPECT_EQ(s.text(4, 2, 20), "  Alpha beta gamma  ");
  EXPECT_EQ(s.text(6, 2, 11), "abcdefghij ");
  EXPECT_EQ(s.text(5, 2, 78), std::string(78, ' '));
  EXPECT_EQ(s.attr(4, 2), kText17);
  EXPECT_EQ(s.attr(8, 79), kText17);
  EXPECT_EQ(s.text(9, 1, 9), "╙1   :1  ");
  EXPECT_EQ(s.attr(9, 1), kFrame1F);
  EXPECT_EQ(s.attr(9, 2), 63);
  EXPECT_EQ(s.attr(9, 6), 48);
  EXPECT_EQ(s.attr(9, 7), 63);
  // Cells the window does not cover keep the screen underneath (the probe's pattern).
  EXPECT_EQ(s.ch(3, 1), 'a' + (2 + 0) % 26);
  EXPECT_EQ(s.ch(9, 10), 'a' + (8 + 9) % 26);
  EXPECT_EQ(s.ch(10, 2), 'a' + (9 + 1) % 26);
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 2);
  EXPECT_TRUE(s.cursorVisible());
}

TEST_F(TextWindow, FrameColourIsTheBrightFormBelowForegroundEight) {
  struct Case {
    int colour, frame;
  } cases[] = {{0x17, 0x1F}, {0x1E, 0x1E}, {0x97, 0x97}, {0x30, 0x38}};
  for (const Case& c : cases) {
    Outcome o = Run(kText, "", {"colour=" + std::to_string(c.colour)});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    tbtest::Screen s;
    EXPECT_EQ(s.attr(4, 1), c.frame) << c.colour;
    EXPECT_EQ(s.attr(4, 2), c.colour) << c.colour;
  }
}

TEST_F(TextWindow, GeometryIsCorrectedToFitTheScreen) {
  struct Case {
    const char *at, *rows, *width, *frame;
    int topRow, leftCol, rowsOut, widthOut;
  } cases[] = {
      {"3,1", "1", "80", "1", 4, 2, 3, 78},     // at least 3 rows
      {"20,1", "10", "80", "1", 21, 2, 4, 78},  // cut so that the bottom line is row 25
      {"3,11", "5", "80", "1", 4, 12, 5, 68},   // the right frame stays in column 80
      {"3,2", "5", "5", "0", 3, 2, 5, 11},      // at least 11 columns
      {"3,2", "5", "78", "0", 3, 2, 5, 78},     // the comma-delimited layout
      {"24,1", "5", "90", "0", 24, 1, 2, 80},
  };
  for (const Case& c : cases) {
    Outcome o = Run(kText, "",
                    {std::string("at=") + c.at, std::string("rows=") + c.rows,
                     std::string("width=") + c.width, std::string("frame=") + c.frame});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o["TopRow"], c.topRow) << c.at << " " << c.rows;
    EXPECT_EQ(o["LeftCol"], c.leftCol) << c.at;
    EXPECT_EQ(o["Rows"], c.rowsOut) << c.at << " " << c.rows;
    EXPECT_EQ(o["Width"], c.widthOut) << c.at << " " << c.width;
  }
  Outcome bare = Run(kText, "", {"at=3,2", "frame=0", "width=78", "fill"});
  tbtest::Screen s;
  EXPECT_EQ(s.text(3, 2, 20), "  Alpha beta gamma  ");
  EXPECT_EQ(s.ch(3, 1), 'a' + (2 + 0) % 26);  // no frame, no ruler, no indicator
  EXPECT_EQ(s.ch(2, 2), 'a' + (1 + 1) % 26);
  EXPECT_EQ(s.ch(8, 2), 'a' + (7 + 1) % 26);
}

// Cursor and view after keys, from line 1, column 1 unless the case starts elsewhere.
TEST_F(TextWindow, KeyTableMovesTheCursorAndTheViewFollows) {
  struct Case {
    const char* keys;
    const char* cursor;
    int line, col, firstLine, firstCol;
  } cases[] = {
      {"Left", "1,1", 1, 1, 1, 1},
      {"Up", "1,1", 1, 1, 1, 1},
      {"Down*20", "1,1", 12, 1, 8, 1},  // the array end, the window's last row
      {"Right*300", "1,1", 1, 255, 1, 178},
      {"Right*78", "1,1", 1, 79, 1, 2},
      {"End", "1,1", 1, 19, 1, 1},
      {"End", "2,7", 2, 1, 1, 1},  // an empty line
      {"Home", "1,1", 1, 3, 1, 1},
      {"Home Home", "1,1", 1, 1, 1, 1},
      {"Home", "2,9", 2, 1, 1, 1},
      {"Home", "1,200", 1, 3, 1, 1},  // the view comes back to the left edge
      {"PgUp", "3,4", 3, 4, 1, 1},    // the first page: nothing moves
      {"PgDn", "1,1", 6, 1, 6, 1},
      {"PgDn PgDn", "1,1", 8, 1, 8, 1},  // never rows past the array end
      {"PgDn PgDn PgDn", "1,1", 8, 1, 8, 1},
      {"PgDn PgUp", "2,1", 2, 1, 1, 1},
      {"C-Home", "4,1", 1, 1, 1, 1},
      {"C-End", "1,6", 5, 6, 1, 1},
      {"PgDn C-PgUp", "3,5", 1, 1, 1, 1},
      {"C-PgDn", "1,1", 8, 10, 4, 1},  // the last used line, after its end
      {"C-Right", "1,1", 1, 3, 1, 1},
      {"C-Right C-Right", "1,1", 1, 9, 1, 1},
      {"C-Right*4", "1,1", 3, 1, 1, 1},   // over the empty line 2 to the next word
      {"C-Right", "5,1", 5, 5, 1, 1},     // "(" separates
      {"C-Right*2", "8,1", 8, 10, 4, 1},  // the last used line: after its last character
      {"C-Right", "5,10", 6, 4, 2, 1},    // into an indented line: its first word
      {"C-Left", "3,1", 1, 14, 1, 1},     // across the empty line 2 to the line above
      {"C-Left", "8,1", 7, 4, 4, 1},      // a one-letter last word of the line above
      {"C-Left", "5,7", 5, 5, 1, 1},
      {"C-Left", "1,3", 1, 1, 1, 1},  // line 1: to its first column
  };
  for (const Case& c : cases) {
    Outcome o = Run(kText, c.keys, {std::string("cursor=") + c.cursor});
    ASSERT_EQ(o.exitCode, 0) << c.keys << ": " << o.err;
    EXPECT_EQ(o["CursorLine"], c.line) << c.keys << " from " << c.cursor;
    EXPECT_EQ(o["CursorCol"], c.col) << c.keys << " from " << c.cursor;
    EXPECT_EQ(o["FirstLine"], c.firstLine) << c.keys << " from " << c.cursor;
    EXPECT_EQ(o["FirstCol"], c.firstCol) << c.keys << " from " << c.cursor;
  }
}

TEST_F(TextWindow, AnArrowKeyAlreadyWaitingIsTakenAsASecondStep) {
  Outcome o = Run(kText, "Down Down Down");
  EXPECT_EQ(o.keys(), "-80,-80");  // the second Down never reached the caller
  EXPECT_EQ(o["CursorLine"], 4);
  o = Run(kText, "Down Right Down");
  EXPECT_EQ(o.keys(), "-80,-77,-80");
  EXPECT_EQ(o["CursorLine"], 3);
  EXPECT_EQ(o["CursorCol"], 2);
  o = Run(kText, "Left Left", {"cursor=1,5"});
  EXPECT_EQ(o.keys(), "-75");
  EXPECT_EQ(o["CursorCol"], 3);
}

TEST_F(TextWindow, ScrolledPictureShowsTheTextRulerAndIndicator) {
  Outcome o = Run(kText, "Down*5 Right*80");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o["FirstLine"], 2);
  EXPECT_EQ(o["FirstCol"], 4);
  tbtest::Screen s;
  // Text rows: lines 2 to 6 from text column 4.
  const char* rows[] = {"", "defghij", "3456789", "(two) three", "indented word"};
  for (int i = 0; i < 5; ++i) {
    std::string want = rows[i];
    want.resize(78, ' ');
    EXPECT_EQ(s.text(4 + i, 2, 78), want) << "row " << 4 + i;
    EXPECT_EQ(s.attr(4 + i, 40), kText17);
  }
  EXPECT_EQ(s.text(3, 2, 10), "4567891123");
  EXPECT_EQ(s.attr(3, 8), kFrame1F);  // text column 10
  EXPECT_EQ(s.attr(3, 9), kRuler);
  EXPECT_EQ(s.text(9, 1, 9), "╙6   :81 ");
  EXPECT_EQ(s.ch(6, 1), 0xBA);
  EXPECT_EQ(s.cursorRow(), 8);
  EXPECT_EQ(s.cursorColumn(), 79);

  // Every tens digit in the window is in the frame colour, also the first one at the left edge.
  o = Run(kText, "Right*86");
  EXPECT_EQ(o["FirstCol"], 10);
  tbtest::Screen at10;
  EXPECT_EQ(at10.text(3, 2, 3), "112");
  EXPECT_EQ(at10.attr(3, 2), kFrame1F);
  EXPECT_EQ(at10.attr(3, 12), kFrame1F);
  EXPECT_EQ(at10.attr(3, 3), kRuler);
}

TEST_F(TextWindow, ShortArrayShowsBlankRowsAndStopsAtItsEnd) {
  Outcome o = Run({"first", "second"}, "Down*5 PgDn C-End", {"fill"});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o["CursorLine"], 2);
  EXPECT_EQ(o["FirstLine"], 1);
  tbtest::Screen s;
  EXPECT_EQ(s.text(5, 2, 7), "second ");
  EXPECT_EQ(s.text(6, 2, 78), std::string(78, ' '));
  EXPECT_EQ(s.text(8, 2, 78), std::string(78, ' '));
  EXPECT_EQ(s.attr(8, 2), kText17);
}

TEST_F(TextWindow, InsKeyTogglesTheInsertStateAndTheCursorShape) {
  struct Case {
    const char* keys;
    int insertMode, start, end;
  } cases[] = {{"", -1, 5, 12}, {"Ins", 1, 11, 12}, {"Ins Ins", -1, 5, 12}};
  for (const Case& c : cases) {
    Outcome o = Run(kText, c.keys);
    EXPECT_EQ(o["InsertMode"], c.insertMode) << c.keys;
    con::ScreenImage image;
    ASSERT_EQ(con::ReadScreenImage("01", image), 0);
    EXPECT_EQ(image.cursorStart & 0x1F, c.start) << c.keys;
    EXPECT_EQ(image.cursorEnd, c.end) << c.keys;
  }
}

TEST_F(TextWindow, UnknownKeysAreReportedAndChangeNothing) {
  struct Case {
    const char* keys;
    int unknown;
  } cases[] = {{"C-Enter", -1}, {"Tab", -1}, {"\"q\"", -1}, {"F4", -1}, {"Down", 0}};
  for (const Case& c : cases) {
    Outcome o = Run(kText, c.keys);
    EXPECT_EQ(o["UnknownKey"], c.unknown) << c.keys;
    EXPECT_EQ(o["TextChanged"], 0) << c.keys;
    EXPECT_EQ(o["lowmemory"], 0) << c.keys;
    EXPECT_EQ(o.line(1), kText[0]);
  }
}

TEST_F(TextWindow, HelpTopicByLayoutAndTheKeyLabelsAfterwards) {
  Outcome o = Run(kText, "F1", {}, false);  // the script ends inside the help viewer
  EXPECT_EQ(o.exitCode, 124) << o.err;
  tbtest::Screen framed;
  EXPECT_TRUE(framed.contains("Viewing the client file")) << framed.dump();
  EXPECT_TRUE(framed.contains("Mark a block of columns")) << framed.dump();

  o = Run(kText, "F1", {"frame=0", "width=78", "at=3,2"}, false);
  tbtest::Screen bare;
  EXPECT_TRUE(bare.contains("Viewing the client file")) << bare.dump();
  EXPECT_FALSE(bare.contains("Mark a block of columns")) << bare.dump();

  o = Run(kText, "F1 Esc Down");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o["labels"], 1);
  EXPECT_EQ(o["CursorLine"], 2);
  tbtest::Screen after;
  EXPECT_EQ(after.text(25, 1, 24), " F1=Help  F9=Format File");
  EXPECT_EQ(after.text(4, 2, 20), "  Alpha beta gamma  ");
  EXPECT_FALSE(after.contains("Viewing the client file"));
}

}  // namespace
