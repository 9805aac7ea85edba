// CopyFileBuffered: the stages of a buffered copy, its own failures and those of the host's copy
// passed through the DOS error table. The host's copy replaces the destination at once, so a
// failed copy leaves the old destination whole.
#include "library/ZHFILCPY.h"

#include "library/machine/ZHCRITER.h"
#include "platform/dos/dos.h"

namespace {

constexpr std::size_t kMinBuffer = 64;      // a buffer must be longer than this
constexpr std::size_t kMaxNameLength = 64;  // longer source names are refused

// DOS errors the copy records for failures of its own.
constexpr int16_t kDosDirectoryFull = 22;  // create refused and no such file: the directory
constexpr int16_t kDosReadOnlyFile = 32;   // create refused on a read-only file
constexpr int16_t kDosShortWrite = 21;     // a write stored fewer bytes than were read
constexpr int16_t kDosBufferRefused = 27;

// The DOS error of a refused create, told by the destination's attributes.
int16_t RefusedCreateError(std::string_view destination) {
  uint8_t attributes = 0;
  if (dos::GetAttributes(destination, attributes) != 0) return kDosDirectoryFull;
  if (attributes & dos::kAttrReadOnly) return kDosReadOnlyFile;
  return dos::kDosAccessDenied;
}

// Records why the host's copy failed, as the stages of a buffered copy report it.
void RecordCopyFailure(int error, int stage, std::string_view destination) {
  if (stage == 2 && dos::LastDosError() == dos::kDosAccessDenied)
    TranslateDosError(RefusedCreateError(destination));
  else if (error == dos::kDiskFull)
    TranslateDosError(kDosShortWrite);
  else
    CriticalErrorCapture(error);
}

}  // namespace

void CopyFileBuffered(std::string_view source, std::string_view destination, std::string& buffer,
                      int16_t& stage) {
  CriticalErrorInstall(nullptr);
  stage = 0;
  if (buffer.size() <= kMinBuffer) {
    TranslateDosError(kDosBufferRefused);
  } else if (source.size() > kMaxNameLength) {
    stage = 1;
    TranslateDosError(dos::kDosPathNotFound);
  } else {
    int reached = 1;
    dos::ClearLastDosError();
    int error = dos::CopyFile(source, destination, buffer.size(), &reached);
    stage = static_cast<int16_t>(reached);
    if (error != 0) RecordCopyFailure(error, reached, destination);
  }
  CriticalErrorRemove();
}
