// The critical-error module: its error state, the capture of failing DOS calls through its
// tables, and the error number of a failed open.
#include "library/machine/ZHCRITER.h"

#include "platform/dos/dos.h"

namespace {

// Turns failed DOS calls into run-time error numbers kept in one shared state, where callers read
// them later. CriticalErrorCapture asks for the last DOS error, translates it by its range, stores
// the number and then runs the installed routine, if there is one. A later success does not clear
// a stored number.
constexpr int kFirstCriticalDosError = 19;  // write protected: critical error 0
constexpr int kLastCriticalDosError = 31;   // general failure: critical error 12
constexpr int kExtendedErrorVersion = 3;    // DOS 3 and later tell sharing and lock violations

struct CriticalErrorState {
  int16_t code = 0;
  CriticalErrorRoutine routine = nullptr;
  int dosMajor = 0;
  bool installed = false;
};

CriticalErrorState& State() {
  static CriticalErrorState state;
  return state;
}

int CodeForFailure(int dosError) {
  // Version 0 means CriticalErrorInstall has not run; it counts as DOS 3 or later.
  bool extended = State().dosMajor >= kExtendedErrorVersion || State().dosMajor == 0;
  if (extended && dosError == dos::kDosSharingViolation) return dos::RunTimeErrorFromDos(31);
  if (extended && dosError == dos::kDosLockViolation) return dos::RunTimeErrorFromDos(30);
  // The device table counts from 0, so DOS error 21 becomes critical error 2.
  if (dosError >= kFirstCriticalDosError && dosError <= kLastCriticalDosError)
    return dos::RunTimeErrorFromCriticalError(dosError - kFirstCriticalDosError);
  return dos::RunTimeErrorFromDos(dosError);
}

}  // namespace

void CriticalErrorInstall(CriticalErrorRoutine errorRoutine) {
  CriticalErrorState& s = State();
  s.routine = errorRoutine;
  s.dosMajor = dos::DosVersion() / 100;
  s.code = 0;
  s.installed = true;
}

void CriticalErrorRemove() {
  State().installed = false;
  State().routine = nullptr;
}

int16_t CriticalErrorPending() {
  return State().code != 0 ? -1 : 0;
}

int16_t CriticalErrorCode() {
  return State().code;
}

void SetCriticalErrorCode(int16_t code) {
  State().code = code;
}

void TranslateDosError(int16_t dosError) {
  State().code = static_cast<int16_t>(dos::RunTimeErrorFromDos(dosError));
}

int16_t OpenErrorNumber(int16_t errorNumber) {
  if (errorNumber == 1) return 29;
  // Depends on the last DOS error, so it must run before another DOS call replaces that.
  switch (dos::LastDosError()) {
    case dos::kDosSharingViolation:
      return 31;
    case dos::kDosLockViolation:
      return 30;
    default:
      return 5;
  }
}

bool CriticalErrorCapture(int result) {
  if (result == 0) return false;
  int dosError = dos::LastDosError();
  // Stored before the routine runs, so the routine can read it through CriticalErrorCode.
  State().code = static_cast<int16_t>(dosError ? CodeForFailure(dosError) : result);
  if (State().routine) State().routine();
  return true;
}
