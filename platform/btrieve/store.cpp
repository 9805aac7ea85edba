// One record-manager file as an SQLite database: creating, opening and checking it, and the
// statements that read and write its records.
#include "platform/btrieve/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/btrieve/btrieve.h"

namespace btr::detail {
namespace {

constexpr uint32_t kApplicationId = 0x54425254;  // "TBRT"
constexpr int kSchemaVersion = 1;
constexpr char kSqliteMagic[] = "SQLite format 3";
// How long an open waits for another process that holds the file for a moment (setting up or
// tidying its side files, a write); as long as a writer waits for another's transaction.
constexpr int kOpenBusyMs = 5000;

std::string Column(int key) {
  return "k" + std::to_string(key);
}

// The status of a file whose layout or check could not be read: locked by another process for
// longer than an open waits (85), else damaged (42).
int LockedOrDamaged(int code) {
  code &= 0xFF;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED ? kFileLocked : kFileDamaged;
}

const char* JournalPragma(Journal journal) {
  return journal == Journal::kRollback ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL";
}

// The pages SQLite gives a new file: every commit writes whole pages to the log (the data page and
// each index page the write touched), so small records get small pages, as long as a page still
// holds four records and eight of the longest key. The create layout's own page size is the
// record manager's, kept as data.
constexpr int kStoragePageSizes[] = {1024, 2048, 4096};

int StoragePageSize(const Layout& layout) {
  std::size_t longestKey = 0;
  for (const KeyDef& key : layout.keys) longestKey = std::max<std::size_t>(longestKey, key.length);
  for (int size : kStoragePageSizes) {
    auto room = static_cast<std::size_t>(size);
    if (layout.recordLength * 4u <= room && longestKey * 8 <= room) return size;
  }
  return kStoragePageSizes[std::size(kStoragePageSizes) - 1];
}

// The write-ahead log is checkpointed once it holds this much, whatever the file's page size (what
// SQLite's default of 1,000 pages gives a file of 4 KiB pages).
constexpr int kLogCheckpointBytes = 4 << 20;

uint32_t BigEndian32(const unsigned char* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         bytes[3];
}

// "file:" URI for a host path, for the immutable open of a file on a medium that cannot be written.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// SQLite's allocation statistics take a lock at every allocation, and nothing here reads them.
// Set once, before the process's first connection.
void ConfigureSqlite() {
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
}

// Values are bound where they stand, not copied: every statement is given all its values again
// before each step, and they last until the step is done.
void Bind(sqlite3_stmt* statement, int index, const KeyValue& value) {
  if (value.isInteger) {
    sqlite3_bind_int64(statement, index, value.integer);
  } else {
    sqlite3_bind_blob(statement, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                      SQLITE_STATIC);
  }
}

void ReadValue(sqlite3_stmt* statement, int column, KeyValue& value) {
  value.isInteger = sqlite3_column_type(statement, column) == SQLITE_INTEGER;
  if (value.isInteger) {
    value.integer = sqlite3_column_int64(statement, column);
    value.bytes.clear();
  } else {
    const void* bytes = sqlite3_column_blob(statement, column);
    value.bytes.assign(static_cast<const char*>(bytes ? bytes : ""),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
  }
}

}  // namespace

int StatusFromSqlite(int code) {
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return kOk;
    case SQLITE_CONSTRAINT:
      return kDuplicateKey;
    case SQLITE_FULL:
      return kDiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kFileLocked;
    case SQLITE_READONLY:
      return kAccessDenied;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kPermissionError;
    default:
      return kIoError;
  }
}

FileKind ProbeFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? FileKind::kMissing : FileKind::kUnreadable;
  if (!S_ISREG(info.st_mode)) return FileKind::kForeign;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileKind::kUnreadable;
  unsigned char header[100];
  ssize_t got = pread(fd, header, sizeof header, 0);
  close(fd);
  if (got != static_cast<ssize_t>(sizeof header)) return FileKind::kForeign;
  if (std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) return FileKind::kForeign;
  return BigEndian32(header + 68) == kApplicationId ? FileKind::kOurs : FileKind::kForeign;
}

Store::~Store() {
  Close();
}

int Store::Create(const std::string& path, const Layout& layout, Journal journal) {
  ConfigureSqlite();
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::string sql = "PRAGMA page_size=" + std::to_string(StoragePageSize(layout)) + "; " +
                    JournalPragma(journal) +
                    "; BEGIN; PRAGMA application_id=" + std::to_string(kApplicationId) +
                    "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                    "; CREATE TABLE layout(spec BLOB NOT NULL);"
                    " CREATE TABLE records(pos INTEGER PRIMARY KEY, data BLOB NOT NULL";
  for (std::size_t k = 0; k < layout.keys.size(); ++k) sql += ", " + Column(static_cast<int>(k));
  sql += ");";
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    std::string column = Column(static_cast<int>(k));
    sql += std::string(" CREATE ") + (layout.keys[k].duplicates ? "" : "UNIQUE ") +
           "INDEX records_" + column + " ON records(" + column + ");";
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_stmt* insert = nullptr;
    code = sqlite3_prepare_v2(db, "INSERT INTO layout(spec) VALUES (?1)", -1, &insert, nullptr);
    if (code == SQLITE_OK) {
      sqlite3_bind_blob(insert, 1, layout.spec.data(), static_cast<int>(layout.spec.size()),
                        SQLITE_STATIC);
      code = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    sqlite3_finalize(insert);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (sqlite3_close(db) != SQLITE_OK) code = SQLITE_IOERR;
  if (code == SQLITE_OK) return kOk;
  return (code & 0xFF) == SQLITE_FULL ? kDiskFull : kCreateError;
}

int Store::Open(const std::string& path, const OpenOptions& options) {
  Close();
  ConfigureSqlite();
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  if (options.immutable) {
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = ImmutableUri(path);
  } else {
    flags |= SQLITE_OPEN_READWRITE;
  }
  int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    Close();
    return code == SQLITE_CANTOPEN ? kPermissionError : StatusFromSqlite(code);
  }
  sqlite3_extended_result_codes(db_, 0);
  sqlite3_busy_timeout(db_, kOpenBusyMs);  // until the manager sets its own busy hook
  // A file opened for writing has been looked over whole (check); one opened to read may be
  // damaged, and its pages get the extra checks as they are read.
  if (!options.check) Exec("PRAGMA cell_size_check=ON");
  int status = LoadLayout();
  // Every process on a file must keep the same journal, so a read-only connection sets it too
  // (before it is made to only read).
  if (status == kOk && !options.immutable) status = Exec(JournalPragma(options.journal));
  if (status == kOk && !options.immutable) status = BoundLog();
  onlyReads_ = options.readOnly && !options.immutable;
  if (status == kOk && onlyReads_) status = Exec("PRAGMA query_only=1");
  if (status == kOk && options.check) status = CheckWhole();
  if (status != kOk) Close();
  return status;
}

int Store::AllowWrites() {
  if (!onlyReads_) return kOk;
  int status = CheckWhole();
  if (status == kOk) status = Exec("PRAGMA query_only=0");
  if (status == kOk) onlyReads_ = false;
  return status;
}

int Store::BoundLog() {
  int64_t pageSize = 0;
  sqlite3_stmt* statement = Prepare("PRAGMA page_size");
  int status = Scalar(statement, pageSize);
  sqlite3_finalize(statement);
  if (status != kOk || pageSize <= 0) return status;
  return Exec(
      ("PRAGMA wal_autocheckpoint=" + std::to_string(kLogCheckpointBytes / pageSize)).c_str());
}

int Store::LoadLayout() {
  sqlite3_stmt* statement = Prepare("SELECT spec FROM layout");
  if (!statement) {
    int code = sqlite3_errcode(db_);
    return (code == SQLITE_ERROR) ? kNotRecordManagerFile : LockedOrDamaged(code);
  }
  int code = sqlite3_step(statement);
  int status = LockedOrDamaged(code);
  if (code == SQLITE_ROW) {
    const void* spec = sqlite3_column_blob(statement, 0);
    std::string_view bytes(static_cast<const char*>(spec ? spec : ""),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    status = ParseLayout(bytes, layout_) == kOk ? kOk : kNotRecordManagerFile;
  }
  sqlite3_finalize(statement);
  return status;
}

int Store::CheckWhole() {
  sqlite3_stmt* statement = Prepare("PRAGMA quick_check(1)");
  if (!statement) return LockedOrDamaged(sqlite3_errcode(db_));
  int code = sqlite3_step(statement);
  int status = LockedOrDamaged(code);
  if (code == SQLITE_ROW) {
    const unsigned char* answer = sqlite3_column_text(statement, 0);
    if (answer && std::strcmp(reinterpret_cast<const char*>(answer), "ok") == 0) status = kOk;
  }
  sqlite3_finalize(statement);
  return status;
}

void Store::Close() {
  if (!db_) return;
  ++changes_;
  for (sqlite3_stmt* statement : slots_) sqlite3_finalize(statement);
  for (auto& [changed, statement] : updates_) sqlite3_finalize(statement);
  slots_.clear();
  updates_.clear();
  active_ = nullptr;
  ForgetHighest();
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Store::Abandon() {
  ++changes_;
  // The connection belongs to the parent process: touching it here could break its locks.
  db_ = nullptr;
  slots_.clear();
  updates_.clear();
  active_ = nullptr;
}

int Store::BusyThunk(void* store, int attempt) {
  auto* self = static_cast<Store*>(store);
  return self->busyHook_ && self->busyHook_(self->busyContext_, attempt) ? 1 : 0;
}

void Store::SetBusyHook(BusyHook hook, void* context) {
  busyHook_ = hook;
  busyContext_ = context;
  sqlite3_busy_handler(db_, BusyThunk, this);
}

void Store::SetSynchronous(int level) {
  static const char* const kPragmas[] = {"PRAGMA synchronous=OFF", "PRAGMA synchronous=NORMAL",
                                         "PRAGMA synchronous=FULL"};
  Exec(kPragmas[level < 0 ? 0 : level > 2 ? 2 : level]);
}

int Store::Exec(const char* sql) {
  ReleaseRow();
  return StatusFromSqlite(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

sqlite3_stmt* Store::Prepare(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

template <typename Sql>
sqlite3_stmt* Store::Cached(int slot, Sql sql) {
  if (slots_.size() <= static_cast<std::size_t>(slot)) slots_.resize(slot + 1, nullptr);
  if (!slots_[slot]) slots_[slot] = Prepare(sql());
  return slots_[slot];
}

void Store::ReleaseRow() {
  if (active_) sqlite3_reset(active_);
  active_ = nullptr;
}

int Store::FetchOne(sqlite3_stmt* statement, RowView& row) {
  int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) {
    sqlite3_reset(statement);
    return kEndOfFile;
  }
  if (code != SQLITE_ROW) {
    sqlite3_reset(statement);
    return StatusFromSqlite(code);
  }
  active_ = statement;
  row.position = sqlite3_column_int64(statement, 0);
  const void* data = sqlite3_column_blob(statement, 1);
  row.length = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
  row.data = static_cast<const char*>(data ? data : "");
  return kOk;
}

int Store::Run(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  return code == SQLITE_DONE ? kOk : StatusFromSqlite(code);
}

int Store::Begin() {
  ReleaseRow();
  ++changes_;
  sqlite3_stmt* statement = Cached(kBeginSlot, [] { return std::string("BEGIN IMMEDIATE"); });
  int status = statement ? Run(statement) : kIoError;
  // The file as the transaction sees it: changed by another connection since this one last
  // wrote, its highest keys are read again.
  if (status != kOk) return status;
  uint32_t version = DataVersion();
  if (version != keptVersion_) {
    ForgetHighest();
    keptVersion_ = version;
  }
  return kOk;
}

int Store::Commit() {
  ReleaseRow();
  ++changes_;
  sqlite3_stmt* statement = Cached(kCommitSlot, [] { return std::string("COMMIT"); });
  int status = statement ? Run(statement) : kIoError;
  if (status == kOk) {
    keptVersion_ = DataVersion();  // this connection's own commit
  } else {
    ForgetHighest();
  }
  return status;
}

void Store::Rollback() {
  ReleaseRow();
  ++changes_;
  ForgetHighest();
  if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

uint32_t Store::DataVersion() {
  unsigned int version = 0;
  // No name stands for the main database, and spares SQLite looking the name up.
  if (sqlite3_file_control(db_, nullptr, SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
    return ~keptVersion_;  // unknown: never the kept one
  return version;
}

void Store::ForgetHighest() {
  highest_.clear();
}

void Store::KeepHighest(const std::vector<KeyValue>& keys) {
  for (std::size_t k = 0; k < highest_.size() && k < keys.size(); ++k) {
    if (!highest_[k]) continue;
    if (keys[k].isInteger) {
      highest_[k] = std::max(*highest_[k], keys[k].integer);
    } else {
      highest_[k].reset();
    }
  }
}

bool Store::inTransaction() const {
  return db_ && !sqlite3_get_autocommit(db_);
}

int Store::SeekOnce(int key, Seek how, const KeyValue* value, int64_t position, RowView& row) {
  int slot = kGeneralSlots + key * kSlotsPerKey + static_cast<int>(how);
  sqlite3_stmt* statement = Cached(slot, [key, how] {
    std::string c = Column(key);
    std::string sql = "SELECT pos, data FROM records ";
    switch (how) {
      case Seek::kEqual:
        return sql + "WHERE " + c + " = ?1 ORDER BY pos LIMIT 1";
      case Seek::kNext:
        return sql + "WHERE " + c + " = ?1 AND pos > ?2 ORDER BY pos LIMIT 1";
      case Seek::kPrevious:
        return sql + "WHERE " + c + " = ?1 AND pos < ?2 ORDER BY pos DESC LIMIT 1";
      case Seek::kGreater:
        return sql + "WHERE " + c + " > ?1 ORDER BY " + c + ", pos LIMIT 1";
      case Seek::kGreaterOrEqual:
        return sql + "WHERE " + c + " >= ?1 ORDER BY " + c + ", pos LIMIT 1";
      case Seek::kLess:
        return sql + "WHERE " + c + " < ?1 ORDER BY " + c + " DESC, pos DESC LIMIT 1";
      case Seek::kLessOrEqual:
        return sql + "WHERE " + c + " <= ?1 ORDER BY " + c + " DESC, pos DESC LIMIT 1";
      case Seek::kFirst:
        return sql + "ORDER BY " + c + ", pos LIMIT 1";
      case Seek::kLast:
        return sql + "ORDER BY " + c + " DESC, pos DESC LIMIT 1";
    }
    return sql;
  });
  if (!statement) return kIoError;
  if (value) Bind(statement, 1, *value);
  if (how == Seek::kNext || how == Seek::kPrevious) sqlite3_bind_int64(statement, 2, position);
  return FetchOne(statement, row);
}

int Store::SeekKey(int key, Seek how, const KeyValue* value, int64_t position, RowView& row) {
  ReleaseRow();
  if (how != Seek::kNext && how != Seek::kPrevious) return SeekOnce(key, how, value, position, row);
  // Next and previous: first among the duplicates of the current value, then beyond it.
  if (layout_.keys[key].duplicates) {
    int status = SeekOnce(key, how, value, position, row);
    if (status != kEndOfFile) return status;
  }
  return SeekOnce(key, how == Seek::kNext ? Seek::kGreater : Seek::kLess, value, position, row);
}

int Store::StepTo(Step how, int64_t position, RowView& row) {
  static const char* const kSql[] = {
      "SELECT pos, data FROM records ORDER BY pos LIMIT 1",
      "SELECT pos, data FROM records ORDER BY pos DESC LIMIT 1",
      "SELECT pos, data FROM records WHERE pos > ?1 ORDER BY pos LIMIT 1",
      "SELECT pos, data FROM records WHERE pos < ?1 ORDER BY pos DESC LIMIT 1"};
  ReleaseRow();
  int index = static_cast<int>(how);  // the step slots follow the order of Step
  sqlite3_stmt* statement =
      Cached(kStepFirstSlot + index, [index] { return std::string(kSql[index]); });
  if (!statement) return kIoError;
  if (how == Step::kNext || how == Step::kPrevious) sqlite3_bind_int64(statement, 1, position);
  return FetchOne(statement, row);
}

int Store::ReadAt(int64_t position, RowView& row) {
  ReleaseRow();
  sqlite3_stmt* statement = Cached(
      kReadAtSlot, [] { return std::string("SELECT pos, data FROM records WHERE pos = ?1"); });
  if (!statement) return kIoError;
  sqlite3_bind_int64(statement, 1, position);
  return FetchOne(statement, row);
}

int Store::KeyAt(int key, int64_t position, KeyValue& value) {
  ReleaseRow();
  sqlite3_stmt* statement = Cached(kGeneralSlots + key * kSlotsPerKey + kKeyAtSlot, [key] {
    return "SELECT " + Column(key) + " FROM records WHERE pos = ?1";
  });
  if (!statement) return kIoError;
  sqlite3_bind_int64(statement, 1, position);
  int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) ReadValue(statement, 0, value);
  sqlite3_reset(statement);
  if (code == SQLITE_DONE) return kEndOfFile;
  return code == SQLITE_ROW ? kOk : StatusFromSqlite(code);
}

int Store::Scalar(sqlite3_stmt* statement, int64_t& value) {
  value = 0;
  if (!statement) return kIoError;
  int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);  // 0 for NULL
  sqlite3_reset(statement);
  return code == SQLITE_ROW ? kOk : StatusFromSqlite(code);
}

int Store::MaxKey(int key, int64_t& value) {
  ReleaseRow();
  auto index = static_cast<std::size_t>(key);
  bool keep = inTransaction() && layout_.keys[index].integerColumn;
  if (keep && index < highest_.size() && highest_[index]) {
    value = *highest_[index];
    return kOk;
  }
  int status = Scalar(Cached(kGeneralSlots + key * kSlotsPerKey + kMaxKeySlot,
                             [key] { return "SELECT max(" + Column(key) + ") FROM records"; }),
                      value);
  if (status == kOk && keep) {
    if (highest_.size() <= index) highest_.resize(index + 1);
    highest_[index] = value;
  }
  return status;
}

int Store::Count(int64_t& count) {
  ReleaseRow();
  return Scalar(Cached(kCountSlot, [] { return std::string("SELECT count(*) FROM records"); }),
                count);
}

int64_t Store::PositionBound() {
  ReleaseRow();
  int64_t bound = 0;
  if (Scalar(Cached(kMaxPositionSlot, [] { return std::string("SELECT max(pos) FROM records"); }),
             bound) == kOk) {
    return bound;
  }
  // The table's last page cannot be read: no record lies beyond one per 16 bytes of file.
  int64_t pages = 0;
  sqlite3_stmt* count = Prepare("PRAGMA page_count");
  Scalar(count, pages);
  sqlite3_finalize(count);
  return pages * 4096 / 16 + 1000;
}

int Store::Insert(const char* data, std::size_t length, const std::vector<KeyValue>& keys,
                  int64_t& position) {
  ReleaseRow();
  ++changes_;
  sqlite3_stmt* statement = Cached(kInsertSlot, [&keys] {
    std::string sql = "INSERT INTO records(data";
    std::string values = ") VALUES (?1";
    for (std::size_t k = 0; k < keys.size(); ++k) {
      sql += ", " + Column(static_cast<int>(k));
      values += ", ?" + std::to_string(k + 2);
    }
    return sql + values + ")";
  });
  if (!statement) return kIoError;
  sqlite3_bind_blob(statement, 1, data, static_cast<int>(length), SQLITE_STATIC);
  for (std::size_t k = 0; k < keys.size(); ++k) Bind(statement, static_cast<int>(k + 2), keys[k]);
  int status = Run(statement);
  if (status == kOk) {
    position = sqlite3_last_insert_rowid(db_);
    KeepHighest(keys);
  } else {
    ForgetHighest();  // a failed statement may have ended the transaction
  }
  return status;
}

int Store::Update(int64_t position, const char* data, std::size_t length,
                  const std::vector<KeyValue>& keys, uint32_t changedKeys) {
  ReleaseRow();
  ++changes_;
  sqlite3_stmt*& statement = updates_[changedKeys];
  if (!statement) {
    std::string sql = "UPDATE records SET data = ?1";
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (changedKeys & (1u << k)) {
        sql += ", " + Column(static_cast<int>(k)) + " = ?" + std::to_string(k + 3);
      }
    }
    statement = Prepare(sql + " WHERE pos = ?2");
  }
  if (!statement) return kIoError;
  sqlite3_bind_blob(statement, 1, data, static_cast<int>(length), SQLITE_STATIC);
  sqlite3_bind_int64(statement, 2, position);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (changedKeys & (1u << k)) Bind(statement, static_cast<int>(k + 3), keys[k]);
  }
  int status = Run(statement);
  for (std::size_t k = 0; k < highest_.size(); ++k)
    if (status != kOk || (changedKeys & (1u << k))) highest_[k].reset();
  if (status == kOk && sqlite3_changes(db_) == 0) return kInvalidPositioning;
  return status;
}

int Store::Delete(int64_t position) {
  ReleaseRow();
  ++changes_;
  sqlite3_stmt* statement =
      Cached(kDeleteSlot, [] { return std::string("DELETE FROM records WHERE pos = ?1"); });
  if (!statement) return kIoError;
  sqlite3_bind_int64(statement, 1, position);
  int status = Run(statement);
  ForgetHighest();  // the record may have held a highest key
  if (status == kOk && sqlite3_changes(db_) == 0) return kInvalidPositioning;
  return status;
}

}  // namespace btr::detail
