// Group selection: SelectGroup's form, the list of ids built from the drive's entity files through
// a sort file, and the hooks of the form and of the list.
#include "menushell/ZHGZSELG.h"

#include <vector>

#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSELSRT.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFLDS.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "platform/btrieve/btrieve.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHGZSELG"};

constexpr int kColour = 4;
constexpr int kDriveField = 1;
constexpr int kIdField = 2;
constexpr char kDrives[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kKeyLabels[] = "Help,,,,Accept";
constexpr int16_t kListRows = 10;
constexpr int16_t kListTop = 7;
constexpr int16_t kEchoRow = 13;
constexpr int16_t kEchoColumn = 39;
constexpr int16_t kSearchStartsWith = 2;

// The module state of one selection.
struct GroupState {
  bool listMode = true;
  int16_t kind = 1;         // 1 single choice, 2 multiple choice
  std::string listedDrive;  // the drive whose list was built last
  std::string goodDrive;    // the last drive accepted
  int16_t list = 0;         // the code list of the ids; 0 = none
  bool newId = false;       // the user typed an id without a file
  int16_t listEntry = 0;    // position of the list in multiple choice
  int16_t listRow = 0;
};

GroupState& G() {
  static GroupState state;
  return state;
}

bool MultipleChoice() {
  return G().kind == 2;
}

std::string KindDigit() {
  return NumTextBare(G().kind);
}

// The entity data directory of a drive (fields 53 and 54 on that drive).
std::string GroupDirectory(const std::string& drive) {
  std::string d = drive;
  return PathFromFields(d, SysField::EntityDataPart1);
}

void ReleaseList() {
  ReleaseIdList(G().list);
}

// The ids of the drive's files into the sort file; status (record manager) or err (DOS).
void SortIds(IdSortFile& sort, const std::string& drive, int16_t& status, int& err, int& found) {
  found = 0;
  std::vector<dos::DirEntry> files;
  err = dos::FindFiles(GroupDirectory(drive) + GroupFileName(""), 0, files);
  if (NothingFound(err)) err = 0;
  if (err != 0) return;
  if ((status = sort.Create()) != 0) return;
  for (const dos::DirEntry& file : files) {
    if ((status = sort.Insert(file.name.substr(2, static_cast<std::size_t>(sort.width())))) != 0)
      return;
    ++found;
  }
}

// Builds the list of the drive's ids. false: the form goes back to the drive field.
bool BuildList(const std::string& drive, FormTexts& values, int16_t& field) {
  ReleaseList();
  G().listedDrive.clear();
  IdSortFile sort(GroupIdWidth());
  int16_t status = 0;
  int err = 0, found = 0;
  SortIds(sort, drive, status, err, found);
  if (err == dos::kDeviceUnavailable || err == dos::kDiskNotReady) {
    sort.CloseAndDelete();
    ShowDriveError(err, drive);
    field = kDriveField;
    return false;
  }
  if (status == 0 && err == 0 && found == 0 && MultipleChoice()) {
    sort.CloseAndDelete();
    std::string what = GroupLabel() == "Entity" ? "Entities" : "Tax Groups";
    MessageBox("No " + what + " exist on " + drive + ".|Please enter another drive.");
    values[kDriveField] = G().goodDrive;
    field = kDriveField;
    return false;
  }
  if (status == 0 && err == 0)
    status =
        FillCodeListFromSort(sort, MultipleChoice() ? kListOpenFile : kListOpenMemory, G().list);
  sort.CloseAndDelete();
  if (status != 0 || err != 0) {
    MessageBox("Error Sorting List/Status=" + NumText(status) + "/ERR=" + NumText(err) + "|" +
               sort.name() + "|" + "Disk Full?");
    ReleaseList();
    return true;
  }
  G().listedDrive = drive;
  if (found > 0) G().goodDrive = drive;
  return true;
}

// The list shown beside the form; its last key becomes the form's exit code.
void ShowList(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t& exitCode,
              int16_t& field, int16_t& abort) {
  SelectSpec spec;
  spec.list = G().list;
  spec.kind = static_cast<int16_t>(G().kind + 10);
  spec.rows = kListRows;
  spec.top = kListTop;
  spec.left = GroupIdWidth() == 6 ? 49 : 51;
  spec.echoRow = kEchoRow;
  spec.echoColumn = kEchoColumn;
  spec.codeWidth = static_cast<int16_t>(GroupIdWidth());
  spec.searchMode = kSearchStartsWith;
  spec.help = "SELG" + KindDigit();
  spec.hookTag = kSelectGroupListTag;
  std::string code = values[kIdField];
  if (MultipleChoice()) {
    spec.entry = G().listEntry;
    spec.cursorRow = G().listRow;
    code.clear();
    values[kIdField].clear();
  }
  int16_t result = ChooseFromList(code, spec, "", "", "");
  if (MultipleChoice()) {
    G().listEntry = spec.entry;
    G().listRow = spec.cursorRow;
  }
  if (result != kSelectCancelled) values[kIdField] = RTrimAll(code);
  G().newId = result == kSelectFreeCode;
  if (G().newId) {
    int16_t invalid = 0, checkExit = 0;
    FieldPos at = FormScreenPosition(pos[kIdField]);
    EditField(at, values[kIdField], types[kIdField], "", checkExit, invalid);
    if (invalid) con::Beep();
    ShowFormFields(pos, values, types);
  }
  exitCode = spec.lastKey;
  if (exitCode == kCodeEsc || exitCode == kCodeF5) abort = 1;
  if (exitCode == kCodeShiftTab) field = kDriveField;
}

// The chosen id as a file on the drive: 0 exists, 53 not, another run-time error.
int FileTest(const std::string& drive, const std::string& id) {
  std::vector<dos::DirEntry> found;
  int err = dos::FindFiles(GroupDirectory(drive) + GroupFileName(id), 0, found);
  return NothingFound(err) ? dos::kFileNotFound : err;
}

// A single typed id as the one marked entry of a new list (multiple choice without a list).
int16_t ListOfTypedId(const std::string& id) {
  ReleaseList();
  std::string code, mark, desc;
  int16_t ele = 0;
  if (int16_t status = SetCodeList(kListOpenFile, code, mark, desc, ele, G().list)) return status;
  code = id;
  mark = kMarkChosenText;
  if (int16_t status = SetCodeList(kListAppend, code, mark, desc, ele, G().list)) return status;
  return SetCodeList(kListFlush, code, mark, desc, ele, G().list);
}

// The checks of an accepted form: true when the selection stands.
bool AcceptSelection(const std::string& drive, const std::string& id) {
  int err = FileTest(drive, id);
  if (err != 0 && err != dos::kFileNotFound) {
    if (err == dos::kDeviceUnavailable || err == dos::kDiskNotReady)
      ShowDriveError(err, drive);
    else
      MessageBox("Error " + NumText(err) + " occurred while entering Drive/Group");
    return false;
  }
  if (err == dos::kFileNotFound) {
    if (G().listMode) {
      if (!G().newId) MessageBox(GroupLabel() + " " + id + " does not exist");
      return G().newId;
    }
    if (MultipleChoice()) {
      MessageBox("Invalid selection");
      return false;
    }
    G().newId = true;
    return true;
  }
  G().newId = false;  // an id typed in the list that has a file after all is no new one
  if (!MultipleChoice()) return true;
  if (G().list == 0) return ListOfTypedId(id) == 0;
  return CodeListTable(G().list).marked > 0;
}

FormTexts Prompts() {
  FormTexts prompts(13);
  prompts[5] = " Drive";
  prompts[7] = GroupLabel() + " ";
  return prompts;
}

}  // namespace

// ---- Product rules ------------------------------------------------------------------------------

int GroupIdWidth() {
  std::string product = GetSysCtl(SysField::ProductCode);
  for (const char* listed : {"KV", "XQ", "JY", "PX", "CZ"})
    if (product == listed) return 6;
  return 3;
}

std::string GroupFileName(std::string_view id) {
  std::string product = GetSysCtl(SysField::ProductCode);
  bool all = id.empty();
  if (GroupIdWidth() == 6) {
    std::string body = all ? "??????" : std::string(id);
    return (product == "CZ" ? "CZ" : "KV") + body + (product == "CZ" ? ".BTV" : ".MST");
  }
  return "GZ" + (all ? std::string("???") : std::string(id)) + GetSysCtl(SysField::EntitySuffix) +
         ".BTV";
}

std::string GroupLabel() {
  if (GroupIdWidth() == 6 || GetSysCtl(SysField::InstalledProduct) == "YK") return "Entity";
  return "Tax Group";
}

// ---- SelectGroup --------------------------------------------------------------------------------

int16_t SelectGroup(std::string_view title, std::string& drive, std::string& id, int16_t mode) {
  GroupState& g = G();
  g = GroupState{};
  g.listMode = !IdsAreTyped();
  g.kind = mode;
  g.goodDrive = drive;
  int16_t win = 0;
  WindowOp(win, kColour, 6, 19, 21, 61, title);

  FormHeader header;
  header.top = 7;
  header.rows = 12;
  header.left = 22;
  header.width = 26;
  header.colour = kColour;
  FormTexts prompts = Prompts();
  FormPositions pos(3);
  pos[kDriveField] = {5, 18, 1, 0};
  pos[kIdField] = {7, 18, static_cast<int16_t>(GroupIdWidth()), 0};
  FormTexts types = {"", "VU", "G"};
  FormTexts choices = {"", kDrives, ""};
  FormTexts values = {"", drive, id};

  int16_t result = kGroupCancelled;
  int16_t field = kDriveField;
  for (;;) {
    int16_t key = FullScreenInput(kSelectGroupTitle, header, prompts, field, pos, types, choices,
                                  values, kKeyLabels);
    if (key == kCodeEsc) break;
    if (key != kFormAccepted) continue;
    if (int16_t bad = ValidateForm(pos, choices, types, values)) {
      field = bad;
      continue;
    }
    std::string chosenDrive = RTrimAll(values[kDriveField]);
    std::string chosenId = RTrimAll(values[kIdField]);
    if (!AcceptSelection(chosenDrive, chosenId)) {
      field = kIdField;
      continue;
    }
    drive = chosenDrive;
    id = chosenId;
    result = g.newId ? kGroupNewId : (MultipleChoice() ? g.list : 0);
    break;
  }
  ShowMessage("One Moment Please");
  if (!(MultipleChoice() && result > 0)) ReleaseList();
  WindowOp(win, 0, 0, 0, 0, 0, "");
  g.newId = false;
  return result;
}

// ---- The hooks ----------------------------------------------------------------------------------

void SGScreenBegin(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                   int16_t&) {
  DefineHotKey(ExtendedKey(kCodeF1), kCodeF1, "Help");
  SetCurrentColour(kColour);
  DrawFrame(7, 18, 48, 60, 1, GroupLabel());
}

void SGFieldBegin(const std::string&, FormPositions& pos, FormTexts& values, FormTexts& types,
                  int16_t& exitCode, int16_t& field, int16_t& abort) {
  if (field != kIdField) return;
  if (!G().listMode) {
    DefineHotKey(ExtendedKey(kCodeF6), kCodeF6, "List");
    ShowKeyLabels();
    return;
  }
  types[kIdField] = "FG";
  std::string drive = RTrimAll(values[kDriveField]);
  bool diskette = drive == "A" || drive == "B";
  if (drive != G().listedDrive || diskette || G().list == 0) {
    if (!BuildList(drive, values, field)) return;
  }
  if (G().list == 0) return;  // a sorting error: no list, the id keeps its value
  ShowList(pos, values, types, exitCode, field, abort);
}

void SGFieldEnd(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t& exitCode,
                int16_t& field, int16_t&) {
  if (exitCode == kCodeF1) {
    int16_t page = 0;
    ShowHelp("SELG" + KindDigit(), page, "");
  }
  if (field != kIdField || G().listMode) return;
  if (exitCode == kCodeF6) G().listMode = true;
  DefineHotKey(ExtendedKey(kCodeF6), 0, "");
}

void SGSelectBegin(std::string& typed, SelectSpec& spec, int16_t& abort) {
  FieldPos at{spec.echoRow, spec.echoColumn, spec.codeWidth, 0};
  std::string type = "g";
  int16_t exitCode = 0, invalid = 0;
  EditField(at, typed, type, "", exitCode, invalid);
  spec.lastKey = exitCode;
  abort = -1;
}
