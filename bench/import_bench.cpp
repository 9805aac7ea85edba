// The import engine against its raw-SQLite floor: 10,000 and 100,000 client accounts (comma
// delimited and fixed columns: number, description, current and prior balance), and 100,000
// comma delimited with a YKC in place of the prior balance (looked up in the YKC table), imported
// into a fresh entity by the real `importer` program with BIO unset (normal opens) and BIO=A
// (accelerated), and a re-import of the same 100,000 (updates). In turns with the runs, the floor
// does the same record-manager calls as raw SQLite calls: the same statements, pragmas and
// transaction boundaries, without the record locks and the reads made again under them. A run's
// time counts only once its result is checked: the record count, the entity's totals and the
// listing's import adjustment. For scale, the same records are also loaded in one transaction.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/raw_store.h"
#include "tests/importer/import_fixture.h"
#include "tests/support/dos_tree.h"

namespace {

namespace fs = std::filesystem;
using tbimport::kEntityFile;

// The client files: comma delimited or fixed columns, with four fields: account number,
// description, current and prior balance; or, comma delimited, account number, description,
// YKC and current balance (the YKC is looked up in the entity type's YKC table).
enum Layout { kComma, kFixed, kCommaWithYkc };

constexpr int kAccountDecimals = 2;
const char* const kYkcs[] = {"00100", "00200", "00300", "00400", "00500", "01200"};

// ---- The client accounts ------------------------------------------------------------------------
// Account i: number 1000000 + i, a description, a YKC of the shipped table, and a balance between
// -10,000.00 and 10,000.00 (never zero: zero lines are not imported), the same for both years.
std::string Number(int i) {
  return std::to_string(1000000 + i);
}
std::string Description(int i) {
  return "Account number " + std::to_string(i);
}
std::string Ykc(int i) {
  return kYkcs[i % std::size(kYkcs)];
}
int64_t BalanceCents(int i) {
  int64_t cents = int64_t{i} * 7919 % 2000000 - 1000000;
  return cents == 0 ? 1 : cents;
}
int64_t TotalCents(int count) {
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += BalanceCents(i);
  return total;
}

std::string AmountText(int64_t cents) {
  char text[32];
  int64_t whole = cents < 0 ? -cents : cents;
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                static_cast<long long>(whole / 100), static_cast<long long>(whole % 100));
  return text;
}

std::string ClientLine(Layout layout, int i) {
  std::string amount = AmountText(BalanceCents(i));
  switch (layout) {
    case kComma:
      return Number(i) + "," + Description(i) + "," + amount + "," + amount;
    case kFixed:
      return tbimport::Columns({{1, Number(i)}, {12, Description(i)}, {49, amount}, {62, amount}});
    case kCommaWithYkc:
      return Number(i) + "," + Description(i) + "," + Ykc(i) + "," + amount;
  }
  return "";
}

// The format: the fields by field number or by columns (slot 4 is the balance of both years).
std::vector<tbimport::SlotPositions> Slots(Layout layout) {
  switch (layout) {
    case kComma:
      return {{1, 1, -99, -99, -99}, {2, 2, -99, -99, -99}, {4, 3, -99, 4, -99}};
    case kFixed:
      return {{1, 1, 10, -99, -99}, {2, 12, 41, -99, -99}, {4, 49, 60, 62, 73}};
    case kCommaWithYkc:
      return {{1, 1, -99, -99, -99},
              {2, 2, -99, -99, -99},
              {3, 3, -99, -99, -99},
              {4, 4, -99, -99, -99}};
  }
  return {};
}

char DataType(Layout layout) {
  return layout == kFixed ? 'F' : 'C';
}

std::string ClientFileName(Layout layout, int count) {
  return std::string(1, "CFY"[layout]) + std::to_string(count) + ".PRN";
}

// The record and key 1 the engine stores for account i: what the floor writes.
std::string AccountRecord(int i) {
  tbimport::Account account;
  account.number = Number(i);
  account.description = Description(i);
  account.ykc = Ykc(i);
  account.current = static_cast<double>(BalanceCents(i)) / 100;
  account.prior = account.current;
  return tbimport::AccountRecord(account, kAccountDecimals);
}

// ---- The workstation ----------------------------------------------------------------------------
// One drive tree for the whole benchmark: the workstation, the shipped tables, the client files
// of every size and layout, and a fresh entity master kept aside to start each run from.
class Workstation {
 public:
  static Workstation& Get() {
    static Workstation station;
    return station;
  }

  tbtest::DosTree& tree() { return *tree_; }
  std::string entityPath() const { return tree_->hostPath(kEntityFile); }
  std::string tablePath() const { return tree_->hostPath("C:\\TB\\QXCTABLE.BTV"); }
  std::string floorPath() const { return tree_->root() + "/floor.mst"; }

  // A client file of count accounts (written the first time it is asked for).
  void ClientFile(Layout layout, int count) {
    std::string dosPath = "C:\\TB\\DATA\\" + ClientFileName(layout, count);
    if (tree_->exists(dosPath)) return;
    std::string text;
    for (int i = 0; i < count; ++i) text += ClientLine(layout, i) + "\r\n";
    tree_->writeFile(dosPath, text);
  }

  // A fresh entity master at path: a copy of the one kept aside.
  void FreshEntity(const std::string& path) const {
    tbbench::RemoveWithSideFiles(path);
    fs::copy_file(freshEntity_, path);
  }

  // The options and format of an import of the client file.
  std::string PrepareImport(Layout layout, int count, bool overwrite) {
    ClientFile(layout, count);
    tbimport::Options options;
    options.dataType = DataType(layout);
    options.file = ClientFileName(layout, count);
    options.overwrite = overwrite;
    std::string failed = tbimport::WriteOptionsFile(options);
    if (failed.empty())
      failed = tbimport::WriteFormatFile(kKindAccounts, options.dataType, Slots(layout));
    return failed;
  }

 private:
  Workstation() : tree_(std::make_unique<tbtest::DosTree>()) {
    tbimport::InstallImportWorkstation(*tree_);
    std::string failed = tbimport::MakeEntityMaster(*tree_, {});
    if (!failed.empty()) {
      std::fprintf(stderr, "cannot make the entity: %s\n", failed.c_str());
      std::abort();
    }
    freshEntity_ = tree_->root() + "/fresh.mst";
    fs::copy_file(entityPath(), freshEntity_);
  }

  std::unique_ptr<tbtest::DosTree> tree_;
  std::string freshEntity_;
};

// ---- The importer -------------------------------------------------------------------------------
struct Timing {
  double wall = 0;  // seconds
  double cpu = 0;   // the program's user and system time
};

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the importer in the program directory; "" when it ended with 0, else what it said.
std::string RunImporter(bool accelerated, Timing& timing) {
  tbtest::DosTree& tree = Workstation::Get().tree();
  tree.setEnv("BIO", accelerated ? "A" : "");
  double cpuBefore = ChildrenCpuSeconds();
  auto start = std::chrono::steady_clock::now();
  tbtest::RunResult run = tree.run("importer", {}, "C:\\TB", 1800);
  timing.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timing.cpu = ChildrenCpuSeconds() - cpuBefore;
  tree.setEnv("BIO", "");
  if (run.exitCode == 0) return "";
  return "importer ended with " + std::to_string(run.exitCode) + ": " + run.err;
}

int64_t Cents(double amount) {
  return std::llround(amount * 100);
}

// The entity after an import of count accounts: every account there, the totals in step with
// them, and the listing's adjustment (a re-import of the same balances changes nothing).
std::string CheckEntity(int count, bool reimport) {
  tbtest::DosTree& tree = Workstation::Get().tree();
  std::vector<std::string> records;
  std::string failed = tbimport::SavedRecords(tree, kEntityFile, records);
  if (!failed.empty()) return failed;
  if (records.size() != static_cast<std::size_t>(count) + 3)
    return "the entity holds " + std::to_string(records.size()) + " records";
  int64_t total = TotalCents(count);
  const std::string& misc = records[1];
  int64_t balance = Cents(tbimport::Unpacked(misc, 78)) - Cents(tbimport::Unpacked(misc, 92));
  if (balance != total) return "the entity's current totals say " + AmountText(balance);
  std::vector<std::string> listing = tbtest::TextLines(tree.readFile(tbimport::kListingFile));
  std::string adjustment;
  for (const std::string& line : listing) {
    if (line.find("Import Adjustment") == std::string::npos) continue;
    adjustment = line.substr(line.find_last_of(' ') + 1);
    break;
  }
  std::string wanted = reimport ? "" : AmountText(total);
  if (adjustment != wanted) return "the listing's adjustment is '" + adjustment + "'";
  return "";
}

// ---- The floor ----------------------------------------------------------------------------------
// Per account, as the engine calls the record manager: get-equal on the entity master's key 1,
// with a YKC get-equal on the YKC table's key 1, then an insert (new account) or an update
// (found).
double Floor(int count, bool accelerated, bool update, bool ykc) {
  Workstation& station = Workstation::Get();
  std::vector<std::string> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) records[static_cast<std::size_t>(i)] = AccountRecord(i);
  auto start = std::chrono::steady_clock::now();
  {
    tbbench::RawStore master = tbbench::RawStore::Open(station.floorPath(), accelerated);
    tbbench::RawStore table = tbbench::RawStore::Open(station.tablePath(), false, true);
    std::string found;
    for (int i = 0; i < count; ++i) {
      const std::string& record = records[static_cast<std::size_t>(i)];
      std::string_view key = std::string_view(record).substr(4, 17);
      if ((master.GetEqual(key, found) == 0) != update) std::abort();
      if (ykc && table.GetEqual("TA" + Ykc(i), found) != 0) std::abort();
      if ((update ? master.Update(record) : master.Insert(record, key)) != 0) std::abort();
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A row's turns: in each the importer and the floor run once, the importer first in even turns
// and the floor first in odd ones, so that neither always runs in the other's wake (the disk
// still writing the other's pages). The row's times are the medians of its turns.
constexpr int kTurns = 5;

struct Turns {
  std::vector<double> wall, cpu, floor;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs kTurns turns of importTurn (which times one import into timing; "" or what failed) and
// floorTurn (the floor's time); "" or what failed first.
template <typename ImportTurn, typename FloorTurn>
std::string RunTurns(Turns& turns, ImportTurn importTurn, FloorTurn floorTurn) {
  for (int turn = 0; turn < kTurns; ++turn) {
    Timing timing;
    if (turn % 2) turns.floor.push_back(floorTurn());
    std::string failed = importTurn(timing);
    if (!failed.empty()) return failed;
    turns.wall.push_back(timing.wall);
    turns.cpu.push_back(timing.cpu);
    if (turn % 2 == 0) turns.floor.push_back(floorTurn());
  }
  return "";
}

// ratio is the median run over the median floor; ratio_low and ratio_high the lowest and highest
// of the turns' own ratios.
void Report(benchmark::State& state, int count, const Turns& turns) {
  double wall = Median(turns.wall), floor = Median(turns.floor);
  std::vector<double> ratios;
  for (std::size_t i = 0; i < turns.wall.size(); ++i)
    ratios.push_back(turns.wall[i] / turns.floor[i]);
  state.SetIterationTime(wall);
  state.counters["cpu_s"] = Median(turns.cpu);
  state.counters["floor_s"] = floor;
  state.counters["accounts_per_s"] = count / wall;
  state.counters["ratio"] = wall / floor;
  state.counters["ratio_low"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_high"] = *std::max_element(ratios.begin(), ratios.end());
}

// Skips the benchmark with what failed; true when something did.
bool Failed(benchmark::State& state, const std::string& failed) {
  if (failed.empty()) return false;
  state.SkipWithError(failed.c_str());
  return true;
}

// Arguments: accounts, layout (0 comma, 1 fixed, 2 comma with a YKC), 0 BIO unset or 1 BIO=A.
void BM_Import(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  auto layout = static_cast<Layout>(state.range(1));
  bool accelerated = state.range(2) != 0;
  Workstation& station = Workstation::Get();
  auto importTurn = [&](Timing& timing) {
    std::string failed = station.PrepareImport(layout, count, false);
    station.FreshEntity(station.entityPath());
    if (failed.empty()) failed = RunImporter(accelerated, timing);
    if (failed.empty()) failed = CheckEntity(count, false);
    return failed;
  };
  auto floorTurn = [&] {
    station.FreshEntity(station.floorPath());
    return Floor(count, accelerated, false, layout == kCommaWithYkc);
  };
  for (auto _ : state) {
    Turns turns;
    if (Failed(state, RunTurns(turns, importTurn, floorTurn))) break;
    Report(state, count, turns);
  }
}
BENCHMARK(BM_Import)
    ->ArgNames({"accounts", "layout", "accelerated"})
    ->ArgsProduct({{10000, 100000}, {kComma, kFixed}, {0, 1}})
    ->Args({100000, kCommaWithYkc, 0})
    ->Args({100000, kCommaWithYkc, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same 100,000 comma-delimited accounts imported again with overwrite: every line updates.
// Argument: 0 BIO unset or 1 BIO=A.
void BM_Reimport(benchmark::State& state) {
  constexpr int count = 100000;
  bool accelerated = state.range(0) != 0;
  Workstation& station = Workstation::Get();
  auto importTurn = [&](Timing& timing) {
    station.FreshEntity(station.entityPath());
    std::string failed = station.PrepareImport(kComma, count, true);
    Timing first;
    if (failed.empty()) failed = RunImporter(true, first);
    if (failed.empty()) failed = RunImporter(accelerated, timing);
    if (failed.empty()) failed = CheckEntity(count, true);
    return failed;
  };
  auto floorTurn = [&] {
    station.FreshEntity(station.floorPath());
    Floor(count, true, false, false);
    return Floor(count, accelerated, true, false);
  };
  for (auto _ : state) {
    Turns turns;
    if (Failed(state, RunTurns(turns, importTurn, floorTurn))) break;
    Report(state, count, turns);
  }
}
BENCHMARK(BM_Reimport)
    ->ArgName("accelerated")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For scale: the 100,000 account records loaded into the same table in one transaction, with no
// reads (what a bulk load of the client file into SQLite does).
void BM_OneTransactionLoad(benchmark::State& state) {
  constexpr int count = 100000;
  Workstation& station = Workstation::Get();
  std::vector<std::string> records;
  for (int i = 0; i < count; ++i) records.push_back(AccountRecord(i));
  for (auto _ : state) {
    station.FreshEntity(station.floorPath());
    auto start = std::chrono::steady_clock::now();
    {
      tbbench::RawStore master = tbbench::RawStore::Open(station.floorPath(), false);
      master.Exec("BEGIN");
      for (const std::string& record : records)
        if (master.Insert(record, std::string_view(record).substr(4, 17)) != 0) std::abort();
      master.Exec("COMMIT");
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_OneTransactionLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
