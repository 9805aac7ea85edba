// Automatic report list files, write side: create, delete and the insert-or-update writer.
#include "entitydata/KVDBATOO.h"

#include <string>

#include "platform/btrieve/btrieve.h"

namespace {

// A scratch record holding key (kind + line id) for a lookup.
AutoReportRecord LookupRecord(std::string_view key) {
  AutoReportRecord record(kAutoReportRecordLength, '\0');
  std::string text(key);
  std::string kind = text.substr(0, 2);
  // The size test is needed because substr(2) throws on a text shorter than two characters.
  std::string rest = text.size() > 2 ? text.substr(2) : "";
  // The line id is taken from the end: of a 20-character key, the first 2 and last 15 are used and
  // the 3 between are dropped.
  std::string lineId = rest.size() > 15 ? rest.substr(rest.size() - 15) : rest;
  SetFieldText(record, KeyedRec::Key, KindKey(kind, lineId));
  return record;
}

}  // namespace

int16_t CreateAutoReportFile(int16_t, DataFileHandle& handle, std::string_view fileName, int16_t) {
  if (!fileName.empty())
    if (int16_t status = SetHandleName(handle, fileName)) return status;
  // The handle keeps the new name even when the create fails.
  return CreateDataFile(HandleName(handle), kAutoReportRecordLength);
}

int16_t DeleteAutoReportRecord(DataFileHandle& handle, AutoReportRecord& record,
                               std::string_view key) {
  // The caller's record is overwritten before the lookup, so its former contents are lost even if
  // nothing is deleted.
  record = LookupRecord(key);
  int16_t status = ReadAutoReportRecord(handle, record, btr::kOpGetEqual, 0);
  if (RecordMissing(status)) return 0;
  if (status != 0) return status;
  // The get-equal above made this record current, which is what Btrieve deletes.
  return WriteDataRecord(handle, btr::kOpDelete, record);
}

// The key argument only finds the old record; the new key comes from the caller's record. With key
// "PA007" and a record holding line "008", an existing report 7 becomes report 8.
int16_t WriteAutoReportRecord(DataFileHandle& handle, AutoReportRecord& record,
                              std::string_view key) {
  AutoReportRecord stored = LookupRecord(key);
  int16_t status = ReadAutoReportRecord(handle, stored, btr::kOpGetEqual, 0);
  bool found = status == 0;
  // Only a missing record leads to an insert; another failure, such as a lock conflict, must not
  // be taken for one.
  if (!found && !RecordMissing(status)) return status;
  record.resize(kAutoReportRecordLength, '\0');
  if (found) {
    SetFieldText(record, KeyedRec::Id, FieldText(stored, KeyedRec::Id));
    SetFieldText(record, AutoReportRec::Byte61, FieldText(stored, AutoReportRec::Byte61));
  } else {
    // Btrieve assigns the next auto-increment value when the id is zero, so an id left from an
    // earlier read has to be cleared.
    FillField(record, KeyedRec::Id, '\0');
    SetFieldText(record, AutoReportRec::Byte61, "0");
  }
  return WriteDataRecord(handle, found ? btr::kOpUpdate : btr::kOpInsert, record);
}
