// The critical-error module: while it is installed, a disk or device error that DOS would put to
// the user (Abort, Retry, Fail) and a failing DOS call made through the module are recorded as a
// run-time error number instead, by the module's tables, and the caller goes on to its own
// clean-up. Nothing ever prompts.
#pragma once

#include <cstdint>

#include "platform/dos/dos.h"

// An error routine: run after a DOS call made through the module failed (null = none; the
// call then simply reports the failure).
using CriticalErrorRoutine = void (*)();

// Keeps the error routine, notes the DOS major version, clears the error code and flag.
void CriticalErrorInstall(CriticalErrorRoutine errorRoutine);
// Ends the capture; the error code stays for the caller to read.
void CriticalErrorRemove();
int16_t CriticalErrorPending();  // -1 when the error code is not 0, else 0
int16_t CriticalErrorCode();
void SetCriticalErrorCode(int16_t code);
// Error code := the DOS error table's run-time error number for a DOS error number (2 -> 53,
// 5 -> 75, 21 -> 61, 27 -> 83 ...; 33 and above 127).
void TranslateDosError(int16_t dosError);
// The error number an open reports: 29 for 1; otherwise, by the DOS extended error of the last
// failing call, 31 for a sharing violation, 30 for a lock violation, else 5.
int16_t OpenErrorNumber(int16_t errorNumber);

// A DOS call made through the module: call() runs a host call that returns 0 or a run-time error
// number and leaves its DOS extended error in dos::LastDosError. On a failure the error code is
// recorded, the error routine runs, and true comes back. A critical error (DOS errors 19 to 31:
// write protection, drive not ready, read and write faults ...) is translated by the device
// table; a sharing (32) or lock (33) violation by the DOS table as 31 or 30 (86, 85); any other
// failure by the DOS table, and a failure that left no DOS error (an error of the language
// itself) is recorded as its own number.
bool CriticalErrorCapture(int result);  // the capture itself, after the call
template <typename Call>
bool CriticalErrorCall(Call&& call) {
  dos::ClearLastDosError();
  return CriticalErrorCapture(call());
}
