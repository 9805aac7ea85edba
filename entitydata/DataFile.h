// What every entity data module shares: the handle of a keyed data file, the one helper through
// which the bytes of a record are read and written, and the record-manager calls of the modules.
//
// Records are byte buffers (std::string) of the file's record length; each field is named by
// its 0-based offset and width (RecordField), read with FieldText and written with SetFieldText.
// Every routine returns 0 or a status: 19000 + the record manager's status (library/ZHBTRVQF.h)
// or a run-time error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/RecordBytes.h"

// Fields of every keyed data file: key 0 the record id, key 1 the kind and id that follow it.
namespace KeyedRec {
inline constexpr RecordField Id{0, 4};    // the record manager's auto-increment value
inline constexpr RecordField Key{4, 17};  // key 1
inline constexpr RecordField Kind{4, 2};  // record kind, the first two bytes of key 1
inline constexpr RecordField KeyId{6, 15};
}  // namespace KeyedRec

// The key of 17 bytes of value 1 that description and header records carry.
std::string HeaderKey();
// kind + id, blank-padded (or cut) to the 17 bytes of key 1.
std::string KindKey(std::string_view kind, std::string_view id);

// ---- The handle
// -------------------------------------------------------------------------------------
inline constexpr std::size_t kHandleNameWidth = 30;
// A name longer than the handle holds; refused rather than cut, so that no other file is reached.
inline constexpr int16_t kDataFileNameTooLong = 64;  // the run time's "Bad file name"

// The caller's handle of one keyed data file: slot (0 = not open; filled by an open, cleared by
// a close) and the file name, 30 characters blank-padded.
struct DataFileHandle {
  int16_t slot = 0;
  std::string name = std::string(kHandleNameWidth, ' ');
};

// Stores name in the handle; a name longer than 30 characters is refused with
// kDataFileNameTooLong and leaves the handle as it was.
int16_t SetHandleName(DataFileHandle& handle, std::string_view name);
// The handle's name without its trailing blanks.
std::string HandleName(const DataFileHandle& handle);

// ---- Record-manager calls of the modules
// --------------------------------------------------------- 19004 key not found or 19009 end of
// file: the record is not there.
bool RecordMissing(int16_t status);

// Opens (op 0 or 200) or closes (op 1) the file named in the handle: key buffer the 30-character
// name field and one blank, the data length given, key number mode (an open mode). A name longer
// than 30 characters is refused (kDataFileNameTooLong) without a call.
int16_t OpenCloseDataFile(int op, DataFileHandle& handle, int mode, int16_t dataLength);
// A read of key 1 into buffer (its size is the capacity, dataLength the length offered).
int16_t ReadDataRecord(DataFileHandle& handle, int op, std::string& key, std::string& buffer,
                       int16_t dataLength);
// An insert (2), update (3) or delete (4) of record through key 1, data length its size.
int16_t WriteDataRecord(DataFileHandle& handle, int op, std::string& record);
// Creates a keyed data file of recordLength-byte records (key 1: 17 bytes at position 5,
// duplicates, modifiable) in keep mode: an existing file gives 19059 and is left as it was. A name
// longer than 30 characters is refused (kDataFileNameTooLong).
int16_t CreateDataFile(std::string_view name, int16_t recordLength);
// The get operation of a relation text with the lock bias; 19001 (invalid operation) comes back
// in status for a relation that is none of "=", "<", ">", "<=", ">=", "+", "-".
int RelationOp(std::string_view relation, int lockMode, int16_t& status);
