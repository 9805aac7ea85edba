// The installer's DOS service set: directory search, attributes and drive tests under the
// critical-error capture, the last-error word, the display-type test and the exit-code hook.
#include "install/ZHYLDOSV.h"

#include "library/ZHFILCPY.h"
#include "library/machine/ZHCRITER.h"
#include "library/machine/ZHVIDEO.h"
#include "platform/dos/dos.h"

namespace {

constexpr size_t kNameEntryWidth = 12;
constexpr uint8_t kCountedFiles = dos::kAttrHidden | dos::kAttrSystem;  // plain ones always
constexpr uint8_t kEveryEntry = kCountedFiles | dos::kAttrDirectory;
constexpr int16_t kMonochromeMode = 7;

// One service call: the capture installed and the last-error word cleared for its length.
class ServiceScope {
 public:
  ServiceScope() { CriticalErrorInstall(nullptr); }
  ~ServiceScope() { CriticalErrorRemove(); }
  ServiceScope(const ServiceScope&) = delete;
  ServiceScope& operator=(const ServiceScope&) = delete;
};

// A name DOS can be handed; otherwise the failure is recorded at once.
bool NameFits(std::string_view name) {
  if (!name.empty() && name.size() <= kLongestDosName) return true;
  TranslateDosError(dos::kDosPathNotFound);
  return false;
}

// The files matching pattern; false when there are none (no error) or the search failed.
bool FindMatches(std::string_view pattern, uint8_t attributes, std::vector<dos::DirEntry>& found) {
  found.clear();
  if (!NameFits(pattern)) return false;
  int result = 0;
  if (!CriticalErrorCall([&] { return result = dos::FindFiles(pattern, attributes, found); }))
    return true;
  if (result == dos::kFileNotFound) SetCriticalErrorCode(0);  // nothing matches: not a failure
  return false;
}

// The drive letter a service works on: the first character, or the current drive.
char DriveLetter(std::string_view drive) {
  return drive.empty() ? dos::CurrentDrive() : drive[0];
}

struct ExitHook {
  bool hooked = false;
  int code = 0;
};

ExitHook& Hook() {
  static ExitHook hook;
  return hook;
}

}  // namespace

int16_t FileCount(std::string_view pattern) {
  ServiceScope scope;
  std::vector<dos::DirEntry> found;
  if (!FindMatches(pattern, kCountedFiles, found)) return 0;
  return static_cast<int16_t>(found.size());
}

int16_t GetFileAttr(std::string_view fileName) {
  ServiceScope scope;
  if (!NameFits(fileName)) return -1;
  uint8_t attributes = 0;
  if (CriticalErrorCall([&] { return dos::GetAttributes(fileName, attributes); })) return -1;
  return attributes;
}

void ReadFileNames(std::string_view pattern, std::vector<std::string>& names) {
  ServiceScope scope;
  std::vector<dos::DirEntry> found;
  if (!FindMatches(pattern, kCountedFiles, found)) return;
  for (size_t i = 0; i < found.size() && i < names.size(); ++i) {
    names[i] = found[i].name;
    names[i].resize(kNameEntryWidth, ' ');
  }
}

int16_t DriveReady(std::string_view drive) {
  ServiceScope scope;
  std::string everything = std::string(1, DriveLetter(drive)) + ":*.*";
  std::vector<dos::DirEntry> found;
  bool failed = CriticalErrorCall([&] {
    int result = dos::FindFiles(everything, kEveryEntry, found);
    return result == dos::kFileNotFound ? 0 : result;  // an empty directory can be read
  });
  return failed ? 0 : -1;
}

int16_t DriveWritable(std::string_view drive) {
  ServiceScope scope;
  char letter = DriveLetter(drive);
  std::string directory;
  if (CriticalErrorCall([&] { return dos::CurrentDirectory(letter, directory); })) return 0;
  std::string probe = std::string(1, letter) + ":" + kWriteProbeName;
  bool existed = dos::FileExists(probe);
  int number = dos::FreeFile();
  if (number == 0) {
    TranslateDosError(dos::kDosTooManyOpenFiles);
    return 0;
  }
  // A file of the user's that happens to bear the probe's name is opened without being emptied.
  int mode = existed ? dos::kModeAppend : dos::kModeOutput;
  if (CriticalErrorCall([&] { return dos::Open(number, probe, mode); })) {
    if (CriticalErrorCode() == dos::kPathNotFound) TranslateDosError(dos::kDosInvalidDrive);
    return 0;
  }
  CriticalErrorCall([&] { return dos::Close(number); });
  if (!existed) CriticalErrorCall([&] { return dos::DeleteFile(probe); });
  return DosErrorPending() ? 0 : -1;
}

int16_t CopyThroughBuffer(std::string_view source, std::string_view destination,
                          size_t bufferSize) {
  std::string buffer(bufferSize, '\0');
  int16_t stage = 0;
  CopyFileBuffered(source, destination, buffer, stage);
  return stage;
}

int OpenOnFreeNumber(std::string_view name, int mode, dos::Access access, int& number) {
  number = dos::FreeFile();
  if (number == 0) return dos::kTooManyFiles;
  return dos::Open(number, name, mode, access);
}

int16_t DosErrorPending() {
  return CriticalErrorPending();
}

int16_t DosLastError() {
  return CriticalErrorCode();
}

void SetDosLastError(int16_t error) {
  SetCriticalErrorCode(error);
}

int16_t InstallDisplayType() {
  int16_t mode = VideoMode();
  if (!IsColorDisplay() || mode == kMonochromeMode) return 1;
  if (mode == 0 || mode == 2) return 2;
  return 3;
}

void SetExitCode(int16_t code) {
  Hook().code = code & 0xFF;
  Hook().hooked = true;
}

void DosTerminate(int code) {
  dos::Terminate(Hook().hooked ? Hook().code : code);
}
