// The import options and import format records: layouts, position cells and file access.
#include "importsetup/KVIMRECS.h"

#include "library/ZHPDPACK.h"
#include "library/ZHSYSCTL.h"
#include "platform/dos/dos.h"

namespace {

// Builds, reads and writes the import options record and the format slots, and gets at the packed
// position cells and select flags inside a slot. A format file is laid out by import kind: the
// kind letter becomes an import code, the code becomes a byte offset, and the read or write
// happens there. No state is kept between calls, so the caller supplies the open file number and
// owns the record buffer. Cell and flag setters change only that buffer until WriteFormatSlot
// stores it.
constexpr std::size_t kCellWidth = 2;
// Three digits and a sign nibble make four nibbles, which is exactly the two bytes of kCellWidth.
constexpr int kCellDigits = 3;

// Bytes [offset, offset + length) of a binary file into buffer (1-based DOS positions); what
// the file does not hold is left as it was.
int ReadAt(int fileNo, long offset, std::string& buffer) {
  // The buffer's present size is the number of bytes asked for, so the caller must size it before
  // the call.
  return dos::GetBytes(fileNo, offset + 1, buffer.data(), buffer.size());
}

int WriteAt(int fileNo, long offset, std::string_view bytes) {
  return dos::PutBytes(fileNo, offset + 1, bytes.data(), bytes.size());
}

}  // namespace

char ImportCodeOfKind(char kind) {
  switch (kind) {
    case kKindAccounts:
      return kCodeAccounts;
    case kKindAdjustingEntries:
      return kCodeAdjustingEntries;
    case kKindMap:
      return kCodeMap;
    default:
      // 0 matches no import code, so FormatSlotOffsetOfCode turns it into -1 and the slot
      // functions stop before touching the file.
      return 0;
  }
}

// ---- Options ------------------------------------------------------------------------------------

ImportOptions NewImportOptions() {
  return ImportOptions(kImportOptionsLength, '\0');
}

std::string OptionsFileName() {
  return WorkDir() + "KVIMPT" + dos::GetEnv("WSID") + ".OPT";
}

int ReadOptionsRecord(int fileNo, ImportOptions& record) {
  record.resize(kImportOptionsLength, '\0');
  return ReadAt(fileNo, 0, record);
}

int WriteOptionsRecord(int fileNo, const ImportOptions& record) {
  std::string bytes = record;
  // The padding or cutting to 85 bytes is done on a copy, so the caller's record keeps its size.
  bytes.resize(kImportOptionsLength, '\0');
  return WriteAt(fileNo, 0, bytes);
}

// ---- Position cells -----------------------------------------------------------------------------

std::string PositionCellBytes(int value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // The low digits win on overflow: 1234 is stored as 234.
  if (digits.size() > static_cast<std::size_t>(kCellDigits))
    digits = digits.substr(digits.size() - kCellDigits);
  digits.insert(0, kCellDigits - digits.size(), '0');
  // The sign follows the digits: -99 becomes "099-" and is held as 09 9D.
  if (value < 0) digits += '-';
  std::string packed;
  PackDecimal(digits, packed);
  return packed;
}

int PositionCellValue(std::string_view cell) {
  std::string packed(cell.substr(0, kCellWidth)), digits;
  UnpackDecimal(packed, digits);
  // Here the sign is expected in front of the digits, whereas PositionCellBytes puts it behind
  // them.
  bool negative = !digits.empty() && digits[0] == '-';
  int value = 0;
  for (char c : digits)
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return negative ? -value : value;
}

int PositionCellIndex(int fieldSlot, CellColumn column) {
  if (fieldSlot < 1 || fieldSlot > kFieldSlots) return -1;
  // Slot 2 with kPriorBegin gives 1 * 4 + 2 = 6; slot 15 with kPriorEnd gives 59, the last cell.
  return (fieldSlot - 1) * kCellsPerSlot + static_cast<int>(column);
}

int FormatCell(const ImportFormat& slot, int cellIndex) {
  // The -1 of PositionCellIndex may be passed straight in: it reads as 0 here and is ignored by
  // SetFormatCell.
  if (cellIndex < 0 || cellIndex >= kPositionCells) return 0;
  RecordField cell{FormatRec::Positions.offset + static_cast<std::size_t>(cellIndex) * kCellWidth,
                   kCellWidth};
  return PositionCellValue(FieldText(slot, cell));
}

void SetFormatCell(ImportFormat& slot, int cellIndex, int value) {
  if (cellIndex < 0 || cellIndex >= kPositionCells) return;
  RecordField cell{FormatRec::Positions.offset + static_cast<std::size_t>(cellIndex) * kCellWidth,
                   kCellWidth};
  SetFieldText(slot, cell, PositionCellBytes(value));
}

char SelectFlag(const ImportFormat& slot, int k) {
  if (k < 1 || k > kSelectFlags) return ' ';
  // Flag 1 is byte 37 of the slot and flag 15 is byte 51, just before the position cells.
  return FieldText(slot, {FormatRec::SelectFlags.offset + static_cast<std::size_t>(k) - 1, 1})[0];
}

void SetSelectFlag(ImportFormat& slot, int k, char value) {
  if (k < 1 || k > kSelectFlags) return;
  SetFieldText(slot, {FormatRec::SelectFlags.offset + static_cast<std::size_t>(k) - 1, 1},
               std::string(1, value));
}

// ---- Format slots -------------------------------------------------------------------------------

ImportFormat NewFormatSlot() {
  ImportFormat slot(kImportFormatLength, '\0');
  // A packed zero is 00 0F and not two zero bytes, so the cells have to be set one by one.
  for (int cell = 0; cell < kPositionCells; ++cell) SetFormatCell(slot, cell, 0);
  return slot;
}

ImportFormat PaddingFormatSlot() {
  ImportFormat slot(kImportFormatLength, '\0');
  SetFieldText(slot, FormatRec::ImportCode, std::string(1, kCodeAdjustingEntries));
  SetFieldText(slot, FormatRec::DataType, " ");
  return slot;
}

long FormatSlotOffset(char kind) {
  return FormatSlotOffsetOfCode(ImportCodeOfKind(kind));
}

long FormatSlotOffsetOfCode(char importCode) {
  switch (importCode) {
    case kCodeAccounts:
      return 0;
    case kCodeAdjustingEntries:
      return static_cast<long>(kImportFormatLength);
    case kCodeMap:
      return 2 * static_cast<long>(kImportFormatLength);
    default:
      return -1;
  }
}

std::string FormatFileName(std::string_view directory, std::string_view formatName) {
  return std::string(directory) + "KV" + std::string(formatName) + ".SPC";
}

int ReadFormatSlot(int fileNo, char kind, ImportFormat& slot) {
  long offset = FormatSlotOffset(kind), length = 0;
  if (offset < 0) return dos::kBadFileMode;
  if (int err = dos::Length(fileNo, length)) return err;
  // With a file of 172 bytes, kind 'A' has offset 172 and gets a new slot, without a read past the
  // end.
  if (length <= offset) {
    slot = NewFormatSlot();
    return 0;
  }
  // Zeroed first, so that a slot cut short by the end of the file ends in zero bytes and not in
  // the caller's old data.
  slot.assign(kImportFormatLength, '\0');
  return ReadAt(fileNo, offset, slot);
}

int WriteFormatSlot(int fileNo, char kind, const ImportFormat& slot) {
  long offset = FormatSlotOffset(kind), length = 0;
  if (offset < 0) return dos::kBadFileMode;
  if (int err = dos::Length(fileNo, length)) return err;
  const long slotLength = static_cast<long>(kImportFormatLength);
  for (long earlier = 0; earlier < offset; earlier += slotLength) {
    // A slot that has already begun is left alone. Writing a map to an empty file pads offsets 0
    // and 172; with 172 bytes present, only offset 172 is padded.
    if (earlier < length) continue;
    if (int err = WriteAt(fileNo, earlier, PaddingFormatSlot())) return err;
  }
  std::string bytes = slot;
  bytes.resize(kImportFormatLength, '\0');
  return WriteAt(fileNo, offset, bytes);
}
