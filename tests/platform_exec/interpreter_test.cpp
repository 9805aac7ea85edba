// The command interpreter: batch statements, redirection (refused onto files in use elsewhere,
// output put in its file's place whole), nesting.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/platform_btrieve/btr_test_support.h"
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

// How another process holds a file open.
enum class Hold { kRecordManager, kDosReader, kDosDenyWrite };

// A process that opens a file as `how` says and keeps it open until told to go on; it then ends
// with 0 when the file still reads as it did (a record-manager file: its first record).
std::unique_ptr<btrtest::Child> HoldOpen(const std::string& dosPath, Hold how) {
  return std::make_unique<btrtest::Child>([dosPath, how](btrtest::Child& self) {
    btrtest::File file;
    btr::SetNameMode(btr::NameMode::kDos);
    int rc = how == Hold::kRecordManager
                 ? file.Open(dosPath)
                 : dos::Open(1, dosPath, dos::kModeInput, dos::Access::kRead,
                             how == Hold::kDosDenyWrite ? dos::Share::kDenyWrite
                                                        : dos::Share::kCompatible);
    self.Signal(rc == 0 ? 'o' : 'f');
    if (rc != 0) return 1;
    self.Await();
    std::string line;
    if (how != Hold::kRecordManager) return dos::ReadLine(1, line) == 0 && line == "held" ? 0 : 2;
    return file.Step(btr::kOpStepFirst, 8).status == 0 && file.Close() == 0 ? 0 : 3;
  });
}

// A redirection onto a file that another process holds open is refused as DOS with sharing
// refuses an open of it, and the line's command is not run: nothing of the file or of its side
// files changes, and its holder still finds it whole. A name of a side file is no way around it.
TEST_F(ExecTest, ARedirectionOntoAFileInUseElsewhereIsRefusedAndItsCommandNotRun) {
  btr::SetNameMode(btr::NameMode::kDos);
  for (const char* name : {"C:\\HELD.BTV", "C:\\AB"}) {
    ASSERT_EQ(btrtest::File::Create(name, btrtest::Spec(8, 1, {{1, 4, 0}})), 0);
    btrtest::File file;
    ASSERT_EQ(file.Open(name), 0);
    ASSERT_EQ(file.Insert("AAAAaaaa", 0), 0);
    ASSERT_EQ(file.Close(), 0);
  }
  tree.writeFile("C:\\HELD.TXT", "held\r\n");
  struct Case {
    Hold hold;
    const char* file;
    std::vector<std::string> lines;
  } cases[] = {
      {Hold::kRecordManager,
       "C:\\HELD.BTV",
       {"ECHO x>C:\\HELD.BTV", "ECHO x >>C:\\HELD.BTV", "C:\\TB\\PROBE MARK >C:\\HELD.BTV",
        "C:\\TB\\PROBE MARK >>C:\\HELD.BTV", "ECHO x >C:\\HELD.BTV-wal",
        "ECHO x >>C:\\held.btv-lck", "TYPE C:\\HELD.TXT >C:\\HELD.BTV"}},
      {Hold::kRecordManager, "C:\\AB", {"ECHO x >C:\\AB-LCK", "ECHO x >>C:\\AB-WAL"}},
      {Hold::kDosReader,
       "C:\\HELD.TXT",
       {"ECHO x >C:\\HELD.TXT", "C:\\TB\\PROBE MARK >C:\\HELD.TXT"}},
      {Hold::kDosDenyWrite,
       "C:\\HELD.TXT",
       {"ECHO x >C:\\HELD.TXT", "ECHO x >>C:\\HELD.TXT", "C:\\TB\\PROBE MARK >>C:\\HELD.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto holder = HoldOpen(c.file, c.hold);
    char opened = 0;
    ASSERT_TRUE(holder->Await(&opened));
    ASSERT_EQ(opened, 'o');
    auto before = Entries(tree.driveDir('C'));
    for (const std::string& line : c.lines) {
      SCOPED_TRACE(line);
      EXPECT_EQ(Interpret(tree, line), "Access denied\n");
      EXPECT_EQ(Entries(tree.driveDir('C')), before);
    }
    int exitCode = -1;
    EXPECT_EQ(exec::RunAndWait("C:\\TB\\PROBE MARK >" + std::string(c.file), exitCode),
              dos::kPathFileAccessError);
    EXPECT_EQ(Entries(tree.driveDir('C')), before);
    holder->Signal();
    EXPECT_EQ(holder->Wait(), 0);
  }
  EXPECT_FALSE(tree.exists("C:\\TB\\COUNT.TXT"));  // no refused line ran its program
  // A reader that shares the file lets others append to it; alone, a file is written anew.
  auto reader = HoldOpen("C:\\HELD.TXT", Hold::kDosReader);
  ASSERT_TRUE(reader->Await());
  EXPECT_EQ(Interpret(tree, "ECHO more>>C:\\HELD.TXT"), "");
  reader->Signal();
  EXPECT_EQ(reader->Wait(), 0);
  EXPECT_EQ(tree.readFile("C:\\HELD.TXT"), "held\r\nmore\r\n");
  EXPECT_EQ(Interpret(tree, "ECHO new>C:\\HELD.TXT"), "");
  EXPECT_EQ(tree.readFile("C:\\HELD.TXT"), "new\r\n");
  btr::SetNameMode(btr::NameMode::kHost);
}

// Output redirected onto an existing file is written beside it: until the command ends every
// other process reads the old file, then the new one whole.
TEST_F(ExecTest, RedirectedOutputTakesTheFilesPlaceWholeWhenTheCommandEnds) {
  tree.writeFile("C:\\OUT.TXT", "old\r\n");
  btrtest::Child batch([this](btrtest::Child&) {
    Interpret(tree, "C:\\TB\\PROBE WAITFOR C:\\GO.TXT >C:\\OUT.TXT");
    return 0;
  });
  // The program has written its first line: into new contents beside the old file.
  auto written = [this] {
    for (const auto& entry : std::filesystem::directory_iterator(tree.driveDir('C')))
      if (entry.path().filename().string().starts_with(".tbnew-") &&
          tbtest::ReadHostFile(entry.path().string()) == "first\n")
        return true;
    return false;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!written() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(written());
  EXPECT_EQ(tree.readFile("C:\\OUT.TXT"), "old\r\n");
  tree.writeFile("C:\\GO.TXT", "");
  EXPECT_EQ(batch.Wait(), 0);
  EXPECT_EQ(tree.readFile("C:\\OUT.TXT"), "first\nsecond\n");
  for (const auto& [name, described] : Entries(tree.driveDir('C')))
    EXPECT_FALSE(name.starts_with(".tbnew-")) << name;
}

}  // namespace
