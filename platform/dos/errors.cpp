// Error numbers: the critical-error module's DOS and device tables, and the one table that
// gives every host failure its DOS extended error and run-time error number.
#include <cerrno>
#include <iterator>

#include "platform/dos/internal.h"

namespace dos {
namespace {

// DOS error number -> run-time error number, 0 to 32 (33 and above are 127).
constexpr int kDosTable[] = {0,   127, 53,  76,  78, 75, 52, 127, 127, 127, 127,
                             127, 127, 127, 127, 77, 75, 74, 53,  64,  58,  61,
                             67,  62,  80,  81,  82, 83, 84, 73,  85,  86,  87};

// Critical (device) error number -> run-time error number, 0 to 12 (13 and above are 127).
constexpr int kDeviceTable[] = {70, 68, 71, 57, 57, 57, 57, 72, 57, 27, 25, 57, 57};

struct FailureRow {
  detail::Failure failure;
  int dosError;
  int runTime;
};

// The one table of host failures. A failure that DOS reports as a critical error (write
// protection, drive not ready, read and write faults) takes its run-time number from the device
// table, as the critical-error handler does; sharing and lock violations are access errors (75);
// the rest follow the DOS table.
constexpr FailureRow kFailures[] = {
    {detail::Failure::kFileNotFound, kDosFileNotFound, kFileNotFound},
    {detail::Failure::kPathNotFound, kDosPathNotFound, kPathNotFound},
    {detail::Failure::kAccessDenied, kDosAccessDenied, kPathFileAccessError},
    {detail::Failure::kBadHandle, kDosInvalidHandle, kBadFileNameOrNumber},
    {detail::Failure::kTooManyFiles, kDosTooManyOpenFiles, kTooManyFiles},
    {detail::Failure::kInvalidDrive, kDosInvalidDrive, kDeviceUnavailable},
    {detail::Failure::kCurrentDirectory, 16, kPathFileAccessError},
    {detail::Failure::kNotSameDevice, kDosNotSameDevice, kRenameAcrossDisks},
    {detail::Failure::kNoMoreFiles, kDosNoMoreFiles, kFileNotFound},
    {detail::Failure::kWriteProtected, kDosWriteProtected, kPermissionDenied},
    {detail::Failure::kNotReady, kDosNotReady, kDiskNotReady},
    {detail::Failure::kWriteFault, kDosWriteFault, kDeviceFault},
    {detail::Failure::kReadFault, kDosReadFault, kDeviceIOError},
    {detail::Failure::kGeneralFailure, kDosGeneralFailure, kDeviceIOError},
    {detail::Failure::kSharingViolation, kDosSharingViolation, kPathFileAccessError},
    {detail::Failure::kLockViolation, kDosLockViolation, kPathFileAccessError},
    {detail::Failure::kDiskFull, kDosDiskFull, kDiskFull},
    {detail::Failure::kFileExists, kDosFileExists, kFileAlreadyExists},
    {detail::Failure::kBadName, kDosFileNotFound, kBadFileName},
};

int& LastError() {
  static int last = 0;
  return last;
}

}  // namespace

int RunTimeErrorFromDos(int dosError) {
  if (dosError == kDosDiskFull) return kDiskFull;
  if (dosError == kDosFileExists) return kFileAlreadyExists;
  if (dosError < 0 || dosError >= static_cast<int>(std::size(kDosTable))) return kUnknownError;
  return kDosTable[dosError];
}

int RunTimeErrorFromCriticalError(int criticalError) {
  if (criticalError < 0 || criticalError >= static_cast<int>(std::size(kDeviceTable)))
    return kUnknownError;
  return kDeviceTable[criticalError];
}

int LastDosError() {
  return LastError();
}

void ClearLastDosError() {
  LastError() = 0;
}

int RecordHostError(int err) {
  return detail::FailErrno(err);
}

namespace detail {

void SetLastDosError(int dosError) {
  LastError() = dosError;
}

int Fail(Failure failure) {
  for (const auto& row : kFailures) {
    if (row.failure == failure) {
      LastError() = row.dosError;
      return row.runTime;
    }
  }
  LastError() = kDosGeneralFailure;
  return kDeviceIOError;
}

Failure FailureOfErrno(int err) {
  switch (err) {
    case ENOENT:
      return Failure::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return Failure::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
      return Failure::kAccessDenied;
    case EBADF:
      return Failure::kBadHandle;
    case EMFILE:
    case ENFILE:
      return Failure::kTooManyFiles;
    case EXDEV:
      return Failure::kNotSameDevice;
    case EROFS:
      return Failure::kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Failure::kDiskFull;
    case EEXIST:
      return Failure::kFileExists;
    case EAGAIN:
      return Failure::kLockViolation;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return Failure::kNotReady;
    default:
      return Failure::kGeneralFailure;
  }
}

int FailErrno(int err) {
  return Fail(FailureOfErrno(err));
}

}  // namespace detail
}  // namespace dos
