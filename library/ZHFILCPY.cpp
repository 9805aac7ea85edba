// CopyFileBuffered: the stages of a buffered copy, its own failures passed through the DOS error
// table, and the clean-up that leaves no partial destination.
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

bool SameFile(std::string_view a, std::string_view b) {
  std::string fullA, fullB;
  return dos::FullDosPath(a, fullA) == 0 && dos::FullDosPath(b, fullB) == 0 && fullA == fullB;
}

// Creates (or empties) the destination for writing; false with the error recorded.
bool CreateDestination(int number, std::string_view destination) {
  dos::ClearLastDosError();
  int err = dos::Open(number, destination, dos::kModeBinary, dos::Access::kWrite);
  if (err == 0) {
    if (!CriticalErrorCall([&] { return dos::Truncate(number, 0); })) return true;
    dos::Close(number);
    return false;
  }
  if (dos::LastDosError() == dos::kDosAccessDenied) {
    TranslateDosError(RefusedCreateError(destination));
    return false;
  }
  CriticalErrorCapture(err);
  return false;
}

// Copies chunk after chunk until a read returns nothing; false after a failed read or write.
bool CopyChunks(int from, int to, std::string& buffer) {
  for (;;) {
    std::size_t got = 0;
    if (CriticalErrorCall(
            [&] { return dos::GetBytes(from, 0, buffer.data(), buffer.size(), &got); }))
      return false;
    if (got == 0) return true;
    dos::ClearLastDosError();
    int err = dos::PutBytes(to, 0, buffer.data(), got);
    if (err == 0) continue;
    if (err == dos::kDiskFull)
      TranslateDosError(kDosShortWrite);
    else
      CriticalErrorCapture(err);
    return false;
  }
}

void CopyOpenSource(int from, std::string_view source, std::string_view destination,
                    std::string& buffer) {
  uint16_t date = 0, time = 0;
  if (CriticalErrorCall([&] { return dos::GetFileDateTime(source, date, time); })) return;
  if (SameFile(source, destination)) {
    // Creating the destination would empty the source itself.
    TranslateDosError(dos::kDosAccessDenied);
    return;
  }
  int to = dos::FreeFile();
  if (to == 0) {
    TranslateDosError(dos::kDosTooManyOpenFiles);
    return;
  }
  if (!CreateDestination(to, destination)) return;
  bool copied = CopyChunks(from, to, buffer);
  CriticalErrorCall([&] { return dos::Close(to); });
  if (!copied) {
    dos::DeleteFile(destination);  // no partial destination is left behind
    return;
  }
  CriticalErrorCall([&] { return dos::SetFileDateTime(destination, date, time); });
}

}  // namespace

void CopyFileBuffered(std::string_view source, std::string_view destination, std::string& buffer,
                      int16_t& stage) {
  CriticalErrorInstall(nullptr);
  stage = 0;
  if (buffer.size() <= kMinBuffer) {
    TranslateDosError(kDosBufferRefused);
    CriticalErrorRemove();
    return;
  }
  stage = 1;
  int from = dos::FreeFile();
  if (source.size() > kMaxNameLength) {
    TranslateDosError(dos::kDosPathNotFound);
  } else if (from == 0) {
    TranslateDosError(dos::kDosTooManyOpenFiles);
  } else if (!CriticalErrorCall(
                 [&] { return dos::Open(from, source, dos::kModeBinary, dos::Access::kRead); })) {
    stage = 2;
    CopyOpenSource(from, source, destination, buffer);
    dos::Close(from);
  }
  CriticalErrorRemove();
}
