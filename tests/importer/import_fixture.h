// Shared set-up of the import engine tests: a workstation on a drive tree with the shipped rule
// and YKC tables, an entity master made as the menu shell would have it, the options and format
// files written as the import set-up writes them, a client file, and the importer run as a
// process; then the entity's records and the exceptions listing read back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "importsetup/KVIMRECS.h"
#include "tests/support/dos_tree.h"
#include "tests/support/workstation.h"

namespace tbimport {

inline constexpr char kEntityFile[] = "C:\\TB\\DATA\\KVACME.MST";
inline constexpr char kListingFile[] = "C:\\TB\\DATA\\KVIMPT01.RPT";
inline constexpr char kOptionsFile[] = "C:\\TB\\DATA\\KVIMPT01.OPT";
inline constexpr char kClientFile[] = "C:\\TB\\DATA\\CLIENT.PRN";
inline constexpr char kFormatName[] = "LEDGER";
inline constexpr char kFormatFile[] = "C:\\TB\\DATA\\KVLEDGER.SPC";
inline constexpr char kMapName[] = "CLIENT";
inline constexpr char kMapFile[] = "C:\\TB\\DATA\\KNCLIENT.MAP";

// ---- Records ------------------------------------------------------------------------------------
// 7-byte packed decimal of an amount with the given decimal places.
std::string Packed(double amount, int decimals = 2, int width = 7);
// The amount a packed field holds.
double Unpacked(const std::string& record, std::size_t offset, int decimals = 2, int width = 7);
std::string Text(const std::string& record, std::size_t offset, std::size_t width);

struct Account {
  std::string number{}, description{}, ykc{}, altCurrent{}, altPrior{};
  double current = 0, prior = 0, adjustCurrent = 0, adjustPrior = 0, legs = 0;
};
std::string AccountRecord(const Account& account, int decimals = 2);
Account ReadAccount(const std::string& record, int decimals = 2);

struct Entity {
  std::string type = "NQ";  // table letter C
  bool dollarRounded = false;
  double currentDebits = 0, currentCredits = 0, priorDebits = 0, priorCredits = 0;
  std::vector<Account> accounts;
  std::vector<std::string> extraRecords;  // entry headers and legs, as they stand
};

// ---- Import options and format --------------------------------------------------------------
struct Options {
  char dataType = 'F';  // 'F' fixed columns, 'C' comma delimited, 'G' Great Plains
  char kind = kKindAccounts;
  std::string path = "C:\\TB\\DATA\\", file = "CLIENT.PRN";
  bool zeroBalances = false, overwrite = false, upperCase = false, sameColumn = false;
  char greatPlainsYear = 'B';
  std::string mapName, formatName = kFormatName;
};
ImportOptions OptionsRecord(const Options& options);

// Field slot q (1-15): select flag and the four cells (current begin/end, prior begin/end).
struct SlotPositions {
  int slot;
  int currentBegin = 0, currentEnd = 0, priorBegin = 0, priorEnd = 0;
  bool selected = true;
};
ImportFormat FormatSlot(char dataType, const std::vector<SlotPositions>& slots);

// A fixed-column line: each text placed at its 1-based column.
std::string Columns(const std::vector<std::pair<int, std::string>>& fields);

// ---- The fixture ------------------------------------------------------------------------------
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The shipped rule table and YKC table in the program directory, as installed.
  void RestoreShippedTables();
  void CreateEntity(const Entity& entity);
  void WriteOptions(const Options& options);
  void WriteFormat(char kind, char dataType, const std::vector<SlotPositions>& slots);
  void WriteClient(const std::vector<std::string>& lines);
  // Creates the map KNCLIENT.MAP with entries (translate key, YKC, alt code).
  void CreateMap(const std::vector<std::vector<std::string>>& entries);

  // Runs the importer in the program directory with a key script ("" = none).
  tbtest::RunResult Import(const std::string& keys = "");

  // Every record of a record-manager file (btutil save), in physical order.
  std::vector<std::string> Records(const std::string& dosPath);
  // The record of the entity whose key (bytes 4-20) starts with prefix; empty when none.
  std::string EntityRecord(const std::string& keyPrefix);
  std::vector<std::string> EntityRecords(const std::string& keyPrefix);
  Account AccountOf(const std::string& number, int decimals = 2);
  std::string MiscRecord();
  std::string Listing();
  std::vector<std::string> ListingLines();
  // The listing's entries: its lines without the pages' headers, empty lines and form feeds.
  std::vector<std::string> ListingEntries();
  bool ListingHas(const std::string& text);

  tbtest::DosTree tree;
};

// ---- The same files without test assertions (the import benchmark makes its runs with them) ----
// Each gives "" when it worked, else what failed.
std::string RunBtutil(tbtest::DosTree& tree, const std::vector<std::string>& args);
std::string MakeRecordFile(tbtest::DosTree& tree, const std::string& dosPath,
                           const std::string& description, const std::vector<std::string>& records);
std::string MakeEntityMaster(tbtest::DosTree& tree, const Entity& entity);
std::string WriteOptionsFile(const Options& options);
std::string WriteFormatFile(char kind, char dataType, const std::vector<SlotPositions>& slots);
// Every record of a record-manager file (btutil save), in physical order.
std::string SavedRecords(tbtest::DosTree& tree, const std::string& dosPath,
                         std::vector<std::string>& records);
// The engine's workstation (entity ACME, map CLIENT) with the shipped rule and YKC tables.
void InstallImportWorkstation(tbtest::DosTree& tree);
void RestoreShippedTables(tbtest::DosTree& tree);

// Runs btutil; fails the test when it fails.
void Btutil(tbtest::DosTree& tree, const std::vector<std::string>& args);
// Creates a record-manager file from a description text and records.
void CreateFile(tbtest::DosTree& tree, const std::string& dosPath, const std::string& description,
                const std::vector<std::string>& records);

}  // namespace tbimport
