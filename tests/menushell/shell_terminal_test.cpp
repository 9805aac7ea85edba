// The menu shell on a real terminal under tmux: a terminal smaller than the screen is told what
// size the suite needs, and the screen is drawn once the terminal is resized to it.
#include <gtest/gtest.h>

#include <string>

#include "library/SysCtlFields.h"
#include "tests/menushell_entity/entity_setup.h"
#include "tests/support/dos_tree.h"
#include "tests/support/tmux.h"
#include "tests/support/workstation.h"

namespace {

TEST(ShellOnTheTerminal, ATerminalTooSmallIsToldTheSizeTheSuiteNeeds) {
  if (!tbtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  tbtest::DosTree tree;
  tbtest::InstallWorkstation(tree, {{SysField::EntityId, "ACME01"}});
  tbentityshell::InstallEntity("ACME01");
  tbtest::InstallPrograms(tree, {"KVSYMENU"});
  tree.setEnv("TB_PROGDIR", "C:\\TB");
  tbtest::TmuxPane pane(
      tree.root(), "env -u TB_CONSOLE -u TB_KEYS " + tbtest::BinPath("tallybook") + "; sleep 60",
      70, 20);
  const std::string notice = "needs a terminal of 80 x 25 characters";
  ASSERT_TRUE(pane.WaitToShow(notice)) << pane.Run("capture-pane -p");
  EXPECT_TRUE(pane.Shows("this one has 70 x 20")) << pane.Run("capture-pane -p");
  EXPECT_FALSE(pane.Shows("Entity  Import")) << "no clipped screen";

  // Resized to the screen's size: the menu with its context line and key labels.
  pane.Resize(80, 25);
  ASSERT_TRUE(pane.WaitToShow("Entity  Import")) << pane.Run("capture-pane -p");
  EXPECT_TRUE(pane.Shows("Entity: C:ACME01"));
  EXPECT_TRUE(pane.Shows("F1=Help"));
  EXPECT_FALSE(pane.Shows(notice));

  // Too small again, in rows alone: the notice comes back with what the terminal has now.
  pane.Resize(80, 24);
  ASSERT_TRUE(pane.WaitToShow("this one has 80 x 24")) << pane.Run("capture-pane -p");
}

}  // namespace
