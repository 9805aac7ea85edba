// YKC table files: the read-only tables of valid YKC codes (tax-return line codes) of each family
// product, the table letter by entity type or product, and the open, close and reads.
//
// A table is TableDir + "QX" + letter + "TABLE.BTV", 128-byte records keyed (key 1, 7 bytes at
// offset 4) by "T", a second letter ("A" for the YKC records) and the YKC. The in-memory record
// is the file record itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "entitydata/DataFile.h"

inline constexpr int16_t kYkcRecordLength = 128;
using YkcTableRecord = std::string;  // 128 bytes

namespace YkcRec {
inline constexpr RecordField RecordType{4, 1};  // "T"
inline constexpr RecordField SecondLetter{5, 1};
inline constexpr RecordField Ykc{6, 5};
inline constexpr RecordField Key{4, 7};
inline constexpr RecordField Description{11, 35};
}  // namespace YkcRec

// A record to read by: "T", the second letter and the YKC.
YkcTableRecord NewYkcTableRecord(std::string_view secondLetter, std::string_view ykc);

// The table letter of an entity type (the misc record's offset 33): NQ C, RJ F, QH P, JH S, JV M,
// HN T, any other code its second character. The callers' rule.
std::string YkcTableLetter(std::string_view entityType);
// The table's file name for a letter: TableDir + "QX" + letter + "TABLE.BTV".
std::string YkcTableName(std::string_view letter);
// The name OpenCloseYkcTable gives an empty file name, by the product code (field 18): NQ C,
// RJ F, QH P, JH S, JV T, HN I, any other product no letter.
std::string DefaultYkcTableName();

// close 0 opens (an empty fileName is first filled by DefaultYkcTableName) with the key number
// mode (callers pass -2, read-only) into slot; any other close value closes slot and sets it to 0.
int16_t OpenCloseYkcTable(int mode, int16_t& slot, std::string& fileName, int close);
// Reads by relation (any of "=", "+", ">=", "<", ">", "<=", "-"); byte 4 of the record becomes
// "T" first. keyOnly "K" reads the key only: the record's bytes 4-10 get the key found and the
// rest is left as it was; otherwise lockMode 1 adds the wait lock, 2 the no-wait lock. For
// relations other than "+" and "-" the key is bytes 4-10 of the record.
int16_t ReadYkcTableRecord(int16_t slot, YkcTableRecord& record, std::string_view relation,
                           int lockMode, std::string_view keyOnly);
