// Tracing as a program meets it: the trace level from TESTFLAG or field 12, the trace file and
// its filter, error lines, a trace file that cannot be written, and the trace prompt's keys.
// Each case runs the probe program as a process on a temporary drive tree.
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "library/ZHSTRING.h"
#include "platform/console/console.h"
#include "tests/library_core/core_fixture.h"
#include "tests/support/dos_tree.h"

namespace {

constexpr const char* kPrompt = "(H/S/F<str>/Q)";

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.makeDir("C:\\TMP");
    tree.setEnv("TMP", "C:\\TMP\\");
    Control({});
  }
  void Control(const std::map<int, std::string>& fields) {
    tree.writeFile("C:\\KVYLSC01", tbcore::ControlRecord(fields));
  }
  tbtest::RunResult Probe(const std::vector<std::string>& steps) {
    return tree.run(LIBPROBE_PATH, steps);
  }
  std::string TraceFile() const { return tree.readFile("C:\\TMP\\WKDSPM01.TMP"); }
  static std::string ScreenRow(int row) {
    con::ScreenImage image;
    if (con::ReadScreenImage("01", image) != 0) return {};
    return image.RowBytes(row - 1);
  }
  static int Prompts(const std::string& out) {
    int count = 0;
    for (size_t at = out.find(kPrompt); at != std::string::npos; at = out.find(kPrompt, at + 1))
      ++count;
    return count;
  }
  // Installs the probe as a program of drive C, for a chain to reach it.
  void InstallProbe(const std::string& dosName) {
    std::filesystem::copy_file(LIBPROBE_PATH, tree.hostPath(dosName));
  }
  tbtest::DosTree tree;
};

TEST_F(ProgramRun, LevelAndFilterDecideWhatReachesTheTraceFile) {
  const std::string all = "GX:OPEN A\r\nGX:CLOSE B\r\nDS:READY\r\n";
  struct Case {
    const char *testflag, *field12, *filter;
    int level;
    std::string file;
  } cases[] = {
      {"", "", "", 0, ""},
      {"1004", "", "", 1004, all},
      {"", "1004", "", 1004, all},   // field 12 when TESTFLAG is absent
      {"0", "1004", "", 1004, all},  // or 0
      {"14", "1004", "", 14, all},   // TESTFLAG first
      {"1000", "", "", 1000, ""},    // multiples of 10 never reach the hook
      {"20", "", "", 20, ""},
      {"1", "", "", 1, ""},
      {"1504", "", "OPEN", 1504, "GX:OPEN A\r\n"},
      // no lines about the trace file's own open; the program's closing of every file last
      {"1504", "", "", 1504, all + "GX:OCDOSFile:( 3)file=; 0;0; 0\r\n"},
      {"994", "", "", 994, all},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(tree.hostPath("C:\\TMP\\WKDSPM01.TMP"));
    tree.setEnv("TESTFLAG", c.testflag);
    tree.setEnv("TESTFILT", c.filter);
    Control({{12, c.field12}});
    auto r = Probe({"msg:OPEN A", "msg:CLOSE B", "status:READY"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("level=" + std::to_string(c.level) + " "), std::string::npos) << r.out;
    EXPECT_EQ(TraceFile(), c.file) << c.testflag << "/" << c.field12 << "/" << c.filter;
  }
}

TEST_F(ProgramRun, ErrorAndProcLinesFromLevel1000) {
  tree.setEnv("TESTFLAG", "1004");
  auto r = Probe({"moduletrace", "trap:53", "proctrap:61", "trap:0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::regex_match(TraceFile(),
                               std::regex("GX:Proc Trace:LIBPROBE Unused stack= [0-9]+\r\n"
                                          "GX:Error Trace, proc:LIBPROBE [0-9]+ 53\r\n"
                                          "GX:Error Trace, proc:LIBPROBE/Probe% [0-9]+ 61\r\n")))
      << TraceFile();
  EXPECT_EQ(ScreenRow(24).substr(1, 34), "ERROR TRACE, PROC:LIBPROBE/PROBE% ");

  std::filesystem::remove(tree.hostPath("C:\\TMP\\WKDSPM01.TMP"));
  tree.setEnv("TESTFLAG", "994");
  r = Probe({"trap:53", "msg:AFTER"});
  EXPECT_EQ(TraceFile(), "GX:AFTER\r\n");  // below 1000 an error is only recorded
}

TEST_F(ProgramRun, MemoryAndTimingLinesBeforeEachLine) {
  tree.setEnv("TESTFLAG", "1005");
  tree.setEnv("TB_EMS", "off");  // no expanded memory manager: the line ends with NoEMM
  ASSERT_EQ(Probe({"msg:HELLO"}).exitCode, 0);
  EXPECT_TRUE(std::regex_match(
      TraceFile(), std::regex(R"(\(1005\):\d+/\d+/\d+/\d+/\d+/\|NoEMM\r\nGX:HELLO\r\n)")))
      << TraceFile();
  std::filesystem::remove(tree.hostPath("C:\\TMP\\WKDSPM01.TMP"));
  tree.setEnv("TESTFLAG", "1006");
  ASSERT_EQ(Probe({"msg:HELLO", "msg:AGAIN"}).exitCode, 0);
  std::string time = R"(Time since last msg=[ -][0-9.E+-]+ TIMER= [0-9.E+]+\r\n)";
  EXPECT_TRUE(
      std::regex_match(TraceFile(), std::regex(time + "GX:HELLO\r\n" + time + "GX:AGAIN\r\n")))
      << TraceFile();
}

// The trace file's own failure must not trace itself again and again: it is reported once, on
// the status line, and the program goes on.
TEST_F(ProgramRun, TraceFileThatCannotBeOpenedIsReportedOnce) {
  tree.addDrive('D', "readonly");
  struct Case {
    const char *tmp, *report;
  } cases[] = {
      {"C:\\MISSING\\", "Trace file not written (error 76): C:\\MISSING\\WKDSPM01.TMP"},
      {"D:\\", "Trace file not written (error 70): D:\\WKDSPM01.TMP"},
  };
  for (const auto& c : cases) {
    tree.setEnv("TMP", c.tmp);
    tree.setEnv("TESTFLAG", "1004");
    auto r = Probe({"msg:ONE"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string row = ScreenRow(24), report = c.report;
    EXPECT_EQ(row.substr(79 - report.size()), report + " ") << row;  // ends in column 79

    r = Probe({"msg:ONE", "msg:TWO", "status:THREE"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ScreenRow(24), " TWO" + std::string(69, ' ') + " THREE ");  // not reported again
  }
}

TEST_F(ProgramRun, PromptKeys) {
  struct Case {
    const char* name;
    const char* keys;
    const char* filter;
    std::vector<std::string> steps;
    int prompts, level;
  } cases[] = {
      {"empty answer ends the prompt", "Enter", "", {"msg:ONE"}, 1, 1001},
      {"status lines stop too", "Enter", "", {"status:READY"}, 1, 1001},
      {"H lists and asks again", "\"h\" Enter Enter", "", {"msg:ONE"}, 2, 1001},
      {"a number is the new level", "\"1004\" Enter", "", {"msg:ONE", "msg:TWO"}, 1, 1004},
      {"F sets the filter",
       "\"f  X\" Enter Enter Enter",
       "",
       {"msg:ONE", "msg:TWO", "msg:SIX"},
       3,
       1001},
      {"F alone empties it", "\"F\" Enter Enter Enter", "ZZZ", {"msg:ZZZ", "msg:TWO"}, 3, 1001},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(tree.hostPath("C:\\TMP\\WKDSPM01.TMP"));
    tree.setEnv("TESTFLAG", "1001");
    tree.setEnv("TESTFILT", c.filter);
    tree.setKeys(c.keys);
    auto r = Probe(c.steps);
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(Prompts(r.out), c.prompts) << c.name << ": " << r.out;
    EXPECT_NE(r.out.find("level=" + std::to_string(c.level) + " "), std::string::npos) << c.name;
    EXPECT_NE(r.out.find(" 1001  (H/S/F<str>/Q)"), std::string::npos) << c.name;
  }
  EXPECT_EQ(TraceFile(), "");  // from the case that raised the level: nothing at 1001
}

TEST_F(ProgramRun, RaisedLevelWritesTheTraceFile) {
  tree.setEnv("TESTFLAG", "1001");
  tree.setKeys("\"1004\" Enter");
  ASSERT_EQ(Probe({"msg:ONE", "msg:TWO"}).exitCode, 0);
  EXPECT_EQ(TraceFile(), "GX:TWO\r\n");
}

TEST_F(ProgramRun, CtrlSStopsAtTheNextMessageOnLevel3) {
  tree.setEnv("TESTFLAG", "1003");
  tree.setKeys("");
  auto r = Probe({"msg:ONE", "msg:TWO"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Prompts(r.out), 0);

  tree.setKeys("C-s Enter");
  r = Probe({"msg:ONE", "msg:TWO"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Prompts(r.out), 1);
}

TEST_F(ProgramRun, QuitEndsOrChainsToTheReturnProgram) {
  tree.setEnv("TESTFLAG", "1001");
  tree.setKeys("\"Q\" Enter");
  auto r = Probe({"msg:ONE", "msg:NEVER"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("level="), std::string::npos);  // ended at once
  EXPECT_EQ(RTrimAll(ScreenRow(24)), " ONE");

  InstallProbe("C:\\LIBPROBE.EXE");
  tree.setKeys("\"q\" Enter Enter");
  r = Probe({"return:C:\\LIBPROBE.EXE msg:BACK", "msg:ONE", "msg:NEVER"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Prompts(r.out), 2);  // one in each program
  EXPECT_EQ(RTrimAll(ScreenRow(24)), " BACK");
}

// The screen's rows come from the DOS line count only on EGA and VGA with field 2 asking for it.
TEST_F(ProgramRun, FiftyRowScreenPutsTheMessageLineOnRow49) {
  tree.setEnv("TB_ROWS", "50");
  struct Case {
    const char* setup;
    int messageRow;
    const char* shown;
  } cases[] = {{"   3X", 49, "rows=50 type=7"}, {"   3", 24, "rows=25 type=3"}};
  for (const auto& c : cases) {
    Control({{2, c.setup}});
    auto r = Probe({"msg:hello", "context:"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    EXPECT_EQ(RTrimAll(ScreenRow(c.messageRow)), " HELLO") << c.setup;
    EXPECT_EQ(ScreenRow(c.messageRow - 1).substr(1, 7), "Group: ") << c.setup;
  }
}

// "S" writes the record through, runs the command shell, reads the record again from its file
// afterwards and asks again. The shell here is a script that keeps a copy of the control file as
// it found it and then changes field 20 in the file.
TEST_F(ProgramRun, ShellKeyRunsTheCommandShellAndReturns) {
  std::string shell = tree.root() + "/shell.sh";
  tbtest::WriteHostFile(
      shell,
      "#!/bin/sh\n"
      "cp KVYLSC01 SEEN.DAT\n"
      "printf 'MAPSHELL  ' | dd of=KVYLSC01 bs=1 seek=190 conv=notrunc 2>/dev/null\n");
  std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
  tree.setEnv("SHELL", shell);
  tree.setEnv("TESTFLAG", "1001");
  tree.setKeys("\"s\" Enter Enter Enter");
  auto r = Probe({"set:20=MAPX", "msg:ONE", "show:20"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Prompts(r.out), 3) << r.out;  // before, after the shell, and for the shown field
  EXPECT_EQ(tree.readFile("C:\\SEEN.DAT").substr(190, 10), "MAPX      ");  // written through
  EXPECT_EQ(RTrimAll(ScreenRow(24)), " MAPSHELL");                         // read again
}

}  // namespace
