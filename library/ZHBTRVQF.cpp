// The record manager call wrapper BtrieveFar with its slot table and open-mode choice, the
// remote-drive test and the key-relation operations.
#include "library/ZHBTRVQF.h"

#include "library/ChainCommon.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCRN.h"
#include "platform/btrieve/btrieve.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr int kOpOpenNoWait = 200;  // an open passed with the no-wait bias
constexpr int kRawFileLocked = btr::kFileLocked;
constexpr int kRawFileTableFull = 86;
constexpr uint16_t kRemoteBit = 4096;
constexpr int16_t kTraceCalls = 19000;
constexpr int16_t kTraceStopAtFailures = 19002;
constexpr int16_t kTracePrompt = 19001;
constexpr int16_t kTimingLow = -1999;
constexpr int16_t kTimingHigh = -1990;

BtrieveCallObserver observer = nullptr;

BtrieveSlotTable& Table() {
  return Common().btrieve;
}

bool IsOpen(int op) {
  return op == btr::kOpOpen || op == kOpOpenNoWait;
}

void FreeSlot(int16_t& slot) {
  Table().name[slot].clear();
  Table().positionBlock[slot].clear();
  slot = 0;
}

// The record manager's accelerated groups are committed before the program waits for a key.
// The console knows nothing of the record manager, so the wrapper hands it the commit the first
// time the program reaches the record manager.
void RegisterCommitBeforeKeyWait() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  con::SetKeyWaitHook(btr::CommitPending);
}

// Slots 20 down to 1: the first whose name is exactly `key`, else 0.
int16_t SlotNamed(const std::string& key) {
  for (int16_t k = kBtrSlots; k >= 1; --k)
    if (!Table().positionBlock[k].empty() && Table().name[k] == key) return k;
  return 0;
}

// Slots 20 down to 1: the first free one, else 0.
int16_t FreeSlotNumber() {
  for (int16_t k = kBtrSlots; k >= 1; --k)
    if (Table().positionBlock[k].empty()) return k;
  return 0;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;  // an empty part is contained in every text
}

// The drive number of an open's file name: the letter's place in the alphabet (character code
// minus 64, so a lower-case letter gives a number DOS rejects) or 0, the default drive.
int16_t DriveOfName(const std::string& key) {
  if (key.size() >= 2 && key[1] == ':') return static_cast<int16_t>(key[0] - 64);
  return 0;
}

int ChooseOpenMode(const std::string& key, int mode) {
  std::string bio = dos::GetEnv("BIO");
  if (mode == btr::kModeNormal && !Contains(key, TableDir()) && !Contains(key, SystemDir())) {
    if (IsRemoteDrive(DriveOfName(key)) == 0) mode = btr::kModeAccelerated;
    if (bio == "V") mode = btr::kModeVerify;
    if (bio == "A") mode = btr::kModeAccelerated;
    if (bio == "R" || bio == "RR") mode = btr::kModeNormal;
    return mode;
  }
  if (mode == btr::kModeAccelerated && bio == "RR") return btr::kModeNormal;
  if (mode == kBtrModeNormalAsked) return btr::kModeNormal;
  return mode;
}

int16_t AsStatus(int raw) {
  return static_cast<int16_t>(raw == 0 ? 0 : kBtrStatusBase + raw);
}

// The record manager, called again at once while the file is locked: kBtrLockRetries calls in
// all, the last result stands.
int16_t CallWithRetry(int op, int16_t slot, void* data, std::size_t capacity, int16_t& dataLength,
                      std::string& key, int keyNumber) {
  int raw = 0;
  uint16_t length = static_cast<uint16_t>(dataLength);
  for (int attempt = 0; attempt < kBtrLockRetries; ++attempt) {
    length = static_cast<uint16_t>(dataLength);
    raw = btr::Call(op, Table().positionBlock[slot], data, capacity, length, key, keyNumber);
    if (observer) observer(op, keyNumber, raw);
    if (raw != kRawFileLocked) break;
  }
  dataLength = static_cast<int16_t>(length);
  return AsStatus(raw);
}

void TraceCall(int16_t status, int op, int keyNumber, const std::string& key, int16_t slot) {
  if (TraceLevel() < kTraceCalls) return;
  std::string line = "Btv(" + NumTextBare(status) + "):" + NumTextBare(op) + NumText(keyNumber) +
                     "`" + key + "'" + NumText(slot) + Table().name[slot];
  int16_t level = TraceLevel();
  bool stop = level == kTraceStopAtFailures && status != 0 && status != kBtrDataBufferTooShort;
  if (stop) TraceLevel() = kTracePrompt;
  ShowMessage(line);
  if (stop) TraceLevel() = level;
}

void TraceTiming(double started, int op, int16_t status, int16_t slot) {
  if (TraceLevel() < kTimingLow || TraceLevel() > kTimingHigh) return;
  double elapsed = TimeOfDaySeconds() - started;
  if (elapsed < 0) elapsed += 86400;  // past midnight
  ShowMessage("BtrieveFar:\t" + Table().name[slot] + "\tTime:" + RealText(elapsed) +
              "\tOP:" + NumText(op) + "\tstatus:" + NumText(status));
}

void RememberFailure(int16_t status, int16_t slot) {
  Table().lastFailureStatus = status;
  Table().lastFailureName = Table().name[slot];
}

}  // namespace

int16_t BtrieveFar(int op, int16_t& slot, void* data, std::size_t dataCapacity, int16_t& dataLength,
                   std::string& key, int keyNumber) {
  RegisterCommitBeforeKeyWait();
  double started = TraceLevel() != 0 ? TimeOfDaySeconds() : 0;
  if (slot < 0 || slot > kBtrSlots) {
    slot = 0;
    RememberFailure(kBtrNotOpen, 0);
    return kBtrNotOpen;
  }
  bool open = IsOpen(op);
  if (open) {
    if (slot == 0) slot = SlotNamed(key);
    if (slot != 0) return 0;  // open already: no second open
    slot = FreeSlotNumber();
    if (slot == 0) {
      // Every slot in use: opening in the scratch slot would leave the file open with no slot
      // to reach or close it by, so the open fails and nothing is opened.
      int16_t status = AsStatus(kRawFileTableFull);
      RememberFailure(status, 0);
      TraceCall(status, op, keyNumber, key, 0);
      return status;
    }
    keyNumber = ChooseOpenMode(key, keyNumber);
  }
  if (op == btr::kOpReset) {
    for (int k = 0; k <= kBtrSlots; ++k) {
      Table().name[k].clear();
      Table().positionBlock[k].clear();
    }
    slot = 0;
  }
  if (open || slot == 0) {
    Table().positionBlock[slot].assign(btr::kPositionBlockSize, ' ');
    Table().name[slot] = key;
  }
  int16_t status = CallWithRetry(op, slot, data, dataCapacity, dataLength, key, keyNumber);
  if (status != 0) {
    RememberFailure(status, slot);
    if (open) FreeSlot(slot);
  }
  TraceCall(status, op, keyNumber, key, slot);
  if (op == btr::kOpClose || slot == 0) FreeSlot(slot);
  TraceTiming(started, op, status, slot);
  return status;
}

int16_t BtrieveFar(int op, int16_t& slot, std::string& data, int16_t& dataLength, std::string& key,
                   int keyNumber) {
  return BtrieveFar(op, slot, data.data(), data.size(), dataLength, key, keyNumber);
}

int16_t IsRemoteDrive(int16_t drive) {
  if (dos::GetEnv("BIO") == "R") return 1;
  uint16_t attributes = 0;
  if (dos::IoctlDeviceAttributes(drive, attributes) != 0) return 0;
  return static_cast<int16_t>(attributes & kRemoteBit);
}

int KeyRelationOp(std::string_view relation, int lockMode) {
  struct Relation {
    std::string_view text;
    int op;
  };
  static constexpr Relation kRelations[] = {
      {"=", btr::kOpGetEqual},           {"<", btr::kOpGetLess},
      {">", btr::kOpGetGreater},         {"<=", btr::kOpGetLessOrEqual},
      {">=", btr::kOpGetGreaterOrEqual}, {"+", btr::kOpGetNext},
      {"-", btr::kOpGetPrevious},
  };
  int bias = lockMode == 1 ? btr::kLockWaitBias : lockMode == 2 ? btr::kLockNoWaitBias : 0;
  for (const Relation& r : kRelations)
    if (r.text == relation) return r.op + bias;
  return -1;
}

int16_t BtrieveLastStatus() {
  return static_cast<int16_t>(Table().lastFailureStatus);
}

std::string BtrieveLastFileName() {
  return Table().lastFailureName;
}

void SetBtrieveCallObserver(BtrieveCallObserver newObserver) {
  observer = newObserver;
}
