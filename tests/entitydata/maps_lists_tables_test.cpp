// YKC maps, report lists and YKC tables: what a new file holds, the writers' one record per key
// with the bytes they keep, and the table reads with their letters and key-only form.
#include <string>

#include "entitydata/KVDBATOO.h"
#include "entitydata/KVDBMAPO.h"
#include "entitydata/ZHDBYKIN.h"
#include "library/ZHBTCREA.h"
#include "library/ZHSTRING.h"
#include "tests/entitydata/entity_fixture.h"

namespace {

using tbentity::EntityDataTest;
using tbentity::Zeros;

const std::string kMap = "C:\\TB\\DATA\\KNMAP001.MAP";
const std::string kList = "C:\\TB\\DATA\\KWLIST01.ATO";
// This is the name DefaultYkcTableName gives for product NQ, so the table test can open the file
// without naming it.
const std::string kTable = "C:\\TB\\QXCTABLE.BTV";

class MapsListsTablesTest : public EntityDataTest {
 protected:
  DataFileHandle handle;
};

TEST_F(MapsListsTablesTest, NewMapHoldsItsDescriptionAndEntriesKeepOneRecordPerKey) {
  ASSERT_EQ(SetHandleName(handle, kMap), 0);
  ASSERT_EQ(CreateMap(0, handle, 0), 0);
  // The create leaves no file open, which lets Records open the map by itself and makes the later
  // OpenCloseMap necessary.
  EXPECT_EQ(handle.slot, 0);
  std::vector<std::string> records = Records(kMap, 51);
  ASSERT_EQ(records.size(), 1u);
  // The description record's key is 17 bytes of value 1, followed by 30 zero bytes; with the
  // 4-byte id that makes the 51 bytes of a map record.
  EXPECT_EQ(records[0].substr(4), std::string(17, '\x01') + Zeros(30));
  EXPECT_EQ(CreateMap(0, handle, 0), kBtrFileExists);

  ASSERT_EQ(OpenCloseMap(0, handle, 0), 0);
  // The record holds no key and no id. PutMapDesc has to find the map's one description record
  // itself, and the id compared below shows it was updated in place.
  MapDescRecord desc(51, '\0');
  SetFieldText(desc, MapRec::Description, "Client chart");
  ASSERT_EQ(PutMapDesc(handle, desc), 0);
  SetFieldText(desc, MapRec::Description, "Client chart 1997");
  ASSERT_EQ(PutMapDesc(handle, desc), 0);
  ASSERT_EQ(GetMapDesc(handle, desc), 0);
  EXPECT_EQ(RTrimAll(FieldText(desc, MapRec::Description)), "Client chart 1997");
  EXPECT_EQ(desc.substr(0, 4), records[0].substr(0, 4));

  ASSERT_EQ(PutMapEntry(handle, NewMapEntry("1000-CASH", "00100", "A01")), 0);
  ASSERT_EQ(PutMapEntry(handle, NewMapEntry("2000-AR", "00200", "")), 0);
  std::string id = RecordWithKey(kMap, 51, KindKey("KF", "1000-CASH")).substr(0, 4);
  ASSERT_EQ(PutMapEntry(handle, NewMapEntry("1000-CASH", "00110", "A02")), 0);
  // One description and two entries make three, since the second put for 1000-CASH replaced the
  // first.
  EXPECT_EQ(Records(kMap, 51).size(), 3u);
  MapEntryRecord entry = NewMapEntry("1000-CASH", "", "");
  ASSERT_EQ(GetMapEntry(handle, entry, "=", 0), 0);
  EXPECT_EQ(entry.substr(0, 4), id);
  EXPECT_EQ(FieldText(entry, MapRec::Ykc) + FieldText(entry, MapRec::AltCode), "00110A02");
  EXPECT_EQ(FieldText(entry, MapRec::Filler), std::string(22, ' '));
}

TEST_F(MapsListsTablesTest, ReportListLinesKeepTheirIdAndByte61) {
  ASSERT_EQ(CreateAutoReportFile(0, handle, kList, 0), 0);
  // A new report list is empty, whereas a new map or alternate-code set starts with one record.
  EXPECT_TRUE(Records(kList, 62).empty());
  // An empty name means the one already in the handle, which the first create put there. The open
  // below relies on this too.
  EXPECT_EQ(CreateAutoReportFile(0, handle, "", 0), kBtrFileExists);
  ASSERT_EQ(OpenCloseAutoReportFile(0, handle, "", 0), 0);

  AutoReportRecord line = NewAutoReportRecord(7);
  SetFieldText(line, AutoReportRec::ReportType, "E1");
  SetFieldText(line, AutoReportRec::Byte61, "Z");
  std::string key = FieldText(line, KeyedRec::Key);
  EXPECT_EQ(key, "PA007" + std::string(12, ' '));
  ASSERT_EQ(WriteAutoReportRecord(handle, line, key), 0);
  std::string stored = RecordWithKey(kList, 62, key);
  // For a new line the writer sets byte 61 to 0 itself and ignores the caller's Z.
  EXPECT_EQ(FieldText(stored, AutoReportRec::Byte61), "0");

  // Byte 61 as another program left it survives a re-save.
  AutoReportRecord raw = stored;
  // The read puts the handle on the line, as the raw update below changes the record last read.
  ASSERT_EQ(ReadAutoReportRecord(handle, raw, btr::kOpGetEqual, 0), 0);
  SetFieldText(raw, AutoReportRec::Byte61, "7");
  ASSERT_EQ(WriteDataRecord(handle, btr::kOpUpdate, raw), 0);
  SetFieldText(line, AutoReportRec::ReportType, "M1");
  SetFieldText(line, AutoReportRec::Byte61, "Z");
  ASSERT_EQ(WriteAutoReportRecord(handle, line, key), 0);
  std::vector<std::string> records = Records(kList, 62);
  ASSERT_EQ(records.size(), 1u);
  // The id and byte 61 come from the stored record and the report type from the caller, so a
  // re-save is a merge by key.
  EXPECT_EQ(records[0].substr(0, 4), stored.substr(0, 4));
  EXPECT_EQ(FieldText(records[0], AutoReportRec::ReportType), "M1");
  EXPECT_EQ(FieldText(records[0], AutoReportRec::Byte61), "7");

  AutoReportRecord scratch;
  // Deleting a key that is not there counts as success, so callers need no read beforehand.
  EXPECT_EQ(DeleteAutoReportRecord(handle, scratch, "PA999" + std::string(12, ' ')), 0);
  EXPECT_EQ(DeleteAutoReportRecord(handle, scratch, key), 0);
  EXPECT_TRUE(Records(kList, 62).empty());
}

TEST_F(MapsListsTablesTest, TableLettersByEntityTypeAndByProduct) {
  struct Case {
    std::string code, byEntityType, byProduct;
  } cases[] = {
      {"NQ", "C", "QXCTABLE.BTV"}, {"RJ", "F", "QXFTABLE.BTV"}, {"QH", "P", "QXPTABLE.BTV"},
      {"JH", "S", "QXSTABLE.BTV"}, {"JV", "M", "QXTTABLE.BTV"}, {"HN", "T", "QXITABLE.BTV"},
      {"ZK", "K", "QXTABLE.BTV"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(YkcTableLetter(c.code), c.byEntityType) << c.code;
    // YkcTableLetter works from the code it is given, but DefaultYkcTableName reads field 18, so
    // the control record is rewritten for each case. The two letters can differ: JV gives M for
    // one and T for the other, and ZK gives K but a file name with no letter.
    WriteControlWith({{18, c.code}});
    EXPECT_EQ(DefaultYkcTableName(), "C:\\TB\\" + c.byProduct) << c.code;
  }
}

TEST_F(MapsListsTablesTest, TableReadsByRelationAndKeyOnly) {
  // Records are 128 bytes. Key positions count from 1, so position 5 and length 7 mean bytes 4-10:
  // the T, the table letter and five digits, as in TA00200.
  std::string spec = BtrieveFileSpec(128, 1, 0, 1, 0) + BtrieveKeySpec(5, 7, 0, 0, 0, 0);
  ASSERT_EQ(CreateBtrieveFile(kTable, spec, 0), 0);
  DataFileHandle table;
  ASSERT_EQ(SetHandleName(table, kTable), 0);
  ASSERT_EQ(OpenCloseDataFile(0, table, 0, 0), 0);
  for (const char* ykc : {"00100", "00200", "00300"}) {
    YkcTableRecord r = NewYkcTableRecord("A", ykc);
    SetFieldText(r, YkcRec::Description, std::string("Line ") + ykc);
    std::string key = FieldText(r, YkcRec::Key);
    int16_t length = 128;
    ASSERT_EQ(BtrieveFar(btr::kOpInsert, table.slot, r, length, key, 1), 0);
  }
  // The loading handle is closed first, so the reads below go through the slot that
  // OpenCloseYkcTable opens.
  ASSERT_EQ(OpenCloseDataFile(1, table, 0, 0), 0);

  WriteControlWith({{18, "NQ"}});
  int16_t slot = 0;
  std::string name;
  ASSERT_EQ(OpenCloseYkcTable(-2, slot, name, 0), 0);
  EXPECT_EQ(name, kTable);
  YkcTableRecord record = NewYkcTableRecord("A", "00200");
  record[4] = 'x';  // the reader puts "T" there itself
  ASSERT_EQ(ReadYkcTableRecord(slot, record, "=", 0, ""), 0);
  EXPECT_EQ(RTrimAll(FieldText(record, YkcRec::Description)), "Line 00200");
  ASSERT_EQ(ReadYkcTableRecord(slot, record, "+", 0, ""), 0);
  EXPECT_EQ(FieldText(record, YkcRec::Ykc), "00300");

  YkcTableRecord keyOnly = NewYkcTableRecord("A", "00150");
  ASSERT_EQ(ReadYkcTableRecord(slot, keyOnly, ">=", 0, "K"), 0);
  EXPECT_EQ(FieldText(keyOnly, YkcRec::Ykc), "00200");
  EXPECT_EQ(FieldText(keyOnly, YkcRec::Description), Zeros(35));
  // This read starts from the 00200 that the last one left in the record, which is why it finds
  // 00300.
  EXPECT_EQ(ReadYkcTableRecord(slot, keyOnly, ">", 0, "K"), 0);
  EXPECT_EQ(FieldText(keyOnly, YkcRec::Ykc), "00300");

  ASSERT_EQ(OpenCloseYkcTable(0, slot, name, 1), 0);
  EXPECT_EQ(slot, 0);
}

}  // namespace
