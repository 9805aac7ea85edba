// The record manager across processes: open modes, opens at the same moment, record locks,
// accelerated groups seen from another process and kept at the program's end, a killed writer,
// and position blocks carried into a new process.
#include <chrono>
#include <random>
#include <thread>

#include "platform/dos/dos.h"
#include "tests/platform_btrieve/btr_test_support.h"
#include "tests/support/dos_tree.h"

namespace btrtest {
namespace {

using Clock = std::chrono::steady_clock;

// 8-byte records: a 4-byte key with duplicates, then a 4-byte tag.
void MakeFixture(const std::string& path) {
  ASSERT_EQ(File::Create(path, Spec(8, 1, {{1, 4, btr::kKeyDuplicates | btr::kKeyModifiable}})), 0);
  File file;
  ASSERT_EQ(file.Open(path), 0);
  for (const char* record : {"BB  b1  ", "AA  a1  ", "BB  b2  ", "CC  c1  ", "BB  b3  "}) {
    ASSERT_EQ(file.Insert(record, 0), 0);
  }
  ASSERT_EQ(file.Close(), 0);
}

int GetStatus(File& file, int op, const char* key) {
  return file.Get(op, key, 0, 8).status;
}

TEST(RecordManagerProcesses, OpenModesKeepEachOtherOutUntilTheHolderEnds) {
  TempDir dir;
  std::string path = dir / "SHARED.BTV";
  MakeFixture(path);
  struct ModeCase {
    const char* name;
    int held;
    int asked;
    int expected;
  };
  const ModeCase cases[] = {
      {"exclusive keeps a normal open out", btr::kModeExclusive, btr::kModeNormal,
       btr::kFileLocked},
      {"exclusive keeps a read-only open out", btr::kModeExclusive, btr::kModeReadOnly,
       btr::kFileLocked},
      {"a normal open keeps an exclusive open out", btr::kModeNormal, btr::kModeExclusive,
       btr::kFileLocked},
      {"a reader keeps an exclusive open out", btr::kModeReadOnly, btr::kModeExclusive,
       btr::kFileLocked},
      {"a writer keeps a read-only open out", btr::kModeAccelerated, btr::kModeReadOnly,
       btr::kFileLocked},
      {"a reader lets a writer in", btr::kModeReadOnly, btr::kModeNormal, 0},
      {"normal and verify opens share", btr::kModeNormal, btr::kModeVerify, 0},
      {"readers share", btr::kModeReadOnly, btr::kModeReadOnly, 0},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Child holder([&](Child& self) {
      File file;
      if (file.Open(path, c.held) != 0) return 1;
      self.Signal();
      self.Await();
      return 0;  // ends without closing: the end of the process frees the file
    });
    ASSERT_TRUE(holder.Await());
    File file;
    EXPECT_EQ(file.Open(path, c.asked), c.expected);
    file.Close();
    holder.Signal();
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_EQ(file.Open(path, c.asked), 0);
    EXPECT_EQ(file.Close(), 0);
  }
}

TEST(RecordManagerProcesses, RecordLocksHeldElsewhereAnswer84UntilReleased) {
  TempDir dir;
  std::string path = dir / "LOCKS.BTV";
  MakeFixture(path);
  Child holder([&](Child& self) {
    File file;
    if (file.Open(path) != 0) return 1;
    if (GetStatus(file, btr::kOpGetEqual + btr::kLockNoWaitBias, "BB  ") != 0) return 2;
    self.Signal();  // 1: holds b1
    self.Await();
    GetStatus(file, btr::kOpGetFirst, "    ");  // the next operation releases it
    self.Signal();                              // 2: released
    self.Await();
    if (GetStatus(file, btr::kOpGetEqual + btr::kLockWaitBias, "BB  ") != 0) return 3;
    self.Signal();  // 3: holds b1 again
    self.Await();
    return 0;
  });
  File file;
  ASSERT_EQ(file.Open(path), 0);
  ASSERT_TRUE(holder.Await());
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual + btr::kLockNoWaitBias, "BB  "), btr::kRecordLocked);
  EXPECT_EQ(GetStatus(file, btr::kOpStepFirst + btr::kLockNoWaitBias, "    "), btr::kRecordLocked);
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "BB  "), 0);  // reading without a lock is allowed
  EXPECT_EQ(file.Update("BB  zz  ", 0), btr::kRecordLocked);
  EXPECT_EQ(file.Simple(btr::kOpDelete), btr::kRecordLocked);
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual + btr::kLockNoWaitBias, "CC  "), 0);  // another record

  holder.Signal();
  ASSERT_TRUE(holder.Await());
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual + btr::kLockNoWaitBias, "BB  "), 0);
  EXPECT_EQ(GetStatus(file, btr::kOpGetFirst, "    "), 0);  // and ours is released

  holder.Signal();
  ASSERT_TRUE(holder.Await());
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual + btr::kLockNoWaitBias, "BB  "), btr::kRecordLocked);
  holder.Signal();
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual + btr::kLockNoWaitBias, "BB  "), 0);
}

TEST(RecordManagerProcesses, OpensAtTheSameMomentAllSucceed) {
  TempDir dir;
  std::string path = dir / "BOTH.BTV";
  MakeFixture(path);  // closed: the next opener finds no side files and sets them up
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Child other([&](Child& self) {
      self.Await();
      File file;
      int status = file.Open(path);
      file.Close();
      return status;
    });
    other.Signal();
    File file;
    EXPECT_EQ(file.Open(path), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(other.Wait(), 0);
  }
}

TEST(RecordManagerProcesses, AWaitingLockGetsTheRecordWhenTheHolderMovesOn) {
  TempDir dir;
  std::string path = dir / "WAIT.BTV";
  MakeFixture(path);
  Child holder([&](Child& self) {
    File file;
    if (file.Open(path) != 0) return 1;
    if (GetStatus(file, btr::kOpGetEqual + btr::kLockWaitBias, "BB  ") != 0) return 2;
    self.Signal();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    file.Update("BB  b1x ", 0);  // changes the record, then releases it
    self.Await();
    return 0;
  });
  File file;
  ASSERT_EQ(file.Open(path), 0);
  ASSERT_TRUE(holder.Await());
  auto start = Clock::now();
  Reply reply = file.Get(btr::kOpGetEqual + btr::kLockWaitBias, "BB  ", 0, 8);
  EXPECT_EQ(reply.status, 0);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_EQ(reply.data, "BB  b1x ");  // read as the holder left it
  holder.Signal();
  EXPECT_EQ(holder.Wait(), 0);
}

TEST(RecordManagerProcesses, AcceleratedGroupsAreCommittedByTheTimerAndOthersWaitForThem) {
  TempDir dir;
  std::string path = dir / "ACCEL.BTV";
  MakeFixture(path);
  Child writer([&](Child& self) {
    File file;
    if (file.Open(path, btr::kModeAccelerated) != 0) return 1;
    if (file.Insert("N1  n1  ", 0) != 0) return 2;
    self.Signal();  // then makes no call: only the timer can commit
    self.Await();
    if (file.Insert("N2  n2  ", 0) != 0) return 3;
    self.Signal();  // a new group is open
    self.Await();
    return 0;
  });
  File file;
  ASSERT_EQ(file.Open(path), 0);
  ASSERT_TRUE(writer.Await());
  auto start = Clock::now();
  while (GetStatus(file, btr::kOpGetEqual, "N1  ") != 0 &&
         Clock::now() - start < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The writer makes no call while the reader waits, so only its timer can have committed.
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "N1  "), 0);

  writer.Signal();
  ASSERT_TRUE(writer.Await());
  EXPECT_EQ(file.Insert("P1  p1  ", 0), 0);  // waits for the writer's group, does not fail
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "N2  "), 0);
  writer.Signal();
  EXPECT_EQ(writer.Wait(), 0);
}

TEST(RecordManagerProcesses, AnAcceleratedGroupIsCommittedWhenTheProgramEnds) {
  TempDir dir;
  std::string path = dir / "END.BTV";
  MakeFixture(path);
  Child writer([&](Child&) -> int {
    File file;
    if (file.Open(path, btr::kModeAccelerated) != 0) return 1;
    if (file.Insert("E1  e1  ", 0) != 0) return 2;
    dos::Terminate(0);  // at once, long before the group is 50 ms old
  });
  EXPECT_EQ(writer.Wait(), 0);
  File file;
  ASSERT_EQ(file.Open(path), 0);
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "E1  "), 0);
}

// 116-byte records whose every byte follows from a counter, with a checksum at the end.
constexpr int kRecords = 50;

std::string CounterRecord(int index, uint32_t counter) {
  std::string record(116, '\0');
  std::string key = "R" + std::to_string(1000 + index);
  record.replace(4, key.size(), key);
  record.replace(21, 4, U32(counter));
  for (int i = 25; i < 112; ++i) record[i] = static_cast<char>((counter * 31 + i) & 0xFF);
  uint32_t sum = 0;
  for (int i = 4; i < 112; ++i) sum = sum * 131 + static_cast<unsigned char>(record[i]);
  record.replace(112, 4, U32(sum));
  return record;
}

bool Whole(const std::string& record) {
  if (record.size() != 116) return false;
  std::string expected = CounterRecord(std::stoi(record.substr(5, 4)) - 1000, GetU32(record, 21));
  return record.substr(4) == expected.substr(4);
}

int UpdateForever(const std::string& path, int mode, int round, Child& self) {
  File file;
  if (file.Open(path, mode) != 0) return 1;
  for (int i = 0; i < 10000; ++i) {
    int index = i % kRecords;
    std::string key = CounterRecord(index, 0).substr(4, 17);
    Reply read = file.Get(btr::kOpGetEqual, key, 1, 116);
    if (read.status != 0) return 2;
    std::string record = CounterRecord(index, round * 10000 + i + 1);
    record.replace(0, 4, read.data.substr(0, 4));
    if (file.Update(record) != 0) return 3;
    if (i % 100 == 99) self.Signal();
  }
  self.Await();  // the test kills it before it gets here
  return 0;
}

TEST(RecordManagerProcesses, AKilledWriterLeavesEveryRecordWhole) {
  std::mt19937 random(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
  for (int mode : {btr::kModeNormal, btr::kModeAccelerated}) {
    TempDir dir;
    std::string path = dir / "KV1.MST";
    ASSERT_EQ(File::Create(path, KeyedDataSpec(116)), 0);
    {
      File file;
      ASSERT_EQ(file.Open(path), 0);
      for (int i = 0; i < kRecords; ++i) ASSERT_EQ(file.Insert(CounterRecord(i, 0)), 0);
      ASSERT_EQ(file.Close(), 0);
    }
    for (int round = 0; round < 4; ++round) {
      int progress = std::uniform_int_distribution<int>(1, 95)(random);
      SCOPED_TRACE("mode " + std::to_string(mode) + " round " + std::to_string(round) +
                   " killed after " + std::to_string(progress * 100) + " updates");
      Child writer([&](Child& self) { return UpdateForever(path, mode, round, self); });
      for (int i = 0; i < progress; ++i) ASSERT_TRUE(writer.Await());
      kill(writer.pid(), SIGKILL);
      EXPECT_EQ(writer.Wait(), 128 + SIGKILL);

      File check;
      ASSERT_EQ(check.Open(path, btr::kModeExclusive), 0);  // not damaged
      int count = 0;
      for (Reply r = check.Step(btr::kOpStepFirst, 200); r.status == 0;
           r = check.Step(btr::kOpStepNext, 200), ++count) {
        EXPECT_TRUE(Whole(r.data)) << "record " << count;
      }
      EXPECT_EQ(count, kRecords);
      EXPECT_EQ(check.Get(btr::kOpGetEqual, CounterRecord(kRecords - 1, 0).substr(4, 17), 1).status,
                0);
      ASSERT_EQ(check.Close(), 0);
    }
  }
}

TEST(RecordManagerProcesses, APositionBlockWorksInTheNextProcess) {
  TempDir dir;
  std::string path = dir / "CHAIN.BTV";
  MakeFixture(path);
  File file;
  ASSERT_EQ(file.Open(path), 0);
  ASSERT_EQ(file.Get(btr::kOpGetEqual, "BB  ", 0, 8).data, "BB  b1  ");
  ASSERT_EQ(file.Get(btr::kOpGetNext, "    ", 0, 8).data, "BB  b2  ");
  // The child is a new process that inherits only the bytes of the block (as a chain hands them
  // on).
  Child next([&](Child&) {
    if (file.Get(btr::kOpGetNext, "    ", 0, 8).data != "BB  b3  ") return 1;
    if (file.Step(btr::kOpStepPrevious, 8).data != "CC  c1  ") return 2;
    if (file.Insert("DD  d1  ", 0) != 0) return 3;
    return 0;
  });
  EXPECT_EQ(next.Wait(), 0);
  EXPECT_EQ(file.Get(btr::kOpGetNext, "    ", 0, 8).data, "BB  b3  ");
  EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "DD  "), 0);
}

TEST(RecordManagerDosNames, FilesLiveAtTheHostPathOfTheirDosNameAndReopenFromAnyDirectory) {
  tbtest::DosTree tree;
  tree.makeDir("C:\\DATA");
  btr::SetNameMode(btr::NameMode::kDos);
  ASSERT_EQ(dos::ChangeDirectory("C:\\DATA"), 0);
  ASSERT_EQ(File::Create("FIX.BTV", Spec(8, 1, {{1, 4, 0}})), 0);
  EXPECT_TRUE(tree.exists("C:\\DATA\\FIX.BTV"));
  File file;
  ASSERT_EQ(file.Open("fix.btv", btr::kModeAccelerated), 0);
  ASSERT_EQ(file.Insert("AAAAaaaa", 0), 0);
  std::vector<dos::DirEntry> found;
  ASSERT_EQ(dos::FindFiles("C:\\DATA\\*.*", 0, found), 0);
  ASSERT_EQ(found.size(), 1u);  // the side files are not DOS names
  EXPECT_EQ(found[0].name, "FIX.BTV");
  btr::CommitPending();  // what a program does before it waits for a key or chains

  Child next([&](Child&) {
    if (dos::ChangeDirectory("C:\\") != 0) return 1;
    return file.Get(btr::kOpGetFirst, "    ", 0, 8).data == "AAAAaaaa" ? 0 : 2;
  });
  EXPECT_EQ(next.Wait(), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(File::Create("C:\\NODIR\\X.BTV", Spec(8, 1, {{1, 4, 0}})), btr::kCreateError);
  EXPECT_EQ(file.Open("Q:\\X.BTV"), btr::kInvalidFileName);
  std::string block(btr::kPositionBlockSize, ' '), data, key;
  uint16_t length = 0;
  btr::Call(btr::kOpReset, block, data, length, key, 0);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(tree.hostPath("C:\\DATA"))) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"FIX.BTV"});
  btr::SetNameMode(btr::NameMode::kHost);
}

TEST(RecordManagerDosNames, AFileOpenInAnotherProcessIsNeitherDeletedNorRenamedNorReplaced) {
  tbtest::DosTree tree;
  btr::SetNameMode(btr::NameMode::kDos);
  tree.writeFile("C:\\NEWER.DAT", "newer");
  for (int mode : {btr::kModeNormal, btr::kModeReadOnly, btr::kModeExclusive}) {
    SCOPED_TRACE("held in mode " + std::to_string(mode));
    MakeFixture("C:\\HELD.BTV");
    Child holder([mode](Child& self) {
      File file;
      if (file.Open("C:\\HELD.BTV", mode) != 0) return 1;
      self.Signal();
      self.Await();
      return 0;
    });
    ASSERT_TRUE(holder.Await());
    EXPECT_EQ(dos::DeleteFile("C:\\HELD.BTV"), dos::kPathFileAccessError);
    EXPECT_EQ(dos::LastDosError(), dos::kDosSharingViolation);
    EXPECT_EQ(dos::RenameFile("C:\\HELD.BTV", "C:\\MOVED.BTV"), dos::kPathFileAccessError);
    EXPECT_EQ(dos::CopyFile("C:\\NEWER.DAT", "C:\\HELD.BTV"), dos::kPathFileAccessError);
    File file;
    EXPECT_EQ(file.Open("C:\\HELD.BTV", btr::kModeReadOnly), mode == btr::kModeReadOnly ? 0 : 85);
    EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "CC  "), mode == btr::kModeReadOnly ? 0 : 3);
    file.Close();
    holder.Signal();
    EXPECT_EQ(holder.Wait(), 0);
    // Free again: the file goes with its side files, under its new name.
    ASSERT_EQ(dos::RenameFile("C:\\HELD.BTV", "C:\\MOVED.BTV"), 0);
    ASSERT_EQ(file.Open("C:\\MOVED.BTV"), 0);
    EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "CC  "), 0);
    ASSERT_EQ(file.Close(), 0);
    ASSERT_EQ(dos::DeleteFile("C:\\MOVED.BTV"), 0);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tree.driveDir('C')))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"NEWER.DAT"});
  }
  btr::SetNameMode(btr::NameMode::kHost);
}

}  // namespace
}  // namespace btrtest
