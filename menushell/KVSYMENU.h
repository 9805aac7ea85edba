// The menu shell's main module: start-up on every start (first start or return from a hand-over),
// the main loop over the process stack, the exit question and the end of a run.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "menushell/ZHSYPCTL.h"

// Processes the shell's modules name themselves (numbers of the menu file).
inline constexpr int16_t kMenuProcess = 1;
inline constexpr int16_t kExitProcess = 2;
inline constexpr int16_t kSelectEntityProcess = 102;
inline constexpr int16_t kExportTaxDataProcess = 111;
inline constexpr int16_t kNewEntityProcess = 201;
inline constexpr int16_t kCalculateProcess = 208;
inline constexpr int16_t kBalanceCheckProcess = 210;

// State of the shell's main module, fresh on every start of the shell.
struct MenuShellState {
  int16_t status = 0;            // result of the last step; 0 = go on
  ProcEntry current;             // the entry GetProcCtl returned last
  std::string newEntityFlag;     // "X" SelectEntity created an entity, "Y" OpenEntityAtStart did
  std::string startPendingCode;  // pending code OpenEntityAtStart found at a first start
  int16_t displayType = 0;       // as InitScreen returned it
  int16_t shellError = 0;        // last run-time error trapped by the shell's modules
  int batchExitCode = -1;        // how the start loop's batch file ended (-1: none ran)
  bool entityReleased = false;   // the confirmed exit question cleared the in-use mark
};
MenuShellState& Shell();

// The shell modules' error handler: a nonzero run-time error is kept in ShellError and recorded
// and traced as the program's last error under "KVSYMENU"; returns the error.
int TrapShellError(int error, std::source_location where = std::source_location::current());

// The program's main procedure: start-up, main loop, EndRun; returns when the run is over. A run
// that ends without the confirmed exit question (a start-up step that failed or was cancelled, a
// stop request) clears this workstation's in-use mark on the current entity too.
void MenuShellMain();
// Empties the stack and pushes the start entries: exit, tax-data export and calculation (on the
// way back), the pending-code check or the entity selection, and the menu. The status of the last
// push (0, or -1 when the stack was full).
int16_t InitProcQueue();
// The exit question: -1 when the user confirms (the entity's in-use mark is cleared), else 0.
int16_t ExitConfirm();
// Clears the run-state fields, releases the workstation's expanded-memory handles when field 99
// says they may be in use, writes the record through and closes the files. Returns 0.
int16_t EndRun();

// The message for an entity's pending code (the check or recovery that runs as process 210).
std::string PendingCodeMessage(std::string_view code);

// The restart rule of every start: a record inherited by a chain with field 97 holding 4 is
// kept (field 97 becomes "9999"); otherwise the record is read again from the control file.
void ApplyRestartRule();

// Guards the main loop against a stack that fails the same way round after round without any
// process succeeding: Round reports how a round of the loop ended and answers true when the
// shell must end instead of asking the exit question again.
class RepeatedFailureGuard {
 public:
  static constexpr int kRoundsAllowed = 3;
  // status: what ended the round; anyProcessSucceeded: a process of the round returned 0.
  bool Round(int16_t status, bool anyProcessSucceeded);

 private:
  int16_t lastStatus_ = 0;
  int repeats_ = 0;
};
