// The format screen: the position checks of the grid and the field length, the summary of a
// format with its checks for adjusting entries, existing formats (the summary first, the data-type
// check and its fix, a slot never defined), the comma-delimited cells and the slots not shown.
#include "tests/importsetup/setup_fixture.h"

namespace {

using namespace tbsetup;

// Select flags with "X" for the given field slots (flag k belongs to slot k + 1).
std::string FlagsFor(const std::vector<int>& slots) {
  std::string flags(15, ' ');
  for (int slot : slots) flags[static_cast<size_t>(slot - 2)] = 'X';
  return flags;
}

// The options screen of kind C opening an existing format.
std::string OpenExisting(char kind, const std::string& format, const std::string& radios = "",
                         const std::string& sameBox = "") {
  OptionsInput in;
  in.radios = radios;
  in.sameBox = sameBox;
  in.formatRadios = "Down";
  in.format = format;
  in.desc = "";
  in.mapName = "NEWMAP";
  return OptionsKeys(kind, in);
}

TEST_F(SetupTest, TheGridChecksPositionsAsTheyAreLeft) {
  struct Case {
    std::string keys;  // on row 1 (account number, maximum 15) of a fixed-column grid
    std::string message;
  };
  const std::vector<Case> cases = {
      {Text("10") + " Enter " + Text("5") + " Enter",
       "Ending Position is less than Beginning Position"},
      {Text("0") + " Enter " + Text("5") + " Enter",
       "Beginning Position may not be 0 when Ending position is not 0"},
      {Text("1") + " Enter " + Text("20") + " Enter", "Field length exceeds the Maximum"},
      {Text("-5") + " Enter", "Position may not be less than 0"},
      {Text("-5") + " F5", "Position may not be less than 0"},  // F5 does not pass it by
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Install({});
    dos::DeleteFile(FormatPath("_ACCTS"));
    EndsOn("C", OptionsKeys('C', {}) + " " + c.keys, c.message);
    Install({});
    dos::DeleteFile(FormatPath("_ACCTS"));
    tbtest::RunResult run = Setup("C", OptionsKeys('C', {}) + " " + c.keys + " Enter");
    EXPECT_EQ(run.exitCode, 124);
    tbtest::Screen screen;
    EXPECT_EQ(screen.cursorRow(), 7) << "back on the Beg cell\n" << screen.dump();
    EXPECT_EQ(screen.cursorColumn(), 38);
    EXPECT_FALSE(screen.contains("FIELDS SELECTED"));
  }
}

TEST_F(SetupTest, TheFieldLengthIsTheLongerYearAndSelectedRowsNeedPositions) {
  // Row 4 (account balance): current year 1-10, prior year 21-35.
  std::string keys = OptionsKeys('C', {}) + " Enter Enter Enter*3 Enter*3 Enter " + Text("1") +
                     " Enter " + Text("10") + " Enter " + Text("21") + " Enter " + Text("35") +
                     " Enter";
  tbtest::RunResult run = Setup("C", keys);
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(tbtest::Screen().text(10, 64, 2), "15") << tbutil::ScreenText();
  // The account number is always selected: without positions the grid stays.
  Install({});
  dos::DeleteFile(FormatPath("_ACCTS"));
  EndsOn("C", keys + " F5", "Error: 'Account Number'");
  EXPECT_TRUE(tbtest::Screen().contains("Field selected with no positions entered"));
}

TEST_F(SetupTest, TheSummaryOfAdjustingEntriesChecksTheirAccountSides) {
  const std::vector<SlotCells> base = {{1, 1, 6, 0, 0}, {3, 7, 7, 0, 0}};
  struct Case {
    std::vector<int> selected;
    std::vector<SlotCells> more;
    bool summaryFirst;  // the summary passes without messages and is shown before the grid
    std::string message;
    bool stops;  // the grid stays after the message
  };
  const std::vector<Case> cases = {
      {{3, 7, 8, 10},
       {{7, 8, 15, 0, 0}, {8, 16, 16, 0, 0}, {10, 17, 30, 0, 0}},
       true,
       "'Account # / YKC' must be Selected",
       false},
      {{3}, {}, true, "Either the 'Debit or Credit Account# / YKC' must be Selected", false},
      {{3, 5, 9},
       {{5, 8, 15, 0, 0}, {9, 17, 30, 0, 0}},
       false,
       "'A/T Code' and 'Entry Type (B,T,M,R)' fields must be selected together",
       true},
      {{3, 6}, {{6, 16, 16, 0, 0}}, false, "'Account # / YKC' must be Selected", true},
      {{3, 8}, {{8, 16, 16, 0, 0}}, false, "'Credit Account # / YKC' must be Selected", true},
      {{2, 3}, {}, false, "Error: 'Entry Description'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<SlotCells> cells = base;
    cells.insert(cells.end(), c.more.begin(), c.more.end());
    dos::DeleteFile(FormatPath("ENTRYS"));
    MakeFormat("ENTRYS", 'A', 'A', "Entries", cells, FlagsFor(c.selected));
    // Debits and credits apart (Space unchecks the box); Modify leaves the first summary.
    std::string keys =
        OpenExisting('A', "ENTRYS", "", "Space") + (c.summaryFirst ? " Right Enter" : "");
    Install({});
    EndsOn("A", keys + " F5", c.message);
    Install({});
    tbtest::RunResult run = Setup("A", keys + " F5 Enter");
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_EQ(tbtest::Screen().contains("FIELDS SELECTED FOR IMPORT"), !c.stops)
        << tbutil::ScreenText();
  }
}

TEST_F(SetupTest, AnExistingFormatShowsItsSummaryFirst) {
  MakeFormat("KEPT00", 'C', 'A', "Kept", {{1, 1, 10, -99, -99}, {2, 11, 40, 0, 0}}, FlagsFor({2}));
  std::string before = FormatBytes("KEPT00");
  tbtest::RunResult run = Setup("C", OpenExisting('C', "KEPT00"));
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen summary;
  EXPECT_TRUE(summary.contains("FIELDS SELECTED FOR IMPORT    CURRENT   PRIOR")) << summary.dump();
  EXPECT_TRUE(summary.contains("Account Description")) << summary.dump();
  EXPECT_FALSE(summary.contains("DATA IN COLUMNS")) << "no grid before the summary";
  // Import: the format as it is.
  Install({});
  Accepted("C", OpenExisting('C', "KEPT00") + " Enter");
  EXPECT_EQ(FormatBytes("KEPT00"), before);
  EXPECT_EQ(Bytes(Options(), 77, 8), kRadio + "KEPT00B");
  // Cancel goes back to the options screen.
  Install({});
  run = Setup("C", OpenExisting('C', "KEPT00") + " Left Enter");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("Great Plains direct import"));
}

TEST_F(SetupTest, EveryAcceptanceOfTheGridIsWritten) {
  // F5 writes the grid; Modify, a change and F5 again write the change.
  Accepted("C", OptionsKeys('C', {}) + " " + Text("1") + " Enter " + Text("4") +
                    " Enter F5 Right Enter Enter " + Text("8") + " Enter F5 Enter");
  EXPECT_EQ(Cells(Slot(FormatBytes("_ACCTS"), 'C'), 1), (std::vector<int>{1, 8, -99, -99}));
  // A format file that cannot be written: said so, and the grid stays for another try.
  MakeFormat("LOCKED", 'C', 'A', "Read only", {{1, 1, 4, -99, -99}});
  ASSERT_EQ(dos::SetAttributes(FormatPath("LOCKED"), 1), 0);
  Install({});
  std::string keys = OpenExisting('C', "LOCKED") + " Right Enter F5";
  EndsOn("C", keys, "Unable to write Format File");
  Install({});
  tbtest::RunResult run = Setup("C", keys + " Enter");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("DATA IN COLUMNS")) << tbutil::ScreenText();
  EXPECT_FALSE(tbtest::Screen().contains("FIELDS SELECTED"));
}

TEST_F(SetupTest, AFormatOfTheOtherDataTypeIsChangedOnlyWhenFixed) {
  MakeFormat("OLDMAP", 'M', 'A', "Fixed map", {{1, 1, 15, 0, 0}, {2, 16, 20, 0, 0}});
  std::string before = FormatBytes("OLDMAP");
  std::string keys = OpenExisting('M', "OLDMAP", "Down");  // comma delimited
  // Each run creates the map NEWMAP when its options are accepted.
  auto fresh = [this] {
    Install({});
    ResetRecordManager();
    dos::DeleteFile(MapPath("NEWMAP"));
  };
  tbtest::RunResult run = Setup("M", keys);
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(
      tbtest::Screen().contains("Selected Format File is not valid for Comma Delimited data files"))
      << tbutil::ScreenText();
  EXPECT_TRUE(tbtest::Screen().contains("<Fix Format File>"));
  // Select Different: back to the options screen, the file as it was.
  fresh();
  run = Setup("M", keys + " Enter");
  EXPECT_TRUE(tbtest::Screen().contains("Comma Delimited data")) << tbutil::ScreenText();
  EXPECT_FALSE(tbtest::Screen().contains("COMMA DELIMITED"));
  EXPECT_EQ(FormatBytes("OLDMAP"), before);
  // Fix Format File: the grid with the old positions, written as comma delimited.
  fresh();
  run = Setup("M", keys + " Right Enter");
  tbtest::Screen grid;
  EXPECT_TRUE(grid.contains("Position")) << grid.dump();
  EXPECT_EQ(grid.text(7, 45, 3), "  1") << grid.dump();
  fresh();
  Accepted("M", keys + " Right Enter F5 Enter");
  std::string slot = Slot(FormatBytes("OLDMAP"), 'M');
  EXPECT_EQ(Bytes(slot, 1, 2), "DC");
  EXPECT_EQ(Cells(slot, 1), (std::vector<int>{1, -99, -99, -99}));
  EXPECT_EQ(Cells(slot, 2), (std::vector<int>{16, -99, -99, -99}));
}

TEST_F(SetupTest, ASlotNeverDefinedGoesStraightToTheGrid) {
  MakeFormat("BLANKS", 'A', 'A', "Entries only", {{1, 1, 6, 0, 0}});
  std::string entries = Slot(FormatBytes("BLANKS"), 'A');
  tbtest::RunResult run = Setup("C", OpenExisting('C', "BLANKS"));
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("DATA IN COLUMNS")) << tbutil::ScreenText();
  EXPECT_FALSE(tbtest::Screen().contains("not valid for"));
  Install({});
  Accepted("C", OpenExisting('C', "BLANKS") + " " + Text("1") + " Enter " + Text("4") +
                    " Enter F5 Enter");
  std::string bytes = FormatBytes("BLANKS");
  EXPECT_EQ(Bytes(Slot(bytes, 'C'), 1, 2), "BA");
  EXPECT_EQ(Cells(Slot(bytes, 'C'), 1), (std::vector<int>{1, 4, -99, -99}));
  EXPECT_EQ(Slot(bytes, 'A'), entries);
}

TEST_F(SetupTest, SlotsNotShownKeepTheirCellsAndFlags) {
  // Debit and credit balances apart in the file; the options say one column: slots 5 and 7 are
  // not shown and stay as they were when the grid is written.
  MakeFormat("KEEP57", 'C', 'A', "Apart",
             {{1, 1, 4, -99, -99}, {5, 41, 50, 0, 0}, {7, 61, 70, 0, 0}}, FlagsFor({5, 7}));
  Accepted("C", OpenExisting('C', "KEEP57") + " Right Enter F5 Enter");
  std::string slot = Slot(FormatBytes("KEEP57"), 'C');
  EXPECT_EQ(Cells(slot, 5), (std::vector<int>{41, 50, 0, 0}));
  EXPECT_EQ(Cells(slot, 7), (std::vector<int>{61, 70, 0, 0}));
  EXPECT_EQ(Flags(slot).substr(0, 7), "...X.X.");
}

TEST_F(SetupTest, ACommaDelimitedFormatHoldsFieldNumbers) {
  ClientFile("LEDGER.CSV", {"1000,Cash,100.00,90.00"});
  OptionsInput in;
  in.radios = "Down";
  in.file = "LEDGER.CSV";
  // Row 1 position 1; rows 2 and 3 passed over (their prior year is not shown); row 4 selected
  // with the balance in field 4 for the current year and 5 for the prior year.
  Accepted("C", OptionsKeys('C', in) + " " + Text("1") + " Enter Enter*2 Enter*2 X Enter " +
                    Text("4") + " Enter " + Text("5") + " Enter F5 Enter");
  std::string slot = Slot(FormatBytes("_ACCTS"), 'C');
  EXPECT_EQ(Bytes(slot, 1, 2), "BC");
  EXPECT_EQ(Cells(slot, 1), (std::vector<int>{1, -99, -99, -99}));
  EXPECT_EQ(Bytes(slot, 52 + 3 * 8, 8), std::string("\x00\x4F\x09\x9D\x00\x5F\x09\x9D", 8));
  EXPECT_EQ(Flags(slot).substr(0, 3), "..X");
  EXPECT_EQ(Bytes(Options(), 0, 2), " " + kRadio);
}

}  // namespace
