// Internal to the record manager: the "-lck" side file whose byte locks (open-file-description
// locks, released by the kernel when the process ends) keep processes apart: open modes, writers,
// waiting writers, the journal each keeps, and single records.
#pragma once

#include <cstdint>
#include <string>

namespace btr::detail {

class LockFile {
 public:
  LockFile() = default;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  ~LockFile();

  // Opens (creating) dbPath + "-lck" and takes the file's in-use lock (dos::TakeInUseLock):
  // shared, or exclusive for an exclusive open. Returns 0, kLockedOut when another process keeps
  // it out, or an errno.
  static constexpr int kLockedOut = -1;
  int Open(const std::string& dbPath, bool exclusive);
  // Gives up every lock; the side file is removed when no other process has the file open.
  void Close();
  // Forgets the descriptor without unlocking (a forked child's copy of its parent's locks).
  void Abandon();
  bool isOpen() const { return fd_ >= 0; }

  // Marks this process as a writer (open for writing) or not; a read-only open elsewhere tests it.
  void SetWriter(bool writer);
  bool OthersWriting() const;

  // Marks this process as keeping the file with a rollback journal or with the write-ahead log;
  // false when another process keeps it with the other, which cannot share it soundly (the
  // log's index serves the processes of one host only). Of two opens at the same moment with
  // different journals one or both are refused, never both admitted.
  bool HoldJournal(bool rollback);

  // A process that waits for another's transaction says so; a writer lets such waiters go first.
  void SetWaiting(bool waiting);
  bool OthersWaiting() const;

  // Single-record locks by physical position. LockRecord answers false when another process holds
  // the record (no wait) and blocks until it is free otherwise.
  bool LockRecord(int64_t position, bool wait);
  void UnlockRecord(int64_t position);
  bool RecordLockedElsewhere(int64_t position) const;

 private:
  bool SetLock(int64_t offset, short type, bool wait);
  bool Conflicts(int64_t offset, short type) const;
  int fd_ = -1;
  std::string path_;
  bool writer_ = false;
  bool waiting_ = false;
};

}  // namespace btr::detail
