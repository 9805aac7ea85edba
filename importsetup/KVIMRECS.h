// The import options and import format records: their fixed layouts, the position cells, and the
// reading and writing of the options file and of the format files' slots.
//
// Both records are byte buffers (std::string) addressed by named fields (RecordField) through
// FieldText and SetFieldText. The options record is the whole options file (85 bytes, no line
// end); a format file holds up to three 172-byte format slots, one for each import kind:
// chart of accounts at offset 0, adjusting entries at 172, YKC map at 344.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/RecordBytes.h"

inline constexpr char kRadioSelected = '\x04';  // a selected radio button
inline constexpr char kOptionChecked = 'X';     // a checked option

// Import kinds as the set-up's command line names them, and the import codes of the records.
inline constexpr char kKindAccounts = 'C';
inline constexpr char kKindAdjustingEntries = 'A';
inline constexpr char kKindMap = 'M';
inline constexpr char kCodeAccounts = 'B';
inline constexpr char kCodeAdjustingEntries = 'C';
inline constexpr char kCodeMap = 'D';
// The import code of a kind letter ('B', 'C', 'D'); 0 for any other letter.
char ImportCodeOfKind(char kind);

// ---- ImportOptions: the whole options file ------------------------------------------------------
using ImportOptions = std::string;
inline constexpr std::size_t kImportOptionsLength = 85;

namespace OptionsRec {
inline constexpr RecordField FixedColumn{0, 1};     // radio
inline constexpr RecordField CommaDelimited{1, 1};  // radio
inline constexpr RecordField ThirdDataType{2, 1};   // never written by the set-up (kept)
inline constexpr RecordField GreatPlains{3, 1};     // radio, kind C only
inline constexpr RecordField Reserved4{4, 6};
inline constexpr RecordField GreatPlainsPeriod{10, 1};  // 'C' current, 'P' prior, 'B' both
inline constexpr RecordField UpperCase{11, 1};
inline constexpr RecordField Reserved12{12, 1};
inline constexpr RecordField SameColumn{13, 1};  // debits and credits in the same column
inline constexpr RecordField ImportPath{14, 43};
inline constexpr RecordField ImportFile{57, 12};
inline constexpr RecordField ZeroBalances{69, 1};
inline constexpr RecordField Overwrite{70, 1};
inline constexpr RecordField MapName{71, 6};  // blank = no map
inline constexpr RecordField FormatOpenExisting{77, 1};
inline constexpr RecordField FormatName{78, 6};
inline constexpr RecordField ImportCode{84, 1};  // 'B', 'C', 'D'; blank = Great Plains direct
}  // namespace OptionsRec

// A record as a new options file gives it: 85 zero bytes.
ImportOptions NewImportOptions();

// The options file: the work directory (WorkDir, which honours WK) + "KVIMPT" + WSID + ".OPT".
std::string OptionsFileName();

// On a DOS file opened in binary mode (file number fileNo): the record at offset 0. A read of a
// file shorter than the record leaves the bytes it does not hold as they were. 0 or the run-time
// error number.
int ReadOptionsRecord(int fileNo, ImportOptions& record);
int WriteOptionsRecord(int fileNo, const ImportOptions& record);

// ---- ImportFormat: one slot of a format file ----------------------------------------------------
using ImportFormat = std::string;
inline constexpr std::size_t kImportFormatLength = 172;
inline constexpr int kFieldSlots = 15;
inline constexpr int kSelectFlags = 15;
inline constexpr int kPositionCells = 60;
inline constexpr int kCellsPerSlot = 4;

namespace FormatRec {
inline constexpr RecordField Reserved0{0, 1};
inline constexpr RecordField ImportCode{1, 1};  // 'B', 'C', 'D'
inline constexpr RecordField DataType{2, 1};    // see the kDataType constants; blank/zero = none
inline constexpr RecordField Reserved3{3, 4};
inline constexpr RecordField Description{7, 30};
inline constexpr RecordField SelectFlags{37, 15};
inline constexpr RecordField Positions{52, 120};
}  // namespace FormatRec

inline constexpr char kDataTypeFixed = 'A';
inline constexpr char kDataTypeComma = 'C';
inline constexpr char kDataTypeThird = 'L';
inline constexpr char kDataTypeGreatPlains = 'P';

// Which of the four position cells of a field slot.
enum class CellColumn : int { kCurrentBegin = 0, kCurrentEnd = 1, kPriorBegin = 2, kPriorEnd = 3 };

// A position that does not apply (comma-delimited end cells, hidden cells).
inline constexpr int16_t kPositionNotApplicable = -99;

// A new slot: 172 zero bytes with all 60 cells 0 (00 0F).
ImportFormat NewFormatSlot();
// The slot the set-up writes to fill a gap before a later slot: zero bytes but for the import
// code 'C' and a blank data type.
ImportFormat PaddingFormatSlot();

// Byte offset of a kind's slot in its format file, by kind letter ('C', 'A', 'M') or by import
// code ('B', 'C', 'D'); -1 for any other letter.
long FormatSlotOffset(char kind);
long FormatSlotOffsetOfCode(char importCode);

// The format file of a format name in a directory: directory + "KV" + name + ".SPC".
std::string FormatFileName(std::string_view directory, std::string_view formatName);

// PositionCell: 2 bytes, three packed digits and the sign nibble (F positive, D negative).
// Values outside -999 to 999 keep their last three digits.
std::string PositionCellBytes(int value);
int PositionCellValue(std::string_view cell);

// Cell index (0-59) of a field slot (1-15) and a column; -1 outside.
int PositionCellIndex(int fieldSlot, CellColumn column);
int FormatCell(const ImportFormat& slot, int cellIndex);
void SetFormatCell(ImportFormat& slot, int cellIndex, int value);

// Select flag k (1-15) says whether field slot k + 1 is imported; field slot 1 has none.
char SelectFlag(const ImportFormat& slot, int k);
void SetSelectFlag(ImportFormat& slot, int k, char value);

// On a format file opened in binary mode for reading (and writing): the slot of a kind ('C',
// 'A', 'M'). A slot whose offset is not below the file's length does not exist yet and reads as
// a new slot. 0 or the run-time error number (54 for a letter that names no kind).
int ReadFormatSlot(int fileNo, char kind, ImportFormat& slot);
// Writes the slot at its offset, after padding slots for every earlier slot the file does not
// hold yet.
int WriteFormatSlot(int fileNo, char kind, const ImportFormat& slot);
