// The alt-code set conversion as a user meets it: the drives on the form, the prior-year sets
// marked in the list, each set copied into the current-year directory with its YKCs converted by
// the table of the entity's type, and the questions and messages on the way.
#include <algorithm>
#include <string>
#include <vector>

#include "library/SysCtlFields.h"
#include "library/ZHSTRING.h"
#include "tests/util_defaults/utility_fixture.h"

namespace {

using tbutil::UtilityTest;

constexpr int kExitScriptUsedUp = 124;
const char kPrior[] = "C:\\TB\\PRIOR\\";
const char kCurrent[] = "C:\\TB\\DATA\\";
const char kTable[] = "C:\\TB\\KVYLCV97.P";

AltCodeRecord Line(const std::string& ykc, const std::string& codeB, const std::string& alt,
                   const std::string& description) {
  return NewAltCodeRecord(kAltLineKind, ykc, codeB, alt, description, "1");
}

// The table's rows as a conversion table text holds them (old code in columns 1-5, new code in
// 13-17): two rows for 30300, a short row, a blank line, and a row whose first five characters
// are blank, which ends the search for every row after it.
const char kTableText[] =
    "10100       10110   first row\r\n"
    "30300       30310\r\n"
    "30300       39999   never reached\r\n"
    "4040\r\n"
    "\r\n"
    "50500       50510\r\n"
    "     text after five blanks\r\n"
    "60600       60610\r\n";

class ConversionTest : public UtilityTest {
 protected:
  void SetUp() override {
    UtilityTest::SetUp();
    Install({{SysField::EntityId, "ACME"},
             {SysField::ConversionCode, "97"},
             {SysField::PriorYearPart1, "TB"},
             {SysField::PriorYearPart2, "\\PRIOR"},
             {SysField::DirSet68Drive, "C"}});
    tree.makeDir("C:\\TB\\PRIOR");
  }
  // The line records of a set as "YKC/code B/alt code/description/flag", in key order.
  static std::vector<std::string> SetLines(const std::string& name) {
    std::vector<std::string> lines;
    for (const std::string& r : Records(name, kAltRecordLength)) {
      if (FieldText(r, AltRec::Kind) != kAltLineKind) continue;
      lines.push_back(FieldText(r, AltRec::CodeA) + "/" + FieldText(r, AltRec::CodeB) + "/" +
                      FieldText(r, AltRec::CodeC) + "/" +
                      RTrimAll(FieldText(r, AltRec::Description)) + "/" +
                      FieldText(r, AltRec::Flag));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  void MakeSimpleSet(const std::string& name, const std::string& description) {
    MakeAltSet(name, {Line("10100", "", "A01", description), Line("20200", "", "A02", "Other")});
  }
};

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(ConversionTest, EachMarkedSetIsCopiedWithItsYkcsConvertedByTheTable) {
  MakeEntity("ACME", "QH");
  tree.writeFile(kTable, kTableText);
  MakeAltSet(std::string(kPrior) + "KFSET001.ALT",
             {Line("10100", "00001", "A01", "Cash"), Line("20200", "", "A02", "Receivables"),
              Line("", "00003", "A03", "No YKC"), Line("30300", "", "A04", "Land"),
              Line("40400", "", "A05", "Short row"), Line("50500", "", "A06", "After blank"),
              Line("60600", "", "A07", "After the end")});
  MakeAltSet(std::string(kPrior) + "KF123.ALT", {Line("10100", "", "B01", "Cash")});
  // Both drives as preset, then Enter marks each set of the list and F5 converts.
  tbtest::RunResult run = Run("KVANCONV", "Enter Enter Enter Enter F5");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  EXPECT_EQ(
      SetLines(std::string(kCurrent) + "KFSET001.ALT"),
      Sorted({"10110/00001/A01/Cash/1", "20200/     /A02/Receivables/1", "     /00003/A03/No YKC/1",
              "30310/     /A04/Land/1", "40400/     /A05/Short row/1",
              "50510/     /A06/After blank/1", "60600/     /A07/After the end/1"}));
  // A short id is filled with "_" in the new set's name.
  EXPECT_EQ(SetLines(std::string(kCurrent) + "KF___123.ALT"),
            (std::vector<std::string>{"10110/     /B01/Cash/1"}));
  std::vector<std::string> records = Records(std::string(kCurrent) + "KFSET001.ALT", 72);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(FieldText(records[0], AltRec::Kind), kAltHeaderKind);
  EXPECT_EQ(FieldText(records[0], AltRec::Description), std::string(50, '\0'));
  // The prior-year set is as it was.
  EXPECT_EQ(SetLines(std::string(kPrior) + "KFSET001.ALT")[0], "     /00003/A03/No YKC/1");
}

// The entity type of the misc record picks the table's letter; a type without a letter finds no
// table and the set is copied unchanged.
TEST_F(ConversionTest, TheEntityTypeChoosesTheTable) {
  for (std::string letter : {"P", "C", "S", "T"})
    tree.writeFile("C:\\TB\\KVYLCV97." + letter, "10100       1010" + letter + "\r\n");
  MakeSimpleSet(std::string(kPrior) + "KFSET001.ALT", "Cash");
  struct Case {
    std::string type;
    std::string ykc;
  };
  for (const Case& c : std::vector<Case>{
           {"QH", "1010P"}, {"NQ", "1010C"}, {"JH", "1010S"}, {"JV", "1010T"}, {"XX", "10100"}}) {
    SCOPED_TRACE(c.type);
    dos::DeleteFile("C:\\TB\\DATA\\KVACME.MST");
    dos::DeleteFile("C:\\TB\\DATA\\KFSET001.ALT");
    MakeEntity("ACME", c.type);
    tbtest::RunResult run = Run("KVANCONV", "Enter Enter Enter F5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(SetLines(std::string(kCurrent) + "KFSET001.ALT"),
              (std::vector<std::string>{c.ykc + "/     /A01/Cash/1", "20200/     /A02/Other/1"}));
  }
}

// An output set that exists: Cancel (N) keeps it and goes on with the next set; OK (Y) replaces
// it.
TEST_F(ConversionTest, AnExistingOutputSetIsReplacedOnlyWhenTheUserSaysSo) {
  MakeEntity("ACME", "QH");
  tree.writeFile(kTable, kTableText);
  MakeSimpleSet(std::string(kPrior) + "KFSET001.ALT", "Cash");
  MakeSimpleSet(std::string(kPrior) + "KFSET002.ALT", "Bank");
  struct Case {
    std::string answer;
    std::vector<std::string> first;
  };
  const std::vector<Case> cases = {
      {"Enter", {"99999/     /Z01/Old/1"}},
      {"Right Enter", {"10110/     /A01/Cash/1", "20200/     /A02/Other/1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    dos::DeleteFile("C:\\TB\\DATA\\KFSET00?.ALT");
    MakeAltSet(std::string(kCurrent) + "KFSET001.ALT", {Line("99999", "", "Z01", "Old")});
    tbtest::RunResult run = Run("KVANCONV", "Enter Enter Enter Enter F5 " + c.answer);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(SetLines(std::string(kCurrent) + "KFSET001.ALT"), c.first);
    EXPECT_EQ(SetLines(std::string(kCurrent) + "KFSET002.ALT"),
              (std::vector<std::string>{"10110/     /A01/Bank/1", "20200/     /A02/Other/1"}));
  }
}

// An output set open on another workstation is never deleted; the answer to the in-use question
// decides whether the next set is converted.
TEST_F(ConversionTest, AnOutputSetInUseIsLeftAndTheUserChoosesToGoOnOrStop) {
  MakeEntity("ACME", "QH");
  tree.writeFile(kTable, kTableText);
  MakeSimpleSet(std::string(kPrior) + "KFSET001.ALT", "Cash");
  MakeSimpleSet(std::string(kPrior) + "KFSET002.ALT", "Bank");
  struct Case {
    std::string answer;  // to "in use.  Continue with next file?"
    bool secondConverted;
  };
  for (const Case& c : std::vector<Case>{{"Right Enter", true}, {"Enter", false}}) {
    SCOPED_TRACE(c.answer);
    dos::DeleteFile("C:\\TB\\DATA\\KFSET00?.ALT");
    std::string output = std::string(kCurrent) + "KFSET001.ALT";
    MakeAltSet(output, {Line("99999", "", "Z01", "Old")});
    DataFileHandle held;
    ASSERT_EQ(SetHandleName(held, output), 0);
    ASSERT_EQ(OpenCloseAltFile(btr::kOpOpen, held, 0), 0);
    tbtest::RunResult run = Run("KVANCONV", "Enter Enter Enter Enter F5 Right Enter " + c.answer);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    OpenCloseAltFile(btr::kOpClose, held, 0);
    EXPECT_EQ(SetLines(output), (std::vector<std::string>{"99999/     /Z01/Old/1"}));
    EXPECT_EQ(tree.exists("C:\\TB\\DATA\\KFSET002.ALT"), c.secondConverted);
  }
}

// With both years in one directory the new set has the old one's name: the set is read whole
// before it is replaced, so the replacement holds its converted lines.
TEST_F(ConversionTest, ASetConvertedOntoItselfKeepsItsLines) {
  Install({{SysField::EntityId, "ACME"}, {SysField::ConversionCode, "97"}});
  MakeEntity("ACME", "QH");
  tree.writeFile(kTable, kTableText);
  std::string set = std::string(kCurrent) + "KFSET001.ALT";
  MakeSimpleSet(set, "Cash");
  tbtest::RunResult run = Run("KVANCONV", "Enter Enter Enter F5 Right Enter");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(SetLines(set),
            (std::vector<std::string>{"10110/     /A01/Cash/1", "20200/     /A02/Other/1"}));
}

// An output set that cannot be made is reported and the form resumes at the current-year drive,
// with the list and its marks kept.
TEST_F(ConversionTest, AFailedOutputSetBringsTheFormBackAtTheCurrentYearDrive) {
  MakeEntity("ACME", "QH");
  tree.writeFile(kTable, kTableText);
  MakeSimpleSet(std::string(kPrior) + "KFSET001.ALT", "Cash");
  tbtest::RunResult run = Run("KVANCONV", "Enter q Enter Enter F5");
  ASSERT_EQ(run.exitCode, kExitScriptUsedUp) << run.err;
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("Error Creating Output File")) << screen.dump();
  EXPECT_TRUE(screen.contains("Check Current Year Entity Drive and try again"));

  run = Run("KVANCONV", "Enter q Enter Enter F5 Enter c Enter F5");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(SetLines(std::string(kCurrent) + "KFSET001.ALT"),
            (std::vector<std::string>{"10110/     /A01/Cash/1", "20200/     /A02/Other/1"}));
}

// What the user meets before any conversion: no sets on the drive, an entity that cannot be
// read, and the help topic.
TEST_F(ConversionTest, MessagesShownOnTheForm) {
  struct Case {
    std::string name;
    bool entity, set;
    std::string keys;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"no sets",
       true,
       false,
       "Enter Enter",
       {"No files have been found in the specified path.", "Path: C:\\TB\\PRIOR\\",
        "Verify and reenter the source path to continue."}},
      {"no entity",
       false,
       true,
       "Enter Enter Enter F5",
       {"Unable to read entity ACME", "No alt code files were converted."}},
      {"help", true, true, "F1", {"HELP", "Converting alt-code sets"}},
  };
  InstallShipped({"KVFSHL1"});
  tree.writeFile(kTable, kTableText);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dos::DeleteFile("C:\\TB\\DATA\\KVACME.MST");
    dos::DeleteFile("C:\\TB\\PRIOR\\KFSET001.ALT");
    if (c.entity) MakeEntity("ACME", "QH");
    if (c.set) MakeSimpleSet(std::string(kPrior) + "KFSET001.ALT", "Cash");
    tbtest::RunResult run = Run("KVANCONV", c.keys);
    ASSERT_EQ(run.exitCode, kExitScriptUsedUp) << run.err;
    tbtest::Screen screen;
    for (const std::string& text : c.shown) EXPECT_TRUE(screen.contains(text)) << screen.dump();
    EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\KFSET001.ALT"));
  }
}

// Esc on the form, or Esc in the list (which goes back to the prior-year drive) and Esc there,
// leave without converting anything.
TEST_F(ConversionTest, EscLeavesWithoutConverting) {
  MakeEntity("ACME", "QH");
  MakeSimpleSet(std::string(kPrior) + "KFSET001.ALT", "Cash");
  for (std::string keys :
       {"Esc", "Enter Enter Esc Esc", "Enter Enter Enter Esc Enter Enter Esc Esc"}) {
    SCOPED_TRACE(keys);
    tbtest::RunResult run = Run("KVANCONV", keys);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\KFSET001.ALT"));
  }
}

}  // namespace
