// The total account balances of an entity computed again from its account records.
#include "utilities/recovery/KVULTOTS.h"

#include <cstdlib>
#include <string>

#include "library/ZHPDPACK.h"

namespace {

constexpr int64_t kLargestTotal = 999999999999;  // the largest balance the engine keeps
constexpr int kPackedDigits = 13;
constexpr char kTooLargeMark = '*';

// The units a packed amount holds; a damaged amount (a half-byte that is no digit) counts as 0.
int64_t PackedUnits(std::string packed) {
  std::string number;
  UnpackDecimal(packed, number);
  bool negative = !number.empty() && number[0] == '-';
  std::string digits = negative ? number.substr(1) : number;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  int64_t units = std::strtoll(digits.c_str(), nullptr, 10);
  return negative ? -units : units;
}

std::string PackedOf(int64_t units) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  digits.insert(0, static_cast<size_t>(kPackedDigits) - digits.size(), '0');
  if (units < 0) digits += '-';
  std::string packed;
  PackDecimal(digits, packed);
  return packed;
}

// Adds a balance to the debits or the credits of its year; sums stop just above the largest
// total, which is all that is needed to tell a year too large.
void AddBalance(int64_t balance, int64_t& debits, int64_t& credits) {
  int64_t& sum = balance > 0 ? debits : credits;
  int64_t amount = balance > 0 ? balance : -balance;
  sum = amount > kLargestTotal || sum + amount > kLargestTotal ? kLargestTotal + 1 : sum + amount;
}

bool TooLarge(int64_t debits, int64_t credits) {
  return debits > kLargestTotal || credits > kLargestTotal;
}

void SetMark(NameRecord& name, RecordField field, bool tooLarge, bool& changed) {
  std::string mark(1, tooLarge ? kTooLargeMark : '\0');
  if (FieldText(name, field) == mark) return;
  SetFieldText(name, field, mark);
  changed = true;
}

}  // namespace

int16_t SumAccountBalances(DataFileHandle& entity, EntityTotals& totals) {
  totals = EntityTotals{};
  AccountRecord account = NewEntityRecord(EntityKind::Account);
  int16_t status = GetEntityRecC(entity, account, ">=", 0);
  while (status == 0 && FieldText(account, KeyedRec::Kind) == EntityKind::Account) {
    ++totals.accounts;
    AddBalance(PackedUnits(FieldText(account, AccountRec::CurrentBalance)), totals.currentDebits,
               totals.currentCredits);
    AddBalance(PackedUnits(FieldText(account, AccountRec::PriorBalance)), totals.priorDebits,
               totals.priorCredits);
    status = GetEntityRecC(entity, account, "+", 0);
  }
  totals.currentTooLarge = TooLarge(totals.currentDebits, totals.currentCredits);
  totals.priorTooLarge = TooLarge(totals.priorDebits, totals.priorCredits);
  return status == 0 || RecordMissing(status) ? 0 : status;
}

void SetMiscTotals(MiscRecord& misc, const EntityTotals& totals) {
  bool current = !totals.currentTooLarge, prior = !totals.priorTooLarge;
  SetFieldText(misc, MiscRec::CurrentDebits, PackedOf(current ? totals.currentDebits : 0));
  SetFieldText(misc, MiscRec::CurrentCredits, PackedOf(current ? totals.currentCredits : 0));
  SetFieldText(misc, MiscRec::PriorDebits, PackedOf(prior ? totals.priorDebits : 0));
  SetFieldText(misc, MiscRec::PriorCredits, PackedOf(prior ? totals.priorCredits : 0));
}

bool SetTooLargeMarks(NameRecord& name, const EntityTotals& totals) {
  bool changed = false;
  SetMark(name, NameRec::CurrentTooLarge, totals.currentTooLarge, changed);
  SetMark(name, NameRec::PriorTooLarge, totals.priorTooLarge, changed);
  return changed;
}
