// The chart-of-accounts and YKC map imports: the field handlers and savers of one line, the
// balance totals kept in step with the accounts, and FinishImport, which ends every import.
#pragma once

#include <string>

class ImportRun;

// Alt codes and amounts of the account line being imported (cleared after every line).
class AccountTotals {
 public:
  std::string altCurrent, altPrior;
  double current = 0, prior = 0;
  void Clear() { *this = AccountTotals{}; }
};

// Accounts (kind B): one field of the line by the current rule's target field; 0 go on, 1 the
// line is dropped, -1 the run stops.
int ImportAccountField(ImportRun& run, std::string& text);
// Writes the account of the line with its balances and alt codes: 0 or the failing status.
int SaveAccount(ImportRun& run);
// The year's debit and credit total changes for a balance going from old to new.
void SplitBalanceChange(ImportRun& run, double newBalance, double oldBalance, int year);

// YKC map (kind D): one field of the line; 0 go on, -1 the run stops.
int ImportMapField(ImportRun& run, std::string& text);
// Writes the map entry of the line: 0 or the failing status.
int SaveMapEntry(ImportRun& run);

// Ends the run: the balance summary (accounts, direct import), the entries still pending
// (adjusting entries, unless aborted), then the pending code cleared. The status of that write.
int FinishImport(ImportRun& run);
