// The import run: options, format, rule table, which rules apply and the fields of a line.
#include "importer/ImportRun.h"

#include <algorithm>
#include <cstdlib>

#include "importer/AccountImport.h"
#include "importer/AdjustingEntries.h"
#include "importer/ExceptionsListing.h"
#include "importer/FieldText.h"
#include "importer/SysArray.h"
#include "platform/dos/dos.h"

namespace {

// The highest offset read from the options line is 84, the import kind, so a line of 85 characters
// holds every fixed position used below.
constexpr int kOptionsLength = 85;
// Fixed-column positions are taken from the set-up's ruler: a field lies within its columns.
constexpr int kRulerColumns = 255;
constexpr int kOptionsLineLength = 256;  // read as one line of up to 255 characters
// Each count stays below kMaxRules, the size of the run's arrays that are indexed by rule.
constexpr int kRuleRowsAccounts = 13, kRuleRowsEntries = 24, kRuleRowsMap = 4;
constexpr int kRuleSelectColumn = 2, kRuleStartColumn = 3, kRuleEndColumn = 4, kRuleDcColumn = 5,
              kRuleYearColumn = 6, kRuleTargetColumn = 7, kRuleTypeColumn = 8,
              kRuleValidListColumn = 9;

// A file the run cannot use as it stands: box (and listing line unless box only), status -1.
int ReportUnreadable(const std::string& fileName, int reportMode) {
  std::string text = "Error: Unable to read file - " + fileName + "|Program Aborted";
  ChoiceBox(text);
  // The options file is read before the listing's header is built, so its failure is reported with
  // the box only.
  if (reportMode != kReportBoxOnly) ListingBoxText(TheListing(), text);
  return -1;
}

// The offset counts from 0: the path at 14 with width 43 fills 14 to 56, and the file name starts
// at 57.
std::string OptionText(ImportOptions& options, int offset, int width) {
  std::string out;
  return GetRecordField(options, out, width, offset, &options.line,
                        static_cast<int>(options.line.size()));
}

bool IsImportKind(char kind) {
  return kind == 'B' || kind == 'C' || kind == 'D' || kind == ' ';
}

// An empty cell must not read as index 0, which is a real position cell; -1 makes CellAt answer 0,
// no position.
int CellNumber(const std::string& text) {
  return text.empty() ? -1 : std::atoi(text.c_str());
}

// The format cell a rule column names (0 for a negative index).
int CellAt(ImportRun& run, int rule, int column) {
  int index = CellNumber(RuleCell(run, rule, column));
  if (index < 0 || index >= kCellCount || !run.format) return 0;
  return run.format->cell[index];
}

// Does position x lie within start..end? An end of 0 or less reads to the end of the line
// (unlimited), except -99: a position that does not apply, so the range is the start alone
// (a comma-delimited field number).
bool Within(int x, int start, int end) {
  // Positions count from 1. Within(12, 10, 0) holds because the range is open, while Within(12,
  // 10, -99) does not because only 10 itself matches.
  if (x <= 0 || start <= 0) return false;
  if (end == -99) return x == start;
  return x >= start && (end <= 0 || x <= end);
}

// Two rules share a position only where both have one (-99 and 0 are none).
bool SharePosition(int a, int b) {
  return a > 0 && a == b;
}

}  // namespace

// ---- Options ------------------------------------------------------------------------------------

ImportOptions::ImportOptions(const std::string& fileName, int reportMode) {
  recordLength = kOptionsLineLength;
  delimiter = 0;
  quoteFlag = 0;
  if (OpenTextInput(*this, fileName, "", reportMode) != 0 || fileNo == 0) {
    status = -1;
    return;
  }
  int got = ReadLine(*this);
  // A short record or an unknown import code is a damaged options file, not an import to run.
  if (got != 0 || static_cast<int>(line.size()) < kOptionsLength || !IsImportKind(line[84])) {
    status = ReportUnreadable(fileName, reportMode);
    CloseTextInput(*this);
    return;
  }
  // The first marked column among the first four gives the type, so a mark in the third alone
  // gives 2. With no mark it stays -1, for which ExtractField gives no text.
  for (int i = 0; i < 4 && dataType < 0; ++i)
    if (line[static_cast<std::size_t>(i)] != ' ' && line[static_cast<std::size_t>(i)] != '\0')
      dataType = i;
  greatPlainsYear = line[10];
  upperCase = line[11] == 'X';
  path = OptionText(*this, 14, 43);
  file = OptionText(*this, 57, 12);
  zeroBalances = line[69] == 'X';
  overwrite = line[70] == 'X';
  mapName = OptionText(*this, 71, 6);
  formatName = OptionText(*this, 78, 6);
  kind = line[84];
  CloseTextInput(*this);
  // A map import names the map it fills.
  status = kind == 'D' && mapName.empty() ? ReportUnreadable(fileName, reportMode) : 0;
}

// ---- Format -------------------------------------------------------------------------------------

ImportFormat::ImportFormat(const std::string& fileName, char kind) {
  recordLength = kImportFormatSlot;
  if (OpenTextInput(*this, fileName, "", kReportBoth) != 0 || fileNo == 0) {
    status = -1;  // reported by the open
    return;
  }
  // The slots follow each other in the order B, C, D, so kind C reads from offset 172 and kind D
  // from 344.
  long offset = kind == 'B' ? 0 : kind == 'C' ? kImportFormatSlot : 2L * kImportFormatSlot;
  long length = 0;
  std::string slot(kImportFormatSlot, '\0');
  std::size_t got = 0;
  bool read = dos::Length(fileNo, length) == 0 && length >= offset + kImportFormatSlot &&
              dos::GetBytes(fileNo, offset + 1, slot.data(), slot.size(), &got) == 0 &&
              got == slot.size();
  CloseTextInput(*this);
  // A slot the file does not hold, or one never defined for the kind, would import nothing.
  if (!read || slot[2] == ' ' || slot[2] == '\0') {
    status = ReportUnreadable(fileName, kReportBoth);
    return;
  }
  // The 15 flags fill offsets 37 to 51 and are stored from index 1, because the rule table's
  // select column numbers them from 1.
  for (int k = 1; k <= kSelectFlagCount; ++k) {
    char flag = slot[static_cast<std::size_t>(37 + k - 1)];
    selectFlag[k] = flag != ' ' && flag != '\0';
  }
  // Each cell is two bytes of packed decimal: three digits, then a sign half-byte where D means
  // negative. Bytes 09 9D give 0 * 100 + 9 * 10 + 9 = 99, stored as -99. Sixty cells from offset
  // 52 end exactly at the slot's 172 bytes.
  for (int c = 0; c < kCellCount; ++c) {
    auto high = static_cast<unsigned char>(slot[static_cast<std::size_t>(52 + 2 * c)]);
    auto low = static_cast<unsigned char>(slot[static_cast<std::size_t>(53 + 2 * c)]);
    int value = (high >> 4) * 100 + (high & 0xF) * 10 + (low >> 4);
    cell[c] = (low & 0xF) == 0xD ? -value : value;
  }
  status = 0;
}

// ---- Rules --------------------------------------------------------------------------------------

int RuleRowsOfKind(char kind) {
  return kind == 'B' ? kRuleRowsAccounts : kind == 'C' ? kRuleRowsEntries : kRuleRowsMap;
}

ImportRules::ImportRules(char kind) {
  leftTrim = 1;
  rightTrim = 1;
  OpenTextInput(*this, kRuleTableName, "", kReportBoth);
  bool opened = fileNo != 0;
  if (LoadTableHeader(*this) != 0) {
    // A failed open has already been reported, so only a file that opened but has a bad header is
    // reported here.
    status = opened ? ReportUnreadable(kRuleTableName, kReportBoth) : -1;
    return;
  }
  int width = widths.empty() ? 1 : std::max(1, widths[0]);
  // The kind letter is matched right-aligned in the first column: with a width of 3, kind C looks
  // for two blanks and then C at the start of a line.
  std::string marker = std::string(static_cast<std::size_t>(width - 1), ' ') + kind;
  bool found = false;
  while (!found) {
    int got = ReadLine(*this);
    if (got != 0) break;
    found = line.rfind(marker, 0) == 0;
  }
  if (!found) {
    status = ReportUnreadable(kRuleTableName, kReportBoth);
    return;
  }
  // The search has already read the section's first row. Going back to its start lets the load
  // take it as row 0, on which all the rule numbers depend.
  SeekTextInput(*this, lineStart);
  rowCount = RuleRowsOfKind(kind);
  LoadTableRows(*this);
  // The engine relies on every row of the section: a short section is a damaged table.
  if (status != 0 || rowsLoaded != rowCount) status = ReportUnreadable(kRuleTableName, kReportBoth);
}

// Cells are read from the table on first use and then kept by rule and column. ruleCount must be
// set first, since a change in it discards what was kept and ends the life of references handed
// out earlier. Out-of-range requests get a shared empty string.
const std::string& RuleCell(ImportRun& run, int rule, int column) {
  static const std::string kNone;
  if (!run.rules || rule < 0 || rule >= run.ruleCount || column < 0 || column >= kMaxTableColumns)
    return kNone;
  auto cells = static_cast<std::size_t>(run.ruleCount * kMaxTableColumns);
  if (run.ruleCells.size() != cells) {
    run.ruleCells.assign(cells, "");
    run.ruleCellsRead.assign(cells, false);
  }
  auto at = static_cast<std::size_t>(rule * kMaxTableColumns + column);
  if (!run.ruleCellsRead[at]) {
    run.ruleCells[at] = TableCell(*run.rules, rule, column);
    run.ruleCellsRead[at] = true;
  }
  return run.ruleCells[at];
}

// ---- The run ------------------------------------------------------------------------------------

ImportRun::ImportRun() {
  leftTrim = 1;
  options = std::make_unique<ImportOptions>(WorkDirPath() + "KVIMPT" + dos::GetEnv("WSID") + ".OPT",
                                            kReportBoxOnly);
  status = options->status;
  if (status == 0) {
    clientName = options->path + options->file;
    ExceptionsListing* listing = TheListing();
    int page = 0;
    if (listing) {
      BuildListingHeader(*listing, clientName);
      page = ListingNewPage(*listing);
    }
    dataType = options->dataType;
    kind = options->kind;
    // A blank kind is the direct import, whose source ImportMain opens separately, so neither
    // client file nor format is opened here.
    if (kind != ' ') {
      OpenTextInput(*this, clientName, "", kReportBoth);
      wholeLines = true;  // a client line is one line, however long
      if (fileNo != 0) codePage = con::ClientFileCodePage(clientName);
      format = std::make_unique<ImportFormat>(
          FormatMapDirPath() + "KV" + options->formatName + ".SPC", kind);
      if (format->status != 0) status = -1;
    }
    // A listing page that could not be started stops the run even when the client file and the
    // format opened.
    if (page != 0) status = -1;
    if (kind == 'B' || kind == ' ') totals = std::make_unique<AccountTotals>();
    if (kind == 'C') entries = std::make_unique<AdjustingEntries>();
    upperCase = options->upperCase;
  }
  leftTrim = 1;
  OpenStatusLine(statusWindow);
}

// Defined here, where AccountTotals and AdjustingEntries are complete types; the header only
// declares them, and unique_ptr needs the full type to delete them.
ImportRun::~ImportRun() = default;

bool MapOption(const ImportRun& run) {
  return run.options && !run.options->mapName.empty();
}

// Needs run.rules, run.kind and, for cell positions, run.format to be set already. The rows are
// taken in order, because a row's result can depend on the row above and on the last debit row.
void ComputeFieldPositions(ImportRun& run, int ruleCount) {
  run.ruleCount = std::min(ruleCount, kMaxRules);
  for (int i = 0; i < run.ruleCount; ++i) {
    run.ruleTarget[i] = std::atoi(RuleCell(run, i, kRuleTargetColumn).c_str());
    run.ruleDcMark[i] = RuleCell(run, i, kRuleDcColumn).c_str()[0];
    char year = RuleCell(run, i, kRuleYearColumn).c_str()[0];
    run.ruleYear[i] = year == 'C' ? 0 : year == 'P' ? 1 : -1;
  }
  // Rows before this one count as selected without a flag: the first two for adjusting entries,
  // the first for other kinds.
  int firstSelectable = run.kind == 'C' ? 2 : 1;
  bool previous = false, haveDebit = false;
  int debitStart = 0, debitEnd = 0;
  for (int i = 0; i < run.ruleCount; ++i) {
    bool selected = true;
    if (i >= firstSelectable) {
      std::string flag = RuleCell(run, i, kRuleSelectColumn);
      if (flag.empty()) {
        // A row without a flag follows the final result of the row above, so it is also off when
        // that row was dropped for having no position.
        selected = previous;
      } else {
        int n = std::atoi(flag.c_str());
        selected = run.format && n >= 1 && n <= kSelectFlagCount && run.format->selectFlag[n];
      }
    }
    // Kept apart from the position test so that a chosen debit row without a position still clears
    // the debit columns. Otherwise a later credit row would be compared with an older debit.
    bool passedSelection = selected;
    int s = 0, e = 0;
    if (selected) {
      s = CellAt(run, i, kRuleStartColumn);
      e = CellAt(run, i, kRuleEndColumn);
      if (s <= 0 && e <= 0) selected = false;
    }
    if (passedSelection) {
      char mark = RuleCell(run, i, kRuleDcColumn).c_str()[0];
      if (mark == 'D') {
        haveDebit = true;
        debitStart = selected ? s : 0;
        debitEnd = selected ? e : 0;
      } else if (mark == 'C' && selected && haveDebit &&
                 (Within(debitStart, s, e) || Within(debitEnd, s, e))) {
        // With the debit in columns 40 to 50 and the credit in the same columns, Within(40, 40,
        // 50) holds and the credit rule is switched off.
        selected = false;  // debits and credits in one column: imported once, by the debit rule
      }
    }
    run.applies[i] = selected;
    if (selected) {
      run.ruleType[i] = RuleCell(run, i, kRuleTypeColumn);
      run.ruleValidList[i] = RuleCell(run, i, kRuleValidListColumn);
    }
    // Rules that are off get 0, which SharePosition never matches.
    run.start[i] = selected ? s : 0;
    run.end[i] = selected ? e : 0;
    previous = selected;
  }
  auto applies = [&](int i) { return i < run.ruleCount && run.applies[i]; };
  if (run.kind == 'C') {
    if (run.ruleCount > 17 &&
        (SharePosition(run.start[8], run.start[16]) || SharePosition(run.end[8], run.end[16])) &&
        (SharePosition(run.start[9], run.start[17]) || SharePosition(run.end[9], run.end[17])))
      for (int i = 16; i < run.ruleCount; ++i) run.applies[i] = false;
    // 1 means only rule 0 applies, 2 only rule 1, 3 both and 0 neither; RequiredRule decides from
    // this number, so it must be set before the checked list is built.
    run.entryRuleState = (applies(0) ? 1 : 0) + (applies(1) ? 2 : 0);
  }
  if (run.kind == 'B') {
    if (applies(11)) run.currentAltFlag = 1;
    if (applies(12)) run.priorAltFlag = 1;
    if (applies(5) || applies(9)) {
      run.priorYearImported = 1;
      if (MapOption(run)) run.priorAltFlag = 1;
    }
    if (applies(3) || applies(7)) {
      run.currentYearImported = 1;
      if (MapOption(run)) run.currentAltFlag = 1;
    }
  }
  // Required rules are listed even when they do not apply, so that CheckLineFields meets them and
  // drops the line.
  run.checkedRuleCount = 0;
  for (int i = 0; i < run.ruleCount; ++i)
    if (run.applies[i] || RequiredRule(run, i)) run.checkedRules[run.checkedRuleCount++] = i;
}

bool RuleApplies(ImportRun& run, int rule, int& target) {
  if (rule < 0 || rule >= run.ruleCount || !run.applies[rule]) return false;
  // For comma-delimited data the start is a field number. The test still holds there: text in
  // field 5 needs four commas and a character, so at least 5 characters.
  if (static_cast<int>(run.line.size()) < run.start[rule]) return false;
  // The next rule overwrites these run values, so CheckLineFields copies them into the LineField
  // and ApplyLineFields puts them back before the handler runs.
  target = run.target = run.ruleTarget[rule];
  run.dcMark = run.ruleDcMark[rule];
  run.yearIndex = run.ruleYear[rule];
  return true;
}

void ExtractField(ImportRun& run, int rule, std::string& out) {
  out.clear();
  int s = run.start[rule], e = run.end[rule];
  if (s <= 0) return;
  int length = static_cast<int>(run.line.size());
  if (run.dataType == 0) {
    // With start 10, an open end and a line of 30 characters, last is 30 and 21 characters are
    // taken from offset 9.
    int last = std::min({e <= 0 ? length : e, length, kRulerColumns});
    if (last < s) return;
    GetRecordField(run, out, last - s + 1, s - 1, &run.line, length);
    return;
  }
  if (run.dataType != 1) return;
  // The line is split once, at the first field asked for, and the later rules of the same line
  // reuse the result.
  if (!run.lineSplit) {
    SplitCommaFields(run.line, length, ',', run.lineFields);
    run.lineSplit = true;
  }
  CommaFieldOf(run, out, run.line, run.lineFields, s);
}

int NextImportLine(ImportRun& run) {
  for (;;) {
    int got = ReadLine(run);
    // Cleared with each read, or the next line would be cut at the previous line's commas.
    run.lineSplit = false;
    if (got == 1) return 1;
    if (got == 0) {
      // The listing is told of empty lines too, before they are skipped, so its current line
      // number keeps pace with the file.
      if (TheListing()) NoteImportLine(*TheListing(), run.lineNumber, run.line);
      if (run.line.empty()) continue;
      return 0;
    }
    std::string text = "Program aborted. Error reading file " + run.clientName;
    ChoiceBox(text);
    ListingLine(TheListing(), " Program Aborted ", text, 0);
    return -1;
  }
}

int NoteCodesPastTheirColumns(ImportRun& run, const std::vector<LineField>& fields) {
  if (run.dataType != 0) return 0;
  int codeTarget = run.kind == 'B' ? AccountField::Number : run.kind == 'C' ? LegField::Account : 0;
  const std::string& line = run.line;
  for (const LineField& field : fields) {
    int end = run.end[field.rule];
    if (field.target != codeTarget || end <= 0 || end >= kRulerColumns) continue;
    // With end 12, line[11] is the code's last column and line[12] the one after it; only when
    // both exist and neither is blank is the code listed.
    if (end >= static_cast<int>(line.size()) || line[end - 1] == ' ' || line[end] == ' ') continue;
    std::string text = "Account " + field.text + " may continue past column " + std::to_string(end);
    if (ListingLine(TheListing(), text, "", 1) == -1) return -1;
  }
  return 0;
}

long EarlierLine(const ImportedLines& imported, const std::string& code, long currentLine) {
  return EarlierLine(imported.Find(code), currentLine);
}

long EarlierLine(const long* entry, long currentLine) {
  // An entry holding the current line's own number was made by this line and is no repeat.
  if (!entry || *entry == currentLine) return 0;
  return *entry;
}

int ListRepeatedCode(const std::string& prefix, const std::string& what, const std::string& code,
                     long earlier, const std::string& suffix) {
  std::string text = prefix + what + code + " also on line " + std::to_string(earlier) + suffix;
  return ListingLine(TheListing(), text, "", 1) == -1 ? -1 : 0;
}

bool RequiredRule(const ImportRun& run, int rule) {
  switch (run.kind) {
    case 'B':
    case 'D':  // a map line without its translate key would rewrite the previous line's entry
      return rule == 0;
    case 'C':
      // States 0 and 1 require rule 0, state 2 requires rule 1 alone, and state 3 requires both.
      return (rule == 0 && run.entryRuleState != 2) || (rule == 1 && run.entryRuleState >= 2);
    default:
      return false;
  }
}
