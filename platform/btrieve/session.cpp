// The process's open files: handles and their self-describing position blocks, the connection
// shared by a file's handles, accelerated groups with their commit timer, and create.
#include "platform/btrieve/session.h"

#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"

namespace btr::detail {
namespace {

constexpr auto kGroupLife = std::chrono::milliseconds(50);
constexpr int kBusyGiveUpMs = 5000;  // then 85: a transaction elsewhere that long is stuck
constexpr auto kWaiterLookInterval = std::chrono::milliseconds(1);
// A call reads the clock for due groups only once the timer says one is due, or every this many
// calls in case the timer thread is slow to run: a call takes microseconds, so a group is still
// committed within a fraction of a millisecond of its deadline.
constexpr uint32_t kCallsBetweenClockLooks = 32;

// ---- Position block layout --------------------------------------------------------------------
constexpr char kMagic[4] = {'T', 'b', 'R', 'm'};
constexpr std::size_t kInstanceAt = 4;    // 8 bytes: the process image that opened it
constexpr std::size_t kSlotAt = 12;       // 4 bytes: handle slot in that image
constexpr std::size_t kSerialAt = 16;     // 4 bytes
constexpr std::size_t kModeAt = 20;       // 1 byte, signed
constexpr std::size_t kKindAt = 21;       // 1 byte: 0 DOS name, 1 host path, 2 not reopenable
constexpr std::size_t kKeyNumberAt = 22;  // 2 bytes, signed
constexpr std::size_t kPositionAt = 24;   // 8 bytes
constexpr std::size_t kFlagsAt = 32;      // 1 byte: 1 has a current record
constexpr std::size_t kNameAt = 36;
constexpr std::size_t kNameRoom = kPositionBlockSize - kNameAt;

// Little-endian integers of the block.
template <typename Integer>
void PutLittle(std::string& block, std::size_t at, Integer value) {
  for (std::size_t i = 0; i < sizeof value; ++i)
    block[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
template <typename Integer>
Integer GetLittle(const std::string& block, std::size_t at) {
  Integer value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, block.data() + at, sizeof value);
  } else {
    for (std::size_t i = sizeof value; i-- > 0;)
      value = static_cast<Integer>(value << 8) | static_cast<unsigned char>(block[at + i]);
  }
  return value;
}
void PutU64(std::string& block, std::size_t at, uint64_t value) {
  PutLittle(block, at, value);
}
uint64_t GetU64(const std::string& block, std::size_t at) {
  return GetLittle<uint64_t>(block, at);
}
void PutU32(std::string& block, std::size_t at, uint32_t value) {
  PutLittle(block, at, value);
}
uint32_t GetU32(const std::string& block, std::size_t at) {
  return GetLittle<uint32_t>(block, at);
}

// ---- Process state ----------------------------------------------------------------------------
struct Slot {
  uint32_t serial = 0;
  std::unique_ptr<Handle> handle;
};

using TimePoint = std::chrono::steady_clock::time_point;

// The commit timer's own state. It never waits for the manager's lock: a busy process commits
// its due groups itself at its next call; the timer commits for a process that makes no calls.
struct Timer {
  std::mutex mutex;
  std::condition_variable wake;
  TimePoint deadline = TimePoint::max();  // when the oldest open group is due
};

struct State {
  std::mutex mutex;
  Timer* timer = new Timer;
  bool timerRunning = false;
  uint64_t instance = 0;
  uint32_t nextSerial = 1;
  std::vector<Slot> slots;
  std::vector<std::shared_ptr<Database>> databases;
  // When the oldest open group is due (never later: a group committed sooner leaves it early).
  TimePoint nextDue = TimePoint::max();
  // Set by the timer once its deadline has passed: the next call looks at the clock.
  std::atomic<bool> groupDue{false};
  uint32_t callsSinceClockLook = 0;
  NameMode nameMode = NameMode::kDos;
  bool hookRegistered = false;
};

uint64_t NewInstance() {
  uint64_t value = 0;
  if (getrandom(&value, sizeof value, 0) != sizeof value) {
    value = static_cast<uint64_t>(time(nullptr)) ^ (static_cast<uint64_t>(getpid()) << 32);
  }
  return value | 1;  // never 0
}

void BeforeFork();
void AfterForkParent();
void AfterForkChild();

// The state lives as long as the process: no destructor runs at exit while a timer may wait.
State& S() {
  static State* state = [] {
    auto* created = new State;
    created->instance = NewInstance();
    pthread_atfork(BeforeFork, AfterForkParent, AfterForkChild);
    return created;
  }();
  return *state;
}

void BeforeFork() {
  S().mutex.lock();
}
void AfterForkParent() {
  S().mutex.unlock();
}

// A forked child is a new process: its copies of the parent's connections and locks are not its
// own. It forgets them; position blocks it inherited reopen their files on first use.
void AfterForkChild() {
  State& state = S();
  for (auto& db : state.databases) {
    db->store.Abandon();
    db->locks.Abandon();
  }
  state.slots.clear();
  state.databases.clear();
  state.timerRunning = false;
  state.nextDue = TimePoint::max();
  state.groupDue.store(false, std::memory_order_relaxed);
  state.timer = new Timer;  // the parent's timer thread may hold the old one's lock
  state.instance = NewInstance();
  state.mutex.unlock();
}

// ---- Accelerated groups -----------------------------------------------------------------------
int CommitGroup(Database& db) {
  if (!db.groupOpen) return kOk;
  db.groupOpen = false;
  int status = db.store.Commit();
  if (status != kOk) db.store.Rollback();
  return status;
}

// Whether a call should look at the clock for due groups: the timer has found its deadline
// passed, or enough calls went by without a look.
bool TimeToLookForDueGroups(State& state) {
  if (state.groupDue.exchange(false, std::memory_order_relaxed)) return true;
  if (++state.callsSinceClockLook < kCallsBetweenClockLooks) return false;
  state.callsSinceClockLook = 0;
  return true;
}

// Commits the groups that are 50 ms old, and tells the timer when the next one is due.
void CommitDueByClock() {
  State& state = S();
  if (state.nextDue == TimePoint::max()) return;  // no group open
  TimePoint now = std::chrono::steady_clock::now();
  if (now < state.nextDue) return;
  TimePoint next = TimePoint::max();
  for (auto& db : state.databases) {
    if (!db->groupOpen) continue;
    TimePoint due = db->groupStart + kGroupLife;
    if (due <= now) {
      int status = CommitGroup(*db);
      if (status != kOk) db->deferredStatus = status;
    } else {
      next = std::min(next, due);
    }
  }
  state.nextDue = next;
  std::lock_guard<std::mutex> guard(state.timer->mutex);
  state.timer->deadline = next;
}

// The same at a call, which looks at the clock only when it is time to.
void CommitDue() {
  State& state = S();
  if (state.nextDue == TimePoint::max()) return;  // no group open
  if (TimeToLookForDueGroups(state)) CommitDueByClock();
}

void TimerLoop(Timer* timer) {
  std::unique_lock<std::mutex> lock(timer->mutex);
  for (;;) {
    if (timer->deadline == TimePoint::max()) {
      timer->wake.wait(lock);
    } else if (std::chrono::steady_clock::now() < timer->deadline) {
      timer->wake.wait_until(lock, timer->deadline);
    } else {
      lock.unlock();
      State& state = S();
      state.groupDue.store(true, std::memory_order_relaxed);
      if (state.mutex.try_lock()) {
        if (state.timer == timer) CommitDueByClock();
        state.mutex.unlock();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the process is busy
      }
      lock.lock();
    }
  }
}

// A group has just begun: the timer learns its deadline.
void ArmTimer(TimePoint due) {
  State& state = S();
  state.nextDue = std::min(state.nextDue, due);
  if (!state.timerRunning) {
    state.timerRunning = true;
    std::thread(TimerLoop, state.timer).detach();
  }
  std::lock_guard<std::mutex> guard(state.timer->mutex);
  if (due < state.timer->deadline) {
    state.timer->deadline = due;
    state.timer->wake.notify_one();
  }
}

// Before starting a transaction: let processes that already wait for this file go first. A
// process that writes without a pause looks at most once a millisecond, so a waiter, which tries
// again every millisecond, is let in at its next try or the one after.
void YieldToWaiters(Database& db) {
  TimePoint now = std::chrono::steady_clock::now();
  if (now < db.nextWaiterLook) return;
  db.nextWaiterLook = now + kWaiterLookInterval;
  for (int i = 0; i < 200 && db.locks.OthersWaiting(); ++i) usleep(1000);
}

// Waiting for another process's transaction on this file. Our own groups on other files are
// committed first, so two processes never wait for each other.
bool OnBusy(void* context, int attempt) {
  auto* db = static_cast<Database*>(context);
  if (attempt == 0) {
    db->locks.SetWaiting(true);
    for (auto& other : S().databases) {
      if (other.get() != db && other->groupOpen) {
        int status = CommitGroup(*other);
        if (status != kOk) other->deferredStatus = status;
      }
    }
  }
  if (attempt >= kBusyGiveUpMs) return false;
  usleep(1000);
  return true;
}

// ---- Handles ----------------------------------------------------------------------------------
void UpdateSynchronous(Database& db) {
  int level = 1;
  if (db.verify > 0) {
    level = 2;
  } else if (db.accelerated > 0 && db.accelerated == db.writers) {
    level = 0;
  }
  db.store.SetSynchronous(level);
}

// A handle that may write: not opened read-only, on a medium and a file that can be written.
bool Writes(const Handle& handle) {
  return handle.mode != kModeReadOnly && !handle.db->immutable && !handle.readOnlyFile;
}

void Count(const Handle& handle, int delta) {
  Database& db = *handle.db;
  int mode = handle.mode;
  db.handles += delta;
  if (Writes(handle)) {
    db.writers += delta;
    db.locks.SetWriter(db.writers > 0);
    if (mode == kModeAccelerated) db.accelerated += delta;
  }
  if (mode == kModeExclusive) db.exclusive += delta;
  if (mode == kModeVerify) db.verify += delta;
}

// Program end or chain: every group committed, every file closed. Should the program go on (a
// chain that failed), its position blocks reopen their files as a new program's would.
void TerminateHook() {
  CommitPending();
  SessionLock lock;
  CloseAll();
  S().instance = NewInstance();
}

void RegisterTerminateHook() {
  State& state = S();
  if (state.hookRegistered) return;
  state.hookRegistered = true;
  dos::OnTerminate(TerminateHook);
}

std::shared_ptr<Database> FindDatabase(dev_t device, ino_t inode) {
  for (auto& db : S().databases) {
    if (db->device == device && db->inode == inode) return db;
  }
  return nullptr;
}

int StatusFromProbe(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing:
      return kFileNotFound;
    case FileKind::kForeign:
      return kNotRecordManagerFile;
    case FileKind::kUnreadable:
      return kPermissionError;
    case FileKind::kOurs:
      return kOk;
  }
  return kIoError;
}

// A new connection (with its locks) for a file not yet open in this process. The file is looked
// at only once its in-use lock is held: one being put in place by another process is whole by
// then, and the file found is the one that stays under the name while the lock is held.
int ConnectDatabase(const ResolvedName& name, int mode, struct stat& info,
                    std::shared_ptr<Database>& out) {
  auto db = std::make_shared<Database>();
  db->hostPath = name.host;
  db->immutable = name.readOnlyMedium;
  db->journal = name.journal;
  bool readOnly = mode == kModeReadOnly;
  if (!db->immutable) {
    int result = db->locks.Open(name.host, mode == kModeExclusive);
    if (result == LockFile::kLockedOut) return kFileLocked;
    if (result != 0) {
      bool unwritable = result == EACCES || result == EROFS || result == EPERM;
      if (!unwritable) return kIoError;
      if (!readOnly) return kPermissionError;
      db->immutable = true;
    }
  }
  // Before SQLite sets the journal: one kept otherwise elsewhere is never turned over.
  if (db->locks.isOpen() && !db->locks.HoldJournal(db->journal == Journal::kRollback))
    return kFileLocked;
  if (stat(name.host.c_str(), &info) != 0)
    return errno == EACCES ? kPermissionError : kFileNotFound;
  db->device = info.st_dev;
  db->inode = info.st_ino;
  // Only while the process has no connection to the file: closing another descriptor of a file
  // would drop the process's own SQLite locks on it.
  if (int status = StatusFromProbe(ProbeFile(name.host))) return status;
  if (readOnly && db->locks.OthersWriting()) return kFileLocked;
  Store::OpenOptions options;
  options.readOnly = readOnly;
  options.immutable = db->immutable;
  options.check = !readOnly && !db->immutable;
  options.journal = db->journal;
  int status = db->store.Open(name.host, options);
  if (status != kOk) return status;
  db->store.SetBusyHook(OnBusy, db.get());
  out = std::move(db);
  S().databases.push_back(out);
  return kOk;
}

int OpenHandle(const ResolvedName& name, int mode, std::unique_ptr<Handle>& handle) {
  if (mode > kModeNormal || mode < kModeExclusive) return kInvalidOperation;
  struct stat info {};
  if (stat(name.host.c_str(), &info) != 0)
    return errno == EACCES ? kPermissionError : kFileNotFound;
  std::shared_ptr<Database> db = FindDatabase(info.st_dev, info.st_ino);
  int status = kOk;
  if (db) {
    if (db->exclusive > 0 || mode == kModeExclusive) return kFileLocked;
    if (mode == kModeReadOnly && db->locks.OthersWriting()) return kFileLocked;
    if (mode != kModeReadOnly && !db->immutable && (status = db->store.AllowWrites()) != kOk)
      return status;
  } else if ((status = ConnectDatabase(name, mode, info, db)) != kOk) {
    return status;
  }
  handle = std::make_unique<Handle>();
  handle->db = db;
  handle->mode = mode;
  handle->name = name;
  // A read-only file is read as any other, and every write to it answers 46.
  handle->readOnlyFile = (info.st_mode & S_IWUSR) == 0;
  Count(*handle, +1);
  UpdateSynchronous(*db);
  RegisterTerminateHook();
  return kOk;
}

int CloseHandle(Handle& handle) {
  UnlockRecord(handle);
  Database& db = *handle.db;
  int status = CommitGroup(db);
  if (status == kOk && db.deferredStatus != kOk) status = db.deferredStatus;
  Count(handle, -1);
  if (db.handles == 0) {
    db.store.Close();
    db.locks.Close();
    auto& all = S().databases;
    all.erase(std::remove_if(all.begin(), all.end(), [&](auto& d) { return d.get() == &db; }),
              all.end());
  } else {
    UpdateSynchronous(db);
  }
  return status;
}

uint32_t AddHandle(std::unique_ptr<Handle> handle, uint32_t& serial) {
  State& state = S();
  serial = state.nextSerial++;
  for (uint32_t i = 0; i < state.slots.size(); ++i) {
    if (!state.slots[i].handle) {
      state.slots[i] = Slot{serial, std::move(handle)};
      return i;
    }
  }
  state.slots.push_back(Slot{serial, std::move(handle)});
  return static_cast<uint32_t>(state.slots.size() - 1);
}

void WriteBlock(std::string& block, const Handle& handle, uint32_t slot, uint32_t serial) {
  block.assign(kPositionBlockSize, '\0');
  std::memcpy(block.data(), kMagic, sizeof kMagic);
  PutU64(block, kInstanceAt, S().instance);
  PutU32(block, kSlotAt, slot);
  PutU32(block, kSerialAt, serial);
  block[kModeAt] = static_cast<char>(handle.mode);
  const std::string& canonical = handle.name.canonical;
  if (canonical.size() < kNameRoom) {
    block[kKindAt] = handle.name.kind == NameMode::kDos ? 0 : 1;
    std::memcpy(block.data() + kNameAt, canonical.data(), canonical.size());
  } else {
    block[kKindAt] = 2;  // too long to keep: the file cannot be reopened after a chain
  }
  SaveCursor(handle, block);
}

bool IsOurBlock(const std::string& block) {
  return block.size() == kPositionBlockSize &&
         std::memcmp(block.data(), kMagic, sizeof kMagic) == 0;
}

// A block from another process image: reopen its file by name and mode, and take its position.
Handle* Reopen(std::string& block, int& status) {
  int kind = static_cast<unsigned char>(block[kKindAt]);
  if (kind > 1) {
    status = kNotOpen;
    return nullptr;
  }
  std::string canonical(block.data() + kNameAt, strnlen(block.data() + kNameAt, kNameRoom));
  ResolvedName name;
  status = ResolveForOpen(canonical, kind == 0 ? NameMode::kDos : NameMode::kHost, name);
  std::unique_ptr<Handle> handle;
  if (status == kOk) status = OpenHandle(name, static_cast<signed char>(block[kModeAt]), handle);
  if (status != kOk) return nullptr;
  Cursor& cursor = handle->cursor;
  cursor.position = static_cast<int64_t>(GetU64(block, kPositionAt));
  cursor.keyNumber =
      static_cast<int16_t>(static_cast<unsigned char>(block[kKeyNumberAt]) |
                           (static_cast<unsigned char>(block[kKeyNumberAt + 1]) << 8));
  cursor.hasCurrent = (block[kFlagsAt] & 1) != 0;
  Handle* raw = handle.get();
  uint32_t serial = 0;
  uint32_t slot = AddHandle(std::move(handle), serial);
  WriteBlock(block, *raw, slot, serial);
  return raw;
}

}  // namespace

SessionLock::SessionLock() {
  S().mutex.lock();
}
SessionLock::~SessionLock() {
  S().mutex.unlock();
}

NameMode CurrentNameMode() {
  return S().nameMode;
}

int OpenBlock(std::string& positionBlock, const ResolvedName& name, int mode) {
  std::unique_ptr<Handle> handle;
  int status = OpenHandle(name, mode, handle);
  if (status != kOk) return status;
  Handle* raw = handle.get();
  uint32_t serial = 0;
  uint32_t slot = AddHandle(std::move(handle), serial);
  WriteBlock(positionBlock, *raw, slot, serial);
  return kOk;
}

Handle* HandleOf(std::string& positionBlock, int& status) {
  status = kNotOpen;
  if (!IsOurBlock(positionBlock)) return nullptr;
  State& state = S();
  if (GetU64(positionBlock, kInstanceAt) != state.instance) return Reopen(positionBlock, status);
  uint32_t slot = GetU32(positionBlock, kSlotAt);
  if (slot >= state.slots.size() || !state.slots[slot].handle ||
      state.slots[slot].serial != GetU32(positionBlock, kSerialAt)) {
    return nullptr;
  }
  status = kOk;
  return state.slots[slot].handle.get();
}

void SaveCursor(const Handle& handle, std::string& positionBlock) {
  const Cursor& cursor = handle.cursor;
  PutU64(positionBlock, kPositionAt, static_cast<uint64_t>(cursor.position));
  auto keyNumber = static_cast<uint16_t>(static_cast<int16_t>(cursor.keyNumber));
  positionBlock[kKeyNumberAt] = static_cast<char>(keyNumber & 0xFF);
  positionBlock[kKeyNumberAt + 1] = static_cast<char>(keyNumber >> 8);
  positionBlock[kFlagsAt] = cursor.hasCurrent ? 1 : 0;
}

int CloseBlock(std::string& positionBlock) {
  int status = kOk;
  Handle* handle = HandleOf(positionBlock, status);
  if (!handle) return status;
  State& state = S();
  uint32_t slot = GetU32(positionBlock, kSlotAt);
  status = CloseHandle(*handle);
  state.slots[slot] = Slot{};
  return status;
}

int CloseAll() {
  State& state = S();
  for (Slot& slot : state.slots) {
    if (slot.handle) CloseHandle(*slot.handle);
    slot = Slot{};
  }
  state.slots.clear();
  return kOk;
}

// A new file is made aside and put in place whole, so that no open ever meets it half made and
// the name never goes missing while an old file is replaced; the old file is replaced only while
// no process has it open.
int CreateFile(const ResolvedName& name, const Layout& layout, bool keepExisting) {
  struct stat info {};
  bool exists = lstat(name.host.c_str(), &info) == 0;
  if (exists && keepExisting) return kFileExists;
  if (exists && FindDatabase(info.st_dev, info.st_ino)) return kFileLocked;
  if (exists && (info.st_mode & S_IWUSR) == 0) return kCreateError;  // a read-only file stays
  dos::Replacement made;
  if (made.Begin(std::filesystem::path(name.host).parent_path().string(), nullptr) != 0)
    return kCreateError;
  int status = Store::Create(made.path(), layout, name.journal);
  if (status != kOk) return status;
  switch (made.Commit(name.host, !keepExisting)) {
    case 0:
      return kOk;
    case dos::kFileAlreadyExists:
      return kFileExists;
    case dos::kPathFileAccessError:
      return kFileLocked;  // open elsewhere
    case dos::kDiskFull:
      return kDiskFull;
    default:
      return kCreateError;
  }
}

int BeginWrite(Handle& handle) {
  Database& db = *handle.db;
  if (!Writes(handle)) return kAccessDenied;
  bool accelerated = handle.mode == kModeAccelerated;
  if (db.groupOpen) {
    if (accelerated) return kOk;
    if (int status = CommitGroup(db)) return status;
  }
  YieldToWaiters(db);
  if (int status = db.store.Begin()) {
    db.locks.SetWaiting(false);
    return status;
  }
  if (accelerated) {
    db.groupOpen = true;
    db.groupStart = std::chrono::steady_clock::now();
    ArmTimer(db.groupStart + kGroupLife);
  }
  return kOk;
}

int EndWrite(Handle& handle, int status) {
  Database& db = *handle.db;
  db.locks.SetWaiting(false);
  if (db.groupOpen) {
    // A failed statement can make SQLite roll the whole group back.
    if (!db.store.inTransaction()) {
      db.groupOpen = false;
      if (status == kOk) status = kIoError;
    }
    return status;
  }
  if (status == kOk) status = db.store.Commit();
  if (status != kOk) db.store.Rollback();
  return status;
}

void CommitDueGroups() {
  CommitDue();
}

int CommitGroups() {
  int result = kOk;
  for (auto& db : S().databases) {
    int status = CommitGroup(*db);
    if (status != kOk) {
      db->deferredStatus = status;
      result = status;
    }
  }
  return result;
}

namespace {

// Another position block of this process on the same file locks the record.
bool HeldByOtherBlock(const Handle& handle, int64_t position) {
  for (const Slot& slot : S().slots) {
    const Handle* other = slot.handle.get();
    if (other && other != &handle && other->db == handle.db && other->lockedRecord == position) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool LockedByOtherHandle(const Handle& handle, int64_t position) {
  if (handle.lockedRecord == position) return false;  // ours: nobody else can hold it
  return HeldByOtherBlock(handle, position) || handle.db->locks.RecordLockedElsewhere(position);
}

bool TryLockRecord(Handle& handle, int64_t position) {
  if (handle.lockedRecord == position) return true;
  UnlockRecord(handle);
  if (HeldByOtherBlock(handle, position) || !handle.db->locks.LockRecord(position, false))
    return false;
  handle.lockedRecord = position;
  return true;
}

bool LockRecord(Handle& handle, int64_t position, bool wait) {
  if (TryLockRecord(handle, position)) return true;
  // Held by another block of this process, waiting would wait for ourselves.
  if (!wait || HeldByOtherBlock(handle, position)) return false;
  CommitGroups();  // nobody may wait for our groups while we wait
  if (!handle.db->locks.LockRecord(position, true)) return false;
  handle.lockedRecord = position;
  return true;
}

void UnlockRecord(Handle& handle) {
  if (handle.lockedRecord == 0) return;
  handle.db->locks.UnlockRecord(handle.lockedRecord);
  handle.lockedRecord = 0;
}

}  // namespace btr::detail

namespace btr {

void CommitPending() {
  detail::SessionLock lock;
  detail::CommitGroups();
}

void SetNameMode(NameMode mode) {
  detail::SessionLock lock;
  detail::S().nameMode = mode;
}

}  // namespace btr
