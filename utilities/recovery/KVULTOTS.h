// The total account balances of an entity computed again from its account records, as the import
// engine keeps them in the misc record, with the name record's too-large marks.
//
// The engine keeps four totals (misc record offsets 78-105): the current-year and prior-year
// balances that are debits, and those that are credits as a positive amount, in the packed units
// of the file (cents, or whole units for a dollar-rounded entity). A year whose debits or credits
// exceed the largest balance the engine keeps (999999999999 units) has both its totals at 0 and
// "*" in the name record (offset 96 current, 97 prior).
#pragma once

#include <cstdint>

#include "entitydata/KVDBEMIN.h"

struct EntityTotals {
  int64_t currentDebits = 0, currentCredits = 0, priorDebits = 0, priorCredits = 0;
  int32_t accounts = 0;
  bool currentTooLarge = false, priorTooLarge = false;
};

// Adds up the balances of every account record ("BA"), read in key order. 0, or the status of a
// read that failed other than at the end of the accounts.
int16_t SumAccountBalances(DataFileHandle& entity, EntityTotals& totals);

// The four totals into a misc record: a year too large keeps 0 in both of its totals.
void SetMiscTotals(MiscRecord& misc, const EntityTotals& totals);

// The too-large marks of a name record as it stands in the file: "*" for a year too large, else
// the zero byte of a new file. True when a mark changed.
bool SetTooLargeMarks(NameRecord& name, const EntityTotals& totals);
