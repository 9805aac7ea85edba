// Alternate-code set files, read side: open, close and the reads by relation.
#include "entitydata/KVDBALTI.h"

#include "platform/btrieve/btrieve.h"

namespace {

// Reads of alternate-code sets turn a relation into a get operation, build key 1 from the caller's
// record and copy the result back only on success. Both public reads share ReadAlt and differ just
// in the buffer length they offer. The handle must be open before a read.
constexpr int16_t kOpenDataLength = 512;

int16_t ReadAlt(DataFileHandle& handle, AltCodeRecord& record, std::string_view relation,
                int lockMode, int16_t bufferLength) {
  int16_t status = 0;
  int op = RelationOp(relation, lockMode, status);
  if (status != 0) return status;
  // The lookup field covers 15 bytes; KindKey pads it to the 17 of key 1 and one more blank makes
  // an 18-byte key buffer.
  std::string key = KindKey(FieldText(record, AltRec::LookupKey), "") + " ";
  std::string buffer(static_cast<std::size_t>(bufferLength), '\0');
  status = ReadDataRecord(handle, op, key, buffer, bufferLength);
  // A 120-byte read is cut back to the 72-byte record, and a failed read leaves the caller's
  // record untouched.
  if (status == 0) record = buffer.substr(0, kAltRecordLength);
  return status;
}

}  // namespace

AltCodeRecord NewAltCodeRecord(std::string_view kind, std::string_view codeA,
                               std::string_view codeB, std::string_view codeC,
                               std::string_view description, std::string_view flag) {
  AltCodeRecord record(kAltRecordLength, '\0');
  SetFieldText(record, AltRec::Kind, kind);
  SetFieldText(record, AltRec::CodeA, codeA);
  SetFieldText(record, AltRec::CodeB, codeB);
  SetFieldText(record, AltRec::CodeC, codeC);
  // These two bytes end key 1. They must be blanks, not the NULs the buffer starts with, or the
  // blank-padded key of ReadAlt would not match the record.
  SetFieldText(record, AltRec::KeyBlanks, "");
  SetFieldText(record, AltRec::Description, description);
  SetFieldText(record, AltRec::Flag, flag);
  return record;
}

int16_t OpenCloseAltFile(int op, DataFileHandle& handle, int mode) {
  return OpenCloseDataFile(op, handle, mode, kOpenDataLength);
}

int16_t GetAltCode(DataFileHandle& handle, AltCodeRecord& record, std::string_view relation,
                   int lockMode) {
  return ReadAlt(handle, record, relation, lockMode, kAltRecordLength);
}

int16_t GetAltCodeLong(DataFileHandle& handle, AltCodeRecord& record, std::string_view relation,
                       int lockMode) {
  return ReadAlt(handle, record, relation, lockMode, kAltLongLength);
}
