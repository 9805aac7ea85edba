// Whole-file operations: delete, rename, make and remove directory, existence, attributes,
// file date and time, and the copy that keeps the source's time stamp.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {
namespace {

constexpr const char* kAttrName = "user.DOSATTRIB";
// Read-only and directory are left out because HostAttributes takes them from the file's mode, so
// the stored value cannot contradict it.
constexpr uint8_t kKeptInXattr = kAttrHidden | kAttrSystem | kAttrArchive;

// Parses a name that must exist, on a drive that may be written.
int ExistingForWrite(std::string_view dosPath, DosPath& path, std::string& host) {
  int rc = ParseDosPath(dosPath, false, path);
  if (rc != 0) return rc;
  DriveInfo drive;
  // The drive is checked before the host name is looked up, so a drive that fails the check
  // answers with its own error even when the file is missing too.
  rc = UsableDrive(path.drive, true, drive);
  if (rc != 0) return rc;
  return HostPathOf(path, PathUse::kExisting, host);
}

bool IsReadOnly(const struct stat& st) {
  // Only the owner's write bit counts, which is also the one bit SetAttributes gives back when it
  // clears read-only.
  return (st.st_mode & S_IWUSR) == 0;
}

void ForEachSideFile(const std::string& host, const std::string& other,
                     void (*action)(const std::string&, const std::string&)) {
  for (const char* suffix : kSideFileSuffixes) action(host + suffix, other + suffix);
}

// Deletes one host file with its side files, unless it is open anywhere.
int DeleteHostFile(const std::string& host) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return FailErrno(errno);
  // unlink asks for write permission on the directory, not on the file, so a read-only file has to
  // be refused here.
  if (S_ISDIR(st.st_mode) || IsReadOnly(st)) return Fail(Failure::kAccessDenied);
  if (OpenInThisProcess(st)) return kFileAlreadyOpen;
  Exclusion exclusion;
  // The exclusion lasts until the function returns, so it covers the removal of the side files as
  // well as the file itself.
  if (int rc = exclusion.Take(host)) return rc;
  if (unlink(host.c_str()) != 0) return FailErrno(errno);
  // Results are ignored: a side file may well not exist, and the main file is already gone.
  ForEachSideFile(host, {},
                  [](const std::string& side, const std::string&) { unlink(side.c_str()); });
  return 0;
}

// The date holds 7 bits of year from 1980, 4 of month and 5 of day; the time holds 5 bits of hour,
// 6 of minute and 5 of two-second steps. For example, 0x5A6F is year 45, month 3, day 15: 15 March
// 2025.
time_t UnpackDateTime(uint16_t date, uint16_t time) {
  struct tm when = {};
  when.tm_year = 80 + (date >> 9);
  when.tm_mon = ((date >> 5) & 15) - 1;
  when.tm_mday = date & 31;
  when.tm_hour = time >> 11;
  when.tm_min = (time >> 5) & 63;
  when.tm_sec = (time & 31) * 2;
  // A negative value makes mktime work out whether summer time applies on that date, matching the
  // local time that PackDateTime writes.
  when.tm_isdst = -1;
  return mktime(&when);
}

}  // namespace

uint8_t HostAttributes(const std::string& hostPath, const struct stat& st) {
  uint8_t attributes = 0;
  if (IsReadOnly(st)) attributes |= kAttrReadOnly;
  if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
  char text[32];
  // getxattr adds no terminator, so one byte is kept free for it. When the attribute is absent,
  // unsupported or too long for the buffer, n is negative and only the mode-based bits are
  // returned.
  ssize_t n = getxattr(hostPath.c_str(), kAttrName, text, sizeof text - 1);
  if (n > 0) {
    text[n] = '\0';
    unsigned value = 0;
    if (std::sscanf(text, "0x%x", &value) == 1) attributes |= value & kKeptInXattr;
  }
  return attributes;
}

void PackDateTime(time_t when, uint16_t& date, uint16_t& time) {
  struct tm local;
  localtime_r(&when, &local);
  // The packed year cannot go below 1980, so earlier times all become the first moment it can
  // express.
  if (local.tm_year < 80) {
    date = (1 << 5) | 1;  // 1 January 1980
    time = 0;
    return;
  }
  // Seven bits of year end at 2107. Later years are held there, while month, day and time stay as
  // they are.
  int year = std::min(local.tm_year - 80, 127);
  date = static_cast<uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  // Seconds lose their lowest bit: 59 is stored as 29 and unpacks as 58.
  time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

}  // namespace detail

int DeleteFile(std::string_view dosPath) {
  detail::DosPath path;
  int rc = detail::ParseDosPath(dosPath, true, path);
  if (rc != 0) return rc;
  if (!path.wildcard) {
    std::string host;
    detail::DosPath unused;
    rc = detail::ExistingForWrite(dosPath, unused, host);
    return rc != 0 ? rc : detail::DeleteHostFile(host);
  }
  std::string dir;
  rc = detail::LocateDirectory(path, true, false, dir);
  if (rc != 0) return rc;
  std::vector<DirEntry> matches;
  // The whole list is collected before the first deletion, so removing files cannot disturb the
  // search.
  rc = FindFiles(dosPath, 0, matches);
  if (rc != 0) return rc;
  int first = 0;
  for (const auto& match : matches) {
    // The name found is mapped back to its spelling on the host, which can differ from the DOS
    // one.
    std::string host = dir + "/" + detail::FindHostEntry(dir, match.name);
    int one = detail::DeleteHostFile(host);
    // A failure does not stop the loop. If the second of three matches is read-only, the first and
    // third are still deleted and the second's error is returned.
    if (one != 0 && first == 0) first = one;
  }
  return first;
}

int RenameFile(std::string_view from, std::string_view to) {
  detail::DosPath fromPath, toPath;
  std::string fromHost;
  int rc = detail::ExistingForWrite(from, fromPath, fromHost);
  if (rc != 0) return rc;
  rc = detail::ParseDosPath(to, false, toPath);
  if (rc != 0) return rc;
  if (toPath.drive != fromPath.drive) return detail::Fail(detail::Failure::kNotSameDevice);
  if (toPath.parts.empty()) return detail::Fail(detail::Failure::kAccessDenied);
  std::string toHost;
  rc = detail::HostPathOf(toPath, PathUse::kCreate, toHost);
  if (rc != 0) return rc;
  struct stat st;
  // lstat also sees a symbolic link whose target is missing, so such a name counts as taken.
  if (lstat(toHost.c_str(), &st) == 0) return detail::Fail(detail::Failure::kFileExists);
  // This refills st with the source's data; the directory and open-file tests below depend on
  // that.
  if (stat(fromHost.c_str(), &st) != 0) return detail::FailErrno(errno);
  // A file (not a directory) open anywhere keeps its name; so does one being made under the new.
  detail::Exclusion keepFrom, keepTo;
  if (!S_ISDIR(st.st_mode)) {
    if (detail::OpenInThisProcess(st)) return kFileAlreadyOpen;
    if (int held = keepFrom.Take(fromHost)) return held;
    if (int held = keepTo.Take(toHost)) return held;
  }
  // The flag makes the kernel refuse a destination that appeared after the lstat check, rather
  // than replace it.
  if (renameat2(AT_FDCWD, fromHost.c_str(), AT_FDCWD, toHost.c_str(), RENAME_NOREPLACE) != 0) {
    // EINVAL is the answer of a file system that lacks the flag. Plain rename, which would replace
    // an existing file, then relies on the earlier lstat check and, for files, on the exclusion
    // held on the new name.
    if (errno != EINVAL) return detail::FailErrno(errno);
    if (rename(fromHost.c_str(), toHost.c_str()) != 0) return detail::FailErrno(errno);
  }
  // The in-use lock stays with the old name until the exclusion ends and removes it there.
  detail::ForEachSideFile(fromHost, toHost, [](const std::string& a, const std::string& b) {
    if (!a.ends_with("-lck") && access(a.c_str(), F_OK) == 0) rename(a.c_str(), b.c_str());
  });
  return 0;
}

int MakeDir(std::string_view dosPath) {
  detail::DosPath path;
  int rc = detail::ParseDosPath(dosPath, false, path);
  if (rc != 0) return rc;
  if (path.parts.empty()) return detail::Fail(detail::Failure::kAccessDenied);
  std::string host;
  rc = detail::HostPathOf(path, PathUse::kCreate, host);
  if (rc != 0) return rc;
  // FailErrno would report EEXIST as file already exists; here a taken name is an access error
  // (75) instead.
  if (mkdir(host.c_str(), 0777) != 0)
    return errno == EEXIST ? detail::Fail(detail::Failure::kAccessDenied)
                           : detail::FailErrno(errno);
  return 0;
}

int RemoveDir(std::string_view dosPath) {
  detail::DosPath path;
  std::string host;
  int rc = detail::ExistingForWrite(dosPath, path, host);
  // A missing directory is a path error here, not a file error. Calling Fail again also overwrites
  // the DOS error recorded by the lookup.
  if (rc == kFileNotFound) return detail::Fail(detail::Failure::kPathNotFound);
  if (rc != 0) return rc;
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return detail::Fail(detail::Failure::kPathNotFound);
  // The root and the drive's current directory are both refused with DOS error 16, before the host
  // is asked to remove anything.
  if (path.parts.empty() || detail::CurrentComponents(path.drive) == path.parts)
    return detail::Fail(detail::Failure::kCurrentDirectory);
  if (rmdir(host.c_str()) != 0) return detail::FailErrno(errno);
  return 0;
}

namespace {

bool ExistsAs(std::string_view dosPath, bool directory) {
  std::string host;
  if (HostPath(dosPath, PathUse::kExisting, host) != 0) return false;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return false;
  // A name that is neither a regular file nor a directory, such as a device, is false for both
  // callers.
  return directory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

}  // namespace

bool FileExists(std::string_view dosPath) {
  return ExistsAs(dosPath, false);
}
bool DirectoryExists(std::string_view dosPath) {
  return ExistsAs(dosPath, true);
}

int GetAttributes(std::string_view dosPath, uint8_t& attributes) {
  std::string host;
  int rc = HostPath(dosPath, PathUse::kExisting, host);
  if (rc != 0) return rc;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return detail::FailErrno(errno);
  attributes = detail::HostAttributes(host, st);
  return 0;
}

int SetAttributes(std::string_view dosPath, uint8_t attributes) {
  detail::DosPath path;
  std::string host;
  int rc = detail::ExistingForWrite(dosPath, path, host);
  if (rc != 0) return rc;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return detail::FailErrno(errno);
  mode_t mode = st.st_mode & 07777;
  // Setting read-only clears all three write bits, but clearing it restores only the owner's: 0664
  // becomes 0444 and then 0644.
  mode = (attributes & kAttrReadOnly) ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
  // chmod is skipped when nothing changes, since the host refuses it on another user's file even
  // for the same mode.
  if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0)
    return detail::FailErrno(errno);
  unsigned kept = attributes & detail::kKeptInXattr;
  if (kept == 0) {
    removexattr(host.c_str(), detail::kAttrName);
  } else {
    // Eight bytes suffice: kept is masked from a uint8_t, so the longest text is "0xff" and its
    // terminator.
    char text[8];
    int n = std::snprintf(text, sizeof text, "0x%x", kept);
    setxattr(host.c_str(), detail::kAttrName, text, static_cast<size_t>(n), 0);  // else not kept
  }
  return 0;
}

int GetFileDateTime(std::string_view dosPath, uint16_t& date, uint16_t& time) {
  std::string host;
  int rc = HostPath(dosPath, PathUse::kExisting, host);
  if (rc != 0) return rc;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return detail::FailErrno(errno);
  detail::PackDateTime(st.st_mtime, date, time);
  return 0;
}

int SetFileDateTime(std::string_view dosPath, uint16_t date, uint16_t time) {
  detail::DosPath path;
  std::string host;
  int rc = detail::ExistingForWrite(dosPath, path, host);
  if (rc != 0) return rc;
  struct timespec times[2];
  // The access time is left alone; with UTIME_OMIT its tv_sec is not read, so it needs no value.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = detail::UnpackDateTime(date, time);
  times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) return detail::FailErrno(errno);
  return 0;
}

}  // namespace dos
