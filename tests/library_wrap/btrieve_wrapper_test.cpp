// The record manager wrapper: the open-mode choice by drive, directory and BIO, the slot table
// (one open per name, failed opens, closes, reset, a full table), the retry on a locked file,
// the trace lines, the remote-drive test, the key relations and the commit before a key wait.
#include <sys/wait.h>

#include <string>

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSYSCTL.h"
#include "platform/console/console.h"
#include "tests/library_wrap/wrap_fixture.h"
#include "tests/platform_btrieve/btr_test_support.h"
#include "tests/support/workstation.h"

namespace {

constexpr const char* kLocal = "C:\\WORK\\LOC.BTV";
constexpr const char* kRemote = "N:\\REM.BTV";
constexpr const char* kInTableDir = "C:\\TB\\TAB.BTV";
constexpr const char* kInSystemDir = "C:\\SYS\\SYS.BTV";

class BtrieveWrapper : public tbwrap::WrapTest {
 protected:
  // A workstation whose table directory is C:\TB and whose system directory (field 139 set) is
  // C:\SYS, a remote drive N, one file each on a local drive, on the remote drive, in the table
  // directory and in the system directory.
  void InstallFiles() {
    tbtest::InstallWorkstation(tree, {{SysField::SystemDirFlag, "X"},
                                      {SysField::SystemDirPart1, "SYS"},
                                      {SysField::SystemDirDrive, "C"}});
    tree.addDrive('N', "remote");
    ASSERT_EQ(dos::ChangeDirectory("C:\\TB"), 0);
    ForgetSysCtl();
    ASSERT_EQ(TableDir(), "C:\\TB\\");
    ASSERT_EQ(SystemDir(), "C:\\SYS\\");
    for (const char* name : {kLocal, kRemote, kInTableDir, kInSystemDir}) MakeDataFile(name);
  }
  int ModeFor(const std::string& name, int asked) {
    int16_t slot = 0;
    int16_t status = Open(name, asked, slot);
    EXPECT_EQ(status, 0) << name;
    int mode = LastOpenMode();
    Close(slot);
    return mode;
  }
};

TEST_F(BtrieveWrapper, OpenModeByDriveDirectoryAndBio) {
  InstallFiles();
  const char* bios[] = {"", "R", "RR", "V", "A"};
  struct Case {
    const char* name;
    char currentDrive;
    int asked;
    int want[5];  // with BIO unset, "R", "RR", "V", "A"
  } cases[] = {
      {kLocal, 'C', 0, {-1, 0, 0, -3, -1}},
      {kRemote, 'C', 0, {0, 0, 0, -3, -1}},
      {kInTableDir, 'C', 0, {0, 0, 0, 0, 0}},
      {kInSystemDir, 'C', 0, {0, 0, 0, 0, 0}},
      {kInSystemDir, 'C', -1, {-1, -1, 0, -1, -1}},
      {kLocal, 'C', -1, {-1, -1, 0, -1, -1}},
      {kRemote, 'C', -1, {-1, -1, 0, -1, -1}},
      {kLocal, 'C', -10, {0, 0, 0, 0, 0}},
      {kLocal, 'C', -2, {-2, -2, -2, -2, -2}},
      {kLocal, 'C', -4, {-4, -4, -4, -4, -4}},
      // A lower-case drive letter gives a drive number DOS rejects: local.
      {"c:\\work\\loc.btv", 'C', 0, {-1, 0, 0, -3, -1}},
      // A name without a drive is tested on the default drive.
      {"REM.BTV", 'N', 0, {0, 0, 0, -3, -1}},
      {"\\WORK\\LOC.BTV", 'C', 0, {-1, 0, 0, -3, -1}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dos::SetCurrentDrive(c.currentDrive), 0);
    for (int b = 0; b < 5; ++b) {
      tree.setEnv("BIO", bios[b]);
      EXPECT_EQ(ModeFor(c.name, c.asked), c.want[b])
          << c.name << " asked " << c.asked << " BIO=" << bios[b];
    }
  }
}

TEST_F(BtrieveWrapper, WithoutControlFileEveryNameCountsAsInTableDir) {
  MakeDataFile(kLocal);
  ASSERT_EQ(TableDir(), "");
  for (const char* bio : {"", "V", "A"}) {
    tree.setEnv("BIO", bio);
    EXPECT_EQ(ModeFor(kLocal, 0), 0) << "BIO=" << bio;
  }
}

TEST_F(BtrieveWrapper, OneNameMakesOneOpen) {
  MakeDataFile(kLocal);
  int16_t first = 0, again = 0, otherCase = 0;
  ASSERT_EQ(Open(kLocal, 0, first), 0);
  EXPECT_EQ(first, kBtrSlots);  // free slots are taken from 20 down
  EXPECT_EQ(Open(kLocal, 0, again), 0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(CallsOf(btr::kOpOpen), 1);

  int16_t given = 7;  // a nonzero slot counts as open: no call
  EXPECT_EQ(Open(kLocal, 0, given), 0);
  EXPECT_EQ(given, 7);
  EXPECT_EQ(CallsOf(btr::kOpOpen), 1);

  // Names compare exactly: another case (or no trailing blank) is another open.
  EXPECT_EQ(Open("c:\\work\\loc.btv", 0, otherCase), 0);
  EXPECT_EQ(otherCase, kBtrSlots - 1);
  EXPECT_EQ(CallsOf(btr::kOpOpen), 2);
  EXPECT_EQ(Common().btrieve.name[otherCase], "c:\\work\\loc.btv ");
}

TEST_F(BtrieveWrapper, FailedOpenLeavesSlotZeroAndTheSlotFree) {
  int16_t slot = 0;
  EXPECT_EQ(Open("C:\\MISSING.BTV", 0, slot), kBtrFileNotFound);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(UsedSlots(), 0);
  EXPECT_EQ(BtrieveLastStatus(), kBtrFileNotFound);
  EXPECT_EQ(BtrieveLastFileName(), "C:\\MISSING.BTV ");
}

TEST_F(BtrieveWrapper, CloseFreesTheSlotEvenWhenItFails) {
  MakeDataFile(kLocal);
  int16_t slot = 0;
  ASSERT_EQ(Open(kLocal, 0, slot), 0);
  int16_t closing = slot;
  EXPECT_EQ(Close(closing), 0);
  EXPECT_EQ(closing, 0);
  EXPECT_EQ(UsedSlots(), 0);

  // A slot whose file the record manager does not know: the close fails, the slot is freed.
  Common().btrieve.positionBlock[5] = std::string(btr::kPositionBlockSize, ' ');
  Common().btrieve.name[5] = "C:\\GONE.BTV ";
  int16_t stale = 5;
  EXPECT_EQ(Close(stale), kBtrNotOpen);
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(UsedSlots(), 0);
  EXPECT_EQ(BtrieveLastFileName(), "C:\\GONE.BTV ");
}

TEST_F(BtrieveWrapper, ResetEmptiesTheTableAndClosesEveryFile) {
  MakeDataFile(kLocal);
  MakeDataFile("C:\\WORK\\TWO.BTV");
  int16_t a = 0, b = 0;
  ASSERT_EQ(Open(kLocal, 0, a), 0);
  ASSERT_EQ(Open("C:\\WORK\\TWO.BTV", 0, b), 0);
  std::string oldBlock = Common().btrieve.positionBlock[a];
  EXPECT_EQ(Reset(), 0);
  EXPECT_EQ(UsedSlots(), 0);
  for (int k = 0; k <= kBtrSlots; ++k) EXPECT_TRUE(Common().btrieve.name[k].empty());
  // The record manager closed the files too: the old position block no longer works.
  std::string data, key(64, ' ');
  uint16_t length = 0;
  EXPECT_EQ(btr::Call(btr::kOpStepFirst, oldBlock, data, length, key, 0), btr::kNotOpen);
}

TEST_F(BtrieveWrapper, OpenWithEverySlotInUseFailsAndOpensNothing) {
  tree.makeDir("C:\\WORK");
  for (int k = 1; k <= kBtrSlots + 1; ++k) MakeDataFile("C:\\WORK\\F" + std::to_string(k));
  for (int k = 1; k <= kBtrSlots; ++k) {
    int16_t slot = 0;
    ASSERT_EQ(Open("C:\\WORK\\F" + std::to_string(k), 0, slot), 0);
  }
  tbwrap::ManagerCalls().clear();
  int16_t slot = 0;
  EXPECT_EQ(Open("C:\\WORK\\F21", 0, slot), kBtrFileTableFull);
  EXPECT_EQ(slot, 0);
  EXPECT_TRUE(tbwrap::ManagerCalls().empty());  // nothing was opened in the scratch slot
  EXPECT_EQ(UsedSlots(), kBtrSlots);
  EXPECT_EQ(BtrieveLastStatus(), kBtrFileTableFull);
}

TEST_F(BtrieveWrapper, FileLockedByAnotherProcessIsTriedExactlyHundredTimes) {
  MakeDataFile(kLocal);
  btrtest::Child holder([](btrtest::Child& self) {
    int16_t slot = 0;
    int16_t status = Open(kLocal, btr::kModeExclusive, slot);
    self.Signal(status == 0 ? 'y' : 'n');
    self.Await();
    return 0;
  });
  char opened = 0;
  ASSERT_TRUE(holder.Await(&opened));
  ASSERT_EQ(opened, 'y');

  int16_t slot = 0;
  EXPECT_EQ(Open(kLocal, 0, slot), kBtrFileLocked);
  EXPECT_EQ(CallsOf(btr::kOpOpen), kBtrLockRetries);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(UsedSlots(), 0);

  holder.Signal();
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_EQ(Open(kLocal, 0, slot), 0);  // free again: the first call succeeds
  EXPECT_EQ(CallsOf(btr::kOpOpen), kBtrLockRetries + 1);
}

TEST_F(BtrieveWrapper, TraceLinesOfCallsAndTimes) {
  MakeDataFile(kLocal);
  std::string traceFile = "C:\\" + TraceFileName();  // no control file: in the current directory
  struct Case {
    int16_t level;
    std::string name;
    std::string want;  // the first line of the trace file
  } cases[] = {
      {19004, kLocal, "GX:Btv(0):0 0`C:\\WORK\\LOC.BTV ' 20C:\\WORK\\LOC.BTV "},
      {19004, "C:\\NONE.BTV", "GX:Btv(19012):0 0`C:\\NONE.BTV ' 0\r\n"},
      {-1994, kLocal, "GX:BtrieveFar:\tC:\\WORK\\LOC.BTV \tTime:"},
  };
  for (const Case& c : cases) {
    dos::DeleteFile(traceFile);
    TraceLevel() = c.level;
    int16_t slot = 0;
    Open(c.name, 0, slot);
    TraceLevel() = 0;
    int16_t number = 0, mode = 0, length = 0;
    std::string none;
    OpenCloseDOSFile(kDosFileCloseAll, number, none, mode, length, 0);
    std::string written = tree.readFile(traceFile);
    EXPECT_EQ(written.find(c.want), 0u) << c.level << ": " << written;
    if (slot) Close(slot);
  }
}

TEST_F(BtrieveWrapper, LevelStopAtFailuresPromptsOnlyOnFailingCalls) {
  MakeDataFile(kLocal);
  tree.setKeys("Enter");
  TraceLevel() = 19002;
  int16_t slot = 0;
  ASSERT_EQ(Open(kLocal, 0, slot), 0);
  con::Key key;
  EXPECT_TRUE(con::PeekKey(key));  // a good call does not stop
  std::string small(4, ' '), keyBuffer(64, ' ');
  int16_t length = 4;
  EXPECT_EQ(BtrieveFar(btr::kOpStepFirst, slot, small, length, keyBuffer, 0), kBtrEndOfFile);
  EXPECT_FALSE(con::PeekKey(key));  // the failing call stopped at the prompt, Enter went on
  EXPECT_EQ(TraceLevel(), 19002);
  TraceLevel() = 0;
}

TEST_F(BtrieveWrapper, RemoteDriveTest) {
  tree.addDrive('N', "remote");
  struct Case {
    const char* bio;
    int16_t drive;
    int16_t want;
  } cases[] = {
      {"", 0, 0},      // the default drive C
      {"", 3, 0},      // C
      {"", 14, 4096},  // N
      {"", 5, 0},      // E is not mapped: DOS refuses
      {"", 35, 0},     // no such drive
      {"R", 3, 1},     // every drive counts as remote
      {"RR", 14, 4096},
  };
  for (const Case& c : cases) {
    tree.setEnv("BIO", c.bio);
    EXPECT_EQ(IsRemoteDrive(c.drive), c.want) << c.drive << " BIO=" << c.bio;
  }
}

TEST(KeyRelation, OperationsAndLockBias) {
  struct Case {
    const char* relation;
    int lockMode;
    int want;
  } cases[] = {
      {"=", 0, 5}, {"<", 0, 10},  {">", 0, 8},   {"<=", 0, 11}, {">=", 0, 9}, {"+", 0, 6},
      {"-", 0, 7}, {"=", 1, 105}, {"+", 2, 206}, {">=", 3, 9},  {"!", 0, -1}, {"", 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyRelationOp(c.relation, c.lockMode), c.want) << c.relation << c.lockMode;
}

TEST_F(BtrieveWrapper, AcceleratedWritesAreStoredBeforeTheProgramWaitsForAKey) {
  MakeDataFile(kLocal);
  int16_t slot = 0;
  ASSERT_EQ(Open(kLocal, btr::kModeAccelerated, slot), 0);
  ASSERT_EQ(InsertNew(slot, 'r'), 0);
  con::Key key;
  ASSERT_FALSE(con::PeekKey(key));  // the program looks for a key and finds none: it waits
  // At once, well within the group's own commit time, another process finds the record.
  btrtest::Child reader([](btrtest::Child&) {
    btrtest::File file;
    if (file.Open(kLocal, btr::kModeNormal) != 0) return 2;
    return file.Step(btr::kOpStepFirst).status == 0 ? 0 : 1;
  });
  EXPECT_EQ(reader.Wait(), 0);
}

TEST_F(BtrieveWrapper, ChainedProgramKeepsTheSlotTableAndItsOpenFiles) {
  MakeDataFile(kLocal);
  int16_t slot = 0;
  ASSERT_EQ(Open(kLocal, 0, slot), 0);
  ASSERT_EQ(InsertNew(slot, 'c'), 0);
  Close(slot);
  tree.installProgram(WRAPPROBE_PATH, "C:\\NEXT.EXE");
  tbtest::RunResult r =
      tree.run(WRAPPROBE_PATH, {"btropen:" + std::string(kLocal), "chain:C:\\NEXT.EXE slots"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The next program reads through the slot it inherited, without opening the file itself.
  EXPECT_EQ(r.out, "slot 20 C:\\WORK\\LOC.BTV  0\ndone\n");
}

}  // namespace
