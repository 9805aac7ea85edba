// The record manager across processes, on a local drive (WAL) and on a drive marked remote
// (rollback journal): open modes, opens at the same moment, record locks, accelerated groups seen
// from another process and kept at the program's end, a killed writer, position blocks carried
// into a new process, files replaced under readers and after killed writers, many processes at
// once on one file, and workstations that keep the two journals kept apart.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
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

enum class Drive { kLocal, kRemote };

// Where a test keeps its files: drive C of a temporary drive tree, or a drive N marked remote;
// the record manager reaches them by their DOS names.
class DrivePlace {
 public:
  explicit DrivePlace(Drive drive) : letter_(drive == Drive::kRemote ? 'N' : 'C') {
    if (drive == Drive::kRemote) tree_.addDrive(letter_, "remote");
    btr::SetNameMode(btr::NameMode::kDos);
  }
  ~DrivePlace() {
    std::string block(btr::kPositionBlockSize, ' '), data, key;
    uint16_t length = 0;
    btr::Call(btr::kOpReset, block, data, length, key, 0);
    btr::SetNameMode(btr::NameMode::kHost);
  }
  std::string operator/(const std::string& name) const {
    return std::string(1, letter_) + ":\\" + name;
  }
  std::string host(const std::string& name) const { return tree_.driveDir(letter_) + "/" + name; }
  tbtest::DosTree& tree() { return tree_; }

 private:
  tbtest::DosTree tree_;
  char letter_;
};

class RecordManagerProcesses : public ::testing::TestWithParam<Drive> {
 protected:
  DrivePlace place{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Drives, RecordManagerProcesses,
                         ::testing::Values(Drive::kLocal, Drive::kRemote), [](const auto& info) {
                           return info.param == Drive::kRemote ? "RemoteDrive" : "LocalDrive";
                         });

TEST_P(RecordManagerProcesses, OpenModesKeepEachOtherOutUntilTheHolderEnds) {
  std::string path = place / "SHARED.BTV";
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

TEST_P(RecordManagerProcesses, RecordLocksHeldElsewhereAnswer84UntilReleased) {
  std::string path = place / "LOCKS.BTV";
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

TEST_P(RecordManagerProcesses, OpensAtTheSameMomentAllSucceed) {
  std::string path = place / "BOTH.BTV";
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

// A get-equal that waits for the first record of its key waits until the holder lets it go, and
// then answers as the file stands: the record as changed, the next one of the key when the first
// moved to another key, or not found when the first went.
TEST_P(RecordManagerProcesses, AWaitingGetEqualAnswersAsTheHolderLeftTheRecord) {
  struct Case {
    const char* name;
    int op;
    const char* record;  // the holder's update
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"changed", btr::kOpUpdate, "BB  b1x ", "BB  b1x "},
      {"moved to another key", btr::kOpUpdate, "ZZ  b1  ", "BB  b2  "},
      {"deleted", btr::kOpDelete, "", "#4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = place / "FOLLOW.BTV";
    std::filesystem::remove(place.host("FOLLOW.BTV"));
    MakeFixture(path);
    Child holder([&](Child& self) {
      File file;
      if (file.Open(path) != 0) return 1;
      if (GetStatus(file, btr::kOpGetEqual + btr::kLockWaitBias, "BB  ") != 0) return 2;
      self.Signal();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      int status = c.op == btr::kOpDelete ? file.Simple(btr::kOpDelete) : file.Update(c.record, 0);
      self.Await();
      return status;
    });
    File file;
    ASSERT_EQ(file.Open(path), 0);
    ASSERT_TRUE(holder.Await());
    auto start = Clock::now();
    Reply reply = file.Get(btr::kOpGetEqual + btr::kLockWaitBias, "BB  ", 0, 8);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));  // it waited for the holder
    EXPECT_EQ(reply.status == 0 ? reply.data : "#" + std::to_string(reply.status), c.expected);
    holder.Signal();
    EXPECT_EQ(holder.Wait(), 0);
    ASSERT_EQ(file.Close(), 0);
  }
}

TEST_P(RecordManagerProcesses, AcceleratedGroupsAreCommittedByTheTimerAndOthersWaitForThem) {
  std::string path = place / "ACCEL.BTV";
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

TEST_P(RecordManagerProcesses, AnAcceleratedGroupIsCommittedWhenTheProgramEnds) {
  std::string path = place / "END.BTV";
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
    if (i % 10 == 9) self.Signal();
  }
  self.Await();  // the test kills it before it gets here
  return 0;
}

TEST_P(RecordManagerProcesses, AKilledWriterLeavesEveryRecordWhole) {
  std::mt19937 random(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
  for (int mode : {btr::kModeNormal, btr::kModeAccelerated}) {
    std::string path = place / ("KV" + std::to_string(-mode) + ".MST");
    ASSERT_EQ(File::Create(path, KeyedDataSpec(116)), 0);
    {
      File file;
      ASSERT_EQ(file.Open(path), 0);
      for (int i = 0; i < kRecords; ++i) ASSERT_EQ(file.Insert(CounterRecord(i, 0)), 0);
      ASSERT_EQ(file.Close(), 0);
    }
    for (int round = 0; round < 4; ++round) {
      int lifeMs = std::uniform_int_distribution<int>(1, 150)(random);
      SCOPED_TRACE("mode " + std::to_string(mode) + " round " + std::to_string(round) + " killed " +
                   std::to_string(lifeMs) + " ms after its first updates");
      Child writer([&](Child& self) { return UpdateForever(path, mode, round, self); });
      ASSERT_TRUE(writer.Await());
      std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs));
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

// A file whose every record carries one counter (CounterRecord).
void MakeCounterFile(const std::string& path, uint32_t counter) {
  ASSERT_EQ(File::Create(path, KeyedDataSpec(116)), 0);
  File file;
  ASSERT_EQ(file.Open(path), 0);
  for (int i = 0; i < kRecords; ++i) ASSERT_EQ(file.Insert(CounterRecord(i, counter)), 0);
  ASSERT_EQ(file.Close(), 0);
}

// The copy that a recovery puts in a file's place: its counters are the highest.
constexpr uint32_t kNewCounter = 900000000;

// Reads a whole file: "" when it is one of its versions (every record whole, all of them there,
// and either all from the new copy or none), else what is wrong with it.
std::string ReadVersion(File& file) {
  int count = 0, fromNew = 0;
  Reply r = file.Step(btr::kOpStepFirst, 200);
  for (; r.status == 0; r = file.Step(btr::kOpStepNext, 200), ++count) {
    if (!Whole(r.data)) return "record " + std::to_string(count) + " is not whole";
    if (GetU32(r.data, 21) >= kNewCounter) ++fromNew;
  }
  if (r.status != btr::kEndOfFile) return "a step answered " + std::to_string(r.status);
  if (count != kRecords) return std::to_string(count) + " records";
  if (fromNew != 0 && fromNew != count) return std::to_string(fromNew) + " records of the new copy";
  return "";
}

// A process killed at once after a normal-mode operation returned loses nothing of it: every
// insert, update and delete that returned is on the file, for another process to see.
TEST_P(RecordManagerProcesses, AKillRightAfterANormalOperationLosesNothing) {
  enum Operation { kInsert, kUpdate, kDelete };
  for (Operation operation : {kInsert, kUpdate, kDelete}) {
    for (int done : {1, 7, 30}) {
      SCOPED_TRACE("operation " + std::to_string(operation) + ", killed after " +
                   std::to_string(done));
      std::string path =
          place / ("K" + std::to_string(operation) + "N" + std::to_string(done) + ".MST");
      MakeCounterFile(path, 0);
      // The child reports each operation that returned 0, then waits to be told to go on.
      Child writer([&](Child& self) {
        File file;
        if (file.Open(path) != 0) return 1;
        for (int i = 0; i < kRecords; ++i) {
          int status = 0;
          if (operation == kInsert) {
            status = file.Insert(CounterRecord(kRecords + i, 1));
          } else {
            Reply read = file.Get(btr::kOpGetEqual, CounterRecord(i, 0).substr(4, 17), 1, 116);
            if (read.status != 0) return 2;
            std::string record = CounterRecord(i, 1);
            record.replace(0, 4, read.data.substr(0, 4));
            status = operation == kUpdate ? file.Update(record) : file.Simple(btr::kOpDelete);
          }
          if (status != 0) return 3;
          self.Signal();
          if (!self.Await()) return 4;
        }
        return 5;
      });
      for (int i = 0; i < done; ++i) {
        ASSERT_TRUE(writer.Await());
        if (i + 1 < done) writer.Signal();
      }
      kill(writer.pid(), SIGKILL);  // while it waits, right after its last operation
      EXPECT_EQ(writer.Wait(), 128 + SIGKILL);

      File check;
      ASSERT_EQ(check.Open(path, btr::kModeReadOnly), 0);
      int count = 0, changed = 0;
      for (Reply r = check.Step(btr::kOpStepFirst, 200); r.status == 0;
           r = check.Step(btr::kOpStepNext, 200), ++count) {
        ASSERT_TRUE(Whole(r.data)) << "record " << count;
        if (GetU32(r.data, 21) == 1) ++changed;
      }
      EXPECT_EQ(count, operation == kInsert   ? kRecords + done
                       : operation == kDelete ? kRecords - done
                                              : kRecords);
      EXPECT_EQ(changed, operation == kDelete ? 0 : done);
      ASSERT_EQ(check.Close(), 0);
    }
  }
}

// Processes that insert in turn into one file, each with a 0 autoincrement key, never get the
// same value: each insert gets one past the highest on file, whatever the other process added
// or removed since its own last insert.
TEST_P(RecordManagerProcesses, AutoIncrementValuesFollowOtherProcessesInserts) {
  for (int mode : {btr::kModeNormal, btr::kModeAccelerated}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    std::string path = place / ("AUTO" + std::to_string(-mode) + ".MST");
    ASSERT_EQ(File::Create(path, KeyedDataSpec(116)), 0);
    auto insert = [](File& file, int n) {
      Reply reply = file.Do(btr::kOpInsert, CounterRecord(n, 0), std::string(64, ' '), 1);
      return reply.status == 0 ? static_cast<int>(GetU32(reply.data, 0)) : -reply.status;
    };
    // The child inserts when told (token 'i') or deletes the highest record ('d'), and answers
    // with the value it got ('0' + value) or 'x'.
    Child other([&](Child& self) {
      File file;
      if (file.Open(path, mode) != 0) return 1;
      char token = 0;
      for (int n = 500; self.Await(&token) && token != 'q'; ++n) {
        if (token == 'i') {
          int value = insert(file, n);
          self.Signal(value > 0 ? static_cast<char>('0' + value) : 'x');
        } else {
          Reply last = file.Get(btr::kOpGetLast, std::string(4, ' '), 0, 116);
          bool deleted = last.status == 0 && file.Simple(btr::kOpDelete) == 0;
          self.Signal(deleted ? static_cast<char>('0' + GetU32(last.data, 0)) : 'x');
        }
      }
      return 0;
    });
    // What this process grouped is committed before it asks, as before a program waits.
    auto ask = [&other](char token) {
      btr::CommitPending();
      other.Signal(token);
      char answer = 0;
      return other.Await(&answer) && answer != 'x' ? answer - '0' : -1;
    };
    File file;
    ASSERT_EQ(file.Open(path, mode), 0);
    EXPECT_EQ(insert(file, 0), 1);
    EXPECT_EQ(insert(file, 1), 2);
    EXPECT_EQ(ask('i'), 3);
    EXPECT_EQ(insert(file, 2), 4);
    EXPECT_EQ(ask('i'), 5);
    EXPECT_EQ(ask('i'), 6);
    EXPECT_EQ(insert(file, 3), 7);
    EXPECT_EQ(ask('d'), 7);  // the other process takes the highest away
    EXPECT_EQ(insert(file, 4), 7);
    EXPECT_EQ(ask('i'), 8);
    other.Signal('q');
    EXPECT_EQ(other.Wait(), 0);
    ASSERT_EQ(file.Close(), 0);
  }
}

// A wait for a record lock held elsewhere commits the process's accelerated groups first: the
// holder, which goes on to write the grouped file before it lets the record go, does not wait
// for a group whose owner waits for it.
TEST_P(RecordManagerProcesses, AWaitForARecordLockCommitsTheWaitersGroupsFirst) {
  std::string grouped = place / "GROUPED.BTV", locked = place / "LOCKED.BTV";
  MakeFixture(grouped);
  MakeFixture(locked);
  Child holder([&](Child& self) {
    File records, other;
    if (records.Open(locked) != 0 || other.Open(grouped) != 0) return 1;
    if (GetStatus(records, btr::kOpGetEqual + btr::kLockNoWaitBias, "BB  ") != 0) return 2;
    self.Signal();  // holds b1
    self.Await();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the waiter waits by now
    auto start = Clock::now();
    int status = other.Insert("H1  h1  ", 0);
    if (Clock::now() - start > std::chrono::seconds(2)) return 3;
    GetStatus(records, btr::kOpGetFirst, "    ");  // lets b1 go
    return status == 0 ? 0 : 10 + status;
  });
  File group, records;
  ASSERT_EQ(group.Open(grouped, btr::kModeAccelerated), 0);
  ASSERT_EQ(records.Open(locked, btr::kModeAccelerated), 0);
  ASSERT_TRUE(holder.Await());
  ASSERT_EQ(group.Insert("G1  g1  ", 0), 0);  // a group is open
  holder.Signal();
  EXPECT_EQ(GetStatus(records, btr::kOpGetEqual + btr::kLockWaitBias, "BB  "), 0);
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_EQ(GetStatus(group, btr::kOpGetEqual, "H1  "), 0);
}

// A locked read inside the process's own accelerated group gives the record as it is and holds
// it against every other process.
TEST_P(RecordManagerProcesses, ALockedReadInsideAGroupHoldsTheRecordItGives) {
  std::string path = place / "INGROUP.BTV";
  MakeFixture(path);
  Child other([&](Child& self) {
    File file;
    if (file.Open(path) != 0) return 1;
    if (GetStatus(file, btr::kOpGetEqual, "CC  ") != 0) return 2;
    if (file.Update("CC  c2  ", 0) != 0) return 3;
    self.Signal();  // c1 is c2 now
    self.Await();
    int locked = GetStatus(file, btr::kOpGetEqual + btr::kLockNoWaitBias, "CC  ");
    int updated = file.Update("CC  c3  ", 0);
    self.Signal();
    self.Await();
    return locked == btr::kRecordLocked && updated != 0 ? 0 : 4;
  });
  File file;
  ASSERT_EQ(file.Open(path, btr::kModeAccelerated), 0);
  ASSERT_TRUE(other.Await());
  ASSERT_EQ(file.Insert("N1  n1  ", 0), 0);  // the group is open
  Reply reply = file.Get(btr::kOpGetEqual + btr::kLockWaitBias, "CC  ", 0, 8);
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.data, "CC  c2  ");
  other.Signal();
  ASSERT_TRUE(other.Await());
  EXPECT_EQ(file.Update("CC  c4  ", 0), 0);  // the record is still ours to change
  other.Signal();
  EXPECT_EQ(other.Wait(), 0);
  EXPECT_EQ(file.Get(btr::kOpGetEqual, "CC  ", 0, 8).data, "CC  c4  ");
}

TEST_P(RecordManagerProcesses, TheJournalFollowsTheDrive) {
  std::string path = place / "JOURNAL.BTV";
  MakeFixture(path);
  File file;
  ASSERT_EQ(file.Open(path), 0);
  ASSERT_EQ(file.Insert("DD  d1  ", 0), 0);
  // Byte 18 of the database header: 2 for a write-ahead log, 1 for a rollback journal.
  std::string header = tbtest::ReadHostFile(place.host("JOURNAL.BTV")).substr(0, 20);
  bool remote = GetParam() == Drive::kRemote;
  EXPECT_EQ(header[18], remote ? 1 : 2);
  EXPECT_EQ(std::filesystem::exists(place.host("JOURNAL.BTV-wal")), !remote);
  EXPECT_FALSE(std::filesystem::exists(place.host("JOURNAL.BTV-journal")));  // none between writes
  ASSERT_EQ(file.Close(), 0);
}

TEST_P(RecordManagerProcesses, AReaderSeesTheOldFileOrTheNewOneWhileItIsReplaced) {
  std::string oldCopy = place / "OLD.MST", newCopy = place / "NEW.MST", path = place / "KV3.MST";
  MakeCounterFile(oldCopy, 0);
  MakeCounterFile(newCopy, kNewCounter);
  ASSERT_EQ(dos::CopyFile(oldCopy, path), 0);
  const auto until = Clock::now() + std::chrono::milliseconds(1500);
  // The recovery's copy back, again and again; refused while the reader has the file open.
  Child replacer([&](Child&) {
    int replaced = 0;
    for (int i = 0; Clock::now() < until; ++i) {
      int rc = dos::CopyFile(i % 2 ? oldCopy : newCopy, path, 4096);
      if (rc == 0) ++replaced;
      if (rc != 0 && rc != dos::kPathFileAccessError) return 100 + rc;
    }
    return std::min(replaced, 99);
  });
  int reads = 0;
  std::map<int, int> refused;
  while (Clock::now() < until) {
    File file;
    int status = file.Open(path);
    if (status == 0) {
      std::string wrong = ReadVersion(file);
      EXPECT_EQ(wrong, "") << "read " << reads;
      ++reads;
      EXPECT_EQ(file.Close(), 0);
    } else {
      ++refused[status];
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int replaced = replacer.Wait();
  EXPECT_GT(replaced, 0);
  EXPECT_LT(replaced, 100) << "the copy failed with " << replaced - 100;
  EXPECT_GT(reads, 0);
  for (auto [status, times] : refused) EXPECT_EQ(status, btr::kFileLocked) << times << " times";
}

// A writer killed with its journal (write-ahead log or rollback journal) still beside the file,
// then the recovery's copy put in the file's place, itself killed at random moments: the file
// opens as the new copy or as the old file, and the old journal never meets the new copy.
TEST_P(RecordManagerProcesses, AReplacedFileNeverTakesTheJournalOfTheOldOne) {
  std::mt19937 random(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
  std::string newCopy = place / "NEW.MST", path = place / "KV4.MST";
  MakeCounterFile(newCopy, kNewCounter);
  MakeCounterFile(path, 0);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      Child writer([&](Child& self) { return UpdateForever(path, btr::kModeNormal, round, self); });
      // Every record is written at least once: the file is wholly the old one again.
      for (int i = 0; i < 6; ++i) ASSERT_TRUE(writer.Await()) << "writer ended " << writer.Wait();
      kill(writer.pid(), SIGKILL);
      writer.Wait();
    }
    int copied = 0;
    {
      Child copier([&](Child& self) {
        for (;;)
          if (dos::CopyFile(newCopy, path) == 0) self.Signal();
        return 0;
      });
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 6000)(random)));
      kill(copier.pid(), SIGKILL);
      copier.Wait();
      while (copier.Await()) ++copied;
    }
    File check;
    ASSERT_EQ(check.Open(path, btr::kModeExclusive), 0);
    EXPECT_EQ(ReadVersion(check), "");
    bool isNew = check.Step(btr::kOpStepFirst, 200).data.substr(21, 4) == U32(kNewCounter);
    // Once a copy was whole, the file is the new copy, whatever the old journal held.
    if (copied > 0) {
      EXPECT_TRUE(isNew) << copied << " copies made";
    }
    ASSERT_EQ(check.Close(), 0);
  }
  // A replacement left half done (the new contents beside the file, the old journal still
  // there) is finished by the next open.
  Child writer([&](Child& self) { return UpdateForever(path, btr::kModeNormal, 9, self); });
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(writer.Await());
  kill(writer.pid(), SIGKILL);
  writer.Wait();
  std::filesystem::copy_file(place.host("NEW.MST"), place.host("KV4.MST-new"));
  File check;
  ASSERT_EQ(check.Open(path), 0);
  EXPECT_EQ(ReadVersion(check), "");
  EXPECT_EQ(check.Step(btr::kOpStepFirst, 200).data.substr(21, 4), U32(kNewCounter));
  ASSERT_EQ(check.Close(), 0);
  EXPECT_FALSE(std::filesystem::exists(place.host("KV4.MST-new")));
}

// What one process of the crowd below does with the file, again and again.
enum class Role { kShell, kAcceleratedShell, kUtility, kReader };

// One round of a role; false when an open or an operation answered what a sound file never
// answers (anything but success, a locked file or record, and the end of the file).
bool TakeTurn(Role role, const std::string& path, int turn, std::string& wrong) {
  auto sound = [&wrong](int status, const char* what) {
    if (status == 0 || status == btr::kFileLocked || status == btr::kRecordLocked ||
        status == btr::kEndOfFile)
      return true;
    wrong = std::string(what) + " answered " + std::to_string(status);
    return false;
  };
  File file;
  int mode = role == Role::kAcceleratedShell ? btr::kModeAccelerated
             : role == Role::kReader         ? btr::kModeReadOnly
             : role == Role::kUtility        ? (turn % 2 ? btr::kModeExclusive : btr::kModeReadOnly)
                                             : btr::kModeNormal;
  int status = file.Open(path, mode);
  if (status != 0) return sound(status, "an open");
  bool ok = true;
  if (role == Role::kShell || role == Role::kAcceleratedShell) {
    // Takes the entity: reads its records by key and marks one of them.
    int index = turn % kRecords;
    Reply read = file.Get(btr::kOpGetEqual + btr::kLockNoWaitBias,
                          CounterRecord(index, 0).substr(4, 17), 1, 116);
    ok = sound(read.status, "a locked read");
    if (ok && read.status == 0) {
      std::string record = CounterRecord(index, static_cast<uint32_t>(turn));
      record.replace(0, 4, read.data.substr(0, 4));
      ok = sound(file.Update(record), "an update");
    }
  }
  for (Reply r = file.Step(btr::kOpStepFirst, 200); ok && r.status != btr::kEndOfFile;
       r = file.Step(btr::kOpStepNext, 200)) {
    ok = sound(r.status, "a step") && (r.status != 0 || Whole(r.data));
    if (!ok && wrong.empty()) wrong = "a record that is not whole";
  }
  return sound(file.Close(), "a close") && ok;
}

// Workstations taking the same entity at once (shells, accelerated or not), a utility testing it
// with read-only and exclusive opens, and a reader, for a bounded time: a sound file never reads
// as foreign (30) or damaged (42), nor gives any answer but success or a lock.
TEST_P(RecordManagerProcesses, ManyProcessesOnOneFileNeverFindItDamaged) {
  std::string path = place / "KV5.MST";
  MakeCounterFile(path, 0);
  const auto until = Clock::now() + std::chrono::milliseconds(2000);
  std::vector<std::unique_ptr<Child>> crowd;
  for (Role role :
       {Role::kShell, Role::kShell, Role::kAcceleratedShell, Role::kUtility, Role::kReader}) {
    crowd.push_back(std::make_unique<Child>([&, role](Child& self) {
      int turns = 0;
      std::string wrong;
      for (; Clock::now() < until; ++turns) {
        if (!TakeTurn(role, path, turns, wrong)) {
          std::fprintf(stderr, "role %d turn %d: %s\n", static_cast<int>(role), turns,
                       wrong.c_str());
          return 1;
        }
      }
      self.Signal();
      return turns > 0 ? 0 : 2;
    }));
  }
  for (auto& child : crowd) EXPECT_EQ(child->Wait(), 0);
  File check;
  ASSERT_EQ(check.Open(path, btr::kModeExclusive), 0);
  EXPECT_EQ(ReadVersion(check), "");
}

// A file made again and again in place (create over an existing file, as a utility empties a
// work file) while another process opens it: every open finds a whole file, the old one or the
// new one, never a missing (12), foreign (30) or damaged (42) one.
TEST_P(RecordManagerProcesses, AFileMadeAgainUnderOpensIsAlwaysWhole) {
  std::string path = place / "WKSEL101.BTV";
  MakeCounterFile(path, 0);
  const auto until = Clock::now() + std::chrono::milliseconds(1500);
  Child maker([&](Child&) {
    int made = 0;
    while (Clock::now() < until) {
      int status = File::Create(path, KeyedDataSpec(116), 0);
      if (status == btr::kFileLocked) continue;
      if (status != 0) return 100 + status;
      ++made;
    }
    return std::min(made, 99);
  });
  std::map<int, int> answers;
  while (Clock::now() < until) {
    File file;
    int status = file.Open(path);
    ++answers[status];
    if (status == 0) {
      EXPECT_EQ(file.Close(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // room for the maker
  }
  int made = maker.Wait();
  EXPECT_GT(made, 0);
  EXPECT_LT(made, 100) << "create answered " << made - 100;
  EXPECT_GT(answers[0], 0);
  for (auto [status, times] : answers)
    EXPECT_TRUE(status == 0 || status == btr::kFileLocked) << status << ": " << times << " times";
}

TEST_P(RecordManagerProcesses, APositionBlockWorksInTheNextProcess) {
  std::string path = place / "CHAIN.BTV";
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

TEST(RecordManagerDosNames,
     AFileOpenInAnotherProcessIsNeitherDeletedNorRenamedNorReplacedNorAppendedTo) {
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
    EXPECT_EQ(dos::Open(1, "C:\\HELD.BTV", dos::kModeAppend), dos::kPathFileAccessError);
    EXPECT_EQ(dos::LastDosError(), dos::kDosSharingViolation);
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

// Byte 18 of a file's database header: 2 while it keeps a write-ahead log, 1 a rollback journal.
int JournalByte(const std::string& hostPath) {
  return tbtest::ReadHostFile(hostPath).substr(0, 20)[18];
}

// A workstation that keeps the write-ahead log (a local drive) and one that keeps the rollback
// journal (the same directory as a drive marked remote) never share a file: each is refused (85)
// a file that the other holds open, in any mode, and the file keeps its holder's journal; the
// holder goes on with it, and once it has closed the file the other opens it.
TEST(RecordManagerJournals, AFileHeldWithOneJournalIsRefusedToAnOpenWithTheOther) {
  tbtest::DosTree tree;
  tree.setEnv("TB_DRIVES",
              std::string(std::getenv("TB_DRIVES")) + ";N=" + tree.driveDir('C') + ",remote");
  btr::SetNameMode(btr::NameMode::kDos);
  const std::string host = tree.driveDir('C') + "/MIXED.BTV";
  MakeFixture("C:\\MIXED.BTV");
  struct Case {
    const char* held;  // by another process, in normal mode
    const char* asked;
    int mode;
    int expected;
  } cases[] = {
      {"N:\\MIXED.BTV", "C:\\MIXED.BTV", btr::kModeNormal, btr::kFileLocked},
      {"N:\\MIXED.BTV", "C:\\MIXED.BTV", btr::kModeAccelerated, btr::kFileLocked},
      {"C:\\MIXED.BTV", "N:\\MIXED.BTV", btr::kModeNormal, btr::kFileLocked},
      {"C:\\MIXED.BTV", "N:\\MIXED.BTV", btr::kModeVerify, btr::kFileLocked},
      {"N:\\MIXED.BTV", "N:\\MIXED.BTV", btr::kModeNormal, 0},
      {"C:\\MIXED.BTV", "C:\\MIXED.BTV", btr::kModeNormal, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.held) + " held, " + c.asked + " asked in mode " +
                 std::to_string(c.mode));
    const int journal = c.held[0] == 'N' ? 1 : 2;
    Child holder([&](Child& self) {
      File file;
      if (file.Open(c.held) != 0) return 1;
      self.Signal();
      self.Await();
      if (GetStatus(file, btr::kOpGetEqual, "CC  ") != 0) return 2;
      if (file.Insert("DD  d1  ", 0) != 0) return 3;
      if (file.Simple(btr::kOpDelete) != 0) return 4;
      return file.Close() == 0 ? 0 : 5;
    });
    ASSERT_TRUE(holder.Await());
    EXPECT_EQ(JournalByte(host), journal);
    File file;
    EXPECT_EQ(file.Open(c.asked, c.mode), c.expected);
    if (c.expected == 0) {
      EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "AA  "), 0);
    }
    file.Close();
    EXPECT_EQ(JournalByte(host), journal);
    holder.Signal();
    EXPECT_EQ(holder.Wait(), 0);
    ASSERT_EQ(file.Open(c.asked, c.mode), 0);
    EXPECT_EQ(GetStatus(file, btr::kOpGetEqual, "BB  "), 0);
    EXPECT_EQ(file.Close(), 0);
  }
  btr::SetNameMode(btr::NameMode::kHost);
}

}  // namespace
}  // namespace btrtest
