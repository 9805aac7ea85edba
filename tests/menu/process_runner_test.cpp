// The process runner: each method end to end with the shell run through the start loop and
// stand-in programs; the batch file; an invalid method; the command macros.
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "library/ZHERRTRC.h"
#include "library/ZHUIMENU.h"
#include "menushell/ZHSYMENU.h"
#include "tests/menu/menu_fixture.h"

namespace {

using tbmenu::MenuTest;
using tbmenu::Record;
using tbmenu::RecordPlace;

using Runs = std::vector<std::string>;

// The way from the menu back to the exit question after Esc: the menu, then 208 and 111 (on the
// way back, without tax-data changes, neither runs).
const Runs kBackToExit = {" 1CP/-1", " 208BT/ 0", " 111BT/ 0"};

Runs Then(Runs first, const Runs& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// A line of the child stand-in's log.
std::string Child(const std::string& name, const std::string& args, const std::string& how,
                  const std::string& process, const std::string& menuPosition,
                  const std::string& option, const std::string& result,
                  const std::string& returnProgram = "", const std::string& batch = "") {
  size_t comma = menuPosition.find(',');
  return name + "|" + args + "|" + how + "|198=" + process +
         "|199=" + menuPosition.substr(0, comma) + "|200=" + menuPosition.substr(comma + 1) +
         "|201=" + option + "|106=" + result + "|return=" + returnProgram + "|batch=" + batch;
}

class RunnerTest : public MenuTest {
 protected:
  // A workstation with an entity, so that a return to the shell needs no entity selection.
  void SetUp() override {
    MenuTest::SetUp();
    Control({{SysField::EntityEin, "123456789"}, {SysField::EntityId, "ACME"}});
  }
};

// The first start opens Import on Adjusting Entries; Up and Enter choose Chart of Accounts, whose
// processes run the import set-up (S), the import engine through the batch file (B) and the
// exceptions viewer (S).
TEST_F(RunnerTest, AnImportRunsItsProgramsInTurnOrGoesBackWhenTheSetUpIsCancelled) {
  InstallShell({"KVIMMAIN", "IMPORTER", "KVIMVIEW"});
  const std::string batch =
      "@ECHO OFF\\r\\nC:\\TB\\BTRIEVE.EXE "
      "/M:15/B:1/U:1/C/O/P:512>NUL\\r\\nC:\\TB\\IMPORTER.EXE\\r\\n";
  struct Case {
    std::string setUpResult;  // what the import set-up leaves in field 106
    Runs runs;
    std::vector<std::string> children;
  };
  const std::vector<Case> cases = {
      {"-1",
       Then({" 1CP/ 0", " 1011FS/-1"}, kBackToExit),
       {Child("KVIMMAIN", "C", "run", " 1011", " 2, 1", " 1001", "0")}},
      {"0",
       Then({" 1CP/ 0", " 1011FS/ 0", " 1021FS/ 0"}, kBackToExit),
       {Child("KVIMMAIN", "C", "run", " 1011", " 2, 1", " 1001", "0"),
        Child("IMPORTER", "", "run", " 1020", " 2, 1", " 1001", " 0", "", batch),
        Child("KVIMVIEW", "", "run", " 1021", " 2, 1", " 1001", "0")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("set-up result " + c.setUpResult);
    tree.writeFile(tbmenu::kTraceFile, "");
    tree.writeFile(tbmenu::kChildLog, "");
    tree.setEnv("MENUCHILD_RESULT_KVIMMAIN", c.setUpResult);
    tbtest::RunResult run = RunLoop("Up Enter Esc Enter");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ProcessesRun(), c.runs);
    EXPECT_EQ(ChildLog(), c.children);
    EXPECT_FALSE(tree.exists("C:\\TB\\CALL01.BAT"));
  }
}

// A program that was killed, or ended with an exit code none of the suite's programs ends with
// (124: its key script ran out; 2: it refused the drive map), did not finish: the runner reports
// it and the stack moves back, so nothing queued after it runs. The exit codes the programs are
// specified to end with (99 from the set-up, 3 from the engine) leave the result to field 106.
TEST_F(RunnerTest, AProgramThatDidNotFinishStopsTheProcessesQueuedAfterIt) {
  InstallShell({"KVIMMAIN", "IMPORTER", "KVIMVIEW"});
  const std::string batch =
      "@ECHO OFF\\r\\nC:\\TB\\BTRIEVE.EXE "
      "/M:15/B:1/U:1/C/O/P:512>NUL\\r\\nC:\\TB\\IMPORTER.EXE\\r\\n";
  const std::string setUp = Child("KVIMMAIN", "C", "run", " 1011", " 2, 1", " 1001", "0");
  const std::string engine =
      Child("IMPORTER", "", "run", " 1020", " 2, 1", " 1001", " 0", "", batch);
  const std::string viewer = Child("KVIMVIEW", "", "run", " 1021", " 2, 1", " 1001", "0");
  struct Case {
    std::string program, end;
    Runs runs;
    std::vector<std::string> children;
  };
  const std::vector<Case> cases = {
      {"KVIMMAIN", "signal 9", Then({" 1CP/ 0", " 1011FS/ 137"}, kBackToExit), {setUp}},
      {"KVIMMAIN", "signal 15", Then({" 1CP/ 0", " 1011FS/ 143"}, kBackToExit), {setUp}},
      {"KVIMMAIN", "exit 124", Then({" 1CP/ 0", " 1011FS/ 124"}, kBackToExit), {setUp}},
      {"KVIMMAIN", "exit 2", Then({" 1CP/ 0", " 1011FS/ 2"}, kBackToExit), {setUp}},
      {"IMPORTER", "signal 9", Then({" 1CP/ 0", " 1011FS/ 0"}, kBackToExit), {setUp, engine}},
      {"IMPORTER", "exit 124", Then({" 1CP/ 0", " 1011FS/ 0"}, kBackToExit), {setUp, engine}},
      {"KVIMMAIN",
       "exit 99",
       Then({" 1CP/ 0", " 1011FS/ 0", " 1021FS/ 0"}, kBackToExit),
       {setUp, engine, viewer}},
      {"IMPORTER",
       "exit 3",
       Then({" 1CP/ 0", " 1011FS/ 0", " 1021FS/ 0"}, kBackToExit),
       {setUp, engine, viewer}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.end);
    tree.writeFile(tbmenu::kTraceFile, "");
    tree.writeFile(tbmenu::kChildLog, "");
    tree.setEnv("MENUCHILD_END_KVIMMAIN", "");
    tree.setEnv("MENUCHILD_END_IMPORTER", "");
    tree.setEnv("MENUCHILD_END_" + c.program, c.end);
    bool finished = c.children.size() == 3;
    // A program that did not finish is reported on the exception screen, which Enter leaves.
    tbtest::RunResult run = RunLoop(finished ? "Up Enter Esc Enter" : "Up Enter Enter Esc Enter");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ProcessesRun(), c.runs);
    EXPECT_EQ(ChildLog(), c.children);
    EXPECT_FALSE(tree.exists("C:\\TB\\CALL01.BAT"));
  }
}

// The batch file of the example: program directory C:\PRG, command &ZHPROG&PROGA X||&ZHPROG&PROGB.
TEST_F(RunnerTest, TheBatchFileHoldsOneLineForEachPartAndTheStartLoopRunsIt) {
  tree.makeDir("C:\\PRG");
  WriteMenuFile("C:\\PRG\\KVFSNM1.BTV", R"(
option 0100
  title 1
  text "Test"
option 0900
  item 1 1
  text "Batch"
  run 900 F B
  command "&ZHPROG&PROGA X||&ZHPROG&PROGB"
)");
  InstallShell({"PROGA", "PROGB"}, "C:\\PRG");
  struct Case {
    std::string dosVersion;
    std::string echo;
  };
  for (const Case& c : std::vector<Case>{{"", "@ECHO OFF"}, {"3.20", "ECHO OFF"}}) {
    SCOPED_TRACE("DOS " + c.dosVersion);
    tree.writeFile("C:\\PRG\\KVYLSC01",
                   tbtest::ControlRecord({{SysField::TableDirPart1, "PRG"},
                                          {SysField::EntityEin, "123456789"},
                                          {SysField::EntityId, kEntity},
                                          {SysField::MenuPositionTitle, " 1"},
                                          {SysField::MenuPositionItem, " 1"}}));
    tree.writeFile(tbmenu::kTraceFile, "");
    tree.writeFile(tbmenu::kChildLog, "");
    tree.setEnv("TB_DOSVER", c.dosVersion);
    tbtest::RunResult run = RunLoop("Enter Esc Enter", "C:\\PRG");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string batch = c.echo + "\\r\\nC:\\PRG\\PROGA X\\r\\nC:\\PRG\\PROGB\\r\\n";
    EXPECT_EQ(ChildLog(),
              (std::vector<std::string>{
                  Child("PROGA", "X", "run", " 900", " 1, 1", " 900", " 0", "", batch),
                  Child("PROGB", "", "run", " 900", " 1, 1", " 900", " 0", "", batch)}));
    // The shell ended for the batch file and started again on the menu.
    EXPECT_EQ(ProcessesRun(), Then({" 1CP/ 0"}, kBackToExit));
    EXPECT_FALSE(tree.exists("C:\\PRG\\CALL01.BAT"));
  }
}

// Alt-U and P choose Program Defaults, a utility that chains back to ReturnProgram.
TEST_F(RunnerTest, AChainedProgramReturnsToTheMenuProgramOfTheProduct) {
  InstallShell({"KVUPDFLT"});
  std::filesystem::copy_file(tree.hostPath("C:\\TB\\KVFSNM1.BTV"),
                             tree.hostPath("C:\\TB\\QXFSNM1.BTV"));
  struct Case {
    std::string product;
    std::string returnProgram;
    Runs runs;
  };
  const std::vector<Case> cases = {
      {"KV", "C:\\TB\\KVSYMENU.EXE", Then({" 1CP/ 0"}, kBackToExit)},
      // The family's shared menu program is not installed: its stand-in ends the run.
      {"QX", "C:\\TB\\ZHSYMENU.EXE", {" 1CP/ 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    Control({{SysField::EntityEin, "123456789"}, {SysField::ProductCode, c.product}});
    tree.writeFile(tbmenu::kTraceFile, "");
    tree.writeFile(tbmenu::kChildLog, "");
    tbtest::RunResult run = RunLoop("A-U p Esc Enter");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ChildLog(), (std::vector<std::string>{Child("KVUPDFLT", "", "chain", " 1304", " 4, 4",
                                                          " 1304", " 0", c.returnProgram)}));
    EXPECT_EQ(ProcessesRun(), c.runs);
  }
}

// Alt-E and E choose Export Tax Data, which goes through the call program.
TEST_F(RunnerTest, TheCallProgramCarriesOutTheCommandAndChainsBackToTheShell) {
  InstallShell({"KVTXEXPT"});
  tbtest::RunResult run = RunLoop("A-E e Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(
      ChildLog(),
      (std::vector<std::string>{Child("KVTXEXPT", "ACME", "run", " 111", " 1, 6", " 111", " 0")}));
  EXPECT_EQ(ProcessesRun(), Then({" 1CP/ 0"}, kBackToExit));
}

TEST_F(RunnerTest, AnInvalidMethodIsReportedAndTheOptionsLaterProcessesDoNotRun) {
  Control({{SysField::EntityEin, "123456789"},
           {SysField::MenuPositionTitle, " 1"},
           {SysField::MenuPositionItem, " 1"}});
  WriteMenuRecords("C:\\TB\\KVFSNM1.BTV",
                   {Record(100, "Test", "", "", RecordPlace{1, 0, kMenuEnabled}),
                    Record(900, "Odd", " 900FQ 901FS", "", RecordPlace{1, 1, kMenuEnabled}),
                    Record(901, "Later", " 901FS", "&ZHPROG&LATER.EXE")});
  InstallShell({"LATER"});
  // Enter chooses; Enter leaves the report; Esc the menu; Enter confirms the exit.
  tbtest::RunResult run = RunLoop("Enter Enter Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ProcessesRun(), Then({" 1CP/ 0", " 900FQ/ 5"}, kBackToExit));
  EXPECT_TRUE(ChildLog().empty());
}

// ---- In process ---------------------------------------------------------------------------------

TEST_F(RunnerTest, MacrosAreReplacedFromTheRecordTheEnvironmentAndTheCurrentDirectory) {
  Control({{SysField::DefaultTraceLevel, "1234"},
           {SysField::SelectedState, "&LVL&"},
           {SysField::ProductCode, "KV"},
           {SysField::EntityId, "ACME"}});
  tree.setEnv("YKP", "D:\\YKP");
  tree.setEnv("BTA", " /T:9");
  struct Case {
    std::string text;
    std::string expanded;
  };
  const std::vector<Case> cases = {
      {"&ZHPROG&KVIMMAIN.EXE C", "C:\\TB\\KVIMMAIN.EXE C"},
      {"&ZHDATA&|&ZHCMPG&|&ZHHIGH&", "C:\\TB\\DATA\\|C:\\TB\\|C:\\TB\\"},
      {"&ENTDIR&", "/TB\\DATA/C"},
      {"&FEDTYPE&&LVL&", "KV1"},
      {"&SELSTATE&", "1"},  // field 17 holds &LVL&, expanded in its turn
      {"&YKP&\\X", "D:\\YKP\\X"},
      {"&CURDIR& &CURDRV&", "C:\\TB C:"},
      {"&SYS012&|&SYS008X", "1234|ACME"},  // the eighth character may be any character
      {"&SYS000& &SYS301& &SYSABC&", "&SYS000& &SYS301& &SYSABC&"},
      {"A & B &&ZHPROG&", "A & B &C:\\TB\\"},
      {"&BTRIEVE&", "C:\\TB\\BTRIEVE.EXE /M:15/B:1/U:1/C/O/P:512 /T:9>NUL"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ExpandMacros(text), c.expanded) << c.text;
    EXPECT_EQ(text, c.expanded) << "the argument is changed as well";
  }
  tree.writeFile("C:\\TB\\BREQUEST.EXE", "");
  std::string text = "&BTRIEVE&";
  EXPECT_EQ(ExpandMacros(text), "BREQUEST /D:1024  /T:9>NUL");
}

TEST_F(RunnerTest, MenuInitPutsTheMenuOnAnEmptyStackAndMovesByTheLastResult) {
  Control({});
  ProcEntry entry;
  // An empty stack becomes the menu alone, made current by the result 0.
  SetSysCtl(SysField::ZRETCODE, "0", "");
  EXPECT_EQ(ProcessMenuInit(), 0);
  ASSERT_EQ(GetProcCtl(entry), 0);
  EXPECT_EQ(entry.proc, 1);
  EXPECT_EQ(GetSysCtl(SysField::ProcessStack).substr(0, 10), "   1CP 1 1");
  // Entries queued without a current one are kept; a nonzero result moves back and empties it.
  SetSysCtl(SysField::ProcessStack, "", "");
  PushProcCtl({2, "B", "P"});
  PushProcCtl({1, "C", "P"});
  SetSysCtl(SysField::ZRETCODE, "-1", "");
  EXPECT_EQ(ProcessMenuInit(), -1);
  EXPECT_EQ(GetProcCtl(entry), -1);
}

TEST_F(RunnerTest, AValueHoldingItsOwnMacroIsExpandedABoundedNumberOfTimes) {
  Control({{SysField::DefaultTraceLevel, "&SYS012&"}});  // the same text again
  tree.setEnv("YKP", "&YKP&x");                          // a longer text each time
  for (std::string macro : {"&SYS012&", "&YKP&"}) {
    std::string text = macro;
    std::string expanded = ExpandMacros(text);
    EXPECT_EQ(expanded.substr(0, macro.size()), macro);
    EXPECT_LE(expanded.size(), macro.size() + kMaxMacroExpansions);
  }
}

TEST_F(RunnerTest, TheBatchFileGetsTheEchoLineAndTheNonEmptyParts) {
  struct Case {
    std::string text;
    std::string dosVersion;
    int16_t traceLevel;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"A X||B|", "", 0, "@ECHO OFF\r\nA X\r\nB\r\n"},
      {"|", "3.30", 0, "@ECHO OFF\r\n"},  // an empty command: the echo line alone
      {"A|", "3.20", 0, "ECHO OFF\r\nA\r\n"},
      {"|", "", 1002, ""},  // trace level 1002: no echo line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " DOS " + c.dosVersion);
    tree.setEnv("TB_DOSVER", c.dosVersion);
    TraceLevel() = c.traceLevel;
    EXPECT_EQ(WriteCallBatch(BatchFileName(), c.text), 0);
    TraceLevel() = 0;
    EXPECT_EQ(tree.readFile("C:\\TB\\CALL01.BAT"), c.file);
  }
}

TEST_F(RunnerTest, ABatchFileThatCannotBeWrittenWholeIsDeleted) {
  // Writes past 100 bytes fail, as on a full disk.
  std::string text;
  for (int line = 0; line < 20; ++line) text += "C:\\TB\\PROGRAM.EXE ARGUMENT|";
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  int16_t error = WriteCallBatch(BatchFileName(), text);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_NE(error, 0);
  EXPECT_FALSE(tree.exists("C:\\TB\\CALL01.BAT"));
}

}  // namespace
