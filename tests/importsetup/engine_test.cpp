// The import set-up and the import engine together: the options and format files the set-up
// writes from its screens are what the engine imports with; and the whole road of an import from
// the menu shell: set-up, engine, exceptions viewer, back to the menu.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "tests/importer/import_fixture.h"
#include "tests/importsetup/setup_fixture.h"
#include "tests/support/screen.h"
#include "tests/support/tmux.h"

namespace {

using tbsetup::OptionsInput;
using tbsetup::OptionsKeys;

class SetupThenEngineTest : public tbimport::ImportTest {
 protected:
  void ClientFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    tree.writeFile(std::string(tbsetup::kClientDir) + name, text);
  }
  // KVIMMAIN with the kind and keys; it must accept.
  void SetUpImport(char kind, const std::string& keys) {
    tree.setKeys(keys + "\n");
    tbtest::RunResult run = tree.run("KVIMMAIN", {std::string(1, kind)}, "C:\\TB");
    tbtest::Screen screen;
    ASSERT_EQ(run.exitCode, 0) << run.err << screen.dump();
  }
};

std::string T(const std::string& text) {
  return tbsetup::Text(text);
}

TEST_F(SetupThenEngineTest, AChartOfAccountsDefinedOnTheScreensIsImported) {
  CreateEntity({});
  ClientFile(
      "LEDGER.PRN",
      {tbimport::Columns(
           {{1, "1000"}, {12, "Cash in bank"}, {43, "100"}, {49, "1,234.56"}, {62, "1,000.00"}}),
       tbimport::Columns(
           {{1, "2000"}, {12, "Accounts payable"}, {43, "01200"}, {49, "(300.00)"}})});
  // Account 1-10, description 12-41, YKC 43-47, balance 49-60 and prior year 62-73.
  std::string grid = T("1") + " Enter " + T("10") + " Enter X Enter " + T("12") + " Enter " +
                     T("41") + " Enter X Enter " + T("43") + " Enter " + T("47") +
                     " Enter X Enter " + T("49") + " Enter " + T("60") + " Enter " + T("62") +
                     " Enter " + T("73") + " Enter F5 Enter";
  SetUpImport('C', OptionsKeys('C', {}) + " " + grid);

  tbtest::RunResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  tbimport::Account cash = AccountOf("1000");
  EXPECT_EQ(cash.description, "Cash in bank");
  EXPECT_EQ(cash.ykc, "00100");
  EXPECT_DOUBLE_EQ(cash.current, 1234.56);
  EXPECT_DOUBLE_EQ(cash.prior, 1000.00);
  EXPECT_DOUBLE_EQ(AccountOf("2000").current, -300.00);
  EXPECT_TRUE(ListingHas("File Imported: C:\\CLIENT\\LEDGER.PRN")) << Listing();
}

TEST_F(SetupThenEngineTest, ACommaDelimitedMapMadeByTheSetUpReceivesTheEntries) {
  CreateEntity({});
  ClientFile("MAP.CSV", {"1000,200,5", "2000,00300,7"});
  OptionsInput in;
  in.radios = "Down";  // comma delimited
  in.file = "MAP.CSV";
  in.mapName = "NEWMAP";
  in.mapDesc = "From the set-up";
  in.format = "MAPCSV";
  // Translate key field 1, YKC field 2, alt code field 3.
  std::string grid =
      T("1") + " Enter X Enter " + T("2") + " Enter X Enter " + T("3") + " Enter F5 Enter";
  SetUpImport('M', OptionsKeys('M', in) + " " + grid);

  tbtest::RunResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> map = Records("C:\\TB\\DATA\\KNNEWMAP.MAP");
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(tbimport::Text(map[0], 21, 15), "From the set-up");
  EXPECT_EQ(tbimport::Text(map[1], 4, 17), "KF000000000001000");
  EXPECT_EQ(tbimport::Text(map[1], 21, 8), "00200005");
  EXPECT_EQ(tbimport::Text(map[2], 21, 8), "00300007");
}

TEST_F(SetupThenEngineTest, ColumnsMarkedInTheViewOfAUtf8FileAreTheColumnsImported) {
  CreateEntity({});
  // A UTF-8 name of twenty characters (twenty-one bytes) before a credit balance.
  tree.writeFile(std::string(tbsetup::kClientDir) + "NAMES.PRN",
                 "1000      Gesch\xC3\xA4"
                 "ftsausstattung  2,390,617.78-\r\n");
  tbsetup::OptionsInput in;
  in.file = "NAMES.PRN";
  // Account 1-4; the name marked in the view from column 11 for twenty columns, which moves on to
  // the YKC's Beg; back on the grid the balance typed as 33-45.
  std::string grid = T("1") + " Enter " + T("4") + " Enter Enter F9 Right*10 S-Right*20 Enter F9 " +
                     "Enter Enter X Enter " + T("33") + " Enter " + T("45") + " Enter F5 Enter";
  SetUpImport('C', OptionsKeys('C', in) + " " + grid);

  tbtest::RunResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  tbimport::Account account = AccountOf("1000");
  EXPECT_EQ(account.description,
            "Gesch\x84"
            "ftsausstattung");
  EXPECT_DOUBLE_EQ(account.current, -2390617.78);
  EXPECT_FALSE(ListingHas("LINE NOT IMPORTED")) << Listing();
}

// ---- From the menu shell ------------------------------------------------------------------------

class ImportFromMenuTest : public tbsetup::SetupTest {
 protected:
  void SetUp() override {
    tbsetup::SetupTest::SetUp();
    Install({{3, "123456789"}, {8, "ACME01"}});
    MakeEntity("ACME01", "NQ");
    // A federal id of its own: an entity "applied for" is selected anew on a return.
    DataFileHandle entity;
    ASSERT_EQ(OpenCloseEntity(0, entity, EntityFileName("ACME01"), 0), 0);
    NameRecord np = NewEntityRecord(EntityKind::Name);
    ASSERT_EQ(GetEntityNP(entity, np), 0);
    SetFieldText(np, NameRec::FederalId, "123456789");
    ASSERT_EQ(PutEntityNP(entity, np), 0);
    OpenCloseEntity(1, entity, "", 0);
    for (const char* name : {"KVIMRULE.TBL", "QXCTABLE.BTV"})
      std::filesystem::copy_file(std::string(TB_SAMPLEDATA_DIR) + "/" + name,
                                 tree.hostPath(std::string("C:\\TB\\") + name),
                                 std::filesystem::copy_options::overwrite_existing);
    tbtest::InstallPrograms(tree, {"KVSYMENU", "ZHSYCALL", "KVIMMAIN", "importer", "KVIMVIEW"});
    tree.setEnv("TESTFLAG", "1504");
    tree.setEnv("TB_PROGDIR", "C:\\TB");
  }
  tbtest::RunResult Shell(const std::string& keys) {
    ResetRecordManager();
    tree.setKeys(keys + "\n");
    return tree.run(tbtest::BinPath("tallybook"));
  }
  std::string Trace() const {
    return tree.readFile("C:\\TB\\DATA\\WKDSPM01.TMP");
  }  // The client files and the keys of a session through the selection lists (the entity list,
  // the sorted pick list of the set-up's client files, which outgrows its page), an import with
  // its viewer and the end of the run.
  std::string SelectionsAndImportKeys() {
    for (int i = 0; i < 30; ++i) ClientFile("F" + std::to_string(i) + ".TXT", {"x"});
    ClientFile(
        "LEDGER.PRN",
        {tbimport::Columns({{1, "1000"}, {12, "Cash in bank"}, {43, "100"}, {49, "150.00"}})});
    std::string pick = "Enter Enter " + T("C:\\CLIENT\\") + " Enter F6 Down Enter Esc";
    std::string grid = T("1") + " Enter " + T("10") + " Enter X Enter " + T("12") + " Enter " +
                       T("41") + " Enter F5 Enter";
    return "A-E s Enter F5 A-I c " + pick + " A-E d Enter Esc A-I c " + OptionsKeys('C', {}) + " " +
           grid + " Esc Esc Enter Esc Enter";
  }
};

TEST_F(ImportFromMenuTest, AnImportRunsFromTheMenuThroughTheEngineAndTheViewer) {
  ClientFile("LEDGER.PRN",
             {tbimport::Columns({{1, "1000"}, {12, "Cash in bank"}, {43, "100"}, {49, "150.00"}})});
  // Import > Chart of Accounts: the set-up (account 1-10, description 12-41, YKC 43-47, balance
  // 49-60), the engine, the viewer (Esc), then the menu again and its exit question.
  std::string grid = T("1") + " Enter " + T("10") + " Enter X Enter " + T("12") + " Enter " +
                     T("41") + " Enter X Enter " + T("43") + " Enter " + T("47") +
                     " Enter X Enter " + T("49") + " Enter " + T("60") + " Enter F5 Enter";
  // The import changed the tax data: on the way out the shell asks about automatic entries
  // (Cancel), then asks to exit again.
  tbtest::RunResult run =
      Shell("A-I c " + OptionsKeys('C', {}) + " " + grid + " Esc Esc Enter Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  bool found = false;
  for (const std::string& r : Records(EntityFileName("ACME01"))) {
    if (r.size() < 56 || r.compare(4, 6, "BA1000") != 0) continue;
    found = true;
    EXPECT_EQ(RTrimAll(r.substr(21, 35)), "Cash in bank");
  }
  EXPECT_TRUE(found) << "the account was imported";
  EXPECT_FALSE(tree.exists(tbsetup::kOptionsFile)) << "the viewer removes the options file";
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\KVIMPT01.RPT"));
  std::string trace = Trace();
  EXPECT_NE(trace.find("Last Proc/ZRETCODE 1CP/ 0"), std::string::npos) << trace;
}

// The pid of the program running from a host file, or 0.
pid_t ProcessRunning(const std::string& hostFile) {
  std::error_code ec;
  std::string wanted = std::filesystem::canonical(hostFile, ec).string();
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code gone;
    if (std::filesystem::read_symlink(entry.path() / "exe", gone).string() == wanted)
      return static_cast<pid_t>(std::stol(name));
  }
  return 0;
}

// An entity's records but its misc record, whose in-use mark the shell's exit clears.
std::vector<std::string> DataRecords(const std::vector<std::string>& records) {
  std::vector<std::string> kept;
  for (const std::string& r : records)
    if (r.compare(4, 2, "MP") != 0) kept.push_back(r);
  return kept;
}

TEST_F(ImportFromMenuTest, ASetUpThatIsKilledImportsNothing) {
  if (!tbtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // An earlier set-up was accepted (and its import never ran): its options file is there.
  ClientFile("LEDGER.PRN",
             {tbimport::Columns({{1, "1000"}, {12, "Cash in bank"}, {43, "100"}, {49, "150.00"}})});
  std::string grid = T("1") + " Enter " + T("10") + " Enter X Enter " + T("12") + " Enter " +
                     T("41") + " Enter F5 Enter";
  Accepted("C", OptionsKeys('C', {}) + " " + grid);
  ASSERT_TRUE(tree.exists(tbsetup::kOptionsFile));
  ResetRecordManager();
  const std::vector<std::string> before = DataRecords(Records(EntityFileName("ACME01")));

  // Import > Chart of Accounts on the terminal; the set-up is killed on its options screen.
  const std::string exitFile = tree.root() + "/exit.txt";
  tbtest::TmuxPane pane(tree.root(), "env -u TB_CONSOLE -u TB_KEYS " +
                                         tbtest::BinPath("tallybook") + "; echo $? > " + exitFile +
                                         "; sleep 60");
  ASSERT_TRUE(pane.WaitToShow("Entity  Import")) << pane.Run("capture-pane -p");
  pane.Send("M-i");
  pane.Send("c");
  ASSERT_TRUE(pane.WaitToShow("Import Chart of Accounts")) << pane.Run("capture-pane -p");
  pid_t setUp = ProcessRunning(tree.hostPath("C:\\TB\\KVIMMAIN.EXE"));
  ASSERT_NE(setUp, 0);
  ASSERT_EQ(::kill(setUp, SIGKILL), 0);

  // The shell reports it, goes back to its menu and ends at the exit question.
  ASSERT_TRUE(pane.WaitToShow("PROGRAM EXCEPTION HAS OCCURRED")) << pane.Run("capture-pane -p");
  EXPECT_TRUE(pane.Shows("Error executing  1011/C:\\TB\\KVIMMAIN.EXE C"));
  pane.Send("Enter");
  ASSERT_TRUE(pane.WaitToShow("Entity  Import")) << pane.Run("capture-pane -p");
  pane.Send("Escape");
  ASSERT_TRUE(pane.WaitToShow("Exit Tallybook Program?")) << pane.Run("capture-pane -p");
  pane.Send("Enter");
  ASSERT_TRUE(tbtest::WaitFor([&] { return !tbtest::ReadHostFile(exitFile).empty(); }));
  EXPECT_EQ(tbtest::ReadHostFile(exitFile), "0\n");

  EXPECT_FALSE(tree.exists(tbsetup::kOptionsFile));
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\KVIMPT01.RPT")) << "the engine did not run";
  ResetRecordManager();
  EXPECT_EQ(DataRecords(Records(EntityFileName("ACME01"))), before);
}

TEST_F(ImportFromMenuTest, AfterTheSetUpTheShellsScreenIsWholeAgain) {
  // The shell's own screen, as it first shows its menu: title bar, menu bar, background.
  ASSERT_EQ(Shell("").exitCode, 124);
  const tbtest::Screen first;
  // Esc on the set-up's options screen: back on the menu; Esc again: the exit question.
  for (const std::string keys : {"A-I a Esc", "A-I a Esc Esc"}) {
    SCOPED_TRACE(keys);
    ASSERT_EQ(Shell(keys).exitCode, 124);
    const tbtest::Screen screen;
    EXPECT_EQ(screen.line(1), first.line(1)) << screen.dump();
    EXPECT_EQ(screen.line(2), first.line(2)) << screen.dump();
    EXPECT_FALSE(screen.contains("Overwrite Existing Refs")) << screen.dump();
    for (int row : {4, 12, 20}) EXPECT_EQ(screen.text(row, 70, 10), first.text(row, 70, 10));
    EXPECT_EQ(screen.line(23), first.line(23)) << screen.dump();  // the context line
  }
}

// The host names of files under dir that are no DOS files: the record manager's side files
// ("-wal", "-shm", "-lck", "-journal") and anything else DOS cannot name.
std::vector<std::string> SideFiles(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.find('-') != std::string::npos) found.push_back(entry.path().string());
  }
  return found;
}

// A session that uses the work files of the selection lists (the entity list, the sorted pick
// list of the set-up's client files), imports, views the exceptions and ends normally leaves
// no side file of any record-manager file in any directory of the workstation.
TEST_F(ImportFromMenuTest, ANormalEndLeavesNoSideFiles) {
  tbtest::RunResult run = Shell(SelectionsAndImportKeys());
  ASSERT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  ResetRecordManager();
  bool imported = false;
  for (const std::string& r : Records(EntityFileName("ACME01")))
    imported = imported || (r.size() > 10 && r.compare(4, 6, "BA1000") == 0);
  EXPECT_TRUE(imported) << "the account came in";
  EXPECT_EQ(SideFiles(tree.root() + "/C"), std::vector<std::string>{});
}

// A small soak of three workstations on one drive: two are killed whole (as by a power failure)
// while the report list editor holds its list's work file open, each after taking over the entity
// the workstation before it left marked; then every workstation has a session that ends normally,
// the first through the entity selection, the set-up's pick list, an import and its viewer. Once
// they have ended no side file is left beside any file of any directory of the drive.
TEST_F(ImportFromMenuTest, WorkstationsKilledWithAListOpenLeaveNoSideFilesAfterTheirNextSession) {
  if (!tbtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  tbtest::InstallPrograms(tree, {"KVRPSATO"});
  for (const char* ws : {"02", "03"})
    tree.writeFile(std::string("C:\\TB\\KVYLSC") + ws, tree.readFile("C:\\TB\\KVYLSC01"));
  // Each takes over the entity the workstation before it left marked ("OK"), then opens the
  // report list editor's list of files.
  for (const std::string ws : {"02", "03"}) {
    SCOPED_TRACE(ws);
    const std::string list = tree.hostPath("C:\\TB\\DATA\\WKSEL1" + ws + ".BTV");
    tbtest::TmuxPane pane(tree.root(), "env -u TB_CONSOLE -u TB_KEYS -u TB_STDOUT WSID=" + ws +
                                           " " + tbtest::BinPath("tallybook") + "; sleep 60");
    ASSERT_TRUE(pane.WaitToShow("in use by")) << pane.Run("capture-pane -p");
    for (const std::string key : {"Tab", "Enter", "M-u", "r"}) pane.Send(key);
    ASSERT_TRUE(tbtest::WaitFor([&] { return std::filesystem::exists(list + "-wal"); }))
        << pane.Run("capture-pane -p");
    pid_t group = static_cast<pid_t>(std::stol(pane.Display("#{pane_pid}")));
    ASSERT_EQ(kill(-group, SIGKILL), 0);
    ASSERT_TRUE(tbtest::WaitFor([&] { return kill(-group, 0) != 0; }));
  }
  ASSERT_FALSE(SideFiles(tree.root() + "/C").empty()) << "the killed programs' side files";

  for (const char* ws : {"02", "03"}) {
    tree.setEnv("WSID", ws);
    tbtest::RunResult run = Shell("Esc Enter");
    ASSERT_EQ(run.exitCode, 0) << ws << ": " << run.err << tbutil::ScreenText();
  }
  tree.setEnv("WSID", "01");
  tbtest::RunResult run = Shell(SelectionsAndImportKeys());
  ASSERT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_EQ(SideFiles(tree.root() + "/C"), std::vector<std::string>{});
}

TEST_F(ImportFromMenuTest, EscOnTheSetUpGoesBackToTheMenu) {
  tbtest::RunResult run = Shell("A-I a Esc Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\KVIMPT01.RPT")) << "the engine did not run";
  std::string trace = Trace();
  EXPECT_NE(trace.find("Last Proc/ZRETCODE 1CP/-1"), std::string::npos) << trace;
}

}  // namespace
