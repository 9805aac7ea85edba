// The command interpreter: batch statements, redirection, nesting.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "tests/platform_exec/exec_test_support.h"

namespace {

// Runs a command line through the interpreter in this process and returns what it printed.
std::string Interpret(const tbtest::DosTree& tree, const std::string& line,
                      int* exitCode = nullptr) {
  std::string capture = tree.root() + "/stdout.txt";
  std::fflush(stdout);
  int saved = dup(1);
  int fd = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  close(fd);
  int code = exec::RunCommandInterpreter(line);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  if (exitCode) *exitCode = code;
  return tbtest::ReadHostFile(capture);
}

TEST_F(ExecTest, BatchStatements) {
  tree.writeFile("C:\\TB\\SUB.BAT", "@ECHO OFF\r\nECHO in sub %1\r\n");
  tree.writeFile("C:\\MAIN.BAT",
                 "@ECHO OFF\r\n"
                 "SET GREETING=hello\r\n"
                 "ECHO %GREETING% %1 100%%\r\n"
                 "IF EXIST C:\\TB\\PROBE.EXE ECHO probe here\r\n"
                 "IF EXIST C:\\TB\\NUL ECHO directory here\r\n"
                 "IF NOT EXIST C:\\NONE.TXT GOTO skip\r\n"
                 "ECHO not skipped\r\n"
                 ":SKIP\r\n"
                 "IF \"%1\"==\"X\" ECHO arg is X\r\n"
                 "IF NOT %1==X ECHO arg is not X\r\n"
                 "REM nothing\r\n"
                 "C:\r\n"
                 "CD \\TB\r\n"
                 "PROBE EXIT 3\r\n"
                 "IF ERRORLEVEL 3 ECHO level 3\r\n"
                 "IF ERRORLEVEL 4 ECHO level 4\r\n"
                 "ECHO quiet >NUL\r\n"
                 "ECHO kept >C:\\ECHO.TXT\r\n"
                 "ECHO more >>C:\\ECHO.TXT\r\n"
                 "NOSUCH\r\n"
                 "CALL SUB.BAT one\r\n"
                 "ECHO back in %0\r\n"
                 "SET GREETING=\r\n"
                 "ECHO [%GREETING%]\r\n"
                 "\x1A"
                 "ECHO after the end\r\n");
  int exitCode = -1;
  std::string out = Interpret(tree, "C:\\MAIN.BAT X", &exitCode);
  EXPECT_EQ(
      out,
      "hello X 100%\nprobe here\ndirectory here\narg is X\nlevel 3\nBad command or file name\n"
      "in sub one\nback in C:\\MAIN.BAT\n[]\n");
  EXPECT_EQ(exitCode, 3);
  EXPECT_EQ(tree.readFile("C:\\ECHO.TXT"), "kept\r\nmore\r\n");  // a text file: CR LF
  EXPECT_EQ(dos::CurrentDriveAndDirectory(), "C:\\TB");          // the batch's CD stays
  EXPECT_EQ(dos::GetEnv("GREETING"), "");
}

TEST_F(ExecTest, EchoOnShowsEachLineAndBatchWithoutCallDoesNotReturn) {
  tree.writeFile("C:\\FIRST.BAT", "REM shown\r\n@REM hidden\r\nSECOND\r\nECHO never\r\n");
  tree.writeFile("C:\\SECOND.BAT", "@ECHO OFF\r\nECHO second\r\n");
  EXPECT_EQ(Interpret(tree, "C:\\FIRST.BAT"), "C:\\>REM shown\nC:\\>SECOND\nsecond\n");
  EXPECT_EQ(Interpret(tree, "ECHO"), "ECHO is on\n");
  EXPECT_EQ(Interpret(tree, "ECHO."), "\n");
}

TEST_F(ExecTest, FileCommands) {
  tree.writeFile("C:\\A.TXT", "alpha\r\n");
  tree.writeFile(
      "C:\\BATCH.BAT",
      "@ECHO OFF\r\nMD C:\\NEW\r\nCOPY C:\\A.TXT C:\\NEW >NUL\r\nREN C:\\NEW\\A.TXT B.TXT\r\n"
      "TYPE C:\\NEW\\B.TXT\r\nDEL C:\\A.TXT\r\nDEL C:\\A.TXT\r\nCD C:\\NEW\r\nCD\r\n");
  EXPECT_EQ(Interpret(tree, "C:\\BATCH.BAT"), "alpha\r\nFile not found\nC:\\NEW\n");
  EXPECT_FALSE(tree.exists("C:\\A.TXT"));
  EXPECT_EQ(tree.readFile("C:\\NEW\\B.TXT"), "alpha\r\n");
}

// A redirection whose file cannot be made or written gives DOS's message, and the command on its
// line is not run: its output never reaches the screen, nor a program its start.
TEST_F(ExecTest, ARedirectionThatCannotBeOpenedStopsItsLine) {
  tree.writeFile("C:\\RO.TXT", "kept\r\n");
  ASSERT_EQ(dos::SetAttributes("C:\\RO.TXT", dos::kAttrReadOnly), 0);
  tree.makeDir("C:\\DIR");
  tree.addDrive('R', "readonly");
  struct Case {
    const char* line;
    const char* said;
  } cases[] = {
      {"ECHO lost >C:\\RO.TXT", "Access denied\n"},
      {"ECHO lost >>C:\\RO.TXT", "Access denied\n"},
      {"ECHO lost >C:\\DIR", "File creation error\n"},
      {"ECHO lost >C:\\NODIR\\F.TXT", "File creation error\n"},
      {"ECHO lost >R:\\F.TXT", "File creation error\n"},
      {"C:\\TB\\PROBE ECHO lost >C:\\RO.TXT", "Access denied\n"},
      {"C:\\TB\\PROBE ECHO lost >C:\\DIR", "File creation error\n"},
      {"SET LOST=1 >C:\\DIR", "File creation error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Interpret(tree, c.line), c.said);
  }
  EXPECT_EQ(tree.readFile("C:\\RO.TXT"), "kept\r\n");
  EXPECT_EQ(dos::GetEnv("LOST"), "");
}

}  // namespace
