// Whole files replaced, deleted and renamed without ever doing so under another process's open:
// the record manager's in-use lock, the exclusion that keeps every other open out for a moment,
// the hidden files that new contents are written to before they take the old file's place, and
// the roll forward of a replacement that a killed process left half done.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos {

using detail::Fail;
using detail::FailErrno;
using detail::Failure;

namespace {

constexpr const char* kLockSuffix = "-lck";
constexpr const char* kNewSuffix = "-new";
constexpr const char* kJournalSuffixes[] = {"-wal", "-journal"};
constexpr char kTempPrefix[] = ".tbnew-";
constexpr size_t kTempSuffixLength = 6;  // the XXXXXX of mkostemp
constexpr int kLockTries = 100;
constexpr int kLockedOutTries = 20;  // about 20 ms: far longer than a closer holds the lock

struct flock ByteRange(off_t start, off_t length, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

bool SameFile(int fd, const std::string& path) {
  struct stat byFd = {}, byPath = {};
  if (fstat(fd, &byFd) != 0 || stat(path.c_str(), &byPath) != 0) return false;
  return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the directory durable.
void SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The old contents' journals (a killed writer's WAL or rollback journal) belong to the file being
// replaced: they must never be applied to the new one.
bool HasJournal(const std::string& host) {
  for (const char* suffix : kJournalSuffixes)
    if (Exists(host + suffix)) return true;
  return false;
}

void RemoveJournals(const std::string& host) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) unlink((host + suffix).c_str());
}

// The second half of a replacement whose new contents wait as host + "-new": the old file's
// journals go, then the new contents take the file's place. Called with the in-use lock held
// exclusively; the state between the two steps is finished by whoever takes the lock next.
void RollForward(const std::string& host) {
  RemoveJournals(host);
  if (rename((host + kNewSuffix).c_str(), host.c_str()) == 0) SyncDirectory(DirectoryOf(host));
}

// With the lock just taken: finishes a replacement left half done, a shared holder upgrading
// to exclusive for it. False when another holder keeps the upgrade out (the caller tries again).
bool FinishPendingReplacement(int fd, const std::string& host, bool exclusive) {
  if (!Exists(host + kNewSuffix)) return true;
  if (!exclusive && !detail::SetOfdLock(fd, F_WRLCK, kInUseByte, 1)) return false;
  RollForward(host);
  return exclusive || detail::SetOfdLock(fd, F_RDLCK, kInUseByte, 1);
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

int TakeInUseLock(const std::string& hostPath, bool exclusive, int& fd) {
  fd = -1;
  std::string path = hostPath + kLockSuffix;
  // A last closer holds the lock for a moment while it removes the side file, and may remove it
  // between our open and our lock: then try again. Only a lock that stays held keeps us out.
  int lockedOut = 0;
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    int opened = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (opened < 0) return errno;
    if (detail::SetOfdLock(opened, exclusive ? F_WRLCK : F_RDLCK, kInUseByte, 1)) {
      if (SameFile(opened, path) && FinishPendingReplacement(opened, hostPath, exclusive)) {
        fd = opened;
        return 0;
      }
      close(opened);
      usleep(1000);
      continue;
    }
    int error = errno;
    close(opened);
    if (error != EAGAIN && error != EACCES) return error;
    if (++lockedOut == kLockedOutTries) return kInUseLockedOut;
    usleep(1000);
  }
  return EAGAIN;
}

void ReleaseInUseLock(int& fd, const std::string& hostPath) {
  if (fd < 0) return;
  // Alone on the file (the lock can be taken exclusively): remove the side file.
  if (detail::SetOfdLock(fd, F_WRLCK, kInUseByte, 1)) unlink((hostPath + kLockSuffix).c_str());
  close(fd);
  fd = -1;
}

namespace detail {

bool SetOfdLock(int fd, short type, off_t start, off_t length) {
  struct flock lock = ByteRange(start, length, type);
  while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool OfdLockHeldElsewhere(int fd, short type, off_t start, off_t length) {
  struct flock lock = ByteRange(start, length, type);
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

bool InUseLockHeld(const std::string& host) {
  int fd = open((host + kLockSuffix).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = OfdLockHeldElsewhere(fd, F_WRLCK, kInUseByte, 1);
  close(fd);
  return held;
}

Exclusion::~Exclusion() {
  if (markerFd_ >= 0) close(markerFd_);
  ReleaseInUseLock(lockFd_, host_);
}

int Exclusion::Take(const std::string& host) {
  host_ = host;
  int result = TakeInUseLock(host, true, lockFd_);
  if (result == kInUseLockedOut) return Fail(Failure::kSharingViolation);
  if (result != 0) return FailErrno(result);
  // The sharing markers of every DOS open of the file, held against new opens while we work.
  markerFd_ = open(host.c_str(), O_RDWR | O_CLOEXEC);
  if (markerFd_ >= 0) {
    if (!detail::SetOfdLock(markerFd_, F_WRLCK, kMarkerBase, kMarkerCount))
      return Fail(Failure::kSharingViolation);
  } else if (errno == EACCES || errno == EPERM) {
    // A file we may not write: its markers can only be looked at.
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    bool held = fd >= 0 && OfdLockHeldElsewhere(fd, F_WRLCK, kMarkerBase, kMarkerCount);
    if (fd >= 0) close(fd);
    if (held) return Fail(Failure::kSharingViolation);
  }
  return 0;
}

}  // namespace detail

Replacement::~Replacement() {
  Discard();
}

void Replacement::Discard() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  RemoveJournals(path_);  // those of a record-manager file being made there
  close(fd_);
  fd_ = -1;
}

void Replacement::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int Replacement::Begin(const std::string& dir, const struct stat* old) {
  Discard();
  detail::RemoveStaleTemporaries(dir);
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    std::string pattern = dir + "/" + kTempPrefix + std::string(kTempSuffixLength, 'X');
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return FailErrno(errno);
    // Held while the file is ours; a cleaner may have taken the name before we locked it.
    if (detail::SetOfdLock(fd, F_WRLCK, 0, 1) && SameFile(fd, pattern)) {
      fd_ = fd;
      path_ = pattern;
      break;
    }
    close(fd);
  }
  if (fd_ < 0) return FailErrno(EAGAIN);
  if (!old) {
    fchmod(fd_, 0666 & ~CurrentUmask());  // as a file made in its place would be
  } else {
    // The new contents keep the old file's owner and permissions, so that every workstation that
    // could use the old file can use the new one.
    if (fchown(fd_, old->st_uid, old->st_gid) != 0) {
      // Not ours to give away: the file stays ours, with the old permissions.
    }
    fchmod(fd_, old->st_mode & 07777);
  }
  return 0;
}

int Replacement::Write(const char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = write(fd_, data + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailErrno(errno);
    }
    if (n == 0) return Fail(Failure::kDiskFull);
    done += static_cast<size_t>(n);
  }
  return 0;
}

int Replacement::SetModified(const struct timespec& when) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = when;
  return futimens(fd_, times) == 0 ? 0 : FailErrno(errno);
}

int Replacement::Commit(const std::string& target, bool replace) {
  if (fdatasync(fd_) != 0) return FailErrno(errno);
  detail::Exclusion exclusion;
  if (int rc = exclusion.Take(target)) return rc;
  if (!replace && Exists(target)) return Fail(Failure::kFileExists);
  std::string dir = DirectoryOf(target);
  if (HasJournal(target)) {
    // In two steps, each finished by the next opener should we be killed in between.
    if (rename(path_.c_str(), (target + kNewSuffix).c_str()) != 0) return FailErrno(errno);
    SyncDirectory(dir);
    close(fd_);
    fd_ = -1;
    RollForward(target);
    return 0;
  }
  if (rename(path_.c_str(), target.c_str()) != 0) return FailErrno(errno);
  unlink((target + "-shm").c_str());  // an index of journals that no longer exist
  SyncDirectory(dir);
  close(fd_);
  fd_ = -1;
  return 0;
}

namespace detail {

void RemoveStaleTemporaries(const std::string& dir) {
  DIR* listing = opendir(dir.c_str());
  if (!listing) return;
  while (struct dirent* entry = readdir(listing)) {
    // Only the temporary files themselves, not the side files made beside one.
    if (std::strncmp(entry->d_name, kTempPrefix, sizeof kTempPrefix - 1) != 0 ||
        std::strlen(entry->d_name) != sizeof kTempPrefix - 1 + kTempSuffixLength)
      continue;
    std::string path = dir + "/" + entry->d_name;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    // Unlocked: its writer is gone (with any journal of a record-manager file it was making).
    if (detail::SetOfdLock(fd, F_WRLCK, 0, 1) && SameFile(fd, path)) {
      unlink(path.c_str());
      RemoveJournals(path);
    }
    close(fd);
  }
  closedir(listing);
}

}  // namespace detail
}  // namespace dos
