// Direct video routines on the test's own screen: strings and line runs written into video
// memory, rectangles recoloured, saved and restored, the four scrolls cell by cell, the attribute
// byte, the pointer without a driver, the DOS version and the pause; and, through the probe, the
// keyboard peek, the Shift state and the adapters with their segments and retrace port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/machine/ZHCRITER.h"
#include "library/machine/ZHDIRKEY.h"
#include "library/machine/ZHDIRVID.h"
#include "library/machine/ZHPOINTR.h"
#include "platform/console/console.h"
#include "tests/support/dos_tree.h"

namespace {

using con::Cell;

bool Same(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.attr == b.attr;
}

class DirectVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    con::Init();
    con::SetVideoMode(3);
    FillPattern();
  }

  // Every cell different: a letter and an attribute from its place (1-based row and column).
  static Cell Pattern(int row, int col) {
    return {static_cast<uint8_t>('A' + (row * 7 + col) % 26),
            static_cast<uint8_t>((row * 80 + col) % 251)};
  }
  static void FillPattern() {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) con::PutCell(0, r - 1, c - 1, Pattern(r, c));
  }
  static Cell At(int row, int col, int page = 0) { return con::GetCell(page, row - 1, col - 1); }
  static std::string Text(int row, int col, int length, int page = 0) {
    std::string text;
    for (int c = col; c < col + length; ++c) text += static_cast<char>(At(row, c, page).ch);
    return text;
  }

  tbtest::DosTree tree;
};

TEST_F(DirectVideo, PrintAtWritesStraightOnAndKeepsAttributesWith255) {
  direct::PrintAt("Hello", 2, 78, 0x1E);  // past the row's end it goes on in the next row
  EXPECT_EQ(Text(2, 78, 3), "Hel");
  EXPECT_EQ(Text(3, 1, 2), "lo");
  EXPECT_EQ(At(3, 2).attr, 0x1E);
  EXPECT_TRUE(Same(At(3, 3), Pattern(3, 3)));
  direct::PrintAt("xy", 5, 5, direct::kKeepAttribute);
  EXPECT_EQ(At(5, 5).ch, 'x');
  EXPECT_EQ(At(5, 5).attr, Pattern(5, 5).attr);
  direct::PrintAt("", 6, 6, 0x70);
  EXPECT_TRUE(Same(At(6, 6), Pattern(6, 6)));
  direct::PrintAt("end", 25, 79, 0x07);  // nothing past the last row
  EXPECT_EQ(Text(25, 79, 2), "en");
  int row = 0, col = 0;
  con::GetCursorPosition(0, row, col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
}

TEST_F(DirectVideo, PrintAtCursorWritesOnTheActivePage) {
  con::SelectActivePage(1);
  con::SetCursorPosition(1, 9, 19);
  direct::PrintAtCursor("page", 0x4F);
  EXPECT_EQ(Text(10, 20, 4, 1), "page");
  EXPECT_EQ(At(10, 23, 1).attr, 0x4F);
  EXPECT_TRUE(Same(At(10, 20, 0), Pattern(10, 20)));  // page 0 untouched
  int row = 0, col = 0;
  con::GetCursorPosition(1, row, col);
  EXPECT_EQ(col, 19);
  con::SelectActivePage(0);
}

TEST_F(DirectVideo, PrintLinesRunsFromTheCursorOfPageZero) {
  std::vector<std::string> lines = {"abcdefgh", "ab", "", "0123456789"};
  con::SetCursorPosition(0, 4, 9);  // row 5, column 10
  direct::PrintLines(lines, 4, 3, 5, 0x20);
  EXPECT_EQ(Text(5, 10, 6), "cdefg" + std::string(1, static_cast<char>(Pattern(5, 15).ch)));
  EXPECT_EQ(Text(6, 10, 5), "     ");  // the first column lies beyond the string
  EXPECT_EQ(Text(7, 10, 5), "     ");
  EXPECT_EQ(Text(8, 10, 5), "23456");
  EXPECT_EQ(At(6, 14).attr, 0x20);
  EXPECT_TRUE(Same(At(9, 10), Pattern(9, 10)));
  // Characters only; a count beyond the array is cut to it.
  con::SetCursorPosition(0, 11, 0);
  direct::PrintLines(lines, 9, 1, 3, direct::kKeepAttribute);
  EXPECT_EQ(Text(12, 1, 3), "abc");
  EXPECT_EQ(At(12, 1).attr, Pattern(12, 1).attr);
  EXPECT_EQ(Text(15, 1, 3), "012");
  EXPECT_TRUE(Same(At(16, 1), Pattern(16, 1)));
}

TEST_F(DirectVideo, RectanglesRecolouredSavedAndRestored) {
  direct::ColorTextRect(2, 3, 4, 6, 0x5A);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 8; ++c) {
      bool inside = r >= 2 && r <= 4 && c >= 3 && c <= 6;
      EXPECT_EQ(At(r, c).ch, Pattern(r, c).ch);
      EXPECT_EQ(At(r, c).attr, inside ? 0x5A : Pattern(r, c).attr) << r << "," << c;
    }

  FillPattern();
  std::string buffer;
  direct::SaveTextRect(10, 20, 11, 22, buffer);  // no header: the cells, row after row
  ASSERT_EQ(buffer.size(), 12u);
  EXPECT_EQ(static_cast<uint8_t>(buffer[0]), Pattern(10, 20).ch);
  EXPECT_EQ(static_cast<uint8_t>(buffer[1]), Pattern(10, 20).attr);
  EXPECT_EQ(static_cast<uint8_t>(buffer[6]), Pattern(11, 20).ch);
  con::SetVideoMode(3);
  direct::RestoreTextRect(10, 20, 11, 22, buffer);
  EXPECT_TRUE(Same(At(11, 22), Pattern(11, 22)));
  EXPECT_TRUE(Same(At(10, 20), Pattern(10, 20)));
  EXPECT_EQ(At(10, 23).ch, ' ');

  // A strip of a whole-screen copy goes back to its own place.
  FillPattern();
  std::string screen;
  direct::SaveTextRect(1, 1, 25, 80, screen);
  ASSERT_EQ(screen.size(), 4000u);
  con::SetVideoMode(3);
  direct::RestoreTextRectPart(5, 10, 6, 14, 80, 4 * 80 + 10, screen);
  for (int r = 4; r <= 7; ++r)
    for (int c = 9; c <= 15; ++c) {
      bool inside = r >= 5 && r <= 6 && c >= 10 && c <= 14;
      EXPECT_EQ(Same(At(r, c), Pattern(r, c)), inside) << r << "," << c;
    }
}

// The four scrolls against a model of the rectangle, cell by cell: moved cells keep character and
// attribute, vacated cells get a blank and keep their own attribute, and nothing outside moves.
TEST_F(DirectVideo, ScrollsMoveTheRectangleCellByCell) {
  enum Way { kDown, kUp, kRight, kLeft };
  struct Case {
    Way way;
    int count;
  } cases[] = {{kDown, 1}, {kDown, 2}, {kUp, 1}, {kUp, 3},   {kRight, 1}, {kRight, 4},
               {kLeft, 1}, {kLeft, 2}, {kUp, 0}, {kDown, 9}, {kLeft, 20}};
  const int top = 5, left = 10, bottom = 9, right = 20;
  for (const Case& c : cases) {
    FillPattern();
    switch (c.way) {
      case kDown:
        direct::ScrollDown(top, left, bottom, right, c.count, direct::kActivePage);
        break;
      case kUp:
        direct::ScrollUp(top, left, bottom, right, c.count, direct::kActivePage);
        break;
      case kRight:
        direct::ScrollRight(top, left, bottom, right, c.count, direct::kActivePage);
        break;
      case kLeft:
        direct::ScrollLeft(top, left, bottom, right, c.count, direct::kActivePage);
        break;
    }
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) {
        Cell want = Pattern(r, col);
        if (r >= top && r <= bottom && col >= left && col <= right) {
          int dr = c.way == kDown ? -c.count : c.way == kUp ? c.count : 0;
          int dc = c.way == kRight ? -c.count : c.way == kLeft ? c.count : 0;
          int fr = r + dr, fc = col + dc;
          if (fr >= top && fr <= bottom && fc >= left && fc <= right)
            want = Pattern(fr, fc);
          else
            want.ch = ' ';
        }
        ASSERT_TRUE(Same(At(r, col), want))
            << "way " << c.way << " by " << c.count << " at " << r << "," << col;
      }
  }
}

TEST_F(DirectVideo, ScrollOnAnExplicitPage) {
  for (int c = 1; c <= 80; ++c) {
    con::PutCell(2, 0, c - 1, Cell{'a', 0x11});
    con::PutCell(2, 1, c - 1, Cell{'b', 0x22});
  }
  direct::ScrollUp(1, 1, 2, 80, 1, 2);
  EXPECT_EQ(At(1, 5, 2).ch, 'b');
  EXPECT_EQ(At(2, 5, 2).ch, ' ');
  EXPECT_EQ(At(2, 5, 2).attr, 0x22);
  EXPECT_TRUE(Same(At(1, 5, 0), Pattern(1, 5)));  // the active page stays
}

TEST_F(DirectVideo, ColourAttributeAndItsSplit) {
  struct Case {
    int foreground, background, attribute;
  } cases[] = {{17, 1, 145}, {7, 0, 7}, {0, 7, 112}, {15, 1, 31}, {31, 7, 255}, {16, 0, 128}};
  for (const Case& c : cases) {
    EXPECT_EQ(direct::ColourAttribute(c.foreground, c.background), c.attribute);
    int16_t foreground = -1, background = -1;
    direct::SplitAttribute(c.attribute, foreground, background);
    EXPECT_EQ(foreground, c.foreground) << c.attribute;
    EXPECT_EQ(background, c.background) << c.attribute;
  }
}

TEST_F(DirectVideo, PointerRoutinesWithoutADriverReportZeros) {
  int16_t present = 7;
  direct::PointerInit(present);
  EXPECT_EQ(present, 0);
  EXPECT_EQ(direct::PointerPresent(), 0);
  int16_t x = 5, y = 6, buttons = 7;
  direct::PointerStatus(x, y, buttons);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(buttons, 0);
  int16_t status = 1, presses = 2, px = 3, py = 4;
  direct::PointerPresses(1, status, presses, px, py);
  EXPECT_EQ(status + presses + px + py, 0);
  direct::PointerLimits(1, 1, 25, 80);
  direct::PointerShow();
  direct::PointerHide();
  EXPECT_EQ(direct::PointerPresent(), 0);
}

TEST_F(DirectVideo, DosVersionClearsTheCriticalErrorCode) {
  SetCriticalErrorCode(71);
  EXPECT_EQ(direct::DosVersion(), 622);
  EXPECT_EQ(CriticalErrorCode(), 0);
  EXPECT_EQ(CriticalErrorPending(), 0);
}

TEST_F(DirectVideo, PauseWaitsForTicksAndReturnsAtOnceForNone) {
  for (int ticks : {0, -5}) {
    int32_t before = direct::TickCount();
    direct::Pause(ticks);
    EXPECT_LE(direct::TickCount() - before, 1) << ticks;
  }
  int32_t before = direct::TickCount();
  direct::Pause(18);  // about a second
  EXPECT_GE(direct::TickCount() - before, 17);
}

// ---- Through the probe --------------------------------------------------------------------------

tbtest::RunResult Probe(tbtest::DosTree& tree, const std::string& keys,
                        const std::vector<std::string>& steps) {
  tree.setKeys(keys);
  return tree.run(VIDEOPROBE_PATH, steps);
}

TEST_F(DirectVideo, KeyPeekLeavesTheKeyInTheBuffer) {
  tbtest::RunResult r = Probe(tree, "Up a\n", {"peek", "peek", "read", "peek", "read", "peek"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "peek=-72\npeek=-72\nshift=0\npeek=97\nshift=0\npeek=0\n");
}

TEST_F(DirectVideo, ShiftPressedFollowsTheShiftFlagsOfTheLastKey) {
  tbtest::RunResult r =
      Probe(tree, "S-Right Right S-KP6 C-Right\n", {"read", "read", "read", "read"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "shift=-1\nshift=0\nshift=-1\nshift=0\n");
}

TEST_F(DirectVideo, AdapterSetsSegmentAndRetracePort) {
  struct Case {
    const char *adapter, *wsid, *rows;
    const char* line;
  } cases[] = {
      {"mda", "M1", "", "adapter=1 segment=B000 retrace=0 rows=25"},
      {"cga", "M2", "", "adapter=3 segment=B800 retrace=3DA rows=25"},
      {"ega", "M3", "", "adapter=5 segment=B800 retrace=0 rows=25"},
      {"vga", "M4", "", "adapter=7 segment=B800 retrace=0 rows=25"},
      {"vga", "M5", "43", "adapter=7 segment=B800 retrace=0 rows=43"},
      {"cga", "M6", "43", "adapter=3 segment=B800 retrace=3DA rows=25"},  // no EGA BIOS
  };
  for (const Case& c : cases) {
    tree.setEnv("TB_ADAPTER", c.adapter);
    tree.setEnv("WSID", c.wsid);
    tree.setEnv("TB_ROWS", c.rows);
    tbtest::RunResult r = Probe(tree, "", {"adapter", "write"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string(c.line) + "\nwritten\n") << c.adapter;
  }
  // On the monochrome adapter the text went to its screen, in mode 7.
  con::ScreenImage mono;
  ASSERT_EQ(con::ReadScreenImage("M1", mono), 0);
  EXPECT_EQ(mono.mode, 7);
  EXPECT_EQ(mono.RowBytes(0).substr(0, 4), "Mono");
}

}  // namespace
