// The record manager against raw SQLite doing the same work on a file shaped like the entity
// master (116-byte records, a 4-byte autoincrement key, a 17-byte key with duplicates): 100,000
// inserts, get-equal reads, and get-equal + update pairs, normal and accelerated, with the same
// indexes, pragmas and transaction boundaries (one per operation, or 50 ms groups).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/btrieve/btrieve.h"

namespace {

constexpr int kRecords = 100000;
constexpr uint16_t kLength = 116;
constexpr auto kGroupLife = std::chrono::milliseconds(50);

std::string Key(int i) {
  char key[18];
  std::snprintf(key, sizeof key, "BA%015d", i / 2);  // every key twice: duplicates
  return std::string(key, 17);
}

std::string NewRecord(int i) {
  std::string record(kLength, ' ');
  std::memset(record.data(), 0, 4);
  record.replace(4, 17, Key(i));
  return record;
}

// A fixed shuffled order of record numbers for the reads and updates.
const std::vector<int>& Order() {
  static std::vector<int> order = [] {
    std::vector<int> o(kRecords);
    uint32_t x = 12345;
    for (int i = 0; i < kRecords; ++i) o[i] = i;
    for (int i = kRecords - 1; i > 0; --i) {
      x = x * 1664525u + 1013904223u;
      std::swap(o[i], o[x % (i + 1)]);
    }
    return o;
  }();
  return order;
}

std::string TempPath(const char* name) {
  std::string dir = std::filesystem::temp_directory_path() / "tbbench";
  std::filesystem::create_directories(dir);
  std::string path = dir + "/" + name;
  for (const char* suffix : {"", "-wal", "-shm", "-journal", "-lck"}) {
    std::filesystem::remove(path + suffix);
  }
  return path;
}

// ---- Our layer ---------------------------------------------------------------------------------
class Layer {
 public:
  Layer(const std::string& path, int mode) {
    btr::SetNameMode(btr::NameMode::kHost);
    std::string spec(48, '\0');
    auto put = [&spec](std::size_t at, uint16_t v) {
      spec[at] = static_cast<char>(v & 0xFF);
      spec[at + 1] = static_cast<char>(v >> 8);
    };
    put(0, kLength), put(2, 512), put(4, 2), put(10, 8);
    put(16, 1), put(18, 4), put(20, btr::kKeyExtendedType);
    spec[26] = static_cast<char>(btr::kTypeAutoIncrement);
    put(32, 5), put(34, 17), put(36, btr::kKeyDuplicates | btr::kKeyModifiable);
    std::string name = path + " ";
    uint16_t length = static_cast<uint16_t>(spec.size());
    std::string scratch(btr::kPositionBlockSize, ' ');
    btr::Call(btr::kOpCreate, scratch, spec, length, name, 0);
    length = 0;
    btr::Call(btr::kOpOpen, block_, nullptr, 0, length, name, mode);
  }
  ~Layer() {
    uint16_t length = 0;
    btr::Call(btr::kOpClose, block_, nullptr, 0, length, key_, 0);
  }
  int Insert(std::string& record) { return Do(btr::kOpInsert, record, 1); }
  int GetEqual(int i, std::string& record) {
    key_ = Key(i);
    return Do(btr::kOpGetEqual, record, 1);
  }
  int Update(std::string& record) { return Do(btr::kOpUpdate, record, 1); }

 private:
  int Do(int op, std::string& record, int keyNumber) {
    uint16_t length = kLength;
    return btr::Call(op, block_, record.data(), record.size(), length, key_, keyNumber);
  }
  std::string block_ = std::string(btr::kPositionBlockSize, ' ');
  std::string key_ = std::string(17, ' ');
};

// ---- Raw SQLite: the same table, indexes, pragmas and transaction boundaries ------------------
class Raw {
 public:
  Raw(const std::string& path, bool accelerated) : accelerated_(accelerated) {
    sqlite3_open_v2(path.c_str(), &db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE records(pos INTEGER PRIMARY KEY, data BLOB NOT NULL, k0, k1);"
                 "CREATE UNIQUE INDEX records_k0 ON records(k0);"
                 "CREATE INDEX records_k1 ON records(k1);",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db_, accelerated ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL", nullptr,
                 nullptr, nullptr);
    Prepare(&insert_,
            "INSERT INTO records(data, k0, k1) VALUES (?1, (SELECT ifnull(max(k0), 0) + 1 FROM "
            "records), ?2)");
    Prepare(&select_, "SELECT pos, data FROM records WHERE k1 = ?1 ORDER BY pos LIMIT 1");
    Prepare(&update_, "UPDATE records SET data = ?1 WHERE pos = ?2");
  }
  ~Raw() {
    EndGroup();
    for (sqlite3_stmt* s : {insert_, select_, update_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  int Insert(std::string& record) {
    Write();
    sqlite3_bind_blob(insert_, 1, record.data(), kLength, SQLITE_STATIC);
    sqlite3_bind_blob(insert_, 2, record.data() + 4, 17, SQLITE_STATIC);
    return Run(insert_);
  }
  int GetEqual(int i, std::string& record) {
    MaybeEndGroup();
    std::string key = Key(i);
    sqlite3_bind_blob(select_, 1, key.data(), 17, SQLITE_STATIC);
    int code = sqlite3_step(select_);
    if (code == SQLITE_ROW) {
      position_ = sqlite3_column_int64(select_, 0);
      std::memcpy(record.data(), sqlite3_column_blob(select_, 1), kLength);
    }
    sqlite3_reset(select_);
    return code == SQLITE_ROW ? 0 : 1;
  }
  int Update(std::string& record) {
    Write();
    sqlite3_bind_blob(update_, 1, record.data(), kLength, SQLITE_STATIC);
    sqlite3_bind_int64(update_, 2, position_);
    return Run(update_);
  }

 private:
  void Prepare(sqlite3_stmt** statement, const char* sql) {
    sqlite3_prepare_v2(db_, sql, -1, statement, nullptr);
  }
  int Run(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE ? 0 : 1;
  }
  // Accelerated: writes join a group, committed once it is 50 ms old.
  void Write() {
    MaybeEndGroup();
    if (accelerated_ && !inGroup_) {
      sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      inGroup_ = true;
      groupStart_ = std::chrono::steady_clock::now();
    }
  }
  void MaybeEndGroup() {
    if (inGroup_ && std::chrono::steady_clock::now() - groupStart_ >= kGroupLife) EndGroup();
  }
  void EndGroup() {
    if (inGroup_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    inGroup_ = false;
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  bool accelerated_;
  bool inGroup_ = false;
  std::chrono::steady_clock::time_point groupStart_;
  int64_t position_ = 0;
};

// ---- The three phases, each timed on its own ----------------------------------------------------
template <typename Store>
void Fill(Store& store) {
  for (int i = 0; i < kRecords; ++i) {
    std::string record = NewRecord(i);
    if (store.Insert(record) != 0) std::abort();
  }
}

template <typename Store>
void Reads(Store& store) {
  std::string record(kLength, '\0');
  for (int i : Order()) {
    if (store.GetEqual(i, record) != 0) std::abort();
    benchmark::DoNotOptimize(record.data());
  }
}

template <typename Store>
void Updates(Store& store) {
  std::string record(kLength, '\0');
  int n = 0;
  for (int i : Order()) {
    if (store.GetEqual(i, record) != 0) std::abort();
    ++n;
    std::memcpy(record.data() + 69, &n, sizeof n);
    if (store.Update(record) != 0) std::abort();
  }
}

enum Phase { kInsert, kGetEqual, kUpdate };

template <typename Store>
void RunPhase(benchmark::State& state, Phase phase, Store& store) {
  for (auto _ : state) {
    switch (phase) {
      case kInsert:
        Fill(store);
        break;
      case kGetEqual:
        Reads(store);
        break;
      case kUpdate:
        Updates(store);
        break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void LayerPhase(benchmark::State& state, Phase phase) {
  bool accelerated = state.range(0) != 0;
  int mode = accelerated ? btr::kModeAccelerated : btr::kModeNormal;
  std::string path = TempPath("layer.btv");
  Layer layer(path, mode);
  if (phase != kInsert) Fill(layer);
  RunPhase(state, phase, layer);
}

void RawPhase(benchmark::State& state, Phase phase) {
  bool accelerated = state.range(0) != 0;
  std::string path = TempPath("raw.db");
  Raw raw(path, accelerated);
  if (phase != kInsert) Fill(raw);
  RunPhase(state, phase, raw);
}

void BM_Layer_Insert(benchmark::State& state) {
  LayerPhase(state, kInsert);
}
void BM_Raw_Insert(benchmark::State& state) {
  RawPhase(state, kInsert);
}
void BM_Layer_GetEqual(benchmark::State& state) {
  LayerPhase(state, kGetEqual);
}
void BM_Raw_GetEqual(benchmark::State& state) {
  RawPhase(state, kGetEqual);
}
void BM_Layer_GetEqualUpdate(benchmark::State& state) {
  LayerPhase(state, kUpdate);
}
void BM_Raw_GetEqualUpdate(benchmark::State& state) {
  RawPhase(state, kUpdate);
}

// Opening for writing looks the whole file over (a damaged file answers 42); a read-only open
// does not. Argument: the open mode.
void BM_Layer_OpenFilled(benchmark::State& state) {
  std::string path = TempPath("open.btv");
  {
    Layer filler(path, btr::kModeAccelerated);
    Fill(filler);
  }
  std::string name = path + " ";
  for (auto _ : state) {
    std::string block(btr::kPositionBlockSize, ' ');
    uint16_t length = 0;
    if (btr::Call(btr::kOpOpen, block, nullptr, 0, length, name,
                  static_cast<int>(state.range(0))) != 0) {
      std::abort();
    }
    btr::Call(btr::kOpClose, block, nullptr, 0, length, name, 0);
  }
}
BENCHMARK(BM_Layer_OpenFilled)
    ->ArgName("mode")
    ->Arg(btr::kModeNormal)
    ->Arg(btr::kModeReadOnly)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Argument: 0 normal, 1 accelerated.
#define TB_PHASE(fn)           \
  BENCHMARK(fn)                \
      ->ArgName("accelerated") \
      ->Arg(0)                 \
      ->Arg(1)                 \
      ->Iterations(1)          \
      ->UseRealTime()          \
      ->Unit(benchmark::kMillisecond)
TB_PHASE(BM_Layer_Insert);
TB_PHASE(BM_Raw_Insert);
TB_PHASE(BM_Layer_GetEqual);
TB_PHASE(BM_Raw_GetEqual);
TB_PHASE(BM_Layer_GetEqualUpdate);
TB_PHASE(BM_Raw_GetEqualUpdate);

}  // namespace

BENCHMARK_MAIN();
