// The file-attribute module: SetRAttrs over a pattern's matches and the single-file attribute call.
#include "install/ZHSETATR.h"

#include <string>
#include <vector>

#include "install/ZHYLDOSV.h"
#include "library/ZHERRTRC.h"
#include "library/machine/ZHCRITER.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHSETATR"};

// The directory part of a path: up to and including its last "\" or, for "C:NAME", its colon,
// so that every match is named on the drive the pattern names.
std::string DirectoryPart(std::string_view path) {
  size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

// The result of a refused attribute call: the DOS error code over the base, or the run-time
// error itself when DOS reported none.
int16_t RefusedCall(int result) {
  CriticalErrorCapture(result);
  int dosError = dos::LastDosError();
  return static_cast<int16_t>(dosError ? kAttributeCallError + dosError : result);
}

}  // namespace

int16_t DosFileAttribute(std::string_view fileName, int16_t& attributes, int16_t set) {
  ErrorTrap trap(kModule, "/DosFileAttribute%");
  CriticalErrorInstall(nullptr);
  int16_t result = 0;
  if (fileName.empty() || fileName.size() > kLongestAttributeName) {
    result = static_cast<int16_t>(trap.Trap(dos::kBadFileName));
    SetDosLastError(result);
  } else {
    dos::ClearLastDosError();
    uint8_t bits = static_cast<uint8_t>(attributes);
    int call = set == 0 ? dos::GetAttributes(fileName, bits) : dos::SetAttributes(fileName, bits);
    if (call != 0)
      result = static_cast<int16_t>(trap.Trap(RefusedCall(call)));
    else if (set == 0)
      attributes = bits;
  }
  CriticalErrorRemove();
  return result;
}

int16_t SetRAttrs(std::string_view path, int16_t readOnly) {
  ErrorTrap trap(kModule, "/SetRAttrs%");
  std::string directory = DirectoryPart(path);
  std::vector<dos::DirEntry> found;
  if (int error = dos::FindFiles(path, 0, found)) {
    SetDosLastError(static_cast<int16_t>(error));
    return static_cast<int16_t>(trap.Trap(error));
  }
  for (const dos::DirEntry& entry : found) {
    std::string name = directory + entry.name;
    int16_t attributes = 0;
    if (int16_t result = DosFileAttribute(name, attributes, 0)) return result;
    attributes = static_cast<int16_t>(readOnly != 0 ? attributes | dos::kAttrReadOnly
                                                    : attributes & ~dos::kAttrReadOnly);
    if (int16_t result = DosFileAttribute(name, attributes, 1)) return result;
  }
  return 0;
}
