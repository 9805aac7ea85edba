// The start loop `tallybook` and the start-up check of the drive map.
#include <filesystem>
#include <string>

#include "tests/platform_exec/exec_test_support.h"

namespace {

// Runs the start loop and the drive map printer as real processes on a temporary drive tree, and
// judges them by exit code, output and the files they leave. The probe, installed as KVSYMENU.EXE,
// plays the shell: its first run leaves a batch file and its second returns 7, which ends the
// loop. Environment changes made through the tree last from one run to the next within a test.
TEST_F(ExecTest, StartLoopRunsTheBatchFileTheShellLeavesAndStartsItAgain) {
  tree.installProgram(TB_PROBE, "C:\\TB\\KVSYMENU.EXE");
  tbtest::RunResult r = tree.run("tallybook", {}, "C:\\");
  EXPECT_EQ(r.exitCode, 7) << r.err;  // the exit code of the shell's last run
  // The batch file's last line runs the probe with MARK, so a mark between two shell lines shows
  // that the batch ran after the first shell and before the second.
  EXPECT_EQ(tree.readFile("C:\\TB\\COUNT.TXT"), "shell\r\nmark\r\nshell\r\n");
  EXPECT_FALSE(tree.exists("C:\\TB\\CALL01.BAT"));
  EXPECT_EQ(r.out, "shown\n");
}

TEST_F(ExecTest, StartLoopTakesWorkstationAndProgramDirectory) {
  tree.installProgram(TB_PROBE, "C:\\APP\\KVSYMENU.EXE");
  // An empty value unsets WSID, so the mark line below appears only if the shell's CALL file name
  // and the one the loop looks for still agree.
  tree.setEnv("WSID", "");
  tree.setEnv("TB_PROGDIR", "C:\\APP");
  tbtest::RunResult r = tree.run("tallybook");
  EXPECT_EQ(r.exitCode, 7) << r.err;
  EXPECT_EQ(tree.readFile("C:\\TB\\COUNT.TXT"), "shell\r\nmark\r\nshell\r\n");  // WSID 01
  tbtest::RunResult missing = tree.run("tallybook", {"--programs", "C:\\NONE"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("C:\\NONE does not exist"), std::string::npos) << missing.err;
  tbtest::RunResult setup = tree.run("tallybook", {"--programs", "c:\\new\\progs", "--setup"});
  EXPECT_EQ(setup.exitCode, 0) << setup.err;
  EXPECT_EQ(setup.out, tree.driveDir('C') + "/NEW/PROGS\n");
}

TEST_F(ExecTest, EachRunStartsInTheModeOfTheAdapterTheBiosAnswersAs) {
  // The cursor-home utility as the shell: its exit code is the video mode it found.
  tree.installProgram("curhome", "C:\\TB\\KVSYMENU.EXE");
  // Coming back to mda between other adapters shows that a run takes its mode from the adapter and
  // not from the run before.
  for (const char* adapter : {"", "mda", "vga", "mda", "cga"}) {
    tree.setEnv("TB_ADAPTER", adapter);
    EXPECT_EQ(tree.run("tallybook").exitCode, std::string(adapter) == "mda" ? 7 : 3) << adapter;
  }
  tree.setEnv("TB_ADAPTER", "");
}

TEST_F(ExecTest, BadDriveMapStopsBeforeAnythingIsMade) {
  const std::string missing = tree.root() + "/nowhere";
  struct Case {
    std::string mapText;
    std::string mention;
  } cases[] = {
      {"C=" + tree.driveDir('C') + ";1=" + tree.root(), "\"1\" in entry \"1=" + tree.root()},
      {"C=" + missing, "drive C: maps to a missing directory " + missing},
      {"C:" + tree.driveDir('C'), "entry \"C:" + tree.driveDir('C') + "\" is not of the form"},
  };
  for (const auto& c : cases) {
    tree.setEnv("TB_DRIVES", c.mapText);
    for (const char* program : {"tallybook", "drivemap"}) {
      tbtest::RunResult r = tree.run(program, {}, tree.root());
      EXPECT_EQ(r.exitCode, dos::kDriveMapExitCode) << program << " " << c.mapText;
      EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(tree.root() + "/data/tallybook"));
}

TEST_F(ExecTest, DefaultDriveCIsMadeOnFirstUse) {
  tree.setEnv("TB_DRIVES", "");
  tbtest::RunResult r = tree.run("drivemap", {}, tree.root());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The fixture points XDG_DATA_HOME at the tree's data directory, so the default drive lands
  // inside the tree.
  const std::string c = tree.root() + "/data/tallybook/C";
  EXPECT_TRUE(std::filesystem::is_directory(c));
  EXPECT_NE(r.out.find("C:   fixed      " + c), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Current directory: C:\\"), std::string::npos) << r.out;
}

}  // namespace
