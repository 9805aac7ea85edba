// The menu shell run as a process on a temporary drive tree, judged by the control file it
// leaves and by the processes it ran (its process trace lines at trace level 1504).
#include <sstream>
#include <vector>

#include "library/SysCtlFields.h"
#include "tests/menushell_entity/entity_setup.h"
#include "tests/support/dos_tree.h"
#include "tests/support/workstation.h"

namespace {

// The field of stack entry k (entry 1 shares field 168 with the header).
int StackField(int k) {
  return SysField::ProcessStack + k - 1;
}

const char kControlFile[] = "C:\\TB\\KVYLSC01";
const char kTraceFile[] = "C:\\TB\\DATA\\WKDSPM01.TMP";

class ShellRunTest : public ::testing::Test {
 protected:
  // Runs the shell in the program directory with the process trace on.
  tbtest::RunResult RunShell(const std::string& keys) {
    tree_.setEnv("TESTFLAG", "1504");
    tree_.setKeys(keys + "\n");
    return tree_.run("KVSYMENU", {}, "C:\\TB");
  }
  // The processes the shell ran, in order: " 102FP/ 0" (entry, then the result in field 106).
  std::vector<std::string> ProcessesRun() const {
    std::vector<std::string> runs;
    std::istringstream lines(tree_.readFile(kTraceFile));
    const std::string marker = ":Last Proc/ZRETCODE";
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      size_t at = line.find(marker);
      if (at != std::string::npos) runs.push_back(line.substr(at + marker.size()));
    }
    return runs;
  }
  std::string FileField(int field) const {
    return tbtest::FieldText(tree_.readFile(kControlFile), field);
  }
  // What EndRun leaves: the run-state fields blank and field 106 "0".
  void ExpectEndRunFields() const {
    const std::string blank(10, ' ');
    for (int field : {SysField::RestartState, SysField::StopRequest, SysField::AltLevelCode,
                      SysField::ProcessStack, SysField::CurrentProcess, SysField::MenuPositionTitle,
                      SysField::MenuPositionItem, SysField::LastMenuOption}) {
      EXPECT_EQ(FileField(field), blank) << "field " << field;
    }
    EXPECT_EQ(FileField(SysField::ZRETCODE), "0         ");
  }

  // The entity the returns work on, in the data directory the control file names.
  static constexpr const char* kEntity = "ACME01";
  void InstallCurrentEntity() {
    if (tree_.exists("C:\\TB\\DATA\\KVACME01.MST")) return;
    tbtest::InstallWorkstation(tree_);
    tbentityshell::InstallEntity(kEntity);
  }

  tbtest::DosTree tree_;
};

// Run-state fields as a shell that did not reach its end would leave them.
tbtest::ControlFields LeftOverRunState() {
  return {{SysField::AltLevelCode, "VD2"},     {SysField::CurrentProcess, " 1502"},
          {SysField::MenuPositionTitle, " 3"}, {SysField::MenuPositionItem, " 4"},
          {SysField::LastMenuOption, " 1502"}, {SysField::ZRETCODE, "-1"}};
}

TEST_F(ShellRunTest, FirstStartRunsTheStackOfInitProcQueueAndEndsClean) {
  tbtest::InstallWorkstation(tree_, LeftOverRunState());
  // Enter dismisses the message that no entity (field 8 empty) could be opened, Esc cancels the
  // entity selection, Esc leaves the menu, Enter confirms the exit question.
  tbtest::RunResult run = RunShell("Enter\nEsc\nEsc\nEnter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Entity selection (field 3 is empty), the menu, then the way back over 208 and 111 to the
  // exit entry: exactly the start stack, forward past the three "B" entries and back.
  // The "-1" left in field 106 belongs to no process of the new stack and does not move it.
  EXPECT_EQ(ProcessesRun(),
            (std::vector<std::string>{" 102FP/ 0", " 1CP/-1", " 208BT/ 0", " 111BT/ 0"}));
  ExpectEndRunFields();
}

struct ReturnCase {
  std::string zretcode;  // field 106 left by the program that ran
  std::string keys;
  std::vector<std::string> expectedRuns;
};

TEST_F(ShellRunTest, AReturnMovesTheStackByField106) {
  const std::vector<ReturnCase> cases = {
      // -1: back from 301 over the F entries to the menu.
      {"-1", "Esc\nEnter", {" 1CP/-1", " 208BT/ 0", " 111BT/ 0"}},
      // 0: forward, 301 removed and 302 runs (an undefined procedure: a message box).
      {"0", "Enter\nEsc\nEnter", {" 302FP/ 0", " 1CP/-1", " 208BT/ 0", " 111BT/ 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("field 106 " + c.zretcode);
    tree_.writeFile(kTraceFile, "");
    InstallCurrentEntity();
    tbtest::InstallWorkstation(tree_, {{SysField::EntityEin, "123456789"},
                                       {SysField::EntityId, kEntity},
                                       {SysField::ZRETCODE, c.zretcode},
                                       {StackField(1), "   2BP 5 6"},
                                       {StackField(2), " 111BT"},
                                       {StackField(3), " 208BT"},
                                       {StackField(4), "   1CP"},
                                       {StackField(5), " 301FC"},
                                       {StackField(6), " 302FP"}});
    tbtest::RunResult run = RunShell(c.keys);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ProcessesRun(), c.expectedRuns);
    ExpectEndRunFields();
  }
}

TEST_F(ShellRunTest, AStopRequestEndsTheLoopWithoutTheExitQuestion) {
  for (std::string stop : {"5", "65536"}) {  // the second does not fit 16 bits
    SCOPED_TRACE("field 109 " + stop);
    InstallCurrentEntity();
    tbtest::InstallWorkstation(tree_, {{SysField::EntityEin, "123456789"},
                                       {SysField::EntityId, kEntity},
                                       {SysField::StopRequest, stop},
                                       {StackField(1), "   2BP 0 2"},
                                       {StackField(2), "   1CP"}});
    tree_.setEnv("TESTFLAG", "1504");
    tree_.setKeys("\n");  // no key: the shell must not wait for one
    tbtest::RunResult run = tree_.run("KVSYMENU", {}, "C:\\TB", 20);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ProcessesRun().empty());
    ExpectEndRunFields();
  }
}

struct ChainCase {
  std::string inherited97;  // field 97 of the record the caller hands over
  std::string expected8;    // field 8, changed by the caller in memory only
};

// A program chains to the shell with its record in memory. With field 97 "4" the shell keeps
// that record (97 becomes "9999", and an empty stack with 97 set ends the run at once); any
// other value reads the file again. Either way EndRun writes the record through.
TEST_F(ShellRunTest, Field97Holding4KeepsTheInheritedRecord) {
  const std::vector<ChainCase> cases = {{"4", "INMEMORY  "}, {"9999", "          "}};
  for (const auto& c : cases) {
    SCOPED_TRACE("field 97 " + c.inherited97);
    tbtest::InstallWorkstation(tree_, {{SysField::RestartState, "9999"}});
    tbtest::InstallPrograms(tree_, {"KVSYMENU"});
    tree_.setKeys("Enter\n");  // the message that entity INMEMORY (or none) cannot be opened
    tbtest::RunResult run =
        tree_.run(TB_CHAIN_INTO_SHELL,
                  {"C:\\TB\\KVSYMENU.EXE", "97=" + c.inherited97, "8=INMEMORY"}, "C:\\TB");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FileField(SysField::EntityId), c.expected8);
    ExpectEndRunFields();
  }
}

}  // namespace
