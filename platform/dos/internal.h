// Shared internals of the DOS services: failure recording, drive map, path parsing and the
// case-insensitive resolution of DOS names to host entries. Not part of the interface.
#pragma once

#include <sys/stat.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace dos::detail {

// ---- Failures (errors.cpp) ---------------------------------------------------------------------
// Every host failure is one of these; the one table gives its DOS error and run-time error.
enum class Failure {
  kFileNotFound,
  kPathNotFound,
  kAccessDenied,
  kBadHandle,
  kTooManyFiles,
  kInvalidDrive,
  kCurrentDirectory,
  kNotSameDevice,
  kNoMoreFiles,
  kWriteProtected,
  kNotReady,
  kWriteFault,
  kReadFault,
  kGeneralFailure,
  kSharingViolation,
  kLockViolation,
  kDiskFull,
  kFileExists,
  kBadName,
};

// Records the failure as the last DOS error and returns its run-time error number.
int Fail(Failure failure);
void SetLastDosError(int dosError);
// The same for a host errno value.
int FailErrno(int err);
Failure FailureOfErrno(int err);

// ---- Drive map (drives.cpp) --------------------------------------------------------------------
struct DriveMap {
  std::map<char, DriveInfo> drives;
  std::string error;  // first bad entry, empty when the map is sound
};
// The map as TB_DRIVES (or the default drive C) gives it now. The default drive's directory is
// created when createDefault is true.
const DriveMap& CurrentDriveMap(bool createDefault);

// The drive of a letter, checked for use: 68 unmapped, 71 not ready (its directory is missing),
// 70 when forWrite and the drive is read-only.
int UsableDrive(char letter, bool forWrite, DriveInfo& info);

// Current directory of a mapped drive as components ("TB", "DATA"); empty for the root.
std::vector<std::string> CurrentComponents(char letter);

// ---- Paths (paths.cpp) -------------------------------------------------------------------------
struct DosPath {
  char drive = 0;
  std::vector<std::string> parts;  // upper-case 8.3 components from the root
  bool wildcard = false;           // the last component holds * or ?
};
// Parses a DOS name against the current drive and directories: 64 invalid name (wildcards only
// in the last component when allowWildcards), 68 unmapped drive, 76 ".." above the root.
int ParseDosPath(std::string_view text, bool allowWildcards, DosPath& path);
std::string FormatDosPath(const DosPath& path);  // "C:\TB\X"

// A DOS component, cut to 8.3 and upper-cased; false when it is not a valid DOS name.
bool CutDosName(std::string_view component, bool allowWildcards, std::string& cut);
// True for a host entry name that DOS can see (a valid 8.3 name, not a side file).
bool VisibleHostName(std::string_view name);
std::string UpperAscii(std::string_view text);

// Host entry of a directory whose upper-case name is the DOS component (empty when none).
std::string FindHostEntry(const std::string& hostDir, const std::string& dosName);
// True when the DOS component, matched without regard to case, names a side file in the host
// directory ("AB-WAL" beside the record-manager file "AB"): no DOS file may be made or opened
// under it (75).
bool NamesSideFile(const std::string& hostDir, const std::string& dosName);

// Resolves the directories of a path (all parts but the last) to a host directory: 76 when one
// is missing. With wholePath, every part is a directory.
int ResolveDirectory(const DriveInfo& drive, const DosPath& path, bool wholePath,
                     std::string& hostDir);

// The usable drive of a parsed path (see UsableDrive) and the host directory of its directories
// (ResolveDirectory).
int LocateDirectory(const DosPath& path, bool forWrite, bool wholePath, std::string& hostDir,
                    DriveInfo* drive = nullptr);

// Host path of a DOS path, parsed already.
int HostPathOf(const DosPath& path, PathUse use, std::string& hostPath);

// ---- Sharing markers (files.cpp) ----------------------------------------------------------------
// Sharing modes are kept as shared locks on marker bytes far beyond any data; byte locks of the
// program (LOCK) lie in the data range. Every DOS open holds the markers of what it does.
inline constexpr off_t kMarkerBase = off_t(1) << 62;
enum Marker : off_t { kReading = 0, kWriting = 1, kDenyingRead = 2, kDenyingWrite = 3 };
inline constexpr off_t kMarkerCount = 4;

// ---- Open-file-description byte locks (replace.cpp) ---------------------------------------------
// Locks held by an open file description: another open of the file (in any process) sees them.
bool SetOfdLock(int fd, short type, off_t start, off_t length);  // no wait; false when refused
// True when another open file description holds a lock that conflicts with `type`.
bool OfdLockHeldElsewhere(int fd, short type, off_t start, off_t length);

// ---- Exclusion and replacement (replace.cpp) ---------------------------------------------------
// Keeps every other open of a host file out while it is deleted, renamed or replaced: its in-use
// lock held exclusively and, when the file exists, its sharing markers. Take answers 0 or a
// run-time error (75 with the sharing violation when another open holds the file); what was
// taken is given up (the in-use side file removed) when the object goes.
class Exclusion {
 public:
  Exclusion() = default;
  Exclusion(const Exclusion&) = delete;
  Exclusion& operator=(const Exclusion&) = delete;
  ~Exclusion();
  int Take(const std::string& host);

 private:
  std::string host_;
  int lockFd_ = -1;
  int markerFd_ = -1;
};

// True when an open holds the in-use lock of a host file: a record-manager open (anywhere), or
// an exclusion of the moment.
bool InUseLockHeld(const std::string& host);

// Removes the hidden files of replacements whose writers are gone.
void RemoveStaleTemporaries(const std::string& dir);

// ---- File table (files.cpp) --------------------------------------------------------------------
// True when this process has the host file open under a file number (KILL and NAME refuse it).
bool OpenInThisProcess(const struct stat& st);

// ---- Attributes (fileops.cpp) ------------------------------------------------------------------
uint8_t HostAttributes(const std::string& hostPath, const struct stat& st);
void PackDateTime(time_t when, uint16_t& date, uint16_t& time);

}  // namespace dos::detail

namespace dos::detail {
// Current-directory state of drives.cpp.
void ForgetCurrentDirectories();
void SetCurrentComponents(char letter, const std::vector<std::string>& parts);
void FollowOnHost();
}  // namespace dos::detail
