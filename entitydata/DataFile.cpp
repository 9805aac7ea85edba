// The entity data modules' shared pieces: record bytes, the handle, and their record-manager calls.
#include "entitydata/DataFile.h"

#include <algorithm>

#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHSTRING.h"
#include "platform/btrieve/btrieve.h"

namespace {

// Entity data modules reach their Btrieve files through these calls, and the handle carries the
// slot and file name from one call to the next. Names are measured against the 30-character limit
// before an open, close or create goes out. Reads and writes go by key 1, and a write takes that
// key from the record itself. The file must be open first, and an update or delete needs a
// successful read on the same handle before it, because Btrieve applies both to the current
// record.
constexpr int16_t kInvalidOperation = kBtrStatusBase + btr::kInvalidOperation;

bool NameFits(std::string_view name) {
  return RTrimAll(name).size() <= kHandleNameWidth;
}

// The handle's name field as a key buffer: 30 characters and one blank.
std::string HandleKey(const DataFileHandle& handle) {
  std::string key = RTrimAll(handle.name);
  key.resize(kHandleNameWidth, ' ');
  return key + " ";
}

}  // namespace

std::string HeaderKey() {
  return std::string(KeyedRec::Key.width, '\x01');
}

std::string KindKey(std::string_view kind, std::string_view id) {
  std::string key(KeyedRec::Key.width, ' ');
  std::string text = std::string(kind) + std::string(id);
  // Both lengths stop at 17, so a short text leaves trailing blanks and a long one cannot grow the
  // key: "PA" and "007" give "PA007" and 12 blanks.
  key.replace(0, std::min(text.size(), key.size()), text.substr(0, key.size()));
  return key;
}

int16_t SetHandleName(DataFileHandle& handle, std::string_view name) {
  if (!NameFits(name)) return kDataFileNameTooLong;
  handle.name = RTrimAll(name);
  handle.name.resize(kHandleNameWidth, ' ');
  return 0;
}

std::string HandleName(const DataFileHandle& handle) {
  return RTrimAll(handle.name);
}

bool RecordMissing(int16_t status) {
  return status == kBtrKeyNotFound || status == kBtrEndOfFile;
}

int16_t OpenCloseDataFile(int op, DataFileHandle& handle, int mode, int16_t dataLength) {
  // The name is a public field that can be set without SetHandleName, so its length is tested
  // again here; HandleKey's resize would otherwise cut it silently.
  if (!NameFits(handle.name)) return kDataFileNameTooLong;
  std::string key = HandleKey(handle);
  std::string data(static_cast<std::size_t>(dataLength), '\0');
  return BtrieveFar(op, handle.slot, data, dataLength, key, mode);
}

int16_t ReadDataRecord(DataFileHandle& handle, int op, std::string& key, std::string& buffer,
                       int16_t dataLength) {
  return BtrieveFar(op, handle.slot, buffer, dataLength, key, KeyedDataFile::kDataKey);
}

int16_t WriteDataRecord(DataFileHandle& handle, int op, std::string& record) {
  std::string key = FieldText(record, KeyedRec::Key);
  auto length = static_cast<int16_t>(record.size());
  return BtrieveFar(op, handle.slot, record, length, key, KeyedDataFile::kDataKey);
}

int16_t CreateDataFile(std::string_view name, int16_t recordLength) {
  if (!NameFits(name)) return kDataFileNameTooLong;
  return KeyedDataFile::Create(RTrimAll(name), recordLength, 1);
}

int RelationOp(std::string_view relation, int lockMode, int16_t& status) {
  int op = KeyRelationOp(relation, lockMode);
  // A negative op means an unknown relation and is still returned, so callers must test status
  // before using it.
  status = op < 0 ? kInvalidOperation : 0;
  return op;
}
