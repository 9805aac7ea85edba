// The options screen: its acceptance checks, the import path check when the path is left, the
// Great Plains switch, the YKC map of an import and the pick lists of F6.
#include "tests/importsetup/setup_fixture.h"

namespace {

using namespace tbsetup;

TEST_F(SetupTest, AcceptanceStopsAtTheFirstFieldToMend) {
  MakeFormat("___ABC", 'C', 'A', "Old", {});
  MakeMap("_EXIST", "Existing map");
  tree.writeFile(MapPath("___BAD"), "not a map");  // no record-manager file
  struct Case {
    char kind;
    std::string keys;
    std::string message;
  };
  auto options = [](char kind, auto change) {
    OptionsInput in;
    change(in);
    return OptionsKeys(kind, in);
  };
  // Kind C from the radios to the map name (the box checked), kind M to the map name.
  const std::string toMapC = "Enter Enter Enter Enter Enter Enter Enter X Enter ";
  const std::string toMapM = "Enter Enter Enter ";
  const std::string toFormatC = "Enter Enter " + Text("C:\\CLIENT\\") + " Enter " +
                                Text("LEDGER.PRN") + " Enter Enter Enter Enter Enter ";
  const std::vector<Case> cases = {
      // Checks of the acceptance (F5).
      {'C', options('C', [](OptionsInput& in) { in.file = ""; }), "Import File Must be Entered"},
      {'C', options('C', [](OptionsInput& in) { in.file = "NOPE.PRN"; }), "Import File not Found"},
      {'A', options('A', [](OptionsInput& in) { in.format = ""; }),
       "A Format File name must be entered"},
      {'C', options('C', [](OptionsInput& in) { in.mapBox = "X"; }), "Map File not found"},
      {'M', options('M', [](OptionsInput& in) { in.mapName = ""; }),
       "A Map File name must be entered"},
      // Checks of a name as it is left.
      {'C', toFormatC + "Down Enter " + Text("NOFMT") + " Enter", "Format File not Found"},
      {'A', "Enter Enter Enter Enter Enter Enter Enter Enter " + Text("ABC") + " Enter",
       "Format File Already Exists"},
      {'C', toMapC + Text("BAD") + " Enter", "Error # 19030:  Unable to open / read Map File"},
      {'M', toMapM + "Enter " + Text("EXIST") + " Enter", "Map File Already Exists"},
      {'M', toMapM + "Down Enter " + Text("NOMAP") + " Enter", "Map File not Found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dos::DeleteFile(FormatPath("_ACCTS"));  // an acceptance writes the format before the map check
    EndsOn(std::string(1, c.kind), c.keys, c.message);
    EXPECT_EQ(FileField(236), "") << "nothing reaches the control record";
  }
  // The screen stays after the message: Enter, then Esc cancels.
  tbtest::RunResult run = Setup("C", cases[1].keys + " Enter Esc");
  ASSERT_EQ(cases[5].message, "Format File not Found");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(FileField(106), "-1");
  // A name not found leaves Create New chosen and keeps the name; leaving the radios with
  // Create New then keeps it too, and the format is made under that name.
  Accepted("C", cases[5].keys + " Enter Enter Enter " + Text("New") + " F5 " + Text("1") +
                    " Enter " + Text("4") + " Enter F5 Enter");
  EXPECT_EQ(Bytes(Options(), 78, 6), "_NOFMT");
  EXPECT_EQ(RTrimAll(Bytes(Slot(FormatBytes("_NOFMT"), 'C'), 7, 30)), "New");
}

// After "... File not Found" the cursor is on the Create New radio, Create New is the chosen one
// and the name typed stays in its field.
TEST_F(SetupTest, ANameNotFoundPutsTheCursorOnCreateNew) {
  struct Case {
    char kind;
    std::string keys;
    int createRow, nameRow;  // screen rows of Create New and of the name
    std::string name;
  } cases[] = {
      {'C',
       "Enter Enter " + Text("C:\\CLIENT\\") + " Enter " + Text("LEDGER.PRN") +
           " Enter Enter Enter Enter Enter Down Enter " + Text("NOFMT") + " Enter Enter",
       20, 20, "_NOFMT"},
      {'M',
       "Enter " + Text("C:\\CLIENT\\") + " Enter " + Text("LEDGER.PRN") + " Enter Down Enter " +
           Text("NOMAP") + " Enter Enter",
       13, 13, "_NOMAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind));
    Install({});  // each case meets the screens of an installed workstation
    tbtest::RunResult run = Setup(std::string(1, c.kind), c.keys);
    ASSERT_EQ(run.exitCode, 124) << run.err;
    tbtest::Screen screen;
    EXPECT_EQ(screen.cursorRow(), c.createRow) << screen.dump();
    EXPECT_EQ(screen.text(c.createRow, 3, 3), "(\u2666)");
    EXPECT_EQ(screen.text(c.createRow + 1, 3, 3), "( )");
    EXPECT_EQ(screen.text(c.nameRow, 31, 6), c.name);
  }
}

TEST_F(SetupTest, LeavingTheImportPathCompletesAndSearchesIt) {
  tree.writeFile("C:\\ROOT.TXT", "x");
  tree.makeDir("C:\\EMPTY");
  tree.addDrive('A', "removable", false);
  struct Case {
    std::string typed;
    std::string shown;    // the path field afterwards ("" when a message stops)
    std::string message;  // the message box, if any
  };
  const std::vector<Case> cases = {
      {"C:", "C:\\", ""},
      {"C:\\CLIENT", "C:\\CLIENT\\", ""},
      {"C:\\CLIENT\\LEDGER.PRN", "C:\\CLIENT\\LEDGER.PRN", ""},
      {"  C:\\CLIENT\\ ", "C:\\CLIENT\\", ""},
      {"C:\\EMPTY", "", "No Files Found in this Path"},
      {"C:\\NOWHERE\\", "", "Invalid Pathname"},
      {"A:\\", "", "Drive not ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    tbtest::RunResult run = Setup("C", "Enter Enter " + Text(c.typed) + " Enter");
    EXPECT_EQ(run.exitCode, 124);
    tbtest::Screen screen;
    if (c.message.empty()) {
      EXPECT_EQ(RTrimAll(screen.text(8, 16, 35)), c.shown) << screen.dump();
      EXPECT_EQ(screen.cursorRow(), 9) << "on to the file field";
    } else {
      EXPECT_TRUE(screen.contains(c.message)) << screen.dump();
    }
  }
  // A path that names the client file itself gives its directory to the options file.
  OptionsInput in;
  in.path = "C:\\CLIENT\\LEDGER.PRN";
  Accepted("C", OptionsKeys('C', in) + " " + Text("1") + " Enter " + Text("4") + " Enter F5 Enter");
  EXPECT_EQ(RTrimAll(Bytes(Options(), 14, 43)), "C:\\CLIENT\\");
  EXPECT_EQ(FieldPath(), "C:\\CLIENT\\");
}

TEST_F(SetupTest, TheDirectImportSwitchesTheScreenOnAndOff) {
  // Chosen: period field, the file fixed to GLACCT.DAT, no format.
  tbtest::RunResult run = Setup("C", "Down Down Enter");
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen on;
  EXPECT_EQ(on.text(4, 34, 21), "Import Period (C/P/B)") << on.dump();
  EXPECT_EQ(on.text(4, 31, 1), "C");
  EXPECT_EQ(on.text(9, 16, 10), "GLACCT.DAT");
  EXPECT_EQ(RTrimAll(on.text(20, 3, 40)), "    Create New        File:");
  // A wrong period is refused on the status line and in the acceptance.
  run = Setup("C", "Down Down Enter " + Text("X") + " Enter");
  EXPECT_TRUE(tbtest::Screen().contains("Entry must be C,P or B.")) << tbutil::ScreenText();
  EXPECT_EQ(tbtest::Screen().cursorRow(), 4);
  // Back to fixed columns: the box is checked again, Open Existing with an empty name, the file
  // keeps GLACCT.DAT until changed.
  run = Setup("C", "Down Down Enter S-Tab Up Up Enter");
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen off;
  EXPECT_EQ(off.text(4, 30, 27), "[X] Debits & Credits are in") << off.dump();
  EXPECT_EQ(off.text(9, 16, 10), "GLACCT.DAT");
  EXPECT_EQ(off.text(20, 3, 3), "( )");
  EXPECT_EQ(off.text(21, 3, 3), "(\u2666)");
  EXPECT_EQ(RTrimAll(off.text(20, 31, 10)), "");
}

TEST_F(SetupTest, AMapIsNamedOrCreatedForTheImport) {
  MakeMap("___MP1", "Client map");
  // Chart of accounts with a map: its description shows, the YKC row takes 15 characters.
  OptionsInput in;
  in.mapBox = "X";
  in.mapName = "MP1";
  tbtest::RunResult run = Setup("C", OptionsKeys('C', in));
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen grid;
  EXPECT_TRUE(grid.contains("YKC or Translate Key")) << grid.dump();
  std::string ykcRow = grid.line(9);
  EXPECT_NE(ykcRow.find("YKC or Translate Key"), std::string::npos) << grid.dump();
  EXPECT_NE(ykcRow.find("15"), std::string::npos) << ykcRow;
  Accepted("C", OptionsKeys('C', in) + " " + Text("1") + " Enter " + Text("4") + " Enter F5 Enter");
  EXPECT_EQ(Bytes(Options(), 71, 6), "___MP1");
  EXPECT_EQ(FileField(20), "___MP1");
  // The next run shows the map with its box checked.
  run = Setup("C", "");
  tbtest::Screen next;
  EXPECT_EQ(next.text(16, 3, 3), "[X]") << next.dump();
  EXPECT_TRUE(next.contains("Client map"));

  // A new map of a map import gets the description typed.
  Install({});
  OptionsInput map;
  map.mapName = "NEWMAP";
  map.mapDesc = "Made by the set-up";
  map.format = "MAPFMT";
  Accepted("M",
           OptionsKeys('M', map) + " " + Text("1") + " Enter " + Text("15") + " Enter F5 Enter");
  EXPECT_EQ(MapDescription("NEWMAP"), "Made by the set-up");
  EXPECT_EQ(FileField(20), "NEWMAP");
  EXPECT_EQ(Bytes(Options(), 71, 6), "NEWMAP");
}

TEST_F(SetupTest, F6PicksFilesFromTheirDirectory) {
  MakeFormat("___ABC", 'C', 'A', "Three letters", {});
  MakeFormat("PAYROL", 'C', 'A', "Payroll accounts", {});
  ClientFile("OTHER.TXT", {"x"});
  // Formats: the list shows the names without prefix; the one picked brings its description.
  std::string toFormatName = "Enter Enter Enter Enter Enter Enter Enter Enter Down Enter";
  tbtest::RunResult run = Setup("C", toFormatName + " F6");
  tbtest::Screen list;
  EXPECT_EQ(list.text(4, 72, 6), "PAYROL") << list.dump();
  EXPECT_EQ(list.text(5, 72, 6), "___ABC");
  EXPECT_TRUE(list.contains("Select"));
  run = Setup("C", toFormatName + " F6 Enter");  // the first in code order
  tbtest::Screen picked;
  EXPECT_EQ(picked.text(20, 31, 6), "PAYROL") << picked.dump();
  EXPECT_EQ(picked.text(21, 31, 16), "Payroll accounts");
  EXPECT_EQ(picked.cursorRow(), 21) << "on to the description";
  // A short name typed over the shown one names the format it pads to.
  run = Setup("C", toFormatName + " F6 " + Text("abc") + " Enter");
  tbtest::Screen typed;
  EXPECT_EQ(typed.text(20, 31, 6), "___ABC") << typed.dump();
  EXPECT_EQ(typed.text(21, 31, 13), "Three letters");
  EXPECT_FALSE(typed.contains("not Found"));
  // The import file: the files of the path; also when the form runs again after a check.
  run = Setup("C", "Enter Enter " + Text("C:\\CLIENT\\") + " Enter F6 Down Enter");
  EXPECT_EQ(tbtest::Screen().text(9, 16, 12), "OTHER.TXT   ") << tbutil::ScreenText();
  run = Setup("C", "Enter Enter " + Text("C:\\CLIENT\\") + " Enter F5 Enter F6");
  EXPECT_TRUE(tbtest::Screen().contains("OTHER.TXT")) << tbutil::ScreenText();
  // Nothing to pick.
  dos::DeleteFile(std::string(tbutil::kDataDir) + "KV*.SPC");
  EndsOn("C", toFormatName + " F6", "No Format files found");
  EndsOn("C", "Enter Enter Enter Enter Enter Enter Enter X Enter F6", "No Map files found");
  EXPECT_TRUE(tbtest::Screen().contains("[X] Map YKCs is not a valid option"));
  run = Setup("C", "Enter Enter Enter Enter Enter Enter Enter X Enter F6 Enter");
  EXPECT_EQ(tbtest::Screen().text(16, 3, 3), "[ ]") << "the box is emptied";
}

}  // namespace
