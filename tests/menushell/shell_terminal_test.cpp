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

bool PaneShows(const tbtest::TmuxPane& pane, const std::string& text) {
  for (const std::string& row : pane.Capture())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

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
  auto waitFor = [&](const std::string& text) {
    return tbtest::WaitFor([&] { return PaneShows(pane, text); });
  };
  const std::string notice = "needs a terminal of 80 x 25 characters";
  ASSERT_TRUE(waitFor(notice)) << pane.Run("capture-pane -p");
  EXPECT_TRUE(PaneShows(pane, "this one has 70 x 20")) << pane.Run("capture-pane -p");
  EXPECT_FALSE(PaneShows(pane, "Entity  Import")) << "no clipped screen";

  // Resized to the screen's size: the menu with its context line and key labels.
  pane.Resize(80, 25);
  ASSERT_TRUE(waitFor("Entity  Import")) << pane.Run("capture-pane -p");
  EXPECT_TRUE(PaneShows(pane, "Entity: C:ACME01"));
  EXPECT_TRUE(PaneShows(pane, "F1=Help"));
  EXPECT_FALSE(PaneShows(pane, notice));

  // Too small again, in rows alone: the notice comes back with what the terminal has now.
  pane.Resize(80, 24);
  ASSERT_TRUE(waitFor("this one has 80 x 24")) << pane.Run("capture-pane -p");
}

}  // namespace
