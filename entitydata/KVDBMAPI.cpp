// YKC map files, read side: open, close, the description record and the entries.
#include "entitydata/KVDBMAPI.h"

#include "platform/btrieve/btrieve.h"

namespace {

// Opens, closes and reads map files and builds new entry records. Both reads fill a local buffer
// and replace the caller's record only on status 0, so after a failure the record still holds the
// key it was searched by.
constexpr int16_t kOpenDataLength = 512;
constexpr int16_t kEntryReadLength = 52;  // one byte more than the record: the whole is read

}  // namespace

MapEntryRecord NewMapEntry(std::string_view translateKey, std::string_view ykc,
                           std::string_view altCode) {
  MapEntryRecord record(kMapRecordLength, '\0');
  SetFieldText(record, KeyedRec::Key, KindKey(kMapEntryKind, translateKey));
  SetFieldText(record, MapRec::Ykc, ykc);
  SetFieldText(record, MapRec::AltCode, altCode);
  SetFieldText(record, MapRec::Filler, "");
  return record;
}

int16_t OpenCloseMap(int op, DataFileHandle& handle, int mode) {
  return OpenCloseDataFile(op, handle, mode, kOpenDataLength);
}

int16_t GetMapDesc(DataFileHandle& handle, MapDescRecord& record) {
  std::string key = HeaderKey();
  std::string buffer(kMapRecordLength, '\0');
  int16_t status =
      ReadDataRecord(handle, btr::kOpGetEqual + btr::kLockWaitBias, key, buffer, kMapRecordLength);
  if (status == 0) record = buffer;
  return status;
}

int16_t GetMapEntry(DataFileHandle& handle, MapEntryRecord& record, std::string_view relation,
                    int lockMode) {
  int16_t status = 0;
  // A relation that cannot be turned into an operation reports through status, and the file is
  // then not touched.
  int op = RelationOp(relation, lockMode, status);
  if (status != 0) return status;
  std::string key = FieldText(record, KeyedRec::Key) + " ";
  std::string buffer(kEntryReadLength, '\0');
  status = ReadDataRecord(handle, op, key, buffer, kEntryReadLength);
  // The buffer is one byte longer than a record, so it is cut from 52 back to 51 bytes.
  if (status == 0) record = buffer.substr(0, kMapRecordLength);
  return status;
}
