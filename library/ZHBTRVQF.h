// The record manager call wrapper: the one function through which the suite reaches the record
// manager, with the program's table of open files, the open-mode choice, the retry while a file
// is locked, the last failure and the trace lines; and the remote-drive test.
//
// Slots 1 to 20 each hold one open file (Common().btrieve, so the table travels with a chain);
// slot 0 is the scratch slot of create, reset and every call made with slot 0. A caller keeps
// only the slot number: 0 before an open, the slot number after it, 0 again after the close.
//
// Statuses: 0, or 19000 + the record manager's status (19003 not open, 19004 key not found,
// 19009 end of file, 19012 file not found, 19022 data buffer too short, 19059 file exists,
// 19085 file locked, 19086 every slot in use ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/btrieve/btrieve.h"  // operations, open modes and key flags

// Statuses the suite tests by number.
inline constexpr int16_t kBtrStatusBase = 19000;
enum BtrieveStatus : int16_t {
  kBtrNotOpen = 19003,
  kBtrKeyNotFound = 19004,
  kBtrEndOfFile = 19009,
  kBtrFileNotFound = 19012,
  kBtrDataBufferTooShort = 19022,
  kBtrCreateError = 19025,
  kBtrFileExists = 19059,
  kBtrFileLocked = 19085,
  kBtrFileTableFull = 19086,  // an open while all 20 slots are in use
  kBtrPermissionError = 19094,
};

// Open modes are the record manager's (btr::kModeNormal 0, kModeAccelerated -1, kModeReadOnly
// -2, kModeVerify -3, kModeExclusive -4), and one of the wrapper's own:
inline constexpr int kBtrModeNormalAsked = -10;  // mode 0 without the automatic choice

inline constexpr int kBtrSlots = 20;
inline constexpr int kBtrLockRetries = 100;  // calls in all while the file is locked (85)

// Calls the record manager.
//   op          operation (0 or 200 open, 1 close, 28 reset, gets with +50 key only and +100 /
//               +200 record locks ...).
//   slot        an open: 0 on entry (a nonzero slot counts as open already: no call, status 0),
//               the slot number on return. An open of a name that a slot already holds, exactly
//               as given (case, directory, trailing blank), returns that slot without a second
//               open. Other operations: the slot of the open file. Set to 0 when a close is done
//               (also a failing one), when an open fails and after any call made with slot 0.
//   data        the data buffer with its real size; nothing beyond it is read or written.
//   dataLength  length in, the length the record manager returned out.
//   key         key buffer; for an open the file name followed by a blank.
//   keyNumber   key number; for an open the open mode. Mode 0 on a file outside the table and
//               system directories is chosen by drive and BIO: accelerated (-1) on a local drive,
//               normal on a remote one; then BIO "V" verify (-3), "A" accelerated, "R" or "RR"
//               normal. An explicit -1 becomes 0 under BIO "RR"; -10 is passed as 0.
// A status 85 (locked) is retried at once, kBtrLockRetries calls in all. A failure is kept as
// the last failure (status and the slot's name) for the exception screen. At trace level 19000
// and above each call shows "Btv(status):op mode`key' slot name" on the message line (19002
// stops at failing calls other than 19022); levels -1999 to -1990 show a timing line.
// An open while all 20 slots are in use fails with 19086 and opens nothing.
int16_t BtrieveFar(int op, int16_t& slot, void* data, std::size_t dataCapacity, int16_t& dataLength,
                   std::string& key, int keyNumber);
// The same with a text as the data buffer (its size is the capacity).
int16_t BtrieveFar(int op, int16_t& slot, std::string& data, int16_t& dataLength, std::string& key,
                   int keyNumber);

// Nonzero for a remote (network) drive: drive 0 the default drive, 1 A, 2 B ... With BIO exactly
// "R" always 1; otherwise bit 12 of the DOS device attribute word (4096), 0 when DOS refuses.
int16_t IsRemoteDrive(int16_t drive);

// The read operation of a key relation ("=", "<", ">", "<=", ">=", "+" next, "-" previous) plus
// the lock bias of lockMode (1 wait: +100, 2 no wait: +200, else 0); -1 for another relation.
int KeyRelationOp(std::string_view relation, int lockMode);

// The last failing call: its status (0 when none yet) and the name its slot held.
int16_t BtrieveLastStatus();
std::string BtrieveLastFileName();

// For tests: called after every call of the record manager itself (each retry counts) with the
// operation, the key number or open mode passed and the record manager's status; null = none.
using BtrieveCallObserver = void (*)(int op, int keyNumber, int status);
void SetBtrieveCallObserver(BtrieveCallObserver observer);
