// Account and map imports: field handlers, savers, balance totals and the end of every import.
#include "importer/AccountImport.h"

#include "importer/AdjustingEntries.h"
#include "importer/ExceptionsListing.h"
#include "importer/FieldText.h"
#include "importer/ImportRun.h"
#include "importer/SysArray.h"

namespace {

constexpr int kDefaultFlagsField = 22;
constexpr char kNoAltCode[] = "000";
constexpr char kBlankYkc[] = "     ";

bool RealAltCode(const std::string& altCode) {
  return !Trim(altCode).empty() && altCode != kNoAltCode;
}

// The account number of the record being built (the key's id: a new record has none yet).
std::string AccountNumber(const EntityMaster& master) {
  return Trim(std::string_view(master.key).substr(2, 15));
}

void Line(const std::string& text) {
  ListingLine(TheListing(), text, "", 0);
}

std::string AmountText(EntityMaster& master, double amount) {
  return FormatAmount(master, RoundTo(master, amount, master.decimals), master.decimals);
}

// The four lines of one year in the summary.
void SummaryYear(EntityMaster& master, const std::string& title, double original, double change,
                 double updated) {
  const int width = kListingWidth;
  Line(FormatReportLine(width, title + "Original Balance", AmountText(master, original)));
  Line(FormatReportLine(width, "                        Import Adjustment",
                        AmountText(master, change)));
  Line(FormatReportLine(width, "", "==================="));
  Line(FormatReportLine(width, "                        New Balance", AmountText(master, updated)));
  Line("");
}

// New totals of a year checked against the limits: both become 0 when one is too large.
bool TotalsTooLarge(EntityMaster& master, double& debits, double& credits,
                    const std::string& message) {
  if (CheckAmountRange(master, debits, "", message) == 0 &&
      CheckAmountRange(master, credits, "", message) == 0)
    return false;
  debits = credits = 0;
  return true;
}

// The balance summary of the accounts and direct imports, from the totals as the run found them
// at its start; which years' new totals grow too large comes back in the flags.
void BalanceSummary(ImportRun& run, bool& currentTooLarge, bool& priorTooLarge) {
  EntityMaster& m = *run.master;
  double oldCd = MiscAmount(m, MiscField::CurrentDebits),
         oldCc = MiscAmount(m, MiscField::CurrentCredits);
  double oldPd = MiscAmount(m, MiscField::PriorDebits),
         oldPc = MiscAmount(m, MiscField::PriorCredits);
  double cd = oldCd + run.currentDebits, cc = oldCc + run.currentCredits;
  double pd = oldPd + run.priorDebits, pc = oldPc + run.priorCredits;
  double currentChange = RoundTo(m, run.currentDebits - run.currentCredits, 2);
  double priorChange = RoundTo(m, run.priorDebits - run.priorCredits, 2);
  if (currentChange == 0 && priorChange == 0) return;
  Line("");
  Line("");
  Line(FormatReportLine(kListingWidth,
                        "Total Account Balances were changed by the amount shown below"));
  Line("");
  currentTooLarge =
      TotalsTooLarge(m, cd, cc, "Current Year Total Account Balances too high to maintain");
  priorTooLarge =
      TotalsTooLarge(m, pd, pc, "Prior Year Total Account Balances too high to maintain");
  SummaryYear(m, "CURRENT YEAR BALANCES:  ", oldCd - oldCc, currentChange, cd - cc);
  SummaryYear(m, "PRIOR YEAR BALANCES:    ", oldPd - oldPc, priorChange, pd - pc);
}

// One year's totals in the miscellaneous record just read: the run's changes added to them as
// they stand now (other runs may have changed them since this run began). Totals too large to
// keep become 0 and set the flag.
void StoreYearTotals(EntityMaster& m, int debitsField, int creditsField, double debitsChange,
                     double creditsChange, bool& tooLarge) {
  double debits = MiscAmount(m, debitsField) + debitsChange;
  double credits = MiscAmount(m, creditsField) + creditsChange;
  if (tooLarge || !AmountInRange(m, debits) || !AmountInRange(m, credits)) {
    debits = credits = 0;
    tooLarge = true;
  }
  SetMiscAmount(m, debitsField, debits);
  SetMiscAmount(m, creditsField, credits);
}

void StoreNewTotals(ImportRun& run, EntityMaster& m, bool& currentTooLarge, bool& priorTooLarge) {
  if (run.currentYearImported)
    StoreYearTotals(m, MiscField::CurrentDebits, MiscField::CurrentCredits, run.currentDebits,
                    run.currentCredits, currentTooLarge);
  if (run.priorYearImported)
    StoreYearTotals(m, MiscField::PriorDebits, MiscField::PriorCredits, run.priorDebits,
                    run.priorCredits, priorTooLarge);
}

// A line whose account or translate key an earlier line of the file imported: the tagged entry
// prefix + what + code + " also on line N" + suffix. 0, or -1 when it could not be written and the
// user cancelled.
// The texts around the code are made only for a line that is listed.
int NoteRepeatedCode(ImportRun& run, const long* entry, const char* what, const std::string& code,
                     const char* prefix, const char* suffix) {
  long earlier = EarlierLine(entry, run.lineNumber);
  return earlier == 0 ? 0 : ListRepeatedCode(prefix, what, code, earlier, suffix);
}

int NoteRepeatedCode(ImportRun& run, const char* what, const std::string& code, const char* prefix,
                     const char* suffix) {
  return NoteRepeatedCode(run, run.importedLines.Find(code), what, code, prefix, suffix);
}

constexpr char kReplacesEarlier[] = ": its values replace that line's";

}  // namespace

int ImportAccountField(ImportRun& run, std::string& text) {
  EntityMaster& m = *run.master;
  AccountTotals& t = *run.totals;
  switch (run.target) {
    case AccountField::Number: {
      ShowImportStatus(run.statusWindow, "          Acct #: ", text);
      SetKey(m, "B", "A", text);
      // Its line in this run's table is looked up once the account is saved.
      run.importedLines.Prefetch(AccountNumber(m));
      int found = FindOrNewMasterRecord(m);
      if (found < 0) return -1;
      if (found == 0 || run.options->overwrite) return 0;
      // An account on file is kept; one that an earlier line of this file brought says so.
      return NoteRepeatedCode(run, "Account ", Trim(text), "LINE NOT IMPORTED: ", "") == -1 ? -1
                                                                                            : 1;
    }
    case AccountField::Description:
      SetMasterText(m, AccountField::Description, text);
      return 0;
    case AccountField::Ykc: {
      std::string ykc = text;
      if (MapOption(run) && run.map) {
        std::string altCode;
        if (LookupTranslateKey(*run.map, text, ykc, altCode) == -1) {
          ykc = kBlankYkc;
        } else if (!Trim(altCode).empty()) {
          t.altCurrent = t.altPrior = altCode;
        }
      }
      int checked = CheckYkc(*run.table, ykc, "");
      if (checked == 0) SetMasterText(m, AccountField::Ykc, ykc);
      return checked;
    }
    case AccountField::AltCurrent:
    case AccountField::AltPrior: {
      bool invalid = text != kNoAltCode && TextNumber(text) == 0;
      if (invalid && ListingLine(TheListing(), "Invalid Alt Code: Alt Code - " + text, "", 1) == -1)
        return -1;
      (run.yearIndex == 0 ? t.altCurrent : t.altPrior) = text;
      return 0;
    }
    default: {
      if (run.yearIndex < 0) return 0;
      double& amount = run.yearIndex == 0 ? t.current : t.prior;
      if (run.dcMark == 'D') amount += TextNumber(text);
      if (run.dcMark == 'C') amount -= TextNumber(text);
      return 0;
    }
  }
}

void SplitBalanceChange(ImportRun& run, double newBalance, double oldBalance, int year) {
  double& debits = year == 0 ? run.currentDebits : run.priorDebits;
  double& credits = year == 0 ? run.currentCredits : run.priorCredits;
  if (oldBalance > 0) debits -= oldBalance;
  if (newBalance > 0) debits += newBalance;
  if (oldBalance < 0) credits -= -oldBalance;
  if (newBalance < 0) credits += -newBalance;
}

namespace {

// The system's default flags give an account's prior-year alt code its current-year one.
bool DefaultsAltPrior() {
  std::string defaults = SysEntry(kDefaultFlagsField);
  return !defaults.empty() && defaults[0] == 'Y';
}

void WriteAltCodes(ImportRun& run) {
  EntityMaster& m = *run.master;
  const AccountTotals& t = *run.totals;
  if (run.currentAltFlag) {
    if (RealAltCode(t.altCurrent)) SetMasterText(m, AccountField::AltCurrent, t.altCurrent);
    if (!run.priorAltFlag && !Trim(t.altCurrent).empty() && DefaultsAltPrior())
      SetMasterText(m, AccountField::AltPrior, t.altCurrent);
  }
  if (run.priorAltFlag && RealAltCode(t.altPrior))
    SetMasterText(m, AccountField::AltPrior, t.altPrior);
}

int SaveAccountLine(ImportRun& run) {
  EntityMaster& m = *run.master;
  const AccountTotals& t = *run.totals;
  bool zeroBalances = run.options->zeroBalances;
  if (t.current == 0 && t.prior == 0 && !zeroBalances) return 0;
  const double carry[2] = {m.carry[0], m.carry[1]};
  double current = DollarRound(m, 0, t.current), prior = DollarRound(m, 1, t.prior);
  std::string account = AccountNumber(m);
  int checked = CheckLineAmount(m, current, account, 'B');
  if (checked == 0) checked = CheckLineAmount(m, prior, account, 'B');
  if (checked != 0) {
    // Listed as not imported: the account stays as it was, and so do the rounding carries.
    m.carry[0] = carry[0];
    m.carry[1] = carry[1];
    return checked == -1 ? -1 : 0;
  }
  // Looked up once: to note an earlier line, and to keep this one once the account is stored.
  long* entry = run.importedLines.Find(account);
  if (NoteRepeatedCode(run, entry, "Account ", account, "", kReplacesEarlier) == -1) return -1;
  WriteAltCodes(run);
  bool found = m.foundCount != 0;
  double oldCurrent = found ? MasterAmount(m, AccountField::BalanceCurrent) : 0;
  double oldPrior = found ? MasterAmount(m, AccountField::BalancePrior) : 0;
  // A balance that is not written stays on the account, so it stays in the totals too; the
  // totals change only once the account is stored.
  bool writeCurrent = run.currentYearImported && (current != 0 || zeroBalances);
  bool writePrior = run.priorYearImported && (prior != 0 || zeroBalances);
  if (writeCurrent) PutMasterAmount(m, current, AccountField::BalanceCurrent);
  if (writePrior) PutMasterAmount(m, prior, AccountField::BalancePrior);
  int saved = SaveRecord(m);
  if (saved != 0) return saved;
  if (run.kind == 'B' && entry) {
    *entry = run.lineNumber;
  } else if (run.kind == 'B') {
    run.importedLines.Set(account, run.lineNumber);
  }
  if (writeCurrent) SplitBalanceChange(run, current, oldCurrent, 0);
  if (writePrior) SplitBalanceChange(run, prior, oldPrior, 1);
  return 0;
}

}  // namespace

int SaveAccount(ImportRun& run) {
  int status = SaveAccountLine(run);
  run.totals->Clear();
  return status;
}

int ImportMapField(ImportRun& run, std::string& text) {
  YkcMapFile& map = *run.map;
  switch (run.target) {
    case MapField::Key: {
      ShowImportStatus(run.statusWindow, "             Translate Key#: ", text);
      SetKey(map, "K", "F", text);
      return FindOrNewMapEntry(map) < 0 ? -1 : 0;
    }
    case MapField::Ykc: {
      if (run.status != 0) return 0;
      int checked = CheckYkc(*run.table, text, "");
      if (checked == 0) SetMapText(map, MapField::Ykc, text);
      return checked;
    }
    case MapField::AltCode:
      if (text != kNoAltCode) SetMapText(map, MapField::AltCode, text);
      return 0;
    default:
      return 0;
  }
}

int SaveMapEntry(ImportRun& run) {
  YkcMapFile& map = *run.map;
  // The map entry's translate key, from its key "KF" + key.
  std::string key = Trim(std::string_view(map.key).substr(2, TargetFieldWidth('D', MapField::Key)));
  // A map entry on file is updated, so the later line of a key that two lines bring replaces the
  // earlier one's.
  if (NoteRepeatedCode(run, "Translate Key ", key, "", kReplacesEarlier) == -1) return -1;
  int saved = SaveRecord(map);
  if (saved == 0) run.importedLines.Set(key, run.lineNumber);
  return saved;
}

int FinishImport(ImportRun& run) {
  EntityMaster* m = run.master;
  // An entity the run never marked has nothing to finish: nothing was imported into it.
  if (!m || !m->marked) return 0;
  bool currentTooLarge = false, priorTooLarge = false;
  bool balances = run.kind == 'B' || run.kind == ' ';
  if (balances) BalanceSummary(run, currentTooLarge, priorTooLarge);
  if (run.kind == 'C' && run.status != -1 && run.entries) FinishPendingEntries(run);
  int status = UpdateMasterParams(*m, [&](EntityMaster& fresh) {
    if (balances) StoreNewTotals(run, fresh, currentTooLarge, priorTooLarge);
    SetMiscText(fresh, MiscField::Pending, " ");
  });
  if (status == 0) m->marked = 0;
  if ((currentTooLarge || priorTooLarge) && ReadNameRecord(*m) == 0) {
    if (currentTooLarge) SetNameText(*m, NameField::CurrentTooLarge, "*");
    if (priorTooLarge) SetNameText(*m, NameField::PriorTooLarge, "*");
    WriteNameRecord(*m);
  }
  return status;
}
