// The field editor as a user meets it: a field on the screen, keystrokes from a script, and the
// value, exit code, screen and beeps that come out.
#include <string>
#include <vector>

#include "tests/library_ui/ui_fixture.h"

namespace {

using Editor = tbui::UiTest;

struct Case {
  const char* name;
  const char* shown;  // text on the screen at the field before editing
  const char* type;
  int width, mode;
  const char* keys;
  const char* value;
  int exitCode;
  int beeps = 0;
  std::vector<std::string> before = {};  // steps before the field (hot keys, preset)
  int col = 10;
};

std::string InputStep(const Case& c) {
  return "input:5;" + std::to_string(c.col) + ";" + std::to_string(c.width) + ";" +
         std::to_string(c.mode) + ";" + c.type;
}

TEST_F(Editor, KeystrokesInValueAndExitCodeOut) {
  const std::vector<std::string> tab = {"hot:Tab;9;"}, esc = {"hot:Esc;27;Esc=Cancel"},
                                 enter = {"hot:Enter;13;"};
  const Case cases[] = {
      // Text: Enter cuts before the cursor, a hot key keeps the whole value.
      {"enter cuts", "HELLO WORLD", "", 11, 0, "Right Right Enter", "HE", 0},
      {"enter at 1 keeps", "HELLO WORLD", "", 11, 0, "Enter", "HELLO WORLD", 0},
      {"hot key keeps", "HELLO WORLD", "", 11, 0, "Right Right Tab", "HELLO WORLD", 9, 0, tab},
      // Enter registered as a hot key (dialogs, lists) still cuts, and ends with its code.
      {"registered enter cuts", "HELLO WORLD", "", 11, 0, "Right Right Enter", "HE", 13, 0, enter},
      {"typed over a shown code", "____AB", "CU", 6, 0, "\"ab\" Enter", "AB    ", 13, 0, enter},
      {"overwrite", "ABCD", "", 6, 0, "\"XY\" End Enter", "XYCD", 0},
      {"insert", "ABCD", "", 6, 0, "Right Ins \"X\" End Enter", "AXBCD", 0},
      {"insert when full beeps", "ABCDEF", "", 6, 0, "Ins End Enter", "ABCDEF", 0, 1},
      {"delete", "ABCDEF", "", 6, 0, "Right Del End Enter", "ACDEF", 0},
      {"backspace", "ABCDEF", "", 6, 0, "End Left Bksp End Enter", "ABCDF", 0},
      {"typing past the end beeps", "", "", 3, 0, "\"abcd\" Enter", "abc", 0, 1},
      {"upper case", "", "U", 5, 0, "\"ab\" Enter", "AB", 0},
      {"full width", "", "C", 6, 0, "\"ab\" Enter", "ab    ", 0},
      {"only keys", "OK", "O", 2, 0, "\"zz\" Del Left Enter", "OK", 0},
      {"hidden", "", "I", 6, 0, "End \"d\" Enter", "abcd", 0, 0, {"preset:abc"}},
      // Filling up.
      {"fills up", "", "A", 3, 0, "\"abc\"", "abc", 0},
      {"fills up in upper case", "", "UA", 3, 0, "\"abc\"", "ABC", 0},
      {"right on the last position", "XYZ", "A", 3, 0, "Right Right Right", "XYZ", 0},
      // Mode 8 tells a key pressed before anything was typed.
      {"esc at position 1", "KEEP", "", 6, 8, "Esc", "KEEP", -27, 0, esc},
      {"enter at position 1", "KEEP", "", 6, 8, "Enter", "KEEP", 0},
      {"esc after typing", "KEEP", "", 6, 8, "\"x\" Esc", "xEEP", 27, 0, esc},
      // Numbers: implied decimals, rounding, right-justified; a bad one is edited again.
      {"implied point", "", "2", 10, 0, "\"12345\" Enter", "    123.45", 0},
      {"typed point", "", "2", 10, 0, "\"1.5\" Enter", "      1.50", 0},
      {"one digit", "", "2", 10, 0, "\"5\" Enter", "       .05", 0},
      {"not a number", "", "2", 10, 0, "\"12a\" Enter Home \"125\" Enter", "      1.25", 0, 1},
      {"too long", "", "2", 4, 0, "\"1234\" Enter Home \"1\" Del Del Del Enter", " .01", 0, 1},
      {"rounded", "", "0", 5, 0, "\"12.5\" Enter", "   13", 0},
      {"own decimals", "", "N", 8, 0, "\"12.345\" Enter", "  12.345", 0},
      {"hot key cuts a number", "", "2", 10, 0, "\"7\" Tab", "       .07", 9, 0, tab},
      {"picture", "", "'##/##/##'", 8, 0, "\"123190\" Enter", "123190", 0},
      {"picture backspace", "", "'##/##/##'", 8, 0, "\"12\" Bksp \"5\" \"3190\" Enter", "153190",
       0},
      {"various", "", "D", 8, 0, "\"V\" Enter", "       1", 0},
      {"various by number", "", "D", 8, 0, "\"25\" Enter", "       1", 0},
      {"none", "", "D", 8, 0, "\"n\" Enter", "      -1", 0},
      {"zero stays", "", "D", 8, 0, "\"0\" Enter", "       0", 0},
      {"narrow D is a number", "", "D", 6, 0, "\"25\" Enter", "    25", 0},
      {"none in text", "", "H", 6, 0, "\"none\" Enter", "-1", 0},
      {"other text", "", "H", 6, 0, "\"abc\" Enter", "abc", 0},
      // A field at column 80 keeps one column.
      {"column 80", "", "", 5, 0, "\"xy\" Enter", "x", 0, 1, {}, 80},
  };
  for (const Case& c : cases) {
    std::vector<std::string> steps = c.before;
    if (*c.shown) steps.push_back("show:5;" + std::to_string(c.col) + ";" + c.shown);
    steps.push_back(InputStep(c));
    auto r = Probe(c.keys, steps);
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out,
              "value=[" + std::string(c.value) + "] exit=" + std::to_string(c.exitCode) + "\n")
        << c.name;
    EXPECT_EQ(Beeps(), c.beeps) << c.name;
  }
}

TEST_F(Editor, WhatTheScreenShows) {
  struct Shown {
    const char* name;
    std::vector<std::string> steps;
    const char* keys;
    const char* screen;  // row 5 from column 10
  } cases[] = {
      {"picture literals", {"input:5;10;8;0;'##/##/##'"}, "\"123190\" Enter", "12/31/90"},
      {"hidden", {"preset:abc", "input:5;10;6;0;I"}, "End \"d\" Enter", "****  "},
      {"number right-justified", {"input:5;10;10;0;2"}, "\"12345\" Enter", "    123.45"},
      {"cut clears the rest",
       {"show:5;10;HELLO WORLD", "input:5;10;11;0;"},
       "Right Right Enter",
       "HE         "},
  };
  for (const Shown& c : cases) {
    auto r = Probe(c.keys, c.steps);
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    tbtest::Screen screen;
    EXPECT_EQ(screen.text(5, 10, static_cast<int>(std::string(c.screen).size())), c.screen)
        << c.name;
    EXPECT_EQ(screen.attr(5, 10), ColourAttribute(3)) << c.name;
  }
}

// While the editor waits, the cursor is visible at the place being typed.
TEST_F(Editor, TheCursorShowsWhereTheNextCharacterGoes) {
  auto r = Probe("\"ab\"", {"input:5;10;6;0;"});
  EXPECT_EQ(r.exitCode, 124) << r.err;  // the script ran out while the field waited
  tbtest::Screen screen;
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 12);
}

TEST_F(Editor, CheckOnlyModeReadsNoKey) {
  struct Check {
    const char* preset;
    const char* type;
    int width;
    const char* out;
  } cases[] = {
      {"12a", "2", 10, "value=[] exit=-1\n"},
      {"12345", "2", 10, "value=[    123.45] exit=0\n"},
      {"123456789", "2", 5, "value=[] exit=-1\n"},  // too long for the field
      {"v", "D", 8, "value=[       1] exit=0\n"},
      {"  text  ", "U", 8, "value=[  TEXT] exit=0\n"},
  };
  for (const Check& c : cases) {
    auto r =
        Probe("", {std::string("preset:") + c.preset,
                   "input:5;10;" + std::to_string(c.width) + ";4;" + c.type, "input:5;10;3;4;"});
    EXPECT_EQ(r.exitCode, 0) << c.preset << ": " << r.err;  // no key was read
    // The second check finds the preset emptied by the first.
    EXPECT_EQ(r.out, std::string(c.out) + "value=[] exit=0\n") << c.preset;
    EXPECT_EQ(Beeps(), 0) << c.preset;
    EXPECT_EQ(tbtest::Screen().text(5, 10, 10), std::string(10, ' ')) << c.preset;
  }
}

}  // namespace
