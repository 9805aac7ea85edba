// YKC map files, write side: the create with its description record and the two writers.
#include "entitydata/KVDBMAPO.h"

#include <string>

#include "platform/btrieve/btrieve.h"

// Creates map files and stores their description and entries. The two writers look the record up
// through the read side first, then update it under its stored id or insert it with a zero id; a
// lookup that fails for another reason than a missing record ends the call unwritten. The create
// inserts its description directly, since a new file has nothing to look up.
int16_t CreateMap(int16_t, DataFileHandle& handle, int16_t) {
  int16_t status = CreateDataFile(HandleName(handle), kMapRecordLength);
  if (status == 0) status = OpenCloseMap(btr::kOpOpen, handle, btr::kModeNormal);
  if (status == 0) {
    MapDescRecord description(kMapRecordLength, '\0');
    SetFieldText(description, KeyedRec::Key, HeaderKey());
    status = WriteDataRecord(handle, btr::kOpInsert, description);
  }
  if (handle.slot != 0) OpenCloseMap(btr::kOpClose, handle, 0);
  return status;
}

int16_t PutMapDesc(DataFileHandle& handle, const MapDescRecord& record) {
  MapDescRecord buffer(kMapRecordLength, '\0');
  MapDescRecord stored;
  int16_t status = GetMapDesc(handle, stored);
  bool found = status == 0;
  if (!found && !RecordMissing(status)) return status;
  if (found) SetFieldText(buffer, KeyedRec::Id, FieldText(stored, KeyedRec::Id));
  SetFieldText(buffer, KeyedRec::Key, HeaderKey());
  SetFieldText(buffer, MapRec::Description, FieldText(record, MapRec::Description));
  return WriteDataRecord(handle, found ? btr::kOpUpdate : btr::kOpInsert, buffer);
}

int16_t PutMapEntry(DataFileHandle& handle, const MapEntryRecord& record) {
  // This copy supplies the search key and is overwritten by the file's record when one is found.
  MapEntryRecord stored = record;
  int16_t status = GetMapEntry(handle, stored, "=", 0);
  bool found = status == 0;
  if (!found && !RecordMissing(status)) return status;
  MapEntryRecord buffer =
      NewMapEntry(FieldText(record, MapRec::TranslateKey), FieldText(record, MapRec::Ykc),
                  FieldText(record, MapRec::AltCode));
  // NewMapEntry sets its own fixed kind, but the lookup used the caller's. Putting the caller's
  // kind back keeps the written key equal to the one searched for.
  SetFieldText(buffer, MapRec::Kind, FieldText(record, MapRec::Kind));
  if (found) SetFieldText(buffer, KeyedRec::Id, FieldText(stored, KeyedRec::Id));
  return WriteDataRecord(handle, found ? btr::kOpUpdate : btr::kOpInsert, buffer);
}
