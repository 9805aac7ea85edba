// Diskette swaps on the real terminal under tmux: the workstation boots from a diskette in the
// drive that holds release diskette 1, so the installer asks for the boot diskette, waits while
// the drive is empty, takes COMMAND.COM, MODE and CONFIG.SYS from it and asks for the release
// diskette again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/install_fixture.h"
#include "tests/support/tmux.h"

namespace {

namespace fs = std::filesystem;

bool PaneShows(const tbtest::TmuxPane& pane, const std::string& text) {
  for (const std::string& row : pane.Capture())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

using InstallerSwaps = tbinst::InstallerTest;

TEST_F(InstallerSwaps, BootDisketteAndReleaseDisketteShareDriveA) {
  if (!tbtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::string driveA = tree.driveDir('A'), release = tree.root() + "/release",
              boot = tree.root() + "/boot", exitFile = tree.root() + "/exit.txt";
  fs::copy(tbinst::ImageDir("BOOT"), boot, fs::copy_options::recursive);
  tbtest::TmuxPane pane(tree.root(), "env -u TB_CONSOLE -u TB_KEYS " + tbtest::BinPath("ZHYLRCFG") +
                                         " ACC; echo $? > " + exitFile + "; sleep 60");
  auto waitFor = [&](const std::string& text) {
    return tbtest::WaitFor([&] { return PaneShows(pane, text); });
  };
  ASSERT_TRUE(waitFor("Is this Workstation Part of a Network?")) << pane.Run("capture-pane -p");
  for (const char* key : {"N", "Enter", "Y", "Enter", "A", "F5"}) pane.Send(key);

  // Boot diskette and release diskette share drive A: the boot diskette is asked for.
  ASSERT_TRUE(waitFor("Insert Your BOOT Diskette into Drive A:")) << pane.Run("capture-pane -p");
  EXPECT_TRUE(PaneShows(pane, "Remove Your VOL001 Release Diskette from Drive A:"));
  // The release diskette taken out, the empty drive is not ready: the prompt comes again.
  fs::rename(driveA, release);
  pane.Send("Enter");
  ASSERT_TRUE(waitFor("Insert Your BOOT Diskette into Drive A:")) << pane.Run("capture-pane -p");
  EXPECT_FALSE(PaneShows(pane, "Abort"));
  fs::rename(boot, driveA);
  pane.Send("Enter");

  // The boot diskette's CONFIG.SYS needs more file handles.
  ASSERT_TRUE(waitFor("Do you want to update the CONFIG.SYS now?")) << pane.Run("capture-pane -p");
  pane.Send("Enter");

  // COMMAND.COM and MODE taken from it, release diskette 1 is asked for again.
  ASSERT_TRUE(waitFor("Insert Your VOL001 Release Diskette into Drive A:"))
      << pane.Run("capture-pane -p");
  EXPECT_TRUE(PaneShows(pane, "Remove Your BOOT Diskette from Drive A"));
  fs::rename(driveA, boot);
  fs::rename(release, driveA);
  pane.Send("Enter");

  ASSERT_TRUE(waitFor("Configuration Completed")) << pane.Run("capture-pane -p");
  pane.Send("Enter");
  ASSERT_TRUE(tbtest::WaitFor([&] { return !tbtest::ReadHostFile(exitFile).empty(); }));
  EXPECT_EQ(tbtest::ReadHostFile(exitFile), "0\n");

  EXPECT_EQ(tbtest::ReadHostFile(boot + "/CONFIG.SYS"),
            "DEVICE=A:\\HIMEM.SYS\r\nBUFFERS=20\r\nFILES=20\r\n");
  std::string commandCom = tbtest::ReadHostFile(boot + "/COMMAND.COM");
  std::string modeCom = tbtest::ReadHostFile(boot + "/MODE.COM");
  EXPECT_EQ(File("C:\\COMMAND.COM"), commandCom);
  for (const char* dir : {"C:\\VUZEVI\\KVTB\\", "C:\\VUZEVI\\"}) {
    EXPECT_EQ(File(std::string(dir) + "COMMAND.COM"), commandCom) << dir;
    EXPECT_EQ(File(std::string(dir) + "MODE.COM"), modeCom) << dir;
  }
  EXPECT_TRUE(Exists("C:\\VUZEVI\\REBOOT.VOR"));
  EXPECT_TRUE(Exists("C:\\VUZEVI\\KVTB\\VORNA.BAT"));  // from the release diskette again
  EXPECT_FALSE(Exists("C:\\CONFIG.SYS"));
}

}  // namespace
