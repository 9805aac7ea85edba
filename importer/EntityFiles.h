// The entity's files as the engine reaches them: the entity master with its saved
// miscellaneous and name records, amount limits and rounding carries; the YKC table and the YKC
// map; field access by record kind and field number; the checks of imported amounts, fields and
// YKC codes; and the translate-key lookup.
#pragma once

#include <functional>
#include <string>

#include "importer/RecordFile.h"

// A field of a record by its engine field number: offset and width.
struct RecordField {
  int offset;
  int width;
};

// The entity master file (116-byte records, key 1 of 17 bytes at offset 4).
class EntityMaster : public BtrieveFile {
 public:
  // Opens KV<id>.MST in the entity directory and reads the miscellaneous record.
  EntityMaster();

  char kind = 0;             // import kind of the run: 'B', 'C', 'D' or none
  double carry[2] = {0, 0};  // rounding carry of the current (0) and prior (1) year
  int exportAnswered = 0;    // Continue chosen on "Some Amounts are too large to export"
  double maxBalance = 999999999999.0, minBalance = -99999999999.0;
  double maxExport = 999999999.0, minExport = -99999999.0;
  std::string misc;        // the saved MiscRecord
  std::string nameRecord;  // the saved NameRecord
  std::string entityType;
  int amountCheckDone = 0;
  int marked = 0;  // the pending code "1" was written (the run has to clear it)
};

// The YKC table of the entity's type (128-byte records, key 7).
class YkcTableFile : public BtrieveFile {
 public:
  explicit YkcTableFile(const std::string& entityType);
  int continueChosen = 0;  // Continue chosen on "Invalid YKC(s)"
};

// The YKC map named by system control field 20 (51-byte records, key 17).
class YkcMapFile : public BtrieveFile {
 public:
  YkcMapFile();
};

// Field numbers of the records the engine writes.
namespace AccountField {
inline constexpr int Number = 2, Description = 3, Ykc = 4, AltCurrent = 6, AltPrior = 7,
                     BalanceCurrent = 8, BalancePrior = 9, AdjustCurrent = 10, AdjustPrior = 11,
                     LegCount = 12;
}
namespace HeaderField {
inline constexpr int Reference = 2, Description = 3, Type = 4, OutOfBalance = 5, Mark = 6,
                     Operator = 7, Date = 8, DebitTotal = 9, CreditTotal = 10;
}
namespace LegField {
inline constexpr int Reference = 2, Account = 4, Kind = 5, TypeCode = 6, Mark = 7, AltCode = 8,
                     Amount = 9, Description = 10;
}
namespace MiscField {
inline constexpr int EntityType = 3, Pending = 4, Rounding = 5, TaxFlag = 9, CurrentDebits = 13,
                     PriorDebits = 14, CurrentCredits = 15, PriorCredits = 16;
}
namespace NameField {
inline constexpr int CurrentTooLarge = 7, PriorTooLarge = 8;
}
namespace MapField {
inline constexpr int Key = 2, Ykc = 3, AltCode = 4;
}

inline constexpr int kPackedWidth = 7;

// The table letter of an entity type (NQ C, RJ F, QH P, JH S, JV M, HN T, else its second
// character).
char TableLetter(const std::string& entityType);

// The width of field n of the record the kind writes (B account, C leg, D map entry); 0 else.
int TargetFieldWidth(char kind, int n);

// ---- Master records -----------------------------------------------------------------------------
int ReadMasterParams(EntityMaster& master);
int WriteMasterParams(EntityMaster& master);
// Re-reads the miscellaneous record with a wait lock, applies change to the saved copy and writes
// it back. The lock holds from the read to the update, so a run on another workstation that
// rewrites the record the same way waits for this one, and neither undoes the other's change.
// 0 or the failing status.
int UpdateMasterParams(EntityMaster& master, const std::function<void(EntityMaster&)>& change);
int ReadNameRecord(EntityMaster& master);
int WriteNameRecord(EntityMaster& master);
// FindRecord; 1 found, -1 reported failure, 0 not found (a new record is prepared).
int FindOrNewMasterRecord(EntityMaster& master);
// A new record for the parts given: blank with a zero id and packed zero amounts.
void NewMasterRecord(EntityMaster& master, const char* part1, const char* part2, const char* part3);

// Fields of the record in the master's buffer, by the kind its key names (B, H, C).
std::string MasterText(EntityMaster& master, int n);
void SetMasterText(EntityMaster& master, int n, const std::string& text);
double MasterAmount(EntityMaster& master, int n);
void PutMasterAmount(EntityMaster& master, double amount, int n);
// The saved miscellaneous record's amounts (fields 11-16), the saved name record's fields.
double MiscAmount(EntityMaster& master, int n);
void SetMiscAmount(EntityMaster& master, int n, double amount);
void SetMiscText(EntityMaster& master, int n, const std::string& text);
void SetNameText(EntityMaster& master, int n, const std::string& text);

// ---- Checks -------------------------------------------------------------------------------------
// Range checks of an amount (kind 0: the master's kind); 0, or -1 when the run stops. An amount
// out of range becomes 0.
int CheckAmountRange(EntityMaster& master, double& amount, const std::string& text,
                     const std::string& message, char kind = 0);
// Writes the tagged listing entry and asks the question (Cancel, Continue): 0 Continue; -1 when
// the entry could not be written, or after Cancel, which the tagged " Program Aborted " line
// follows.
int ListAndAskContinue(const std::string& entry, const std::string& question);
// Whether an amount lies within the entity's balance limits.
bool AmountInRange(const EntityMaster& master, double amount);
// CheckAmountRange for an amount a line brings: 0 it may be imported, 1 it is out of range and the
// user chose Continue (the line is listed as not imported and must not be), -1 the run stops.
int CheckLineAmount(EntityMaster& master, double amount, const std::string& text, char kind = 0);
// ValidateField with the target field's width, then the once-per-run decimals question for
// amounts: 0 valid, 1 the line is not imported, -1 the run stops.
int ValidateImportField(EntityMaster& master, std::string& text, const std::string& type,
                        const std::string& validList, int target, bool upperCase, bool mapFlag);
// The once-per-run check of an amount text's decimals against the entity's: 0 or -1 (Cancel).
int CheckAmountDecimals(EntityMaster& master, const std::string& amountText);
// Rounds to cents and, for a dollar-rounded entity, to whole units with the year's carry.
double DollarRound(EntityMaster& master, int year, double amount);
double DollarRoundCarry(EntityMaster& master, int year, double amount);
// 0 when the YKC is in the table; else listed (and asked about once): 0 Continue, -1 Cancel.
int CheckYkc(YkcTableFile& table, const std::string& ykc, const std::string& reference);
// 0 with the map's YKC and alt code, -1 when the key is not in the map (listed) or on failure.
int LookupTranslateKey(YkcMapFile& map, const std::string& translateKey, std::string& ykc,
                       std::string& altCode);
// 1 found, -1 reported failure, 0 not found (the record is cleared for a new entry).
int FindOrNewMapEntry(YkcMapFile& map);
// Field n of the map entry in the map's buffer.
void SetMapText(YkcMapFile& map, int n, const std::string& text);
