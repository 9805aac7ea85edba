// Automatic report list files, read side: the record, open and close, and the reads.
//
// A list is a keyed file KW<list name>.ATO in the shared data directory, of 62-byte "PA" records,
// one a report, keyed by the report number (three digits) and twelve blanks, which also sets the
// print order. The in-memory record is the file record itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "entitydata/DataFile.h"

inline constexpr int16_t kAutoReportRecordLength = 62;
using AutoReportRecord = std::string;  // 62 bytes

inline constexpr const char* kAutoReportKind = "PA";

namespace AutoReportRec {
inline constexpr RecordField Kind{4, 2};
inline constexpr RecordField LineId{6, 15};  // report number, 3 digits zero-filled, 12 blanks
inline constexpr RecordField ReportType{21, 2};
inline constexpr RecordField Sort{23, 1};
inline constexpr RecordField Period{24, 1};
inline constexpr RecordField Detail{25, 1};
inline constexpr RecordField RangeBegin{26, 15};
inline constexpr RecordField RangeEnd{41, 15};
inline constexpr RecordField ZeroBalances{56, 1};
inline constexpr RecordField Copies{57, 2};     // right-aligned
inline constexpr RecordField PrintMark{59, 1};  // "P"
inline constexpr RecordField Byte60{60, 1};     // not written by the suite
inline constexpr RecordField Byte61{61, 1};     // "0" on insert, kept on update
}  // namespace AutoReportRec

// A record of the list: zero id, kind "PA" and the line id of the report number ("7" -> "007").
AutoReportRecord NewAutoReportRecord(int reportNumber);

// A non-empty fileName is stored in the handle first (a name longer than 30 characters is
// refused); then op 0 or 200 opens (key number mode), op 1 closes.
int16_t OpenCloseAutoReportFile(int op, DataFileHandle& handle, std::string_view fileName,
                                int mode);
// A get operation of the record manager (5 equal, 6 next, 7 previous, 8 greater, 9 greater or
// equal, 10 less, 11 less or equal, 12 first, 13 last) with lock mode 1 (+100) or 2 (+200); the
// key is the record's kind and line id. The record manager fills the caller's record.
int16_t ReadAutoReportRecord(DataFileHandle& handle, AutoReportRecord& record, int op,
                             int lockMode);
