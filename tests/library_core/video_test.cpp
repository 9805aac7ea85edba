// Video and machine services: rectangles saved, restored and recoloured in video memory, the
// segment by mode, adapter detection, line count and the equipment list.
#include <cstdlib>
#include <string>

#include "library/ZHUISCRN.h"
#include "library/machine/ZHVIDEO.h"
#include "tests/library_core/core_fixture.h"

namespace {

// The tests wrap this comparison in EXPECT_TRUE: EXPECT_EQ would look for == from inside gtest,
// where argument-dependent lookup searches con and not this namespace.
bool operator==(const con::Cell& a, const con::Cell& b) {
  return a.ch == b.ch && a.attr == b.attr;
}

// The helpers count rows and columns from 0, as con::PutCell and con::GetCell do, while the
// rectangle services under test count from 1.
class VideoServices : public tbcore::CoreTest {
 protected:
  // Every cell of the 25 x 80 screen different: a letter and an attribute from its position.
  static con::Cell Pattern(int row, int col) {
    // Neither part is unique alone: the attribute repeats every 256 cells and the letter every 26
    // steps. Cells (0, 0) and (3, 16) both have attribute 0, but their letters are A and T.
    return {static_cast<uint8_t>('A' + (row + col) % 26),
            static_cast<uint8_t>((row * 80 + col) % 256)};
  }
  static void FillPattern() {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) con::PutCell(0, r, c, Pattern(r, c));
  }
  static bool ScreenHasPattern() {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c)
        if (!(con::GetCell(0, r, c) == Pattern(r, c))) return false;
    return true;
  }
};

TEST_F(VideoServices, WholeScreenSavedAndRestoredInBothModes) {
  for (int mode : {3, 7}) {
    // The mode is set before the pattern is written, because setting it clears the screen.
    con::SetVideoMode(mode);
    EXPECT_EQ(VideoSegment(), mode == 7 ? kMonoSegment : kColourSegment);
    FillPattern();
    std::string buffer;
    SaveScreenRect(1, 1, 25, 80, buffer);
    // Two size bytes, then 25 x 80 cells of 2 bytes each.
    ASSERT_EQ(buffer.size(), 2u + 4000u);
    // The size bytes hold columns - 1, then rows - 1.
    EXPECT_EQ(static_cast<uint8_t>(buffer[0]), 79);
    EXPECT_EQ(static_cast<uint8_t>(buffer[1]), 24);
    // The length 4 is given because the text contains a zero byte. The literal is split so that B
    // is not read as another hex digit of \x00.
    EXPECT_EQ(buffer.substr(2, 4), std::string("A\x00"
                                               "B\x01",
                                               4));  // (character, attribute) cells
    con::SetVideoMode(mode);                         // clears the screen
    EXPECT_FALSE(ScreenHasPattern());
    RestoreScreenRect(1, 1, buffer);
    EXPECT_TRUE(ScreenHasPattern()) << "mode " << mode;
  }
}

TEST_F(VideoServices, ARectangleMovesAndTheRestStays) {
  FillPattern();
  std::string buffer;
  SaveScreenRect(3, 5, 4, 8, buffer);  // rows 3-4, columns 5-8
  EXPECT_EQ(buffer.size(), 2u + 16u);
  RestoreScreenRect(10, 20, buffer);
  // Saved row 3, column 5 is Pattern(2, 4) counted from 0, and it lands at (9, 19).
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_TRUE(con::GetCell(0, 9 + r, 19 + c) == Pattern(2 + r, 4 + c));
  // The neighbours just left of and just below the target must be untouched.
  EXPECT_TRUE(con::GetCell(0, 9, 18) == Pattern(9, 18));
  EXPECT_TRUE(con::GetCell(0, 11, 19) == Pattern(11, 19));

  std::string sized;
  SaveScreen(3, 5, 4, 8, sized);  // the screen layout's form keeps 2 spare bytes
  EXPECT_EQ(sized.size(), 2u * 4 * 2 + 4);
  EXPECT_EQ(sized.substr(0, 18), buffer);
}

TEST_F(VideoServices, ColourRectangleKeepsCharacters) {
  FillPattern();
  ColorScreenRect(2, 2, 3, 4, 0x1E);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      con::Cell cell = con::GetCell(0, r, c);
      // Both corners belong to the rectangle: rows 2-3 and columns 2-4 become 1-2 and 1-3 from 0.
      bool inside = r >= 1 && r <= 2 && c >= 1 && c <= 3;
      EXPECT_EQ(cell.ch, Pattern(r, c).ch);
      EXPECT_EQ(cell.attr, inside ? 0x1E : Pattern(r, c).attr) << r << "," << c;
    }
}

TEST_F(VideoServices, DisplayTypeByAdapterAndMode) {
  struct Case {
    const char* adapter;
    int mode, want;
  } cases[] = {{"vga", 3, 7}, {"ega", 3, 5}, {"cga", 3, 3}, {"cga", 2, 2},
               {"cga", 0, 2}, {"vga", 7, 1}, {"mda", 7, 1}, {"mda", 3, 1}};
  for (const auto& c : cases) {
    tree.setEnv("TB_ADAPTER", c.adapter);
    con::SetVideoMode(c.mode);
    EXPECT_EQ(DetectDisplayType(), c.want) << c.adapter << " mode " << c.mode;
  }
  tree.setEnv("TB_ADAPTER", "");
  EXPECT_EQ(DisplayLines(), 25);
  EXPECT_EQ(DosVersion(), 622);
}

TEST_F(VideoServices, EquipmentRecordFromTheWord) {
  // 2 printers, game adapter, 3 serial ports, 2 diskette drives, 80 x 25 colour, 4 banks, 8087.
  EquipmentRecord r =
      EquipmentFromWord(0x8000 | 0x1000 | 3 << 9 | 1 << 6 | 2 << 4 | 3 << 2 | 2 | 1);
  // The top two bits hold the printer count: 0x8000 >> 14 = 2.
  EXPECT_EQ(r.printers, 2);
  EXPECT_EQ(r.gameAdapter, 1);
  EXPECT_EQ(r.serialPorts, 3);
  // Bits 6-7 hold the drive count less one, so 1 gives 2 drives while bit 0 is set.
  EXPECT_EQ(r.disketteDrives, 2);
  EXPECT_EQ(r.initialVideoMode, 2);
  // The bank field is kept as stored, 3 for 4 banks.
  EXPECT_EQ(r.memoryBanks, 3);
  EXPECT_EQ(r.coprocessor, 1);
  EXPECT_EQ(EquipmentFromWord(1 << 6).disketteDrives, 0);  // bit 0 clear: no drives
  EXPECT_EQ(IsColorDisplay(), -1);
}

}  // namespace
