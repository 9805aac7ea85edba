// Form field types: the type descriptions of the message line, the checks and normalisations of
// every type letter (check-only mode, in process), and the interactive editing of choice, yes-no,
// toggle, warning and choose-one fields with their help texts and colours (through the probe).
#include <string>

#include "library/ChainCommon.h"
#include "library/ZHUIFLDS.h"
#include "library/ZHUIFSCN.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "tests/library_forms/probe_fixture.h"

// This test program shows no form itself; the engine's hooks are empty.
void ScreenBegin(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                 int16_t&) {}
void FieldBegin(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                int16_t&) {}
void FieldEnd(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
              int16_t&) {}
void ScreenAccept(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                  int16_t&) {}

namespace {

class FieldEditing : public tbforms::ProbeTest {};

// In process: a drive tree (so that the console keeps standard output) and fresh state.
class FormFields : public ::testing::Test {
 protected:
  void SetUp() override {
    Common() = ChainCommon{};
    con::Init();
  }
  tbtest::DosTree tree;
};

TEST_F(FormFields, HeaderValuesGiveTheArea) {
  struct Case {
    int top, rows, left, width;
    FormArea want;
  } cases[] = {
      {0, 0, 0, 0, {4, 19, 1, 80}},  // 25 rows: rows 4 to 22, columns 1 to 80
      {-1, -2, 5, 0, {3, 17, 5, 76}},
      {6, 10, 11, 40, {6, 10, 11, 40}},
  };
  for (const auto& c : cases) {
    SetFormArea(c.top, c.rows, c.left, c.width);
    const FormArea& a = CurrentFormArea();
    EXPECT_EQ(a.top, c.want.top) << c.top;
    EXPECT_EQ(a.rows, c.want.rows) << c.rows;
    EXPECT_EQ(a.left, c.want.left) << c.left;
    EXPECT_EQ(a.width, c.want.width) << c.width;
  }
}

TEST_F(FormFields, DescriptionsOfTheMessageLine) {
  struct Case {
    const char *type, *choice;
    int width;
    const char* want;
    int index;
  } cases[] = {
      {"2", "", 8, " Type:Numeric, 2 decimal places", 3},
      {"Y", "Y N", 1, " Type:Y/Blk=N  Edit:Y<Blk>N", 0},
      {"0R", "1,12", 2, " Type:Numeric, 0 decimal places Range:1-12", 1},
      {"R", "A,C", 1, " Type: Range:A-C", 0},
      {"VU", "ABC,DEF", 3, " Type:Choice - <Space> selects  Edit:ABC,DEF", 0},
      {"D", "MMDDYY", 8, " Type:Date  Edit:MMDDYY", 12},
      {"E", "AB ", 3, " Type:Character Set  Edit:AB ", 0},
      {"G", "", 6, " Type:Alpha-Numeric, no blanks allowed", 0},
      {"a", "", 4, " Type:Alphabetic", 0},
      {"O", "", 4, " Type:Action", 0},
      {"N+", "", 6, " Type:Numeric (Must Be Positive) ", 11},
      {"", "", 5, " Type:String", 0},
      {"T", "", 1, " Type:Toggle - 'X' or '\x18' selects, '\x19' de-selects, Space Bar toggles", 0},
  };
  for (const auto& c : cases) {
    int16_t index = -1;
    EXPECT_EQ(FieldTypeHelp(c.type, c.choice, c.width, index), c.want) << c.type;
    EXPECT_EQ(index, c.index) << c.type;
  }
  int16_t index = 0;
  std::string longChoice(70, 'x');  // the two parts together would pass 80 characters
  EXPECT_EQ(FieldTypeHelp("E", longChoice, 2, index), " Type:Character Set");
}

// Every type letter's check, through EditField in check-only mode (the type prefixed with F, as
// ValidateForm does it): the normalised value and whether it fails.
TEST_F(FormFields, EachTypeLetterChecksAndNormalises) {
  struct Case {
    const char *type, *choice;
    int width;
    const char *value, *want;
    bool fails;
  } cases[] = {
      {"Y", "", 1, "", "N", false},  // a blank answer becomes N
      {"Y", "", 1, "y", "Y", false},
      {"Y", "", 1, "Q", "Q", true},
      {"VU", "ABC,DEF", 3, "abc", "ABC", false},
      {"V", "ABC,DEF", 3, "C,D", "C,D", true},  // found, but holds a comma
      {"V", "E1E2", 2, "E2", "E2", false},      // a packed list
      {"V", "E1E2", 2, "1E", "1E", false},      // a plain substring search
      {"V", "E1E2", 2, "E3", "E3", true},
      {"G", "", 6, "12", "____12", false},
      {"G", "", 6, "1 2", "___1 2", true},
      {"G", "", 6, "", "", true},
      {"g", "", 6, "", "", false},
      {"g", "", 6, "ab", "____AB", false},
      {"0R", "1,12", 2, "12", "12", false},
      {"0R", "1,12", 2, "13", "13", true},
      {"0R", "1,12", 2, "0", " 0", true},
      {"2rR", "1,12", 6, "", "   .00", false},  // blank (0): no range check
      {"H", "", 4, "-1", "-1", false},
      {"H", "", 4, "-2", "-2", true},
      {"E", "AB", 3, "ABA", "ABA", false},
      {"E", "AB", 3, "ABC", "ABC", true},
      {"a", "", 4, "abc", "abc", false},
      {"a", "", 4, "ab1", "ab1", true},
      {"0+", "", 3, "0", "  0", true},
      {"0+", "", 3, "7", "  7", false},
      {"D", "MMDDYY", 8, "123190", "  123190", false},
      {"D", "MMDDYY", 8, "133190", "  133190", true},  // month 13
      {"D", "MMDDYY", 8, "-1", "      -1", false},     // none
      {"D", "MMDDYY", 8, "0", "       0", true},
      {"2", "", 6, "12a", "", true},  // not a number: comes back empty
      {"W0R", "1,12", 2, "13", "13", true},
  };
  for (const auto& c : cases) {
    std::string value = c.value;
    std::string type = std::string("F") + c.type;
    int16_t exitCode = 99, invalid = 0;
    EditField(FieldPos{5, 10, static_cast<int16_t>(c.width), 0}, value, type, c.choice, exitCode,
              invalid);
    EXPECT_EQ(value, c.want) << c.type << " " << c.value;
    EXPECT_EQ(invalid != 0, c.fails) << c.type << " " << c.value;
    EXPECT_EQ(exitCode, 0) << c.type;
  }
}

TEST_F(FormFields, ValidateFormNamesTheFirstFailingField) {
  FormPositions pos{{}, {1, 1, 3, 0}, {2, 1, 6, 0}, {3, 1, 2, 0}, {4, 1, 1, 0}};
  FormTexts types{"", "X0R", "G", "0R", "Y"};
  FormTexts choices{"", "1,2", "", "1,12", ""};
  FormTexts values{"", "99", "ab", "14", ""};
  SetFormArea(0, 0, 0, 0);
  EXPECT_EQ(ValidateForm(pos, choices, types, values), 3);  // the X field is not checked
  EXPECT_EQ(values[2], "____AB");
  values[3] = "4";
  EXPECT_EQ(ValidateForm(pos, choices, types, values), 0);
  EXPECT_EQ(values[4], "N");
}

// ---- Interactive editing through the probe
// --------------------------------------------------------

TEST_F(FieldEditing, FieldsAsTheUserEditsThem) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    const char* keys;
    const char* want;  // the field's value after the form
    int beeps;
  } cases[] = {
      {"choice cycled with Space",
       {"field:1|10|3|V|   |ABC,DEF"},
       "\" \" \" \" \" \" Enter Esc",
       "ABC",
       0},
      {"yes-no left blank", {"field:1|10|1|Y| "}, "Enter Esc", "N", 0},
      {"yes-no refuses Q", {"field:1|10|1|Y| "}, "\"Q\" Enter \"y\" Enter Esc", "Y", 1},
      {"identifier filled", {"field:1|10|6|G|"}, "\"12\" Enter Esc", "____12", 0},
      {"toggle", {"field:1|10|1|T|"}, "\"x\" \" \" \" \" Tab Esc", "X", 0},
      {"toggle down clears", {"field:1|10|1|T|X"}, "Down Tab Esc", "", 0},
      {"F1 leaves unchecked", {"field:1|10|1|Y| "}, "\"Q\" F1 Esc", "Q", 0},
  };
  for (const auto& c : cases) {
    auto steps = c.steps;
    steps.push_back("field:3|10|4||");
    steps.push_back("form");
    auto r = Probe(c.keys, steps);
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(Result("value 1="), std::string("value 1=[") + c.want + "]") << c.name;
    EXPECT_EQ(Beeps(), c.beeps) << c.name;
  }
}

TEST_F(FieldEditing, AWarningFieldIsLeftWithTabButStopsF5) {
  Probe("Tab Tab F5 Esc", {"field:1|10|2|0RW|13|1,12", "field:2|10|2|0|5", "form"});
  EXPECT_EQ(Beeps(), 1);  // only F5 beeps
  EXPECT_EQ(Hooks("FieldBegin"), "FieldBegin f=1; FieldBegin f=2; FieldBegin f=1; FieldBegin f=1");
  EXPECT_EQ(Result("form="), "form=27 field=1");
}

TEST_F(FieldEditing, AChooseOneGroupLeftWithShiftTabLandsBeforeIt) {
  Probe("Down S-Tab Esc", {"field:1|10|4||", "field:2|10|1|B|\x04", "field:3|10|1|B|",
                           "field:4|10|1|B|", "field:5|10|4||", "start:2", "form"});
  EXPECT_EQ(Hooks(), "ScreenBegin f=2; FieldBegin f=2; FieldEnd f=2 exit=15; FieldBegin f=1");
  EXPECT_EQ(Result("value 2="), "value 2=[ ]");
  EXPECT_EQ(Result("value 3="), "value 3=[\x04]");
  EXPECT_EQ(Result("value 4="), "value 4=[ ]");
}

TEST_F(FieldEditing, TypeHelpOnTheMessageLineAndItsColours) {
  // With showTypeHelp the description shows while the field is edited, in colour 7.
  Probe("", {"header:0|0|0|0|0|1", "field:1|10|8|2|", "form"});
  tbtest::Screen shown;
  EXPECT_EQ(shown.text(24, 1, 31), " Type:Numeric, 2 decimal places");
  EXPECT_EQ(shown.attr(24, 2), ColourAttr(7));
  // Without it, only after an invalid entry, then in colour 5.
  Probe("\"13\" Enter", {"field:1|10|2|0R||1,12", "form"});
  tbtest::Screen refused;
  std::string range = " Type:Numeric, 0 decimal places Range:1-12";
  EXPECT_EQ(refused.text(24, 1, static_cast<int>(range.size())), range);
  EXPECT_EQ(refused.attr(24, 2), ColourAttr(5));
  EXPECT_EQ(Beeps(), 1);
  Probe("", {"field:1|10|8|2|", "form"});
  EXPECT_EQ(tbtest::Screen().text(24, 1, 31), std::string(31, ' '));
}

}  // namespace
