// The form engine as a user meets it, through the probe with recording hooks: the default area,
// scrolling a tall form with its marks, Esc, F5 with invalid and valid fields, the go-to-field
// mode, wrapping, hooks that change the exit code or resume a field, and a form without a field
// that takes the cursor.
#include <string>

#include "tests/library_forms/probe_fixture.h"

namespace {

class FormEngine : public tbforms::ProbeTest {};

TEST_F(FormEngine, AHeaderOfZerosDrawsTheFormOnRowsFourToTwentyTwo) {
  Probe("", {"prompts:30", "field:1|10|5||abc", "field:19|10|5||xyz", "form"});
  tbtest::Screen s;
  EXPECT_EQ(s.text(4, 1, 6), "Line 1");
  EXPECT_EQ(s.text(22, 1, 7), "Line 19");
  EXPECT_EQ(s.attr(4, 1), ColourAttr(1));
  EXPECT_EQ(s.attr(22, 80), ColourAttr(1));  // the area is 80 columns wide
  EXPECT_EQ(s.text(22, 10, 3), "xyz");
  EXPECT_EQ(s.attr(22, 10), ColourAttr(2));
  EXPECT_NE(s.text(23, 1, 7), "Line 20");
  // No column for the marks right of a full-width area: column 80 keeps the blank of the lines,
  // on the first page (where a bottom mark would show) and on the last (a top mark).
  EXPECT_EQ(s.ch(22, 80), ' ');
  Probe("C-End", {"prompts:30", "field:1|10|5||abc", "field:19|10|5||xyz", "form"});
  EXPECT_EQ(tbtest::Screen().text(22, 1, 7), "Line 30");
  EXPECT_EQ(tbtest::Screen().ch(4, 80), ' ');
}

// The header's mark column: just right of the area, the area's left + the value (at most 80),
// or none; the first page of a tall form shows the bottom mark there.
TEST_F(FormEngine, ScrollMarksStandInTheHeadersMarkColumn) {
  struct Case {
    const char* header;
    int column;  // 0: no mark anywhere on the row
  } cases[] = {
      {"header:0|0|5|60", 65},
      {"header:0|0|5|60|0|0|0|0|0|0|70", 75},
      {"header:0|0|5|60|0|0|0|0|0|0|90", 80},
      {"header:0|0|5|60|0|0|0|0|0|0|-1", 0},
      {"header:0|0|0|0|0|0|0|0|0|0|0", 0},
  };
  for (const Case& c : cases) {
    Probe("", {"prompts:30", c.header, "field:1|10|5||", "form"});
    tbtest::Screen s;
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(s.ch(22, column) == 0x1F, column == c.column) << c.header << " column " << column;
  }
}

// 30 lines in 19 rows, marks just right of a 70-column area: the last field shows lines 12 to
// 30 with the top mark; Ctrl+Home goes back to lines 1 to 19 with the bottom mark.
TEST_F(FormEngine, ATallFormScrollsWithItsMarks) {
  std::vector<std::string> form = {"prompts:30",         "header:0|0|0|70",     "field:1|10|5||",
                                   "field:15|10|5||mid", "field:30|10|5||last", "form"};
  Probe("C-End", form);
  tbtest::Screen end;
  EXPECT_EQ(end.text(4, 1, 7), "Line 12");
  EXPECT_EQ(end.text(22, 1, 7), "Line 30");
  EXPECT_EQ(end.text(22, 10, 4), "last");
  EXPECT_EQ(end.ch(4, 71), 0x1E);
  EXPECT_NE(end.ch(22, 71), 0x1F);

  Probe("C-End C-Home", form);
  tbtest::Screen home;
  EXPECT_EQ(home.text(4, 1, 6), "Line 1");
  EXPECT_EQ(home.text(22, 1, 7), "Line 19");
  EXPECT_EQ(home.text(18, 10, 3), "mid");
  EXPECT_NE(home.ch(4, 71), 0x1E);
  EXPECT_EQ(home.ch(22, 71), 0x1F);

  Probe("C-End Esc", form);  // the characters under the marks come back at the end
  EXPECT_NE(tbtest::Screen().ch(4, 71), 0x1E);
}

TEST_F(FormEngine, EscEndsTheFormWithoutFieldEnd) {
  Probe("Tab Esc", {"field:1|10|4||", "field:2|10|4||", "field:3|10|4||", "form"});
  EXPECT_EQ(Hooks(), "ScreenBegin f=1; FieldBegin f=1; FieldEnd f=1 exit=9; FieldBegin f=2");
  EXPECT_EQ(Result("form="), "form=27 field=2");
}

TEST_F(FormEngine, F5GoesToTheInvalidFieldOrAccepts) {
  std::vector<std::string> fields = {"field:1|10|4||", "field:2|10|4||", "field:3|10|2|0R|13|1,12"};
  auto form = fields;
  form.push_back("form");
  Probe("F5 Esc", form);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Hooks(), "ScreenBegin f=1; FieldBegin f=1; FieldEnd f=1 exit=63; FieldBegin f=3");
  EXPECT_EQ(Result("form="), "form=27 field=3");

  Probe("F5", {"field:1|10|4||", "field:2|10|4||", "field:3|10|2|0R|12|1,12", "form"});
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Hooks(), "ScreenBegin f=1; FieldBegin f=1; FieldEnd f=1 exit=63; ScreenAccept");
  EXPECT_EQ(Result("form="), "form=63 field=0");

  // keyMode 2: F5 ends the form at once, invalid field and all.
  Probe("F5", {"header:0|0|0|0|0|0|2", fields[0], fields[1], fields[2], "form"});
  EXPECT_EQ(Result("form="), "form=63 field=1");
  EXPECT_EQ(Hooks("ScreenAccept"), "");
}

TEST_F(FormEngine, ScreenAcceptCanResumeAtAField) {
  Probe("F5 F5", {"field:1|10|4||", "field:2|10|4||", "accept:2", "form"});
  EXPECT_EQ(Hooks(),
            "ScreenBegin f=1; FieldBegin f=1; FieldEnd f=1 exit=63; ScreenAccept; "
            "FieldBegin f=2; FieldEnd f=2 exit=63; ScreenAccept");
  EXPECT_EQ(Result("form="), "form=63 field=0");
}

TEST_F(FormEngine, F2GoesToAFieldByNumber) {
  Probe("F2 \"9\" Enter Enter \"3\" Enter \"xy\" Enter Esc",
        {"keys:Help,Field,,,Accept", "field:1|10|4||", "field:2|10|4||", "field:3|10|4||", "form"});
  EXPECT_EQ(Hooks(),
            "ScreenBegin f=1; FieldBegin f=1; FieldEnd f=1 exit=60; FieldBegin f=1; "
            "FieldBegin f=3; FieldEnd f=3 exit=0; FieldBegin f=1; FieldBegin f=1");
  EXPECT_EQ(Result("value 3="), "value 3=[xy]");
  EXPECT_EQ(Result("form="), "form=27 field=1");
  tbtest::Screen s;
  EXPECT_EQ(s.text(6, 10, 2), "xy");  // drawn at its place too
  EXPECT_EQ(s.text(22, 2, 6), "Field:");
}

TEST_F(FormEngine, DownFromTheLastFieldWrapsOrStays) {
  std::vector<std::string> fields = {"field:1|10|4|P|", "field:2|10|4||", "field:3|10|4||"};
  struct Case {
    const char* header;
    const char* hooks;
  } cases[] = {
      {"header:0", "FieldBegin f=2; FieldBegin f=3; FieldBegin f=2"},  // P field 1 skipped
      {"header:0|0|0|0|0|0|0|0|0|1", "FieldBegin f=2; FieldBegin f=3; FieldBegin f=3"},
  };
  for (const auto& c : cases) {
    auto steps = fields;
    steps.push_back(c.header);
    steps.push_back("form");
    Probe("Down Down Esc", steps);
    EXPECT_EQ(Hooks("FieldBegin"), c.hooks) << c.header;
  }
}

TEST_F(FormEngine, AFieldEndHookThatAnswers27EndsTheForm) {
  Probe("Enter", {"field:1|10|4||", "field:2|10|4||", "fieldend:1|0|27", "form"});
  EXPECT_EQ(Result("form="), "form=27 field=1");
}

// A form whose fields all take no cursor ends at once instead of looking for one for ever.
TEST_F(FormEngine, AFormWithoutAnEditableFieldReturns27) {
  auto r = Probe("", {"field:1|10|4|P|", "field:2|10|4|X|", "form"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Result("form="), "form=27 field=1");
  EXPECT_EQ(Hooks(), "");
}

}  // namespace
