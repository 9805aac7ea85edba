// The record manager of the host layer: one in-process entry point with the record manager's call
// shape, keyed files kept as one SQLite database each.
//
// The call:
//
//   int status = btr::Call(operation, positionBlock, data, dataCapacity, dataLength, key,
//                          keyNumber);
//
//   operation      the record manager's operation number, plus 50 for the key-only form of a get
//                  and plus 100 (wait) or 200 (no wait) for a single-record lock on a read.
//   positionBlock  the 128 bytes the caller keeps for one open file (kPositionBlockSize). An
//                  open fills it; every later call on that file passes it back. It describes
//                  itself (file name, open mode, position), so a position block handed to another
//                  program by a chain still works there: the file is reopened on first use.
//   data           the data buffer; dataCapacity is its real size in bytes. Nothing is ever
//                  read or written beyond min(dataLength, dataCapacity).
//   dataLength     in: the length the caller offers (a record to insert or update, or the room
//                  for one to read); out: the length the manager returned. A read into a buffer
//                  shorter than the record returns what fits with status 22; a longer buffer
//                  gets the record's own length back.
//   key            the key buffer. Reads take a key value from its first bytes (the key's
//                  length) and every get writes the record's key value there; its size never
//                  changes, and one shorter than the key answers 21. For open and create it holds
//                  the file name, ended by a blank, a NUL or the end of the text (a host path:
//                  by a NUL or the end, trailing blanks dropped).
//   keyNumber      the key (index) number; for an open, the open mode; for a create, -1 to
//                  refuse an existing file (59) or 0 to replace it.
//
// The status is the record manager's number (Status below); 0 is success.
//
// File names are DOS names ("C:\TB\KVFSNM01.BTV", "..\DATA\KV1.MST"), resolved through the DOS
// layer, unless a tool has switched the process to host paths (SetNameMode). The database lives at
// the host path of the name; its side files are that path plus "-wal", "-shm", "-journal" and
// "-lck" (dos::kSideFileSuffixes), which the DOS layer hides and deletes and renames along.
//
// Journal: a file keeps SQLite's write-ahead log, whose shared-memory index serves the processes
// of one host; on a drive marked remote or a directory on a network file system (NFS, SMB/CIFS,
// FUSE mounts ...) it keeps a rollback journal with the file system's byte locks instead, sound
// across hosts wherever those locks are. Every other promise below holds for both. An open that
// would keep one journal is refused (85) while another process holds the file with the other.
//
// Durability by open mode: normal (0) and exclusive (-4) opens commit every operation (synchronous
// NORMAL); verify (-3) at synchronous FULL; accelerated (-1) groups the process's
// consecutive writes to a file into one transaction, committed at the latest 50 ms after it began
// (by a timer), by CommitPending, and at close, reset and program end. A killed process leaves
// every file as it was before or after each operation (an accelerated group is lost or kept
// whole). Read-only (-2) opens cannot write (46).
//
// Across processes: an exclusive open keeps every other open out and is kept out by them (85;
// other position blocks of the same process too); a read-only open is refused (85) while another
// process has the file open for writing, so that it works as an in-use test; a record locked by
// another position block answers 84 to a no-wait lock, an update or a delete, and a wait lock
// waits for it; a record lock ends with the next operation on its position block, close, reset or
// the process's end. A writer that meets another process's transaction waits for it (85 after
// 5 seconds). Opening for writing looks the whole file over: a damaged file answers 42, while a
// read-only open works and steps over damaged pages answer 2 and go on. A file that is not a
// record-manager file answers 30. A file whose read-only attribute is set opens in every mode and
// answers 46 to every write; create does not replace it (25). A new file is made aside and put in
// place whole, so no open ever meets it half made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace btr {

inline constexpr std::size_t kPositionBlockSize = 128;

// ---- Operations ----------------------------------------------------------------------------
enum Operation : int {
  kOpOpen = 0,
  kOpClose = 1,
  kOpInsert = 2,
  kOpUpdate = 3,
  kOpDelete = 4,
  kOpGetEqual = 5,
  kOpGetNext = 6,
  kOpGetPrevious = 7,
  kOpGetGreater = 8,
  kOpGetGreaterOrEqual = 9,
  kOpGetLess = 10,
  kOpGetLessOrEqual = 11,
  kOpGetFirst = 12,
  kOpGetLast = 13,
  kOpCreate = 14,
  kOpStat = 15,
  kOpGetPosition = 22,  // data: the current record's 4-byte position
  kOpGetDirect = 23,    // data in: a 4-byte position; out: that record; key number: the key to
                        // position on for following get next / get previous
  kOpStepNext = 24,     // steps go in physical order and take no key
  kOpReset = 28,        // closes every file of the process and releases every lock
  kOpStepFirst = 33,
  kOpStepLast = 34,
  kOpStepPrevious = 35,
};
inline constexpr int kKeyOnlyBias = 50;      // gets 5 to 13: key only, no data returned
inline constexpr int kLockWaitBias = 100;    // reads: lock the record, waiting for it
inline constexpr int kLockNoWaitBias = 200;  // reads: lock the record, 84 when held elsewhere

// ---- Open modes (the key number of an open) --------------------------------------------------
enum OpenMode : int {
  kModeNormal = 0,
  kModeAccelerated = -1,
  kModeReadOnly = -2,
  kModeVerify = -3,
  kModeExclusive = -4,
};

// ---- Statuses ----------------------------------------------------------------------------------
enum Status : int {
  kOk = 0,
  kInvalidOperation = 1,
  kIoError = 2,  // also a damaged page met by an operation
  kNotOpen = 3,
  kKeyNotFound = 4,
  kDuplicateKey = 5,
  kInvalidKeyNumber = 6,
  kInvalidPositioning = 8,  // no current record for update, delete, get position, get next
  kEndOfFile = 9,
  kKeyNotModifiable = 10,
  kInvalidFileName = 11,
  kFileNotFound = 12,
  kDiskFull = 18,
  kManagerInactive = 20,  // never answered: the manager is built in
  kKeyBufferTooShort = 21,
  kDataBufferTooShort = 22,
  kPageSizeError = 24,
  kCreateError = 25,  // also: the directory does not exist
  kKeyCountError = 26,
  kKeyPositionError = 27,
  kRecordLengthError = 28,
  kKeyLengthError = 29,  // also an unsupported key type or flag
  kNotRecordManagerFile = 30,
  kFileDamaged = 42,  // an open for writing met a damaged file; a read-only open still works
  kInvalidRecordAddress = 43,
  kAccessDenied = 46,  // a write through a read-only open
  kFileExists = 59,
  kRecordLocked = 84,
  kFileLocked = 85,
  kPermissionError = 94,  // the host refuses access to the file
};

// ---- Create layout (the data buffer of create, returned by stat) --------------------------------
// File specification, 16 bytes, integers 16-bit little-endian: 0 record length (the fixed part of
// a variable-length record), 2 page size (a multiple of 512 up to 4096), 4 number of keys, 6 four
// bytes the create ignores and stat fills with the record count, 10 file flags, 12 four bytes.
// Then 16 bytes per key segment: 0 position (from 1), 2 length, 4 key flags, 6 four bytes,
// 10 extended key type, 11 five bytes. Stat returns the create layout byte for byte (with the
// record count at 6), so creating from it gives an identical empty file.
inline constexpr std::size_t kSpecSize = 16;
inline constexpr uint16_t kFileVariableLength = 1;  // file flag; others are kept, not acted on

enum KeyFlag : uint16_t {
  kKeyDuplicates = 1,
  kKeyModifiable = 2,
  kKeyBinary = 4,       // without an extended type: unsigned binary
  kKeySegmented = 16,   // another segment of this key follows
  kKeyDescending = 64,  // the segment orders high to low
  kKeyExtendedType = 256,
};
enum KeyType : uint8_t {
  kTypeString = 0,          // unsigned bytes
  kTypeInteger = 1,         // signed little-endian, length 1, 2, 4 or 8
  kTypeUnsigned = 14,       // unsigned little-endian binary, length 1 to 8
  kTypeAutoIncrement = 15,  // signed little-endian, length 2, 4 or 8; an insert of 0 gets the
                            // next value (written back into the caller's data buffer)
};

// ---- The call ----------------------------------------------------------------------------------
int Call(int operation, std::string& positionBlock, void* data, std::size_t dataCapacity,
         uint16_t& dataLength, std::string& key, int keyNumber);

// The same with a text as data buffer (its size is the capacity).
inline int Call(int operation, std::string& positionBlock, std::string& data, uint16_t& dataLength,
                std::string& key, int keyNumber) {
  return Call(operation, positionBlock, data.data(), data.size(), dataLength, key, keyNumber);
}

// ---- Hooks -------------------------------------------------------------------------------------
// Commits every accelerated group of this process now. The console calls it before the program
// waits for a key; the manager registers it (with closing every file) to run at program end and
// before a chain (dos::OnTerminate).
void CommitPending();

// How file names in the key buffer of open and create are read: DOS names (the suite, the default)
// or host paths (the maintenance tool btutil, which builds files at build time).
enum class NameMode { kDos, kHost };
void SetNameMode(NameMode mode);

}  // namespace btr
