// The record manager's operations on small fixture files: key relations with duplicates and
// integer keys, key-only gets, physical steps, positions, buffers, writes, create and statistics,
// variable-length records, and files that are not ours or are damaged.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/platform_btrieve/btr_test_support.h"

namespace btrtest {
namespace {

// Fixture records (32 bytes): key 0 autoincrement id, key 1 a 17-byte string with duplicates,
// key 2 a 2-byte signed integer, unique and modifiable; a 2-character tag at offset 23.
constexpr uint16_t kLength = 32;

std::string FixtureSpec() {
  return Spec(kLength, 3,
              {{1, 4, btr::kKeyExtendedType, btr::kTypeAutoIncrement},
               {5, 17, btr::kKeyDuplicates | btr::kKeyModifiable},
               {22, 2, btr::kKeyExtendedType | btr::kKeyModifiable, btr::kTypeInteger}});
}

std::string Key1(const std::string& text) {
  return text + std::string(17 - text.size(), ' ');
}
std::string Key2(int16_t value) {
  std::string key(2, '\0');
  PutU16(key, 0, static_cast<uint16_t>(value));
  return key;
}

std::string Record(const std::string& key1, int16_t key2, const std::string& tag) {
  std::string record(kLength, '\0');
  record.replace(4, 17, Key1(key1));
  PutU16(record, 21, static_cast<uint16_t>(key2));
  record.replace(23, 2, tag);
  return record;
}

std::string TagOf(const Reply& reply) {
  if (reply.status != 0) return "#" + std::to_string(reply.status);
  return reply.data.size() >= 25 ? reply.data.substr(23, 2) : "?";
}

class RecordManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ / "FIX.BTV";
    ASSERT_EQ(File::Create(path_, FixtureSpec()), 0);
    ASSERT_EQ(file_.Open(path_), 0);
    // Physical order b1 a1 b2 e1 b3 c1.
    for (const auto& [key1, key2, tag] :
         std::vector<std::tuple<std::string, int16_t, std::string>>{{"BB", 300, "b1"},
                                                                    {"AA", -5, "a1"},
                                                                    {"BB", 7, "b2"},
                                                                    {"EE", -300, "e1"},
                                                                    {"BB", 0, "b3"},
                                                                    {"CC", 20, "c1"}}) {
      ASSERT_EQ(file_.Insert(Record(key1, key2, tag)), 0);
    }
  }

  TempDir dir_;
  std::string path_;
  File file_;
};

struct Move {
  int op;
  int keyNumber;
  std::string key;  // empty: a blank key buffer of the key's size
};

struct WalkCase {
  const char* name;
  std::vector<Move> moves;
  const char* expected;  // tags, or #status for a failing move
};

TEST_F(RecordManagerTest, KeyRelationsStepsAndPositionsWalkTheFixture) {
  const std::string blank(17, ' ');
  const WalkCase cases[] = {
      {"equal then next through duplicates in insertion order",
       {{5, 1, Key1("BB")}, {6, 1, ""}, {6, 1, ""}, {6, 1, ""}, {6, 1, ""}, {6, 1, ""}},
       "b1 b2 b3 c1 e1 #9"},
      {"previous back through duplicates",
       {{5, 1, Key1("CC")}, {7, 1, ""}, {7, 1, ""}, {7, 1, ""}, {7, 1, ""}, {7, 1, ""}},
       "c1 b3 b2 b1 a1 #9"},
      {"greater, greater or equal, less, less or equal on a duplicated value",
       {{8, 1, Key1("BB")},
        {9, 1, Key1("BB")},
        {10, 1, Key1("BB")},
        {11, 1, Key1("BB")},
        {11, 1, Key1("BC")},
        {9, 1, Key1("BA")}},
       "c1 b1 a1 b3 b3 b1"},
      {"first, last and the ends of the key",
       {{12, 1, ""}, {13, 1, ""}, {5, 1, Key1("DD")}, {8, 1, Key1("EE")}, {10, 1, Key1("AA")}},
       "a1 e1 #4 #9 #9"},
      {"integer key ordered by value",
       {{12, 2, ""}, {6, 2, ""}, {6, 2, ""}, {6, 2, ""}, {6, 2, ""}, {6, 2, ""}, {6, 2, ""}},
       "e1 a1 b3 b2 c1 b1 #9"},
      {"integer relations around zero",
       {{5, 2, Key2(7)},
        {8, 2, Key2(0)},
        {10, 2, Key2(0)},
        {11, 2, Key2(-6)},
        {13, 2, ""},
        {7, 2, ""}},
       "b2 b2 a1 e1 b1 c1"},
      {"steps in physical order both ways",
       {{33, 0, ""},
        {24, 0, ""},
        {24, 0, ""},
        {24, 0, ""},
        {24, 0, ""},
        {24, 0, ""},
        {24, 0, ""},
        {34, 0, ""},
        {35, 0, ""},
        {35, 0, ""}},
       "b1 a1 b2 e1 b3 c1 #9 c1 b3 e1"},
      {"step next after a keyed read goes on in physical order",
       {{5, 1, Key1("EE")}, {24, 0, ""}, {24, 0, ""}, {24, 0, ""}},
       "e1 b3 c1 #9"},
      {"get next on another key after a step goes on from the record stepped to",
       {{33, 0, ""}, {24, 0, ""}, {6, 2, ""}, {6, 1, ""}},
       "b1 a1 b3 c1"},
  };
  for (const WalkCase& walk : cases) {
    SCOPED_TRACE(walk.name);
    File file;
    ASSERT_EQ(file.Open(path_), 0);
    std::string got;
    for (const Move& move : walk.moves) {
      std::string key = move.key.empty() ? blank : move.key;
      if (!got.empty()) got += " ";
      got += TagOf(file.Get(move.op, key, move.keyNumber, kLength));
    }
    EXPECT_EQ(got, walk.expected);
    EXPECT_EQ(file.Close(), 0);
  }
}

TEST_F(RecordManagerTest, GetsReturnTheKeyAndKeyOnlyGetsLeaveTheDataBuffer) {
  Reply reply = file_.Get(btr::kOpGetEqual, Key1("CC"), 1, kLength);
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.key, Key1("CC"));

  // Key-only: the key buffer moves on, the data buffer and its length stay as they were.
  reply = file_.Do(btr::kOpGetFirst + btr::kKeyOnlyBias, "untouched", Key1(""), 1);
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.key, Key1("AA"));
  EXPECT_EQ(reply.data, "untouched");
  reply = file_.Do(btr::kOpGetNext + btr::kKeyOnlyBias, "untouched", reply.key, 1);
  EXPECT_EQ(reply.key, Key1("BB"));
  EXPECT_EQ(reply.data, "untouched");
  // Nothing was read, so there is no record to update.
  EXPECT_EQ(file_.Update(Record("BB", 300, "zz")), btr::kInvalidPositioning);

  // A key buffer longer than the key keeps its tail; a shorter one is refused.
  reply = file_.Get(btr::kOpGetLast, Key1("") + "tail", 1, kLength);
  EXPECT_EQ(reply.key, Key1("EE") + "tail");
  EXPECT_EQ(file_.Get(btr::kOpGetEqual, "BB", 1, kLength).status, btr::kKeyBufferTooShort);
}

TEST_F(RecordManagerTest, GetPositionThenGetDirectRestoresTheKeyPosition) {
  ASSERT_EQ(file_.Get(btr::kOpGetEqual, Key1("CC"), 1, kLength).status, 0);
  Reply position = file_.Do(btr::kOpGetPosition, "", Key1(""), 1, 4);
  ASSERT_EQ(position.status, 0);
  ASSERT_EQ(position.data.size(), 4u);
  ASSERT_EQ(TagOf(file_.Step(btr::kOpStepFirst, kLength)), "b1");

  Reply direct = file_.Do(btr::kOpGetDirect, position.data, Key1(""), 1, kLength);
  EXPECT_EQ(TagOf(direct), "c1");
  EXPECT_EQ(direct.key, Key1("CC"));
  EXPECT_EQ(TagOf(file_.Get(btr::kOpGetNext, Key1(""), 1, kLength)), "e1");

  EXPECT_EQ(file_.Do(btr::kOpGetDirect, U32(999), Key1(""), 1, kLength).status,
            btr::kInvalidRecordAddress);
  EXPECT_EQ(file_.Do(btr::kOpGetDirect, "xy", Key1(""), 1, 2).status, btr::kDataBufferTooShort);
}

TEST_F(RecordManagerTest, ShortBuffersGetWhatFitsAndLongOnesTheRecordLength) {
  Reply reply = file_.Get(btr::kOpGetEqual, Key1("AA"), 1, 10);
  EXPECT_EQ(reply.status, btr::kDataBufferTooShort);
  EXPECT_EQ(reply.data, (U32(2) + Record("AA", -5, "a1").substr(4)).substr(0, 10));
  reply = file_.Get(btr::kOpGetEqual, Key1("AA"), 1, 500);
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.data.size(), kLength);

  // The capacity bounds the call even when the length claims more room.
  std::string small(8, '\0');
  std::string key = Key1("AA");
  uint16_t length = 400;
  EXPECT_EQ(btr::Call(btr::kOpGetEqual, file_.block, small.data(), small.size(), length, key, 1),
            btr::kDataBufferTooShort);
  EXPECT_EQ(length, 8);
  // An insert shorter than the record is refused.
  EXPECT_EQ(file_.Insert(std::string(kLength - 1, 'x')), btr::kDataBufferTooShort);
}

TEST_F(RecordManagerTest, RefusesInvalidCalls) {
  EXPECT_EQ(file_.Get(btr::kOpGetEqual, Key1("AA"), 7, kLength).status, btr::kInvalidKeyNumber);
  EXPECT_EQ(file_.Simple(99), btr::kInvalidOperation);
  EXPECT_EQ(
      file_.Do(btr::kOpInsert + btr::kLockWaitBias, Record("ZZ", 1, "zz"), Key1(""), 1).status,
      btr::kInvalidOperation);
  EXPECT_EQ(
      file_.Get(btr::kOpGetFirst + btr::kKeyOnlyBias + btr::kLockNoWaitBias, Key1(""), 1).status,
      btr::kInvalidOperation);
  File stranger;
  stranger.block = std::string(btr::kPositionBlockSize, 'x');
  EXPECT_EQ(stranger.Get(btr::kOpGetFirst, Key1(""), 1).status, btr::kNotOpen);
  // A closed block stays closed, also when its bytes are used again.
  File copy = file_;
  ASSERT_EQ(file_.Close(), 0);
  EXPECT_EQ(copy.Get(btr::kOpGetFirst, Key1(""), 1).status, btr::kNotOpen);
  EXPECT_EQ(copy.Close(), btr::kNotOpen);
}

TEST_F(RecordManagerTest, AutoIncrementAssignsOnZeroAndKeepsAGivenValue) {
  // The fixture took ids 1 to 6.
  Reply reply = file_.Do(btr::kOpInsert, Record("FF", 1, "f1"), Key1(""), 0);
  ASSERT_EQ(reply.status, 0);
  EXPECT_EQ(GetU32(reply.data, 0), 7u);  // written back into the caller's buffer
  EXPECT_EQ(GetU32(reply.key, 0), 7u);

  std::string given = Record("FF", 2, "f2");
  given.replace(0, 4, U32(50));
  EXPECT_EQ(file_.Insert(given), 0);
  EXPECT_EQ(GetU32(file_.Do(btr::kOpInsert, Record("FF", 3, "f3"), Key1(""), 0).data, 0), 51u);
  given.replace(21, 2, Key2(4));
  EXPECT_EQ(file_.Insert(given), btr::kDuplicateKey);
}

// The next value is always one past the highest on file, as the file stands: after the highest
// record goes, its value comes back; a lower one given or changed leaves it; a failed insert
// takes none.
TEST_F(RecordManagerTest, AutoIncrementFollowsTheHighestValueOnFile) {
  auto insertedId = [this](const std::string& record) {
    Reply reply = file_.Do(btr::kOpInsert, record, Key1(""), 0);
    return reply.status == 0 ? GetU32(reply.data, 0) : 1000u + reply.status;
  };
  for (int mode : {btr::kModeNormal, btr::kModeAccelerated}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ASSERT_EQ(file_.Close(), 0);
    ASSERT_EQ(File::Create(path_, FixtureSpec(), 0), 0);
    ASSERT_EQ(file_.Open(path_, mode), 0);
    EXPECT_EQ(insertedId(Record("AA", 1, "a1")), 1u);
    EXPECT_EQ(insertedId(Record("BB", 2, "b1")), 2u);
    EXPECT_EQ(insertedId(Record("CC", 3, "c1")), 3u);
    // The highest goes: its value is the next one again.
    ASSERT_EQ(file_.Get(btr::kOpGetEqual, Key1("CC"), 1).status, 0);
    ASSERT_EQ(file_.Simple(btr::kOpDelete), 0);
    EXPECT_EQ(insertedId(Record("DD", 4, "d1")), 3u);
    // A duplicate of key 2 fails and takes no value.
    EXPECT_EQ(insertedId(Record("EE", 4, "e1")), 1000u + btr::kDuplicateKey);
    EXPECT_EQ(insertedId(Record("EE", 5, "e1")), 4u);
    // A given value above the highest raises it.
    std::string given = Record("FF", 6, "f1");
    given.replace(0, 4, U32(40));
    EXPECT_EQ(insertedId(given), 40u);
    EXPECT_EQ(insertedId(Record("GG", 7, "g1")), 41u);
    // Updates that leave key 0 as it is change nothing.
    Reply read = file_.Get(btr::kOpGetEqual, Key1("GG"), 1, kLength);
    ASSERT_EQ(read.status, 0);
    ASSERT_EQ(file_.Update(read.data.substr(0, 23) + "g2" + read.data.substr(25)), 0);
    EXPECT_EQ(insertedId(Record("HH", 8, "h1")), 42u);
  }
}

TEST_F(RecordManagerTest, UpdateAndDeleteFollowTheKeyRules) {
  Reply b2 = file_.Get(btr::kOpGetEqual, Key2(7), 2, kLength);
  ASSERT_EQ(TagOf(b2), "b2");
  struct Change {
    const char* name;
    std::size_t at;
    std::string bytes;
    int expected;
  };
  const Change changes[] = {
      {"the id is not modifiable", 0, U32(99), btr::kKeyNotModifiable},
      {"a unique key may not take another record's value", 21, Key2(300), btr::kDuplicateKey},
      {"a modifiable duplicate key may change", 4, Key1("DD"), 0},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    std::string record = b2.data;
    record.replace(change.at, change.bytes.size(), change.bytes);
    EXPECT_EQ(file_.Update(record), change.expected);
  }
  EXPECT_EQ(TagOf(file_.Get(btr::kOpGetEqual, Key1("DD"), 1, kLength)), "b2");
  EXPECT_EQ(TagOf(file_.Get(btr::kOpGetNext, Key1(""), 1, kLength)), "e1");

  // A failed read leaves no record to update or delete.
  EXPECT_EQ(file_.Get(btr::kOpGetEqual, Key1("QQ"), 1, kLength).status, btr::kKeyNotFound);
  EXPECT_EQ(file_.Update(b2.data), btr::kInvalidPositioning);
  EXPECT_EQ(file_.Simple(btr::kOpDelete, 1), btr::kInvalidPositioning);

  // After a delete, get next and step next go on from where the record was.
  ASSERT_EQ(TagOf(file_.Get(btr::kOpGetEqual, Key1("BB"), 1, kLength)), "b1");
  ASSERT_EQ(TagOf(file_.Get(btr::kOpGetNext, Key1(""), 1, kLength)), "b3");
  EXPECT_EQ(file_.Simple(btr::kOpDelete, 1), 0);
  EXPECT_EQ(TagOf(file_.Get(btr::kOpGetNext, Key1(""), 1, kLength)), "c1");
  ASSERT_EQ(TagOf(file_.Step(btr::kOpStepFirst, kLength)), "b1");
  EXPECT_EQ(file_.Simple(btr::kOpDelete, 1), 0);
  EXPECT_EQ(TagOf(file_.Step(btr::kOpStepNext, kLength)), "a1");
}

// Inside an accelerated group an update after a locked read takes the record's old keys from that
// read; the key rules hold as after a read outside one, also when another block wrote between.
TEST_F(RecordManagerTest, UpdatesAfterLockedReadsFollowTheKeyRulesInEveryMode) {
  const int lockedGet = btr::kOpGetEqual + btr::kLockWaitBias;
  int16_t added = 1000;  // key 2 of the records the other block adds
  for (int mode : {btr::kModeNormal, btr::kModeAccelerated}) {
    SCOPED_TRACE(mode);
    File file, other;
    ASSERT_EQ(file.Open(path_, mode), 0);
    ASSERT_EQ(other.Open(path_, mode), 0);
    Reply b2 = file.Get(lockedGet, Key2(7), 2, kLength);
    ASSERT_EQ(file.Update(b2.data), 0);  // the group is open from here on
    std::string moved = "M" + std::to_string(mode);
    struct Change {
      const char* name;
      std::size_t at;
      std::string bytes;
      bool otherWritesFirst;
      int expected;
    };
    const Change changes[] = {
        {"the id is not modifiable", 0, U32(99), false, btr::kKeyNotModifiable},
        {"a unique key may not take another record's value", 21, Key2(300), false,
         btr::kDuplicateKey},
        {"after another block's write too", 21, Key2(-5), true, btr::kDuplicateKey},
        {"a modifiable duplicate key may change", 4, Key1(moved), false, 0},
        {"and change back after another block's write", 4, Key1("BB"), true, 0},
    };
    for (const Change& change : changes) {
      SCOPED_TRACE(change.name);
      b2 = file.Get(lockedGet, Key2(7), 2, kLength);
      ASSERT_EQ(TagOf(b2), "b2");
      if (change.otherWritesFirst) {
        ASSERT_EQ(other.Insert(Record("ZZ", ++added, "z1")), 0);
      }
      std::string record = b2.data;
      record.replace(change.at, change.bytes.size(), change.bytes);
      EXPECT_EQ(file.Update(record), change.expected);
      if (std::string(change.name) == "a modifiable duplicate key may change") {
        EXPECT_EQ(TagOf(file.Get(btr::kOpGetEqual, Key1(moved), 1, kLength)), "b2");
      }
    }
    EXPECT_EQ(file.Get(btr::kOpGetEqual, Key1(moved), 1, kLength).status, btr::kKeyNotFound);
    EXPECT_EQ(TagOf(file.Get(btr::kOpGetEqual, Key2(7), 2, kLength)), "b2");
    EXPECT_EQ(TagOf(file.Get(btr::kOpGetEqual, Key2(-5), 2, kLength)), "a1");
  }
}

TEST_F(RecordManagerTest, SegmentedKeysOrderSegmentBySegment) {
  // Key 0: 2-byte string, then a 2-byte integer in descending order.
  std::string path = dir_ / "SEG.BTV";
  ASSERT_EQ(
      File::Create(path,
                   Spec(8, 1,
                        {{1, 2, btr::kKeySegmented | btr::kKeyDuplicates},
                         {3, 2, btr::kKeyExtendedType | btr::kKeyDescending | btr::kKeyDuplicates,
                          btr::kTypeInteger}})),
      0);
  File file;
  ASSERT_EQ(file.Open(path), 0);
  for (auto [text, number, tag] : std::vector<std::tuple<std::string, int16_t, std::string>>{
           {"BB", 1, "p"}, {"\xC0\x41", 3, "t"}, {"AA", -2, "q"}, {"BB", 9, "r"}, {"AA", 5, "s"}}) {
    std::string record = text + Key2(number) + tag + "...";
    ASSERT_EQ(file.Insert(record, 0), 0);
  }
  std::string got;
  for (Reply r = file.Get(btr::kOpGetFirst, "    ", 0, 8); r.status == 0;
       r = file.Get(btr::kOpGetNext, r.key, 0, 8)) {
    got += r.data.substr(4, 1);
  }
  EXPECT_EQ(got, "sqrpt");  // strings compare as unsigned bytes: C0h after "BB"
  EXPECT_EQ(file.Get(btr::kOpGetEqual, "BB" + Key2(9), 0, 8).data.substr(4, 1), "r");
}

int StatInto(File& file, std::string& stat, std::size_t room = 288) {
  Reply reply = file.Do(btr::kOpStat, "", std::string(64, ' ') + '\0', 0, room);
  stat = reply.data;
  return reply.status;
}

TEST_F(RecordManagerTest, StatisticsFedBackIntoCreateMakeAnIdenticalEmptyFile) {
  std::string stat;
  ASSERT_EQ(StatInto(file_, stat), 0);
  EXPECT_EQ(GetU32(stat, 6), 6u);  // the record count
  std::string expected = FixtureSpec();
  std::string withoutCount = stat;
  withoutCount.replace(6, 4, std::string(4, '\0'));
  EXPECT_EQ(withoutCount, expected);

  // The clone: created from the statistics as they came, with create's replacing key number 0.
  std::string clonePath = dir_ / "CLONE.BTV";
  ASSERT_EQ(File::Create(clonePath, stat, 0), 0);
  File clone;
  ASSERT_EQ(clone.Open(clonePath), 0);
  std::string cloneStat;
  ASSERT_EQ(StatInto(clone, cloneStat), 0);
  EXPECT_EQ(cloneStat, expected);
  EXPECT_EQ(clone.Step(btr::kOpStepFirst).status, btr::kEndOfFile);

  // A statistics buffer too small for the layout gets what fits.
  EXPECT_EQ(StatInto(file_, stat, 20), btr::kDataBufferTooShort);
  EXPECT_EQ(stat.size(), 20u);
}

TEST_F(RecordManagerTest, CreateRefusesAnExistingFileOrReplacesItByKeyNumber) {
  ASSERT_EQ(file_.Close(), 0);
  EXPECT_EQ(File::Create(path_, FixtureSpec(), -1), btr::kFileExists);
  File file;
  ASSERT_EQ(file.Open(path_), 0);
  EXPECT_EQ(TagOf(file.Step(btr::kOpStepFirst, kLength)), "b1");  // untouched
  // Not while it is open.
  EXPECT_EQ(File::Create(path_, FixtureSpec(), 0), btr::kFileLocked);
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(File::Create(path_, FixtureSpec(), 0), 0);
  ASSERT_EQ(file.Open(path_), 0);
  EXPECT_EQ(file.Step(btr::kOpStepFirst).status, btr::kEndOfFile);
}

// ---- Pages ---------------------------------------------------------------------------------

// A record of the entity master's shape: no id yet, key 1 "BA" + n, the rest filled.
std::string KeyedRecord(int n, char fill) {
  std::string record(116, fill);
  record.replace(0, 4, std::string(4, '\0'));
  record.replace(4, 17, Key1("BA" + std::to_string(n)));
  return record;
}

// The page size of SQLite's header (bytes 16-17, big-endian; 1 stands for 65536).
int StoragePageSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[18] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  int size = (header[16] << 8) | header[17];
  return size == 1 ? 65536 : size;
}

// Makes the pages of a closed file another size, as SQLite itself does it.
void Repage(const std::string& path, int pageSize) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql = "PRAGMA journal_mode=DELETE; PRAGMA page_size=" + std::to_string(pageSize) +
                    "; VACUUM; PRAGMA journal_mode=WAL;";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(StoragePageSize(path), pageSize);
}

// Every commit writes whole pages to the log, so a new file gets small pages for small records,
// as long as a page holds four records and eight of the longest key; the create layout's page
// size is kept as given.
TEST(RecordManagerPages, NewFilesGetPagesForTheirRecordsAndKeys) {
  struct Case {
    uint16_t recordLength;
    uint16_t keyLength;
    uint16_t layoutPageSize;
    int storagePageSize;
  };
  const std::vector<Case> cases = {
      {116, 17, 512, 1024},    // the entity master
      {256, 17, 4096, 1024},   // four records fill a page
      {257, 17, 2048, 2048},   //
      {220, 200, 1024, 2048},  // a long key
      {600, 10, 4096, 4096},   //
      {4000, 10, 4096, 4096},  // a record longer than any page
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE("record " + std::to_string(c.recordLength) + ", key " +
                 std::to_string(c.keyLength));
    std::string path = dir / ("P" + std::to_string(c.recordLength) + ".BTV");
    std::string spec = Spec(c.recordLength, 1, {{1, c.keyLength, 0}}, 0, c.layoutPageSize);
    ASSERT_EQ(File::Create(path, spec), 0);
    EXPECT_EQ(StoragePageSize(path), c.storagePageSize);
    File file;
    ASSERT_EQ(file.Open(path), 0);
    std::string stat;
    ASSERT_EQ(StatInto(file, stat), 0);
    EXPECT_EQ(GetU16(stat, 2), c.layoutPageSize);
  }
}

// A file whose pages were made another size (by an earlier version, or any other) opens in every
// mode and is read and written as any other, keeping its pages.
TEST(RecordManagerPages, FilesWithPagesOfAnotherSizeOpenAndWork) {
  TempDir dir;
  for (int pageSize : {512, 2048, 4096, 8192}) {
    SCOPED_TRACE("pages of " + std::to_string(pageSize));
    std::string path = dir / ("K" + std::to_string(pageSize) + ".MST");
    ASSERT_EQ(File::Create(path, KeyedDataSpec(116)), 0);
    {
      File file;
      ASSERT_EQ(file.Open(path, btr::kModeAccelerated), 0);
      for (int i = 0; i < 500; ++i) ASSERT_EQ(file.Insert(KeyedRecord(i, 'a')), 0);
      ASSERT_EQ(file.Close(), 0);
    }
    Repage(path, pageSize);

    uint32_t nextId = 501;
    for (int mode :
         {btr::kModeNormal, btr::kModeAccelerated, btr::kModeVerify, btr::kModeExclusive}) {
      SCOPED_TRACE("mode " + std::to_string(mode));
      File file;
      ASSERT_EQ(file.Open(path, mode), 0);
      char before = mode == btr::kModeNormal ? 'a' : 'b';
      Reply read = file.Get(btr::kOpGetEqual, Key1("BA250"), 1, 116);
      ASSERT_EQ(read.status, 0);
      EXPECT_EQ(read.data.substr(4), KeyedRecord(250, before).substr(4));
      std::string changed = KeyedRecord(250, 'b');
      changed.replace(0, 4, read.data.substr(0, 4));
      EXPECT_EQ(file.Update(changed), 0);
      Reply inserted = file.Do(btr::kOpInsert, KeyedRecord(1000 + -mode, 'c'), Key1(""), 1);
      ASSERT_EQ(inserted.status, 0);
      EXPECT_EQ(GetU32(inserted.data, 0), nextId++);
      ASSERT_EQ(file.Close(), 0);
    }
    File reader;
    ASSERT_EQ(reader.Open(path, btr::kModeReadOnly), 0);
    int count = 0;
    for (Reply r = reader.Step(btr::kOpStepFirst, 116); r.status == 0;
         r = reader.Step(btr::kOpStepNext, 116)) {
      ++count;
    }
    EXPECT_EQ(count, 504);
    EXPECT_EQ(reader.Get(btr::kOpGetEqual, Key1("BA1004"), 1, 116).status, 0);
    ASSERT_EQ(reader.Close(), 0);
    EXPECT_EQ(StoragePageSize(path), pageSize);
  }
}

// The log is checkpointed once it holds 4 MiB of pages, whatever their size: a long run of
// operations each committed on its own never lets it grow past that (with the frames' 24-byte
// headers and the log's own 32, and room for the last operation).
TEST(RecordManagerPages, TheLogStaysBoundedWhateverThePages) {
  TempDir dir;
  for (int pageSize : {1024, 4096}) {
    SCOPED_TRACE("pages of " + std::to_string(pageSize));
    const std::uintmax_t bound = (4u << 20) / pageSize * (pageSize + 24u) + 32 + (64u << 10);
    std::string path = dir / ("L" + std::to_string(pageSize) + ".MST");
    ASSERT_EQ(File::Create(path, KeyedDataSpec(116)), 0);
    if (pageSize != StoragePageSize(path)) Repage(path, pageSize);
    File file;
    ASSERT_EQ(file.Open(path), 0);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 4000; ++i) {
      ASSERT_EQ(file.Insert(KeyedRecord(i, 'a')), 0);
      if (i % 100 == 99) largest = std::max(largest, std::filesystem::file_size(path + "-wal"));
    }
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, bound);
    ASSERT_EQ(file.Close(), 0);
  }
}

TEST(RecordManagerCreate, ChecksTheLayout) {
  TempDir dir;
  struct Bad {
    const char* name;
    std::string spec;
    int expected;
  };
  const Bad cases[] = {
      {"page size not a multiple of 512", Spec(20, 1, {{1, 4, 0}}, 0, 700), btr::kPageSizeError},
      {"record longer than a page", Spec(600, 1, {{1, 4, 0}}), btr::kRecordLengthError},
      {"key beyond the record", Spec(20, 1, {{18, 4, 0}}), btr::kKeyPositionError},
      {"integer of 3 bytes", Spec(20, 1, {{1, 3, btr::kKeyExtendedType, btr::kTypeInteger}}),
       btr::kKeyLengthError},
      {"unknown key type", Spec(20, 1, {{1, 4, btr::kKeyExtendedType, 7}}), btr::kKeyLengthError},
      {"autoincrement with duplicates",
       Spec(20, 1, {{1, 4, btr::kKeyExtendedType | btr::kKeyDuplicates, btr::kTypeAutoIncrement}}),
       btr::kKeyLengthError},
      {"fewer segments than keys", Spec(20, 2, {{1, 4, 0}}), btr::kDataBufferTooShort},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.name);
    EXPECT_EQ(File::Create(dir / "BAD.BTV", bad.spec), bad.expected);
    EXPECT_FALSE(std::filesystem::exists(dir / "BAD.BTV"));
  }
  EXPECT_EQ(File::Create(dir / "NODIR/X.BTV", Spec(20, 1, {{1, 4, 0}})), btr::kCreateError);
}

TEST(RecordManagerVariable, ShortBufferGetsTheFixedPartThenPositionAndDirectGetTheWhole) {
  TempDir dir;
  std::string path = dir / "MENU.BTV";
  ASSERT_EQ(File::Create(path, Spec(10, 1, {{1, 5, 0}}, btr::kFileVariableLength)), 0);
  File file;
  ASSERT_EQ(file.Open(path), 0);
  std::string fixedOnly = "00001fixed";
  std::string longer = "00002fixed" + std::string("|variable part, 30 bytes long.");
  ASSERT_EQ(file.Insert(fixedOnly, 0), 0);
  ASSERT_EQ(file.Insert(longer, 0), 0);
  EXPECT_EQ(file.Insert("00003", 0), btr::kDataBufferTooShort);

  Reply reply = file.Get(btr::kOpGetEqual, "00002", 0, 10);
  EXPECT_EQ(reply.status, btr::kDataBufferTooShort);
  EXPECT_EQ(reply.data, "00002fixed");
  Reply position = file.Do(btr::kOpGetPosition, "", "00000", 0, 4);
  ASSERT_EQ(position.status, 0);
  reply = file.Do(btr::kOpGetDirect, position.data, "00000", 0, 200);
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.data, longer);
  EXPECT_EQ(file.Get(btr::kOpGetEqual, "00001", 0, 10).status, 0);
}

TEST(RecordManagerReadOnly, ReadsButCannotWrite) {
  TempDir dir;
  std::string path = dir / "TABLE.BTV";
  ASSERT_EQ(File::Create(path, Spec(8, 1, {{1, 4, 0}})), 0);
  File writer;
  ASSERT_EQ(writer.Open(path), 0);
  ASSERT_EQ(writer.Insert("AAAA1234", 0), 0);
  ASSERT_EQ(writer.Close(), 0);
  File reader;
  ASSERT_EQ(reader.Open(path, btr::kModeReadOnly), 0);
  Reply reply = reader.Get(btr::kOpGetEqual, "AAAA", 0, 8);
  ASSERT_EQ(reply.status, 0);
  EXPECT_EQ(reader.Insert("BBBB1234", 0), btr::kAccessDenied);
  EXPECT_EQ(reader.Update("AAAA9999", 0), btr::kAccessDenied);
  EXPECT_EQ(reader.Simple(btr::kOpDelete), btr::kAccessDenied);
}

// A file whose read-only attribute is set (its owner's write bit off) opens in every mode and is
// read as any other; every write answers 46 and the file stays as it was; create does not replace
// it.
TEST(RecordManagerReadOnly, AFileMarkedReadOnlyAnswers46ToEveryWrite) {
  TempDir dir;
  std::string path = dir / "KWLIST.ATO";
  ASSERT_EQ(File::Create(path, Spec(8, 1, {{1, 4, 0}})), 0);
  {
    File writer;
    ASSERT_EQ(writer.Open(path), 0);
    ASSERT_EQ(writer.Insert("AAAA1234", 0), 0);
    ASSERT_EQ(writer.Close(), 0);
  }
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  for (int mode :
       {btr::kModeNormal, btr::kModeAccelerated, btr::kModeVerify, btr::kModeExclusive}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    File file;
    ASSERT_EQ(file.Open(path, mode), 0);
    ASSERT_EQ(file.Get(btr::kOpGetEqual, "AAAA", 0, 8).status, 0);
    EXPECT_EQ(file.Insert("BBBB1234", 0), btr::kAccessDenied);
    EXPECT_EQ(file.Update("AAAA9999", 0), btr::kAccessDenied);
    EXPECT_EQ(file.Simple(btr::kOpDelete), btr::kAccessDenied);
    EXPECT_EQ(file.Close(), 0);
  }
  EXPECT_EQ(File::Create(path, Spec(8, 1, {{1, 4, 0}}), 0), btr::kCreateError);
  File reader;
  ASSERT_EQ(reader.Open(path, btr::kModeReadOnly), 0);
  Reply first = reader.Step(btr::kOpStepFirst, 8);
  EXPECT_EQ(first.data, "AAAA1234");
  EXPECT_EQ(reader.Step(btr::kOpStepNext, 8).status, btr::kEndOfFile);
  chmod(path.c_str(), 0644);
}

// The process's read-only open and its normal open of one file share a connection: the normal
// one still writes, and the read-only one still does not.
TEST(RecordManagerReadOnly, ANormalOpenAfterAReadOnlyOneInTheSameProcessWrites) {
  TempDir dir;
  std::string path = dir / "BOTH.BTV";
  ASSERT_EQ(File::Create(path, Spec(8, 1, {{1, 4, 0}})), 0);
  File reader, writer;
  ASSERT_EQ(reader.Open(path, btr::kModeReadOnly), 0);
  ASSERT_EQ(writer.Open(path), 0);
  EXPECT_EQ(writer.Insert("AAAA1234", 0), 0);
  EXPECT_EQ(reader.Insert("BBBB1234", 0), btr::kAccessDenied);
  EXPECT_EQ(reader.Get(btr::kOpGetEqual, "AAAA", 0, 8).status, 0);
}

TEST(RecordManagerForeign, FilesThatAreNotOursAnswer30AndMissingOnes12) {
  TempDir dir;
  WriteFile(dir / "TEXT.BTV",
            "just some text, long enough to have a header of a hundred bytes "
            "or so, which it is not one of ours at all.........");
  WriteFile(dir / "EMPTY.BTV", "");
  sqlite3* db = nullptr;
  sqlite3_open((dir / "OTHER.BTV").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::pair<const char*, int> cases[] = {{"TEXT.BTV", btr::kNotRecordManagerFile},
                                               {"EMPTY.BTV", btr::kNotRecordManagerFile},
                                               {"OTHER.BTV", btr::kNotRecordManagerFile},
                                               {"MISSING.BTV", btr::kFileNotFound},
                                               {"NODIR/X.BTV", btr::kFileNotFound}};
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    File file;
    EXPECT_EQ(file.Open(dir / name), expected);
    EXPECT_EQ(file.Open(dir / name, btr::kModeReadOnly), expected);
  }
}

TEST(RecordManagerDamaged, WritingOpensAnswer42AndStepsWalkOverTheDamage) {
  TempDir dir;
  std::string path = dir / "KV1.MST";
  ASSERT_EQ(File::Create(path, KeyedDataSpec(116)), 0);
  {
    File file;
    ASSERT_EQ(file.Open(path, btr::kModeAccelerated), 0);
    for (int i = 0; i < 3000; ++i)
      ASSERT_EQ(file.Insert(KeyedRecord(i, static_cast<char>('a' + i % 26))), 0);
    ASSERT_EQ(file.Close(), 0);
  }
  // Overwrite pages at three places of the file.
  auto pages = std::filesystem::file_size(path) / 4096;
  int fd = open(path.c_str(), O_WRONLY);
  std::string garbage(2 * 4096, 'Z');
  for (auto at : {pages * 3 / 10, pages / 2, pages * 7 / 10}) {
    ASSERT_EQ(pwrite(fd, garbage.data(), garbage.size(), static_cast<off_t>(at * 4096)),
              static_cast<ssize_t>(garbage.size()));
  }
  close(fd);

  for (int mode :
       {btr::kModeNormal, btr::kModeAccelerated, btr::kModeVerify, btr::kModeExclusive}) {
    File file;
    EXPECT_EQ(file.Open(path, mode), btr::kFileDamaged) << "mode " << mode;
  }
  File reader;
  ASSERT_EQ(reader.Open(path, btr::kModeReadOnly), 0);
  int whole = 0, errors = 0, steps = 0;
  for (Reply r = reader.Step(btr::kOpStepFirst, 200); r.status != btr::kEndOfFile && steps < 20000;
       r = reader.Step(btr::kOpStepNext, 200), ++steps) {
    ASSERT_TRUE(r.status == 0 || r.status == btr::kIoError) << r.status;
    if (r.status == 0) {
      ++whole;
      EXPECT_EQ(r.data.size(), 116u);
    } else {
      ++errors;
    }
  }
  EXPECT_LT(steps, 20000);
  EXPECT_GT(whole, 1000);
  EXPECT_GT(errors, 0);
  Reply keyed = reader.Get(btr::kOpGetEqual, Key1("BA1500"), 1, 200);
  EXPECT_TRUE(keyed.status == 0 || keyed.status == btr::kIoError ||
              keyed.status == btr::kKeyNotFound)
      << keyed.status;
}

TEST(RecordManagerReset, ClosesEveryFileOfTheProcess) {
  TempDir dir;
  ASSERT_EQ(File::Create(dir / "A.BTV", Spec(8, 1, {{1, 4, 0}})), 0);
  File a, b;
  ASSERT_EQ(a.Open(dir / "A.BTV"), 0);
  ASSERT_EQ(b.Open(dir / "A.BTV", btr::kModeAccelerated), 0);
  ASSERT_EQ(b.Insert("AAAA0000", 0), 0);
  File scratch;
  EXPECT_EQ(scratch.Simple(btr::kOpReset), 0);
  EXPECT_EQ(a.Step(btr::kOpStepFirst).status, btr::kNotOpen);
  EXPECT_EQ(b.Step(btr::kOpStepFirst).status, btr::kNotOpen);
  // The accelerated insert was committed; no side file is left behind.
  ASSERT_EQ(a.Open(dir / "A.BTV", btr::kModeReadOnly), 0);
  EXPECT_EQ(a.Step(btr::kOpStepFirst).status, 0);
  ASSERT_EQ(a.Close(), 0);
  for (const char* suffix : {"-wal", "-shm", "-journal", "-lck"}) {
    EXPECT_FALSE(std::filesystem::exists(dir / ("A.BTV" + std::string(suffix)))) << suffix;
  }
}

}  // namespace
}  // namespace btrtest
