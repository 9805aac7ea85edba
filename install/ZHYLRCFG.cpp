// The installer's frame: command line, INSTSPEC.DAT, the configuration steps in their order, the
// clean-up of the workstation control files, the logging program, the completion box, the error
// screen and the cancel path.
#include "install/ZHYLRCFG.h"

#include <vector>

#include "install/ZHYLCNFG.h"
#include "install/ZHYLDOSV.h"
#include "install/ZHYLTMPL.h"
#include "install/ZHYLWKST.h"
#include "library/ChainCommon.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

constexpr ErrorModule kModule{"ZHYLRCFG"};

constexpr int kExitDone = 0;
constexpr int kExitCancelled = 9;
constexpr int kTextColour = 1;

constexpr char kSpecFileName[] = "INSTSPEC.DAT";
constexpr size_t kSpecItems = 7;
constexpr char kDefaultFamilyDirectory[] = "VUZEVI";
constexpr char kOneMoment[] = "One Moment Please";
constexpr char kLoggingProgram[] = "DERIRODE.EXE";
constexpr char kSupportNotice[] = "Please Report this Screen to Vornalis Support.";

// ---- INSTSPEC.DAT -------------------------------------------------------------------------------

// The next item of a text in the format of a sequential input statement: items are separated by
// commas or line ends, blanks and empty lines before an item are skipped, a quoted item ends at
// its closing quote (the rest up to the separator is dropped), an unquoted one loses its trailing
// blanks. False when no item is left.
bool TakeItem(std::string_view text, size_t& at, std::string& item) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  if (at >= text.size()) return false;
  if (text[at] == '"') {
    size_t close = text.find('"', at + 1);
    item =
        std::string(text.substr(at + 1, close == std::string_view::npos ? close : close - at - 1));
    at = text.find_first_of(",\n", close == std::string_view::npos ? text.size() : close + 1);
  } else {
    size_t end = text.find_first_of(",\n", at);
    item = RTrimAll(text.substr(at, end == std::string_view::npos ? end : end - at));
    at = end;
  }
  at = at == std::string_view::npos ? text.size() : at + 1;
  return true;
}

// The whole text of a file, its lines joined by "\n"; 0 or the run-time error number.
int ReadText(std::string_view fileName, std::string& text) {
  ErrorTrap trap(kModule, "/ReadText%");
  int number = 0;
  if (trap.Trap(OpenOnFreeNumber(fileName, dos::kModeInput, dos::Access::kDefault, number)))
    return trap.error();
  text.clear();
  std::string line;
  int result = 0;
  while ((result = dos::ReadLine(number, line)) == 0) text += line + "\n";
  if (result != dos::kInputPastEnd) trap.Trap(result);
  trap.Trap(dos::Close(number));
  return trap.error();
}

// Items 2 and 3 of INSTSPEC.DAT into the context (the others are read and not used); 53 when the
// file is missing, another run-time error number when it cannot be read (62 for fewer than seven
// items).
int ReadInstallSpec() {
  InstallContext& c = Install();
  std::string name = SourceRoot() + kSpecFileName;
  if (FileCount(name) == 0) return dos::kFileNotFound;
  std::string text;
  if (int error = ReadText(name, text)) return error;
  std::vector<std::string> items;
  size_t at = 0;
  for (std::string item; items.size() < kSpecItems && TakeItem(text, at, item);)
    items.push_back(item);
  if (items.size() < kSpecItems) return kModule.Trap(dos::kInputPastEnd);
  c.familyDirectory = items[1];
  c.programSubdirectory = items[2];
  if (c.programSubdirectory.size() >= 2) c.templatePrefix = UpperCase(items[2].substr(0, 2));
  return 0;
}

[[noreturn]] void SpecFileMissing() {
  MessageBox(Install().sourceDrive + ":\\INSTSPEC.DAT File Not Found |" +
             "The Installation Program Must Be Run from the Drive |" +
             "Containing the Release Diskette.|Installation Canceled.");
  SetExitCode(kExitCancelled);
  DosTerminate(kExitCancelled);
}

// INSTSPEC.DAT read, or the program ended by the missing-file message or the error screen. An
// empty family directory is the family's default one, after the first reading and after the
// second alike, so that the product's directories are the same at both.
void LoadInstallSpec() {
  int error = ReadInstallSpec();
  if (error == dos::kFileNotFound) SpecFileMissing();
  if (error != 0) InstallErrorScreen(error, kLineSpecFile);
  if (Install().familyDirectory.empty()) Install().familyDirectory = kDefaultFamilyDirectory;
}

// ---- The steps after the configuration ---------------------------------------------------------

// Deletes the per-workstation control files of an earlier installation: the template prefix +
// "YLSC" + at most two characters, without extension, except the two templates.
void RemoveWorkstationControlFiles() {
  const InstallContext& c = Install();
  std::string pattern = ProgramDirectory() + c.templatePrefix + "YLSC??";
  std::vector<std::string> names(static_cast<size_t>(FileCount(pattern)));
  ReadFileNames(pattern, names);
  for (const std::string& entry : names) {
    std::string name = RTrimAll(entry);
    if (name == c.templatePrefix + "YLSCTL" || name == c.templatePrefix + "YLSCNW") continue;
    if (int error = kModule.Trap(dos::DeleteFile(ProgramDirectory() + name)))
      InstallErrorScreen(error, kLineControlFiles);
  }
}

// The family's logging program, run and waited for; whether it ran is not examined.
void RunLoggingProgram() {
  int exitCode = 0;
  exec::RunAndWait(FamilyDirectory() + kLoggingProgram, exitCode);
}

void ShowCompletion() {
  int16_t top = 10, bottom = 13, left = 27, right = 53;
  DialogBox("Configuration Completed", DialogStyle{}, top, bottom, left, right);
}

// The library's screen routines take the display settings and the firm name from the control
// record; the installer hands them a blank record held in memory, so that no workstation's
// control file is ever looked for or read.
void HoldBlankControlRecord() {
  SysCtlRecord& record = Common().sysCtl;
  record.record.assign(kSysCtlRecordLength, ' ');
  record.fileName.clear();
  record.loadedFlag = -1;
}

std::string CharacterAt(std::string_view text, size_t position) {
  return position < text.size() ? std::string(1, text[position]) : std::string();
}

void WriteText(int row, int column, int width, std::string_view text) {
  PutField(row, column, width, kTextColour, kFieldWrite, "", text);
}

}  // namespace

InstallContext& Install() {
  static InstallContext context;
  return context;
}

std::string ProgramDirectory() {
  return FamilyDirectory() + Install().programSubdirectory + "\\";
}

std::string FamilyDirectory() {
  return DestinationRoot() + Install().familyDirectory + "\\";
}

std::string DestinationRoot() {
  return Install().destinationDrive + ":\\";
}

std::string SourceRoot() {
  return Install().sourceDrive + ":\\";
}

std::string FamilyTitle() {
  const std::string& flag = Install().familyFlag;
  if (flag == "YK") return " Pelmar Installation";
  if (flag == "CZ") return " Installation";
  return " Vornalis Installation";
}

std::string FamilyProductName() {
  const std::string& flag = Install().familyFlag;
  if (flag == "YK") return "Pelmar";
  if (flag == "CZ") return "Grendale";
  return "Vornalis";
}

void ReconfigureMain(std::string_view commandTail) {
  HoldBlankControlRecord();
  InitScreen();
  DrawTitleBar(" Vornalis Installation");
  InstallContext& c = Install();
  c.sourceDrive = CharacterAt(commandTail, 0);
  c.destinationDrive = CharacterAt(commandTail, 1);
  c.mode = CharacterAt(commandTail, 2);
  LoadInstallSpec();
  if (c.mode != "C") DosTerminate(kExitDone);
  c.productCode = c.programSubdirectory.substr(0, 2);
  ShowMessage("Configuring to New Drive " + c.destinationDrive);
  ConfigureWorkstation();
  RemoveWorkstationControlFiles();
  RunLoggingProgram();
  ShowCompletion();
  DrawTitleBar("");
  DosTerminate(kExitDone);
}

void ConfigureWorkstation() {
  InstallContext& c = Install();
  c.networkAnswer = c.bootDisketteAnswer = c.bootDrive = " ";
  c.configChangeFlag = 0;
  bool familyProduct = c.productCode == "ZH";
  if (!familyProduct) {
    ReadNetworkControl();
    AskWorkstationQuestions();
    bool bootDiskette = c.bootDisketteAnswer == "Y", network = c.networkAnswer == "Y";
    if (bootDiskette) PromptBootDiskette();
    ShowMessage(kOneMoment);
    CheckConfigSys();
    if (bootDiskette && !network) FindModeOnBootDrive();
    if (!bootDiskette && !network) AskDosPath();
    if (bootDiskette) PromptReleaseDiskette();
  }
  ShowMessage(kOneMoment);
  // These products keep the directories of INSTSPEC.DAT, which the network template replaced.
  if (familyProduct || c.productCode == "KV" || c.productCode == "CZ") LoadInstallSpec();
  InstallProductBatchFiles();
  if (!familyProduct) {
    WriteSystemControl();
    WriteRestartMarker();
  }
}

void InstallErrorScreen(int error, int line) {
  RecordError(error, line, kModule.name());
  const InstallContext& c = Install();
  DrawTitleBar("Vornalis Installation Program - Error");
  con::Beep();
  WriteText(3, 5, 75,
            "Program Error " + NumTextBare(error) + " Occurred at Line " + NumTextBare(line) +
                " in Program ZHYLRCFG");
  const char* labels[] = {
      "Source Drive: ", "Destination Drive: ", "Vornalis Directory: ", "Program Subdirectory: "};
  const std::string values[] = {c.sourceDrive, c.destinationDrive, c.familyDirectory,
                                c.programSubdirectory};
  for (int i = 0; i < 4; ++i) {
    WriteText(8 + i, 24, 26, labels[i]);
    WriteText(8 + i, 50, 30, values[i]);
  }
  WriteText(17, 23, 57, kSupportNotice);
  WriteText(21, 29, 30, "Configuration Cancelled");
  SetExitCode(kExitCancelled);
  DosTerminate(kExitCancelled);
}

void CancelInstallation() {
  DrawTitleBar(FamilyTitle());
  WriteText(12, 29, 30, "Installation Cancelled");
  SetExitCode(kExitCancelled);
  DosTerminate(kExitCancelled);
}
