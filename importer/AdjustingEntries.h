// The adjusting entries import: the legs of an entry of each year are collected until the next
// entry begins, then the entry is written (header, legs, and each account leg's effect on its
// account). An existing entry can be replaced, its old legs' effect on the accounts reversed.
#pragma once

#include <string>
#include <vector>

#include "importer/ImportedLines.h"

class ImportRun;
struct LineField;

inline constexpr int kMaxLegs = 50;

struct AdjustingLeg {
  std::string account;  // account number, or a YKC for a YKC leg
  std::string altCode;
  double amount = 0;
  std::string kind;  // "A" account leg, "T" YKC leg; empty counts as "A"
};

// The entry being collected for one year.
struct PendingEntry {
  std::string reference;
  AdjustingLeg legs[kMaxLegs];
  int legCount = -1;  // index of the last leg; -1 = no entry pending
  char typeLetter = 'B';
  int typeCode = 1;
  std::string mark;
  double debitTotal = 0, creditTotal = 0;
  std::string description;
  int refusedLegs = 0;    // legs refused because the entry was full
  bool skip = false;      // the entry exists and is not to be overwritten: its fields are ignored
  long repeatOf = 0;      // skipped as an entry this run imported: the line that began that one
  long firstLine = 0;     // the line of the client file that began the entry
  bool replaces = false;  // the entry is on file: its old legs go when the new one is written
  bool refused = false;   // its totals grew past the limits: nothing of it is written
};

class AdjustingEntries {
 public:
  AdjustingEntries();

  PendingEntry year[2];
  std::string importDate;  // month/day/year - 1900
  std::string operatorInitials;
  int currentLeg = -1;      // -1: none (also after a refused leg, whose fields go nowhere)
  int currentLegYear = -1;  // the year whose leg the current leg is
  int status = 0;
  bool newEntry = false;  // the current line began an entry
  char legMark = ' ';     // D/C mark of the current leg's account rule
  // The leg the debit (0) and the credit (1) account of each year began on the current line:
  // -1 none, kRefusedLeg when the entry refused it.
  int lineLeg[2][2] = {{-1, -1}, {-1, -1}};
  // Each year's references of the entries this run wrote, with the line that began each.
  ImportedLines entryLines[2];
};

inline constexpr int kRefusedLeg = -2;

// A new line of the client file: it has begun no entry and no leg yet.
void StartEntryLine(AdjustingEntries& entries);

// The checks of a line whose fields each passed: an amount out of range is listed and asked
// about. 0 the line may be imported, 1 it is not imported, -1 the run stops.
int CheckAdjustingLine(ImportRun& run, const std::vector<LineField>& fields);
// One field of the line by the current rule's target field: 0 go on, 1 the line is dropped,
// -1 the run stops.
int ImportAdjustingField(ImportRun& run, std::string& text);
// Writes the entry of a year (header, legs, account effects) and resets the year: 0 or -1.
int WriteAdjustingEntry(ImportRun& run, int year);
// The entries still collected at the end of the run, current year first.
void FinishPendingEntries(ImportRun& run);
