// The import set-up's program flow: the kind letter, cancelling with its exit codes and field 106,
// the accepted run of each kind with the options file, the format file slots and the control
// fields it leaves, and the way back from the format screen.
#include "tests/importsetup/setup_fixture.h"

namespace {

using namespace tbsetup;

TEST_F(SetupTest, TheKindLetterChoosesTheScreens) {
  struct Case {
    std::string argument;
    std::string title;
    std::string prompt;  // a line only that kind's options screen has
  };
  const std::vector<Case> cases = {
      {"", "Import Chart of Accounts", "Great Plains direct import"},
      {"C", "Import Chart of Accounts", "Map YKC's"},
      {"a", "Import Adjusting Entries", "Overwrite Existing Refs"},
      {"M", "Import YKC Map", "Map File"},
      {"Q", "Import Chart of Accounts", "Great Plains direct import"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    tbtest::RunResult run = Setup(c.argument, "");
    EXPECT_EQ(run.exitCode, 124) << run.err;
    tbtest::Screen screen;
    EXPECT_TRUE(screen.line(1).find(c.title) != std::string::npos) << screen.dump();
    EXPECT_TRUE(screen.contains(c.prompt)) << screen.dump();
  }
}

TEST_F(SetupTest, AStartParameterWinsOverTheCommandLine) {
  tree.installProgram("KVIMMAIN", "C:\\TB\\KVIMMAIN.EXE");
  struct Case {
    std::string parameter, command, title;
  };
  const std::vector<Case> cases = {
      {"M", "C:\\TB\\KVIMMAIN.EXE A", "Import YKC Map"},
      {"", "C:\\TB\\KVIMMAIN.EXE a", "Import Adjusting Entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter + "/" + c.command);
    ResetRecordManager();
    tree.setKeys("Esc\n");
    tbtest::RunResult run = tree.run(TB_CHAIN_WITH_PARAMETER, {c.parameter, c.command}, "C:\\TB");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(tbtest::Screen().line(1).find(c.title) != std::string::npos)
        << tbutil::ScreenText();
    EXPECT_EQ(FileField(106), "-1");
  }
}

TEST_F(SetupTest, EscOnTheOptionsScreenCancelsByProduct) {
  struct Case {
    std::string product, installed;
    int exitCode;
    std::string field106;
  };
  const std::vector<Case> cases = {
      {"KV", "KV", 0, "-1"},
      {"JV", "KV", 99, "7"},
      {"KV", "PX", 99, "7"},
      {"YK", "XQ", 0, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product + "/" + c.installed);
    Install({{18, c.product}, {6, c.installed}, {106, "7"}});
    tree.writeFile(kOptionsFile, std::string(85, 'Z'));
    tbtest::RunResult run = Setup("A", "Esc");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err << tbutil::ScreenText();
    EXPECT_EQ(FileField(106), c.field106);
    EXPECT_FALSE(tree.exists(kOptionsFile)) << "the options file is deleted on Esc";
  }
}

TEST_F(SetupTest, AChartOfAccountsIsHandedToTheEngine) {
  // Fixed columns, a new format: the account number in columns 1 to 10, the description
  // selected in 11 to 40.
  Accepted("C", OptionsKeys('C', {}) + " " + Text("1") + " Enter " + Text("10") +
                    " Enter X Enter " + Text("11") + " Enter " + Text("40") + " Enter F5 Enter");
  std::string o = Options();
  ASSERT_EQ(o.size(), 85u);
  EXPECT_EQ(Bytes(o, 0, 4), kRadio + std::string(" \0 ", 3));
  EXPECT_EQ(Bytes(o, 11, 3), std::string(" \0X", 3));  // upper case, reserved, same column
  EXPECT_EQ(Bytes(o, 14, 43), PadString("C:\\CLIENT\\", " ", "R", 43));
  EXPECT_EQ(Bytes(o, 57, 12), "LEDGER.PRN  ");
  EXPECT_EQ(Bytes(o, 69, 2), "XX");
  EXPECT_EQ(Bytes(o, 71, 6), "      ");
  EXPECT_EQ(Bytes(o, 77, 8), " _ACCTSB");
  EXPECT_EQ(Bytes(o, 2, 1), std::string(1, '\0')) << "the third data type is never written";

  std::string bytes = FormatBytes("_ACCTS");
  ASSERT_EQ(bytes.size(), 172u);
  std::string slot = Slot(bytes, 'C');
  EXPECT_EQ(Bytes(slot, 1, 2), "BA");
  EXPECT_EQ(RTrimAll(Bytes(slot, 7, 30)), "Test format");
  EXPECT_EQ(Bytes(slot, 52, 8), std::string("\x00\x1F\x01\x0F\x09\x9D\x09\x9D", 8));
  EXPECT_EQ(Cells(slot, 2), (std::vector<int>{11, 40, -99, -99}));
  EXPECT_EQ(Cells(slot, 4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Flags(slot).substr(0, 2), "X.");

  EXPECT_EQ(FileField(113), "_ACCTS");
  EXPECT_EQ(FieldPath(), "C:\\CLIENT\\");
  EXPECT_EQ(FieldFile(), "LEDGER.PRN");
  EXPECT_EQ(FileField(106), "0");
  EXPECT_TRUE(tbtest::Screen().contains("IMPORTING ACCOUNTS")) << tbutil::ScreenText();
}

TEST_F(SetupTest, TheDirectImportSkipsTheFormatScreen) {
  Install({{113, "OLDFMT"}});
  ClientFile("GLACCT.DAT", {"x"});
  std::string before(85, '\0');
  before.replace(78, 6, "KEPTFM");
  before[13] = 'Q';
  tree.writeFile(kOptionsFile, before);
  // Down Down chooses the direct import; the period field takes "P".
  Accepted("C", "Down Down Enter " + Text("P") + " Enter " + Text("C:\\CLIENT\\") + " Enter F5");
  std::string o = Options();
  EXPECT_EQ(Bytes(o, 0, 4), std::string("  \0", 3) + kRadio);
  EXPECT_EQ(Bytes(o, 10, 1), "P");
  EXPECT_EQ(Bytes(o, 13, 1), "Q") << "the same-column byte is kept";
  EXPECT_EQ(Bytes(o, 57, 12), "GLACCT.DAT  ");
  EXPECT_EQ(Bytes(o, 77, 8), std::string("\0KEPTFM ", 8)) << "format bytes kept, code blank";
  EXPECT_EQ(FileField(113), "OLDFMT");
  EXPECT_FALSE(tbtest::Screen().contains("DATA IN COLUMNS"));
}

TEST_F(SetupTest, AFormatFileGetsPaddingSlotsBeforeItsKind) {
  struct Case {
    char kind;
    std::string name;  // as typed; kept "_"-filled
    std::string keys;  // the grid, ended by F5 and Import
    size_t length;
  };
  const std::vector<Case> cases = {
      // Adjusting entries: the reference number in 1-6; the entry type is always selected.
      {'A', "PAYROL", Text("1") + " Enter " + Text("6") + " Enter", 344},
      // A map: the translate key in 1-15.
      {'M', "MAPFMT", Text("1") + " Enter " + Text("15") + " Enter", 516},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    OptionsInput in;
    in.format = c.name;
    in.mapName = "NEWMAP";
    std::string grid = c.keys;
    // Adjusting entries: the entry type, the account and the A/T code are always selected and
    // need positions: row 2 and row 4 are passed over.
    if (c.kind == 'A')
      grid += " Enter Enter Enter*5 " + Text("7") + " Enter " + Text("7") + " Enter Enter Enter " +
              "Enter*5 " + Text("8") + " Enter " + Text("15") + " Enter Enter Enter " + Text("16") +
              " Enter " + Text("16") + " Enter";
    Accepted(std::string(1, c.kind), OptionsKeys(c.kind, in) + " " + grid + " F5 Enter");
    std::string bytes = FormatBytes(c.name);
    ASSERT_EQ(bytes.size(), c.length);
    for (size_t offset = 0; offset + 172 < c.length; offset += 172) {
      std::string padding(172, '\0');
      padding[1] = 'C';
      padding[2] = ' ';
      EXPECT_EQ(bytes.substr(offset, 172), padding) << "padding slot at " << offset;
    }
    std::string slot = Slot(bytes, c.kind);
    EXPECT_EQ(Bytes(slot, 1, 2), std::string(1, ImportCodeOfKind(c.kind)) + "A");
    EXPECT_EQ(Options()[84], ImportCodeOfKind(c.kind));
  }
  EXPECT_EQ(FileField(252), "PAYROL");
  EXPECT_EQ(FileField(156), "MAPFMT");
  EXPECT_EQ(FileField(20), "NEWMAP");
  EXPECT_EQ(MapDescription("NEWMAP"), "") << "a new map is created";
}

TEST_F(SetupTest, EscOnTheFormatScreenGoesBackToTheOptions) {
  // Esc on the grid shows the options screen again with its values; Esc there cancels. The slot
  // was written by the options screen's acceptance only.
  tbtest::RunResult run = Setup("C", OptionsKeys('C', {}) + " " + Text("5") + " Esc");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("Great Plains direct import")) << tbutil::ScreenText();
  EXPECT_TRUE(tbtest::Screen().contains("LEDGER.PRN"));
  Install({});
  OptionsInput in;
  in.format = "BACK";
  run = Setup("C", OptionsKeys('C', in) + " " + Text("5") + " Esc Esc");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(FileField(106), "-1");
  EXPECT_FALSE(tree.exists(kOptionsFile));
  EXPECT_EQ(Cells(Slot(FormatBytes("__BACK"), 'C'), 1), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(FileField(113), "__BACK") << "the accepted options screen wrote its fields";
}

TEST_F(SetupTest, OnlyAnAcceptedRunLeavesAnOptionsFile) {
  // An earlier run's options file is read for the screen's values and gone while the screens are
  // shown, so that a run that never ends (here its keys run out) leaves none for the engine.
  Accepted("C", OptionsKeys('C', {}) + " " + Text("1") + " Enter " + Text("4") + " Enter F5 Enter");
  ASSERT_EQ(Options().size(), 85u);
  tbtest::RunResult run = Setup("C", "");
  EXPECT_EQ(run.exitCode, 124) << run.err;
  EXPECT_TRUE(tbtest::Screen().contains("_ACCTS")) << tbutil::ScreenText();
  EXPECT_FALSE(tree.exists(kOptionsFile));
}

TEST_F(SetupTest, OptionsThatCannotBeWrittenCancelTheImport) {
  // A read-only options file of an earlier run: the engine must not find it as if this run had
  // written it.
  std::string stale(85, 'S');
  tree.writeFile(kOptionsFile, stale);
  ASSERT_EQ(dos::SetAttributes(kOptionsFile, 1), 0);
  std::string keys =
      OptionsKeys('C', {}) + " " + Text("1") + " Enter " + Text("4") + " Enter F5 Enter";
  EndsOn("C", keys, "Unable to write Import Options File");
  tbtest::RunResult run = Setup("C", keys + " Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FileField(106), "-1");
  EXPECT_EQ(Options(), stale);
}

TEST_F(SetupTest, TheNextRunOffersWhatTheLastOneAccepted) {
  // A path of 35 characters and a file name of 12 share fields 236-240.
  std::string path = "C:\\CLIENT\\ABCDEFGH\\IJKLMNOP\\QRSTUV\\";
  ASSERT_EQ(path.size(), 35u);
  tree.makeDir("C:\\CLIENT\\ABCDEFGH\\IJKLMNOP\\QRSTUV");
  tree.writeFile(path + "ABCDEFGH.PRN", "1000\r\n");
  OptionsInput in;
  in.path = path;
  in.file = "ABCDEFGH.PRN";
  Accepted("C", OptionsKeys('C', in) + " " + Text("1") + " Enter " + Text("4") + " Enter F5 Enter");
  std::string record = tree.readFile(tbutil::kControlFile);
  EXPECT_EQ(tbtest::FieldText(record, 239), "STUV\\ABCDE");
  EXPECT_EQ(tbtest::FieldText(record, 240), "FGH.PRN   ");
  EXPECT_EQ(FieldPath(), path);
  // The next run shows path, file and the existing format (Open Existing with its description).
  tbtest::RunResult run = Setup("C", "");
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains(path)) << screen.dump();
  EXPECT_TRUE(screen.contains("ABCDEFGH.PRN"));
  EXPECT_TRUE(screen.contains("_ACCTS"));
  EXPECT_TRUE(screen.contains("Test format"));
}

}  // namespace
