// DOS services of the host layer: drives, paths, files, search, attributes, environment, exit.
//
// Every call returns 0 or a run-time error number (53 file not found, 61 disk full, ...), as the
// BASIC run time of the original programs reported them; nothing ever prompts. The DOS extended
// error of the last failing call is kept as well (LastDosError). Names are DOS names: "C:\TB\X",
// "D:NAME", "..\DATA\KV1.MST"; drive letters map to host directories through TB_DRIVES.
#pragma once

#include <sys/stat.h>
#include <cstddef>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// ---- Run-time error numbers -------------------------------------------------------------------
enum RunTimeError : int {
  kOk = 0,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIOError = 57,
  kFileAlreadyExists = 58,
  kBadRecordLength = 59,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,  // also an unmapped drive letter
  kPermissionDenied = 70,   // write-protected disk, read-only drive
  kDiskNotReady = 71,       // removable drive whose directory is missing
  kDiskMediaError = 72,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,  // access denied, sharing or lock violation
  kPathNotFound = 76,
  kUnknownError = 127,
};

// DOS extended error numbers used by the host layer (function 59h).
enum DosErrorCode : int {
  kDosNoError = 0,
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosInvalidDrive = 15,
  kDosNotSameDevice = 17,
  kDosNoMoreFiles = 18,
  kDosWriteProtected = 19,
  kDosNotReady = 21,
  kDosSeekError = 25,
  kDosWriteFault = 29,
  kDosReadFault = 30,
  kDosGeneralFailure = 31,
  kDosSharingViolation = 32,
  kDosLockViolation = 33,
  kDosDiskFull = 39,  // reported by writes; maps to 61
  kDosFileExists = 80,
};

// The one table from a DOS error number to the run-time error number (the critical-error
// module's DOS error table, extended for the codes the host reports: 39 and 80).
int RunTimeErrorFromDos(int dosError);

// The critical-error module's device table: a critical (device) error number, 0 to 12, to the
// run-time error number (13 and above 127).
int RunTimeErrorFromCriticalError(int criticalError);

// The DOS extended error of the last failing call of this process (0 when none yet). Errors of
// the language itself (52 bad file number, 54 bad file mode, 62 input past end ...) leave it.
int LastDosError();
void ClearLastDosError();

// Records a host failure (an errno value) through the one table of host failures: the last DOS
// error is set and the run-time error number returned. For the other services of the host layer.
int RecordHostError(int err);

// ---- Drives -----------------------------------------------------------------------------------
struct DriveInfo {
  char letter = 0;      // upper case
  std::string hostDir;  // host directory that is the drive's root
  bool removable = false;
  bool readOnly = false;
  bool remote = false;
};

// Checks TB_DRIVES (or the default drive C). On a bad entry returns a nonzero run-time error and
// a message naming the entry; every program's start calls it and stops with the message.
// TB_DRIVES is "L=/host/dir[,removable][,readonly][,remote];..."; the directory must be absolute
// and, for a drive that is not removable, exist. Without TB_DRIVES (or with it empty) drive C is
// $XDG_DATA_HOME/tallybook/C (else ~/.local/share/tallybook/C), created here on first use.
int CheckDriveMap(std::string& message);

// CheckDriveMap for a program's start: on a bad map prints "<programName>: <message>" on standard
// error and ends the process with kDriveMapExitCode; nothing is created.
inline constexpr int kDriveMapExitCode = 2;
void RequireDriveMap(std::string_view programName);

// The mapping of one letter (either case); 68 when unmapped. Looked up afresh on every call.
int LookupDrive(char letter, DriveInfo& info);

// Letters of every mapped drive, in alphabetical order.
std::string MappedDrives();

// True when a host directory lies on a network file system, by its statfs type: NFS, SMB/CIFS,
// AFS, Coda, NCP, 9P, Ceph, OCFS2, or a FUSE mount (which network mounts such as sshfs are).
bool IsNetworkDirectory(const std::string& hostDir);
// True for a drive marked remote in TB_DRIVES or whose directory lies on a network file system:
// the drive IOCTL 4409h reports as remote, where the record manager keeps a rollback journal.
bool IsRemoteDrive(const DriveInfo& drive);

// Current drive (upper-case letter) and current directory of a drive ("\" or "\TB\DATA").
char CurrentDrive();
int SetCurrentDrive(char letter);
int CurrentDirectory(char letter, std::string& dir);  // letter 0 = current drive
// "C:\TB": the current drive with its current directory (CURDIR$).
std::string CurrentDriveAndDirectory();
int ChangeDirectory(std::string_view dosPath);  // CHDIR; a drive in the path changes that drive's

// The current directory of every mapped drive as "C=\TB;D=\" for a program started from this one
// (the program execution service passes it in TB_CURDIRS; a program reads it at its start, and
// its current drive and directory come from the host directory it starts in).
std::string CurrentDirectoriesForChild();

// ---- Paths ------------------------------------------------------------------------------------
// Canonical absolute DOS form of a name ("C:\TB\DATA\KV1.MST"): upper-case drive, "." and ".."
// folded, each component cut to 8.3. Fails with 64 on an invalid name, 68 on an unmapped drive.
// Wildcards are kept in the last component; "/" separates like "\"; trailing blanks are dropped.
int FullDosPath(std::string_view dosPath, std::string& full);

enum class PathUse {
  kExisting,  // the entry must exist (53 / 76 otherwise)
  kCreate,    // the directory must exist; a missing last component gets its upper-case 8.3 name
};
// Host path of a DOS name, components matched case-insensitively. 71 for a removable drive that is
// not ready; for kCreate on a read-only drive 70.
int HostPath(std::string_view dosPath, PathUse use, std::string& hostPath);

// Suffixes of the record manager's side files; a delete or rename of a file takes them along,
// and directory search never shows them. "-new" holds the new contents of a replacement that a
// killed process left half done (see TakeInUseLock).
inline constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal", "-lck", "-new"};

// The in-use lock of a file: byte 0 of its side file host path + "-lck". Every record-manager
// open holds it shared (an exclusive open exclusively) for as long as it is open; deleting,
// renaming or replacing the file through the DOS services holds it exclusively for that moment,
// so that none of them is ever done under an open anywhere. Taking it finishes first a
// replacement that a killed process left half done. Returns 0 with fd set, kInUseLockedOut when
// another holder keeps it out (after waiting about 20 ms for one that is just closing), or an
// errno value.
inline constexpr int kInUseByte = 0;
inline constexpr int kInUseLockedOut = -1;
int TakeInUseLock(const std::string& hostPath, bool exclusive, int& fd);
// Gives the lock up; the side file is removed when no other process holds it. fd becomes -1.
void ReleaseInUseLock(int& fd, const std::string& hostPath);

// ---- Directory search -------------------------------------------------------------------------
enum Attribute : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

struct DirEntry {
  std::string name;  // the DOS name, upper case ("KV1.MST" for a host entry "kv1.mst")
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t date = 0;  // DOS packed date
  uint16_t time = 0;  // DOS packed time (two-second resolution)
};

// Every entry matching a DOS mask ("C:\TB\??YLSC01", "KF*.ALT"), in name order. attributeMask
// adds hidden, system and directory entries as DOS does ("." and ".." first, outside the root).
// Names are the upper-case DOS names of the host entries. No match: 53 and an empty list; a
// missing directory: 76.
int FindFiles(std::string_view mask, uint8_t attributeMask, std::vector<DirEntry>& found);

// True when the DOS mask matches the name by DOS rules (name and extension apart).
bool MaskMatches(std::string_view mask, std::string_view name);

// ---- Whole-file operations --------------------------------------------------------------------
// A file that another process holds open (a DOS open, or a record-manager open) is neither
// deleted nor renamed nor replaced: 75 with the sharing violation (DOS error 32), as DOS with
// sharing loaded refuses it. One open in this process: 55.
int DeleteFile(std::string_view dosPath);  // KILL; wildcards allowed, 53 when nothing matches
int RenameFile(std::string_view from, std::string_view to);  // NAME; 58 when `to` exists
int MakeDir(std::string_view dosPath);                       // MKDIR; 75 when it exists
int RemoveDir(std::string_view dosPath);                     // RMDIR
bool FileExists(std::string_view dosPath);                   // a plain file (not a directory)
bool DirectoryExists(std::string_view dosPath);

int GetAttributes(std::string_view dosPath, uint8_t& attributes);
int SetAttributes(std::string_view dosPath, uint8_t attributes);
int GetFileDateTime(std::string_view dosPath, uint16_t& date, uint16_t& time);
int SetFileDateTime(std::string_view dosPath, uint16_t date, uint16_t time);

// Copies a file in chunks of chunkSize bytes (0 = 4096), creating or replacing the destination,
// and gives it the source's date and time. The copy is written to a hidden file beside the
// destination, flushed, and put in the destination's place at once, so that a copy that fails
// (disk full 61, ...) or is killed at any moment leaves the old destination whole (or none, when
// there was none); what a killed copy left aside goes at the next copy into that directory. A
// destination that is the source itself, a directory or a read-only file is refused (75), as is
// one held open elsewhere (75, sharing violation; 55 when open in this process); a replaced
// record-manager file loses the old contents' side files with them. stage: 1 the source could not
// be opened, 2 it was (done, or the destination failed). Returns 0 or the run-time error number;
// LastDosError tells the DOS error.
int CopyFile(std::string_view source, std::string_view destination, size_t chunkSize = 0,
             int* stage = nullptr);

// New contents of a host file, made aside and put in the file's place at once: Begin makes a
// hidden file (its name is no DOS name) in the target's directory, the caller fills it (through
// fd(), or by its host path), and Commit flushes it and renames it over the target, unless
// another process holds the target open (75, sharing violation). A replaced record-manager file
// loses the old contents' journals with them, in two steps that the next opener finishes should
// the process be killed between them (TakeInUseLock). What is not committed is removed when the
// object goes; what a killed process left is removed by the next Begin in that directory. Each
// call answers 0 or a run-time error number.
class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();
  // old: the file being replaced, whose owner and permissions the new contents take (null: a
  // new file, with the permissions a new file gets).
  int Begin(const std::string& dir, const struct stat* old);
  int Write(const char* data, size_t length);
  int SetModified(const struct timespec& when);
  // replace false: a target that exists by then is kept and 58 answered.
  int Commit(const std::string& target, bool replace = true);
  void Discard();
  // Forgets the file without removing it (a forked child's copy of its parent's).
  void Release();
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// ---- Open files (BASIC file numbers 1 to 255) --------------------------------------------------
enum FileMode : int {
  kModeInput = 1,
  kModeOutput = 2,
  kModeRandom = 4,
  kModeAppend = 8,
  kModeBinary = 32,
};
enum class Access { kDefault, kRead, kWrite, kReadWrite };
enum class Share { kCompatible, kDenyNone, kDenyWrite, kDenyRead, kDenyAll };

int FreeFile();  // lowest free file number; 0 when none (too many files)

// OPEN name FOR mode ACCESS access share AS #number LEN = recordLength. recordLength 0 or -1 means
// the default (128 for random files). Input needs an existing file (53); output truncates;
// append and binary and random create a missing file. Sharing conflicts give 75 (DOS error 32).
// Default access: input read, output and append write, random and binary read and write, or
// read alone when the file or drive is read-only. Compatibility mode shares like deny none.
// Writing to a read-only file: 75; on a read-only drive: 70. A file already open here cannot be
// opened again for output or append (55). The name "NUL" is the null device.
// Output to an existing file writes it anew as a Replacement: other programs see the old file
// until it is closed, or the program ends or chains, and then the new one whole; a program killed
// before leaves the old file as it was. Once a write to the new contents has failed (61, a full
// disk), they are given up instead and the old file stays: Close answers that write's error, and
// neither the program's end nor a chain (which does not hand the number over) puts them in place.
// Output to a file another process holds open: 75. Append to a record-manager file that an open
// holds (anywhere): 75 with the sharing violation.
int Open(int fileNumber, std::string_view dosPath, int mode, Access access = Access::kDefault,
         Share share = Share::kCompatible, int recordLength = 0);
int Close(int fileNumber);  // 52 when not open
void CloseAll();            // RESET / CLOSE without numbers

bool IsOpen(int fileNumber);
// The name, mode and record length a file number was opened with (52 when not open).
int FileInfo(int fileNumber, std::string& dosPath, int& mode, int& recordLength);

// Text files: lines end with CR LF on output; input accepts CR LF and LF; Ctrl-Z ends a file.
int ReadLine(int fileNumber, std::string& line);       // LINE INPUT #; 62 at the end
int WriteText(int fileNumber, std::string_view text);  // PRINT #; text without a line end
int WriteLine(int fileNumber, std::string_view text);  // PRINT #; text and CR LF
bool AtEnd(int fileNumber);                            // EOF()

// Random files: record numbers from 1; 0 means the record after the last one read or written.
// A read past the end leaves the buffer unchanged and returns 0; buffer length = record length.
int GetRecord(int fileNumber, long recordNumber, std::string& buffer);
int PutRecord(int fileNumber, long recordNumber, std::string_view buffer);

// Binary files: positions from 1; 0 means the current position. A read past the end fills only
// what the file holds, leaves the rest of the buffer unchanged and returns 0 (as BASIC's GET).
int GetBytes(int fileNumber, long position, char* buffer, size_t length,
             size_t* bytesRead = nullptr);
int PutBytes(int fileNumber, long position, const char* buffer, size_t length);

int Seek(int fileNumber, long position);       // SEEK #n, position (record or byte, from 1)
int Position(int fileNumber, long& position);  // SEEK(n): next record or byte position
int Length(int fileNumber, long& length);      // LOF(n) in bytes
int Truncate(int fileNumber, long length);     // set the file's length (DOS write of 0 bytes)
int Flush(int fileNumber);

// Byte locks (LOCK / UNLOCK) over byte offsets from 0, across processes; 75 on a conflict.
int LockRange(int fileNumber, long offset, long length);
int UnlockRange(int fileNumber, long offset, long length);

// ---- Environment and machine answers ---------------------------------------------------------
std::string GetEnv(std::string_view name);  // ENVIRON$; empty when unset
bool EnvSet(std::string_view name);
int DosVersion();  // major x 100 + minor: 622 unless TB_DOSVER says
// IOCTL 4409h: the device attribute word of a block device (drive 0 = default, 1 = A); bit 12
// (4096) is set for a remote drive. Returns 0 or a DOS error number (15 invalid drive).
int IoctlDeviceAttributes(int drive, uint16_t& attributes);
// IOCTL 440Ch display lines: the console's row count (25, 43 or 50). The console registers the
// provider; without one the answer is TB_ROWS (43 or 50), else 25.
int DisplayLines();
void SetDisplayLinesProvider(int (*provider)());

// Forgets the current drive and directories (taken afresh from the host directory at the next
// call) and closes every file: the state of a program that has just started. For tests.
void ResetProcessState();

// ---- Program end ------------------------------------------------------------------------------
// Hooks run, last registered first, before the process ends by Terminate, by a normal return from
// main, or is replaced by another program (chain): the record manager commits its pending group,
// the console restores the terminal.
void OnTerminate(void (*hook)());
void RunTerminateHooks();  // runs each hook once; later calls do nothing
// Re-arms the hooks after RunTerminateHooks, so that they run again at the next end: the program
// execution service calls it when replacing the program failed after the hooks had run.
void ResetTerminateHooks();
[[noreturn]] void Terminate(int exitCode);  // DOS function 4Ch

// ---- Hand-over of the open-file table across a chain -------------------------------------------
// The program execution service writes this into the chain's hand-over and gives it back to the
// next program, which reopens each file by name, mode and position on first use.
std::string ExportOpenFiles();
void ImportOpenFiles(std::string_view exported);

}  // namespace dos
