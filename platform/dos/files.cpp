// Open files under BASIC file numbers: open modes, sharing modes and byte locks across processes
// (open-file-description locks), text, random and binary access, the copy with time stamp, and
// the hand-over of the table across a chain.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

#include "platform/dos/internal.h"

namespace dos {
namespace {

using detail::Fail;
using detail::FailErrno;
using detail::Failure;

constexpr int kMaxFileNumber = 255;
constexpr char kCtrlZ = 0x1A;
constexpr size_t kReadChunk = 65536;

using detail::kDenyingRead;
using detail::kDenyingWrite;
using detail::kMarkerBase;
using detail::kReading;
using detail::kWriting;
using detail::Marker;

bool Readable(Access a) {
  return a == Access::kRead || a == Access::kReadWrite;
}
bool Writable(Access a) {
  return a == Access::kWrite || a == Access::kReadWrite;
}

using detail::OfdLockHeldElsewhere;
using detail::SetOfdLock;

class OpenFile {
 public:
  ~OpenFile() {
    publish();  // a file still open when the program ends is closed as DOS closes it
    if (replacement_ && owner_ != getpid()) replacement_->Release();  // the parent's, in a child
    if (fd_ >= 0) close(fd_);
  }

  // Opens the file; `reopenAt` >= 0 reopens a file handed over by a chain at that position
  // (an output file is then not emptied again).
  int open(std::string_view dosPath, int mode, Access access, Share share, int recordLength,
           long reopenAt = -1) {
    mode_ = mode;
    share_ = share;
    recordLength_ = recordLength;
    if (mode == kModeRandom && (recordLength_ <= 0)) recordLength_ = 128;
    detail::DosPath path;
    int rc = detail::ParseDosPath(dosPath, false, path);
    if (rc != 0) return rc;
    fullName_ = detail::FormatDosPath(path);
    if (path.wildcard) return Fail(Failure::kBadName);
    if (!path.parts.empty() && path.parts.back() == "NUL") return openNull();
    bool fallBackToRead = false;
    switch (mode) {
      case kModeInput:
        if (Writable(access)) return kBadFileMode;
        access_ = Access::kRead;
        break;
      case kModeOutput:
      case kModeAppend:
        if (access == Access::kRead) return kBadFileMode;
        access_ = Access::kWrite;
        break;
      default:
        fallBackToRead = access == Access::kDefault;
        access_ = access == Access::kDefault ? Access::kReadWrite : access;
    }
    DriveInfo drive;
    std::string dir;
    rc = detail::LocateDirectory(path, false, false, dir, &drive);
    if (rc != 0) return rc;
    if (path.parts.empty()) return Fail(Failure::kAccessDenied);
    std::string entry = detail::FindHostEntry(dir, path.parts.back());
    bool exists = !entry.empty();
    if (!exists && detail::NamesSideFile(dir, path.parts.back()))
      return Fail(Failure::kAccessDenied);
    host_ = dir + "/" + (exists ? entry : path.parts.back());
    struct stat st;
    if (exists && stat(host_.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return Fail(Failure::kAccessDenied);
      bool readOnlyFile = (st.st_mode & S_IWUSR) == 0;
      if (Writable(access_) && (drive.readOnly || readOnlyFile)) {
        if (!fallBackToRead)
          return Fail(drive.readOnly ? Failure::kWriteProtected : Failure::kAccessDenied);
        access_ = Access::kRead;
      }
    } else if (!exists) {
      if (!Writable(access_)) return Fail(Failure::kFileNotFound);  // nothing to read
      if (drive.readOnly) return Fail(Failure::kWriteProtected);
    }
    // Text appended to a record-manager file would break it for the process that has it open.
    if (mode == kModeAppend && exists && detail::InUseLockHeld(host_))
      return Fail(Failure::kSharingViolation);
    if (mode == kModeOutput && reopenAt < 0 && exists) {
      rc = openReplacement(dir, st);
    } else {
      rc = openHost(!exists);
    }
    if (rc == 0) rc = takeSharing();
    if (rc == 0) rc = position(reopenAt);
    opened_ = rc == 0;
    return rc;
  }

  // An existing file written anew: its new contents take the old file's place when it is closed
  // (or when the program ends or chains), at once; until then every other program sees the old
  // file. The answer of the replacement, 0 when there is none.
  // New contents that a write failed to (a full disk) are given up instead, and the old file
  // stays whole: then the failed write's error number.
  int publish() {
    if (lost_) return writeFailure();
    if (!replacement_ || !opened_ || owner_ != getpid()) return 0;
    lost_ = failedWrite_ != 0;
    int rc = lost_ ? writeFailure() : replacement_->Commit(host_);
    replacement_.reset();  // removes new contents that were not put in place
    return rc;
  }
  bool pendingOutput() const { return replacement_ != nullptr; }
  // The error number that every use answers once the new contents were given up; 0 otherwise.
  int lostTo() const { return lost_ ? writeFailure() : 0; }

  int mode() const { return mode_; }
  int recordLength() const { return recordLength_; }
  const std::string& fullName() const { return fullName_; }
  bool sameFile(const struct stat& st) const {
    if (fd_ < 0 || null_) return false;
    bool replaced = replacement_ && st.st_dev == oldDev_ && st.st_ino == oldIno_;
    return replaced || (st.st_dev == dev_ && st.st_ino == ino_);
  }
  bool sameFileAs(const OpenFile& other) const {
    return fd_ >= 0 && !null_ && other.fd_ >= 0 && other.dev_ == dev_ && other.ino_ == ino_;
  }
  bool writesSequentially() const { return mode_ == kModeOutput || mode_ == kModeAppend; }

  Access access() const { return access_; }
  Share share() const { return share_; }
  long bytePosition() const { return pos_; }
  long lastRecord() const { return lastRecord_; }
  void setLastRecord(long record) { lastRecord_ = record; }

  int readLine(std::string& line) {
    if (mode_ != kModeInput) return kBadFileMode;
    line.clear();
    if (atEnd()) return kInputPastEnd;
    while (true) {
      int rc = fill();
      if (rc != 0) return rc;
      size_t at = static_cast<size_t>(pos_ - bufStart_);
      if (at >= buf_.size()) return 0;  // the last line had no line end
      const char* begin = buf_.data() + at;
      const char* end = buf_.data() + buf_.size();
      const char* stop =
          std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n' || c == kCtrlZ; });
      line.append(begin, stop);
      pos_ += stop - begin;
      if (stop == end) continue;
      if (*stop == kCtrlZ) return 0;
      ++pos_;
      if (*stop == '\r') {
        if (fill() == 0 && pos_ - bufStart_ < static_cast<long>(buf_.size()) &&
            buf_[static_cast<size_t>(pos_ - bufStart_)] == '\n')
          ++pos_;
      }
      return 0;
    }
  }

  int writeText(std::string_view text) {
    if (!writesSequentially()) return kBadFileMode;
    if (mode_ == kModeAppend) {
      // Another program may have appended since: then write after its text.
      struct stat st;
      if (fstat(fd_, &st) == 0 && st.st_size != appendEnd_) pos_ = static_cast<long>(st.st_size);
    }
    int rc = writeAt(pos_, text.data(), text.size());
    appendEnd_ = std::max(appendEnd_, static_cast<off_t>(pos_));
    return rc;
  }

  bool atEnd() {
    if (mode_ == kModeOutput || mode_ == kModeAppend) return true;
    if (mode_ == kModeInput) {
      if (fill() != 0) return true;
      size_t at = static_cast<size_t>(pos_ - bufStart_);
      return at >= buf_.size() || buf_[at] == kCtrlZ;
    }
    long length = 0;
    return this->length(length) != 0 || pos_ >= length;
  }

  int getRecord(long record, std::string& buffer) {
    if (mode_ != kModeRandom) return kBadFileMode;
    if (record < 0) return kBadRecordNumber;
    if (record == 0) record = lastRecord_ + 1;
    if (buffer.size() != static_cast<size_t>(recordLength_))
      buffer.resize(static_cast<size_t>(recordLength_), '\0');
    size_t got = 0;
    int rc = readAt((record - 1) * recordLength_, buffer.data(), buffer.size(), got);
    if (rc != 0) return rc;
    lastRecord_ = record;
    return 0;
  }

  int putRecord(long record, std::string_view data) {
    if (mode_ != kModeRandom) return kBadFileMode;
    if (record < 0) return kBadRecordNumber;
    if (data.size() > static_cast<size_t>(recordLength_)) return kBadRecordLength;
    if (record == 0) record = lastRecord_ + 1;
    std::string full(data);
    full.resize(static_cast<size_t>(recordLength_), '\0');
    int rc = writeAt((record - 1) * recordLength_, full.data(), full.size());
    if (rc != 0) return rc;
    lastRecord_ = record;
    return 0;
  }

  int getBytes(long position, char* buffer, size_t length, size_t* bytesRead) {
    if (mode_ != kModeBinary) return kBadFileMode;
    if (position < 0) return kBadRecordNumber;
    long at = position == 0 ? pos_ : position - 1;
    size_t got = 0;
    int rc = readAt(at, buffer, length, got);
    if (bytesRead) *bytesRead = got;
    return rc;
  }

  int putBytes(long position, const char* buffer, size_t length) {
    if (mode_ != kModeBinary) return kBadFileMode;
    if (position < 0) return kBadRecordNumber;
    return writeAt(position == 0 ? pos_ : position - 1, buffer, length);
  }

  int seek(long position) {
    if (position < 1) return kBadRecordNumber;
    if (mode_ == kModeRandom) {
      lastRecord_ = position - 1;
      pos_ = (position - 1) * recordLength_;
    } else {
      pos_ = position - 1;
    }
    return 0;
  }

  long nextPosition() const { return mode_ == kModeRandom ? lastRecord_ + 1 : pos_ + 1; }

  int modified(struct timespec& when) const {
    struct stat st;
    if (fstat(fd_, &st) != 0) return FailErrno(errno);
    when = st.st_mtim;
    return 0;
  }

  int length(long& length) const {
    struct stat st;
    if (fstat(fd_, &st) != 0) return FailErrno(errno);
    length = static_cast<long>(st.st_size);
    return 0;
  }

  int truncate(long length) {
    if (!Writable(access_)) return Fail(Failure::kAccessDenied);
    if (ftruncate(fd_, length) != 0) return noteFailedWrite(FailErrno(errno));
    buf_.clear();
    return 0;
  }

  int flush() {
    if (!null_ && Writable(access_) && fdatasync(fd_) != 0)
      return noteFailedWrite(FailErrno(errno));
    return 0;
  }

  int lock(long offset, long length, bool take) {
    if (offset < 0 || length < 0) return kBadRecordNumber;
    if (length == 0 || null_) return 0;
    short type = take ? (Writable(access_) ? F_WRLCK : F_RDLCK) : F_UNLCK;
    if (!SetOfdLock(fd_, type, offset, length))
      return errno == EAGAIN || errno == EACCES ? Fail(Failure::kLockViolation) : FailErrno(errno);
    return 0;
  }

 private:
  int openNull() {
    null_ = true;
    access_ = Access::kReadWrite;
    fd_ = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    return fd_ < 0 ? FailErrno(errno) : 0;
  }

  // Output that replaces an existing file when it is published; refused at once while another
  // program holds the old file open, as the replacement would be.
  int openReplacement(const std::string& dir, const struct stat& old) {
    {
      detail::Exclusion probe;
      if (int rc = probe.Take(host_)) return rc;
    }
    oldDev_ = old.st_dev;
    oldIno_ = old.st_ino;
    replacement_ = std::make_unique<Replacement>();
    if (int rc = replacement_->Begin(dir, &old)) return rc;
    owner_ = getpid();
    fd_ = fcntl(replacement_->fd(), F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) return FailErrno(errno);
    noteIdentity();
    return 0;
  }

  void noteIdentity() {
    struct stat st;
    if (fstat(fd_, &st) == 0) {
      dev_ = st.st_dev;
      ino_ = st.st_ino;
    }
  }

  int openHost(bool create) {
    int flags = O_CLOEXEC | (create ? O_CREAT : 0);
    if (!Writable(access_)) {
      fd_ = ::open(host_.c_str(), flags | O_RDONLY, 0666);
    } else {
      // Writers open for reading too where they may, so that they can hold sharing markers.
      fd_ = ::open(host_.c_str(), flags | O_RDWR, 0666);
      if (fd_ < 0 && errno == EACCES) fd_ = ::open(host_.c_str(), flags | O_WRONLY, 0666);
      canMark_ = fd_ >= 0 && (fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDWR;
    }
    if (fd_ < 0) return FailErrno(errno);
    noteIdentity();
    return 0;
  }

  // Takes this open's markers, then looks for a conflict with the markers of every other open;
  // two opens racing may both be refused, never both admitted.
  int takeSharing() {
    if (!canMark_) return 0;
    bool denyRead = share_ == Share::kDenyRead || share_ == Share::kDenyAll;
    bool denyWrite = share_ == Share::kDenyWrite || share_ == Share::kDenyAll;
    bool reads = Readable(access_), writes = Writable(access_);
    auto take = [this](Marker m) { SetOfdLock(fd_, F_RDLCK, kMarkerBase + m, 1); };
    if (reads) take(kReading);
    if (writes) take(kWriting);
    if (denyRead) take(kDenyingRead);
    if (denyWrite) take(kDenyingWrite);
    auto elsewhere = [this](Marker m) {
      return OfdLockHeldElsewhere(fd_, F_WRLCK, kMarkerBase + m, 1);
    };
    bool conflict = (reads && elsewhere(kDenyingRead)) || (writes && elsewhere(kDenyingWrite)) ||
                    (denyRead && elsewhere(kReading)) || (denyWrite && elsewhere(kWriting));
    if (conflict) {
      close(fd_);
      fd_ = -1;
      return Fail(Failure::kSharingViolation);
    }
    return 0;
  }

  int position(long reopenAt) {
    if (reopenAt >= 0) {
      pos_ = reopenAt;
      return 0;
    }
    if (mode_ == kModeOutput && ftruncate(fd_, 0) != 0) return FailErrno(errno);
    if (mode_ == kModeAppend) {
      struct stat st;
      if (fstat(fd_, &st) != 0) return FailErrno(errno);
      pos_ = static_cast<long>(st.st_size);
      appendEnd_ = st.st_size;
      char last = 0;
      if (pos_ > 0 && pread(fd_, &last, 1, pos_ - 1) == 1 && last == kCtrlZ) --pos_;
    }
    return 0;
  }

  // Keeps the read buffer over the current position (input mode).
  int fill() {
    if (pos_ >= bufStart_ && pos_ < bufStart_ + static_cast<long>(buf_.size())) return 0;
    buf_.resize(kReadChunk);
    ssize_t n = pread(fd_, buf_.data(), kReadChunk, pos_);
    if (n < 0) {
      buf_.clear();
      return FailErrno(errno);
    }
    buf_.resize(static_cast<size_t>(n));
    bufStart_ = pos_;
    return 0;
  }

  int readAt(long at, char* buffer, size_t length, size_t& got) {
    if (!Readable(access_)) return Fail(Failure::kAccessDenied);
    if (!null_ && OfdLockHeldElsewhere(fd_, F_RDLCK, at, static_cast<off_t>(length)))
      return Fail(Failure::kLockViolation);
    got = 0;
    while (got < length) {
      ssize_t n = pread(fd_, buffer + got, length - got, at + static_cast<long>(got));
      if (n < 0) {
        if (errno == EINTR) continue;
        return FailErrno(errno);
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    pos_ = at + static_cast<long>(got);
    return 0;
  }

  int writeAt(long at, const char* data, size_t length) {
    if (!Writable(access_)) return Fail(Failure::kAccessDenied);
    if (!null_ && OfdLockHeldElsewhere(fd_, F_WRLCK, at, static_cast<off_t>(length)))
      return Fail(Failure::kLockViolation);
    buf_.clear();
    size_t done = 0;
    while (done < length) {
      ssize_t n = pwrite(fd_, data + done, length - done, at + static_cast<long>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return noteFailedWrite(FailErrno(errno));
      }
      if (n == 0) return noteFailedWrite(Fail(Failure::kDiskFull));
      done += static_cast<size_t>(n);
    }
    pos_ = at + static_cast<long>(length);
    return 0;
  }

  // A write to new contents that failed: they are incomplete, and publish gives them up. The
  // first failure's error numbers are kept, to be answered again.
  int noteFailedWrite(int rc) {
    if (replacement_ && failedWrite_ == 0) {
      failedWrite_ = rc;
      failedWriteDos_ = LastDosError();
    }
    return rc;
  }

  int writeFailure() const {
    detail::SetLastDosError(failedWriteDos_);
    return failedWrite_;
  }

  int fd_ = -1;
  bool null_ = false;
  bool canMark_ = true;
  bool opened_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::unique_ptr<Replacement> replacement_;  // output not yet in the file's place
  int failedWrite_ = 0;                       // a write to it failed: this error number
  int failedWriteDos_ = 0;                    // and this DOS error
  bool lost_ = false;                         // given up for that failure; the old file kept
  pid_t owner_ = 0;                           // the process whose replacement it is
  dev_t oldDev_ = 0;                          // the file it replaces
  ino_t oldIno_ = 0;
  int mode_ = 0;
  Access access_ = Access::kDefault;
  Share share_ = Share::kCompatible;
  int recordLength_ = 0;
  std::string fullName_;
  std::string host_;
  long pos_ = 0;         // next byte, from 0
  off_t appendEnd_ = 0;  // the file's length as this open last left it (append mode)
  long lastRecord_ = 0;
  std::string buf_;
  long bufStart_ = 0;
};

// One file number: open, or handed over by a chain and reopened on first use.
struct Slot {
  std::unique_ptr<OpenFile> file;
  std::string name;  // as passed to the open
  int mode = 0;
  int recordLength = 0;
  Access access = Access::kDefault;
  Share share = Share::kCompatible;
  bool pending = false;
  std::string pendingName;  // canonical name for the reopen
  long pendingPosition = 0;
  long pendingRecord = 0;
};

std::map<int, Slot>& Table() {
  static std::map<int, Slot> table;
  return table;
}

// The open file of a number, reopening a handed-over one; 52 when the number is not open, and
// the failed write's error number for output given up for it (see OpenFile::publish).
int Get(int fileNumber, OpenFile*& file) {
  auto it = Table().find(fileNumber);
  if (it == Table().end()) return Fail(Failure::kBadHandle);
  Slot& slot = it->second;
  if (slot.pending) {
    auto reopened = std::make_unique<OpenFile>();
    int rc = reopened->open(slot.pendingName, slot.mode, slot.access, slot.share, slot.recordLength,
                            slot.pendingPosition);
    if (rc != 0) {
      Table().erase(it);
      return rc;
    }
    reopened->setLastRecord(slot.pendingRecord);
    slot.file = std::move(reopened);
    slot.pending = false;
  }
  file = slot.file.get();
  return file->lostTo();
}

bool ValidNumber(int fileNumber) {
  return fileNumber >= 1 && fileNumber <= kMaxFileNumber;
}

// True when a file (by its canonical DOS name) is being written anew here.
bool BeingWritten(const std::string& fullName) {
  for (const auto& [number, slot] : Table())
    if (slot.file && slot.file->pendingOutput() && slot.file->fullName() == fullName) return true;
  return false;
}

// Puts every file written anew in its place, as they stand.
void PublishAll() {
  for (auto& [number, slot] : Table())
    if (slot.file) slot.file->publish();
}

}  // namespace

bool detail::OpenInThisProcess(const struct stat& st) {
  for (const auto& [number, slot] : Table())
    if (slot.file && slot.file->sameFile(st)) return true;
  return false;
}

int FreeFile() {
  for (int n = 1; n <= kMaxFileNumber; ++n)
    if (!Table().count(n)) return n;
  return 0;
}

int Open(int fileNumber, std::string_view dosPath, int mode, Access access, Share share,
         int recordLength) {
  if (!ValidNumber(fileNumber)) return Fail(Failure::kBadHandle);
  if (Table().count(fileNumber)) return kFileAlreadyOpen;
  if (mode != kModeInput && mode != kModeOutput && mode != kModeRandom && mode != kModeAppend &&
      mode != kModeBinary)
    return kBadFileMode;
  if (recordLength < -1 || recordLength > 32767) return kBadRecordLength;
  if (mode == kModeOutput || mode == kModeAppend) {
    // A file open here already is not opened again for writing in sequence (nor emptied).
    struct stat st;
    std::string host, full;
    if (HostPath(dosPath, PathUse::kExisting, host) == 0 && stat(host.c_str(), &st) == 0 &&
        detail::OpenInThisProcess(st))
      return kFileAlreadyOpen;
    if (FullDosPath(dosPath, full) == 0 && BeingWritten(full)) return kFileAlreadyOpen;
  }
  auto file = std::make_unique<OpenFile>();
  int rc = file->open(dosPath, mode, access, share, recordLength);
  if (rc != 0) return rc;
  Slot slot;
  slot.name = std::string(dosPath);
  slot.mode = mode;
  slot.recordLength = file->recordLength();
  slot.access = access;
  slot.share = share;
  slot.file = std::move(file);
  Table()[fileNumber] = std::move(slot);
  return 0;
}

int Close(int fileNumber) {
  auto it = Table().find(fileNumber);
  if (it == Table().end()) return Fail(Failure::kBadHandle);
  int rc = it->second.file ? it->second.file->publish() : 0;
  Table().erase(it);
  return rc;
}

void CloseAll() {
  PublishAll();
  Table().clear();
}

bool IsOpen(int fileNumber) {
  return Table().count(fileNumber) != 0;
}

int FileInfo(int fileNumber, std::string& dosPath, int& mode, int& recordLength) {
  auto it = Table().find(fileNumber);
  if (it == Table().end()) return Fail(Failure::kBadHandle);
  dosPath = it->second.name;
  mode = it->second.mode;
  recordLength = it->second.recordLength;
  return 0;
}

#define TB_WITH_FILE(number) \
  OpenFile* file = nullptr;  \
  if (int rc = Get(number, file)) return rc;

int ReadLine(int fileNumber, std::string& line) {
  TB_WITH_FILE(fileNumber);
  return file->readLine(line);
}

int WriteText(int fileNumber, std::string_view text) {
  TB_WITH_FILE(fileNumber);
  return file->writeText(text);
}

int WriteLine(int fileNumber, std::string_view text) {
  TB_WITH_FILE(fileNumber);
  std::string line(text);
  line += "\r\n";
  return file->writeText(line);
}

bool AtEnd(int fileNumber) {
  OpenFile* file = nullptr;
  return Get(fileNumber, file) != 0 || file->atEnd();
}

int GetRecord(int fileNumber, long recordNumber, std::string& buffer) {
  TB_WITH_FILE(fileNumber);
  return file->getRecord(recordNumber, buffer);
}

int PutRecord(int fileNumber, long recordNumber, std::string_view buffer) {
  TB_WITH_FILE(fileNumber);
  return file->putRecord(recordNumber, buffer);
}

int GetBytes(int fileNumber, long position, char* buffer, size_t length, size_t* bytesRead) {
  if (bytesRead) *bytesRead = 0;
  TB_WITH_FILE(fileNumber);
  return file->getBytes(position, buffer, length, bytesRead);
}

int PutBytes(int fileNumber, long position, const char* buffer, size_t length) {
  TB_WITH_FILE(fileNumber);
  return file->putBytes(position, buffer, length);
}

int Seek(int fileNumber, long position) {
  TB_WITH_FILE(fileNumber);
  return file->seek(position);
}

int Position(int fileNumber, long& position) {
  TB_WITH_FILE(fileNumber);
  position = file->nextPosition();
  return 0;
}

int Length(int fileNumber, long& length) {
  TB_WITH_FILE(fileNumber);
  return file->length(length);
}

int Truncate(int fileNumber, long length) {
  TB_WITH_FILE(fileNumber);
  return file->truncate(length);
}

int Flush(int fileNumber) {
  TB_WITH_FILE(fileNumber);
  return file->flush();
}

int LockRange(int fileNumber, long offset, long length) {
  TB_WITH_FILE(fileNumber);
  return file->lock(offset, length, true);
}

int UnlockRange(int fileNumber, long offset, long length) {
  TB_WITH_FILE(fileNumber);
  return file->lock(offset, length, false);
}

#undef TB_WITH_FILE

namespace {

// Where a copy puts its file: the host path of the destination, and whether it exists (with its
// host attributes). A directory, a read-only file or the source itself is refused (75), a
// destination open in this process too (55).
int CopyTarget(std::string_view destination, const OpenFile& source, std::string& target,
               struct stat& old, bool& exists) {
  detail::DosPath path;
  int rc = detail::ParseDosPath(destination, false, path);
  if (rc != 0) return rc;
  if (path.wildcard) return Fail(Failure::kBadName);
  std::string dir;
  rc = detail::LocateDirectory(path, true, false, dir);
  if (rc != 0) return rc;
  if (path.parts.empty()) return Fail(Failure::kAccessDenied);
  std::string entry = detail::FindHostEntry(dir, path.parts.back());
  if (entry.empty() && detail::NamesSideFile(dir, path.parts.back()))
    return Fail(Failure::kAccessDenied);
  target = dir + "/" + (entry.empty() ? path.parts.back() : entry);
  exists = !entry.empty() && stat(target.c_str(), &old) == 0;
  if (!exists) return 0;
  if (S_ISDIR(old.st_mode) || (old.st_mode & S_IWUSR) == 0) return Fail(Failure::kAccessDenied);
  if (source.sameFile(old)) return Fail(Failure::kAccessDenied);  // it would empty the source
  if (detail::OpenInThisProcess(old)) return kFileAlreadyOpen;
  return 0;
}

std::string HostDirectoryOf(const std::string& host) {
  return host.substr(0, host.rfind('/'));
}

}  // namespace

int CopyFile(std::string_view source, std::string_view destination, size_t chunkSize, int* stage) {
  if (stage) *stage = 1;
  OpenFile from;
  int rc = from.open(source, kModeBinary, Access::kRead, Share::kCompatible, 0);
  if (rc != 0) return rc;
  if (stage) *stage = 2;
  struct timespec modified = {};
  rc = from.modified(modified);
  std::string target;
  struct stat old = {};
  bool exists = false;
  if (rc == 0) rc = CopyTarget(destination, from, target, old, exists);
  if (rc != 0) return rc;
  Replacement copy;
  rc = copy.Begin(HostDirectoryOf(target), exists ? &old : nullptr);
  std::vector<char> buffer(chunkSize ? chunkSize : 4096);
  for (long done = 0; rc == 0;) {  // until a read returns nothing
    size_t got = 0;
    rc = from.getBytes(done + 1, buffer.data(), buffer.size(), &got);
    if (rc != 0 || got == 0) break;
    rc = copy.Write(buffer.data(), got);
    done += static_cast<long>(got);
  }
  if (rc == 0) rc = copy.SetModified(modified);
  if (rc == 0) rc = copy.Commit(target);
  return rc;  // a copy not committed is discarded: the old destination stays as it was
}

std::string ExportOpenFiles() {
  PublishAll();  // the next program goes on writing them where they stand
  std::ostringstream out;
  out << "TBDOSFILES1\n";
  for (auto& [number, slot] : Table()) {
    if (slot.file && slot.file->lostTo()) continue;  // closed by its failure: nothing goes on
    long position = slot.pendingPosition, record = slot.pendingRecord;
    std::string name = slot.pendingName;
    if (!slot.pending) {
      position = slot.file->bytePosition();
      record = slot.file->lastRecord();
      name = slot.file->fullName();
    }
    out << number << '|' << slot.mode << '|' << static_cast<int>(slot.access) << '|'
        << static_cast<int>(slot.share) << '|' << slot.recordLength << '|' << position << '|'
        << record << '|' << name << '|' << slot.name << '\n';
  }
  return out.str();
}

void ImportOpenFiles(std::string_view exported) {
  std::istringstream in{std::string(exported)};
  std::string line;
  if (!std::getline(in, line) || line != "TBDOSFILES1") return;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (int i = 0; i < 8; ++i) {
      size_t bar = line.find('|', start);
      if (bar == std::string::npos) break;
      fields.push_back(line.substr(start, bar - start));
      start = bar + 1;
    }
    if (fields.size() != 8) continue;
    fields.push_back(line.substr(start));
    try {
      int number = std::stoi(fields[0]);
      if (!ValidNumber(number)) continue;
      Slot slot;
      slot.mode = std::stoi(fields[1]);
      slot.access = static_cast<Access>(std::clamp(std::stoi(fields[2]), 0, 3));
      slot.share = static_cast<Share>(std::clamp(std::stoi(fields[3]), 0, 4));
      slot.recordLength = std::stoi(fields[4]);
      slot.pendingPosition = std::stol(fields[5]);
      slot.pendingRecord = std::stol(fields[6]);
      slot.pendingName = fields[7];
      slot.name = fields[8];
      slot.pending = true;
      Table()[number] = std::move(slot);
    } catch (...) {
      continue;  // a damaged line is skipped; the other files still come over
    }
  }
}

}  // namespace dos
