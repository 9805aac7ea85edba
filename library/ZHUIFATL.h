// Fatal errors and the exception screen: what a program cannot recover from is shown with the
// last DOS-file, record manager and run-time errors (or, in a batch run, appended to the batch
// error log), with help for the status code, the open-files list, a command shell and a quit to
// the calling program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reports an error the program cannot recover from. Two beeps and the exception screen; then
//   batch run (control field 98 read as a number is nonzero): six lines appended to the batch
//   error log SystemDir + "WK" + field 98's first four characters + "__.TMP", field 98 marked
//   with "1" in character 5 and written through; returns at once;
//   interactive: waits for keys: F1 the status help topic (offered when the status help library
//   has it), Esc draws the screen again, Alt-H the open-files list, Alt-S a command shell, Alt-Q
//   chains to ReturnProgram (or ends the program when it is empty or the chain fails), Enter
//   returns.
// Returns to its caller, which decides what follows.
void FatalError(std::string_view exception, int16_t status, std::string_view procName);

// The exception screen of an error (all 25 rows).
void ShowExceptionScreen(std::string_view exception, int16_t status, std::string_view procName,
                         std::string_view helpFile);
// The "Other Information" panel: six rows from row (release, last DOS-file, record manager and
// run-time errors, trace names, memory figures and expanded memory).
void ShowOtherInfo(int row);
// The open-files list over the work area: the DOS file table on the left, the record manager's
// slots on the right; then ExceptionPause.
void ShowOpenFiles();
// Called after the open-files list; does nothing.
void ExceptionPause();

// The help topic of a status: its digits zero-padded on the left to 5 characters (53 "00053",
// -1 "000-1").
std::string StatusHelpTopic(int16_t status);
// The batch error log of a batch run number (field 98's first four characters).
std::string BatchErrorLogName(std::string_view runNumber);
