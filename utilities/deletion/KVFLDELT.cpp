// Deletion of side files: the menu process in control field 198 picks the kind of file
// (alternate-code sets, import formats, YKC maps or report lists); the user chooses files from a
// list or types an id, confirms a warning, and each chosen file that no other workstation has
// open is deleted.
#include <string>
#include <vector>

#include "entitydata/KVDBALTI.h"
#include "entitydata/KVDBATOI.h"
#include "entitydata/KVDBMAPI.h"
#include "entitydata/KVSYSCTL.h"
#include "importsetup/KVIMRECS.h"
#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSELSRT.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFLDS.h"
#include "library/ZHUIFSCN.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUISELC.h"
#include "library/ZHUIWIND.h"
#include "platform/btrieve/btrieve.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"KVFLDELT"};

// ---- The four kinds -----------------------------------------------------------------------------

enum FileKindNumber : int16_t {
  kAltCodeSets = 1,
  kImportFormats = 2,
  kYkcMaps = 3,
  kReportLists = 4,
};

struct FileKind {
  int16_t number;
  const char* process;  // the menu process that deletes this kind (control field 198)
  const char* prefix;
  const char* extension;
  int16_t driveField;  // where the chosen drive is kept
  const char* listTitle;
  const char* warningTail;
  const char* progress;
  const char* deleteLead;  // delete failure: "Access Error" + number + lead + id + tail + name
  const char* deleteTail;
  const char* inUse;
  const char* openFailure;
  const char* frameLabel;
  const char* fieldLabel;
};

const FileKind kKinds[] = {
    {kAltCodeSets, "1502", "KF", ".ALT", SysField::EntityDataDrive,
     "Select Alt Code Files to Delete", " Alt Code Files |selected will be permanently deleted.",
     "Deleting Alt Code File ", " occurred deleting the ", " alt code file.|", "Alt Code file ",
     "Error Opening Alt Code file ", "Alt Codes", "Alt Codes"},
    {kImportFormats, "1503", "KV", ".SPC", SysField::TableDirDrive,
     "Select Import Format Files to Delete",
     " Import Formats |selected will be permanently deleted.", "Deleting Import Format Code File ",
     " occurred while deleting ", "import format file.|", "Import Format file ",
     "Error Opening Import Format file ", "Formats", "Import File"},
    {kYkcMaps, "1504", "KN", ".MAP", SysField::TableDirDrive, "Select YKC Maps to Delete",
     " YKC Maps |selected will be permanently deleted.", "Deleting YKC Map ",
     " occurred while deleting ", " YKC Map.|", "YKC Map ", "Error Opening YKC Map ", "YKC Maps",
     "YKC Map"},
    {kReportLists, "1505", "KW", ".ATO", SysField::TableDirDrive,
     "Select Auto Report Lists to Delete",
     " Auto Report Lists|selected will be permanently deleted.", "Deleting Auto Report List File",
     " occurred while deleting ", " Auto Report List File|", "Auto Report List ",
     "Error Opening Auto Report List ", "Rpt List", "Rpt List"},
};

const FileKind& KindOf(int16_t number) {
  for (const FileKind& kind : kKinds)
    if (kind.number == number) return kind;
  return kKinds[0];
}

// ---- The selection form -------------------------------------------------------------------------

constexpr char kScreenTitle[] = "Delete Files";
constexpr char kKeyLabels[] = "Help,,,,Accept";
constexpr char kHelpTopicPrefix[] = "DELF";
constexpr char kDrives[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kColour = 4;
constexpr int16_t kDriveField = 1;
constexpr int16_t kIdField = 2;
constexpr int16_t kIdWidth = 6;
constexpr int16_t kFormTop = 8, kFormLeft = 22;
constexpr int16_t kFieldColumn = 18;
constexpr int16_t kListRows = 10;
constexpr int16_t kListTop = 7, kListLeft = 49;
constexpr int16_t kMultipleOnCallersScreen = 12;
constexpr int16_t kSearchStartsWith = 2;
// A binary open for reading that denies every other open (access 1, sharing 1 in the high byte).
constexpr int16_t kDosModeBinaryExclusiveRead = 0x1120;

// The state of one selection, shared by SelectList and the form hooks.
struct SelectionState {
  const FileKind* kind = &kKinds[0];
  bool listMode = true;
  std::string listedDrive;  // the drive whose list was built last
  int16_t list = 0;         // code list of the files found; 0 = none
  bool listChosen = false;  // the user chose from the list
  std::string listCode;     // the id the list ended on, as listed
  int16_t listEntry = 0;    // where the list stood, for its next opening
  int16_t listRow = 0;
};

SelectionState& S() {
  static SelectionState state;
  return state;
}

bool DriveEditable() {
  return S().kind->number == kAltCodeSets;
}

std::string HelpTopic() {
  return kHelpTopicPrefix + NumTextBare(S().kind->number);
}

// Where the files of the kind lie: alternate-code sets in the directory of fields 59 and 60 on
// the drive, the others in the shared data directory.
std::string KindDirectory(const std::string& drive) {
  if (S().kind->number != kAltCodeSets) return GetSharedDataPath();
  std::string d = drive;
  return PathFromFields(d, SysField::WorkDirPart1);
}

// A file of the kind in a directory (id may be a mask); import formats are named as the import
// set-up names them.
std::string KindFile(const std::string& directory, const std::string& id) {
  if (S().kind->number == kImportFormats) return FormatFileName(directory, id);
  return directory + S().kind->prefix + id + S().kind->extension;
}

std::string KindFileName(const std::string& drive, const std::string& id) {
  return KindFile(KindDirectory(drive), id);
}

void ReleaseList() {
  ReleaseIdList(S().list);
}

// ---- The sort work file -------------------------------------------------------------------------

// A record-manager file of ids whose only key is the whole record without duplicates: the ids
// come back sorted and without repeats.
// The id of a file: the characters after the two-letter prefix up to the extension.
std::string IdOf(const std::string& fileName) {
  std::string id = fileName.substr(2);
  size_t dot = id.find('.');
  return dot == std::string::npos ? id : id.substr(0, dot);
}

void SortIds(IdSortFile& sort, const std::string& drive, int16_t& status, int& err) {
  std::vector<dos::DirEntry> files;
  err = dos::FindFiles(KindFileName(drive, "??????"), 0, files);
  if (NothingFound(err)) err = 0;
  if (err != 0) return;
  if ((status = sort.Create()) != 0) return;
  for (const dos::DirEntry& file : files)
    if ((status = sort.Insert(IdOf(file.name))) != 0) return;
}

// The list of the files of the drive. false when there is none to show.
bool BuildList(const std::string& drive) {
  SelectionState& s = S();
  ReleaseList();
  s.listedDrive.clear();
  s.listEntry = s.listRow = 0;
  IdSortFile sort(kIdWidth);
  int16_t status = 0;
  int err = 0;
  SortIds(sort, drive, status, err);
  if (status == 0 && err == 0) status = FillCodeListFromSort(sort, kListOpenFile, S().list);
  sort.CloseAndDelete();
  if (ShowDriveError(err, drive)) {
    ReleaseList();
    return false;
  }
  if (status != 0 || err != 0) {
    MessageBox("Error Sorting List/Status=" + NumText(status) + "/ERR=" + NumText(err) + "|" +
               sort.name() + "|" + "Disk Full?");
    ReleaseList();
    return false;
  }
  s.listedDrive = drive;
  return true;
}

// The list on the form's screen; its last key becomes the form's exit code.
void ShowList(FormTexts& values, int16_t& exitCode, int16_t& abort) {
  SelectionState& s = S();
  SelectSpec spec;
  spec.list = s.list;
  spec.kind = kMultipleOnCallersScreen;
  spec.rows = kListRows;
  spec.top = kListTop;
  spec.left = kListLeft;
  spec.echoRow = kFormTop + kIdField - 1;
  spec.echoColumn = kFormLeft + kFieldColumn - 1;
  spec.codeWidth = kIdWidth;
  spec.searchMode = kSearchStartsWith;
  spec.help = HelpTopic();
  spec.entry = s.listEntry;
  spec.cursorRow = s.listRow;
  std::string code;
  values[kIdField].clear();
  int16_t result = ChooseFromList(code, spec, "", "", "");
  s.listEntry = spec.entry;
  s.listRow = spec.cursorRow;
  if (result != kSelectCancelled) {
    s.listCode = RTrimAll(code);
    values[kIdField] = s.listCode;
    s.listChosen = true;
  }
  exitCode = spec.lastKey;
  if (exitCode == kCodeEsc || exitCode == kCodeF5) abort = 1;
}

// A typed id as the one marked entry of a new list.
int16_t ListOfTypedId(const std::string& id) {
  ReleaseList();
  SelectionState& s = S();
  std::string code, mark, desc;
  int16_t ele = 0;
  if (int16_t status = SetCodeList(kListOpenFile, code, mark, desc, ele, s.list)) return status;
  code = id;
  mark = kMarkChosenText;
  if (int16_t status = SetCodeList(kListAppend, code, mark, desc, ele, s.list)) return status;
  return SetCodeList(kListFlush, code, mark, desc, ele, s.list);
}

// The ids of the list's marked entries, in list order.
std::vector<std::string> MarkedIds(int16_t list) {
  std::vector<std::string> ids;
  int16_t count = CodeListTable(list).count;
  for (int16_t n = 1; n <= count; ++n) {
    std::string code, mark, desc;
    int16_t ele = n, table = list;
    if (SetCodeList(kListGet, code, mark, desc, ele, table) != 0) break;
    if (mark == kMarkChosenText) ids.push_back(RTrimAll(code));
  }
  return ids;
}

// F5 on the form: the file of the id must be there. false after a message.
bool SelectionFound(const std::string& drive, const std::string& id) {
  std::vector<dos::DirEntry> found;
  int err = dos::FindFiles(KindFileName(drive, id), 0, found);
  if (err == 0) return true;
  if (ShowDriveError(err, drive)) return false;
  if (NothingFound(err))
    MessageBox("Selection not found, verify entries or cancel delete.");
  else
    MessageBox("Error " + NumTextBare(err) + " occurred while entering Drive/File");
  return false;
}

// The code list of the chosen files after an accepted form; 0 to show the form again.
int16_t AcceptedChoice(const std::string& drive, const std::string& id) {
  SelectionState& s = S();
  // A listed id is tested as the list shows it: the form's identifier rule fills it with "_".
  if (!SelectionFound(drive, s.listChosen ? s.listCode : id)) return 0;
  if (s.listChosen) return MarkedIds(s.list).empty() ? 0 : s.list;
  return ListOfTypedId(id) == 0 ? s.list : 0;
}

FormTexts Prompts() {
  FormTexts prompts(3);
  prompts[kDriveField] = "   Drive";
  prompts[kIdField] = std::string("   ") + S().kind->fieldLabel;
  return prompts;
}

FormHeader Header() {
  FormHeader header;
  header.top = kFormTop;
  header.rows = 10;
  header.left = kFormLeft;
  header.width = 26;
  header.colour = kColour;
  return header;
}

}  // namespace

// Lets the user choose files of a kind. Returns the code list whose marked entries are the
// chosen files (the caller releases it), or 0 when nothing is to be deleted; drive and id hold
// the form's last values.
int16_t SelectList(int16_t kindNumber, std::string& drive, std::string& id) {
  SelectionState& s = S();
  s = SelectionState{};
  s.kind = &KindOf(kindNumber);
  s.listMode = !IdsAreTyped();
  int16_t win = 0;
  WindowOp(win, kColour, 6, 19, 21, 61, s.kind->listTitle);
  FormHeader header = Header();
  FormTexts prompts = Prompts();
  FormPositions pos(3);
  pos[kDriveField] = {kDriveField, kFieldColumn, 1, 0};
  pos[kIdField] = {kIdField, kFieldColumn, kIdWidth, 0};
  FormTexts types = {"", DriveEditable() ? "VU" : "P", "G"};
  FormTexts choices = {"", kDrives, ""};
  FormTexts values = {"", drive, id};

  int16_t result = 0;
  int16_t field = DriveEditable() ? kDriveField : kIdField;
  for (;;) {
    int16_t key = FullScreenInput(kScreenTitle, header, prompts, field, pos, types, choices, values,
                                  kKeyLabels);
    if (key == kCodeEsc) break;
    if (key != kFormAccepted) continue;
    if (int16_t bad = ValidateForm(pos, choices, types, values)) {
      field = bad;
      continue;
    }
    drive = RTrimAll(values[kDriveField]);
    id = RTrimAll(values[kIdField]);
    field = kIdField;
    if ((result = AcceptedChoice(drive, id)) > 0) break;
  }
  ShowMessage("One Moment Please");
  if (result <= 0) ReleaseList();
  WindowOp(win, 0, 0, 0, 0, 0, "");
  return result;
}

namespace {

// The in-use test: an exclusive open. Returns its status (the file is closed again when it
// opened); a format file is a DOS file, whose sharing conflict means the same as a lock.
int16_t OpenExclusively(const std::string& name) {
  if (S().kind->number == kImportFormats) {
    int16_t number = 0, mode = kDosModeBinaryExclusiveRead, length = 0;
    std::string file = name;
    int16_t err = OpenCloseDOSFile(kDosFileOpen, number, file, mode, length, kDosFileMustExist);
    if (err == 0) OpenCloseDOSFile(kDosFileClose, number, file, mode, length, 0);
    return err == dos::kPathFileAccessError ? static_cast<int16_t>(kBtrFileLocked) : err;
  }
  DataFileHandle handle;
  int16_t status = kDataFileNameTooLong;
  switch (S().kind->number) {
    case kAltCodeSets:
      if ((status = SetHandleName(handle, name)) == 0)
        status = OpenCloseAltFile(btr::kOpOpen, handle, btr::kModeExclusive);
      if (status == 0) OpenCloseAltFile(btr::kOpClose, handle, 0);
      break;
    case kYkcMaps:
      if ((status = SetHandleName(handle, name)) == 0)
        status = OpenCloseMap(btr::kOpOpen, handle, btr::kModeExclusive);
      if (status == 0) OpenCloseMap(btr::kOpClose, handle, 0);
      break;
    default:
      status = OpenCloseAutoReportFile(btr::kOpOpen, handle, name, btr::kModeExclusive);
      if (status == 0) OpenCloseAutoReportFile(btr::kOpClose, handle, "", 0);
      break;
  }
  return status;
}

// Deletes one chosen file unless another workstation has it open; every failure is reported.
int16_t DeleteChosenFile(const std::string& directory, const std::string& id) {
  const FileKind& kind = *S().kind;
  std::string name = KindFile(directory, id);
  int16_t status = OpenExclusively(name);
  if (status == 0) {
    ShowMessage(kind.progress + name);
    status = static_cast<int16_t>(kModule.Trap(dos::DeleteFile(name)));
    if (status != 0)
      MessageBox("Access Error" + NumText(status) + kind.deleteLead + id + kind.deleteTail + name);
  } else if (status == kBtrFileLocked || status == kBtrPermissionError) {
    MessageBox(kind.inUse + id + " in use by another workstation");
  } else {
    MessageBox(kind.openFailure + id + "Error = " + NumTextBare(status));
  }
  return status;
}

bool ConfirmDeletion(size_t count) {
  con::Beep();
  int16_t top = 8, bottom = 16, left = 23, right = 65;
  std::string warning = " ***********WARNING***********| |If you continue, the " +
                        std::to_string(count) + S().kind->warningTail;
  return DialogBox(warning, DialogStyle{}, top, bottom, left, right, "Cancel", "OK") == 2;
}

// The steps every kind shares: choose, keep the drive, warn, delete each chosen file.
int16_t DeleteFilesOfKind(int16_t kindNumber, std::string drive) {
  std::string id;
  int16_t list = SelectList(kindNumber, drive, id);
  if (list <= 0) return 0;
  SetSysCtl(S().kind->driveField, drive, "");
  std::vector<std::string> ids = MarkedIds(list);
  int16_t status = 0;
  if (ConfirmDeletion(ids.size())) {
    std::string directory = KindDirectory(drive);
    for (const std::string& chosen : ids) status = DeleteChosenFile(directory, chosen);
  }
  ReleaseList();
  return status;
}

}  // namespace

int16_t DeleteAltCodeFiles(const std::string& drive) {
  return DeleteFilesOfKind(kAltCodeSets, drive);
}
int16_t DeleteImportFormats(const std::string& drive) {
  return DeleteFilesOfKind(kImportFormats, drive);
}
int16_t DeleteYkcMaps(const std::string& drive) {
  return DeleteFilesOfKind(kYkcMaps, drive);
}
int16_t DeleteReportLists(const std::string& drive) {
  return DeleteFilesOfKind(kReportLists, drive);
}

void DeleteFilesMain() {
  StartProgramTrace(kModule);
  InitScreen();
  if (GetSysCtl(SysField::ProductCode) == "JV") DrawTitleBar("");
  std::string process = LTrimAll(GetSysCtl(SysField::CurrentProcess));
  std::string altDrive = GetSysCtl(SysField::EntityDataDrive);
  std::string dataDrive = GetSysCtl(SysField::TableDirDrive);
  if (process == KindOf(kAltCodeSets).process) DeleteAltCodeFiles(altDrive);
  if (process == KindOf(kImportFormats).process) DeleteImportFormats(dataDrive);
  if (process == KindOf(kYkcMaps).process) DeleteYkcMaps(dataDrive);
  if (process == KindOf(kReportLists).process) DeleteReportLists(dataDrive);
  if (!Common().returnProgram.empty()) kModule.Trap(ChainWithCommon(Common().returnProgram));
}

// ---- The form hooks -----------------------------------------------------------------------------

void ScreenBegin(const std::string& title, FormPositions&, FormTexts&, FormTexts&, int16_t&,
                 int16_t&, int16_t&) {
  if (title != kScreenTitle) return;
  DefineHotKey(ExtendedKey(kCodeF1), kCodeF1, "Help");
  SetCurrentColour(kColour);
  DrawFrame(7, 18, 48, 60, 1, S().kind->frameLabel);
}

void FieldBegin(const std::string& title, FormPositions&, FormTexts& values, FormTexts& types,
                int16_t& exitCode, int16_t& field, int16_t& abort) {
  if (title != kScreenTitle || field != kIdField) return;
  SelectionState& s = S();
  if (!s.listMode) {
    DefineHotKey(ExtendedKey(kCodeF6), kCodeF6, "List");
    ShowKeyLabels();
    return;
  }
  types[kIdField] = "FG";
  std::string drive = RTrimAll(values[kDriveField]);
  bool diskette = drive == "A" || drive == "B";
  if (drive != s.listedDrive || diskette || s.list == 0) {
    if (!BuildList(drive)) {
      // Back to the drive when the user can change it; otherwise there is nothing to choose.
      if (DriveEditable()) {
        field = kDriveField;
      } else {
        exitCode = kCodeEsc;
        abort = 1;
      }
      return;
    }
  }
  ShowList(values, exitCode, abort);
}

void FieldEnd(const std::string& title, FormPositions&, FormTexts&, FormTexts&, int16_t& exitCode,
              int16_t& field, int16_t&) {
  if (title != kScreenTitle) return;
  if (exitCode == kCodeF1) {
    int16_t page = 0;
    ShowHelp(HelpTopic(), page, ProgramHelpLibrary());
  }
  if (field != kIdField || S().listMode) return;
  if (exitCode == kCodeF6) S().listMode = true;
  DefineHotKey(ExtendedKey(kCodeF6), 0, "");
}

void ScreenAccept(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                  int16_t&) {}

int main() {
  StartSuiteProgram("KVFLDELT");
  DeleteFilesMain();
  return 0;
}
