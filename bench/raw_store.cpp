// The raw-SQLite floor: the record manager's table, pragmas, statements and transactions.
#include "bench/raw_store.h"

#include <filesystem>
#include <utility>

namespace tbbench {
namespace {

// Plays a record manager's insert, get-equal and update calls as prepared SQLite statements on one
// connection. GetEqual leaves the row's pos in position_, and Update rewrites that row, so a
// successful GetEqual must come first. In accelerated mode Write opens a transaction that later
// calls share until one finds it 50 ms old; otherwise each statement commits by itself. The
// destructor commits a group still open.
constexpr auto kGroupLife = std::chrono::milliseconds(50);
// The record manager checkpoints the log once it holds 4 MiB, whatever the page size.
constexpr int kLogCheckpointBytes = 4 << 20;

int PageSize(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr);
  int size = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
  sqlite3_finalize(statement);
  return size > 0 ? size : 4096;
}

}  // namespace

void RemoveWithSideFiles(const std::string& path) {
  // A log left behind could be taken for part of a new file of the same name. Removing a file that
  // does not exist is no error.
  for (const char* suffix : {"", "-wal", "-shm", "-journal", "-lck"}) {
    std::filesystem::remove(path + suffix);
  }
}

RawStore RawStore::Open(const std::string& path, bool accelerated, bool readOnly) {
  return RawStore(path, accelerated, readOnly);
}

RawStore::RawStore(const std::string& path, bool accelerated, bool readOnly)
    : accelerated_(accelerated) {
  // As the record manager sets SQLite up: no allocation statistics.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
  sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(db_, readOnly ? "PRAGMA query_only=1" : "PRAGMA journal_mode=WAL", nullptr, nullptr,
               nullptr);
  std::string checkpoint =
      "PRAGMA wal_autocheckpoint=" + std::to_string(kLogCheckpointBytes / PageSize(db_));
  sqlite3_exec(db_, checkpoint.c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db_, accelerated ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL", nullptr,
               nullptr, nullptr);
  Prepare(&select_, "SELECT pos, data FROM records WHERE k1 = ?1 ORDER BY pos LIMIT 1");
  // insert_ and update_ stay null here; finalizing a null statement does nothing.
  if (readOnly) return;
  Prepare(&insert_, "INSERT INTO records(data, k0, k1) VALUES (?1, ?2, ?3)");
  Prepare(&update_, "UPDATE records SET data = ?1 WHERE pos = ?2");
}

// The source's db_ becomes null, so its destructor returns at once and the connection is closed
// only once.
RawStore::RawStore(RawStore&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      insert_(std::exchange(other.insert_, nullptr)),
      select_(std::exchange(other.select_, nullptr)),
      update_(std::exchange(other.update_, nullptr)),
      accelerated_(other.accelerated_),
      inGroup_(std::exchange(other.inGroup_, false)),
      groupStart_(other.groupStart_),
      position_(other.position_),
      highest_(other.highest_) {}

RawStore::~RawStore() {
  if (!db_) return;
  EndGroup();
  // sqlite3_close refuses a connection that still has unfinalized statements, so they go first.
  for (sqlite3_stmt* s : {insert_, select_, update_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

int RawStore::Insert(std::string_view record, std::string_view key1) {
  Write();
  // On an empty table the lookup gives 0, so the first record gets key 1. A failed insert leaves
  // highest_ alone and its number is used again.
  if (highest_ < 0) highest_ = HighestKey0();
  sqlite3_bind_blob(insert_, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
  sqlite3_bind_int64(insert_, 2, highest_ + 1);
  sqlite3_bind_blob(insert_, 3, key1.data(), static_cast<int>(key1.size()), SQLITE_STATIC);
  int failed = Run(insert_);
  if (!failed) ++highest_;
  return failed;
}

int64_t RawStore::HighestKey0() {
  sqlite3_stmt* statement = nullptr;
  Prepare(&statement, "SELECT ifnull(max(k0), 0) FROM records");
  int64_t highest = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  return highest;
}

int RawStore::GetEqual(std::string_view key, std::string& record) {
  MaybeEndGroup();
  sqlite3_bind_blob(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int code = sqlite3_step(select_);
  if (code == SQLITE_ROW) {
    position_ = sqlite3_column_int64(select_, 0);
    // SQLite's column pointers die at the reset below, so the bytes are copied first. A miss
    // leaves record and position_ as they were.
    record.assign(static_cast<const char*>(sqlite3_column_blob(select_, 1)),
                  static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
  }
  sqlite3_reset(select_);
  return code == SQLITE_ROW ? 0 : 1;
}

int RawStore::Update(std::string_view record) {
  Write();
  sqlite3_bind_blob(update_, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
  sqlite3_bind_int64(update_, 2, position_);
  return Run(update_);
}

void RawStore::EndGroup() {
  if (inGroup_) Exec("COMMIT");
  inGroup_ = false;
}

// inGroup_ does not follow a BEGIN sent through here, so its sender must also send the COMMIT.
int RawStore::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1;
}

void RawStore::Prepare(sqlite3_stmt** statement, const char* sql) {
  sqlite3_prepare_v2(db_, sql, -1, statement, nullptr);
}

int RawStore::Run(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  return code == SQLITE_DONE ? 0 : 1;
}

void RawStore::Write() {
  // An expired group is committed first, so this write starts a new one instead of joining it.
  MaybeEndGroup();
  if (accelerated_ && !inGroup_) {
    Exec("BEGIN IMMEDIATE");
    inGroup_ = true;
    groupStart_ = std::chrono::steady_clock::now();
  }
}

void RawStore::MaybeEndGroup() {
  // No timer runs: a write at 49 ms joins the group, a call at 50 ms commits it, and an idle group
  // stays open until the next call.
  if (inGroup_ && std::chrono::steady_clock::now() - groupStart_ >= kGroupLife) EndGroup();
}

}  // namespace tbbench
