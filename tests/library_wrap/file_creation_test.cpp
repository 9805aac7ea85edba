// File creation, statistics and cloning: the create layout bytes and page sizes, create with and
// without keep, the keyed data file's ids, statistics and clones.
#include <string>

#include "library/ChainCommon.h"
#include "tests/library_wrap/wrap_fixture.h"

namespace {

using tbwrap::WrapTest;

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

TEST(BtrieveSpecs, FileSpecificationsAndPageSizes) {
  struct Case {
    int16_t recordLength, keyCount, segments, autoKey, variable;
    int16_t wantPage, wantIndexes, wantFlags;
    size_t wantSize;
  } cases[] = {
      {116, 1, 0, 0, 0, 512, 1, 8, 16},   {507, 1, 0, 0, 0, 1024, 1, 8, 16},  // 513
      {506, 1, 0, 0, 0, 512, 1, 8, 16},                                       // 512 exactly
      {1018, 1, 0, 0, 0, 1024, 1, 8, 16},                                     // 1024 exactly
      {500, 2, 1, 0, 0, 1024, 2, 8, 16},                                      // 8 a segment: 514
      {100, 1, 0, 0, 1, 512, 1, 9, 16},   // variable length: + 4, flag 1
      {503, 1, 0, 0, 1, 1024, 1, 9, 16},  // 509 + 4
      {62, 1, 0, 1, 0, 512, 2, 8, 32},    // with the autoincrement key
      {62, 1, 0, 2, 2, 512, 1, 8, 16},    // only 1 counts
  };
  for (const Case& c : cases) {
    std::string spec =
        BtrieveFileSpec(c.recordLength, c.keyCount, c.segments, c.autoKey, c.variable);
    ASSERT_EQ(spec.size(), c.wantSize) << c.recordLength;
    EXPECT_EQ(RecordWord(spec, 0), c.recordLength);
    EXPECT_EQ(RecordWord(spec, 2), c.wantPage) << c.recordLength;
    EXPECT_EQ(RecordWord(spec, 4), c.wantIndexes) << c.recordLength;
    EXPECT_EQ(RecordWord(spec, 10), c.wantFlags) << c.recordLength;
    EXPECT_EQ(spec.substr(6, 4) + spec.substr(12, 4), std::string(8, '\0'));
  }
  // The autoincrement key: position 1, length 4, flags 256, type 15.
  EXPECT_EQ(BtrieveFileSpec(62, 1, 0, 1, 0).substr(16),
            Bytes({1, 0, 4, 0, 0, 1, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0}));
}

TEST(BtrieveSpecs, KeySpecifications) {
  struct Case {
    int16_t position, length, duplicates, modifiable, type, segmented;
    std::string want;
  } cases[] = {
      {5, 17, 1, 1, 0, 0, Bytes({5, 0, 17, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {1, 4, 0, 0, 15, 0, Bytes({1, 0, 4, 0, 0, 1, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0})},
      {3, 2, 1, 0, 0, 1, Bytes({3, 0, 2, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {300, 8, 2, 2, 14, 2, Bytes({44, 1, 8, 0, 0, 1, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BtrieveKeySpec(c.position, c.length, c.duplicates, c.modifiable, c.type, c.segmented),
              c.want)
        << c.position;
  EXPECT_EQ(KeyedDataFile::Spec(116),
            BtrieveFileSpec(116, 1, 0, 1, 0) + BtrieveKeySpec(5, 17, 1, 1, 0, 0));
}

class BtrieveCreate : public WrapTest {
 protected:
  // The statistics of a file: its layout as the record manager keeps it.
  std::string Stat(const std::string& name) {
    int16_t slot = 0;
    EXPECT_EQ(Open(name, 0, slot), 0) << name;
    std::string buffer(80, '\0');
    EXPECT_EQ(BtrieveStat(slot, buffer), 0);
    Close(slot);
    return buffer;
  }
};

TEST_F(BtrieveCreate, KeepRefusesAnExistingFileAndLeavesItAlone) {
  MakeDataFile("C:\\WORK\\A.BTV");
  int16_t slot = 0;
  ASSERT_EQ(Open("C:\\WORK\\A.BTV", 0, slot), 0);
  ASSERT_EQ(InsertNew(slot, 'x'), 0);
  Close(slot);
  std::string before = tree.readFile("C:\\WORK\\A.BTV");

  EXPECT_EQ(CreateBtrieveFile("C:\\WORK\\A.BTV", KeyedDataFile::Spec(60), 1), kBtrFileExists);
  EXPECT_EQ(tree.readFile("C:\\WORK\\A.BTV"), before);
  EXPECT_EQ(RecordLong(Stat("C:\\WORK\\A.BTV"), 6), 1);  // the record is still there

  // Without keep the old file is replaced by an empty one of the new layout.
  EXPECT_EQ(CreateBtrieveFile("C:\\WORK\\A.BTV", KeyedDataFile::Spec(60), 0), 0);
  std::string stat = Stat("C:\\WORK\\A.BTV");
  EXPECT_EQ(RecordWord(stat, 0), 60);
  EXPECT_EQ(RecordLong(stat, 6), 0);
}

TEST_F(BtrieveCreate, FailuresComeBackAsStatusOrErrorNumber) {
  // A missing directory is the record manager's create error; the data modules make it then.
  EXPECT_EQ(CreateBtrieveFile("C:\\NODIR\\A.BTV", KeyedDataFile::Spec(40), 0), kBtrCreateError);
  // An unmapped drive fails the existence test: its run-time error, trapped by the procedure.
  EXPECT_EQ(CreateBtrieveFile("E:\\A.BTV", KeyedDataFile::Spec(40), 0), dos::kDeviceUnavailable);
  EXPECT_EQ(Common().trace.lastErrorProc, "ZHBTCREA/CreateBtrieveFile%");
  EXPECT_EQ(Common().trace.lastError, dos::kDeviceUnavailable);
}

TEST_F(BtrieveCreate, KeyedDataFileInsertsGetIdsOneTwoThree) {
  MakeDataFile("C:\\WORK\\KV1.MST");
  int16_t slot = 0;
  ASSERT_EQ(Open("C:\\WORK\\KV1.MST", 0, slot), 0);
  for (int32_t want = 1; want <= 3; ++want) {
    std::string record(40, ' ');
    SetRecordLong(record, KeyedDataFile::kIdOffset, 0);
    record.replace(KeyedDataFile::kKeyOffset, 2, "AC");
    ASSERT_EQ(Insert(slot, record), 0);
    EXPECT_EQ(KeyedDataFile::RecordId(record), want);  // given back in the caller's buffer
  }
  // Read back by key 1 (all three share one key value: duplicates stay in insertion order).
  std::string key = std::string("AC") + std::string(15, ' ');
  std::string record(40, '\0');
  int16_t length = 40;
  for (int32_t want = 1; want <= 3; ++want) {
    int op = want == 1 ? KeyRelationOp("=", 0) : KeyRelationOp("+", 0);
    ASSERT_EQ(BtrieveFar(op, slot, record, length, key, KeyedDataFile::kDataKey), 0);
    EXPECT_EQ(KeyedDataFile::RecordId(record), want);
  }
}

TEST_F(BtrieveCreate, StatisticsAndClones) {
  MakeDataFile("C:\\WORK\\SRC.BTV");
  int16_t slot = 0;
  ASSERT_EQ(Open("C:\\WORK\\SRC.BTV", 0, slot), 0);
  ASSERT_EQ(InsertNew(slot, 'q'), 0);
  std::string stat(80, '\0');
  ASSERT_EQ(BtrieveStat(slot, stat), 0);
  EXPECT_EQ(stat.substr(0, 6), KeyedDataFile::Spec(40).substr(0, 6));
  EXPECT_EQ(RecordLong(stat, 6), 1);
  EXPECT_EQ(stat.substr(10, 38), KeyedDataFile::Spec(40).substr(10));

  // A slot that is not open: the statistics failure, and nothing is created.
  EXPECT_EQ(CloneBtrieveFile(3, "C:\\WORK\\CLONE.BTV"), kBtrNotOpen);
  EXPECT_FALSE(tree.exists("C:\\WORK\\CLONE.BTV"));

  // An open file: an empty file whose statistics equal the original's but for the count.
  tree.writeFile("C:\\WORK\\CLONE.BTV", "an old file of that name is replaced");
  ASSERT_EQ(CloneBtrieveFile(slot, "C:\\WORK\\CLONE.BTV"), 0);
  Close(slot);
  std::string clone = Stat("C:\\WORK\\CLONE.BTV");
  EXPECT_EQ(RecordLong(clone, 6), 0);
  SetRecordLong(stat, 6, 0);
  EXPECT_EQ(clone, stat);
}

}  // namespace
