// The selection list as a user meets it, through the probe with recording hooks and a list kept
// by the binary code-list back end: the start entry, the typed search modes, marking in multiple
// choice, the page keys, a hook that accepts, and lists near the screen's edges.
#include <string>

#include "tests/library_forms/probe_fixture.h"

namespace {

class SelectionList : public tbforms::ProbeTest {};

// spec: KIND|MODE|CW|DW|ROWS|TOP|LEFT|ENTRY|ROW|EMPTY|KEYFLAG|SCROLL
TEST_F(SelectionList, TheCursorStartsOnTheGivenEntry) {
  std::vector<std::string> list = {"list:A,B,C", "spec:0|0|4|10|0|5|10|2", "choose"};
  Probe("", list);
  tbtest::Screen s;  // rows 6 to 8, cursor on the second
  EXPECT_EQ(s.text(7, 12, 7), "B     D");
  EXPECT_EQ(s.attr(7, 12), ColourAttr(3));
  EXPECT_EQ(s.attr(6, 12), ColourAttr(1));
  EXPECT_EQ(s.ch(9, 10), 0xC7);       // the separator below the list
  EXPECT_EQ(s.text(10, 12, 1), "B");  // the code echo

  Probe("Enter", list);
  EXPECT_EQ(Hooks(),
            "SelectBegin typed=[B           ] entry=2 row=2; SelectEnd typed=[B   ] key=13");
  EXPECT_EQ(Result("choose="), "choose=0 code=[B   ] entry=2 row=2 key=13 marked=");
}

TEST_F(SelectionList, TypedTextIsSearchedByTheSearchMode) {
  struct Case {
    const char *codes, *mode, *keys, *want;
  } cases[] = {
      {"A,B,C", "0", "\"b\" Enter", "choose=0 code=[B   ] entry=2"},
      {"AA,AB,BA,BB,CA", "0", "\"B\" Del Enter", "choose=-3 code=[B   ] entry=3"},
      {"AA,AB,BA,BB,CA", "1", "\"BB\" Enter", "choose=0 code=[BB  ] entry=4"},
      {"AA,AB,BA,BB,CA", "1", "\"B\" Del Enter", "choose=-3 code=[B   ] entry=5"},
      // "B" typed over the shown AA is "B": the list moves to BA and takes "B" as a free code.
      {"AA,AB,BA,BB,CA", "0", "\"B\" Enter", "choose=-3 code=[B   ] entry=3"},
      {"AA,AB,BA,BB,CA", "2", "\"AB*\" Enter Enter", "choose=0 code=[AB  ] entry=2"},
      {"", "0", "\"ZZ\" Enter", "choose=-3 code=[ZZ  ] entry="},
  };
  for (const auto& c : cases) {
    std::string list = *c.codes ? std::string("list:") + c.codes : "entries:0";
    Probe(c.keys, {list, std::string("spec:0|") + c.mode + "|4|10|0|3|10", "choose"});
    EXPECT_EQ(Result("choose=").substr(0, std::string(c.want).size()), c.want)
        << c.codes << " mode " << c.mode << " " << c.keys << "\n"
        << last_.out;
  }
}

TEST_F(SelectionList, MultipleChoiceMarksWithEnterF6AndF7) {
  struct Case {
    const char* keys;
    const char* allowEmpty;
    const char* code;
    const char* want;
    int beeps;
  } cases[] = {
      {"Enter Enter Up Enter F5", "0", "", "choose=0 code=[C03 ] entry=3 row=3 key=63 marked=1", 0},
      {"F6 F5", "0", "", "marked=1,2,3,5", 0},  // entry 4 is not selectable
      {"F6 F7 F5 Esc", "0", "", "choose=-1 code=[] entry=1 row=1 key=27 marked=", 1},
      {"F5", "1", "", "choose=0", 0},
      {"F5", "0", "c03", "marked=3", 0},  // the caller's code is marked at the start
  };
  for (const auto& c : cases) {
    Probe(c.keys, {"entries:5", "lock:4", std::string("code:") + c.code,
                   std::string("spec:2|0|4|10|0|3|10|0|0|") + c.allowEmpty, "choose"});
    std::string result = Result("choose=");
    EXPECT_NE(result.find(c.want), std::string::npos) << c.keys << ": " << result;
    EXPECT_EQ(Beeps(), c.beeps) << c.keys;
  }
}

TEST_F(SelectionList, PageKeysOverTwentyFiveEntriesInTenRows) {
  Probe("PgDn PgDn PgDn Home End Esc", {"entries:25", "spec:0|0|4|10|10|3|10", "choose"});
  EXPECT_EQ(Hooks("SelectBegin"),
            "SelectBegin typed=[C01         ] entry=1 row=1; "
            "SelectBegin typed=[C11         ] entry=11 row=1; "
            "SelectBegin typed=[C21         ] entry=21 row=1; "
            "SelectBegin typed=[C25         ] entry=25 row=5; "
            "SelectBegin typed=[C01         ] entry=1 row=1; "
            "SelectBegin typed=[C25         ] entry=25 row=10");
  EXPECT_EQ(Result("choose="), "choose=-1 code=[] entry=25 row=10 key=27 marked=");

  Probe("End", {"entries:25", "spec:0|0|4|10|10|3|10", "choose"});
  tbtest::Screen s;  // the scroll bar in the window's last inner column
  EXPECT_EQ(s.ch(4, 28), 0x1E);
  EXPECT_EQ(s.ch(8, 28), 0xB3);
  EXPECT_EQ(s.ch(13, 28), 0xB3);
  EXPECT_EQ(s.text(13, 12, 3), "C25");
}

// Without a code column nothing can be typed; Enter chooses the entry under the cursor.
TEST_F(SelectionList, ADescriptionOnlyListChoosesWithTheKeys) {
  std::vector<std::string> list = {"entries:5", "spec:0|0|0|12|0|3|10", "choose"};
  Probe("Down Enter", list);
  EXPECT_EQ(Result("choose="), "choose=0 code=[C02         ] entry=2 row=2 key=13 marked=");
  Probe("", list);
  EXPECT_EQ(tbtest::Screen().text(4, 12, 11), "C  Desc C01");  // a code column of one character
}

TEST_F(SelectionList, AHookAnswering2AcceptsTheCurrentEntry) {
  auto r = Probe("Down", {"entries:5", "begin:2|2", "spec:0|0|4|10|0|3|10", "choose"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Result("choose="), "choose=0 code=[C02         ] entry=2 row=2 key=0 marked=");
}

// A window that would reach past column 80 is moved left; a list on the caller's screen that
// does not fit is not shown.
TEST_F(SelectionList, ListsStayInsideTheScreen) {
  Probe("", {"entries:3", "spec:0|0|10|30|0|3|60", "choose"});
  tbtest::Screen s;
  EXPECT_EQ(s.ch(3, 35), 0xD6);
  EXPECT_EQ(s.ch(3, 80), 0xB7);
  EXPECT_EQ(s.text(4, 37, 3), "C01");

  auto r = Probe("", {"entries:5", "spec:10|0|4|10|0|20|10", "choose"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Result("choose="), "choose=-4 code=[] entry=0 row=0 key=0 marked=");
}

}  // namespace
