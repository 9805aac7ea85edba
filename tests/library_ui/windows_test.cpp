// Windows and frames: saving and restoring the screen under nested windows, the drop shadow,
// slot choice, frame characters and titles, and the parameter errors.
#include <string>
#include <vector>

#include "library/ZHUIWIND.h"
#include "tests/library_ui/ui_fixture.h"

namespace {

class Windows : public tbui::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InitScreen();
    // A screen of varied characters and attributes, so that every restored byte counts.
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col)
        con::PutCell(0, row, col,
                     con::Cell{static_cast<uint8_t>(33 + (row * 7 + col) % 90),
                               static_cast<uint8_t>(0x11 + (row + col * 3) % 0x60)});
    before_ = Cells();
  }
  void TearDown() override {
    for (int slot = 1; slot <= kWindowSlots; ++slot) {
      int16_t win = static_cast<int16_t>(slot);
      if (WindowSlot(slot).open) WindowOp(win, 0, 0, 0, 0, 0, "");
    }
    ScreenTest::TearDown();
  }
  static bool Same(const con::Cell& a, const con::Cell& b) {
    return a.ch == b.ch && a.attr == b.attr;
  }
  static std::vector<con::Cell> Cells() {
    const con::Cell* page = con::Page(0);
    return std::vector<con::Cell>(page, page + 25 * 80);
  }
  // The first cell that differs from the screen before, as "row,col"; "" when none does.
  std::string Changed() const {
    std::vector<con::Cell> now = Cells();
    for (size_t i = 0; i < now.size(); ++i)
      if (!Same(now[i], before_[i]))
        return std::to_string(i / 80 + 1) + "," + std::to_string(i % 80 + 1);
    return "";
  }
  // The rows that differ from the screen before, as "24 25"; "" when none does.
  std::string ChangedRows() const {
    std::vector<con::Cell> now = Cells();
    std::string rows;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col)
        if (!Same(now[row * 80 + col], before_[row * 80 + col])) {
          rows += (rows.empty() ? "" : " ") + std::to_string(row + 1);
          break;
        }
    return rows;
  }
  uint8_t AttrBefore(int row, int col) const { return before_[(row - 1) * 80 + col - 1].attr; }
  uint8_t CharBefore(int row, int col) const { return before_[(row - 1) * 80 + col - 1].ch; }

  std::vector<con::Cell> before_;
};

TEST_F(Windows, TwoWindowsClosedInReverseGiveTheScreenBackByteForByte) {
  int16_t first = 0, second = 0;
  WindowOp(first, 4, 5, 12, 10, 50, "ONE");
  WindowOp(second, 5, 8, 20, 30, 70, "TWO");
  EXPECT_EQ(first, 6);
  EXPECT_EQ(second, 5);
  EXPECT_NE(Changed(), "");
  WindowOp(second, 0, 0, 0, 0, 0, "");  // all other arguments 0: closes without a message
  EXPECT_EQ(second, 0);
  WindowOp(first, 0, 0, 0, 0, 0, "");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(Changed(), "");
  EXPECT_FALSE(WindowSlot(6).open);
  EXPECT_TRUE(WindowSavedArea(6).empty());
}

TEST_F(Windows, FrameInteriorAndShadow) {
  int16_t win = 0;
  WindowOp(win, 4, 5, 9, 10, 20, "");
  EXPECT_EQ(Row(5).substr(9, 11), "\xD6" + std::string(9, '\xC4') + "\xB7");
  EXPECT_EQ(Row(6).substr(9, 11), "\xBA" + std::string(9, ' ') + "\xBA");
  EXPECT_EQ(Row(9).substr(9, 11), "\xD3" + std::string(9, '\xC4') + "\xBD");
  EXPECT_EQ(Attr(7, 15), ColourAttribute(4));
  const WindowRec& w = WindowSlot(win);
  EXPECT_EQ(w.shadow, -1);
  EXPECT_EQ(w.bottom, 10);  // the saved area takes the shadow in
  EXPECT_EQ(w.right, 22);
  // Shadow: columns 21-22 from row 6 to 10, and row 10 from column 12; characters kept.
  for (int row = 6; row <= 10; ++row)
    for (int col = 21; col <= 22; ++col) {
      EXPECT_EQ(Attr(row, col), kShadowAttribute) << row << "," << col;
      EXPECT_EQ(Row(row)[col - 1], static_cast<char>(CharBefore(row, col)));
    }
  for (int col = 12; col <= 20; ++col) EXPECT_EQ(Attr(10, col), kShadowAttribute) << col;
  // Left out: the two cells at the bottom left, and the top row beside the window.
  for (auto [row, col] : {std::pair{10, 10}, {10, 11}, {5, 21}, {5, 22}})
    EXPECT_EQ(Attr(row, col), AttrBefore(row, col)) << row << "," << col;
}

TEST_F(Windows, NoShadowAtTheBottomRowOrTheRightEdge) {
  struct Case {
    int bottom, right;
    int shadowRow, shadowCol;  // where a shadow would have been
  } cases[] = {{25, 40, 15, 41}, {20, 79, 21, 35}, {20, 80, 21, 35}};
  for (const Case& c : cases) {
    int16_t win = 0;
    WindowOp(win, 4, 10, c.bottom, 30, c.right, "");
    EXPECT_EQ(WindowSlot(win).shadow, 0) << c.bottom << "," << c.right;
    EXPECT_EQ(WindowSlot(win).bottom, c.bottom);
    EXPECT_EQ(WindowSlot(win).right, c.right);
    EXPECT_EQ(Attr(c.shadowRow, c.shadowCol), AttrBefore(c.shadowRow, c.shadowCol));
    WindowOp(win, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(Changed(), "");
  }
}

TEST_F(Windows, BadCallsDrawNothingAndShowTheParameterError) {
  struct Case {
    int16_t win;
    int top, bottom, left, right;
    const char* message;
  } cases[] = {
      {0, 5, 5, 10, 20, "PARAMETER ERROR IN WINDOWOP: 0 4 5 5/ 25 10 20"},
      {7, 5, 9, 10, 20, "PARAMETER ERROR IN WINDOWOP: 7 4 5 9/ 25 10 20"},
      {0, 5, 26, 10, 20, "PARAMETER ERROR IN WINDOWOP: 0 4 5 26/ 25 10 20"},
      {0, 5, 9, 0, 20, "PARAMETER ERROR IN WINDOWOP: 0 4 5 9/ 25 0 20"},
      {0, 5, 9, 20, 81, "PARAMETER ERROR IN WINDOWOP: 0 4 5 9/ 25 20 81"},
  };
  for (const Case& c : cases) {
    int16_t win = c.win;
    WindowOp(win, 4, c.top, c.bottom, c.left, c.right, "T");
    EXPECT_EQ(win, c.win);
    EXPECT_EQ(Row(24).substr(1, 78).find(c.message), 0u) << Row(24);
    EXPECT_EQ(ChangedRows(), "24 25") << c.message;  // only the message and key-label lines
  }
  DrawFrame(5, 5, 10, 20, 1, "");
  EXPECT_EQ(Row(24).substr(1, 44), "PARAMETER ERROR IN DRAWFRAME: 5 5/ 25 10 20 ");
  EXPECT_EQ(ChangedRows(), "24 25");
}

TEST_F(Windows, AllSixSlotsInUseRefuseASeventh) {
  std::vector<int16_t> wins(6, 0);
  for (int i = 0; i < 6; ++i) WindowOp(wins[i], 4, 3 + i, 10 + i, 5 + i * 2, 30 + i * 2, "");
  EXPECT_EQ(wins, (std::vector<int16_t>{6, 5, 4, 3, 2, 1}));
  int16_t seventh = 0;
  WindowOp(seventh, 4, 3, 10, 5, 30, "");
  EXPECT_EQ(seventh, 0);
  EXPECT_NE(Row(24).find("PARAMETER ERROR IN WINDOWOP: 0"), std::string::npos);
  for (int i = 5; i >= 0; --i) WindowOp(wins[i], 0, 0, 0, 0, 0, "");
  EXPECT_EQ(ChangedRows(), "24 25");  // the error is still on the message line
}

TEST_F(Windows, TitlesAreCentredWhenTheyFit) {
  // Inner width 9 (columns 11-19 of a box from 10 to 20).
  struct Case {
    const char* title;
    const char* top;
  } cases[] = {
      {"ABCDEF", "\xDA ABCDEF \xC4\xBF"},    // one narrower than width - 2: odd column right
      {"ABCDE", "\xDA\xC4 ABCDE \xC4\xBF"},  // centred
      {"ABCDEFG", "\xDA ABCDEFG \xBF"},      // exactly width - 2
      {"ABCDEFGH", "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},  // too long: not written
  };
  for (const Case& c : cases) {
    SetCurrentColour(2);
    DrawFrame(5, 8, 10, 20, 1, c.title);
    EXPECT_EQ(Row(5).substr(9, 11), c.top) << c.title;
  }
  // Style other than 0: single lines, the interior left alone.
  EXPECT_EQ(Row(6)[9], '\xB3');
  EXPECT_EQ(Row(6)[19], '\xB3');
  EXPECT_EQ(Row(6)[14], static_cast<char>(CharBefore(6, 15)));
  EXPECT_EQ(Row(8).substr(9, 11), "\xC0" + std::string(9, '\xC4') + "\xD9");
  EXPECT_EQ(Attr(5, 10), ColourAttribute(2));
  EXPECT_FALSE(con::CursorVisible());
}

}  // namespace
