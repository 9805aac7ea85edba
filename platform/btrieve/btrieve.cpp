// The record manager's entry point: decoding the operation and carrying out each one on the
// file of a position block.
#include "platform/btrieve/btrieve.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/btrieve/session.h"

namespace btr {
namespace {

using namespace detail;

struct Request {
  int op = 0;
  bool keyOnly = false;
  int lockBias = 0;  // 0, kLockWaitBias or kLockNoWaitBias
};

// The caller's data buffer: `room` is what may be read or written.
struct Buffer {
  char* bytes;
  std::size_t room;
  uint16_t& length;
};

bool IsGet(int op) {
  return op >= kOpGetEqual && op <= kOpGetLast;
}
bool IsStep(int op) {
  return op == kOpStepNext || op == kOpStepFirst || op == kOpStepLast || op == kOpStepPrevious;
}

bool Decode(int operation, Request& request) {
  if (operation >= kLockNoWaitBias) {
    request.lockBias = kLockNoWaitBias;
  } else if (operation >= kLockWaitBias) {
    request.lockBias = kLockWaitBias;
  }
  operation -= request.lockBias;
  if (operation >= kOpGetEqual + kKeyOnlyBias && operation <= kOpGetLast + kKeyOnlyBias) {
    request.keyOnly = true;
    operation -= kKeyOnlyBias;
  }
  request.op = operation;
  bool lockable = IsGet(operation) || IsStep(operation) || operation == kOpGetDirect;
  if (request.lockBias && operation == kOpOpen) request.lockBias = 0;  // an open takes no lock
  return operation >= 0 && !(request.lockBias && (!lockable || request.keyOnly));
}

const Layout& LayoutOf(const Handle& handle) {
  return handle.db->store.layout();
}

bool ValidKey(const Handle& handle, int keyNumber) {
  return keyNumber >= 0 && keyNumber < static_cast<int>(LayoutOf(handle).keys.size());
}

// A stored record of the right length; anything else is a damaged record.
bool WholeRecord(const Layout& layout, const RowView& row) {
  return layout.variableLength ? row.length >= layout.recordLength
                               : row.length == layout.recordLength;
}

int Deliver(const RowView& row, Buffer& buffer) {
  std::size_t count = std::min(buffer.room, row.length);
  if (count) std::memcpy(buffer.bytes, row.data, count);
  buffer.length = static_cast<uint16_t>(count);
  return count < row.length ? kDataBufferTooShort : kOk;
}

void PutKey(const KeyDef& key, const char* record, std::string& keyBuffer) {
  if (keyBuffer.size() >= key.length) RawKeyFromRecord(key, record, keyBuffer.data());
}

// The value of key `keyNumber` where the cursor stands (for get next and get previous).
int CursorKey(Handle& handle, int keyNumber, KeyValue& value) {
  Cursor& cursor = handle.cursor;
  if (cursor.position == 0) return kInvalidPositioning;
  if (cursor.keyNumber == keyNumber && cursor.keyValueValid) {
    value = cursor.keyValue;
    return kOk;
  }
  int status = handle.db->store.KeyAt(keyNumber, cursor.position, value);
  return status == kEndOfFile ? kInvalidPositioning : status;
}

// Takes the record lock a read asked for, and says whether the record read is still the record as
// it is now. It is when this block held the lock before the read, or took it at once inside the
// process's own write transaction on the file (an accelerated group, open since before the read):
// no other process can have changed the file meanwhile.
bool LockedAsRead(Handle& handle, int64_t position) {
  if (handle.lockedRecord == position) return true;
  return handle.db->store.inTransaction() && TryLockRecord(handle, position);
}

// Takes the record lock a read asked for: 0 (current says whether the record read is still the
// record as it is now) or 84. A lock that may wait ends the read first: waiting for the lock while
// reading would keep the holder from committing the change it is about to make where the file
// keeps a rollback journal.
int LockFound(Handle& handle, const Request& request, RowView& row, bool& current) {
  int64_t position = row.position;
  current = LockedAsRead(handle, position);
  if (current) return kOk;
  handle.db->store.ReleaseRow();
  return LockRecord(handle, position, request.lockBias == kLockWaitBias) ? kOk : kRecordLocked;
}

// Takes the record lock a read asked for; then the record is read again, as it is now, unless it
// already is.
int LockAndReread(Handle& handle, const Request& request, RowView& row) {
  int64_t position = row.position;
  bool current = false;
  int status = LockFound(handle, request, row, current);
  if (status != kOk || current) return status;
  status = handle.db->store.ReadAt(position, row);
  if (status != kOk) UnlockRecord(handle);
  return status;
}

// ---- Gets by key ------------------------------------------------------------------------------
Seek SeekFor(int op) {
  switch (op) {
    case kOpGetEqual:
      return Seek::kEqual;
    case kOpGetNext:
      return Seek::kNext;
    case kOpGetPrevious:
      return Seek::kPrevious;
    case kOpGetGreater:
      return Seek::kGreater;
    case kOpGetGreaterOrEqual:
      return Seek::kGreaterOrEqual;
    case kOpGetLess:
      return Seek::kLess;
    case kOpGetLessOrEqual:
      return Seek::kLessOrEqual;
    case kOpGetFirst:
      return Seek::kFirst;
    default:
      return Seek::kLast;
  }
}

int ArriveByKey(Handle& handle, const RowView& row, int keyNumber, bool keyOnly, Buffer& buffer,
                std::string& keyBuffer) {
  Cursor& cursor = handle.cursor;
  cursor.position = row.position;
  cursor.keyNumber = keyNumber;
  if (!WholeRecord(LayoutOf(handle), row)) {
    cursor.keyValueValid = cursor.hasCurrent = false;
    return kIoError;
  }
  const KeyDef& key = LayoutOf(handle).keys[keyNumber];
  PutKey(key, row.data, keyBuffer);
  ValueFromRecord(key, row.data, cursor.keyValue);
  cursor.keyValueValid = true;
  cursor.hasCurrent = !keyOnly;
  return keyOnly ? kOk : Deliver(row, buffer);
}

void KeyValues(const Layout& layout, const char* record, std::vector<KeyValue>& values) {
  values.resize(layout.keys.size());
  for (std::size_t k = 0; k < layout.keys.size(); ++k)
    ValueFromRecord(layout.keys[k], record, values[k]);
}

// A record read under its lock inside the process's write transaction: its key values are kept
// for an update of it in the same transaction, which then need not read it again.
void KeepLockedRead(Handle& handle, const RowView& row) {
  Store& store = handle.db->store;
  LockedRead& kept = handle.lockedRead;
  kept.changes = 0;
  if (handle.lockedRecord != row.position || !store.inTransaction()) return;
  KeyValues(LayoutOf(handle), row.data, kept.values);
  kept.position = row.position;
  kept.changes = store.changeCount();
}

// The old key values of the record at position from the locked read that delivered it, when
// nothing can have changed it since; false when they must be read.
bool TakeLockedRead(Handle& handle, int64_t position, std::vector<KeyValue>& before) {
  Store& store = handle.db->store;
  LockedRead& kept = handle.lockedRead;
  bool usable = kept.changes != 0 && kept.changes == store.changeCount() &&
                kept.position == position && handle.lockedRecord == position &&
                store.inTransaction();
  kept.changes = 0;
  if (usable) before.swap(kept.values);
  return usable;
}

int GetByKey(Handle& handle, const Request& request, Buffer& buffer, std::string& keyBuffer,
             int keyNumber) {
  if (!ValidKey(handle, keyNumber)) return kInvalidKeyNumber;
  const KeyDef& key = LayoutOf(handle).keys[keyNumber];
  if (keyBuffer.size() < key.length) return kKeyBufferTooShort;
  Seek how = SeekFor(request.op);
  KeyValue& value = handle.scratch.key;
  const KeyValue* given = nullptr;
  int64_t from = handle.cursor.position;
  if (how == Seek::kNext || how == Seek::kPrevious) {
    if (int status = CursorKey(handle, keyNumber, value)) return status;
    given = &value;
  } else if (how != Seek::kFirst && how != Seek::kLast) {
    ValueFromRawKey(key, keyBuffer.data(), value);
    given = &value;
  }
  Store& store = handle.db->store;
  for (;;) {
    RowView row;
    int status = store.SeekKey(keyNumber, how, given, from, row);
    if (status == kEndOfFile && how == Seek::kEqual) status = kKeyNotFound;
    if (status == kOk && request.lockBias) {
      int64_t found = row.position;
      bool current = false;
      status = LockFound(handle, request, row, current);
      // The record may have changed or moved away meanwhile: seek again under the lock. When
      // another record answers now, the one found is let go, or sought again while it is there.
      if (status == kOk && !current) {
        status = store.SeekKey(keyNumber, how, given, from, row);
        if (status == kOk && row.position != found) {
          status = store.ReadAt(found, row);
          if (status == kOk) continue;
          UnlockRecord(handle);
        }
      }
      if (status == kEndOfFile && how == Seek::kEqual) status = kKeyNotFound;
    }
    if (status != kOk) {
      handle.cursor.hasCurrent = false;
      return status;
    }
    status = ArriveByKey(handle, row, keyNumber, request.keyOnly, buffer, keyBuffer);
    if (status == kOk && request.lockBias) KeepLockedRead(handle, row);
    return status;
  }
}

// ---- Physical steps ---------------------------------------------------------------------------
Step StepFor(int op) {
  switch (op) {
    case kOpStepFirst:
      return Step::kFirst;
    case kOpStepLast:
      return Step::kLast;
    case kOpStepNext:
      return Step::kNext;
    default:
      return Step::kPrevious;
  }
}

// A step met damaged pages: pass one position on, so that the next step goes beyond them.
int StepOverDamage(Handle& handle, Step how) {
  Cursor& cursor = handle.cursor;
  int64_t bound = handle.db->store.PositionBound();
  switch (how) {
    case Step::kFirst:
      cursor.position = 1;
      break;
    case Step::kLast:
      cursor.position = bound;
      break;
    case Step::kNext:
      ++cursor.position;
      break;
    case Step::kPrevious:
      --cursor.position;
      break;
  }
  if (cursor.position < 1 || cursor.position > bound) return kEndOfFile;
  return kIoError;
}

int StepPhysical(Handle& handle, const Request& request, Buffer& buffer) {
  Step how = StepFor(request.op);
  Cursor& cursor = handle.cursor;
  if ((how == Step::kNext || how == Step::kPrevious) && cursor.position == 0) {
    return kInvalidPositioning;
  }
  cursor.keyNumber = -1;
  cursor.keyValueValid = false;
  cursor.hasCurrent = false;
  RowView row;
  int status = handle.db->store.StepTo(how, cursor.position, row);
  if (status == kEndOfFile) return status;
  if (status != kOk && status != kFileLocked) return StepOverDamage(handle, how);
  if (status == kOk && request.lockBias) status = LockAndReread(handle, request, row);
  if (status != kOk) return status;
  cursor.position = row.position;
  if (!WholeRecord(LayoutOf(handle), row)) return kIoError;
  cursor.hasCurrent = true;
  return Deliver(row, buffer);
}

// ---- Positions --------------------------------------------------------------------------------
int GetPosition(Handle& handle, Buffer& buffer) {
  if (!handle.cursor.hasCurrent) return kInvalidPositioning;
  if (buffer.room < 4) return kDataBufferTooShort;
  WriteSigned(buffer.bytes, 4, handle.cursor.position);
  buffer.length = 4;
  return kOk;
}

int GetDirect(Handle& handle, const Request& request, Buffer& buffer, std::string& keyBuffer,
              int keyNumber) {
  if (buffer.room < 4) return kDataBufferTooShort;
  if (!ValidKey(handle, keyNumber)) return kInvalidKeyNumber;
  int64_t position = static_cast<uint32_t>(ReadSigned(buffer.bytes, 4));
  RowView row;
  int status = handle.db->store.ReadAt(position, row);
  if (status == kOk && request.lockBias) status = LockAndReread(handle, request, row);
  if (status == kEndOfFile) status = kInvalidRecordAddress;
  if (status != kOk) return status;
  return ArriveByKey(handle, row, keyNumber, false, buffer, keyBuffer);
}

// ---- Writes -----------------------------------------------------------------------------------
// The record a write takes from the caller's buffer; 0 or 22.
int RecordFromBuffer(const Layout& layout, const Buffer& buffer, std::string& record) {
  if (buffer.room < layout.recordLength) return kDataBufferTooShort;
  record.assign(buffer.bytes, layout.variableLength ? buffer.room : layout.recordLength);
  return kOk;
}

// Autoincrement keys whose value is 0 get the next value.
int AssignAutoIncrement(Handle& handle, std::string& record) {
  const Layout& layout = LayoutOf(handle);
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    const KeyDef& key = layout.keys[k];
    if (!key.autoIncrement) continue;
    const Segment& segment = key.segments.front();
    if (ReadSigned(record.data() + segment.offset, segment.length) != 0) continue;
    int64_t highest = 0;
    if (int status = handle.db->store.MaxKey(static_cast<int>(k), highest)) return status;
    WriteSigned(record.data() + segment.offset, segment.length, std::max<int64_t>(highest, 0) + 1);
  }
  return kOk;
}

void CopyAutoIncrementBack(const Layout& layout, const std::string& record, Buffer& buffer) {
  for (const KeyDef& key : layout.keys) {
    if (!key.autoIncrement) continue;
    const Segment& segment = key.segments.front();
    std::memcpy(buffer.bytes + segment.offset, record.data() + segment.offset, segment.length);
  }
}

void StandOn(Handle& handle, int64_t position, int keyNumber, const std::vector<KeyValue>& values) {
  Cursor& cursor = handle.cursor;
  cursor.position = position;
  cursor.hasCurrent = true;
  cursor.keyNumber = keyNumber;
  cursor.keyValueValid = keyNumber >= 0;
  if (keyNumber >= 0) cursor.keyValue = values[keyNumber];
}

int Insert(Handle& handle, Buffer& buffer, std::string& keyBuffer, int keyNumber) {
  const Layout& layout = LayoutOf(handle);
  if (!layout.keys.empty() && !ValidKey(handle, keyNumber)) return kInvalidKeyNumber;
  std::string& record = handle.scratch.record;
  if (int status = RecordFromBuffer(layout, buffer, record)) return status;
  if (int status = BeginWrite(handle)) return status;
  int status = AssignAutoIncrement(handle, record);
  std::vector<KeyValue>& values = handle.scratch.values;
  KeyValues(layout, record.data(), values);
  int64_t position = 0;
  if (status == kOk)
    status = handle.db->store.Insert(record.data(), record.size(), values, position);
  status = EndWrite(handle, status);
  if (status != kOk) return status;
  CopyAutoIncrementBack(layout, record, buffer);
  int key = layout.keys.empty() ? -1 : keyNumber;
  StandOn(handle, position, key, values);
  if (key >= 0) PutKey(layout.keys[key], record.data(), keyBuffer);
  return kOk;
}

// Which keys an update changes; 10 when one of them may not change.
int ChangedKeys(const Layout& layout, const std::vector<KeyValue>& before,
                const std::vector<KeyValue>& after, uint32_t& changed) {
  changed = 0;
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    if (before[k] == after[k]) continue;
    if (!layout.keys[k].modifiable) return kKeyNotModifiable;
    changed |= 1u << k;
  }
  return kOk;
}

int UpdateInside(Handle& handle, const std::string& record, std::vector<KeyValue>& values) {
  const Layout& layout = LayoutOf(handle);
  Store& store = handle.db->store;
  int64_t position = handle.cursor.position;
  std::vector<KeyValue>& before = handle.scratch.before;
  if (!TakeLockedRead(handle, position, before)) {
    RowView old;
    int status = store.ReadAt(position, old);
    if (status == kEndOfFile) return kInvalidPositioning;
    if (status != kOk) return status;
    if (!WholeRecord(layout, old)) return kIoError;
    if (LockedByOtherHandle(handle, position)) return kRecordLocked;
    KeyValues(layout, old.data, before);
  }
  KeyValues(layout, record.data(), values);
  int status = kOk;
  uint32_t changed = 0;
  if ((status = ChangedKeys(layout, before, values, changed))) return status;
  return store.Update(position, record.data(), record.size(), values, changed);
}

int Update(Handle& handle, Buffer& buffer, std::string& keyBuffer, int keyNumber) {
  const Layout& layout = LayoutOf(handle);
  if (!handle.cursor.hasCurrent) return kInvalidPositioning;
  if (!layout.keys.empty() && !ValidKey(handle, keyNumber)) return kInvalidKeyNumber;
  std::string& record = handle.scratch.record;
  if (int status = RecordFromBuffer(layout, buffer, record)) return status;
  if (int status = BeginWrite(handle)) return status;
  std::vector<KeyValue>& values = handle.scratch.values;
  int status = EndWrite(handle, UpdateInside(handle, record, values));
  if (status != kOk) return status;
  int key = layout.keys.empty() ? -1 : keyNumber;
  StandOn(handle, handle.cursor.position, key, values);
  if (key >= 0) PutKey(layout.keys[key], record.data(), keyBuffer);
  return kOk;
}

int Delete(Handle& handle) {
  Cursor& cursor = handle.cursor;
  if (!cursor.hasCurrent) return kInvalidPositioning;
  if (int status = BeginWrite(handle)) return status;
  int status = kOk;
  // Keep the key value of the logical position: get next goes on from the deleted record.
  if (cursor.keyNumber >= 0 && !cursor.keyValueValid) {
    status = handle.db->store.KeyAt(cursor.keyNumber, cursor.position, cursor.keyValue);
    cursor.keyValueValid = status == kOk;
  }
  if (status == kOk && LockedByOtherHandle(handle, cursor.position)) status = kRecordLocked;
  if (status == kOk) status = handle.db->store.Delete(cursor.position);
  status = EndWrite(handle, status);
  if (status == kOk) cursor.hasCurrent = false;
  return status;
}

// ---- File operations --------------------------------------------------------------------------
int Stat(Handle& handle, Buffer& buffer) {
  std::string spec = LayoutOf(handle).spec;
  int64_t count = 0;
  // A file whose damaged pages keep its records from being counted still has its layout, which
  // is what a clone of it for recovery needs; its record count then reads as 0.
  if (int status = handle.db->store.Count(count)) {
    if (status != kIoError) return status;
    count = 0;
  }
  WriteSigned(spec.data() + 6, 4, count);
  std::size_t n = std::min(buffer.room, spec.size());
  std::memcpy(buffer.bytes, spec.data(), n);
  buffer.length = static_cast<uint16_t>(n);
  return n < spec.size() ? kDataBufferTooShort : kOk;
}

int Open(std::string& positionBlock, const std::string& keyBuffer, int mode) {
  ResolvedName name;
  int status =
      ResolveForOpen(NameFromKeyBuffer(keyBuffer, CurrentNameMode()), CurrentNameMode(), name);
  if (status != kOk) return status;
  return OpenBlock(positionBlock, name, mode);
}

int Create(const Buffer& buffer, const std::string& keyBuffer, int keyNumber) {
  Layout layout;
  if (int status = ParseLayout(std::string_view(buffer.bytes, buffer.room), layout)) return status;
  ResolvedName name;
  int status =
      ResolveForCreate(NameFromKeyBuffer(keyBuffer, CurrentNameMode()), CurrentNameMode(), name);
  if (status != kOk) return status;
  return CreateFile(name, layout, keyNumber == -1);
}

int OnHandle(Handle& handle, const Request& request, Buffer& buffer, std::string& keyBuffer,
             int keyNumber) {
  if (IsGet(request.op)) return GetByKey(handle, request, buffer, keyBuffer, keyNumber);
  if (IsStep(request.op)) return StepPhysical(handle, request, buffer);
  switch (request.op) {
    case kOpInsert:
      return Insert(handle, buffer, keyBuffer, keyNumber);
    case kOpUpdate:
      return Update(handle, buffer, keyBuffer, keyNumber);
    case kOpDelete:
      return Delete(handle);
    case kOpStat:
      return Stat(handle, buffer);
    case kOpGetPosition:
      return GetPosition(handle, buffer);
    case kOpGetDirect:
      return GetDirect(handle, request, buffer, keyBuffer, keyNumber);
    default:
      return kInvalidOperation;
  }
}

int CallLocked(const Request& request, std::string& positionBlock, Buffer& buffer,
               std::string& keyBuffer, int keyNumber) {
  CommitDueGroups();
  switch (request.op) {
    case kOpOpen:
      return Open(positionBlock, keyBuffer, keyNumber);
    case kOpClose:
      return CloseBlock(positionBlock);
    case kOpCreate:
      return Create(buffer, keyBuffer, keyNumber);
    case kOpReset:
      CommitGroups();
      return CloseAll();
    default:
      break;
  }
  int status = kOk;
  Handle* handle = HandleOf(positionBlock, status);
  if (!handle) return status;
  if (int deferred = handle->db->deferredStatus) {
    handle->db->deferredStatus = kOk;
    return deferred;
  }
  status = OnHandle(*handle, request, buffer, keyBuffer, keyNumber);
  // A record lock lasts until the next operation on its position block.
  if (!(request.lockBias && status == kOk)) UnlockRecord(*handle);
  handle->db->store.ReleaseRow();
  SaveCursor(*handle, positionBlock);
  return status;
}

}  // namespace

int Call(int operation, std::string& positionBlock, void* data, std::size_t dataCapacity,
         uint16_t& dataLength, std::string& key, int keyNumber) {
  try {
    Request request;
    if (!Decode(operation, request)) return kInvalidOperation;
    Buffer buffer{static_cast<char*>(data),
                  data ? std::min<std::size_t>(dataLength, dataCapacity) : 0, dataLength};
    detail::SessionLock lock;
    return CallLocked(request, positionBlock, buffer, key, keyNumber);
  } catch (const std::bad_alloc&) {
    return kIoError;
  } catch (...) {
    return kIoError;
  }
}

}  // namespace btr
