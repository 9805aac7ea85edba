// The buffered copy and the critical-error module: stages and codes of refused and failed copies,
// the time stamp, disk full and a failed read keeping the old destination, and the module's
// tables.
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "library/ZHFILCPY.h"
#include "library/machine/ZHCRITER.h"
#include "tests/library_core/core_fixture.h"
#include "tests/platform_btrieve/btr_test_support.h"

namespace {

// Runs buffered copies and collects three values from each: the stage reached, and the pending
// flag and code of the critical-error module. Stage 0 means the buffer was refused, 1 that the
// source failed, and 2 that the copy got as far as the destination. A good copy also ends at stage
// 2, so only the pending flag tells success from failure there. The tests then check which files
// exist and what they hold. The last test drives the critical-error module without a copy.
struct CopyResult {
  int16_t stage = -1;
  int16_t pending = 0;
  int16_t code = 0;
};

// The flag and code belong to the module, not to the copy, so they are read at once, before
// another call can replace them.
CopyResult Copy(const std::string& source, const std::string& destination, size_t bufferSize) {
  std::string buffer(bufferSize, '\0');
  CopyResult r;
  CopyFileBuffered(source, destination, buffer, r.stage);
  r.pending = CriticalErrorPending();
  r.code = CriticalErrorCode();
  return r;
}

class FileCopy : public tbcore::CoreTest {};

TEST_F(FileCopy, RefusedAndFailedCopies) {
  tree.writeFile("C:\\SRC.DAT", "source bytes");
  tree.writeFile("C:\\RO.DAT", "read-only destination");
  dos::SetAttributes("C:\\RO.DAT", dos::kAttrReadOnly);
  tree.addDrive('R', "readonly");
  struct Case {
    std::string source, destination;
    size_t buffer;
    // The long source path has 3 + 60 + 8 = 71 characters and fails at stage 1 with 76, a path
    // error, rather than 53.
    int16_t stage, code;
  } cases[] = {
      {"C:\\SRC.DAT", "C:\\A.DAT", 64, 0, 83},  // the buffer must be longer than 64
      {"C:\\SRC.DAT", "C:\\A.DAT", 0, 0, 83},
      {"C:\\NONE.DAT", "C:\\A.DAT", 4096, 1, 53},
      {"C:\\" + std::string(60, 'D') + "\\SRC.DAT", "C:\\A.DAT", 4096, 1, 76},  // over 64
      {"C:\\SRC.DAT", "C:\\NODIR\\A.DAT", 4096, 2, 76},
      {"C:\\SRC.DAT", "C:\\RO.DAT", 4096, 2, 87},
      {"C:\\SRC.DAT", "R:\\A.DAT", 4096, 2, 70},    // write-protected: a critical error
      {"C:\\SRC.DAT", "c:\\src.dat", 4096, 2, 75},  // onto itself: refused, the source kept
  };
  for (const Case& c : cases) {
    CopyResult r = Copy(c.source, c.destination, c.buffer);
    EXPECT_EQ(r.stage, c.stage) << c.source << " -> " << c.destination;
    EXPECT_EQ(r.code, c.code) << c.source << " -> " << c.destination;
    EXPECT_EQ(r.pending, -1);
    // Checked after each case, so a destination left behind by one refusal cannot go unnoticed.
    EXPECT_FALSE(tree.exists("C:\\A.DAT"));
  }
  EXPECT_EQ(tree.readFile("C:\\RO.DAT"), "read-only destination");
  EXPECT_EQ(tree.readFile("C:\\SRC.DAT"), "source bytes");
}

TEST_F(FileCopy, CopyKeepsContentsAndTimeStamp) {
  std::string contents;
  // 7 is odd, so the pattern runs through all 256 byte values, zero and control characters
  // included, before it repeats.
  for (int i = 0; i < 10000; ++i) contents += static_cast<char>(i * 7);
  struct Case {
    std::string contents;
    // 65 is the shortest buffer accepted and 20000 holds the whole file. 10000 is a multiple of
    // neither 65 nor 4096, so the end of the file does not fall on a buffer boundary.
    size_t buffer;
  } cases[] = {{contents, 65}, {contents, 4096}, {contents, 20000}, {"", 4096}};
  // DOS packing: 15 * 512 + 6 * 32 + 15 = 7887 for the date and 10 * 2048 + 20 * 32 + 15 = 21135
  // for the time. Seconds are stored in steps of two, so 15 stands for 30.
  const uint16_t date = (1995 - 1980) << 9 | 6 << 5 | 15, time = 10 << 11 | 20 << 5 | 15;
  for (const Case& c : cases) {
    tree.writeFile("C:\\SRC.DAT", c.contents);
    ASSERT_EQ(dos::SetFileDateTime("C:\\SRC.DAT", date, time), 0);
    tree.writeFile("C:\\DATA\\DST.DAT", std::string(30000, 'x'));  // replaced, not overlaid
    CopyResult r = Copy("C:\\SRC.DAT", "C:\\DATA\\DST.DAT", c.buffer);
    EXPECT_EQ(r.stage, 2);
    EXPECT_EQ(r.pending, 0) << r.code;
    EXPECT_EQ(tree.readFile("C:\\DATA\\DST.DAT"), c.contents) << c.buffer;
    uint16_t gotDate = 0, gotTime = 0;
    ASSERT_EQ(dos::GetFileDateTime("C:\\DATA\\DST.DAT", gotDate, gotTime), 0);
    EXPECT_EQ(gotDate, date);
    EXPECT_EQ(gotTime, time);
  }
}

TEST_F(FileCopy, FullDiskKeepsTheOldDestinationAndLeavesNoNewOne) {
  tree.writeFile("C:\\BIG.DAT", std::string(200000, 'b'));
  tree.writeFile("C:\\OLD.DAT", "an older copy");
  for (const char* destination : {"C:\\OLD.DAT", "C:\\NEW.DAT"}) {
    // The size limit applies to the whole process, so it is set in a child; the child reports its
    // verdict through its exit code.
    btrtest::Child copier([destination](btrtest::Child&) {
      // By default this signal ends the process at the limit. Ignored, it lets the write fail with
      // an error that the copy can handle.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {65536, 65536};  // the disk fills after 64 KiB
      setrlimit(RLIMIT_FSIZE, &limit);
      CopyResult r = Copy("C:\\BIG.DAT", destination, 4096);
      return r.stage == 2 && r.code == 61 ? 0 : 1;
    });
    EXPECT_EQ(copier.Wait(), 0) << destination;
  }
  EXPECT_EQ(tree.readFile("C:\\OLD.DAT"), "an older copy");
  EXPECT_FALSE(tree.exists("C:\\NEW.DAT"));
  EXPECT_EQ(tree.readFile("C:\\BIG.DAT").size(), 200000u);
}

TEST_F(FileCopy, FailedReadLeavesNoDestination) {
  // The process's own memory file can be opened, but reading its first bytes fails (EIO).
  std::string drives = std::getenv("TB_DRIVES");
  // The new drive is added to the old list because the destination still needs C.
  tree.setEnv("TB_DRIVES", drives + ";P=/proc/self");
  CopyResult r = Copy("P:\\MEM", "C:\\COPY.DAT", 4096);
  // Opening the source worked, so the failure is not a stage 1 one.
  EXPECT_EQ(r.stage, 2);
  EXPECT_EQ(r.code, 57);  // a device I/O error
  EXPECT_FALSE(tree.exists("C:\\COPY.DAT"));
}

TEST_F(FileCopy, CriticalErrorModuleTables) {
  struct Translation {
    int16_t dosError, code;
  } translations[] = {{0, 0},   {2, 53},  {3, 76},  {5, 75},   {21, 61}, {22, 67},
                      {27, 83}, {30, 85}, {32, 87}, {33, 127}, {39, 61}, {200, 127}};
  for (const Translation& t : translations) {
    TranslateDosError(t.dosError);
    EXPECT_EQ(CriticalErrorCode(), t.code) << t.dosError;
    EXPECT_EQ(CriticalErrorPending(), t.code ? -1 : 0);
  }

  // Failing host calls made through the module, by their DOS errors.
  tree.writeFile("C:\\HELD.DAT", "held");
  // Channel 9 stays open with all sharing denied, so the later opens of HELD.DAT on channel 10
  // fail with a sharing violation.
  ASSERT_EQ(
      dos::Open(9, "C:\\HELD.DAT", dos::kModeBinary, dos::Access::kReadWrite, dos::Share::kDenyAll),
      0);
  tree.addDrive('R', "readonly");
  tree.addDrive('A', "removable", false);
  struct Failure {
    const char* name;
    int mode;
    dos::Access access;
    int16_t code;
  } failures[] = {
      {"C:\\NONE.DAT", dos::kModeInput, dos::Access::kDefault, 53},  // the DOS table
      {"C:\\HELD.DAT", dos::kModeBinary, dos::Access::kRead, 86},    // sharing: the entry for 31
      {"R:\\NEW.DAT", dos::kModeBinary, dos::Access::kWrite, 70},    // write-protected: devices
      {"A:\\NEW.DAT", dos::kModeBinary, dos::Access::kWrite, 71},    // not ready: devices
  };
  // Static, so that the lambda can count without a capture.
  static int routineRuns = 0;
  for (const Failure& f : failures) {
    CriticalErrorInstall([] { ++routineRuns; });
    EXPECT_EQ(CriticalErrorCode(), 0);  // cleared by the installation
    // Reset after the installation, so the count covers the failing call alone.
    routineRuns = 0;
    bool failed = CriticalErrorCall([&] { return dos::Open(10, f.name, f.mode, f.access); });
    // The code is still readable after the removal; the checks below depend on that.
    CriticalErrorRemove();
    EXPECT_TRUE(failed) << f.name;
    EXPECT_EQ(CriticalErrorCode(), f.code) << f.name;
    EXPECT_EQ(routineRuns, 1);
  }
  EXPECT_FALSE(CriticalErrorCall([] { return 0; }));

  EXPECT_EQ(OpenErrorNumber(1), 29);
  ASSERT_NE(dos::Open(10, "C:\\HELD.DAT", dos::kModeBinary, dos::Access::kRead), 0);
  EXPECT_EQ(OpenErrorNumber(5), 31);  // the last DOS error was a sharing violation
  // Made only to fail: file not found replaces the sharing violation as the last DOS error, and 5
  // then stays 5 instead of becoming 31.
  dos::Open(10, "C:\\NONE.DAT", dos::kModeInput);
  EXPECT_EQ(OpenErrorNumber(5), 5);
  SetCriticalErrorCode(25);
  EXPECT_EQ(CriticalErrorCode(), 25);
}

}  // namespace
