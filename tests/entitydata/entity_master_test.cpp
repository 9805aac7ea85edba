// The entity master file: what a new file holds, the writers' rules for the bytes they keep or
// clear, the federal id, the file name, and the refusals of an existing file, of a name that does
// not fit the handle and of a create that cannot finish.
#include <string>

#include "entitydata/KVDBEMIN.h"
#include "entitydata/KVDBEMOT.h"
#include "library/ZHPDPACK.h"
#include "library/ZHSTRING.h"
#include "tests/entitydata/entity_fixture.h"

namespace {

using tbentity::EntityDataTest;
using tbentity::Zeros;

const std::string kFile = "C:\\TB\\DATA\\KVACME.MST";

// Thirteen digits and a sign fill 14 half-bytes, which gives the 7 bytes each total takes in the
// misc record.
std::string PackedZero() {
  std::string digits(13, '0'), packed;
  PackDecimal(digits, packed);
  return packed;
}

// A key is 17 bytes, so the 15 blanks are right only for a kind of two letters such as MP or NP.
std::string Key(const std::string& kind) {
  return kind + std::string(15, ' ');
}

class EntityMasterTest : public EntityDataTest {
 protected:
  void SetUp() override {
    EntityDataTest::SetUp();
    // The station has to be set before a file is made, because a new misc record is expected to
    // hold 01 at bytes 37-38.
    tree.setEnv("WSID", "01");
  }
  void CreateAndOpen() {
    ASSERT_EQ(CreateEntityFile("C:\\TB\\DATA\\", "ACME"), 0);
    // With an empty name the open finds the entity file by itself. The tests then read the same
    // file raw through kFile, so the control record's entity and directory must keep matching that
    // constant.
    ASSERT_EQ(OpenCloseEntity(200, handle, "", btr::kModeNormal), 0);
  }
  // The special record of kind rewritten raw, as the import engine writes it, with the bytes
  // from offset changed. The reader positions the handle; the raw bytes are read apart, since
  // GetEntityNP hides bytes 96-106.
  void RewriteRaw(const char* kind, std::size_t offset, const std::string& bytes) {
    EntityRecord record;
    // A kind other than MP is read as the name record, so the helper serves these two kinds only.
    bool misc = std::string(kind) == EntityKind::Misc;
    ASSERT_EQ(misc ? GetEntityMP(handle, record) : GetEntityNP(handle, record), 0);
    record = RecordWithKey(kFile, 116, Key(kind));
    record.replace(offset, bytes.size(), bytes);
    // The update replaces the record the handle stands on, so the read above has to come first.
    // The raw copy taken in between goes through RecordWithKey, which does not use this handle.
    ASSERT_EQ(WriteDataRecord(handle, btr::kOpUpdate, record), 0);
  }
  DataFileHandle handle;
};

TEST_F(EntityMasterTest, NewFileHoldsExactlyHeaderMiscAndNameRecords) {
  ASSERT_EQ(CreateEntityFile("C:\\TB\\DATA\\", "ACME"), 0);
  std::vector<std::string> records = Records(kFile, 116);
  ASSERT_EQ(records.size(), 3u);

  std::string header = records[0];
  // The header's key is 17 bytes of value 1, not a kind and blanks, so Key() cannot be used to
  // find it. It is taken as the first record in physical order instead.
  EXPECT_EQ(header.substr(4, 17), std::string(17, '\x01'));
  EXPECT_EQ(header.substr(21), Zeros(95));

  std::string misc = RecordWithKey(kFile, 116, Key("MP"));
  ASSERT_EQ(misc.size(), 116u);
  // The expected record starts as all zeros and gets only the bytes a new file sets, so a stray
  // byte anywhere else fails too. Bytes 0-3 are left out of the comparison because the record
  // manager fills them.
  std::string want = Zeros(116);
  want.replace(4, 17, Key("MP"));
  want.replace(33, 2, "  ");
  want.replace(37, 2, "01");
  want.replace(39, 3, "DEM");
  want.replace(58, 6, "      ");
  // Six packed totals of 7 bytes lie end to end from 64 to 105. A zero total is a packed zero, not
  // seven zero bytes, while bytes 106-115 stay binary zero.
  for (std::size_t at : {64, 71, 78, 85, 92, 99}) want.replace(at, 7, PackedZero());
  EXPECT_EQ(misc.substr(4), want.substr(4));

  std::string name = RecordWithKey(kFile, 116, Key("NP"));
  ASSERT_EQ(name.size(), 116u);
  EXPECT_EQ(name.substr(21, 86), Zeros(86));
  // The federal id of a new file is nine '0' characters at bytes 107-115, unlike the binary zeros
  // before it.
  EXPECT_EQ(name.substr(107), "000000000");

  // Each record has its own id from the record manager.
  EXPECT_NE(misc.substr(0, 4), header.substr(0, 4));
  EXPECT_NE(name.substr(0, 4), misc.substr(0, 4));
}

TEST_F(EntityMasterTest, SecondCreateIsRefusedAndLeavesTheFileAsItWas) {
  ASSERT_EQ(CreateEntityFile("C:\\TB\\DATA\\", "ACME"), 0);
  // The whole host file is compared, not just its records, so a refused create that rewrote even
  // one byte would show.
  std::string before = tbtest::ReadHostFile(tree.hostPath(kFile));
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(CreateEntityFile("C:\\TB\\DATA\\", "ACME"), kBtrFileExists);
  EXPECT_EQ(tbtest::ReadHostFile(tree.hostPath(kFile)), before);
  EXPECT_EQ(Records(kFile, 116).size(), 3u);
}

TEST_F(EntityMasterTest, PutEntityMPTakesBytes21To63AndKeepsTheFilesTotals) {
  CreateAndOpen();
  std::string totals;
  // The values run from 0x30 to 0x57 and start again at the 41st byte. Neighbouring bytes differ,
  // so totals that were shifted or partly overwritten would not compare equal.
  for (int i = 0; i < 52; ++i) totals += static_cast<char>(0x30 + i % 40);
  RewriteRaw("MP", 64, totals);

  MiscRecord mine;
  ASSERT_EQ(GetEntityMP(handle, mine), 0);
  std::string id = mine.substr(0, 4);
  SetFieldText(mine, MiscRec::PendingCode, "P");
  SetFieldText(mine, MiscRec::InUseStation, "02");
  SetFieldText(mine, MiscRec::InUseOperator, "XYZ");
  SetFieldText(mine, MiscRec::AltCodeSet, "SET001");
  mine.replace(64, 52, std::string(52, '9'));  // never taken from the caller
  ASSERT_EQ(PutEntityMP(handle, mine), 0);

  std::string stored = RecordWithKey(kFile, 116, Key("MP"));
  EXPECT_EQ(stored.substr(0, 4), id);
  // Bytes 21-63 are 43 bytes and come from the caller, while 64-115 are 52 bytes and come from the
  // file. The writer therefore merges two records, and a caller with old totals cannot undo newer
  // ones.
  EXPECT_EQ(stored.substr(21, 43), mine.substr(21, 43));
  EXPECT_EQ(stored.substr(64), totals);
  EXPECT_EQ(Records(kFile, 116).size(), 3u);
}

TEST_F(EntityMasterTest, PutEntityNPClearsTheEngineFlagsAndKeepsTheFields) {
  CreateAndOpen();
  // The flags are put on disk raw, so the zeros read back next are the reader's doing and not
  // simply what the file held.
  RewriteRaw("NP", 96, "**");
  NameRecord name;
  ASSERT_EQ(GetEntityNP(handle, name), 0);
  EXPECT_EQ(name.substr(96, 11), Zeros(11));  // the flags have no place in the caller's record
  SetFieldText(name, NameRec::Line1, "Acme Widgets");
  // The flags go back into the caller's record because the read has just cleared them. Without
  // this line the check on the stored bytes would pass even if PutEntityNP copied them through.
  name.replace(96, 2, "**");
  ASSERT_EQ(PutEntityNP(handle, name), 0);
  std::string stored = RecordWithKey(kFile, 116, Key("NP"));
  EXPECT_EQ(stored.substr(96, 11), Zeros(11));
  EXPECT_EQ(FieldText(stored, NameRec::Line1), "Acme Widgets" + std::string(18, ' '));
}

TEST_F(EntityMasterTest, FederalIdReadsBackAsNineDigits) {
  CreateAndOpen();
  struct Case {
    std::string stored, read;
  } cases[] = {
      {"", "000000000"},          {"12345", "000012345"},  {"    12345", "000012345"},
      {"123456789", "123456789"}, {Zeros(9), "000000000"},
  };
  // Each turn rewrites the one NP record and reads it back. Short ids are filled with zeros on the
  // left, so 12345 becomes 000012345, and leading blanks count as missing digits.
  for (const Case& c : cases) {
    NameRecord name = NewEntityRecord(EntityKind::Name);
    SetFieldText(name, NameRec::FederalId, c.stored);
    // This case needs nine real zero bytes in the field, which FillField puts there; the read must
    // turn them into nine '0' characters.
    if (c.stored == Zeros(9)) FillField(name, NameRec::FederalId, '\0');
    ASSERT_EQ(PutEntityNP(handle, name), 0);
    ASSERT_EQ(GetEntityNP(handle, name), 0);
    EXPECT_EQ(FieldText(name, NameRec::FederalId), c.read) << "stored '" << c.stored << "'";
  }
}

TEST_F(EntityMasterTest, FileNameCarriesTheSuffixOnlyForProductJV) {
  struct Case {
    std::string product, suffix, want;
  } cases[] = {
      {"JV", "01", "C:\\TB\\DATA\\KVABC12301.MST"},
      {"KV", "01", "C:\\TB\\DATA\\KVABC123.MST"},
  };
  for (const Case& c : cases) {
    // Field 18 is the product, field 4 the suffix and field 8 the entity. The file name starts
    // with KV for both products, and only JV adds the 01 after ABC123. The call without an
    // argument takes the entity from field 8, so both forms must agree.
    WriteControlWith({{18, c.product}, {4, c.suffix}, {8, "ABC123"}});
    EXPECT_EQ(EntityFileName(), c.want) << c.product;
    EXPECT_EQ(EntityFileName("ABC123"), c.want) << c.product;
  }
}

TEST_F(EntityMasterTest, NamesLongerThanTheHandleAreRefused) {
  const std::string longDir = "C:\\TB\\DATA\\LONGNAME\\DEEPER\\";  // 40 characters with the file
  // The directory exists, so the refusal can only come from the length of the name and not from a
  // missing path.
  tree.makeDir("C:\\TB\\DATA\\LONGNAME\\DEEPER");
  EXPECT_EQ(CreateEntityFile(longDir, "ABCDEF"), kDataFileNameTooLong);
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\LONGNAME\\DEEPER\\KVABCDEF.MST"));
  EXPECT_EQ(OpenCloseEntity(200, handle, longDir + "KVABCDEF.MST", 0), kDataFileNameTooLong);
  EXPECT_EQ(handle.slot, 0);
  // Thirty characters exactly still fit.
  tree.makeDir("C:\\TB\\DATA\\LONGNAM");
  // This checks the test's own constant: 19 characters of directory and 11 of file name. If the
  // path were edited, the limit would no longer be tested at its edge.
  ASSERT_EQ(std::string("C:\\TB\\DATA\\LONGNAM\\KVABCDE.MST").size(), 30u);
  ASSERT_EQ(CreateEntityFile("C:\\TB\\DATA\\LONGNAM\\", "ABCDE"), 0);
  EXPECT_EQ(OpenCloseEntity(200, handle, "C:\\TB\\DATA\\LONGNAM\\KVABCDE.MST", 0), 0);
}

TEST_F(EntityMasterTest, CreateThatCannotFinishLeavesNoFile) {
  // Every slot of the record manager wrapper taken: the file is made, but cannot be opened.
  BtrieveSlotTable saved = Common().btrieve;
  // Slots count from 1, as 0 in a handle means no open file. Any text in a position block marks
  // its slot as taken.
  for (int k = 1; k <= kBtrSlots; ++k) Common().btrieve.positionBlock[k] = "busy";
  EXPECT_EQ(CreateEntityFile("C:\\TB\\DATA\\", "ACME"), kBtrFileTableFull);
  // The slots must be given back before the lines below, since the second create and Records each
  // need a free one.
  Common().btrieve = saved;
  // A half-made file left here would turn the retry below into a kBtrFileExists refusal.
  EXPECT_FALSE(tree.exists(kFile));
  EXPECT_EQ(CreateEntityFile("C:\\TB\\DATA\\", "ACME"), 0);
  EXPECT_EQ(Records(kFile, 116).size(), 3u);
}

TEST_F(EntityMasterTest, KeyedKindsAreUpdatedByKeyAndReadByRelation) {
  CreateAndOpen();
  AccountRecord account = NewEntityRecord(EntityKind::Account, "1000");
  SetFieldText(account, AccountRec::Description, "Cash");
  ASSERT_EQ(PutEntityRecC(handle, account), 0);
  AccountRecord second = NewEntityRecord(EntityKind::Account, "2000");
  ASSERT_EQ(PutEntityRecC(handle, second), 0);
  // The last write was for 2000, so this one must look up 1000 by its key and not update the
  // record the handle stands on.
  SetFieldText(account, AccountRec::Description, "Cash in bank");
  ASSERT_EQ(PutEntityRecC(handle, account), 0);
  // Three records of a new file and two accounts make five; the third put added none.
  EXPECT_EQ(Records(kFile, 116).size(), 5u);

  AccountRecord read = NewEntityRecord(EntityKind::Account, "1000");
  ASSERT_EQ(GetEntityRecC(handle, read, "=", 0), 0);
  EXPECT_EQ(RTrimAll(FieldText(read, AccountRec::Description)), "Cash in bank");
  // The search starts from the key in the record passed in, here 1000, and the result replaces it.
  ASSERT_EQ(GetEntityRecC(handle, read, ">", 0), 0);
  EXPECT_EQ(RTrimAll(FieldText(read, KeyedRec::KeyId)), "2000");
  EXPECT_EQ(GetEntityRecC(handle, read, "?", 0), kBtrStatusBase + btr::kInvalidOperation);

  // A leg of an existing key updates the first leg of that key.
  EntryLegRecord leg = NewEntityRecord(EntityKind::LegCurrent, "REF001");
  SetFieldText(leg, EntryLegRec::LegKind, "A");
  ASSERT_EQ(PutEntityRecA(handle, leg), 0);
  SetFieldText(leg, EntryLegRec::LegKind, "T");
  ASSERT_EQ(PutEntityRecA(handle, leg), 0);
  EntryLegRecord legRead = NewEntityRecord(EntityKind::LegCurrent, "REF001");
  ASSERT_EQ(GetEntityRecA(handle, legRead, "=", 0), 0);
  EXPECT_EQ(FieldText(legRead, EntryLegRec::LegKind), "T");
  // One leg is added to the five records, although two were put.
  EXPECT_EQ(Records(kFile, 116).size(), 6u);
}

}  // namespace
