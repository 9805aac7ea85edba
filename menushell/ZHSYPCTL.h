// The menu shell's process stack: up to 25 entries (process, flag, method) and a current
// position, kept in control fields 168 to 192 so that the stack survives every hand-over.
//
// Entry k is characters 1-6 of field 167 + k: the process number right-justified in 4
// characters, the flag and the method. Field 168 also holds the header: characters 7-8 the
// current position, 9-10 the count. Every operation works on the record in memory only.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kProcStackEntries = 25;

// Results of GetProcCtl and the moves.
inline constexpr int16_t kStackEmpty = -1;      // position 0, count 0
inline constexpr int16_t kStackNoCurrent = -2;  // position 0, entries queued
inline constexpr int16_t kStackFull = -1;       // a push onto 25 entries

// One entry of the stack. flag: "B" runs only on the way back, "F" runs once going forward,
// "C" stays (the menu). method: "P", "T", "B", "C", "R" or "S".
struct ProcEntry {
  int16_t proc = 0;
  std::string flag;
  std::string method;
  bool operator==(const ProcEntry&) const = default;
};

// Appends an entry above the top; the position does not change. 0, or -1 when the stack is full.
int16_t PushProcCtl(const ProcEntry& entry);
// The current entry: 0; -1 for the empty stack, -2 when entries are queued but none is current
// (the entry is then cleared).
int16_t GetProcCtl(ProcEntry& entry);
// Moves back after a nonzero status, at the top of the stack or from a "B" entry, otherwise
// forward; returns what GetProcCtl returns afterwards, with the new current entry.
int16_t AdvanceProcCtl(int16_t status, ProcEntry& entry);
// Removes the entries of a process other than the current one: 0 when one was removed, -1 when
// none matched, -2 when the scan reached the current entry's match (which stays).
int16_t RemoveProcCtl(int16_t proc);
