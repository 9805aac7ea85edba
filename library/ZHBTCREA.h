// Record manager file creation, statistics and cloning: the builders of the create layout, the
// create and statistics calls, the copy of an open file's layout into a new empty file, and the
// shape of the keyed data files (entity master, alt-code sets, YKC maps, report lists).
//
// Create layout: a 16-byte file specification, then one 16-byte key specification per key
// segment; integers 16-bit little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/RecordBytes.h"

// ---- The create layout -------------------------------------------------------------------------
inline constexpr std::size_t kSpecLength = 16;
// File specification offsets.
inline constexpr std::size_t kSpecRecordLength = 0;
inline constexpr std::size_t kSpecPageSize = 2;
inline constexpr std::size_t kSpecIndexCount = 4;
inline constexpr std::size_t kSpecFileFlags = 10;
// Key specification offsets.
inline constexpr std::size_t kKeySpecPosition = 0;
inline constexpr std::size_t kKeySpecLength = 2;
inline constexpr std::size_t kKeySpecFlags = 4;
inline constexpr std::size_t kKeySpecType = 10;

inline constexpr int16_t kFileFlagsBase = 8;
inline constexpr int16_t kFileFlagVariable = 1;
inline constexpr int16_t kKeyFlagDuplicates = 1;
inline constexpr int16_t kKeyFlagModifiable = 2;
inline constexpr int16_t kKeyFlagSegmented = 16;
inline constexpr int16_t kKeyFlagExtendedType = 256;
inline constexpr int16_t kKeyTypeAutoIncrement = 15;

// The file specification: record length, page size (the smallest multiple of 512 not below
// 8 x segmentCount + recordLength + 6, + 4 for variable-length records), index count (keyCount,
// + 1 with the autoincrement key), flags 8 (+ 1 variable length). With autoKey 1 the 4-byte
// autoincrement key at position 1 follows (32 bytes in all). autoKey and variableLength count
// only when 1.
std::string BtrieveFileSpec(int16_t recordLength, int16_t keyCount, int16_t segmentCount,
                            int16_t autoKey, int16_t variableLength);
// One key segment: position (1-based), length, flags (+1 duplicates, +2 modifiable, +16
// segmented, +256 when an extended type is given), extended type at offset 10. duplicates,
// modifiable and segmented count only when 1; extendedType 0 = none.
std::string BtrieveKeySpec(int16_t position, int16_t length, int16_t duplicates, int16_t modifiable,
                           int16_t extendedType, int16_t segmented);

// ---- Create, statistics, clone ------------------------------------------------------------------
// Creates fileName from spec. An existing file: 19059 when keep is nonzero (the file is left as
// it was), otherwise it is deleted first. Returns 0, 19000 + the record manager's status, or the
// run-time error number of a failing existence test or deletion.
int16_t CreateBtrieveFile(std::string_view fileName, std::string_view spec, int16_t keep);
// The statistics of the open file of slot into buffer (the caller's 80 bytes: the create layout
// with the record count at offset 6).
int16_t BtrieveStat(int16_t slot, std::string& buffer);
// A new empty file newName (replacing one of that name) with the layout of the open file of
// slot; the statistics failure when slot is not open (19003), and then nothing is created.
int16_t CloneBtrieveFile(int16_t slot, std::string_view newName);

// ---- The keyed data file ------------------------------------------------------------------------
// Fixed-length records; key 0 the 4-byte autoincrement record id in bytes 0-3; key 1 the 17
// bytes from byte 4 (2-character record kind, 15-character id), duplicates allowed, modifiable.
// Every data access uses key 1; a record is inserted with id 0 (the record manager gives the
// next id) and an update keeps the id read.
namespace KeyedDataFile {
inline constexpr std::size_t kIdOffset = 0;
inline constexpr std::size_t kIdLength = 4;
inline constexpr std::size_t kKeyOffset = 4;
inline constexpr std::size_t kKeyLength = 17;
inline constexpr int kDataKey = 1;
// BtrieveFileSpec(recordLength, 1, 0, 1, 0) + BtrieveKeySpec(5, 17, 1, 1, 0, 0).
std::string Spec(int16_t recordLength);
int16_t Create(std::string_view fileName, int16_t recordLength, int16_t keep);
int32_t RecordId(std::string_view record);
}  // namespace KeyedDataFile
