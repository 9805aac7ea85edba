// Environment, DOS version, IOCTL answers, the start-up check of the drive map and the reset
// of the process's DOS state.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/internal.h"

namespace dos {
namespace {

// The reference to the static pointer lets SetDisplayLinesProvider assign through the call, while
// DisplayLines reads the same pointer. It is null until set.
int (*&DisplayLinesProvider())() {
  static int (*provider)() = nullptr;
  return provider;
}

}  // namespace

std::string GetEnv(std::string_view name) {
  std::string key(name);
  const char* value = getenv(key.c_str());
  // The upper-case spelling is tried only when the exact one is unset. A variable set to nothing
  // ends the search, and only EnvSet tells it from an unset one.
  if (!value) value = getenv(detail::UpperAscii(key).c_str());
  return value ? std::string(value) : std::string();
}

bool EnvSet(std::string_view name) {
  std::string key(name);
  return getenv(key.c_str()) || getenv(detail::UpperAscii(key).c_str());
}

int DosVersion() {
  std::string text = GetEnv("TB_DOSVER");
  if (text.empty()) return 622;
  int major = 0, minor = 0;
  char dot = 0;
  int fields = std::sscanf(text.c_str(), "%d%c%d", &major, &dot, &minor);
  // "6.22" gives 622 and "5.0" gives 500, but "6.2" gives 602, as the minor part is read as a
  // whole number.
  if (fields == 3 && dot == '.' && major > 0 && major < 100 && minor >= 0 && minor < 100)
    return major * 100 + minor;
  if (fields == 1 && major > 0) return major < 100 ? major * 100 : major;
  return 622;
}

int IoctlDeviceAttributes(int drive, uint16_t& attributes) {
  // Drive 3 gives 'C'. For a number out of range the letter is meaningless, but the range test
  // below stops before LookupDrive uses it.
  char letter = drive == 0 ? CurrentDrive() : static_cast<char>('A' + drive - 1);
  DriveInfo info;
  if (drive < 0 || drive > 26 || LookupDrive(letter, info) != 0) {
    detail::SetLastDosError(kDosInvalidDrive);
    return kDosInvalidDrive;
  }
  attributes = IsRemoteDrive(info) ? 0x1000 : 0x0000;
  return 0;
}

void SetDisplayLinesProvider(int (*provider)()) {
  DisplayLinesProvider() = provider;
}

int DisplayLines() {
  if (DisplayLinesProvider()) return DisplayLinesProvider()();
  int rows = std::atoi(GetEnv("TB_ROWS").c_str());
  return rows == 43 || rows == 50 ? rows : 25;
}

void RequireDriveMap(std::string_view programName) {
  std::string message;
  if (CheckDriveMap(message) == 0) return;
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(programName.size()), programName.data(),
               message.c_str());
  std::exit(kDriveMapExitCode);
}

void ResetProcessState() {
  // CloseAll comes before the clearing because publishing pending output can itself set the last
  // DOS error.
  CloseAll();
  detail::ForgetCurrentDirectories();
  ClearLastDosError();
}

}  // namespace dos
