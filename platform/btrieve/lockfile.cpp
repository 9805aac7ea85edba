// The "-lck" side file and its open-file-description byte locks.
#include "platform/btrieve/lockfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"

namespace btr::detail {
namespace {

// Byte 0 is the in-use lock of the DOS layer: shared for an open, exclusive for an exclusive open.
constexpr int64_t kWriterByte = 1;    // shared: open for writing
constexpr int64_t kWaitingByte = 2;   // shared: waiting for another process's transaction
constexpr int64_t kLogByte = 3;       // shared: keeps the file with the write-ahead log
constexpr int64_t kRollbackByte = 4;  // shared: keeps the file with a rollback journal
constexpr int64_t kRecordBase = int64_t{1} << 20;

struct flock Range(int64_t offset, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = 1;
  return lock;
}

}  // namespace

LockFile::~LockFile() {
  Close();
}

bool LockFile::SetLock(int64_t offset, short type, bool wait) {
  struct flock lock = Range(offset, type);
  while (fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool LockFile::Conflicts(int64_t offset, short type) const {
  if (fd_ < 0) return false;
  struct flock lock = Range(offset, type);
  if (fcntl(fd_, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

int LockFile::Open(const std::string& dbPath, bool exclusive) {
  Close();
  path_ = dbPath;
  int result = dos::TakeInUseLock(dbPath, exclusive, fd_);
  return result == dos::kInUseLockedOut ? kLockedOut : result;
}

void LockFile::Close() {
  if (fd_ < 0) return;
  dos::ReleaseInUseLock(fd_, path_);
  writer_ = waiting_ = false;
}

void LockFile::Abandon() {
  if (fd_ >= 0) close(fd_);  // the parent's descriptor stays open: its locks stay
  fd_ = -1;
  writer_ = waiting_ = false;
}

void LockFile::SetWriter(bool writer) {
  if (fd_ < 0 || writer == writer_) return;
  writer_ = writer;
  SetLock(kWriterByte, writer ? F_RDLCK : F_UNLCK, false);
}

bool LockFile::OthersWriting() const {
  return Conflicts(kWriterByte, F_WRLCK);
}

bool LockFile::HoldJournal(bool rollback) {
  if (fd_ < 0) return true;
  // Our mark first, then a look for the other kind: two opens at once cannot both miss each other.
  SetLock(rollback ? kRollbackByte : kLogByte, F_RDLCK, false);
  return !Conflicts(rollback ? kLogByte : kRollbackByte, F_WRLCK);
}

void LockFile::SetWaiting(bool waiting) {
  if (fd_ < 0 || waiting == waiting_) return;
  waiting_ = waiting;
  SetLock(kWaitingByte, waiting ? F_RDLCK : F_UNLCK, false);
}

bool LockFile::OthersWaiting() const {
  return Conflicts(kWaitingByte, F_WRLCK);
}

bool LockFile::LockRecord(int64_t position, bool wait) {
  if (fd_ < 0) return true;
  return SetLock(kRecordBase + position, F_WRLCK, wait);
}

void LockFile::UnlockRecord(int64_t position) {
  if (fd_ >= 0) SetLock(kRecordBase + position, F_UNLCK, false);
}

bool LockFile::RecordLockedElsewhere(int64_t position) const {
  return Conflicts(kRecordBase + position, F_WRLCK);
}

}  // namespace btr::detail
