// YKC map files, read side: the records, open and close, and the reads.
//
// A map is a keyed file KN<map name>.MAP of 51-byte records whose full name the caller puts in
// the handle: one description record (key of 17 bytes of value 1) and "KF" entries, each keyed by
// the client's account code (translate key) and giving its YKC and alt code. The in-memory
// records are the file records themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "entitydata/DataFile.h"

inline constexpr int16_t kMapRecordLength = 51;
using MapDescRecord = std::string;   // 51 bytes
using MapEntryRecord = std::string;  // 51 bytes

inline constexpr const char* kMapEntryKind = "KF";

namespace MapRec {
inline constexpr RecordField Description{21, 30};  // description record
inline constexpr RecordField Kind{4, 2};           // entries: "KF"
inline constexpr RecordField TranslateKey{6, 15};
inline constexpr RecordField Ykc{21, 5};
inline constexpr RecordField AltCode{26, 3};
inline constexpr RecordField Filler{29, 22};  // blanks
}  // namespace MapRec

// An entry record: zero id, kind "KF", the translate key, YKC and alt code, blanks after them.
MapEntryRecord NewMapEntry(std::string_view translateKey, std::string_view ykc,
                           std::string_view altCode);

// Op 0 or 200 opens (key number mode), op 1 closes the file named in the handle. A name longer
// than 30 characters is refused.
int16_t OpenCloseMap(int op, DataFileHandle& handle, int mode);
// The description record, read with a wait lock; on success the record is the file's.
int16_t GetMapDesc(DataFileHandle& handle, MapDescRecord& record);
// An entry by relation and lock mode; for relations other than "+" and "-" the key is the
// record's kind and translate key. On success the record is the file's.
int16_t GetMapEntry(DataFileHandle& handle, MapEntryRecord& record, std::string_view relation,
                    int lockMode);
