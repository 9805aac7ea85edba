// The client file view of the format screen: marking columns in a fixed-column file and pointing
// at a field of a comma-delimited one, the limits of the marking, the keys the view swallows, the
// lines it loads, a view kept between two F9, a file that cannot be read, and the help topics.
#include "tests/importsetup/setup_fixture.h"

#include "importsetup/KVIMMARK.h"

namespace {

using namespace tbsetup;

// The options of a chart of accounts for the client file, ending on the first grid cell (the
// account number's Beg).
std::string ToGrid(const std::string& file, bool comma = false) {
  OptionsInput in;
  in.file = file;
  if (comma) in.radios = "Down";
  return OptionsKeys('C', in) + " ";
}
// From the account number's Beg (given columns 1 to 4) to the description's Beg (fixed columns,
// same column).
const std::string kToDescriptionBeg = Text("1") + " Enter " + Text("4") + " Enter Enter ";

TEST_F(SetupTest, MarkedColumnsFillTheGridRow) {
  ClientFile("LEDGER.PRN", {"1000      Cash and bank deposits      100.00"});
  // On the description's Beg: F9, the cursor to column 11, five columns marked, Enter.
  std::string keys = ToGrid("LEDGER.PRN") + kToDescriptionBeg + "F9 Right*10 S-Right*5 Enter";
  tbtest::RunResult run = Setup("C", keys);
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen view;
  EXPECT_EQ(view.text(8, 31, 1), "X") << "the row is selected\n" << view.dump();
  EXPECT_EQ(view.text(8, 38, 3), " 11");
  EXPECT_EQ(view.text(8, 44, 3), " 15");
  EXPECT_EQ(view.text(8, 64, 2), " 5");
  EXPECT_TRUE(view.contains("LEDGER.PRN")) << "the view's title";
  // F9 goes back to the grid on the next Beg cell; the grid is written as marked.
  Fresh();
  run = Setup("C", keys + " F9");
  tbtest::Screen grid;
  EXPECT_EQ(grid.cursorRow(), 9) << grid.dump();
  EXPECT_EQ(grid.cursorColumn(), 38);
  Fresh();
  Accepted("C", keys + " F9 F5 Enter");
  std::string slot = Slot(FormatBytes("_ACCTS"), 'C');
  EXPECT_EQ(Cells(slot, 2), (std::vector<int>{11, 15, -99, -99}));
  EXPECT_EQ(Flags(slot).substr(0, 1), "X");
}

TEST_F(SetupTest, MarkingStopsAtTheMaximumAndOnlyStartsOnBeg) {
  ClientFile("LEDGER.PRN", {"1000      Cash and bank deposits      100.00"});
  // The YKC row (maximum 5): eight columns asked for.
  std::string toYkcBeg = ToGrid("LEDGER.PRN") + kToDescriptionBeg + "Enter Enter Enter ";
  EndsOn("C", toYkcBeg + "F9 S-Right*8", "Maximum field length");
  Fresh();
  tbtest::RunResult run = Setup("C", toYkcBeg + "F9 S-Right*8 Enter Enter");
  tbtest::Screen screen;
  EXPECT_EQ(screen.text(9, 64, 2), " 5") << screen.dump();
  EXPECT_EQ(screen.text(9, 44, 3), "  5");
  // Tab to the End cell: no block there.
  Fresh();
  EndsOn("C", ToGrid("LEDGER.PRN") + "F9 Tab S-Right",
         "Blocking is only allowed when a 'Beg' field is highlighted");
}

TEST_F(SetupTest, ACommaFieldIsTakenByItsNumber) {
  ClientFile("LEDGER.CSV", {"A,\"B,C\",D", "1000,Cash,100.00"});
  // On the account number's Position: the cursor on the C, Ctrl+Enter.
  std::string keys = ToGrid("LEDGER.CSV", true) + "F9 Right*5 C-Enter";
  tbtest::RunResult run = Setup("C", keys);
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen screen;
  EXPECT_EQ(screen.text(7, 42, 3), "  2") << screen.dump();
  // Columns 3 to 7 of the line (the quoted part with its quotes) are highlighted.
  uint8_t marked = screen.attr(14, 4);
  for (int column = 4; column <= 8; ++column) EXPECT_EQ(screen.attr(14, column), marked) << column;
  EXPECT_NE(screen.attr(14, 3), marked);
  EXPECT_NE(screen.attr(14, 9), marked);
  // Enter keeps it; any other key gives the old value back.
  Fresh();
  Accepted("C", keys + " Enter F9 F5 Enter");
  EXPECT_EQ(Cells(Slot(FormatBytes("_ACCTS"), 'C'), 1), (std::vector<int>{2, -99, -99, -99}));
  Fresh();
  run = Setup("C", keys + " Down");
  EXPECT_EQ(tbtest::Screen().text(7, 42, 3), "  0") << tbutil::ScreenText();
  // Started on a select cell: no position there.
  Fresh();
  EndsOn("C", ToGrid("LEDGER.CSV", true) + "Enter F9 C-Enter",
         "Blocking is only allowed when a 'Position' field is highlighted");
}

TEST_F(SetupTest, TheViewShowsTheClientsCharactersWhereTheEngineReadsThem) {
  struct Case {
    std::string title, bytes;
  };
  const std::vector<Case> cases = {
      {"UTF-8",
       "1000      Gesch\xC3\xA4"
       "ftsausstattung  1,000.55-"},
      {"UTF-8 with a mark",
       "\xEF\xBB\xBF"
       "1000      Gesch\xC3\xA4"
       "ftsausstattung  1,000.55-"},
      {"Windows-1252",
       "1000      Gesch\xE4"
       "ftsausstattung  1,000.55-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Fresh();
    tree.writeFile(std::string(kClientDir) + "NAMES.PRN", c.bytes + "\r\n");
    // The name marked from column 11: twenty characters, whatever its bytes.
    tbtest::RunResult run =
        Setup("C", ToGrid("NAMES.PRN") + kToDescriptionBeg + "F9 Right*10 S-Right*20 Enter");
    EXPECT_EQ(run.exitCode, 124);
    tbtest::Screen screen;
    EXPECT_EQ(screen.text(15, 2, 41),
              "1000      Gesch\xC3\xA4"
              "ftsausstattung  1,000.55-")
        << screen.dump();
    EXPECT_EQ(screen.ch(15, 17), 0x84) << "the code page 437 character of the umlaut";
    EXPECT_EQ(screen.text(8, 38, 3), " 11");
    EXPECT_EQ(screen.text(8, 44, 3), " 30");
  }
}

TEST_F(SetupTest, TheViewIsReadOnly) {
  ClientFile("LEDGER.PRN", {"1000      Cash", "2000      Bank"});
  auto expectFile = [](const tbtest::Screen& screen) {
    EXPECT_EQ(screen.text(15, 2, 14), "1000      Cash") << screen.dump();
    EXPECT_EQ(screen.text(16, 2, 14), "2000      Bank");
    EXPECT_EQ(RTrimAll(screen.text(17, 2, 20)), "");
    EXPECT_EQ(screen.text(7, 38, 3), "  0") << "the grid is as it was";
  };
  // Typing, Del, Enter and a shifted Down change nothing.
  tbtest::RunResult run = Setup("C", ToGrid("LEDGER.PRN") + "F9 \"abc\" Del Enter S-Down Down");
  EXPECT_EQ(run.exitCode, 124);
  expectFile(tbtest::Screen());
  // A paste of the copied line ends the view; the next F9 shows the file as it is.
  Fresh();
  run = Setup("C", ToGrid("LEDGER.PRN") + "F9 Down C-y S-Ins F9");
  EXPECT_EQ(run.exitCode, 124);
  expectFile(tbtest::Screen());
}

TEST_F(SetupTest, TheViewLoadsAtMostFiveHundredLines) {
  std::vector<std::string> many;
  for (int n = 1; n <= 600; ++n) many.push_back("L" + std::to_string(n));
  ClientFile("MANY.PRN", many);
  std::vector<std::string> wide(120, std::string(450, 'W'));
  ClientFile("WIDE.PRN", wide);
  std::vector<std::string> hundred;
  for (int n = 1; n <= 100; ++n) hundred.push_back("H" + std::to_string(n));
  ClientFile("HUNDRED.PRN", hundred);
  struct Case {
    std::string file, keys;
    std::string lastLine;  // the indicator's line number on the last line
  };
  const std::vector<Case> cases = {
      {"MANY.PRN", "F9 C-PgDn", "501"},
      // 112 lines pass 50000 bytes; the next line is the notice.
      {"WIDE.PRN", "F9 C-PgDn", "113"},
      // Shown twice, all of it both times.
      {"HUNDRED.PRN", "F9 Esc F9 C-PgDn", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Fresh();
    tbtest::RunResult run = Setup("C", ToGrid(c.file) + c.keys);
    EXPECT_EQ(run.exitCode, 124);
    tbtest::Screen screen;
    EXPECT_EQ(RTrimAll(screen.text(23, 2, 4)), c.lastLine) << screen.dump();
    EXPECT_EQ(screen.contains(kViewNotice), c.lastLine != "100");
  }
}

TEST_F(SetupTest, F9KeepsTheViewAndEscStartsItAfresh) {
  ClientFile("LEDGER.PRN", {"1000      Cash", "2000      Bank", "3000      Loans"});
  tbtest::RunResult run = Setup("C", ToGrid("LEDGER.PRN") + "F9 Down Down Right*3 F9 F9");
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen kept;
  EXPECT_EQ(kept.text(23, 2, 8), "3   :4  ") << kept.dump();
  Fresh();
  run = Setup("C", ToGrid("LEDGER.PRN") + "F9 Down Down Right*3 Esc F9");
  tbtest::Screen fresh;
  EXPECT_EQ(fresh.text(23, 2, 8), "1   :1  ") << fresh.dump();
}

TEST_F(SetupTest, AClientFileThatCannotBeReadIsReported) {
  ClientFile("LOCKED.PRN", {"1000"});
  int fileNo = dos::FreeFile();
  ASSERT_EQ(dos::Open(fileNo, std::string(kClientDir) + "LOCKED.PRN", dos::kModeBinary,
                      dos::Access::kReadWrite, dos::Share::kDenyAll),
            0);
  EndsOn("C", ToGrid("LOCKED.PRN") + "F9", "Unable to read Import File");
  tbtest::RunResult run = Setup("C", ToGrid("LOCKED.PRN") + "F9 Enter");
  dos::Close(fileNo);
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("DATA IN COLUMNS")) << "the grid stays";
}

TEST_F(SetupTest, F1ShowsTheTopicOfTheScreen) {
  ClientFile("LEDGER.CSV", {"1000,Cash"});
  struct Case {
    std::string kind, keys, heading;
  };
  const std::vector<Case> cases = {
      {"C", "F1", "Importing a chart of accounts"},
      {"C", "Down Down Enter F1", "Importing from Great Plains"},
      {"A", "F1", "Importing adjusting entries"},
      {"M", "F1", "Importing a YKC map"},
      {"C", ToGrid("LEDGER.PRN") + "F1", "Format of a fixed-column file"},
      {"C", ToGrid("LEDGER.CSV", true) + "F1", "Format of a comma-delimited file"},
      {"C", ToGrid("LEDGER.PRN") + "F9 F1", "from a Beg field with Shift+Right"},
      {"C", ToGrid("LEDGER.CSV", true) + "F9 F1", "Ctrl+Enter on a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Fresh();
    EndsOn(c.kind, c.keys, c.heading);
  }
  // Back from the view's help, the view's help line is shown again.
  Fresh();
  tbtest::RunResult run = Setup("C", ToGrid("LEDGER.PRN") + "F9 F1 Esc");
  EXPECT_TRUE(tbtest::Screen().line(24).find("=Mark Block") != std::string::npos)
      << tbutil::ScreenText();
}

}  // namespace
