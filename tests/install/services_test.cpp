// The installer's DOS services in the test's own process: counting and listing by pattern,
// attributes, the drive tests with their last-error word (never a prompt), the read-only
// attribute over a pattern, a copy onto a full disk and the display-type test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/ZHSETATR.h"
#include "install/ZHYLDOSV.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/library_core/core_fixture.h"

namespace {

namespace fs = std::filesystem;

class InstallerServices : public tbcore::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    tree.addDrive('A', "removable");         // a diskette in the drive, nothing on it
    tree.addDrive('B', "removable", false);  // no diskette
    tree.addDrive('R', "readonly");          // a write-protected diskette
    for (const char* name : {"A.BAT", "B.BAT", "RO.BAT"})
      tree.writeFile(std::string("C:\\DIR\\") + name, name);
    tree.makeDir("C:\\DIR\\SUB.BAT");
    ASSERT_EQ(dos::SetAttributes("C:\\DIR\\RO.BAT", dos::kAttrReadOnly), 0);
  }
  void TearDown() override {
    for (const char* name : {"A.BAT", "B.BAT", "RO.BAT"})
      dos::SetAttributes(std::string("C:\\DIR\\") + name, 0);
    CoreTest::TearDown();
  }
  bool ReadOnly(const std::string& dosPath) const {
    return (fs::status(tree.hostPath(dosPath)).permissions() & fs::perms::owner_write) ==
           fs::perms::none;
  }
  // The text of every row of the screen, to show that no service ever prompts.
  static std::string ScreenText() {
    std::string text;
    for (int row = 0; row < con::Rows(); ++row)
      for (int col = 0; col < 80; ++col) text += static_cast<char>(con::GetCell(0, row, col).ch);
    return text;
  }
};

TEST_F(InstallerServices, FilesCountedListedAndTheirAttributes) {
  struct Count {
    std::string pattern;
    int16_t count, error;
  } counts[] = {
      {"C:\\DIR\\*.BAT", 3, 0},  // the read-only one counted, the directory not
      {"c:\\dir\\?.bat", 2, 0},
      {"C:\\DIR\\NONE.*", 0, 0},  // nothing matches: no error
      {"C:\\NODIR\\*.*", 0, 76},
      {"B:\\*.*", 0, 71},  // drive not ready, and no prompt
      {"C:\\" + std::string(62, 'D'), 0, 76},
      {"", 0, 76},
  };
  std::string screen = ScreenText();
  for (const Count& c : counts) {
    SetDosLastError(99);
    EXPECT_EQ(FileCount(c.pattern), c.count) << c.pattern;
    EXPECT_EQ(DosLastError(), c.error) << c.pattern;
    EXPECT_EQ(DosErrorPending(), c.error ? -1 : 0) << c.pattern;
  }
  EXPECT_EQ(ScreenText(), screen);

  EXPECT_EQ(GetFileAttr("C:\\DIR\\NONE.BAT"), -1);
  EXPECT_EQ(DosLastError(), 53);
  EXPECT_EQ(GetFileAttr("C:\\DIR\\RO.BAT") % 2, 1);
  EXPECT_EQ(DosErrorPending(), 0);
  int16_t plain = GetFileAttr("C:\\DIR\\A.BAT");
  EXPECT_GE(plain, 0);
  EXPECT_EQ(plain % 2, 0);

  // Names padded to 12; an array shorter than the matches is not written past its end.
  std::vector<std::string> two(2), four(4, "untouched");
  ReadFileNames("C:\\DIR\\*.BAT", two);
  EXPECT_EQ(two, (std::vector<std::string>{"A.BAT       ", "B.BAT       "}));
  ReadFileNames("C:\\DIR\\*.BAT", four);
  EXPECT_EQ(four, (std::vector<std::string>{"A.BAT       ", "B.BAT       ", "RO.BAT      ",
                                            "untouched"}));
}

TEST_F(InstallerServices, DrivesTestedWithoutAPrompt) {
  std::string screen = ScreenText();
  struct Drive {
    const char* letter;
    int16_t ready, readyError, writable, writableError;
  } drives[] = {
      {"C", -1, 0, -1, 0}, {"c", -1, 0, -1, 0},
      {"", -1, 0, -1, 0},  {"A", -1, 0, -1, 0},  // an empty diskette is ready
      {"B", 0, 71, 0, 71},                       // no diskette
      {"R", -1, 0, 0, 70},                       // write-protected
  };
  for (const Drive& d : drives) {
    EXPECT_EQ(DriveReady(d.letter), d.ready) << d.letter;
    EXPECT_EQ(DosLastError(), d.readyError) << d.letter;
    EXPECT_EQ(DriveWritable(d.letter), d.writable) << d.letter;
    EXPECT_EQ(DosLastError(), d.writableError) << d.letter;
  }
  EXPECT_EQ(ScreenText(), screen);
  EXPECT_FALSE(tree.exists("C:\\LIKE-WOW.MAN"));
  EXPECT_FALSE(tree.exists("A:\\LIKE-WOW.MAN"));

  // A file that bears the probe's name is the user's: it stays as it was.
  tree.writeFile("C:\\LIKE-WOW.MAN", "the user's notes");
  EXPECT_EQ(DriveWritable("C"), -1);
  EXPECT_EQ(tree.readFile("C:\\LIKE-WOW.MAN"), "the user's notes");

  // A current directory that has gone is recorded as an invalid drive.
  tree.makeDir("C:\\GONE");
  ASSERT_EQ(dos::ChangeDirectory("C:\\GONE"), 0);
  fs::remove(tree.hostPath("C:\\GONE"));
  EXPECT_EQ(DriveWritable("C"), 0);
  EXPECT_EQ(DosLastError(), dos::RunTimeErrorFromDos(dos::kDosInvalidDrive));
  ASSERT_EQ(dos::ChangeDirectory("C:\\"), 0);
}

TEST_F(InstallerServices, ReadOnlyAttributeOverAPattern) {
  EXPECT_EQ(SetRAttrs("C:\\DIR\\*.BAT", 1), 0);
  for (const char* name : {"A.BAT", "B.BAT", "RO.BAT"})
    EXPECT_TRUE(ReadOnly(std::string("C:\\DIR\\") + name)) << name;
  EXPECT_EQ(SetRAttrs("C:\\DIR\\*.BAT", 0), 0);
  for (const char* name : {"A.BAT", "B.BAT", "RO.BAT"})
    EXPECT_FALSE(ReadOnly(std::string("C:\\DIR\\") + name)) << name;

  EXPECT_EQ(SetRAttrs("C:\\DIR\\NONE.*", 1), 53);
  EXPECT_EQ(DosLastError(), 53);

  // A pattern without a directory names the files of that drive's current directory.
  tree.writeFile("C:\\X.BAT", "x");
  ASSERT_EQ(dos::SetCurrentDrive('A'), 0);
  EXPECT_EQ(SetRAttrs("C:*.BAT", 1), 0);
  EXPECT_TRUE(ReadOnly("C:\\X.BAT"));
  EXPECT_EQ(SetRAttrs("C:*.BAT", 0), 0);

  // Refused attribute calls answer 1000 + the DOS error code; names are at most 49 characters.
  tree.writeFile("R:\\F.BAT", "f");
  EXPECT_EQ(SetRAttrs("R:\\F.BAT", 1), kAttributeCallError + dos::kDosWriteProtected);
  int16_t attributes = 0;
  EXPECT_EQ(DosFileAttribute("C:\\DIR\\NONE.BAT", attributes, 0),
            kAttributeCallError + dos::kDosFileNotFound);
  EXPECT_EQ(DosLastError(), 53);
  EXPECT_EQ(DosFileAttribute("C:\\" + std::string(47, 'N'), attributes, 0), dos::kBadFileName);
  ASSERT_EQ(SetRAttrs("C:\\DIR\\RO.BAT", 1), 0);
  ASSERT_EQ(DosFileAttribute("C:\\DIR\\RO.BAT", attributes, 0), 0);
  EXPECT_EQ(attributes & dos::kAttrReadOnly, dos::kAttrReadOnly);
}

TEST_F(InstallerServices, ACopyOntoAFullDiskLeavesNoPartialFileAndKeepsTheOldOne) {
  tree.writeFile("C:\\BIG.DAT", std::string(200000, 'b'));
  tree.writeFile("C:\\DEST\\BIG.DAT", "an older copy");
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {65536, 65536};  // the disk fills after 64 KiB
    setrlimit(RLIMIT_FSIZE, &limit);
    int16_t stage = CopyThroughBuffer("C:\\BIG.DAT", "C:\\DEST\\BIG.DAT");
    _exit(stage == 2 && DosLastError() == dos::kDiskFull ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(tree.readFile("C:\\DEST\\BIG.DAT"), "an older copy");

  EXPECT_EQ(CopyThroughBuffer("C:\\BIG.DAT", "C:\\DEST\\BIG.DAT"), 2);
  EXPECT_EQ(DosErrorPending(), 0);
  EXPECT_EQ(tree.readFile("C:\\DEST\\BIG.DAT").size(), 200000u);
}

TEST_F(InstallerServices, DisplayType) {
  struct Mode {
    int mode;
    int16_t type;
  } modes[] = {{7, 1}, {0, 2}, {2, 2}, {3, 3}, {1, 3}};
  for (const Mode& m : modes) {
    con::SetVideoMode(m.mode);
    EXPECT_EQ(InstallDisplayType(), m.type) << m.mode;
  }
  con::SetVideoMode(3);
}

}  // namespace
