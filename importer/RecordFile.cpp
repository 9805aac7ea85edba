// The engine's record-manager file class: slot table, shared key parts, reads and writes.
#include "importer/RecordFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "importer/ExceptionsListing.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"

namespace {

// Drives keyed record files through the Btrieve record manager. BtrieveCall is the one way in: it
// picks a slot on open, passes that slot's position block to the manager and turns a nonzero
// answer into 19000 + n. The slot table and the three key parts are shared by all files, so a part
// set for one file carries over into keys built for another. Record and key length must be set
// before an open, and foundCount carries a read's outcome to SaveRecord.
constexpr int kSlots = 21;
constexpr int kLockedRetries = 100;
constexpr int kFileLocked = 85;
constexpr int kFileTableFull = kStatusBase + 86;  // every slot taken: no call is made
constexpr int kKeyNumberOfData = 1;

// The program's slot table: position blocks for slots 1-21 (0 serves calls without a slot).
struct SlotTable {
  // The record manager keeps a file's position in its block between calls, so a block must stay
  // untouched until its file is closed.
  std::array<std::string, kSlots + 1> blocks;
  std::array<bool, kSlots + 1> taken{};
  SlotTable() {
    for (auto& block : blocks) block.assign(btr::kPositionBlockSize, '\0');
  }
  void Free(int slot) {
    taken[slot] = false;
    blocks[slot].assign(btr::kPositionBlockSize, '\0');
  }
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

// The three key parts every record-manager file of the program shares.
std::array<std::string, 3>& KeyParts() {
  static std::array<std::string, 3> parts;
  return parts;
}

bool IsOpen(int op) {
  return op == btr::kOpOpen || op == btr::kOpOpen + btr::kLockNoWaitBias;
}

// Searches downwards: the first open gets slot 21, a second one 20. The answer 0 can mean "none
// free" because slot 0 is not searched.
int HighestFreeSlot() {
  SlotTable& table = Slots();
  for (int slot = kSlots; slot >= 1; --slot)
    if (!table.taken[slot]) return slot;
  return 0;
}

int OpenModeFromBio() {
  std::string bio = dos::GetEnv("BIO");
  if (bio == "V") return btr::kModeVerify;
  if (bio == "A") return btr::kModeAccelerated;
  return btr::kModeNormal;
}

int CallManager(int op, int slot, void* data, int dataLength, std::string& key, int keyNumber) {
  uint16_t length = static_cast<uint16_t>(dataLength < 0 ? 0 : dataLength);
  std::size_t capacity = data ? length : 0;
  int answer = 0;
  for (int attempt = 0; attempt < kLockedRetries; ++attempt) {
    // A fresh copy for each attempt, so that a length changed by one call does not carry over into
    // the next.
    uint16_t offered = length;
    answer = btr::Call(op, Slots().blocks[slot], data, capacity, offered, key, keyNumber);
    if (answer != kFileLocked) break;
  }
  return answer;
}

// The key buffer's bytes into the record at the key's offset, as far as both reach.
void CopyKeyIntoRecord(BtrieveFile& file) {
  // With keyOffset -2 the first two key bytes are skipped and the third lands at record byte 0;
  // with offset 4 and key length 10, record bytes 4-13 are filled. The key's closing zero byte
  // lies past keyLength and is not copied.
  long first = std::max(0, -file.keyOffset);  // key bytes that would lie before the record
  long keyEnd = std::min(static_cast<long>(file.keyLength), static_cast<long>(file.key.size()));
  long at = static_cast<long>(file.keyOffset) + first;
  long count = std::min(keyEnd - first, static_cast<long>(file.record.size()) - at);
  if (count > 0)
    file.key.copy(file.record.data() + at, static_cast<std::size_t>(count),
                  static_cast<std::size_t>(first));
}

}  // namespace

BtrieveFile::BtrieveFile() {
  status = 0;
  recordLength = 0;
}

BtrieveFile::~BtrieveFile() {
  // A failed open keeps its slot as well, so this close also gives that one back.
  if (slot != 0) {
    std::string closeKey(64, ' ');
    BtrieveCall(*this, btr::kOpClose, nullptr, 0, closeKey, 0);
  }
}

int BtrieveCall(BtrieveFile& file, int op, void* data, int dataLength, std::string& key,
                int keyNumber) {
  file.status = 0;
  int passedKey = keyNumber;
  SlotTable& table = Slots();
  if (IsOpen(op)) {
    if (file.slot == 0) file.slot = HighestFreeSlot();
    if (file.slot == 0) return file.status = kFileTableFull;
    // On an open, keyNumber carries the mode; one other than normal, such as -2, goes through
    // unchanged.
    if (keyNumber == btr::kModeNormal) passedKey = OpenModeFromBio();
  }
  if (op == btr::kOpReset)
    for (int s = 0; s <= kSlots; ++s) table.Free(s);
  if (IsOpen(op) || file.slot == 0) table.taken[file.slot] = true;
  int answer = CallManager(op, file.slot, data, dataLength, key, passedKey);
  if (answer != 0) file.status = kStatusBase + answer;
  if (op == btr::kOpClose || file.slot == 0) {
    table.Free(file.slot);
    file.slot = 0;
  }
  return file.status;
}

void ReportBtrieveError(RecordFile& file, const std::string& message, int reportMode) {
  std::string text = message;
  if (text.empty()) {
    // The text is built before the status becomes -1, or the error number would be lost.
    text = "Error #" + std::to_string(file.status) + ": " +
           "Fatal Error in Btrieve Operation - Program Aborted";
    file.status = -1;
  }
  if (reportMode == kReportNothing) return;
  if (reportMode != kReportListingOnly) ChoiceBox(text);
  if (reportMode != kReportBoxOnly) ListingBoxText(TheListing(), text);
}

int BtrieveFileOp(BtrieveFile& file, int op, int mode, const std::string& message, int reportMode) {
  if (op == btr::kOpClose) {
    std::string closeKey(64, ' ');
    return BtrieveCall(file, op, nullptr, 0, closeKey, 0);
  }
  // Btrieve reads the file name from the key buffer up to a blank, hence the one appended.
  std::string nameKey = file.name + " ";
  int status = BtrieveCall(file, op, nullptr, 0, nameKey, mode);
  if (status == 0) {
    file.key.assign(static_cast<std::size_t>(file.keyLength) + 1, '\0');
    file.AllocateRecord();
    return 0;
  }
  std::string text = message;
  // The text passed on is not empty, so ReportBtrieveError leaves the 19000-based status in place
  // for the caller.
  if (text.empty())
    text = "Error #" + std::to_string(status) + "|" + "Unable to open file - " + file.name + "|" +
           " Program Aborted ";
  ReportBtrieveError(file, text, reportMode);
  return file.status;
}

void SetKey(BtrieveFile& file, const char* part1, const char* part2, const char* part3) {
  auto& parts = KeyParts();
  const char* given[3] = {part1, part2, part3};
  for (int i = 0; i < 3; ++i) {
    // A null part keeps the text last given for it, perhaps for another file, while an empty
    // string clears it.
    if (!given[i]) continue;
    std::string_view part(given[i]);
    if (parts[i] != part) parts[i].assign(part);
  }
  // The parts one after the other, cut at the key length, then blanks and a zero byte.
  auto length = static_cast<std::size_t>(file.keyLength);
  std::string& key = file.key;
  key.resize(length + 1);
  std::size_t at = 0;
  // With key length 6, the parts AB, CDE and FG give ABCDEF, as the third has one byte of room
  // left; AB, C and an empty part give ABC and three blanks.
  for (const std::string& part : parts) at += part.copy(key.data() + at, length - at);
  std::memset(key.data() + at, ' ', length - at);
  key[length] = '\0';
}

void SetKey(BtrieveFile& file, const std::string& part1, const std::string& part2,
            const std::string& part3) {
  SetKey(file, part1.c_str(), part2.c_str(), part3.c_str());
}

int ReadRecord(BtrieveFile& file, int op) {
  file.AllocateRecord();
  // Cleared before the call, so that SaveRecord inserts after a failed read.
  file.foundCount = 0;
  int status =
      BtrieveCall(file, op, file.record.data(), file.recordLength, file.key, kKeyNumberOfData);
  if (status == 0) {
    file.foundCount = 1;
    return 0;
  }
  if (status == kNotFound || status == kEndOfFile) return status;
  ReportBtrieveError(file, "", kReportBoth);
  return file.status;
}

int FindRecord(BtrieveFile& file, const std::string* part1) {
  // Without part1 the key buffer is searched as it stands, not rebuilt from the shared parts.
  if (part1) SetKey(file, part1->c_str(), nullptr, nullptr);
  int status = ReadRecord(file, btr::kOpGetEqual + btr::kLockWaitBias);
  if (status == 0) return 1;
  if (status == kNotFound || status == kEndOfFile) return 0;
  return status;
}

int ReadAndDelete(BtrieveFile& file, int op) {
  int status = ReadRecord(file, op);
  if (status == kNotFound || status == kEndOfFile) return 0;
  if (status != 0) return status;
  // Delete acts on the record the read just made current, so op has to be one that positions the
  // file.
  status = BtrieveCall(file, btr::kOpDelete, file.record.data(), file.recordLength, file.key,
                       kKeyNumberOfData);
  if (status == 0) return 1;
  if (status == kNotFound || status == kEndOfFile) return 0;
  ReportBtrieveError(file, "", kReportBoth);
  return file.status;
}

void ClearRecord(BtrieveFile& file) {
  file.foundCount = 0;
  file.record.assign(static_cast<std::size_t>(file.recordLength), file.fill);
  // The bytes before the key are zeroed whatever the fill; the second bound stops the loop in a
  // record shorter than the key offset.
  for (int i = 0; i < file.keyOffset && i < file.recordLength; ++i) file.record[i] = '\0';
  file.record.push_back('\0');
}

int WriteRecord(BtrieveFile& file, int op) {
  // Only an insert takes the key from the buffer; an update writes the key bytes the record
  // already holds.
  if (op == btr::kOpInsert) CopyKeyIntoRecord(file);
  int status =
      BtrieveCall(file, op, file.record.data(), file.recordLength, file.key, kKeyNumberOfData);
  if (status == 0) return 0;
  ReportBtrieveError(file, "", kReportBoth);
  return file.status;
}

int SaveRecord(BtrieveFile& file) {
  return WriteRecord(file, file.foundCount != 0 ? btr::kOpUpdate : btr::kOpInsert);
}
