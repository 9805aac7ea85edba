// The record manager against raw SQLite doing the same work on a file shaped like the entity
// master (116-byte records, a 4-byte autoincrement key, a 17-byte key with duplicates): 100,000
// inserts, get-equal reads, and get-equal + update pairs, normal and accelerated, with the same
// indexes, pragmas and transaction boundaries (one per operation, or 50 ms groups), in turns of
// 10,000 operations so that both meet the same machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/raw_store.h"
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
  tbbench::RemoveWithSideFiles(path);
  return path;
}

// ---- Our layer ---------------------------------------------------------------------------------
// A new empty file made by the record manager: 116-byte records, key 0 a 4-byte autoincrement,
// key 1 17 bytes with duplicates.
void CreateLayerFile(const std::string& path) {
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
  if (btr::Call(btr::kOpCreate, scratch, spec, length, name, 0) != 0) std::abort();
}

class Layer {
 public:
  Layer(const std::string& path, int mode) {
    btr::SetNameMode(btr::NameMode::kHost);
    std::string name = path + " ";
    uint16_t length = 0;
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
  void EndGroup() { btr::CommitPending(); }

 private:
  int Do(int op, std::string& record, int keyNumber) {
    uint16_t length = kLength;
    return btr::Call(op, block_, record.data(), record.size(), length, key_, keyNumber);
  }
  std::string block_ = std::string(btr::kPositionBlockSize, ' ');
  std::string key_ = std::string(17, ' ');
};

// ---- Raw SQLite: the same table, indexes, pragmas and transaction boundaries ------------------
// On a copy of the layer's new file, so that both have the same pages.
class Raw {
 public:
  Raw(const std::string& path, bool accelerated)
      : store_(tbbench::RawStore::Open(path, accelerated)) {}
  int Insert(std::string& record) {
    return store_.Insert(record, std::string_view(record).substr(4, 17));
  }
  int GetEqual(int i, std::string& record) { return store_.GetEqual(Key(i), record); }
  int Update(std::string& record) { return store_.Update(record); }
  void EndGroup() { store_.EndGroup(); }

 private:
  tbbench::RawStore store_;
};

// ---- The three phases, run side by side ------------------------------------------------------
// Both stores do each phase in chunks of 10,000 operations taken in turn, so that whatever else
// the machine does falls on both alike; each chunk ends with its group committed.
constexpr int kChunk = 10000;

enum Phase { kInsert, kGetEqual, kUpdate };

template <typename Store>
void Chunk(Store& store, Phase phase, int first) {
  std::string record(kLength, '\0');
  for (int n = first; n < first + kChunk; ++n) {
    int i = phase == kInsert ? n : Order()[n];
    switch (phase) {
      case kInsert:
        record = NewRecord(i);
        if (store.Insert(record) != 0) std::abort();
        break;
      case kGetEqual:
        if (store.GetEqual(i, record) != 0) std::abort();
        benchmark::DoNotOptimize(record.data());
        break;
      case kUpdate:
        if (store.GetEqual(i, record) != 0) std::abort();
        std::memcpy(record.data() + 69, &n, sizeof n);
        if (store.Update(record) != 0) std::abort();
        break;
    }
  }
  store.EndGroup();
}

template <typename Store>
void Fill(Store& store) {
  for (int first = 0; first < kRecords; first += kChunk) Chunk(store, kInsert, first);
}

template <typename Store>
double TimedChunk(Store& store, Phase phase, int first) {
  auto start = std::chrono::steady_clock::now();
  Chunk(store, phase, first);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: the phase, then 0 normal or 1 accelerated. The time shown is our layer's; the
// counters give both rates and the ratio of our time to raw SQLite's.
void BM_SideBySide(benchmark::State& state) {
  auto phase = static_cast<Phase>(state.range(0));
  bool accelerated = state.range(1) != 0;
  std::string layerPath = TempPath("layer.btv"), rawPath = TempPath("raw.db");
  for (auto _ : state) {
    tbbench::RemoveWithSideFiles(layerPath);
    tbbench::RemoveWithSideFiles(rawPath);
    CreateLayerFile(layerPath);
    std::filesystem::copy_file(layerPath, rawPath);
    Layer layer(layerPath, accelerated ? btr::kModeAccelerated : btr::kModeNormal);
    Raw raw(rawPath, accelerated);
    if (phase != kInsert) {
      Fill(layer);
      Fill(raw);
    }
    double layerSeconds = 0, rawSeconds = 0;
    for (int first = 0; first < kRecords; first += kChunk) {
      layerSeconds += TimedChunk(layer, phase, first);
      rawSeconds += TimedChunk(raw, phase, first);
    }
    state.SetIterationTime(layerSeconds);
    state.counters["layer_ops_per_s"] = kRecords / layerSeconds;
    state.counters["raw_ops_per_s"] = kRecords / rawSeconds;
    state.counters["ratio"] = layerSeconds / rawSeconds;
  }
  tbbench::RemoveWithSideFiles(layerPath);
  tbbench::RemoveWithSideFiles(rawPath);
}
BENCHMARK(BM_SideBySide)
    ->ArgNames({"phase", "accelerated"})
    ->ArgsProduct({{kInsert, kGetEqual, kUpdate}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Opening for writing looks the whole file over (a damaged file answers 42); a read-only open
// does not. Argument: the open mode.
void BM_Layer_OpenFilled(benchmark::State& state) {
  std::string path = TempPath("open.btv");
  CreateLayerFile(path);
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
  tbbench::RemoveWithSideFiles(path);
}
BENCHMARK(BM_Layer_OpenFilled)
    ->ArgName("mode")
    ->Arg(btr::kModeNormal)
    ->Arg(btr::kModeReadOnly)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
