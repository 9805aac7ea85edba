// What to import and where each field of a client line lies: the options file and the import
// format written by the import set-up, the rule table KVIMRULE.TBL, the ImportRun that holds the
// state of one run, and the per-line steps (reading a line, which rules apply, a field's text).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "importer/EntityFiles.h"
#include "importer/FieldText.h"
#include "importer/ImportedLines.h"
#include "importer/TextFiles.h"
#include "importer/TextWindow.h"

class AccountTotals;
class AdjustingEntries;
class DirectSourceFile;

// The options record as the engine uses it (the whole options file).
class ImportOptions : public TextInput {
 public:
  ImportOptions(const std::string& fileName, int reportMode);

  int dataType = -1;           // 0 fixed columns, 1 comma delimited, 2 no fields, 3 Great Plains
  char greatPlainsYear = ' ';  // 'B' both, 'C' current, 'P' prior
  bool upperCase = false;
  std::string path, file;  // the client file is path + file
  bool zeroBalances = false;
  bool overwrite = false;
  std::string mapName;  // not empty = the map option
  std::string formatName;
  char kind = ' ';  // 'B' accounts, 'C' adjusting entries, 'D' YKC map; blank = direct import
};

inline constexpr int kImportFormatSlot = 172;
inline constexpr int kSelectFlagCount = 15;
inline constexpr int kCellCount = 60;

// One slot of the import format file: select flags and position cells.
class ImportFormat : public TextInput {
 public:
  ImportFormat(const std::string& fileName, char kind);

  bool selectFlag[kSelectFlagCount + 1] = {};  // 1-15
  int cell[kCellCount] = {};                   // -99 = does not apply
};

inline constexpr int kMaxRules = 25;
inline constexpr char kRuleTableName[] = "KVIMRULE.TBL";

// The rule table's section for one import kind.
class ImportRules : public TextTable {
 public:
  explicit ImportRules(char kind);
};

// Rows a kind's section of the rule table has.
int RuleRowsOfKind(char kind);

// A field of the current line that passed its check, with what its rule says about it.
struct LineField {
  int rule;
  int target;
  char dcMark;
  int yearIndex;
  std::string text;
};

// The client file and the state of one import run.
class ImportRun : public TextInput {
 public:
  ImportRun();
  ~ImportRun();

  TextWindow statusWindow;
  std::unique_ptr<ImportFormat> format;
  std::unique_ptr<ImportOptions> options;
  ImportRules* rules = nullptr;
  EntityMaster* master = nullptr;
  YkcTableFile* table = nullptr;
  YkcMapFile* map = nullptr;
  DirectSourceFile* direct = nullptr;
  std::unique_ptr<AdjustingEntries> entries;
  std::unique_ptr<AccountTotals> totals;

  int dataType = -1;
  char kind = ' ';
  std::string clientName;
  int ruleCount = 0;
  bool applies[kMaxRules] = {};
  // The rules a line is checked by, in order: those that apply and those it cannot go without.
  int checkedRules[kMaxRules] = {};
  int checkedRuleCount = 0;
  int start[kMaxRules] = {}, end[kMaxRules] = {};
  // Each rule's target field, D/C mark and year (0 current, 1 prior, -1 none), as its row says.
  int ruleTarget[kMaxRules] = {};
  char ruleDcMark[kMaxRules] = {};
  int ruleYear[kMaxRules] = {};
  // Each applying rule's validation type and list of valid values, as its row says.
  std::string ruleType[kMaxRules], ruleValidList[kMaxRules];
  int currentYearImported = 0, priorYearImported = 0;
  int currentAltFlag = 0, priorAltFlag = 0;
  int target = 0;      // the current rule's target field
  char dcMark = ' ';   // its D/C mark
  int yearIndex = -1;  // 0 current, 1 prior, -1 none
  int nonzeroAmounts[2] = {0, 0};
  int entryRuleState = 0;
  double currentDebits = 0, currentCredits = 0, priorDebits = 0, priorCredits = 0;
  bool mapFlag = false;
  bool upperCase = false;
  ImportedLines importedLines;    // accounts (kind B) or translate keys (kind D) of this run
  std::vector<LineField> fields;  // the current line's fields that passed their checks
  // The comma-delimited fields of the current line, once split (NextImportLine starts anew).
  bool lineSplit = false;
  CommaFields lineFields;
  // The rule table's cells of the kind's rules as read (by rule and column), read once.
  std::vector<std::string> ruleCells;
  std::vector<bool> ruleCellsRead;
};

// The options name a YKC map: translate keys go through the map of system control field 20.
bool MapOption(const ImportRun& run);
// Which rules apply and where their fields lie.
void ComputeFieldPositions(ImportRun& run, int ruleCount);
// True when rule i applies to the current line; sets the run's target, D/C mark and year.
bool RuleApplies(ImportRun& run, int rule, int& target);
// The text of rule i's field in the current line into out (empty when none).
void ExtractField(ImportRun& run, int rule, std::string& out);
// The next line that is not empty: 0, 1 at the end of the file, -1 after a reported read error.
int NextImportLine(ImportRun& run);
// A fixed-column account code that fills its columns while the column after them is not blank
// may be cut by them: listed, the line still imported. 0, or -1 when the listing could not be
// written and the user cancelled.
int NoteCodesPastTheirColumns(ImportRun& run, const std::vector<LineField>& fields);
// The line before the current one that imported the code in this run; 0 none.
long EarlierLine(const ImportedLines& imported, const std::string& code, long currentLine);
// The same for a code already looked up (entry: its line, or null).
long EarlierLine(const long* entry, long currentLine);
// A line whose code an earlier line imported: the tagged entry prefix + what + code + " also on
// line " + the earlier line + suffix. 0, or -1 when it could not be written and the user
// cancelled.
int ListRepeatedCode(const std::string& prefix, const std::string& what, const std::string& code,
                     long earlier, const std::string& suffix);
// Whether rule i must give a field for the line to be imported.
bool RequiredRule(const ImportRun& run, int rule);
// The rule table cell of rule i.
const std::string& RuleCell(ImportRun& run, int rule, int column);
