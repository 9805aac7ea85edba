// Alternate-code set files, write side: the create with its header and the line writer.
#include "entitydata/KVDBALTO.h"

#include <string>

#include "library/ZHBTRVQF.h"
#include "library/ZHMAKDIR.h"
#include "library/ZHUISCRN.h"
#include "platform/btrieve/btrieve.h"

namespace {

// The set's directory made (no dialogs; the create that follows decides) and the create again.
// The directory is what stands before the name's last "\": a set id shorter than six characters
// must not cut into the directory and make another one.
int16_t CreateWithDirectory(const std::string& name) {
  int16_t status = CreateDataFile(name, kAltRecordLength);
  if (status != kBtrCreateError) return status;
  ShowMessage("Creating Sub-directories");
  std::size_t slash = name.rfind('\\');
  if (slash != std::string::npos && slash > 0) {
    int16_t show = 0;
    MakeDirectory(name.substr(0, slash), show);
  }
  return CreateDataFile(name, kAltRecordLength);
}

}  // namespace

int16_t CreateAltFile(int16_t, DataFileHandle& handle, int16_t) {
  if (int16_t status = CreateWithDirectory(HandleName(handle))) return status;
  int16_t status = OpenCloseAltFile(btr::kOpOpen, handle, btr::kModeNormal);
  if (status != 0) return status;
  AltCodeRecord header = NewAltCodeRecord(kAltHeaderKind, "", "", "", "", "0");
  FillField(header, AltRec::Description, '\0');
  status = WriteDataRecord(handle, btr::kOpInsert, header);
  int16_t closed = OpenCloseAltFile(btr::kOpClose, handle, 0);
  return status != 0 ? status : closed;
}

int16_t WriteAltRecord(DataFileHandle& handle, const AltCodeRecord& record,
                       std::string_view lookupKey) {
  AltCodeRecord stored(kAltRecordLength, '\0');
  SetFieldText(stored, AltRec::LookupKey, lookupKey);
  int16_t status = GetAltCode(handle, stored, "=", 0);
  bool found = status == 0;
  if (!found && !RecordMissing(status)) return status;
  AltCodeRecord buffer(kAltRecordLength, '\0');
  if (found) SetFieldText(buffer, KeyedRec::Id, FieldText(stored, KeyedRec::Id));
  SetFieldText(buffer, AltRec::LookupKey, FieldText(record, AltRec::LookupKey));
  SetFieldText(buffer, AltRec::KeyBlanks, "");
  SetFieldText(buffer, AltRec::Description, FieldText(record, AltRec::Description));
  SetFieldText(buffer, AltRec::Flag, FieldText(record, AltRec::Flag));
  return WriteDataRecord(handle, found ? btr::kOpUpdate : btr::kOpInsert, buffer);
}
