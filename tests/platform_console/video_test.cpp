// BIOS video and keyboard services and the data area over the workstation's video memory, in
// process on the headless console (each test runs in its own process, so each maps its own tree's
// screen).
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/console/state.h"
#include "tests/support/dos_tree.h"

namespace {

using tbtest::DosTree;

// Row r of the window gets the letter 'A' + r with attribute 0x10 + r.
void FillRows(int rows) {
  for (int r = 0; r < rows; ++r)
    con::WriteText(0, r, 0, std::string(80, static_cast<char>('A' + r)), 0x10 + r);
}

std::string Column0(int rows) {
  std::string letters;
  for (int r = 0; r < rows; ++r) letters += static_cast<char>(con::GetCell(0, r, 0).ch);
  return letters;
}

TEST(ConsoleVideo, ScrollWindowsUpAndDown) {
  struct Case {
    const char* what;
    bool up;
    int lines, attr;
    const char* column0;  // rows 0-5 afterwards; the window is rows 1-4, columns 0-9
    int vacatedAttr;      // attribute of the first vacated cell
  };
  const Case cases[] = {
      {"up 1, new attribute", true, 1, 0x4E, "ACDE F", 0x4E},
      {"down 2, attributes kept", false, 2, -1, "A  BCF", 0x11},
      {"0 lines blanks the window", true, 0, 0x07, "A    F", 0x07},
      {"more lines than rows", false, 9, 0x70, "A    F", 0x70},
  };
  for (const Case& c : cases) {
    DosTree tree;
    FillRows(6);
    if (c.up)
      con::ScrollWindowUp(c.lines, c.attr, 1, 0, 4, 9);
    else
      con::ScrollWindowDown(c.lines, c.attr, 1, 0, 4, 9);
    EXPECT_EQ(Column0(6), c.column0) << c.what;
    int vacatedRow = c.up ? 4 : 1;
    EXPECT_EQ(con::GetCell(0, vacatedRow, 0).attr, c.vacatedAttr) << c.what;
    EXPECT_EQ(con::GetCell(0, 2, 10).ch, 'C') << c.what << ": outside the window";
  }
}

TEST(ConsoleVideo, TeletypeWrapsScrollsAndKeepsAttributes) {
  DosTree tree;
  con::WriteText(0, 24, 0, std::string(80, ' '), 0x1E);
  con::SetCursorPosition(0, 23, 78);
  for (char c : std::string("xyz\r\nab\bc")) con::Teletype(static_cast<uint8_t>(c));
  // x and y fill row 23, z wraps to row 24; CR LF scrolls, and the new row takes the attribute
  // under the cursor; BS steps back over b.
  EXPECT_EQ(con::GetCell(0, 22, 78).ch, 'x');
  EXPECT_EQ(con::GetCell(0, 22, 79).ch, 'y');
  EXPECT_EQ(con::GetCell(0, 23, 0).ch, 'z');
  EXPECT_EQ(con::GetCell(0, 23, 0).attr, 0x1E);
  EXPECT_EQ(con::GetCell(0, 24, 0).ch, 'a');
  EXPECT_EQ(con::GetCell(0, 24, 1).ch, 'c');
  EXPECT_EQ(con::GetCell(0, 24, 1).attr, 0x1E);
  int row = 0, column = 0;
  con::GetCursorPosition(0, row, column);
  EXPECT_EQ(row, 24);
  EXPECT_EQ(column, 2);
}

TEST(ConsoleVideo, CharacterWritesAtTheCursor) {
  DosTree tree;
  con::SetCursorPosition(1, 3, 78);
  con::WriteCharAttr(1, 'Q', 0x2F, 3);  // runs on into the next row; the cursor stays
  con::WriteChar(1, 'R', 1);
  EXPECT_EQ(con::GetCell(1, 3, 78).ch, 'R');
  EXPECT_EQ(con::GetCell(1, 3, 78).attr, 0x2F);
  EXPECT_EQ(con::GetCell(1, 3, 79).ch, 'Q');
  EXPECT_EQ(con::GetCell(1, 4, 0).attr, 0x2F);
  EXPECT_EQ(con::ReadCharAttr(1).ch, 'R');
  EXPECT_EQ(con::GetCell(0, 3, 78).ch, ' ') << "page 0 untouched";
}

TEST(ConsoleKeys, ShiftFlagsAreThoseOfTheLastKeyAndAFlushDropsOnlyTypedKeys) {
  DosTree tree;
  tree.setKeys("S-Right C-Home x");
  EXPECT_EQ(con::ReadKey().scan, con::kScanRight);
  EXPECT_EQ(con::ShiftFlags(), con::kLeftShift);
  EXPECT_EQ(con::BiosDataByte(0x17), con::kLeftShift);
  con::FlushKeyboard();  // a script's keys are typed as programs ask for them: none is dropped
  con::Key key;
  ASSERT_TRUE(con::PeekKey(key));
  EXPECT_EQ(key.scan, con::kScanCtrlHome);
  EXPECT_EQ(con::ShiftFlags(), con::kLeftShift) << "a peek leaves the flags of the last key read";
  EXPECT_EQ(con::ReadKey().scan, con::kScanCtrlHome);
  EXPECT_EQ(con::ShiftFlags(), con::kCtrl);
  EXPECT_EQ(con::ReadKey().ch, 'x');
  EXPECT_EQ(con::ShiftFlags(), 0);

  // Keys typed at the terminal wait in the keyboard buffer until a flush drops them.
  tree.setKeys("");
  con::detail::BufferKey(con::Key{'a', 30, 0});
  ASSERT_TRUE(con::PeekKey(key));
  EXPECT_EQ(key.ch, 'a');
  con::FlushKeyboard();
  EXPECT_FALSE(con::PeekKey(key));
}

}  // namespace
