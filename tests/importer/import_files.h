// The files of an import, made the way the programs that own them make them, without test
// assertions (each says what failed) so that the import benchmark shares them with the engine's
// tests: entity master records, import options and format records, client file lines,
// record-manager files through btutil, the shipped rule and YKC tables, and the records of a file
// read back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "importsetup/KVIMRECS.h"
#include "tests/support/dos_tree.h"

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
// text blank-padded or cut to width, at offset.
void Put(std::string& record, std::size_t offset, const std::string& text, std::size_t width);
// A 17-byte key: the kind letters and the id, blank-padded.
std::string KeyOf(const std::string& kind, const std::string& id);
// The header record of a keyed entity file: zero bytes, its key all 01 bytes.
std::string HeaderRecord(std::size_t length);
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
// The entity master's records: the header, MiscRecord and NameRecord, the accounts, the extras.
std::vector<std::string> EntityMasterRecords(const Entity& entity);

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

// ---- Files on a drive tree ----------------------------------------------------------------------
// Each gives "" when it worked, else what failed.
std::string WriteBinary(const std::string& dosPath, const std::string& bytes, long offset = 0);
std::string WriteOptionsFile(const Options& options);
std::string WriteFormatFile(char kind, char dataType, const std::vector<SlotPositions>& slots);
// Runs btutil with args in the tree's root.
std::string RunBtutil(tbtest::DosTree& tree, const std::vector<std::string>& args);
// Creates a record-manager file from a description text and records.
std::string MakeRecordFile(tbtest::DosTree& tree, const std::string& dosPath,
                           const std::string& description, const std::vector<std::string>& records);
std::string MakeEntityMaster(tbtest::DosTree& tree, const Entity& entity);
// The workstation of the engine's runs (entity ACME, map CLIENT) with the shipped rule table and
// YKC table in the program directory, as installed.
void InstallImportWorkstation(tbtest::DosTree& tree);
void RestoreShippedTables(tbtest::DosTree& tree);
// Every record of a record-manager file (btutil save), in physical order.
std::string SavedRecords(tbtest::DosTree& tree, const std::string& dosPath,
                         std::vector<std::string>& records);

}  // namespace tbimport
