// The automatic report list editor run as a process on a drive tree with key scripts: choosing and
// creating list files, editing lines and their options, the range rules, the pickers of F6, the
// line list's checks, leaving without saving, saving, and the editor chained from the menu shell.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "entitydata/KVDBATOI.h"
#include "entitydata/KVDBATOO.h"
#include "entitydata/ZHDBYKIN.h"
#include "library/ZHSTRING.h"
#include "tests/util_recovery/utility_fixture.h"

namespace {

using tbutil::kDataDir;

// One line of a list as the tests write and read it.
struct Line {
  std::string number;
  std::string type, sort, period, detail, begin, end, zero, copies;
};

class ReportListTest : public tbutil::UtilityTest {
 protected:
  void SetUp() override {
    Install({{SysField::EntityId, "ACME01"}, {SysField::LastReportList, "SAMPLE"}});
  }

  static std::string ListFile(const std::string& name) { return kDataDir + ("KW" + name) + ".ATO"; }

  // A list file with its lines; byte 60 of each record is marked "X" (the editor never writes it).
  void MakeList(const std::string& name, const std::vector<Line>& lines) {
    ResetRecordManager();
    dos::DeleteFile(ListFile(name));
    DataFileHandle handle;
    ASSERT_EQ(CreateAutoReportFile(0, handle, ListFile(name), 0), 0);
    ASSERT_EQ(OpenCloseAutoReportFile(0, handle, "", 0), 0);
    for (const Line& line : lines) {
      AutoReportRecord record = NewAutoReportRecord(static_cast<int>(StrToLong(line.number)));
      SetFieldText(record, AutoReportRec::ReportType, line.type);
      SetFieldText(record, AutoReportRec::Sort, line.sort);
      SetFieldText(record, AutoReportRec::Period, line.period);
      SetFieldText(record, AutoReportRec::Detail, line.detail);
      SetFieldText(record, AutoReportRec::RangeBegin, line.begin);
      SetFieldText(record, AutoReportRec::RangeEnd, line.end);
      SetFieldText(record, AutoReportRec::ZeroBalances, line.zero);
      SetFieldText(record, AutoReportRec::Copies, line.copies);
      SetFieldText(record, AutoReportRec::PrintMark, "P");
      std::string key = FieldText(record, KeyedRec::Key);
      ASSERT_EQ(WriteAutoReportRecord(handle, record, key), 0);
      SetFieldText(record, AutoReportRec::Byte60, "X");
      ASSERT_EQ(WriteAutoReportRecord(handle, record, key), 0);
    }
    OpenCloseAutoReportFile(1, handle, "", 0);
  }

  // The records of a list by report number.
  std::map<std::string, AutoReportRecord> ListRecords(const std::string& name) {
    std::map<std::string, AutoReportRecord> records;
    for (const std::string& r : Records(ListFile(name)))
      records[FieldText(r, AutoReportRec::LineId).substr(0, 3)] = r;
    return records;
  }
  // Each line as "type sort period detail|begin|end|zero copies", the ranges trimmed.
  std::map<std::string, std::string> ListLines(const std::string& name) {
    std::map<std::string, std::string> lines;
    for (const auto& [number, r] : ListRecords(name)) {
      auto text = [&r](RecordField f) { return FieldText(r, f); };
      lines[number] = text(AutoReportRec::ReportType) + text(AutoReportRec::Sort) +
                      text(AutoReportRec::Period) + text(AutoReportRec::Detail) + "|" +
                      RTrimAll(text(AutoReportRec::RangeBegin)) + "|" +
                      RTrimAll(text(AutoReportRec::RangeEnd)) + "|" +
                      text(AutoReportRec::ZeroBalances) + text(AutoReportRec::Copies);
    }
    return lines;
  }

  tbtest::RunResult Edit(const std::string& keys) { return Run("KVRPSATO", keys); }

  // Edits the list SAMPLE (opened with Enter: the picker starts on field 157) and expects the run
  // to end normally.
  void EditSample(const std::string& keys) {
    tbtest::RunResult run = Edit("Enter " + keys);
    EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  }

  // Runs keys that end on a message, and expects it on the screen.
  void ExpectMessage(const std::string& keys, const std::string& message) {
    tbtest::RunResult run = Edit("Enter " + keys);
    EXPECT_EQ(run.exitCode, 124) << run.err;
    EXPECT_TRUE(tbtest::Screen().contains(message)) << message << "\n" << tbutil::ScreenText();
  }

  void MakeYkcTable(const std::string& name, const std::vector<std::string>& ykcs) {
    std::string spec = BtrieveFileSpec(128, 1, 0, 1, 0) + BtrieveKeySpec(5, 7, 0, 0, 0, 0);
    ASSERT_EQ(CreateBtrieveFile(name, spec, 0), 0);
    std::vector<std::string> records;
    for (const std::string& ykc : ykcs) {
      YkcTableRecord r = NewYkcTableRecord("A", ykc);
      SetFieldText(r, YkcRec::Description, "Line " + ykc);
      records.push_back(r);
    }
    Insert(name, records);
  }
};

const Line kR1Line{"040", "R1", "F", "C", "D", "1000", "2000", "Y", " 3"};

TEST_F(ReportListTest, ATypedNameIsPaddedAndCreatedOnlyAfterTheQuestion) {
  struct Case {
    std::string keys;
    std::string file;  // the list file the run leaves ("" none)
    std::string lastList;
  };
  const std::vector<Case> cases = {
      // Cancel on the question returns to the picker; Esc there leaves.
      {"\"AB\" Enter Esc Esc", "", "SAMPLE"},
      // OK creates an empty list KW____AB.ATO and remembers its name; Esc leaves its empty list.
      {"\"CD\" Enter Enter Esc", "____CD", "____CD"},
      // A name that is no identifier never reaches a file name.
      {"\"A.B\" Enter Enter Esc", "", "SAMPLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Install({{SysField::LastReportList, "SAMPLE"}});
    dos::DeleteFile(std::string(kDataDir) + "KW*.ATO");
    tbtest::RunResult run = Edit(c.keys);
    EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
    EXPECT_EQ(FileField(SysField::LastReportList), c.lastList);
    std::vector<dos::DirEntry> found;
    dos::FindFiles(std::string(kDataDir) + "KW*.ATO", 0, found);
    std::vector<std::string> names;
    for (const auto& entry : found) names.push_back(entry.name);
    EXPECT_EQ(names, c.file.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{"KW" + c.file + ".ATO"});
    if (!c.file.empty()) {
      EXPECT_TRUE(Records(ListFile(c.file)).empty());
    }
  }
  tbtest::RunResult run = Edit("\"A.B\" Enter");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("A list name may hold only letters, digits and _."))
      << tbutil::ScreenText();
}

// A short name typed over the code the picker shows names the list it pads to, not the shown code
// with its start typed over.
TEST_F(ReportListTest, AShortNameTypedOverTheShownListOpensTheListItNames) {
  MakeList("____AB", {kR1Line});
  MakeList("XAAAAA", {kR1Line});
  for (const char* shown : {"____AB", "XAAAAA"}) {
    SCOPED_TRACE(shown);
    Install({{SysField::LastReportList, shown}});
    // "AB" Enter opens ____AB with no question; F4 and OK delete its line, which shows it opened.
    tbtest::RunResult run = Edit("\"AB\" Enter F4 Enter Esc");
    EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
    EXPECT_EQ(FileField(SysField::LastReportList), "____AB");
    EXPECT_TRUE(ListRecords("____AB").empty());
    EXPECT_EQ(ListRecords("XAAAAA").size(), 1u);
    EXPECT_FALSE(tree.exists(ListFile("AB__AB")));
    EXPECT_FALSE(tree.exists(ListFile("ABAAAA")));
    MakeList("____AB", {kR1Line});
  }
}

TEST_F(ReportListTest, AListThatCannotBeCreatedIsReportedAndNothingIsEdited) {
  Install({{SysField::SharedDataPart2, "\\NODIR"}});
  tbtest::RunResult run = Edit("\"AB\" Enter Enter");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("C:\\TB\\NODIR\\KW____AB.ATO")) << tbutil::ScreenText();
  // After the message the program ends; the last list is not changed.
  run = Edit("\"AB\" Enter Enter Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FileField(SysField::LastReportList), "");
}

TEST_F(ReportListTest, ThePickerStartsOnTheListLastOpened) {
  MakeList("XAAAAA", {kR1Line});
  MakeList("XBBBBB", {kR1Line});
  Install({{SysField::LastReportList, "XBBBBB"}});
  // Enter opens XBBBBB; F4 and OK delete its only line at once; Esc leaves.
  tbtest::RunResult run = Edit("Enter F4 Enter Esc");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(ListRecords("XBBBBB").empty());
  EXPECT_EQ(ListRecords("XAAAAA").size(), 1u);
  EXPECT_EQ(FileField(SysField::LastReportList), "XBBBBB");
}

TEST_F(ReportListTest, LinesAreStoredWithTheOptionsTheirTypeTakes) {
  struct Case {
    std::string keys;
    std::string number;
    std::string line;
  };
  const std::vector<Case> cases = {
      // 5 is line 005; F5 on the type field finishes it with the type's defaults.
      {"\"5\" Enter \"E2\" F5 F5", "005", "E2ABD|||N 1"},
      // Only protected options: all blank but #Copies.
      {"\"20\" Enter \"E1\" F5 F5", "020", "E1   |||  1"},
      // Every field in turn; the range stays left-aligned, #Copies 2 is stored right-aligned.
      {"\"30\" Enter \"E2\" Enter Enter Enter Enter \"100\" Enter \"500\" Enter Enter \"2\" Enter "
       "F5",
       "030", "E2ABD|100|500|N 2"},
      // A changed type resets the options.
      {"\"40\" Enter \"E2\" F5 F5", "040", "E2ABD|||N 1"},
      // Leaving the type field with the same type keeps them.
      {"\"40\" Enter Enter F5 F5", "040", "R1FCD|1000|2000|Y 3"},
      // A pair that straddles two codes is no report type: the field holds until one is given.
      {"\"60\" Enter \"1E\" Enter \"E3\" F5 F5", "060", "E3RBD|||N 1"},
      // Sort R: ranges of 6; sort T: ranges of 5.
      {"\"70\" Enter \"E3\" Enter Enter Enter Enter \"1234567\" Enter \"999999\" F5 F5", "070",
       "E3RBD|123456|999999|N 1"},
      {"\"80\" Enter \"R1\" Enter Enter Enter Enter \"123456\" Enter \"99999\" F5 F5", "080",
       "R1TBS|12345|99999|N 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MakeList("SAMPLE", {kR1Line});
    EditSample(c.keys);
    auto lines = ListLines("SAMPLE");
    EXPECT_EQ(lines[c.number], c.line);
    if (c.number != "040") {
      EXPECT_EQ(lines["040"], "R1FCD|1000|2000|Y 3");
    }
  }
  // The stored record: the ranges blank-padded to 15 from the left, "P", byte 61 "0".
  AutoReportRecord record = ListRecords("SAMPLE")["080"];
  EXPECT_EQ(FieldText(record, AutoReportRec::RangeBegin), "12345          ");
  EXPECT_EQ(FieldText(record, AutoReportRec::PrintMark) + FieldText(record, AutoReportRec::Byte61),
            "P0");
}

TEST_F(ReportListTest, TheRangeRulesHoldTheUserOnTheRange) {
  struct Case {
    std::string keys;     // up to the message
    std::string message;  // "" when there is none
    std::string rest;     // after the message's OK: the cursor is on End Range
    std::string line;
  };
  const std::vector<Case> cases = {
      {"\"10\" Enter \"T2\" Enter Enter \"PAGE 1\" Enter \"SCH A\" Enter",
       "Ending range must equal beginning range", "Enter \"PAGE 1\" Enter Enter Enter F5",
       "T2  S|PAGE 1|PAGE 1|N 1"},
      // A schedule report's empty End Range takes the Begin Range.
      {"\"10\" Enter \"T2\" Enter Enter \"PAGE 1\" Enter Enter Enter Enter F5", "", "",
       "T2  S|PAGE 1|PAGE 1|N 1"},
      // A blank End Range is less than a Begin Range.
      {"\"10\" Enter \"E2\" Enter Enter Enter Enter \"500\" Enter Enter Enter Enter",
       "Ending range must equal or exceed beginning range", "Enter \"600\" Enter Enter Enter F5",
       "E2ABD|500|600|N 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MakeList("SAMPLE", {});
    if (!c.message.empty()) ExpectMessage(c.keys, c.message);
    EditSample(c.keys + " " + c.rest);
    EXPECT_EQ(ListLines("SAMPLE")["010"], c.line);
  }
}

TEST_F(ReportListTest, TheLineListTakesNumbersFrom1To999) {
  MakeList("SAMPLE", {kR1Line});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\"1.5\" Enter", "Invalid character detected, Enter numbers only."},
      {"\"-5\" Enter", "Invalid character detected, Enter numbers only."},
      {"\"0\" Enter", "Enter a number within the range of 1 - 999."},
  };
  for (const auto& [keys, message] : cases) {
    SCOPED_TRACE(keys);
    ExpectMessage(keys, message);
    // After the message the list runs again; nothing was added.
    EditSample(keys + " Enter Esc");
    EXPECT_EQ(ListLines("SAMPLE").size(), 1u);
  }
}

TEST_F(ReportListTest, UnfinishedNewLinesGoAndDeletionsStayWithoutASave) {
  const Line e2Line{"010", "E2", "A", "B", "D", "", "", "N", " 1"};
  MakeList("SAMPLE", {e2Line, kR1Line});
  // A new line left with Esc on its type field, another left with Up back to the list: neither
  // is kept, not even by a save.
  EditSample("\"30\" Enter Esc \"50\" Enter \"E2\" Up F5");
  EXPECT_EQ(ListLines("SAMPLE"), (std::map<std::string, std::string>{
                                     {"010", "E2ABD|||N 1"}, {"040", "R1FCD|1000|2000|Y 3"}}));
  // F4 on the type field of line 040 deletes it at once; line 010 changed to R1 is not saved:
  // Esc, then N on the save question.
  EditSample("\"40\" Enter F4 Enter \"10\" Enter \"R1\" F5 Esc \"N\" Enter");
  EXPECT_EQ(ListLines("SAMPLE"), (std::map<std::string, std::string>{{"010", "E2ABD|||N 1"}}));
}

TEST_F(ReportListTest, SavingWritesEveryLineAndKeepsTheirIds) {
  MakeList("SAMPLE", {{"010", "E2", "A", "B", "D", "", "", "N", " 1"}, kR1Line});
  auto before = ListRecords("SAMPLE");
  // Esc with changes and Y on the question saves, like F5.
  EditSample("\"15\" Enter \"E1\" F5 Esc \"Y\" Enter");
  auto after = ListRecords("SAMPLE");
  ASSERT_EQ(after.size(), 3u);
  for (const char* number : {"010", "040"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(KeyedDataFile::RecordId(after[number]), KeyedDataFile::RecordId(before[number]));
    // Rewritten although unchanged: the byte the editor never writes is cleared.
    EXPECT_EQ(FieldText(after[number], AutoReportRec::Byte60), std::string(1, '\0'));
    EXPECT_EQ(after[number].substr(21),
              before[number].substr(21, 39) + std::string(1, '\0') + before[number].substr(61));
  }
  EXPECT_GT(KeyedDataFile::RecordId(after["015"]), KeyedDataFile::RecordId(after["040"]));
  // A second save of the same lines keeps every id.
  EditSample("F5");
  auto again = ListRecords("SAMPLE");
  for (const auto& [number, record] : after)
    EXPECT_EQ(KeyedDataFile::RecordId(again[number]), KeyedDataFile::RecordId(record)) << number;
}

// A list whose read-only attribute is set is shown and edited, but what cannot be written is
// reported and nothing of the file is lost: a save stops at its first line with the exception
// screen, a line deleted with F4 stays in the list and in the file after its message.
TEST_F(ReportListTest, AReadOnlyListIsReportedOnSaveAndDeleteAndStaysAsItWas) {
  MakeList("SAMPLE", {{"010", "E2", "A", "B", "D", "", "", "N", " 1"}, kR1Line});
  auto before = ListRecords("SAMPLE");
  ASSERT_EQ(dos::SetAttributes(ListFile("SAMPLE"), dos::kAttrReadOnly), 0);
  ExpectMessage("\"5\" Enter \"E2\" F5 F5", "Error saving report line 005");
  EXPECT_TRUE(tbtest::Screen().contains("19046")) << tbutil::ScreenText();
  EditSample("\"5\" Enter \"E2\" F5 F5 Enter");  // one report, then the program ends
  EXPECT_EQ(ListRecords("SAMPLE"), before);

  ExpectMessage("Down F4 Enter", "Unable to delete report line 040");
  // After the message the line is still there: a second F4 asks about it again.
  ExpectMessage("Down F4 Enter Enter F4", "Selected line will be deleted, Is this OK?");
  EXPECT_TRUE(tbtest::Screen().contains("040")) << tbutil::ScreenText();
  EXPECT_EQ(ListRecords("SAMPLE"), before);
}

// The shared data directory on a write-protected drive: the picker lists what is there, a list
// opens and is shown, and whatever would be written is reported: a save with the exception
// screen, a new list with its message, after which the program ends as after any failed open.
TEST_F(ReportListTest, OnAReadOnlyDriveWritesAreReported) {
  MakeList("SAMPLE", {kR1Line});
  Install({{SysField::TableDirDrive, "R"}, {SysField::LastReportList, "SAMPLE"}});
  tree.addDrive('R', "readonly");
  std::filesystem::copy(tree.hostPath("C:\\TB"), tree.hostPath("R:\\TB"),
                        std::filesystem::copy_options::recursive);
  tree.setEnv("WK", "C");  // the work files stay on a drive that can be written
  tree.makeDir("C:\\DATA");
  ExpectMessage("\"5\" Enter \"E2\" F5 F5", "Error saving report line 005 of R:\\TB\\DATA");
  EXPECT_TRUE(tbtest::Screen().contains("19046")) << tbutil::ScreenText();
  tbtest::RunResult run = Edit("\"NEWONE\" Enter Enter");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("Unable to open automatic report generator file"))
      << tbutil::ScreenText();
  run = Edit("\"NEWONE\" Enter Enter Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_EQ(FileField(SysField::LastReportList), "SAMPLE");
  EXPECT_FALSE(tree.exists("R:\\TB\\DATA\\KWNEWONE.ATO"));
  EXPECT_EQ(Records("R:\\TB\\DATA\\KWSAMPLE.ATO"), Records(ListFile("SAMPLE")));
}

TEST_F(ReportListTest, F6OffersTheSchedulesOfTheEntitysReturn) {
  MakeEntity("ACME01", "NQ");  // table letter C
  MakeList("SAMPLE", {});
  const std::string toBegin = "\"10\" Enter \"T1\" Enter Enter ";
  // A name typed in the schedule list that it does not hold.
  ExpectMessage(toBegin + "F6 \"XYZ\" Enter", "Selected schedule does not exist!");
  // The choice fills both ranges.
  EditSample(toBegin + "F6 \"SCH L ASSETS\" Enter Enter Enter Enter F5");
  EXPECT_EQ(ListLines("SAMPLE")["010"], "T1  S|SCH L ASSETS|SCH L ASSETS|  1");

  // The schedules follow the entity's type: a letter without any gives an empty list.
  struct Case {
    std::string type;
    std::vector<std::string> shown, notShown;
  };
  const std::vector<Case> cases = {
      {"JH", {"Select Schedule", "FORM 8825", "ROYALTIES"}, {"SCH M2"}},  // S
      {"RJ", {"Select Schedule"}, {"PAGE 1", "SCH A"}},                   // F: none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    dos::DeleteFile(EntityFileName("ACME01"));
    MakeEntity("ACME01", c.type);
    ExpectMessage(toBegin + "F6 End", c.shown.front());
    tbtest::Screen screen;
    for (const std::string& text : c.shown) EXPECT_TRUE(screen.contains(text)) << text;
    for (const std::string& text : c.notShown) EXPECT_FALSE(screen.contains(text)) << text;
  }
}

TEST_F(ReportListTest, F6OffersTheYkcCodesOfTheEntitysTable) {
  MakeList("SAMPLE", {});
  const std::string toBegin = "\"10\" Enter \"E4\" Enter Enter ";  // E4 sorts by YKC (T)
  // No entity file yet, then no YKC table: each said once, and the field keeps its text.
  ExpectMessage(toBegin + "F6", "Error Accessing Entity, Error= 19012 C:\\TB\\DATA\\KVACME01.MST");
  MakeEntity("ACME01", "NQ");
  ExpectMessage(toBegin + "F6", "Open YKC File error#19012 C:\\TB\\QXCTABLE.BTV");

  // Codes that read as numbers above 0 and below 100000 are listed.
  MakeYkcTable("C:\\TB\\QXCTABLE.BTV", {"00000", "00100", "00250", "ABCDE", "99999"});
  ExpectMessage(toBegin + "F6", "Select YKC");
  tbtest::Screen screen;
  for (const char* shown : {"00100", "Line 00250", "99999"}) EXPECT_TRUE(screen.contains(shown));
  for (const char* hidden : {"00000", "ABCDE"}) EXPECT_FALSE(screen.contains(hidden));
  // The choices go into the range fields.
  EditSample(toBegin + "F6 Home Down Enter Enter F6 End Enter Enter Enter F5");
  EXPECT_EQ(ListLines("SAMPLE")["010"], "E4TBD|00250|99999|  1");
}

TEST_F(ReportListTest, F1ShowsTheHelpOfThePickerAndOfTheLines) {
  InstallHelp();
  MakeList("SAMPLE", {});
  tbtest::RunResult run = Edit("F1");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("Choosing a report list")) << tbutil::ScreenText();
  ExpectMessage("\"10\" Enter F1", "Editing a report list");
}

TEST_F(ReportListTest, ChainedFromTheMenuItChainsBackToTheShell) {
  Install({{SysField::EntityEin, "123456789"}, {SysField::EntityId, "ACME01"}});
  MakeEntity("ACME01");
  tbtest::InstallPrograms(tree, {"KVSYMENU", "ZHSYCALL", "KVRPSATO"});
  tree.setEnv("TESTFLAG", "1504");
  tree.setEnv("TB_PROGDIR", "C:\\TB");
  ResetRecordManager();
  // Utilities > Automatic Report Lists; a new list with one line, saved; then the menu again.
  tree.setKeys("A-U r \"AB\" Enter Enter \"10\" Enter \"E1\" F5 F5 Esc Enter\n");
  tbtest::RunResult run = tree.run(tbtest::BinPath("tallybook"));
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_EQ(ListLines("____AB"), (std::map<std::string, std::string>{{"010", "E1   |||  1"}}));
  EXPECT_EQ(FileField(SysField::LastReportList), "____AB");
  // The shell's menu ran again after the editor: the editor chained back to it.
  std::string trace = tree.readFile("C:\\TB\\DATA\\WKDSPM01.TMP");
  EXPECT_NE(trace.find("Last Proc/ZRETCODE 1CP/ 0"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Last Proc/ZRETCODE 1CP/-1"), std::string::npos) << trace;
}

}  // namespace
