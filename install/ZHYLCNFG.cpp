// The CONFIG.SYS check and update: reading and parsing the boot drive's file, the question, the
// rewrite through a work file that replaces CONFIG.SYS whole, and the notices that leave the
// changes to the user.
#include "install/ZHYLCNFG.h"

#include <algorithm>
#include <vector>

#include "install/ZHYLDOSV.h"
#include "install/ZHYLRCFG.h"
#include "install/ZHYLTMPL.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHYLCNFG"};

constexpr size_t kParsedWidth = 128;  // FILES and SHELL lines are parsed in their first 128
constexpr int kBoxColour = 4;
constexpr int kExitCancelled = 9;
constexpr char kUpdateMarker[] = "UPDCONFG.SYS";
constexpr char kWorkFile[] = "CONFIG.$$$";

// What the old CONFIG.SYS held and what the new one needs. Every line other than the FILES lines
// and the parsed SHELL lines is kept, whole, however many there are, so a rewrite loses none.
struct ConfigSysState {
  std::vector<std::string> keptLines;  // without leading and trailing blanks and NULs
  long filesValue = 0;                 // largest FILES value
  long environmentValue = 0;           // largest /E: value of the parsed SHELL lines
  long oldEnvironmentValue = 0;
  std::string shellPrefix;  // the parsed SHELL line up to and including "/E:"
  std::string shellSuffix;  // the rest of it after the number
  bool filesChanged = false;
  bool shellHandled = false;
};

ConfigSysState& State() {
  static ConfigSysState state;
  return state;
}

const std::string& BootDrive() {
  return Install().bootDrive;
}

std::string ConfigSysName() {
  return BootDrive() + ":\\CONFIG.SYS";
}

bool NeedsEnvironment() {
  return Install().familyFlag == "YK" || Install().familyFlag == "CZ";
}

bool StartsWithWord(std::string_view line, std::string_view word) {
  return UpperCase(line.substr(0, word.size())) == word;
}

// Reads CONFIG.SYS line by line into the kept lines and the parsed values; a failure goes to the
// program's error screen.
void ReadConfigSys() {
  ErrorTrap trap(kModule, "/ReadConfigSys");
  ConfigSysState& s = State();
  int number = 0;
  if (int error = trap.Trap(
          OpenOnFreeNumber(ConfigSysName(), dos::kModeInput, dos::Access::kDefault, number)))
    InstallErrorScreen(error, kLineConfigSysRead);
  std::string line;
  int result = 0;
  while ((result = dos::ReadLine(number, line)) == 0) {
    std::string kept = LTrimAll(RTrimAll(line));
    if (StartsWithWord(line, "FILES")) {
      ParseFilesLine(kept);
    } else if (!(NeedsEnvironment() && StartsWithWord(line, "SHELL") && ParseShellLine(kept))) {
      s.keptLines.push_back(kept);
    }
  }
  if (result != dos::kInputPastEnd) InstallErrorScreen(trap.Trap(result), kLineConfigSysRead);
  dos::Close(number);
}

// The lines of the changes, as the question and the notices list them.
std::string ChangeLines() {
  const ConfigSysState& s = State();
  std::string lines;
  if (s.filesChanged) lines += " FILES=" + NumTextBare(kFilesNeeded) + "|";
  if (s.shellHandled && s.oldEnvironmentValue < kEnvironmentNeeded)
    lines +=
        " SHELL=" + BootDrive() + ":\\COMMAND.COM /E:" + NumTextBare(kEnvironmentNeeded) + " /P|";
  return lines;
}

void AskForUpdate() {
  con::Beep();
  DialogStyle style;
  style.colour = kBoxColour;
  int16_t top = 8, bottom = 19, left = 18, right = 62;
  std::string text = " The CONFIG.SYS file on drive " + BootDrive() + " requires|" +
                     " the following changes to run " + FamilyProductName() + "||" + ChangeLines() +
                     "|| Do you want to update the CONFIG.SYS now? |";
  if (DialogBox(text, style, top, bottom, left, right, "Yes", "No") == 1)
    UpdateConfigSys();
  else
    ConfigSysChangesNotice();
}

// The new CONFIG.SYS: kept lines at least minLength long, FILES= and the SHELL line.
std::vector<std::string> NewConfigSys(size_t minLength) {
  ConfigSysState& s = State();
  std::vector<std::string> lines;
  for (const std::string& kept : s.keptLines) {
    std::string line = RTrimAll(kept);
    if (line.size() >= minLength) lines.push_back(line);
  }
  lines.push_back("FILES=" + NumTextBare(s.filesValue));
  if (s.shellHandled) {
    if (TrimAll(s.shellPrefix).empty()) {
      s.shellPrefix = "SHELL=" + BootDrive() + ":\\COMMAND.COM /E:";
      s.shellSuffix = " /P";
    }
    lines.push_back(RTrimAll(s.shellPrefix) + NumTextBare(s.environmentValue) +
                    RTrimAll(s.shellSuffix));
  }
  return lines;
}

// Writes the lines into a work file beside CONFIG.SYS and, once it is whole, copies it over
// CONFIG.SYS, which the copy replaces in one step: a full or write-protected disk, or an end at
// any moment, leaves the old CONFIG.SYS or the new one, never none or a truncated one. Returns 0
// or the run-time error number of the first failure.
int WriteConfigSys(const std::vector<std::string>& lines) {
  ErrorTrap trap(kModule, "/WriteConfigSys%");
  std::string work = BootDrive() + ":\\" + kWorkFile;
  int number = 0;
  if (trap.Trap(OpenOnFreeNumber(work, dos::kModeOutput, dos::Access::kDefault, number)))
    return trap.error();
  for (const std::string& line : lines)
    if (trap.Trap(dos::WriteLine(number, line))) break;
  int closed = dos::Close(number);
  if (trap.error() == 0) trap.Trap(closed);
  if (trap.error() == 0) {
    CopyThroughBuffer(work, ConfigSysName(), kBatchCopyBuffer);
    if (DosErrorPending()) trap.Trap(DosLastError());
  }
  dos::DeleteFile(work);
  return trap.error();
}

void WriteUpdateMarker() {
  WriteMarkerFile(FamilyDirectory() + kUpdateMarker);
}

}  // namespace

void CheckConfigSys() {
  ConfigSysState& s = State();
  s = ConfigSysState{};
  if (DriveWritable(BootDrive()) == 0) ConfigSysAccessError();
  int16_t attributes = GetFileAttr(ConfigSysName());
  if (attributes == -1) {
    if (DosLastError() != dos::kFileNotFound) ConfigSysAccessError();
  } else {
    if (attributes & dos::kAttrReadOnly) ConfigSysAccessError();
    ReadConfigSys();
  }
  if (s.filesValue < kFilesNeeded) {
    s.filesValue = kFilesNeeded;
    s.filesChanged = true;
    Install().configChangeFlag = 1;
  }
  s.oldEnvironmentValue = s.environmentValue;
  if (NeedsEnvironment()) {
    if (s.environmentValue < kEnvironmentNeeded) {
      s.environmentValue = kEnvironmentNeeded;
      Install().configChangeFlag = 1;
    }
    s.shellHandled = true;
  }
  if (Install().configChangeFlag) AskForUpdate();
}

void UpdateConfigSys() {
  if (FileCount(ConfigSysName()) == 0)
    CreateConfigSys();
  else if (GetFileAttr(ConfigSysName()) & dos::kAttrReadOnly)
    ConfigSysErrorNotice();
  else
    RewriteConfigSys();
}

void RewriteConfigSys() {
  if (WriteConfigSys(NewConfigSys(2)) != 0) ConfigSysErrorNotice();
}

void CreateConfigSys() {
  std::string marker = FamilyDirectory() + kUpdateMarker;
  if (dos::FileExists(marker)) kModule.Trap(dos::DeleteFile(marker));
  // A CONFIG.SYS that appeared since the check is replaced whole by the write, not deleted first.
  if (WriteConfigSys(NewConfigSys(1)) != 0) ConfigSysErrorNotice();
}

void ConfigSysChangesNotice() {
  MessageBox(" The CONFIG.SYS file on drive " + BootDrive() + " requires|" +
             " the following changes before running " + FamilyProductName() + "||" + ChangeLines() +
             "||");
  WriteUpdateMarker();
}

void ConfigSysErrorNotice() {
  MessageBox(" An Error was encountered while modifying|the CONFIG.SYS file on drive " +
             BootDrive() + "|Make the following changes before running " + FamilyProductName() +
             "||" + ChangeLines() + "||");
  WriteUpdateMarker();
}

void ConfigSysAccessError() {
  con::Beep();
  DialogStyle style;
  style.colour = kBoxColour;
  int16_t top = 10, bottom = 16, left = 18, right = 62;
  int16_t chosen = DialogBox(std::string(" The CONFIG.SYS File Cannot be Accessed.|") +
                                 " Make Sure that the BOOT Drive or|" +
                                 " Diskette and CONFIG.SYS File are Not|" + " Write-Protected.",
                             style, top, bottom, left, right, "Continue", "Cancel");
  if (chosen == 2) {
    SetExitCode(kExitCancelled);
    DosTerminate(kExitCancelled);
  }
}

void ParseFilesLine(std::string_view line) {
  ConfigSysState& s = State();
  s.filesValue = std::max<long>(s.filesValue, StrToLong(ScanNumber(line, 6)));
}

bool ParseShellLine(std::string_view line) {
  ConfigSysState& s = State();
  std::string_view head = line.substr(0, kParsedWidth);
  size_t upper = head.rfind("/E:"), lower = head.rfind("/e:");
  if (upper == std::string_view::npos && lower == std::string_view::npos) return false;
  size_t at = upper == std::string_view::npos   ? lower
              : lower == std::string_view::npos ? upper
                                                : std::max(upper, lower);
  s.shellPrefix = std::string(line.substr(0, at + 3));
  size_t end = 0;
  long number = StrToLong(ScanNumber(line, at + 4, &end));
  s.shellSuffix = number > 0 ? std::string(line.substr(end)) : std::string();
  s.environmentValue = std::max(s.environmentValue, number);
  return true;
}

std::string ScanNumber(std::string_view line, size_t start, size_t* end) {
  size_t limit = std::min(line.size(), kParsedWidth);
  size_t first = start == 0 ? 0 : start - 1;
  while (first < limit && !(line[first] >= '0' && line[first] <= '9')) ++first;
  size_t last = first;
  if (first < limit)
    while (last < line.size() && line[last] >= '0' && line[last] <= '9') ++last;
  if (end) *end = std::min(last, line.size());
  return first < limit ? std::string(line.substr(first, last - first)) : std::string();
}
