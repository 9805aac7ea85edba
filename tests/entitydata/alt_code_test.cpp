// Alternate-code set files: a new set in a directory that does not exist yet, the one record per
// key of the line writer, the reads by relation, and the refusals.
#include <string>

#include "entitydata/KVDBALTI.h"
#include "entitydata/KVDBALTO.h"
#include "library/ZHSTRING.h"
#include "tests/entitydata/entity_fixture.h"

namespace {

using tbentity::EntityDataTest;
using tbentity::Zeros;

// Two levels are missing here, NEW and SETS, since the fixture makes only C:\TB\DATA. The name is
// 27 characters, within the 30 that a handle takes.
const std::string kSet = "C:\\TB\\NEW\\SETS\\KFSET001.ALT";

class AltCodeTest : public EntityDataTest {
 protected:
  // The name goes into the handle first because the create and the open both take their path from
  // it. The open is a step of its own, as a create leaves the slot at 0.
  void CreateAndOpen() {
    ASSERT_EQ(SetHandleName(handle, kSet), 0);
    ASSERT_EQ(CreateAltFile(0, handle, 0), 0);
    ASSERT_EQ(OpenCloseAltFile(0, handle, 0), 0);
  }
  AltCodeRecord Line(const std::string& ykc, const std::string& alt, const std::string& desc) {
    return NewAltCodeRecord(kAltLineKind, ykc, "", alt, desc, "1");
  }
  DataFileHandle handle;
};

TEST_F(AltCodeTest, NewSetInAMissingNestedDirectoryHoldsOnlyItsHeader) {
  ASSERT_FALSE(tree.exists("C:\\TB\\NEW"));
  ASSERT_EQ(SetHandleName(handle, kSet), 0);
  ASSERT_EQ(CreateAltFile(0, handle, 0), 0);
  EXPECT_EQ(handle.slot, 0);
  EXPECT_NE(Row(24).find("CREATING SUB-DIRECTORIES"), std::string::npos) << Row(24);
  // Records opens the file by name for itself. The 72 bytes are a 4-byte id, a 17-byte key, 50
  // bytes of data and one last byte at 71.
  std::vector<std::string> records = Records(kSet, 72);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].substr(4, 17), "HA" + std::string(15, ' '));
  EXPECT_EQ(records[0].substr(21, 50), Zeros(50));
  EXPECT_EQ(records[0].substr(71), "0");
  EXPECT_EQ(CreateAltFile(0, handle, 0), kBtrFileExists);
  EXPECT_EQ(Records(kSet, 72).size(), 1u);
}

TEST_F(AltCodeTest, ASetWithAShortIdGetsItsOwnDirectoryAndNoOther) {
  // The name part KFAB.ALT has 8 characters, where KFSET001.ALT has 12. Taking 12 off this
  // 22-character path would leave C:\TB\NEWS, so the directory has to come from the last
  // backslash.
  const std::string set = "C:\\TB\\NEWSETS\\KFAB.ALT";
  ASSERT_EQ(SetHandleName(handle, set), 0);
  ASSERT_EQ(CreateAltFile(0, handle, 0), 0);
  EXPECT_EQ(Records(set, 72).size(), 1u);
  EXPECT_FALSE(tree.exists("C:\\TB\\NEWS"));  // what cutting a six-character id's length gives
}

TEST_F(AltCodeTest, WritingOneKeyTwiceLeavesOneRecordWithItsId) {
  CreateAndOpen();
  AltCodeRecord first = Line("12345", "A01", "Cash");
  ASSERT_EQ(WriteAltRecord(handle, first, FieldText(first, AltRec::LookupKey)), 0);
  AltCodeRecord other = Line("22222", "B02", "Receivables");
  ASSERT_EQ(WriteAltRecord(handle, other, FieldText(other, AltRec::LookupKey)), 0);
  std::string id = RecordWithKey(kSet, 72, FieldText(first, KeyedRec::Key)).substr(0, 4);

  // This record is built anew and never sees the stored id. The id can stay the same only if the
  // writer finds the old record by its key and updates it.
  AltCodeRecord again = Line("12345", "A01", "Cash on hand");
  ASSERT_EQ(WriteAltRecord(handle, again, FieldText(again, AltRec::LookupKey)), 0);
  std::vector<std::string> records = Records(kSet, 72);
  // The header and two lines make three; a second insert of 12345 would make four.
  EXPECT_EQ(records.size(), 3u);
  std::string stored = RecordWithKey(kSet, 72, FieldText(first, KeyedRec::Key));
  EXPECT_EQ(stored.substr(0, 4), id);
  EXPECT_EQ(RTrimAll(FieldText(stored, AltRec::Description)), "Cash on hand");
  EXPECT_EQ(FieldText(stored, AltRec::KeyBlanks), "  ");

  // Reads by relation, short and long buffer alike.
  AltCodeRecord read = NewAltCodeRecord(kAltLineKind, "12345", "", "A01", "", "");
  ASSERT_EQ(GetAltCode(handle, read, "=", 0), 0);
  EXPECT_EQ(read, stored);
  // The + read goes on from the record the = read found, so the order of these reads matters:
  // 12345, then 22222, then end of file.
  ASSERT_EQ(GetAltCodeLong(handle, read, "+", 0), 0);
  EXPECT_EQ(FieldText(read, AltRec::CodeA), "22222");
  EXPECT_EQ(read.size(), 72u);
  EXPECT_EQ(GetAltCode(handle, read, "+", 0), kBtrEndOfFile);
}

TEST_F(AltCodeTest, NamesLongerThanTheHandleAreRefused) {
  const std::string longName = "C:\\TB\\DATA\\SOMEWHERE\\KFSET001.ALT";  // 32 characters
  EXPECT_EQ(SetHandleName(handle, longName), kDataFileNameTooLong);
  handle.name = longName;  // a caller that fills the handle itself
  EXPECT_EQ(CreateAltFile(0, handle, 0), kDataFileNameTooLong);
  EXPECT_EQ(OpenCloseAltFile(0, handle, 0), kDataFileNameTooLong);
  // A create makes missing directories, so the length has to be checked before that step or a
  // refused name would leave SOMEWHERE behind.
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\SOMEWHERE"));
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\SOMEWHER\\KFSET001.ALT"));
}

}  // namespace
