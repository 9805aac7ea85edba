// Record manager file creation, statistics and cloning, and the keyed data file's shape.
#include "library/ZHBTCREA.h"

#include <vector>

#include "library/ZHBTRVQF.h"
#include "library/ZHERRTRC.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHBTCREA"};

constexpr int kPageUnit = 512;
constexpr std::size_t kStatBuffer = 288;    // room for the layout of a clone
constexpr std::size_t kStatKeyBlanks = 64;  // statistics key buffer: 64 blanks and a NUL
constexpr int16_t kAutoKeyPosition = 1;
constexpr int16_t kAutoKeyLength = 4;
constexpr int kCreateRefusingExisting = -1;
constexpr int kCreateReplacing = 0;

std::string StatKeyBuffer() {
  return std::string(kStatKeyBlanks, ' ') + '\0';
}

// 1 when a file of that name exists, 0 when not, or the run-time error of the search. A missing
// directory is no error here: the create then reports it (19025).
int FileExistence(std::string_view fileName, bool& exists) {
  std::vector<dos::DirEntry> found;
  int err = dos::FindFiles(fileName, dos::kAttrHidden | dos::kAttrSystem, found);
  exists = err == 0 && !found.empty();
  if (err == dos::kFileNotFound || err == dos::kPathNotFound) return 0;
  return err;
}

}  // namespace

// ---- The create layout -------------------------------------------------------------------------

std::string BtrieveFileSpec(int16_t recordLength, int16_t keyCount, int16_t segmentCount,
                            int16_t autoKey, int16_t variableLength) {
  int size = 8 * segmentCount + recordLength + 6 + (variableLength == 1 ? 4 : 0);
  int pageSize = (size + kPageUnit - 1) / kPageUnit * kPageUnit;
  std::string spec(kSpecLength, '\0');
  SetRecordWord(spec, kSpecRecordLength, recordLength);
  SetRecordWord(spec, kSpecPageSize, static_cast<int16_t>(pageSize));
  SetRecordWord(spec, kSpecIndexCount, static_cast<int16_t>(keyCount + (autoKey == 1 ? 1 : 0)));
  SetRecordWord(
      spec, kSpecFileFlags,
      static_cast<int16_t>(kFileFlagsBase + (variableLength == 1 ? kFileFlagVariable : 0)));
  if (autoKey == 1)
    spec += BtrieveKeySpec(kAutoKeyPosition, kAutoKeyLength, 0, 0, kKeyTypeAutoIncrement, 0);
  return spec;
}

std::string BtrieveKeySpec(int16_t position, int16_t length, int16_t duplicates, int16_t modifiable,
                           int16_t extendedType, int16_t segmented) {
  int16_t flags = 0;
  if (duplicates == 1) flags += kKeyFlagDuplicates;
  if (modifiable == 1) flags += kKeyFlagModifiable;
  if (segmented == 1) flags += kKeyFlagSegmented;
  if (extendedType != 0) flags += kKeyFlagExtendedType;
  std::string spec(kSpecLength, '\0');
  SetRecordWord(spec, kKeySpecPosition, position);
  SetRecordWord(spec, kKeySpecLength, length);
  SetRecordWord(spec, kKeySpecFlags, flags);
  spec[kKeySpecType] = static_cast<char>(extendedType);
  return spec;
}

// ---- Create, statistics, clone ------------------------------------------------------------------

int16_t CreateBtrieveFile(std::string_view fileName, std::string_view spec, int16_t keep) {
  ErrorTrap trap(kModule, "/CreateBtrieveFile%");
  bool exists = false;
  if (int err = trap.Trap(FileExistence(fileName, exists))) return static_cast<int16_t>(err);
  if (exists) {
    if (keep != 0) return kBtrFileExists;
    if (int err = trap.Trap(dos::DeleteFile(fileName))) return static_cast<int16_t>(err);
  }
  std::string data(spec);
  std::string key = std::string(fileName) + " ";
  int16_t slot = 0;
  auto length = static_cast<int16_t>(data.size());
  return BtrieveFar(btr::kOpCreate, slot, data, length, key, kCreateRefusingExisting);
}

int16_t BtrieveStat(int16_t slot, std::string& buffer) {
  std::string key = StatKeyBuffer();
  auto length = static_cast<int16_t>(buffer.size());
  return BtrieveFar(btr::kOpStat, slot, buffer, length, key, 0);
}

int16_t CloneBtrieveFile(int16_t slot, std::string_view newName) {
  std::string layout(kStatBuffer, '\0');
  std::string key = StatKeyBuffer();
  auto length = static_cast<int16_t>(layout.size());
  if (int16_t status = BtrieveFar(btr::kOpStat, slot, layout, length, key, 0)) return status;
  std::string newKey = std::string(newName) + '\0';
  int16_t scratch = 0;
  return BtrieveFar(btr::kOpCreate, scratch, layout.data(), static_cast<std::size_t>(length),
                    length, newKey, kCreateReplacing);
}

// ---- The keyed data file ------------------------------------------------------------------------

namespace KeyedDataFile {

std::string Spec(int16_t recordLength) {
  return BtrieveFileSpec(recordLength, 1, 0, 1, 0) +
         BtrieveKeySpec(static_cast<int16_t>(kKeyOffset + 1), static_cast<int16_t>(kKeyLength), 1,
                        1, 0, 0);
}

int16_t Create(std::string_view fileName, int16_t recordLength, int16_t keep) {
  return CreateBtrieveFile(fileName, Spec(recordLength), keep);
}

int32_t RecordId(std::string_view record) {
  return RecordLong(record, kIdOffset);
}

}  // namespace KeyedDataFile
