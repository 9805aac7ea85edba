// The shell's current entity as two workstations meet it: creating and selecting an entity, the
// take-over question of an entity in use and its answers, the mark cleared by the exit question,
// the pending code of an abnormal end, and deleting entities with their alternate-code sets.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/menushell_entity/shell_fixture.h"
#include "tests/support/tmux.h"

namespace {

using tbentityshell::EntityMarks;
using tbentityshell::InstallAltCodeSet;
using tbentityshell::InstallEntity;
using tbentityshell::kWaitsForAKey;
using tbentityshell::ReadMisc;
using tbentityshell::ShellEntityTest;

// Marks of an entity: in use by a workstation and operator ("" = free), pending code, set.
EntityMarks Marks(const std::string& station, const std::string& initials,
                  const std::string& pendingCode = "", const std::string& altCodeSet = "") {
  EntityMarks marks;
  marks.station = station;
  marks.initials = initials;
  marks.pendingCode = pendingCode;
  marks.altCodeSet = altCodeSet;
  return marks;
}

// Keys of a first start without an entity: the error box of the empty entity id, then the
// selection form on drive C with its (empty) list.
const std::string kPastTheMissingEntity = "Enter Enter";
// Keys from the menu bar to the deletion of entities (Entity, Delete Entities), the drive
// accepted and the list shown.
const std::string kToDeletion = "A-E d Enter";

TEST_F(ShellEntityTest, TwoWorkstationsMeetOnTheInUseMark) {
  // 01 creates ACME01 from the selection and stays in the menu with it.
  tbtest::RunResult run = Run("01", kPastTheMissingEntity + " \"ACME01\" F5 F5");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  ASSERT_TRUE(EntityExists("ACME01"));
  EXPECT_EQ(ReadMisc("ACME01").station + ReadMisc("ACME01").initials, "01DEM");
  EXPECT_EQ(ControlField("01", SysField::EntityId), "ACME01");

  // 02 starts on ACME01 and is asked whether to take it over.
  Control("02", {{SysField::EntityId, "ACME01"}});
  run = Run("02", "");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_TRUE(tbtest::Screen("02").contains(
      "Entity file in use by workstation 01 and operator DEM, proceed?"))
      << tbtest::Screen("02").dump();

  // "N" (Cancel): the mark stays 01's and the selection is shown.
  Control("02", {{SysField::EntityId, "ACME01"}});
  run = Run("02", "Enter");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_TRUE(tbtest::Screen("02").contains("Select Entity")) << tbtest::Screen("02").dump();
  EXPECT_EQ(ReadMisc("ACME01").station + ReadMisc("ACME01").initials, "01DEM");

  // "Y" (OK): 02 takes it over and comes to the menu.
  Control("02", {{SysField::EntityId, "ACME01"}});
  run = Run("02", "Tab Enter");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_EQ(ReadMisc("ACME01").station + ReadMisc("ACME01").initials, "02BOB");
  EXPECT_TRUE(tbtest::Screen("02").contains("Entity  Import  Print"))
      << tbtest::Screen("02").dump();

  // Leaving the menu and confirming the exit question clears the mark.
  Control("02", {{SysField::EntityId, "ACME01"}});
  run = Run("02", "Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadMisc("ACME01").station + ReadMisc("ACME01").initials, "     ");
}

// Whenever the current entity changes or stays after a cancel, exactly the current entity carries
// this workstation's mark. A new entity made from the menu is selected again once its entity
// information step chained back (its federal id is still 0).
TEST_F(ShellEntityTest, OnlyTheCurrentEntityCarriesThisWorkstationsMark) {
  const std::string create = "A-E c Enter \"NEW001\" F5";
  struct Case {
    std::string keys;
    int exitCode;
    std::string acme, fresh;  // the marks of ACME01 and NEW001 afterwards
    std::string current;      // field 8
  };
  const std::vector<Case> cases = {
      {"A-E s Esc", kWaitsForAKey, "01DEM", "", "ACME01"},  // Select Entity left with Esc
      {"A-E c Esc", kWaitsForAKey, "01DEM", "", "ACME01"},  // Create New Entity left with Esc
      {create, kWaitsForAKey, "     ", "01DEM", "NEW001"},  // the selection after the new one
      {create + " Esc", 0, "     ", "     ", "NEW001"},     // left with Esc: the shell ends
      {create + " Enter Up F5", kWaitsForAKey, "01DEM", "     ", "ACME01"},  // back to ACME01
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::remove(tree.hostPath("C:\\TB\\DATA\\KVNEW001.MST").c_str());
    std::remove(tree.hostPath("C:\\TB\\DATA\\KVACME01.MST").c_str());
    InstallEntity("ACME01", Marks("", ""));
    Control("01", {{SysField::EntityId, "ACME01"}});
    tbtest::RunResult run = Run("01", c.keys);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err << tbtest::Screen().dump();
    EXPECT_EQ(ReadMisc("ACME01").station + ReadMisc("ACME01").initials, c.acme);
    if (!c.fresh.empty()) {
      ASSERT_TRUE(EntityExists("NEW001")) << tbtest::Screen().dump();
      EXPECT_EQ(ReadMisc("NEW001").station + ReadMisc("NEW001").initials, c.fresh);
    }
    EXPECT_EQ(ControlField("01", SysField::EntityId), c.current);
  }
}

// The entity information program is not installed: its stand-in's line goes on the suite's screen,
// never behind it on the terminal, where the user would find it after the suite ended.
TEST_F(ShellEntityTest, NothingAProgramPrintsIsLeftOnTheTerminal) {
  if (!tbtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  tree.installProgram("notinstalled", "C:\\TB\\KVENTINF.EXE");
  InstallEntity("ACME01", Marks("", ""));
  Control("01", {{SysField::EntityId, "ACME01"}});
  const std::string exitFile = tree.root() + "/exit.txt";
  tbtest::TmuxPane pane(tree.root(), "env -u TB_CONSOLE -u TB_KEYS -u TB_STDOUT " +
                                         tbtest::BinPath("tallybook") + "; echo $? > " + exitFile +
                                         "; sleep 60");
  // Two new entities, each followed by its information step; the second selection is left with
  // Esc, which ends the shell.
  for (const char* id : {"NEW001", "NEW002"}) {
    ASSERT_TRUE(pane.WaitToShow("Entity  Import")) << pane.Run("capture-pane -p");
    for (const std::string key : {"M-e", "c", "Enter", id, "F5"}) pane.Send(key);
    ASSERT_TRUE(pane.WaitToShow("Select Entity")) << pane.Run("capture-pane -p");
    pane.Send(std::string(id) == "NEW001" ? "F5" : "Escape");
  }
  ASSERT_TRUE(tbtest::WaitFor([&] { return !tbtest::ReadHostFile(exitFile).empty(); }));
  EXPECT_TRUE(EntityExists("NEW002"));
  EXPECT_FALSE(pane.Shows("not installed")) << pane.Run("capture-pane -p");
}

// Takes the misc record out of an entity file, as a damaged file may have lost it.
void RemoveMiscRecord(const std::string& id) {
  tbentityshell::detail::Begin();
  DataFileHandle handle;
  ASSERT_EQ(OpenCloseEntity(0, handle, "C:\\TB\\DATA\\KV" + id + ".MST", 0), 0);
  MiscRecord misc;
  ASSERT_EQ(GetEntityMP(handle, misc), 0);
  ASSERT_EQ(WriteDataRecord(handle, btr::kOpDelete, misc), 0);
  OpenCloseEntity(1, handle, "", 0);
  tbentityshell::detail::End();
}

TEST_F(ShellEntityTest, AnEntityThatCannotBeReadIsReportedWithItsStatus) {
  InstallEntity("NOMISC");
  RemoveMiscRecord("NOMISC");
  struct Case {
    std::string id, message;
  };
  const std::vector<Case> cases = {
      {"NOMISC", "Error 19004 occurred accessing the Entity data file for NOMISC"},
      {"NONE01", "Error 19012 occurred accessing the Entity data file for NONE01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Control("01", {{SysField::EntityId, c.id}});
    tbtest::RunResult run = Run("01", "");
    ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
    EXPECT_TRUE(tbtest::Screen().contains(c.message)) << tbtest::Screen().dump();
  }
}

TEST_F(ShellEntityTest, APendingCopyCodeQueuesTheBalanceCheck) {
  tree.installProgram(RECOVERY_PROBE, "C:\\TB\\KVULRECV.EXE");
  InstallEntity("ACME01", Marks("", "", "P"));

  // Selected from the list: the message, and the check on the stack above the menu.
  Run("01", kPastTheMissingEntity + " F5");
  EXPECT_NE(Trace("01").find("Checking Account Balances after Copy"), std::string::npos)
      << Trace("01");
  std::string stack;
  for (int field = SysField::ProcessStack; field <= SysField::ProcessStackLast; ++field)
    stack += ControlField("01", field).substr(0, 6) + "|";
  EXPECT_NE(stack.find(" 210FT"), std::string::npos) << stack;

  // Opened at the first start: the check runs before the menu, and the shell goes on after it.
  // (The stand-in of the check blanks the pending code, as the real one does.)
  Control("01", {{SysField::EntityId, "ACME01"}});
  tree.writeFile("C:\\TB\\DATA\\WKDSPM01.TMP", "");
  tbtest::RunResult run = Run("01", "Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Trace("01").find("Checking Account Balances after Copy"), std::string::npos);
  // The check ran (through the call program) and the shell came back to its menu.
  EXPECT_EQ(tree.readFile("C:\\TB\\RECOVERY.LOG"), "ACME01: pending P\r\n");
  EXPECT_NE(Trace("01").find("Last Proc/ZRETCODE 1CP/-1"), std::string::npos) << Trace("01");
  EXPECT_EQ(ReadMisc("ACME01").pendingCode, " ");
}

// How often the recovery ran, by what it left: the killed stand-in's lines in RECOVERY.LOG, or the
// real recovery's note in the run's standard error that its key script was used up.
size_t RecoveryRuns(const std::string& left) {
  size_t runs = 0;
  for (const std::string& line : tbtest::TextLines(left))
    if (line == "ran" || line.starts_with("KVULRECV.EXE: the key script")) ++runs;
  return runs;
}

// A recovery that cannot finish (its key script used up, or killed) leaves the pending code, for
// which the shell queues the recovery again at each start: the call program ends the run with the
// recovery's exit code instead of returning to the shell, and the start loop ends, both at a first
// start and on a return to a recovery queued above the menu (as after an import whose engine
// died), where the shell would otherwise run the recovery again at once, round after round. The
// next session runs the recovery once more and goes on after it.
TEST_F(ShellEntityTest, ARecoveryThatCannotFinishEndsTheRunInsteadOfComingRoundAgain) {
  const std::string killed = tree.root() + "/killed-recovery";
  tbtest::WriteHostFile(killed, "#!/bin/sh\necho ran >> RECOVERY.LOG\nkill -KILL $$\n");
  ASSERT_EQ(chmod(killed.c_str(), 0755), 0);
  const tbtest::ControlFields firstStart = {{SysField::EntityId, "ACME01"}};
  tbtest::ControlFields aboveTheMenu = firstStart;
  const char* stack[] = {"   2BP 5 5", " 111BT", " 208BT", "   1CP", " 210FT"};
  for (int k = 0; k < 5; ++k) aboveTheMenu[SysField::ProcessStack + k] = stack[k];
  aboveTheMenu[SysField::CurrentProcess] = " 210";
  aboveTheMenu[SysField::EntityEin] = "123456789";
  struct Case {
    const char* what;
    const tbtest::ControlFields& control;
    std::string program;
    int exitCode;
  } cases[] = {
      {"first start, waits for a key", firstStart, tbtest::BinPath("KVULRECV"), kWaitsForAKey},
      {"first start, killed", firstStart, killed, 128 + SIGKILL},
      {"above the menu, waits for a key", aboveTheMenu, tbtest::BinPath("KVULRECV"), kWaitsForAKey},
      {"above the menu, killed", aboveTheMenu, killed, 128 + SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.installProgram(c.program, "C:\\TB\\KVULRECV.EXE");
    std::remove(tree.hostPath("C:\\TB\\DATA\\KVACME01.MST").c_str());
    InstallEntity("ACME01", Marks("01", "DEM", "1"));
    Control("01", c.control);
    std::remove(tree.hostPath("C:\\TB\\RECOVERY.LOG").c_str());
    tbtest::RunResult run = Run("01", "", 20);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.substr(0, 2000);
    EXPECT_EQ(RecoveryRuns(c.program == killed ? tree.readFile("C:\\TB\\RECOVERY.LOG") : run.err),
              1);
    EXPECT_EQ(ReadMisc("ACME01").pendingCode, "1");
  }
  tree.installProgram(RECOVERY_PROBE, "C:\\TB\\KVULRECV.EXE");
  tbtest::RunResult run = Run("01", "Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(tree.readFile("C:\\TB\\RECOVERY.LOG"), "ran\nACME01: pending 1\r\n");
  EXPECT_EQ(ReadMisc("ACME01").pendingCode, " ");
}

TEST_F(ShellEntityTest, DeletingTheCurrentEntityWithItsSetAsksForANewSelection) {
  InstallEntity("ACME01", Marks("01", "DEM", "", "SET001"));
  InstallAltCodeSet("SET001");
  Control("01", {{SysField::EntityId, "ACME01"}});
  // Mark the one entity, accept, OK to the warning, OK to the set.
  tbtest::RunResult run = Run("01", kToDeletion + " Enter F5 Tab Enter Tab Enter");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_FALSE(EntityExists("ACME01"));
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\KFSET001.ALT"));
  EXPECT_TRUE(tbtest::Screen().contains("Select Entity")) << tbtest::Screen().dump();

  // Cancelling that selection and confirming the exit question ends the shell, no entity current.
  Control("01", {{SysField::EntityId, "ACME01"}});
  InstallEntity("ACME01");
  run = Run("01", kToDeletion + " Enter F5 Tab Enter Esc Tab Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(EntityExists("ACME01"));
  EXPECT_EQ(ControlField("01", SysField::EntityId), "");
}

TEST_F(ShellEntityTest, AnEntityAnotherWorkstationUsesIsDeletedOnlyWhenTheUserSaysSo) {
  InstallEntity("MINE01");
  InstallEntity("BUSY01", Marks("02", "BOB"));
  Control("01", {{SysField::EntityId, "MINE01"}});
  // BUSY01 is first in the list: marked, accepted, OK to the warning.
  const std::string keys = kToDeletion + " Enter F5 Tab Enter";
  tbtest::RunResult run = Run("01", keys);
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_TRUE(tbtest::Screen().contains("in use by workstation 02 and operator BOB"))
      << tbtest::Screen().dump();

  Control("01", {{SysField::EntityId, "MINE01"}});
  run = Run("01", keys + " Enter");  // Cancel: keep it
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_TRUE(EntityExists("BUSY01"));
  EXPECT_TRUE(EntityExists("MINE01"));
}

TEST_F(ShellEntityTest, ASetStaysWhenItsEntityCannotBeDeleted) {
  InstallEntity("MINE01");
  InstallEntity("OLD001", Marks("", "", "", "SET001"));
  InstallAltCodeSet("SET001");
  ASSERT_EQ(chmod(tree.hostPath("C:\\TB\\DATA\\KVOLD001.MST").c_str(), 0444), 0);
  Control("01", {{SysField::EntityId, "MINE01"}});
  // OLD001 is second in the list: marked, accepted, OK to the warning, OK to the set.
  tbtest::RunResult run = Run("01", kToDeletion + " Down Enter F5 Tab Enter Tab Enter");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_TRUE(EntityExists("OLD001"));
  EXPECT_TRUE(tree.exists("C:\\TB\\DATA\\KFSET001.ALT"));
}

TEST_F(ShellEntityTest, CreationAskedForWithoutAnIdMakesNoFile) {
  Control("01", {{SysField::CreateEntityAtStart, "X"}});
  tbtest::RunResult run = Run("01", "");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\KV.MST"));
  EXPECT_EQ(ControlField("01", SysField::CreateEntityAtStart), "");
  EXPECT_TRUE(tbtest::Screen().contains("Select Entity")) << tbtest::Screen().dump();
}

TEST_F(ShellEntityTest, CreationAskedForAtTheFirstStartMakesTheEntityCurrent) {
  Control("01", {{SysField::CreateEntityAtStart, "X"}, {SysField::EntityId, "NEW001"}});
  tbtest::RunResult run = Run("01", "");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_TRUE(EntityExists("NEW001"));
  EXPECT_EQ(ReadMisc("NEW001").station + ReadMisc("NEW001").initials, "01DEM");
  EXPECT_EQ(ControlField("01", SysField::CreateEntityAtStart), "");
}

}  // namespace
