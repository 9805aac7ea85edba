// The "-lck" side file and its open-file-description byte locks.
#include "platform/btrieve/lockfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace btr::detail {
namespace {

constexpr int64_t kOpenByte = 0;     // shared: open; exclusive: exclusive open
constexpr int64_t kWriterByte = 1;   // shared: open for writing
constexpr int64_t kWaitingByte = 2;  // shared: waiting for another process's transaction
constexpr int64_t kRecordBase = int64_t{1} << 20;
constexpr int kLockedOutTries = 20;  // about 20 ms: far longer than a closer holds the open byte

struct flock Range(int64_t offset, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = 1;
  return lock;
}

bool SameFile(int fd, const std::string& path) {
  struct stat byFd {
  }, byPath{};
  if (fstat(fd, &byFd) != 0 || stat(path.c_str(), &byPath) != 0) return false;
  return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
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
  path_ = dbPath + "-lck";
  // A last closer holds the open byte for a moment while it removes the side file, and may
  // remove it between our open and our lock: then try again. Only a lock that stays held (an
  // exclusive open, or others against ours) keeps us out.
  int lockedOut = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    fd_ = fd;
    if (SetLock(kOpenByte, exclusive ? F_WRLCK : F_RDLCK, false)) {
      if (SameFile(fd_, path_)) return 0;
      close(fd_);
      fd_ = -1;
      continue;
    }
    int error = errno;
    close(fd_);
    fd_ = -1;
    if (error != EAGAIN && error != EACCES) return error;
    if (++lockedOut == kLockedOutTries) return kLockedOut;
    usleep(1000);
  }
  return EAGAIN;
}

void LockFile::Close() {
  if (fd_ < 0) return;
  // Alone on the file (the open byte can be taken exclusively): remove the side file.
  if (SetLock(kOpenByte, F_WRLCK, false)) unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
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
