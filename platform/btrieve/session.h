// Internal to the record manager: the process's open files (one database connection per file,
// one handle per position block), the self-describing position blocks, accelerated groups and
// their timer, and the names of files.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/btrieve/btrieve.h"
#include "platform/btrieve/layout.h"
#include "platform/btrieve/lockfile.h"
#include "platform/btrieve/store.h"

namespace btr::detail {

// A file name resolved to its host path.
struct ResolvedName {
  std::string canonical;  // what a position block keeps to reopen the file
  NameMode kind = NameMode::kDos;
  std::string host;
  bool readOnlyMedium = false;  // nothing may be written there, not even side files
  // A drive marked remote or a network file system: workstations on other hosts may share the
  // file, so it keeps a rollback journal.
  Journal journal = Journal::kWriteAheadLog;
};
// The name in an open's or create's key buffer: a DOS name ends at the first blank or NUL; a host
// path at the first NUL, without trailing blanks (host paths may hold blanks).
std::string_view NameFromKeyBuffer(const std::string& key, NameMode kind);
int ResolveForOpen(std::string_view name, NameMode kind, ResolvedName& resolved);
int ResolveForCreate(std::string_view name, NameMode kind, ResolvedName& resolved);

// One file open in this process, shared by its handles.
struct Database {
  std::string hostPath;
  dev_t device = 0;
  ino_t inode = 0;
  bool immutable = false;
  Journal journal = Journal::kWriteAheadLog;
  Store store;
  LockFile locks;
  int handles = 0;
  int writers = 0;
  int exclusive = 0;
  int verify = 0;
  int accelerated = 0;
  bool groupOpen = false;  // an accelerated group's transaction is open
  std::chrono::steady_clock::time_point groupStart;
  std::chrono::steady_clock::time_point nextWaiterLook;  // when to look for waiters again
  int deferredStatus = 0;  // a group commit that failed, answered by the next operation
};

// Where a position block stands.
struct Cursor {
  int64_t position = 0;  // physical position of the current (or just deleted) record; 0 none
  int keyNumber = -1;    // the key of the logical position; -1 none
  KeyValue keyValue;     // the key's value there, when keyValueValid
  bool keyValueValid = false;
  bool hasCurrent = false;  // a record that update, delete and get position may use
};

// Room an operation on a handle works in, kept from one call to the next rather than made anew.
struct Scratch {
  std::string record;
  std::vector<KeyValue> values, before;
  KeyValue key;
};

// The key values of the record a locked read delivered inside a write transaction, with the
// file's change count then. While the block still locks the record and the count stays the
// same, nothing can have changed the record: an update of it takes these as its old keys.
struct LockedRead {
  int64_t position = 0;
  uint64_t changes = 0;  // 0: none kept
  std::vector<KeyValue> values;
};

// One open position block.
struct Handle {
  std::shared_ptr<Database> db;
  int mode = 0;
  bool readOnlyFile = false;  // the file's read-only attribute was set when it was opened
  ResolvedName name;
  Cursor cursor;
  int64_t lockedRecord = 0;  // physical position of the record this block locks; 0 none
  Scratch scratch;
  LockedRead lockedRead;
};

// Everything below is called with the manager's lock held (SessionLock).
class SessionLock {
 public:
  SessionLock();
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;
};

NameMode CurrentNameMode();

// Opens the file for a new position block and writes the block; a status.
int OpenBlock(std::string& positionBlock, const ResolvedName& name, int mode);
// The handle of a position block, reopening the file when the block came from another program.
Handle* HandleOf(std::string& positionBlock, int& status);
// Writes the handle's position into its block, so that it survives a chain.
void SaveCursor(const Handle& handle, std::string& positionBlock);
int CloseBlock(std::string& positionBlock);
int CloseAll();  // reset: every file of the process
int CreateFile(const ResolvedName& name, const Layout& layout, bool keepExisting);

// Writes: start and end one operation's transaction (or join the accelerated group).
int BeginWrite(Handle& handle);
int EndWrite(Handle& handle, int status);
int CommitGroups();      // every accelerated group of the process
void CommitDueGroups();  // those 50 ms old: at every call, so a busy process keeps the deadline

// Single-record locks of a handle. A lock is tried without waiting first; one that must wait
// commits the process's groups before it waits.
bool LockedByOtherHandle(const Handle& handle, int64_t position);
bool TryLockRecord(Handle& handle, int64_t position);
bool LockRecord(Handle& handle, int64_t position, bool wait);
void UnlockRecord(Handle& handle);

}  // namespace btr::detail
