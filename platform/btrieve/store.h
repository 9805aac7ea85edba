// Internal to the record manager: one record-manager file as an SQLite database. Records are rows
// in physical order (the row id is the physical position), each key one order-preserving column
// with its index, duplicates ordered by position (that is, insertion order).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/btrieve/layout.h"

namespace btr::detail {

// A record as the last read left it; valid until the store's next call.
struct RowView {
  int64_t position = 0;
  const char* data = nullptr;
  std::size_t length = 0;
};

enum class Seek {
  kEqual,
  kNext,
  kPrevious,
  kGreater,
  kGreaterOrEqual,
  kLess,
  kLessOrEqual,
  kFirst,
  kLast
};
enum class Step { kFirst, kLast, kNext, kPrevious };

// How a file keeps its transactions: a write-ahead log, whose shared-memory index serves the
// processes of one host, or a rollback journal with the file system's byte locks, sound across
// hosts wherever those locks are (network file systems).
enum class Journal { kWriteAheadLog, kRollback };

// What kind of database file a path holds.
enum class FileKind { kMissing, kOurs, kForeign, kUnreadable };
FileKind ProbeFile(const std::string& path);

class Store {
 public:
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

  // Makes a new, empty file at path (which must not exist); a status.
  static int Create(const std::string& path, const Layout& layout, Journal journal);

  struct OpenOptions {
    bool readOnly = false;   // the connection only reads
    bool immutable = false;  // the medium cannot be written (no side files, no locks)
    bool check = false;      // look the whole file over first (42 when it is damaged)
    Journal journal = Journal::kWriteAheadLog;
  };
  // Opens a file of ours; a status.
  int Open(const std::string& path, const OpenOptions& options);
  // A connection opened to read only, made to write as well (the process opens the file for
  // writing too): the whole file is looked over first, as an open for writing does (42).
  int AllowWrites();
  void Close();
  // Forgets the connection without closing it (a forked child's copy of its parent's).
  void Abandon();
  bool isOpen() const { return db_ != nullptr; }
  const Layout& layout() const { return layout_; }

  // 0 off, 1 normal, 2 full.
  void SetSynchronous(int level);
  // Called while waiting for another process's transaction (attempt 0, 1, ...); false gives up.
  using BusyHook = bool (*)(void* context, int attempt);
  void SetBusyHook(BusyHook hook, void* context);

  int Begin();
  int Commit();
  void Rollback();
  bool inTransaction() const;
  // Counts this connection's transaction boundaries and writes (never 0): while it stays the
  // same, the file is as this connection last read it inside its open transaction.
  uint64_t changeCount() const { return changes_; }

  int SeekKey(int key, Seek how, const KeyValue* value, int64_t position, RowView& row);
  int StepTo(Step how, int64_t position, RowView& row);
  int ReadAt(int64_t position, RowView& row);
  int KeyAt(int key, int64_t position, KeyValue& value);
  // The highest value of a key, 0 when the file is empty. Inside a write transaction that of an
  // integer key is kept from one call to the next, while no other connection commits.
  int MaxKey(int key, int64_t& value);
  int Count(int64_t& count);
  // A position beyond every record, for walking a file whose pages are damaged.
  int64_t PositionBound();

  int Insert(const char* data, std::size_t length, const std::vector<KeyValue>& keys,
             int64_t& position);
  // changedKeys: bit k set when key k's value changed.
  int Update(int64_t position, const char* data, std::size_t length,
             const std::vector<KeyValue>& keys, uint32_t changedKeys);
  int Delete(int64_t position);

  // Ends the last read (its row is no longer needed), so no read transaction stays open
  // between calls.
  void ReleaseRow();

 private:
  enum Slot : int {
    kBeginSlot,
    kCommitSlot,
    kStepFirstSlot,
    kStepLastSlot,
    kStepNextSlot,
    kStepPreviousSlot,
    kReadAtSlot,
    kCountSlot,
    kMaxPositionSlot,
    kInsertSlot,
    kDeleteSlot,
    kGeneralSlots
  };
  enum KeySlot : int { kKeyAtSlot = 9, kMaxKeySlot = 10, kSlotsPerKey = 11 };  // 0-8: Seek

  sqlite3_stmt* Prepare(const std::string& sql);
  // The prepared statement of a slot; sql() gives its text the first time.
  template <typename Sql>
  sqlite3_stmt* Cached(int slot, Sql sql);
  static int BusyThunk(void* store, int attempt);
  int FetchOne(sqlite3_stmt* statement, RowView& row);
  int Scalar(sqlite3_stmt* statement, int64_t& value);  // one integer (NULL: 0)
  int Run(sqlite3_stmt* statement);
  int Exec(const char* sql);
  int LoadLayout();
  // Sets the log's checkpoint by the file's page size, so that the log stays as small.
  int BoundLog();
  int CheckWhole();
  int SeekOnce(int key, Seek how, const KeyValue* value, int64_t position, RowView& row);
  // SQLite's count of changes to the file, this connection's commits included.
  uint32_t DataVersion();
  void ForgetHighest();
  // The key values of a record just inserted raise the kept highest keys.
  void KeepHighest(const std::vector<KeyValue>& keys);

  sqlite3* db_ = nullptr;
  bool onlyReads_ = false;  // opened to read only (query only)
  Layout layout_;
  std::vector<sqlite3_stmt*> slots_;
  std::map<uint32_t, sqlite3_stmt*> updates_;  // by the set of changed keys
  sqlite3_stmt* active_ = nullptr;             // the statement whose row was handed out
  BusyHook busyHook_ = nullptr;
  void* busyContext_ = nullptr;
  // The highest value of integer keys (by key number; none where not kept): the file as it stood
  // at data version keptVersion_, with this connection's writes since.
  std::vector<std::optional<int64_t>> highest_;
  uint32_t keptVersion_ = 0;
  uint64_t changes_ = 1;
};

// The record manager's status for an SQLite result code.
int StatusFromSqlite(int code);

}  // namespace btr::detail
