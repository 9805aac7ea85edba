// The import set-up's program flow: start, the loop of the options and format screens, and the
// accepted and the cancelled end.
#include "importsetup/KVIMMAIN.h"

#include "importsetup/KVIMFORM.h"
#include "importsetup/KVIMOPTS.h"
#include "library/ChainCommon.h"
#include "library/SysCtlFields.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUISCRN.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"KVIMMAIN.BAS"};

const ImportKindInfo kKinds[] = {
    {kKindAccounts, "Chart of Accounts", SysField::AccountFormatName, "Importing Accounts"},
    {kKindAdjustingEntries, "Adjusting Entries", SysField::AdjustingFormatName,
     "Importing Adjusting Entries"},
    {kKindMap, "YKC Map", SysField::MapFormatName, "Importing Map"},
};

bool GreatPlainsChosen(const ImportOptions& options) {
  return FieldText(options, OptionsRec::GreatPlains)[0] == kRadioSelected;
}

// The options file written whole: when it could not be opened at the start it is opened now.
int16_t WriteOptionsFile() {
  ImportSetupState& s = SetupState();
  int16_t status = 0;
  if (s.optionsFile == 0)
    status = OpenCloseSetupFile(s.optionsFile, OptionsFileName(), kSetupFileReadWrite);
  if (status == 0) status = ReadWriteOptions(s.optionsFile);
  if (s.optionsFile != 0) OpenCloseSetupFile(s.optionsFile, "", 0);
  return status;
}

// The options of the last accepted run are read for the screens; then the file goes, so that a run
// that does not end by acceptance (cancelled, killed, crashed) leaves no options file for the
// engine to import with. The accepted end writes it anew. A file that cannot be deleted (read-only)
// is only traced: the accepted end reports that it cannot be written, and ends as a cancellation.
void TakeOptionsFile() {
  ImportSetupState& s = SetupState();
  ReadWriteOptions(s.optionsFile);  // a failure leaves the record as it was
  if (s.optionsFile != 0) OpenCloseSetupFile(s.optionsFile, "", 0);
  int err = dos::DeleteFile(OptionsFileName());
  if (err != dos::kFileNotFound) kModule.Trap(err);
}

[[noreturn]] void EndCancelled() {
  std::string product = GetSysCtl(SysField::ProductCode);
  std::string installed = GetSysCtl(SysField::InstalledProduct);
  if (product == "JV" || installed == "PX") dos::Terminate(kCancelledFamilyExitCode);
  SetSysCtl(SysField::ZRETCODE, "-1", "W");
  dos::Terminate(0);
}

[[noreturn]] void EndAccepted() {
  ImportSetupState& s = SetupState();
  char code = GreatPlainsChosen(s.options) ? ' ' : ImportCodeOfKind(s.kind);
  SetFieldText(s.options, OptionsRec::ImportCode, std::string(1, code));
  // The engine must not run on an options file this run did not write (a stale one would import
  // another definition): a failed write ends the run as a cancellation.
  if (int16_t status = WriteOptionsFile()) {
    MessageBox("Error #" + NumText(status) + ":  Unable to write Import Options File|" +
               OptionsFileName());
    EndCancelled();
  }
  ShowMessage(KindInfo(s.kind).closingMessage);
  dos::Terminate(0);
}

// The options screen and, unless the direct import is chosen, the format screen: the key that
// ended the last screen (27 cancelled on the options screen, 63 accepted).
int16_t RunScreens() {
  ImportSetupState& s = SetupState();
  for (;;) {
    int16_t key = OptionsScreen();
    if (key != kScreenAccepted) return key;
    if (GreatPlainsChosen(s.options)) return key;
    int16_t formatKey = 0;
    while (formatKey != kScreenCancelled && formatKey != kScreenAccepted) {
      s.editAction = kEditStart;
      formatKey = FormatScreen();
    }
    if (formatKey == kScreenAccepted) return formatKey;
  }
}

}  // namespace

ImportSetupState& SetupState() {
  static ImportSetupState state;
  return state;
}

int ModuleTrap(int error) {
  if (error != 0) SetupState().moduleError = kModule.Trap(error);
  return error;
}

const ImportKindInfo& KindInfo(char kind) {
  for (const ImportKindInfo& info : kKinds)
    if (info.kind == kind) return info;
  return kKinds[0];
}

char ImportKindOfCommand(const std::string& text) {
  std::string first = UpperCase(text.substr(0, 1));
  char kind = TrimAll(first).empty() ? kKindAccounts : first[0];
  if (kind != kKindAdjustingEntries && kind != kKindMap) kind = kKindAccounts;
  return kind;
}

void ImportSetupMain(const std::string& commandLine) {
  StartProgramTrace(kModule);
  ImportSetupState& s = SetupState();
  s.editAction = kEditStart;
  InitScreen();
  ChainCommon& common = Common();
  if (common.startParameter.empty()) common.startParameter = commandLine;
  s.kind = ImportKindOfCommand(common.startParameter);
  s.accountsOrEntries = s.kind == kKindAccounts || s.kind == kKindAdjustingEntries;
  s.mapOption = s.kind == kKindAccounts || s.kind == kKindMap;
  std::string drive = GetSysCtl(SysField::TableDirDrive);
  s.defaultDir = PathFromFields(drive, SysField::WorkDirPart1);
  DrawTitleBar(std::string("Import ") + KindInfo(s.kind).title);
  ShowContextLine("", "", "", "");
  TakeOptionsFile();
  if (RunScreens() == kScreenAccepted) EndAccepted();
  EndCancelled();
}
