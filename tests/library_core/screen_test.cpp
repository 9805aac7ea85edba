// Screen layout: field formatting by mask, the write modes of PutField, the message, status,
// key-label, context and title lines, the background and the screen initialisation.
#include <string>

#include "library/SysCtlFields.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUISCRN.h"
#include "tests/library_core/core_fixture.h"

namespace {

// FormatField has three outcomes here: masks for numbers align to the right, plain text aligns to
// the left and is cut to the width, and a number that is invalid or too long fills the field with
// asterisks. A cut amount would read as a different amount, so "123456.78", nine characters, gives
// eight asterisks in a field of 8. Mask "I" hides the letters but leaves trailing blanks blank.
TEST(FieldMasks, MasksAsATable) {
  struct Case {
    const char *mask, *value;
    int width;
    const char* want;
  } cases[] = {
      {"2", "12.345", 8, "   12.35"},
      {"2", "abc", 8, "********"},        // not a number
      {"2", "123456.78", 8, "********"},  // longer than the field
      {"2", "-0.004", 8, "     .00"},
      {"0", "12.5", 5, "   13"},
      {"N", "12.5-", 6, " -12.5"},  // own decimals
      {"", "HELLO", 3, "HEL"},
      {"", "HI", 4, "HI  "},
      {"AU", "HI", 4, "HI  "},                  // letters of other layers change nothing here
      {"'ZZZ,ZZZ.ZZ'", "0", 10, "          "},  // a zero amount is blank
      {"'ZZZ,ZZZ.ZZ'", "1234.5", 10, "  1,234.50"},
      {"'ZZZ,ZZZ.ZZ'", "12.5", 10, "     12.50"},  // separators only between digits
      {"'ZZZ,ZZZ.ZZ'", "-123.5", 10, "   -123.50"},
      {"'ZZZ,ZZZ.ZZ'", "x", 10, "**********"},
      {"'##/##/##'", "123190", 8, "12/31/90"},
      {"'##/##/##'", "12390", 8, "01/23/90"},  // "#" shows 0 when the digits run out
      {"D", "5", 8, "various "},
      {"D", "-1", 8, "none    "},
      {"D", "0", 8, "0       "},
      {"D", "5", 6, "5     "},  // "various" needs a field wider than 6
      {"H", "-1", 6, "none  "},
      {"I", "secret  ", 8, "******  "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatField(c.width, c.mask, c.value), c.want) << c.mask << " " << c.value;
}

// Fixture whose tests start from an empty control record and a freshly initialised screen, so
// colours and line widths left by one test don't reach the next.
class ScreenLines : public tbcore::CoreTest {
 protected:
  // The order matters: the base fixture comes first, and the control record must be written before
  // InitScreen, which takes the display type from field 2.
  void SetUp() override {
    CoreTest::SetUp();
    WriteControl({});
    InitScreen();
  }
  // Rows and columns count from 1. Row 24 holds the message line only on a 25-row screen; on a
  // taller one the line moves down.
  static std::string MessageRow() { return Row(24); }
};

TEST_F(ScreenLines, PutFieldModes) {
  // The field covers columns 10 to 15. The eight characters compared start at column 9, so they
  // also show that nothing spills over on either side and that the two-letter value is padded to
  // the width of 6.
  PutField(5, 10, 6, 7, kFieldWrite, "", "AB");
  EXPECT_EQ(Row(5).substr(8, 8), " AB     ");
  EXPECT_EQ(Attr(5, 10), 0x71);  // entry 7: blue on white
  EXPECT_EQ(Attr(5, 15), 0x71);
  // The console counts from 0, unlike PutField: row 4 is screen row 5, and column 15 is screen
  // column 16, the first one behind the field.
  int row = 0, col = 0;
  con::GetCursorPosition(0, row, col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 15);  // after the field
  EXPECT_FALSE(con::CursorVisible());

  PutField(6, 1, 2, 7, kFieldBlink, "", "xy");
  // Blinking sets the top bit of the attribute: 0x71 becomes 0xF1.
  EXPECT_EQ(Attr(6, 1), 0xF1);
  PutField(7, 1, 2, 7, kFieldInvisible, "", "xy");
  // Invisible text takes the background as its foreground, 7 on 7, so the characters are still in
  // the screen buffer.
  EXPECT_EQ(Attr(7, 1), 0x77);

  // In this mode the formatted text comes back through the caller's variable, which is why a named
  // string is passed, and the screen stays untouched.
  std::string value = "12.345";
  PutField(8, 1, 8, 7, kFieldReturn, "2", value);
  EXPECT_EQ(value, "   12.35");
  EXPECT_EQ(Row(8).substr(0, 8), std::string(8, ' '));
  // A preset goes to the field editor instead of the screen. Mask "1" rounds 2.25 half up to 2.3
  // and pads it to 5 characters.
  PutField(8, 1, 5, 7, kFieldPreset, "1", "2.25");
  EXPECT_EQ(EditorPreset(), "  2.3");
  EXPECT_EQ(Row(8).substr(0, 8), std::string(8, ' '));
}

TEST_F(ScreenLines, MessageAndKeyLabelLines) {
  // The leading Esc is not displayed; it asks for the cancel label on row 25. The next message
  // without it has to blank that row, or the label would offer a key that no longer applies.
  ShowMessage("\x1bplease wait");
  EXPECT_EQ(MessageRow(), " PLEASE WAIT" + std::string(68, ' '));
  EXPECT_EQ(Row(25), " Esc=Cancel" + std::string(69, ' '));
  EXPECT_EQ(Attr(24, 2), ColourAttribute(7));
  EXPECT_EQ(Attr(25, 1), ColourAttribute(0));
  ShowMessage("done");
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(RTrimAll(MessageRow()), " DONE");
}

TEST_F(ScreenLines, StatusLineNeverShrinksUntilTheNextMessage) {
  // The slice covers columns 60 to 80. This text has 18 characters and fills columns 62 to 79.
  ShowStatus("a long status text");
  EXPECT_EQ(MessageRow().substr(59, 21), "  a long status text ");  // ends in column 79
  // "ok" needs only columns 78 and 79, but the line is padded to the earlier, wider text so that
  // no remains of it are left.
  ShowStatus("ok");
  EXPECT_EQ(MessageRow().substr(59, 21), std::string(18, ' ') + "ok ");
  EXPECT_EQ(Attr(24, 79), ColourAttribute(1));
  ShowMessage("");
  ShowStatus("ok");
  EXPECT_EQ(MessageRow().substr(59, 21), std::string(18, ' ') + "ok ");
  // Column 76 lies within the old status text. It would have status colour 1 if the remembered
  // width had survived ShowMessage.
  EXPECT_EQ(Attr(24, 76), ColourAttribute(7));  // cleared by the message, not by the status
}

TEST_F(ScreenLines, TitleBarAndBackground) {
  WriteControl({{151, "SMITH & CO"}});
  std::string bar(80, '\xB1');
  // The bar is centred: 12 characters for the name, 2 for the joining line and 6 for the title
  // make 20, so it starts at offset (80 - 20) / 2 = 30. The replace call changes bar itself, hence
  // the refill before each use.
  EXPECT_EQ(TitleText("Menu  "), bar.replace(30, 20, " SMITH & CO \xC4\xC4 Menu "));
  bar.assign(80, '\xB1');
  EXPECT_EQ(TitleText(""), bar.replace(34, 12, " SMITH & CO "));
  WriteControl({});
  bar.assign(80, '\xB1');
  EXPECT_EQ(TitleText("Menu"), bar.replace(37, 6, " Menu "));

  // Old text in the middle of the screen shows that DrawTitleBar clears the rows below the bar as
  // well.
  PutField(10, 1, 5, 7, kFieldWrite, "", "stale");
  DrawTitleBar("Menu");
  EXPECT_EQ(Row(1), TitleText("Menu"));
  EXPECT_EQ(Attr(1, 1), ColourAttribute(4));
  EXPECT_EQ(Row(10), std::string(80, ' '));
  EXPECT_EQ(Attr(10, 1), ColourAttribute(1));

  FillBackground();
  EXPECT_EQ(Row(3), std::string(80, '\xB0'));
  EXPECT_EQ(Row(22), std::string(80, '\xB0'));
  EXPECT_EQ(Attr(22, 80), ColourAttribute(12));
  // Row 23 is the context line, so the pattern stops at row 22 unless field 18 holds "VD".
  EXPECT_EQ(Row(23), std::string(80, ' '));
  WriteControl({{18, "VD"}});
  FillBackground();
  EXPECT_EQ(Row(23), std::string(80, '\xB0'));
}

// ShowContextLine builds row 23 from the control record and the two label/value pairs. "YK" in
// field 6 selects the short labels, the two-digit year gets "19" in front, and the year ends in
// column 79. Without field 9 its label is left out too.
TEST_F(ScreenLines, ContextLines) {
  struct Case {
    std::map<int, std::string> fields;
    const char *label1, *value1, *label2, *value2;
    std::string want;  // screen columns 2-79
  } cases[] = {
      {{{18, "KV"}, {3, "000001234"}, {8, "ABC"}, {55, "C"}, {9, "96"}},
       "",
       "",
       "",
       "",
       "Entity: C:ABC    APPLIED FOR" + std::string(37, ' ') + "Tax Year:1996"},
      {{{18, "KV"}, {3, "123456789"}, {8, "ABC"}, {55, "C"}, {9, "96"}},
       "",
       "",
       "",
       "",
       "Entity: C:ABC    12-3456789" + std::string(38, ' ') + "Tax Year:1996"},
      {{{18, "XX"}, {8, "G1"}, {55, "D"}, {9, "97"}},
       "Set:",
       "A1",
       "Map:",
       "M2",
       "Group: D:G1   Set:A1 Map:M2" + std::string(38, ' ') + "Tax Year:1997"},
      {{{18, "CZ"}, {8, "E9"}, {55, "C"}}, "", "", "", "", "Entity: C:E9" + std::string(66, ' ')},
      {{{6, "YK"}, {18, "QJ"}, {8, "E1"}, {4, "01"}, {17, "NY"}, {9, "95"}},
       "",
       "",
       "",
       "",
       "Ent:E1.01" + std::string(47, ' ') + "State:NY Tax Year:1995"},
      {{{6, "YK"}, {4, "07"}, {18, "YK"}, {9, "95"}},
       "",
       "",
       "",
       "",
       "Grp:07" + std::string(59, ' ') + "Tax Year:1995"},
  };
  for (const auto& c : cases) {
    WriteControl(c.fields);
    ShowContextLine(c.label1, c.value1, c.label2, c.value2);
    std::string want = (c.want + std::string(78, ' ')).substr(0, 78);
    EXPECT_EQ(Row(23).substr(1, 78), want);
  }
  // These look at the row left by the last case: column 2 is the "G" of "Grp:" and column 76 the
  // first digit of 1995. A new last case needs a tax year as well.
  EXPECT_EQ(Attr(23, 2), ColourAttribute(1));   // labels
  EXPECT_EQ(Attr(23, 76), ColourAttribute(7));  // values
}

// The colour table as the suite defines it, for colour displays (type 3) and monochrome ones
// (types 1 and 2): every entry written with PutField gives the attribute of its foreground and
// background, so that the other screen tests may name colours by their index.
TEST_F(ScreenLines, TheColourTableHoldsTheSuitesColours) {
  struct Entry {
    int fg, bg;
  };
  const Entry colour[kColourEntries] = {{0, 3}, {0, 7},  {11, 1}, {15, 4}, {0, 3},  {14, 4},
                                        {0, 0}, {1, 7},  {11, 1}, {7, 1},  {14, 1}, {8, 1},
                                        {1, 7}, {14, 7}, {8, 7},  {8, 3},  {14, 3}, {14, 3}};
  // The values for type 1. Type 2 shares them except for entries 2, 13 and 17, which the loop
  // below replaces.
  const Entry mono[kColourEntries] = {{0, 7}, {7, 0},  {1, 0},  {0, 7}, {10, 0}, {0, 7},
                                      {0, 0}, {10, 0}, {10, 0}, {0, 7}, {15, 7}, {8, 7},
                                      {7, 0}, {15, 7}, {8, 7},  {7, 0}, {15, 0}, {9, 0}};
  for (const char* setup : {"   3", "   1", "   2"}) {
    WriteControl({{2, setup}});
    // The colours depend on the display type, so InitScreen must run again after each change of
    // field 2.
    int type = InitScreen();
    for (int n = 0; n < kColourEntries; ++n) {
      Entry want = type == 3 ? colour[n] : mono[n];
      if (type == 2 && n == 2) want = {7, 1};
      if (type == 2 && n == 13) want = {15, 0};
      if (type == 2 && n == 17) want = {7, 0};
      PutField(10, 1, 1, n, kFieldWrite, "", "x");
      // The background goes into the high half: entry 3 on a colour display is 4 << 4 | 15 = 0x4F.
      EXPECT_EQ(Attr(10, 1), want.bg << 4 | want.fg) << "type " << type << " entry " << n;
    }
  }
}

// The fourth character of field 2 gives the basic type, and 5 falls back to 3. An "X" behind it
// lets the adapter raise type 3 to 5 on EGA or 7 on VGA, but leaves type 1 alone. Entry 13 differs
// between colour, type 1 and type 2, so it reveals which table was loaded.
TEST_F(ScreenLines, InitialisationByFieldTwoAndAdapter) {
  struct Case {
    const char *setup, *adapter;
    int type;
    ColourEntry entry13;
  } cases[] = {
      {"", "vga", 3, {14, 7}},      {"   1", "vga", 1, {15, 7}},  {"   2", "vga", 2, {15, 0}},
      {"   5", "vga", 3, {14, 7}},  {"   3X", "vga", 7, {14, 7}}, {"   3X", "ega", 5, {14, 7}},
      {"   3X", "cga", 3, {14, 7}}, {"   1X", "vga", 1, {15, 7}},
  };
  for (const auto& c : cases) {
    WriteControl({{2, c.setup}});
    tree.setEnv("TB_ADAPTER", c.adapter);
    EXPECT_EQ(InitScreen(), c.type) << c.setup << " " << c.adapter;
    EXPECT_EQ(ScreenRows(), 25);
    EXPECT_EQ(Colour(13).foreground, c.entry13.foreground) << c.setup;
    EXPECT_EQ(Colour(13).background, c.entry13.background) << c.setup;
  }
  tree.setEnv("TB_ADAPTER", "");
  WriteControl({{2, "   3X"}});
  InitScreen();
  DrawTitleBar("");
  EXPECT_EQ(con::Border(), 1);  // VGA border
}

}  // namespace
