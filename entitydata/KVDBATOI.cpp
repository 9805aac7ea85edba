// Automatic report list files, read side: open, close and the reads by operation.
#include "entitydata/KVDBATOI.h"

#include <cstdio>

#include "platform/btrieve/btrieve.h"

namespace {

// Report list records are built, and read by a raw get operation, with the lock mode added to the
// operation as a bias.
constexpr int16_t kOpenDataLength = 512;

int LockBias(int lockMode) {
  if (lockMode == 1) return btr::kLockWaitBias;
  if (lockMode == 2) return btr::kLockNoWaitBias;
  return 0;
}

}  // namespace

AutoReportRecord NewAutoReportRecord(int reportNumber) {
  char number[8];
  // The remainder keeps the number to three digits: 7 gives "007", and so does 1007.
  std::snprintf(number, sizeof number, "%03d", reportNumber % 1000);
  AutoReportRecord record(kAutoReportRecordLength, '\0');
  SetFieldText(record, KeyedRec::Key, KindKey(kAutoReportKind, number));
  return record;
}

int16_t OpenCloseAutoReportFile(int op, DataFileHandle& handle, std::string_view fileName,
                                int mode) {
  // An empty fileName keeps the name already in the handle, which suits a close.
  if (!fileName.empty())
    if (int16_t status = SetHandleName(handle, fileName)) return status;
  return OpenCloseDataFile(op, handle, mode, kOpenDataLength);
}

int16_t ReadAutoReportRecord(DataFileHandle& handle, AutoReportRecord& record, int op,
                             int lockMode) {
  std::string key = FieldText(record, KeyedRec::Key) + " ";
  // The caller's record is itself the read buffer, so it must be exactly as long as the length
  // offered; the key was copied out beforehand.
  record.resize(kAutoReportRecordLength, '\0');
  return ReadDataRecord(handle, op + LockBias(lockMode), key, record, kAutoReportRecordLength);
}
