// The import options and import format records: position cells, the options file, and the slots
// of a format file with the padding slots before a later one.
#include <gtest/gtest.h>

#include "importsetup/KVIMRECS.h"
#include "tests/library_core/core_fixture.h"

namespace {

// Checks the record layouts byte by byte, first in memory and then through real files. The helper
// here turns numbers into raw bytes so that expected packed cells can be written out. The first
// two tests need no workstation; the fixture below adds a drive tree and control fields, and its
// tests write records with the production functions, then compare either the raw file or what the
// matching read function returns.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// A cell is two bytes: three decimal digits, one per half byte, then a sign half byte, F for zero
// and above or D for negative. So 123 becomes 12 3F and -99 becomes 09 9D.
TEST(PositionCellTest, ThreePackedDigitsAndTheSign) {
  struct Case {
    int value;
    std::string bytes;
  };
  const std::vector<Case> cases = {{0, Bytes({0x00, 0x0F})},   {5, Bytes({0x00, 0x5F})},
                                   {123, Bytes({0x12, 0x3F})}, {-99, Bytes({0x09, 0x9D})},
                                   {10, Bytes({0x01, 0x0F})},  {1000, Bytes({0x00, 0x0F})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PositionCellBytes(c.value), c.bytes);
    // 1000 keeps just its last three digits, giving the same bytes as 0, so it cannot be read
    // back.
    if (c.value < 1000) {
      EXPECT_EQ(PositionCellValue(c.bytes), c.value);
    }
  }
}

TEST(FormatSlotTest, CellsAndSelectFlagsByFieldSlot) {
  ImportFormat slot = NewFormatSlot();
  // The later checks index into the slot by byte, so a wrong size has to end the test here.
  ASSERT_EQ(slot.size(), kImportFormatLength);
  for (int cell = 0; cell < kPositionCells; ++cell) EXPECT_EQ(FormatCell(slot, cell), 0);
  EXPECT_EQ(FieldText(slot, {52, 2}), Bytes({0x00, 0x0F}));
  // Account number in columns 1 to 10; a comma-delimited balance in fields 4 and 5.
  SetFormatCell(slot, PositionCellIndex(1, CellColumn::kCurrentBegin), 1);
  SetFormatCell(slot, PositionCellIndex(1, CellColumn::kCurrentEnd), 10);
  // The not-applicable mark is stored as an ordinary cell holding -99, seen below as 09 9D.
  SetFormatCell(slot, PositionCellIndex(1, CellColumn::kPriorBegin), kPositionNotApplicable);
  SetFormatCell(slot, PositionCellIndex(1, CellColumn::kPriorEnd), kPositionNotApplicable);
  EXPECT_EQ(FieldText(slot, {52, 8}), Bytes({0x00, 0x1F, 0x01, 0x0F, 0x09, 0x9D, 0x09, 0x9D}));
  SetFormatCell(slot, PositionCellIndex(4, CellColumn::kCurrentBegin), 4);
  SetFormatCell(slot, PositionCellIndex(4, CellColumn::kCurrentEnd), kPositionNotApplicable);
  SetFormatCell(slot, PositionCellIndex(4, CellColumn::kPriorBegin), 5);
  SetFormatCell(slot, PositionCellIndex(4, CellColumn::kPriorEnd), kPositionNotApplicable);
  // Each field slot takes four cells of two bytes, so slot 4 begins three times 8 bytes after
  // offset 52, at 76.
  EXPECT_EQ(FieldText(slot, {52 + 3 * 8, 8}),
            Bytes({0x00, 0x4F, 0x09, 0x9D, 0x00, 0x5F, 0x09, 0x9D}));
  // Cells count from 0 while field slots count from 1: slot 15 gives 14 * 4 + 3 = 59, the last
  // cell. A slot past 15 gives -1.
  EXPECT_EQ(PositionCellIndex(15, CellColumn::kPriorEnd), 59);
  EXPECT_EQ(PositionCellIndex(16, CellColumn::kCurrentBegin), -1);
  SetSelectFlag(slot, 1, kOptionChecked);  // field slot 2
  EXPECT_EQ(slot[37], 'X');
  EXPECT_EQ(SelectFlag(slot, 1), 'X');
  EXPECT_EQ(SelectFlag(slot, 16), ' ');
}

class ImportFilesTest : public tbcore::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    tree.makeDir("C:\\TB\\DATA");
    WriteControl({{52, "C"}, {59, "TB"}, {60, "\\DATA"}, {61, "C"}});
  }
  // Opening in binary mode creates a missing file and keeps the contents of an existing one.
  // EXPECT is used because ASSERT cannot return from a function that has a result.
  int OpenBinary(const std::string& name) {
    int fileNo = dos::FreeFile();
    EXPECT_EQ(dos::Open(fileNo, name, dos::kModeBinary), 0);
    return fileNo;
  }
  // The code also goes into the description, so a slot read back can be told from a padding slot
  // or a new one.
  ImportFormat Marked(char code) {
    ImportFormat slot = NewFormatSlot();
    SetFieldText(slot, FormatRec::ImportCode, std::string(1, code));
    SetFieldText(slot, FormatRec::DataType, "A");
    SetFieldText(slot, FormatRec::Description, std::string("slot ") + code);
    return slot;
  }
};

TEST_F(ImportFilesTest, TheOptionsFileIsTheRecordAndNothingElse) {
  EXPECT_EQ(OptionsFileName(), "C:\\TB\\DATA\\KVIMPT01.OPT");
  ImportOptions options = NewImportOptions();
  EXPECT_EQ(options, std::string(85, '\0'));
  SetFieldText(options, OptionsRec::GreatPlains, std::string(1, kRadioSelected));
  SetFieldText(options, OptionsRec::ImportPath, "C:\\DATA\\");
  SetFieldText(options, OptionsRec::ImportFile, "GLACCT.DAT");
  SetFieldText(options, OptionsRec::ImportCode, " ");
  int fileNo = OpenBinary(OptionsFileName());
  ASSERT_EQ(WriteOptionsRecord(fileNo, options), 0);
  dos::Close(fileNo);
  std::string stored = tree.readFile("C:\\TB\\DATA\\KVIMPT01.OPT");
  ASSERT_EQ(stored.size(), 85u);
  // Setting a text fills its field with blanks: ten characters in a 12-byte field leave two.
  // Fields never set keep their zero bytes.
  EXPECT_EQ(stored.substr(57, 12), "GLACCT.DAT  ");
  EXPECT_EQ(stored[84], ' ');
  EXPECT_EQ(stored[2], '\0') << "the third data-type radio keeps its zero byte";
  ImportOptions read;
  fileNo = OpenBinary(OptionsFileName());
  ASSERT_EQ(ReadOptionsRecord(fileNo, read), 0);
  dos::Close(fileNo);
  EXPECT_EQ(read, options);
  tree.setEnv("WK", "D");
  EXPECT_EQ(OptionsFileName(), "D:\\DATA\\KVIMPT01.OPT") << "the work directory honours WK";
}

TEST_F(ImportFilesTest, LaterSlotsArePrecededByPaddingSlots) {
  EXPECT_EQ(FormatFileName("C:\\TB\\DATA\\", "___ABC"), "C:\\TB\\DATA\\KV___ABC.SPC");
  struct Case {
    std::vector<char> kinds;  // written in this order
    std::size_t length;
    std::string codesAtOffsetOne;  // import code of each slot in the file
  };
  // Slots lie in the order C, A, M, 172 bytes each, with import codes B, C and D. Writing A alone
  // gives 344 bytes, and the first C in "CC" is padding. Writing kind C afterwards replaces that
  // padding in place, so the length stays 344 and the codes become "BC".
  const std::vector<Case> cases = {{{'A'}, 344, "CC"},
                                   {{'M'}, 516, "CCD"},
                                   {{'C'}, 172, "B"},
                                   {{'A', 'C'}, 344, "BC"},
                                   {{'M', 'A', 'C'}, 516, "BCD"}};
  for (const Case& c : cases) {
    std::string name = "C:\\TB\\DATA\\KVPAYROL.SPC";
    // Without the delete, a longer file from the case before would keep its length and its later
    // slots.
    dos::DeleteFile(name);
    int fileNo = OpenBinary(name);
    for (char kind : c.kinds)
      ASSERT_EQ(WriteFormatSlot(fileNo, kind, Marked(ImportCodeOfKind(kind))), 0);
    dos::Close(fileNo);
    std::string file = tree.readFile(name);
    SCOPED_TRACE(std::string(c.kinds.begin(), c.kinds.end()));
    ASSERT_EQ(file.size(), c.length);
    for (std::size_t slot = 0; slot < c.codesAtOffsetOne.size(); ++slot)
      EXPECT_EQ(file[slot * kImportFormatLength + 1], c.codesAtOffsetOne[slot]) << slot;
  }
  // A padding slot is zero bytes but for the import code 'C' and a blank data type.
  EXPECT_EQ(PaddingFormatSlot(), std::string(1, '\0') + "C " + std::string(169, '\0'));
}

TEST_F(ImportFilesTest, ReadingASlotTheFileDoesNotHoldGivesANewSlot) {
  std::string name = "C:\\TB\\DATA\\KVPAYROL.SPC";
  int fileNo = OpenBinary(name);
  ASSERT_EQ(WriteFormatSlot(fileNo, 'A', Marked('C')), 0);
  ImportFormat slot;
  ASSERT_EQ(ReadFormatSlot(fileNo, 'A', slot), 0);
  EXPECT_EQ(slot, Marked('C'));
  ASSERT_EQ(ReadFormatSlot(fileNo, 'C', slot), 0);
  EXPECT_EQ(slot, PaddingFormatSlot()) << "the gap the set-up filled";
  // The file ends at 344, just where slot M would start. The read still succeeds, but yields a new
  // slot with zero positions packed as 00 0F, unlike the zero bytes of padding.
  ASSERT_EQ(ReadFormatSlot(fileNo, 'M', slot), 0);
  EXPECT_EQ(slot, NewFormatSlot());
  // An unknown kind has no slot, so this is an error and not a new slot.
  EXPECT_NE(ReadFormatSlot(fileNo, 'X', slot), 0);
  dos::Close(fileNo);
}

}  // namespace
