// Program resolution, run and wait, chains with their hand-over, runs with nothing shared, and
// files written anew by programs whose disk fills up.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform_btrieve/btr_test_support.h"
#include "tests/platform_exec/exec_test_support.h"

namespace {

TEST_F(ExecTest, ResolvesExtensionsCurrentDirectoryThenDosPath) {
  for (const char* name :
       {"C:\\TB\\A.COM", "C:\\TB\\A.EXE", "C:\\TB\\B.BAT", "C:\\BIN\\C.EXE", "C:\\BIN\\A.EXE"})
    tree.writeFile(name, "x");
  tree.setEnv("PATH", "/usr/bin:/bin;C:\\BIN");
  ASSERT_EQ(dos::ChangeDirectory("C:\\TB"), 0);
  const std::string tb = tree.driveDir('C') + "/TB/", bin = tree.driveDir('C') + "/BIN/";
  struct Case {
    const char* command;
    int rc;
    std::string host;
  } cases[] = {
      {"A", 0, tb + "A.COM"},
      {"a.exe /X", 0, tb + "A.EXE"},
      {"B", 0, tb + "B.BAT"},
      {"C ARG", 0, bin + "C.EXE"},
      {"c:\\bin\\a", 0, bin + "A.EXE"},
      {"..\\BIN\\C.EXE", 0, bin + "C.EXE"},
      {"D", dos::kFileNotFound, ""},
      {"A.TXT", dos::kFileNotFound, ""},
      {"C:\\TB\\C", dos::kFileNotFound, ""},
  };
  for (const auto& c : cases) {
    std::string host;
    EXPECT_EQ(exec::ResolveProgram(c.command, host), c.rc) << c.command;
    if (c.rc == 0) {
      EXPECT_EQ(host, c.host) << c.command;
    }
  }
}

TEST_F(ExecTest, RunAndWaitReturnsTheExitCode) {
  ASSERT_EQ(dos::ChangeDirectory("C:\\TB"), 0);
  tree.writeFile("C:\\TB\\RUN.BAT", "@ECHO OFF\r\nPROBE EXIT 5\r\n");
  struct Case {
    const char* command;
    int rc;
    int exitCode;
  } cases[] = {
      {"C:\\TB\\PROBE.EXE EXIT 7", 0, 7},
      {"probe EXIT 0", 0, 0},
      {"RUN", 0, 5},
      {"NOSUCH.EXE", dos::kFileNotFound, 0},
      {"C:\\BTRIEVE.EXE /M:15 >NUL", 0, 0},
  };
  for (const auto& c : cases) {
    int exitCode = -1;
    EXPECT_EQ(exec::RunAndWait(c.command, exitCode), c.rc) << c.command;
    EXPECT_EQ(exitCode, c.exitCode) << c.command;
  }
  int exitCode = -1;
  ASSERT_EQ(exec::RunAndWait("PROBE ECHO to a file >C:\\OUT.TXT", exitCode), 0);
  EXPECT_EQ(tree.readFile("C:\\OUT.TXT"), "to a file\n");
}

TEST_F(ExecTest, ProgramStartsInTheDirectoryItWasStartedIn) {
  tree.addDrive('D');
  tree.makeDir("C:\\TB\\DATA");
  tree.makeDir("D:\\WORK");
  EXPECT_EQ(probe({"CWD"}, "C:\\TB\\DATA").out, "C:\\TB\\DATA D=\\\n");
  EXPECT_EQ(tree.run(TB_PROBE, {"CWD"}, tree.root()).out, "C:\\ D=\\\n");  // outside every drive
  // A child started from here inherits the current directories of every drive.
  ASSERT_EQ(dos::ChangeDirectory("D:\\WORK"), 0);
  ASSERT_EQ(dos::ChangeDirectory("C:\\TB\\DATA"), 0);
  int exitCode = -1;
  ASSERT_EQ(exec::RunAndWait("C:\\TB\\PROBE.EXE CWD >C:\\CWD.TXT", exitCode), 0);
  EXPECT_EQ(tree.readFile("C:\\CWD.TXT"), "C:\\TB\\DATA D=\\WORK\n");
  EXPECT_EQ(probe({"TAIL", " a", "b  "}).out, "[TAIL  A B]\n");  // COMMAND$
}

TEST_F(ExecTest, ChainHandsOverMemoryTextsAndOpenFile) {
  tree.writeFile("C:\\DATA.TXT", "line one\r\nline two\r\n");
  tbtest::RunResult r = probe({"CHAIN", "C:\\TB\\PROBE.EXE", "REPORT"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(tree.readFile("C:\\REPORT.TXT"),
            "chained=1|C:\\TB\\PROBE.EXE MARK|ECHO called >NUL|C:\\TB\\PROBE.EXE REPORT|START|"
            "CHANGED   |3|0:line two|C:\\DATA.TXT|1\r\n");
}

TEST_F(ExecTest, RunReplacingSharesNothing) {
  tree.writeFile("C:\\DATA.TXT", "line one\r\nline two\r\n");
  tbtest::RunResult r = probe({"REPLACE", "C:\\TB\\PROBE.EXE", "REPORT"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  // No hand-over: a fresh control record, no texts, and file 3 is not open (52).
  EXPECT_EQ(tree.readFile("C:\\REPORT.TXT"),
            "chained=0||||" + std::string(10, '\0') + "|0|52:||0\r\n");
  EXPECT_EQ(probe({"REPLACE", "PROBE", "EXIT", "6"}).exitCode, 6);  // the new program's exit code
}

TEST_F(ExecTest, CallProgramCarriesOutTheCommandAndChainsBack) {
  tree.writeFile("C:\\DATA.TXT", "line one\r\nline two\r\n");
  tree.installProgram("ZHSYCALL", "C:\\TB\\ZHSYCALL.EXE");
  tbtest::RunResult r = probe({"CHAIN", "ZHSYCALL.EXE"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");  // "ECHO called >NUL" went nowhere
  EXPECT_EQ(tree.readFile("C:\\TB\\COUNT.TXT"), "mark\r\n");
  std::string report = tree.readFile("C:\\REPORT.TXT");
  EXPECT_EQ(report.substr(0, 10), "chained=1|");
  EXPECT_NE(report.find("|CHANGED   |3|0:line two|C:\\DATA.TXT|"), std::string::npos) << report;
}

TEST_F(ExecTest, NotInstalledProgramSaysSoAndReturns) {
  tree.writeFile("C:\\DATA.TXT", "line one\r\nline two\r\n");
  tree.installProgram("notinstalled", "C:\\TB\\QXSYMENU.EXE");
  tbtest::RunResult alone = tree.run(tree.hostPath("C:\\TB\\QXSYMENU.EXE"), {}, "C:\\TB");
  EXPECT_EQ(alone.exitCode, 0);
  EXPECT_EQ(alone.out, "QXSYMENU.EXE is not installed on this workstation.\n");
  tbtest::RunResult chained = probe({"CHAIN", "C:\\TB\\QXSYMENU.EXE"});
  EXPECT_EQ(chained.exitCode, 0) << chained.err;
  EXPECT_NE(tree.readFile("C:\\REPORT.TXT").find("0:line two"), std::string::npos);
}

TEST_F(ExecTest, FailedReplacementKeepsTheProgramGoing) {
  tree.writeFile("C:\\TB\\BROKEN.EXE", "not a program");  // runnable bit, unknown format
  std::filesystem::permissions(tree.hostPath("C:\\TB\\BROKEN.EXE"),
                               std::filesystem::perms::owner_all);
  tbtest::RunResult r = probe({"HOOKCHAIN", "C:\\TB\\BROKEN.EXE"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("chain returned "), std::string::npos);
  EXPECT_EQ(r.out.find("chain returned 0"), std::string::npos);
  // The end hooks ran before the attempt and, re-armed, once more at the real end.
  EXPECT_EQ(tree.readFile("C:\\HOOK.TXT"), "hook\r\nhook\r\n");
  tbtest::RunResult missing = probe({"HOOKCHAIN", "C:\\TB\\NONE.EXE"});
  EXPECT_NE(missing.out.find("chain returned 53"), std::string::npos);
}

// Every way of writing a file anew, in a program whose disk fills up part way (the size limit of
// `ulimit -f`): the program is told (61, a full disk), and the old file stays whole in its place
// whatever the program does next (closes the file, ends, chains), with nothing left beside it.
TEST_F(ExecTest, AFullDiskNeverPutsACutOffFileInTheOldOnesPlace) {
  tree.writeFile("C:\\OLD.TXT", "old contents\r\n");
  tree.writeFile("C:\\BIG.TXT", std::string(200000, 'b'));
  btr::SetNameMode(btr::NameMode::kDos);
  ASSERT_EQ(btrtest::File::Create("C:\\OLD.BTV", btrtest::Spec(8, 1, {{1, 4, 0}})), 0);
  btrtest::File file;
  ASSERT_EQ(file.Open("C:\\OLD.BTV"), 0);
  ASSERT_EQ(file.Insert("AAAAaaaa", 0), 0);
  ASSERT_EQ(file.Close(), 0);
  btr::SetNameMode(btr::NameMode::kHost);
  struct Case {
    const char* how;
    std::vector<std::string> args;  // of the probe, after the size limit
    const char* said;
  } cases[] = {
      {"written anew and closed", {"FILL", "C:\\OLD.TXT", "CLOSE"}, "write 61\nclose 61\n"},
      {"written anew, then the program ends", {"FILL", "C:\\OLD.TXT", "END"}, "write 61\n"},
      {"written anew, then the program chains",
       {"FILL", "C:\\OLD.TXT", "CHAIN"},
       "write 61\nopen 0\n"},
      {"a copy", {"COMMAND", "COPY", "C:\\BIG.TXT", "C:\\OLD.TXT"}, "Insufficient disk space\n"},
      {"a batch file's redirection",
       {"COMMAND", "TYPE", "C:\\BIG.TXT", ">C:\\OLD.TXT"},
       "Insufficient disk space\n"},
      {"a batch file's redirection of a program's output",
       {"COMMAND", "C:\\TB\\PROBE.EXE", "FLOOD", ">C:\\OLD.TXT"},
       "Insufficient disk space\n"},
      {"a record-manager file made again", {"CREATE", "C:\\OLD.BTV"}, "create 25\n"},
  };
  const auto before = Entries(tree.driveDir('C'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    tree.writeFile("C:\\OLD.TXT", "old contents\r\n");  // as it was, whatever a row did to it
    std::vector<std::string> args = {"LIMIT", "12288"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    tbtest::RunResult r = probe(args);
    EXPECT_EQ(r.out, c.said) << "exit code " << r.exitCode << ": " << r.err;
    std::string old = tree.readFile("C:\\OLD.TXT");
    EXPECT_TRUE(old == "old contents\r\n") << old.size() << " bytes";
    EXPECT_EQ(Entries(tree.driveDir('C')), before);  // the record-manager file too, nothing beside
  }
}

}  // namespace
