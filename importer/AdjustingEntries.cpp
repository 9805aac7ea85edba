// The adjusting entries import: collecting legs, writing entries, reversing replaced ones.
#include "importer/AdjustingEntries.h"

#include <algorithm>

#include "importer/EntityFiles.h"
#include "importer/ExceptionsListing.h"
#include "importer/FieldText.h"
#include "importer/ImportRun.h"
#include "importer/SysArray.h"
#include "platform/btrieve/btrieve.h"

namespace {

constexpr int kReferenceWidth = 6;
constexpr std::size_t kDescriptionWidth = 49;
constexpr char kEntryTypes[] = "BTMR";
constexpr char kPassedMark[] = "X";
constexpr char kNoAltCode[] = "000";

enum class LegEffect { kRemove, kAdd };

const char* YearLetter(int year) {
  return year == 0 ? "C" : "P";
}

PendingEntry& Pending(ImportRun& run, int year) {
  return run.entries->year[year];
}

void ResetYear(ImportRun& run, int year) {
  PendingEntry& p = Pending(run, year);
  std::string reference = p.reference;
  p = PendingEntry{};
  p.reference = reference;
  run.nonzeroAmounts[year] = 0;
}

// The reference as entries are keyed by: right-aligned in 6, zero-filled when all digits, then
// left-trimmed.
std::string NormalReference(const std::string& text) {
  bool digits = !text.empty() &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits && static_cast<int>(text.size()) < kReferenceWidth)
    return std::string(static_cast<std::size_t>(kReferenceWidth) - text.size(), '0') + text;
  return TrimLeft(text);
}

// Adds (or takes back) a leg's effect on its account: leg count and the year's adjustments.
// A leg of a passed entry (mark "X") counts but leaves the adjustments as they are.
int UpdateLegAccount(ImportRun& run, const AdjustingLeg& leg, int year, bool passed,
                     LegEffect effect) {
  EntityMaster& m = *run.master;
  const PendingEntry& p = Pending(run, year);
  SetKey(m, "B", "A", leg.account);
  int found = FindOrNewMasterRecord(m);
  if (found < 0) return -1;
  int adjustField = year == 0 ? AccountField::AdjustCurrent : AccountField::AdjustPrior;
  double count = found == 1 ? MasterAmount(m, AccountField::LegCount) : 0;
  double adjustments = found == 1 && !passed ? MasterAmount(m, adjustField) : 0;
  if (found == 0 && effect == LegEffect::kAdd) {
    ExceptionsListing* listing = TheListing();
    if (ListingLine(listing, "", "", 0) != 0 ||
        ListingLine(listing, "* * ", "ACCOUNT CREATED: Account not on file was referenced.", 0) !=
            0 ||
        ListingLine(listing, "     Created ",
                    "Acct #" + leg.account + ":  " + "Ref #" + p.reference, 0) != 0)
      return -1;
  }
  if (effect == LegEffect::kRemove) {
    count -= 1;
    adjustments -= leg.amount;
  } else {
    count += 1;
    adjustments += leg.amount;
    if (!passed &&
        CheckAmountRange(m, adjustments, "",
                         "Adjustments too large or out of range for Acct #" + leg.account) != 0)
      return -1;
  }
  PutMasterAmount(m, count, AccountField::LegCount);
  if (!passed) PutMasterAmount(m, adjustments, adjustField);
  return SaveRecord(m);
}

// Deletes the legs of the entry on file and takes their effect off the accounts. Done as the
// entry that replaces it is written, so that one that is not written leaves it whole.
int RemoveOldLegs(ImportRun& run, int year) {
  EntityMaster& m = *run.master;
  const PendingEntry& p = Pending(run, year);
  for (;;) {
    SetKey(m, "C", YearLetter(year), p.reference);
    int deleted = ReadAndDelete(m, btr::kOpGetEqual);
    if (deleted < 0) return -1;
    if (deleted == 0) return 0;
    if (MasterText(m, LegField::Kind) != "A") continue;
    AdjustingLeg old;
    old.account = MasterText(m, LegField::Account);
    old.amount = MasterAmount(m, LegField::Amount);
    bool passed = MasterText(m, LegField::Mark) == kPassedMark;
    if (UpdateLegAccount(run, old, year, passed, LegEffect::kRemove) != 0) return -1;
  }
}

int WriteEntryHeader(ImportRun& run, int year) {
  EntityMaster& m = *run.master;
  const PendingEntry& p = Pending(run, year);
  SetKey(m, "H", YearLetter(year), p.reference);
  if (FindOrNewMasterRecord(m) < 0) return -1;
  SetMasterText(m, HeaderField::Reference, p.reference);
  SetMasterText(m, HeaderField::Description, p.description);
  SetMasterText(m, HeaderField::Type, std::string(1, p.typeLetter));
  double difference = RoundTo(m, p.debitTotal - p.creditTotal, 2);
  // The mark follows the entry as imported now: a replaced entry that balances loses it.
  SetMasterText(m, HeaderField::OutOfBalance, difference != 0 ? "*" : " ");
  if (difference != 0) {
    ListingLine(TheListing(), "", "", 0);
    ListingLine(TheListing(),
                "* * Ref #" + TrimRight(p.reference) + ": " + (year == 0 ? "Current " : "Prior ") +
                    "Adjustment amount is out of balance by $" +
                    FormatAmount(m, difference, m.decimals),
                "", 0);
  }
  SetMasterText(m, HeaderField::Mark, p.mark);
  SetMasterText(m, HeaderField::Operator, run.entries->operatorInitials);
  SetMasterText(m, HeaderField::Date, run.entries->importDate);
  double debits = p.debitTotal, credits = p.creditTotal;
  if (CheckAmountRange(m, debits, p.reference, "", 'C') != 0) return -1;
  if (CheckAmountRange(m, credits, p.reference, "", 'C') != 0) return -1;
  PutMasterAmount(m, debits, HeaderField::DebitTotal);
  PutMasterAmount(m, credits, HeaderField::CreditTotal);
  return SaveRecord(m);
}

int WriteLeg(ImportRun& run, int year, const AdjustingLeg& leg, const std::string& kind) {
  EntityMaster& m = *run.master;
  const PendingEntry& p = Pending(run, year);
  NewMasterRecord(m, "C", YearLetter(year), p.reference.c_str());
  SetMasterText(m, LegField::Account, leg.account);
  SetMasterText(m, LegField::Kind, kind);
  SetMasterText(m, LegField::TypeCode, std::to_string(p.typeCode));
  SetMasterText(m, LegField::Mark, p.mark);
  if (leg.altCode != kNoAltCode) SetMasterText(m, LegField::AltCode, leg.altCode);
  PutMasterAmount(m, leg.amount, LegField::Amount);
  return WriteRecord(m, btr::kOpInsert);
}

// Starts a new leg of the year's entry. An entry that already holds 50 refuses it, which is
// listed; the refused leg's fields are then ignored, while the other year's legs of the line go
// on. 0, or -1 when the listing could not be written and the user cancelled.
int AddAdjustingLeg(ImportRun& run, int year) {
  AdjustingEntries& e = *run.entries;
  PendingEntry& p = e.year[year];
  if (p.legCount + 1 >= kMaxLegs) {
    ++p.refusedLegs;
    e.currentLeg = -1;
    return ListingLine(TheListing(),
                       "Maximum number of adjusting entry legs - additional legs ignored.", "", 1);
  }
  p.legs[++p.legCount] = AdjustingLeg{};
  e.currentLeg = p.legCount;
  e.currentLegYear = year;
  return 0;
}

// An entry whose debit or credit total grows past the balance limits cannot be stored: it is
// refused whole, listed on the line that made it too large, and nothing of it is written. 0, or
// -1 when the run stops.
int CheckEntryTotals(ImportRun& run, PendingEntry& p) {
  if (AmountInRange(*run.master, p.debitTotal) && AmountInRange(*run.master, p.creditTotal))
    return 0;
  p.refused = true;
  std::string description = "AJE total too large or out of range for Ref #" + p.reference;
  return ListAndAskContinue("ENTRY NOT IMPORTED: " + description, description);
}

int AddLegAmount(ImportRun& run, const std::string& text, int year, int legIndex, char mark) {
  PendingEntry& p = run.entries->year[year];
  AdjustingLeg& leg = p.legs[legIndex];
  double value = TextNumber(text);
  if (mark == 'D') leg.amount = value;
  if (mark == 'C') leg.amount -= value;
  leg.amount = DollarRound(*run.master, year, leg.amount);
  if (CheckAmountRange(*run.master, leg.amount, p.reference, "", 'C') != 0) return -1;
  if (leg.amount < 0) p.creditTotal += -leg.amount;
  if (leg.amount > 0) p.debitTotal += leg.amount;
  return CheckEntryTotals(run, p);
}

void EntryTypeCode(PendingEntry& p, const std::string& type) {
  if (type.empty()) return;
  const char* at = std::find(kEntryTypes, kEntryTypes + 4, type[0]);
  if (at == kEntryTypes + 4) return;
  p.typeLetter = type[0];
  p.typeCode = static_cast<int>(at - kEntryTypes) + 1;
}

bool EntryToWrite(ImportRun& run, int year) {
  return run.nonzeroAmounts[year] > 0 || run.options->zeroBalances;
}

// A line of an entry whose reference an entry this run imported had, which is not to be
// overwritten: listed as not imported. 0, or -1 when the run stops.
int ListRepeatedReference(const PendingEntry& p) {
  if (!p.skip || p.repeatOf == 0) return 0;
  return ListRepeatedCode("LINE NOT IMPORTED: ", "Reference ", p.reference, p.repeatOf, "");
}

// A reference field: the line continues the entry being collected or begins a new one.
int ReferenceField(ImportRun& run, const std::string& text, int year) {
  AdjustingEntries& e = *run.entries;
  PendingEntry& p = e.year[year];
  std::string reference = NormalReference(text);
  // An entry on file that is not to be overwritten keeps its lines out (its year's fields are
  // ignored, and listed when this run imported it); the line's other year goes on.
  if (!p.reference.empty() && reference == p.reference) return ListRepeatedReference(p);
  ShowImportStatus(run.statusWindow, "        Ref #: ", reference);
  e.newEntry = true;
  std::string checked = reference;
  if (int result = ValidateField(*run.master, checked, "S", kReferenceWidth, "", run.upperCase))
    return result;
  SetKey(*run.master, "H", YearLetter(year), reference);
  int found = FindOrNewMasterRecord(*run.master);
  if (found < 0) return -1;
  // An entry this run imported comes back: said before the entry being collected is written, so
  // that the entry gets this line's heading in the listing.
  long earlier = found == 1 ? EarlierLine(e.entryLines[year], reference, run.lineNumber) : 0;
  bool overwrite = run.options->overwrite;
  if (earlier != 0 &&
      ListRepeatedCode(overwrite ? "" : "LINE NOT IMPORTED: ", "Reference ", reference, earlier,
                       overwrite ? ": its entry replaces that line's" : "") != 0)
    return -1;
  if (EntryToWrite(run, year)) {
    if (int status = WriteAdjustingEntry(run, year)) return status;
  } else {
    ResetYear(run, year);
  }
  p.reference = reference;
  p.firstLine = run.lineNumber;
  run.master->carry[year] = 0;
  e.legMark = ' ';
  p.skip = found == 1 && !overwrite;
  p.repeatOf = p.skip ? earlier : 0;
  p.replaces = found == 1 && overwrite;
  return 0;
}

int SideOf(char mark) {
  return mark == 'D' ? 0 : mark == 'C' ? 1 : -1;
}

// The leg a leg field of the year goes to: the leg that the account of its side began on this
// line, so that a line with a debit and a credit leg gives each its own fields; else the current
// leg when it is of the field's side. -1 none.
int LegOfField(AdjustingEntries& e, const PendingEntry& p, int year, char mark) {
  int side = SideOf(mark);
  int begun = side < 0 ? -1 : e.lineLeg[year][side];
  if (begun == kRefusedLeg) return -1;
  if (begun >= 0) return begun;
  bool current = e.currentLeg >= 0 && e.currentLegYear == year && e.currentLeg <= p.legCount &&
                 mark == e.legMark;
  return current ? e.currentLeg : -1;
}

// The reference a field of the year belongs to: the line's own, else the entry's being collected.
std::string LineReference(ImportRun& run, const std::vector<LineField>& fields, int year) {
  for (const LineField& field : fields)
    if (field.target == LegField::Reference && field.yearIndex == year)
      return NormalReference(field.text);
  return Pending(run, year).reference;
}

// The header, the legs and the legs' effect on their accounts, after the old legs of an entry it
// replaces have gone: 0 or -1.
int WriteEntryRecords(ImportRun& run, int year) {
  PendingEntry& p = Pending(run, year);
  if (p.replaces && RemoveOldLegs(run, year) != 0) return -1;
  if (int status = WriteEntryHeader(run, year)) return status;
  bool zeroBalances = run.options->zeroBalances;
  bool passed = p.mark == kPassedMark;
  for (int i = 0; i <= p.legCount; ++i) {
    const AdjustingLeg& leg = p.legs[i];
    std::string kind = leg.kind.empty() ? "A" : leg.kind;
    // A leg that is not written has no effect on its account either.
    bool written = leg.amount != 0 || zeroBalances;
    int result = 0;
    if (kind == "A" && written) result = UpdateLegAccount(run, leg, year, passed, LegEffect::kAdd);
    if (kind == "T") result = CheckYkc(*run.table, leg.account, p.reference);
    if (result == -1) return -1;
    if (!written || result != 0) continue;
    if (WriteLeg(run, year, leg, kind) != 0) return -1;
  }
  run.entries->entryLines[year].Set(p.reference, p.firstLine);
  return 0;
}

}  // namespace

int CheckAdjustingLine(ImportRun& run, const std::vector<LineField>& fields) {
  for (const LineField& field : fields) {
    if (field.target != LegField::Amount || field.yearIndex < 0) continue;
    double value = RoundTo(*run.master, TextNumber(field.text), 2);
    double amount = field.dcMark == 'C' ? -value : value;  // as the leg will hold it
    int checked =
        CheckLineAmount(*run.master, amount, LineReference(run, fields, field.yearIndex), 'C');
    if (checked != 0) return checked;
  }
  return 0;
}

AdjustingEntries::AdjustingEntries() {
  importDate = ImportDateText();
  operatorInitials = SysEntry(21);
}

void StartEntryLine(AdjustingEntries& entries) {
  entries.newEntry = false;
  for (auto& year : entries.lineLeg) year[0] = year[1] = -1;
}

int ImportAdjustingField(ImportRun& run, std::string& text) {
  AdjustingEntries& e = *run.entries;
  int year = run.yearIndex;
  if (year < 0) return 0;
  if (run.target == LegField::Reference) return ReferenceField(run, text, year);
  PendingEntry& p = e.year[year];
  // Fields of a year whose entry has not begun (no reference yet) have nowhere to go.
  if (p.reference.empty() || p.skip || p.refused) return 0;
  switch (run.target) {
    case LegField::Account: {
      if (AddAdjustingLeg(run, year) != 0) return -1;
      int side = SideOf(run.dcMark);
      if (side >= 0) e.lineLeg[year][side] = e.currentLeg < 0 ? kRefusedLeg : e.currentLeg;
      if (e.currentLeg < 0) return 0;
      p.legs[e.currentLeg].account = text;
      e.legMark = run.dcMark;
      return 0;
    }
    case LegField::Kind:
    case LegField::AltCode:
    case LegField::Amount: {
      if (run.target == LegField::Amount && TextNumber(text) != 0) ++run.nonzeroAmounts[year];
      int legIndex = LegOfField(e, p, year, run.dcMark);
      if (legIndex < 0) return 0;
      AdjustingLeg& leg = p.legs[legIndex];
      if (run.target == LegField::Kind) leg.kind = text;
      if (run.target == LegField::AltCode) leg.altCode = text;
      if (run.target == LegField::Amount)
        return AddLegAmount(run, text, year, legIndex, run.dcMark);
      return 0;
    }
    case LegField::TypeCode:
      if (e.newEntry) EntryTypeCode(p, text);
      return 0;
    case LegField::Mark:
      if (e.newEntry) p.mark = text;
      return 0;
    case LegField::Description:
      if (e.newEntry) p.description = text.substr(0, kDescriptionWidth);
      return 0;
    default:
      return 0;
  }
}

int WriteAdjustingEntry(ImportRun& run, int year) {
  PendingEntry& p = Pending(run, year);
  // An entry without legs, and one refused for its totals, has nothing to write.
  if (p.legCount >= 0 && !p.refused)
    if (int status = WriteEntryRecords(run, year)) return status;
  ResetYear(run, year);
  return 0;
}

void FinishPendingEntries(ImportRun& run) {
  for (int year = 0; year < 2; ++year)
    if (EntryToWrite(run, year) && WriteAdjustingEntry(run, year) != 0) return;
}
