// Alternate-code set files, read side: the record, open and close, and the reads.
//
// A set is a keyed file KF<set id>.ALT of 72-byte records whose full name the caller puts in the
// handle: one "HA" header and "LA" lines, each keyed by kind, code A (a YKC), code B and code C
// (the alt code) and two blanks. The in-memory record is the file record itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "entitydata/DataFile.h"

inline constexpr int16_t kAltRecordLength = 72;
inline constexpr int16_t kAltLongLength = 120;
using AltCodeRecord = std::string;  // 72 bytes

namespace AltRec {
inline constexpr RecordField Kind{4, 2};  // "HA" header, "LA" line
inline constexpr RecordField CodeA{6, 5};
inline constexpr RecordField CodeB{11, 5};
inline constexpr RecordField CodeC{16, 3};
inline constexpr RecordField LookupKey{4, 15};  // kind + code A + code B + code C
inline constexpr RecordField KeyBlanks{19, 2};
inline constexpr RecordField Description{21, 50};
inline constexpr RecordField Flag{71, 1};  // "0" in the header
}  // namespace AltRec

inline constexpr const char* kAltHeaderKind = "HA";
inline constexpr const char* kAltLineKind = "LA";

// A line record of 72 bytes: zero id, the key fields, description and flag.
AltCodeRecord NewAltCodeRecord(std::string_view kind, std::string_view codeA,
                               std::string_view codeB, std::string_view codeC,
                               std::string_view description, std::string_view flag);

// Op 0 or 200 opens (key number mode, e.g. -4 exclusive to see that nobody uses the set), op 1
// closes the file named in the handle. A name longer than 30 characters is refused.
int16_t OpenCloseAltFile(int op, DataFileHandle& handle, int mode);
// Reads by relation and lock mode; for relations other than "+" and "-" the key is the record's
// kind and codes. On success the record is the file's. The long form reads with a 120-byte buffer.
int16_t GetAltCode(DataFileHandle& handle, AltCodeRecord& record, std::string_view relation,
                   int lockMode);
int16_t GetAltCodeLong(DataFileHandle& handle, AltCodeRecord& record, std::string_view relation,
                       int lockMode);
