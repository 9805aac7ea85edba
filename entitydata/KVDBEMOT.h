// The entity master file, write side: creating an entity's file with its first records, and the
// inserts or updates of each record kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "entitydata/KVDBEMIN.h"

// Creates directory + "KV" + entityId + ".MST" and writes the header record, the misc record
// (this workstation's WSID and operator initials as the in-use mark, packed zero totals) and the
// name record (federal id "000000000"). An existing file gives 19059 and is left untouched; a
// name longer than 30 characters is refused (kDataFileNameTooLong). A step that fails after the
// file was made removes the file again, so that no half-made entity is left. The result is the
// status of the first failing step, else of the close.
int16_t CreateEntityFile(std::string_view directory, std::string_view entityId);

// Insert or update of a special record from the caller's record (read first with a wait lock):
//   VO the address fields;
//   MP offsets 21-63 (type, pending code, rounding, in-use mark, tax-data flag, alt-code set):
//      bytes 64-115 are never taken from the caller: an update keeps the file's, an insert
//      writes packed zero totals and zero bytes;
//   NP the name lines, the fields at 81, 82, 95 and the federal id; bytes 96-106 are always
//      written as zero bytes.
// A lookup failing with anything but 19004 or 19009 is returned before anything is written.
int16_t PutEntityVO(DataFileHandle& handle, const AddressRecord& record);
int16_t PutEntityMP(DataFileHandle& handle, const MiscRecord& record);
int16_t PutEntityNP(DataFileHandle& handle, const NameRecord& record);

// Legs (A), entry headers (B) and accounts (C): the record with its own key is updated when the
// file has it (keeping the file's record id; for legs, the first leg of that key), else inserted
// with a new id; the record's bytes are written as they are.
int16_t PutEntityRecA(DataFileHandle& handle, const EntryLegRecord& record);
int16_t PutEntityRecB(DataFileHandle& handle, const EntryHeaderRecord& record);
int16_t PutEntityRecC(DataFileHandle& handle, const AccountRecord& record);
