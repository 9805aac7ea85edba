// The raw-SQLite floor of the record manager: a record-manager file's records table (with the
// columns, indexes and pages the manager gave it) under the same pragmas, statements and
// transaction boundaries as the record manager gives it (a transaction a write, or in accelerated
// mode 50 ms groups at synchronous OFF), so that a benchmark can set the manager's time beside
// what SQLite alone needs for the same calls.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tbbench {

// Removes a file with the side files of SQLite and of the record manager.
void RemoveWithSideFiles(const std::string& path);

class RawStore {
 public:
  // A record-manager file whose key 0 is a 4-byte autoincrement (unique) and key 1 has
  // duplicates, as it stands; readOnly as a read-only open has it (query_only).
  static RawStore Open(const std::string& path, bool accelerated, bool readOnly = false);
  RawStore(RawStore&& other) noexcept;
  RawStore(const RawStore&) = delete;
  RawStore& operator=(const RawStore&) = delete;
  ~RawStore();

  // Key 0 is the next autoincrement value: one past the highest, looked up at the first insert
  // and kept from then on, as the record manager keeps it; 0 or 1 (failed).
  int Insert(std::string_view record, std::string_view key1);
  // The first record whose key 1 equals key: 0 found (record, and the position an update uses),
  // 1 not found.
  int GetEqual(std::string_view key, std::string& record);
  // Rewrites the record found last; 0 or 1.
  int Update(std::string_view record);
  // Commits the open group, if any.
  void EndGroup();
  // A statement of its own, outside the groups (BEGIN, COMMIT of a bulk load); 0 or 1.
  int Exec(const char* sql);

 private:
  RawStore(const std::string& path, bool accelerated, bool readOnly);
  void Prepare(sqlite3_stmt** statement, const char* sql);
  int Run(sqlite3_stmt* statement);
  void Write();  // accelerated: a write joins the group, which is committed once 50 ms old
  void MaybeEndGroup();
  int64_t HighestKey0();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  bool accelerated_ = false;
  bool inGroup_ = false;
  std::chrono::steady_clock::time_point groupStart_;
  int64_t position_ = 0;
  int64_t highest_ = -1;  // the highest key 0 on file; -1 not looked up yet
};

}  // namespace tbbench
