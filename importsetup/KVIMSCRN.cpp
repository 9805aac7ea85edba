// The import set-up's form hooks and their checks: frames, the Great Plains switch, the period and
// path checks, the pick lists of files, the format and map name checks, the grid's position
// checks, the summary of a format and the help topics.
#include "importsetup/KVIMSCRN.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "entitydata/KVSYSCTL.h"
#include "importsetup/KVIMFORM.h"
#include "importsetup/KVIMMAIN.h"
#include "importsetup/KVIMMARK.h"
#include "importsetup/KVIMOPTS.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUISELC.h"
#include "library/ZHUIWIND.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

// Checks and adjusts what the user enters on the options and format screens while a form runs. The
// hooks are chosen by screen title and steer the form through their reference arguments: values
// and types change the fields, field moves the cursor, and an exitCode of 0 withdraws the key.
// HookState carries facts from one hook to the next, while the kind, the records and the grid come
// from the shared set-up state. The file lists and name checks serve the options screen, the
// position checks serve the format grid, and ImportList checks the whole grid before showing its
// summary.
constexpr ErrorModule kModule{"KVIMSCRN"};

constexpr int kStatusRow = 24, kStatusColumn = 2, kStatusWidth = 78;
constexpr int kFrameLeft = 2, kFrameRight = 62;
constexpr int kListRows = 17, kListTop = 3, kListBottom = 21, kListRightEdge = 76;
constexpr int16_t kListPageSize = 100;
constexpr const char* kPeriodMessage = "Entry must be C,P or B.";
constexpr const char* kMainKeys = "Help,,,,Accept,";
constexpr const char* kMainListKeys = "Help,,,,Accept,List";
const std::string kRadio(1, kRadioSelected);

// Lives for the whole run. ScreenBegin resets the label and the previous field but not
// greatPlainsAtLastCheck, which must keep matching the field lists that also outlive the screen.
struct HookState {
  // Compared with the field about to be entered, to tell whether the user moves forward or back.
  int16_t previousField = 0;
  bool listLabel = false;
  // Lets GreatPlainsSwitch tell a change of the radio from a mere pass through it, so that entries
  // are reset once only.
  bool greatPlainsAtLastCheck = false;
  bool notFound = false;  // the last name check reported a missing file
};
HookState& H() {
  static HookState state;
  return state;
}

bool Has(const std::string& text, char c) {
  return text.find(c) != std::string::npos;
}

// A field number outside the list, such as the 0 of a field the kind lacks, gives a shared scratch
// string. It reads as empty, and what is written there is wiped by the next such call, so callers
// need no test of their own.
std::string& At(FormTexts& list, int16_t field) {
  static std::string none;
  if (field < 1 || field >= static_cast<int16_t>(list.size())) {
    none.clear();
    return none;
  }
  return list[static_cast<size_t>(field)];
}

bool Chosen(FormTexts& values, int16_t field) {
  return field != 0 && !At(values, field).empty() && At(values, field)[0] == kRadioSelected;
}
bool Checked(FormTexts& values, int16_t field) {
  return field != 0 && !At(values, field).empty() && At(values, field)[0] == kOptionChecked;
}
// Both radios must be set together, since nothing here clears the other member of a pair. A number
// of 0 is harmless, because At sends the write to its scratch string.
void ChooseRadio(FormTexts& values, int16_t chosen, int16_t other) {
  At(values, chosen) = kRadio;
  At(values, other) = " ";
}

char Kind() {
  return SetupState().kind;
}
// The kind is tested first, as the Great Plains radio exists for the chart of accounts only.
bool GreatPlains(FormTexts& values) {
  return Kind() == kKindAccounts && Chosen(values, MainFields().greatPlains);
}

void Put(int row, int column, int width, int colour, const std::string& text) {
  PutField(row, column, width, colour, kFieldWrite, "", text);
}

void Help(const std::string& topic) {
  int16_t page = 0;
  ShowHelp(topic, page, ProgramHelpLibrary());
}

// A hook that wants the cursor on target after the form engine's one step on.
void StayOn(int16_t target, int16_t& field, int16_t& exitCode) {
  // To stay on field 7 this sets 6, and the engine's step brings the cursor back to 7.
  field = static_cast<int16_t>(target - 1);
  exitCode = 0;
}

// ---- Screen MAIN ------------------------------------------------------------------------------

struct FrameSpec {
  const char* title;
  // Top row of the frame for the chart of accounts, adjusting entries and map screens.
  int16_t topC, topA, topM;  // 0 = not on the kind's screen
};
const FrameSpec kFrames[] = {
    {"Import File", 3, 3, 3},
    {"Options", 11, 13, 0},
    {"Map File", 15, 0, 12},
    {"Format File", 19, 18, 17},
};

void DrawFrames() {
  SetCurrentColour(1);
  for (const FrameSpec& frame : kFrames) {
    int16_t top = Kind() == kKindAccounts           ? frame.topC
                  : Kind() == kKindAdjustingEntries ? frame.topA
                                                    : frame.topM;
    if (top == 0) continue;
    // The first frame ends at row 10 for each kind; the others are four rows high, so Options on
    // the chart of accounts screen covers rows 11 to 14.
    int bottom = std::string(frame.title) == "Import File" ? 10 : top + 3;
    DrawFrame(top, bottom, kFrameLeft, kFrameRight, 1, frame.title);
  }
}

void ShowGreatPlainsTexts() {
  Put(4, 34, 28, 1, "Import Period (C/P/B)");
  Put(5, 34, 28, 1, "(C=Curr,P=Prior,B=Both)");
  Put(7, 12, 35, 1, "Ex. C:\\COMPANY\\GP\\GLDATA\\");
  // Writing an empty text blanks that stretch of the screen. Rows 20 and 21 lie in the Format File
  // frame, whose fields the direct import does not use.
  Put(4, 30, 3, 1, "");
  Put(20, 3, 3, 1, "");
  Put(21, 3, 3, 1, "");
  Put(20, 31, 10, 1, "");
  Put(21, 31, 30, 1, "");
}

// Leaving the data-type radios of the chart of accounts: the screen for the direct import, or back.
void GreatPlainsSwitch(FormPositions& pos, FormTexts& values, FormTexts& types) {
  const OptionsFields& f = MainFields();
  HookState& h = H();
  bool chosen = Chosen(values, f.greatPlains);
  if (chosen) {
    ShowGreatPlainsTexts();
    // The texts are redrawn each time, but the fields are preset only when the radio has just been
    // chosen; otherwise passing the radios again would overwrite the user's period and file name.
    if (!h.greatPlainsAtLastCheck) {
      At(types, f.sameColumn) = "U";
      // The same field now holds the import period, starting with the current one.
      At(values, f.sameColumn) = "C";
      At(values, f.file) = "GLACCT.DAT";
      At(types, f.file) = "P";
      for (int16_t field : {f.formatName, f.formatDesc, f.formatCreate, f.formatOpen}) {
        At(values, field).clear();
        // An 'X' in the type marks a field as hidden, which the checks elsewhere here look for
        // too.
        At(types, field) = "X";
      }
    }
    ShowFormFields(pos, values, types);
  } else if (h.greatPlainsAtLastCheck) {
    // The ordinary prompts go back over the ones that ShowGreatPlainsTexts wrote at the same
    // places.
    Put(4, 34, 28, 1, "Debits & Credits are in");
    Put(5, 34, 28, 1, "the same column or position");
    Put(7, 12, 35, 1, "");
    At(types, f.sameColumn) = "T";
    // The field is a check box again and comes back checked, whatever it held before the switch;
    // the period letter must not stay in it.
    At(values, f.sameColumn) = "X";
    At(values, f.formatName).clear();
    At(values, f.formatDesc).clear();
    // The format radios were emptied by the switch, so one of them has to be chosen again.
    ChooseRadio(values, f.formatOpen, f.formatCreate);
    At(types, f.file) = "U";
    At(types, f.formatName) = "g";
    At(types, f.formatDesc) = "S";
    At(types, f.formatCreate) = "B";
    At(types, f.formatOpen) = "B";
    ShowFormFields(pos, values, types);
  }
  // Stored last, because both branches compare the new choice with the old one.
  h.greatPlainsAtLastCheck = chosen;
}

bool ValidPeriod(const std::string& value) {
  // Surrounding blanks are ignored, but lower case letters and an empty entry fail.
  std::string v = TrimAll(value);
  return v == "C" || v == "P" || v == "B";
}

// The path's mask for a search: a directory (or an empty path) searches all its files.
std::string SearchMask(const std::string& path) {
  // An empty path gives "*.*" and "C:\DATA\" gives "C:\DATA\*.*"; a path that ends in a name or a
  // mask is searched as it stands.
  if (path.empty() || path.back() == '\\' || path.back() == ':') return path + "*.*";
  return path;
}

// Leaving the import path: the path completed and searched; false after a message.
bool CheckImportPath(FormPositions& pos, FormTexts& values, FormTexts& types, ErrorTrap& trap) {
  // A reference into the form's values, so that the completed path appears in the field.
  std::string& path = At(values, MainFields().path);
  std::string dir, file;
  ParsePath(path, dir, file);
  // An empty directory means that ParsePath could not split the path, and the trimmed entry is
  // kept for the search.
  if (!dir.empty()) path = dir + file;
  ShowFormFields(pos, values, types);
  std::vector<dos::DirEntry> found;
  int err = dos::FindFiles(SearchMask(path), 0, found);
  // Finding no file is an ordinary outcome here and gets its own message below, so it is kept from
  // the trap.
  if (err != dos::kFileNotFound) trap.Trap(err);
  if (err == dos::kDiskNotReady) {
    MessageBox("Drive not ready");
    return false;
  }
  if (err != 0 && err != dos::kFileNotFound) {
    MessageBox("Invalid Pathname");
    return false;
  }
  // Reached both after "file not found" and after a search that succeeded without entries.
  if (found.empty()) {
    MessageBox("No Files Found in this Path");
    return false;
  }
  return true;
}

// Radios left with Create New chosen (or the map box left unchecked) start a new name.
void ClearNameAfterRadios(int16_t field, FormPositions& pos, FormTexts& values, FormTexts& types) {
  const OptionsFields& f = MainFields();
  int16_t name = 0, desc = 0;
  if (field == f.formatOpen && Chosen(values, f.formatCreate)) {
    name = f.formatName;
    desc = f.formatDesc;
  } else if (Kind() == kKindMap && field == f.mapOpen && Chosen(values, f.mapCreate)) {
    name = f.mapName;
    desc = f.mapDesc;
  } else if (Kind() == kKindAccounts && field == f.mapYkcs && !Checked(values, f.mapYkcs)) {
    name = f.mapName;
    desc = f.mapDesc;
  }
  // 0 is no real field number, so it serves as the sign that none of the cases applied.
  if (name == 0) return;
  At(values, name).clear();
  At(values, desc).clear();
  ShowFormFields(pos, values, types);
}

// Leaving the map name with a value: its description read.
void CheckMapName(int16_t nameField, int16_t key, int16_t& field, int16_t& exitCode,
                  FormTexts& values) {
  const OptionsFields& f = MainFields();
  std::string full = MakeFileName(RTrimAll(At(values, nameField)), nameField);
  if (Kind() == kKindMap) {
    // CheckFileName may move the number it is given, so it works on a copy and StayOn gets the
    // result.
    int16_t target = nameField;
    if (CheckFileName(full, target, values) != 0) {
      StayOn(target, field, exitCode);
      return;
    }
    // A map still to be created has no description to read, and the one typed by the user is kept.
    if (Chosen(values, f.mapCreate)) return;
  }
  std::string desc;
  int16_t status = OpenMapFile(full, kSetupFileRead, desc);
  if (status == 0) {
    At(values, f.mapDesc) = desc;
    return;
  }
  MessageBox("Error #" + NumText(status) + ":  Unable to open / read Map File");
  if (key != kCodeShiftTab) field = static_cast<int16_t>(field - 2);
}

// Leaving the format name with a value: the name checked against the radios, the description
// of an existing format read.
void CheckFormatName(int16_t nameField, int16_t& field, int16_t& exitCode, FormTexts& values) {
  const OptionsFields& f = MainFields();
  ImportSetupState& s = SetupState();
  // Cleared before each check, so that a missing file reported earlier does not count for this
  // name.
  H().notFound = false;
  std::string full = MakeFileName(RTrimAll(At(values, nameField)), nameField);
  int16_t target = nameField;
  if (CheckFileName(full, target, values) != 0) {
    // When the file was missing, the description stays, because the user is sent to Create New and
    // may go on with the same entries.
    if (!H().notFound) At(values, f.formatDesc).clear();
    StayOn(target, field, exitCode);
    return;
  }
  int16_t fileNo = 0;
  bool read = ReadWriteFormat(fileNo, full, s.kind, kSetupFileRead) == 0;
  if (Chosen(values, f.formatOpen) && read)
    At(values, f.formatDesc) = RTrimAll(FieldText(s.format, FormatRec::Description));
  else
    At(values, f.formatDesc).clear();
  // A file number still set means that the format file is open; the second call with that number
  // is there to release it.
  if (fileNo != 0) ReadWriteFormat(fileNo, "", s.kind, kSetupFileRead);
}

// The order matters. The radios are handled first because they decide whether the period is
// checked; a failed period or path ends the work at once; the list comes before the name check so
// that a picked name is checked like a typed one; the redraw and the help come last, when the
// values are settled.
void MainFieldEnd(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t& exitCode,
                  int16_t& field, ErrorTrap& trap) {
  const OptionsFields& f = MainFields();
  // Kept apart from exitCode, which the steps below may clear or replace.
  int16_t key = exitCode;
  int16_t left = field;  // the field being left
  bool helpKey = key == kCodeF1;
  if (Kind() == kKindAccounts && (left == f.fixed || left == f.comma || left == f.greatPlains))
    GreatPlainsSwitch(pos, values, types);
  // The help key skips the check, so that the user can ask for help while the entry is still
  // wrong.
  if (GreatPlains(values) && left == f.sameColumn && !helpKey) {
    if (!ValidPeriod(At(values, left))) {
      StatusMessage(kPeriodMessage);
      StayOn(left, field, exitCode);
      return;
    }
    StatusMessage("");
  }
  if (left == f.path && !helpKey && !CheckImportPath(pos, values, types, trap)) {
    StayOn(left, field, exitCode);
    return;
  }
  // After a missing file the cursor was sent to the radios with Create New chosen. Clearing the
  // name now would lose the very name the user may want to create.
  if (!H().notFound && !helpKey) ClearNameAfterRadios(left, pos, values, types);
  bool nameField = left == f.file || left == f.formatName || left == f.mapName;
  bool fromList = false;
  if (nameField && key == kCodeF6) {
    int16_t target = left;
    int16_t listKey = SelectFile(target, kMainScreen, pos, values, types);
    // The list had no entries and SelectFile has already told the user; target is the field it
    // wants the cursor on, such as the path.
    if (listKey == kNoFileList) {
      StayOn(target, field, exitCode);
      return;
    }
    fromList = true;
    // The key that ended the list takes the place of F6, so the checks below treat the field as if
    // it had been left with that key.
    key = exitCode = listKey;
    // Shift+Tab and Esc lead back one field, other keys lead on.
    field = static_cast<int16_t>(key == kCodeShiftTab || key == kCodeEsc ? left - 1 : left + 1);
  }
  // Read after the list, which may have put a name into the field.
  bool named = !RTrimAll(At(values, left)).empty();
  if ((left == f.mapName || left == f.formatName) && named && key != kCodeEsc && !helpKey &&
      key != kCodeF6) {
    if (left == f.mapName)
      CheckMapName(left, key, field, exitCode, values);
    else
      CheckFormatName(left, field, exitCode, values);
  }
  // Esc closed the list only. Passed on, it would count as cancelling the whole options screen.
  if (fromList && key == kCodeEsc) exitCode = 0;
  // A description belongs to its name and goes when the name is emptied.
  if (!named && left == f.mapName) At(values, f.mapDesc).clear();
  if (!named && left == f.formatName) At(values, f.formatDesc).clear();
  ShowFormFields(pos, values, types);
  if (helpKey) {
    if (Kind() == kKindAccounts) Help(GreatPlains(values) ? "IMCGP" : "IMCOA");
    if (Kind() == kKindAdjustingEntries) Help("IMAJE");
    if (Kind() == kKindMap) Help("IMMAP");
  }
}

// ---- Screen FORMAT ----------------------------------------------------------------------------

void FormatFieldEnd(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t& exitCode,
                    int16_t& field) {
  int16_t key = exitCode;
  // The function key codes follow each other, so F9 is F1 plus 8.
  if (key == kCodeF1 + 8) {  // F9 View File
    ViewImportFile(field, pos, values, types);
    // The same variable can be target and result, because StayOn takes the target by value.
    StayOn(field, field, exitCode);
    ShowFormFields(pos, values, types);
    return;
  }
  if (key == kCodeF1) {
    Help(Grid().fixed ? "IMFM1" : "IMFM2");
    return;
  }
  // Esc must get out even with a wrong position, and a hidden cell has nothing to check.
  if (key == kCodeEsc || Has(At(types, field), 'X')) return;
  int column = GridColumnOf(field);
  if (!IsBegColumn(column) && !IsEndColumn(column)) return;
  // CheckPositions moves this copy back and the 1 added below balances it. A bad Beg cell 12 gives
  // 11 and then 12; a bad pair checked at End cell 13 gives 11 and then 12, its Beg cell. A
  // negative End position moves back by 1 only, so the cursor stays on the End cell.
  int16_t checked = field;
  int16_t mode = IsBegColumn(column) ? kCheckBeg : kCheckEnd;
  // A failed check keeps the user at the pair (the Beg cell) whatever the key was, so that a
  // wrong position never leaves the cell with F5.
  if (CheckPositions(mode, checked, values, pos, 1) != 0) StayOn(checked + 1, field, exitCode);
  // Also shows the field length that the check has just worked out.
  ShowFormFields(pos, values, types);
}

// The pick list's entry for a found file.
std::string ListCode(const std::string& fileName, bool wholeName) {
  if (wholeName) return fileName;
  size_t dot = fileName.find('.');
  std::string name = fileName.substr(0, dot);
  // Drops the two-letter prefix that MakeFileName adds: "KVABCDEF.SPC" is listed as "ABCDEF". A
  // name with nothing after the prefix gives an empty code, which SelectFile leaves out.
  return name.size() > 2 ? name.substr(2, 6) : "";
}

int16_t ListOp(int16_t op, int16_t& list, std::string& code) {
  std::string mark, desc;
  // The page size is passed only when the list is opened; the other operations get 0.
  int16_t ele = op == kListOpenSorted ? kListPageSize : 0;
  return SetCodeList(op, code, mark, desc, ele, list);
}

}  // namespace

// ---- The hooks
// -----------------------------------------------------------------------------------

void ScreenBegin(const std::string& title, FormPositions&, FormTexts& values, FormTexts&, int16_t&,
                 int16_t&, int16_t&) {
  if (title != kMainScreen) return;
  // The form starts with its own key labels (no List) and no field behind it.
  H().listLabel = false;
  H().previousField = 0;
  DrawFrames();
  // Needed when the screen is shown again with the choice still set, since no change of radio
  // would then redraw these texts.
  if (GreatPlains(values)) ShowGreatPlainsTexts();
}

void FieldBegin(const std::string& title, FormPositions&, FormTexts& values, FormTexts&, int16_t&,
                int16_t& field, int16_t&) {
  if (title != kMainScreen) return;
  const OptionsFields& f = MainFields();
  HookState& h = H();
  bool forward = field >= h.previousField;
  // The map name is stepped over in the direction of travel: as field 12 it becomes 13 going
  // forward and 11 going back. Stepping forward both ways would keep the user from getting back
  // past it.
  if (field == f.mapName && Kind() == kKindAccounts && !Checked(values, f.mapYkcs))
    field = static_cast<int16_t>(field + (forward ? 1 : -1));
  // Worked out after the skip, so that the labels suit the field really entered. The format name
  // offers a list only when an existing format is to be opened.
  bool list = field == f.file || field == f.mapName ||
              (field == f.formatName && Chosen(values, f.formatOpen));
  // The labels are redrawn only when List comes or goes, not at each field.
  if (list != h.listLabel) {
    SetFunctionKeys(list ? kMainListKeys : kMainKeys);
    ShowKeyLabels();
    h.listLabel = list;
  }
  h.previousField = field;
}

void FieldEnd(const std::string& title, FormPositions& pos, FormTexts& values, FormTexts& types,
              int16_t& exitCode, int16_t& field, int16_t&) {
  ErrorTrap trap(kModule, "(FieldEnd)");
  if (title == kMainScreen) MainFieldEnd(pos, values, types, exitCode, field, trap);
  if (title == kFormatScreen) FormatFieldEnd(pos, values, types, exitCode, field);
}

void ScreenAccept(const std::string& title, FormPositions& pos, FormTexts& values, FormTexts& types,
                  int16_t& exitCode, int16_t& field, int16_t&) {
  if (title == kMainScreen) {
    if (!GreatPlains(values)) return;
    // Checked again on accepting, because FieldEnd lets a wrong period pass when the field is left
    // with the help key.
    if (!ValidPeriod(At(values, MainFields().sameColumn))) {
      StatusMessage(kPeriodMessage);
      // This hook sets the wanted field itself, not the one before it as StayOn does.
      field = MainFields().sameColumn;
      exitCode = 0;
    } else {
      StatusMessage("");
    }
    return;
  }
  if (title != kFormatScreen) return;
  // Entry 0 of the lists is not a field, so the last cell number is one less than the size.
  int cells = static_cast<int>(types.size()) - 1;
  for (int cell = 1; cell <= cells; ++cell) {
    // Each pair is compared once, from its End cell; hidden cells are passed over.
    if (!IsEndColumn(GridColumnOf(cell)) || Has(types[static_cast<size_t>(cell)], 'X')) continue;
    int16_t at = static_cast<int16_t>(cell);
    if (CheckPositions(kCheckEnd, at, values, pos, 1) != 0) {
      // CheckPositions has moved the number back from the failing cell, and the form gets that
      // moved number.
      field = at;
      exitCode = 0;
      ShowFormFields(pos, values, types);
      return;
    }
  }
  ShowFormFields(pos, values, types);
}

// ---- Procedures
// ----------------------------------------------------------------------------------

int16_t SelectFile(int16_t& field, const std::string&, FormPositions& pos, FormTexts& values,
                   FormTexts& types) {
  const OptionsFields& f = MainFields();
  bool importFile = field == f.file, format = field == f.formatName;
  // Import files are looked for in the path the user typed, formats and maps in the shared data
  // directory under their own prefixes.
  std::string spec = importFile ? TrimAll(At(values, f.path))
                     : format   ? GetSharedDataPath() + "KV*.SPC"
                                : GetSharedDataPath() + "KN*.MAP";
  std::vector<dos::DirEntry> found;
  // The error number is not used: a failed search leaves nothing to list and ends in the messages
  // below.
  dos::FindFiles(importFile ? SearchMask(spec) : spec, 0, found);
  if (found.empty()) {
    std::string message;
    int16_t target = field;
    if (importFile) {
      message = "No files found in path " + spec + " |Re-enter path";
      target = f.path;
    } else if (format) {
      message = "No Format files found | Enter new format file name";
      // With no format to open, creating one is the choice left, so the radio is changed for the
      // user.
      ChooseRadio(values, f.formatCreate, f.formatOpen);
    } else if (Kind() == kKindMap) {
      message = "No Map files found";
    } else {
      message = "No Map files found |[X] Map YKCs is not a valid option ";
      // Without maps the box cannot stay checked. Once it is cleared, FieldBegin skips the map
      // name, and the cursor goes on to the next field.
      At(values, f.mapYkcs).clear();
      target = static_cast<int16_t>(field + 1);
    }
    // Redrawn before the message, so that the changed radio or box is visible behind it.
    ShowFormFields(pos, values, types);
    MessageBox(message);
    field = target;
    return kNoFileList;
  }
  int16_t list = 0;
  std::string code;
  // The list is opened, filled, flushed, used and then released; each step needs the list number
  // that the opening gives back.
  ListOp(kListOpenSorted, list, code);
  for (const dos::DirEntry& entry : found) {
    code = ListCode(entry.name, importFile);
    if (!code.empty()) ListOp(kListAppend, list, code);
  }
  ListOp(kListFlush, list, code);
  int width = pos[static_cast<size_t>(field)].width;
  int16_t window = 0;
  // The window is fitted to the field at the right edge: for a width of 12 the left column is 76 -
  // 12 = 64.
  WindowOp(window, 4, kListTop, kListBottom, kListRightEdge - width, 79, "Select");
  SelectSpec select;
  select.list = list;
  select.kind = 11;
  select.searchMode = 1;
  select.codeWidth = static_cast<int16_t>(width);
  FieldPos at = FormScreenPosition(pos[static_cast<size_t>(field)]);
  select.echoRow = at.row;
  select.echoColumn = at.column;
  select.rows = kListRows;
  select.top = kListTop;
  select.left = static_cast<int16_t>(kListRightEdge - width);
  select.help = "NOHLP";
  // Goes in as the field's present entry and comes back as the user's choice.
  code = RTrimAll(At(values, field));
  int16_t result = ChooseFromList(code, select, "", "", "");
  // A typed format or map name is filled on the left with "_" as the name fields fill it, so
  // that a short name names the file it pads to.
  if (result == kSelectFreeCode && !importFile && !TrimAll(code).empty())
    code = PadString(TrimAll(code), "_", "L", width);
  // Other results leave the field as it was. A typed "AB" in a name field six wide arrives here as
  // "____AB".
  if (result == kSelectAccepted || result == kSelectFreeCode) At(values, field) = RTrimAll(code);
  if (window != 0) WindowOp(window, 0, 0, 0, 0, 0, "");
  ListOp(kListRelease, list, code);
  ShowFormFields(pos, values, types);
  // The caller carries on with the key that ended the list.
  return select.lastKey;
}

// Returns 0 when the name agrees with the chosen radio, otherwise -1 after a message. When the
// file's existence contradicts the radio, field is moved to Create New and fullName is emptied;
// when no name was given, both stay as they are.
int16_t CheckFileName(std::string& fullName, int16_t& field, FormTexts& values) {
  const OptionsFields& f = MainFields();
  bool format = field == f.formatName;
  std::string kind = format ? "Format" : "Map";
  int16_t create = format ? f.formatCreate : f.mapCreate;
  int16_t open = format ? f.formatOpen : f.mapOpen;
  if (!fullName.empty()) {
    bool exists = FileMissing(fullName) == 0;
    if (Chosen(values, open) && !exists) {
      MessageBox(kind + " File not Found");
      // Only this case sets the flag, by which the callers keep the typed name and description.
      H().notFound = true;
    } else if (Chosen(values, create) && exists) {
      MessageBox(kind + " File Already Exists");
    } else {
      return 0;
    }
    // The cursor goes to Create New: in a choose-one group the cursor stands on the chosen
    // member, so Create New becomes the chosen radio.
    ChooseRadio(values, create, open);
    field = create;
    fullName.clear();
    return -1;
  }
  // The direct import works without a format file, so an empty name is no error there.
  if (format && GreatPlains(values)) return 0;
  MessageBox("A " + kind + " File name must be entered");
  return -1;
}

std::string MakeFileName(const std::string& name, int16_t field) {
  // The empty result is what CheckFileName takes as "no name entered"; a bare prefix and extension
  // would look like a real file name.
  if (RTrimAll(name).empty()) return "";
  bool map = field == MainFields().mapName;
  // These prefixes and extensions must match the masks in SelectFile. For "ABCDEF" the map is
  // KNABCDEF.MAP and the format KVABCDEF.SPC.
  return GetSharedDataPath() + (map ? "KN" : "KV") + RTrimAll(name) + (map ? ".MAP" : ".SPC");
}

void ParsePath(std::string& path, std::string& dir, std::string& file) {
  path = TrimAll(path);
  dir.clear();
  file.clear();
  // A bare name has no directory part. Past this test the path holds a colon or a backslash, so
  // back() is valid below.
  if (!Has(path, ':') && !Has(path, '\\')) {
    file = path;
    return;
  }
  // A drive alone is taken as its root: "D:" gives "D:\".
  if (path.back() == ':') {
    dir = path + "\\";
    return;
  }
  if (path.back() == '\\') {
    dir = path;
    return;
  }
  // Tested before the directory case, so that an existing "C:\DATA\GL.TXT" is split into
  // "C:\DATA\" and "GL.TXT".
  if (dos::FileExists(path)) {
    size_t cut = path.find_last_of("\\:");
    dir = path.substr(0, cut + 1);
    file = path.substr(cut + 1);
    return;
  }
  // A path without its last backslash is completed if files are found beneath it. If not, both
  // parts stay empty, which tells the caller to keep the text as typed.
  if (FileMissing(path + "\\*.*") == 0) dir = path + "\\";
}

void StatusMessage(const std::string& text) {
  // A blank text wipes the line without a beep, which is how the hooks remove an earlier message.
  if (RTrimAll(text).empty()) {
    Put(kStatusRow, kStatusColumn, kStatusWidth, 1, "");
    return;
  }
  con::Beep();
  Put(kStatusRow, kStatusColumn, kStatusWidth, 5, text);
}

void UpdateFieldLength(int row, FormTexts& values) {
  if (!Grid().fixed) return;
  auto pairLength = [&](int begColumn) {
    int beg = CellNumber(values, GridCell(row, begColumn));
    int end = CellNumber(values, GridCell(row, begColumn + 1));
    // A pair counts as empty when both cells are 0 or both are -99; taking the length of such a
    // pair would give 1.
    bool given =
        (beg != 0 || end != 0) && !(beg == kPositionNotApplicable && end == kPositionNotApplicable);
    // Both ends belong to the field, so 10 to 19 is 10 long. The absolute value keeps the length
    // positive when the pair is still the wrong way round.
    return given ? std::abs(end - beg) + 1 : 0;
  };
  // One length cell serves both years and shows the longer: 10 for the current year and 8 for the
  // prior one gives 10.
  int length = std::max(pairLength(kColCurrentBeg), pairLength(kColPriorBeg));
  values[static_cast<size_t>(GridCell(row, kColLength))] = CellText(length, 2);
}

int16_t CheckPositions(int16_t mode, int16_t& field, FormTexts& values, FormPositions&,
                       int16_t showMessages) {
  if (!Grid().fixed) return 0;
  // The cursor number is moved back even when messages are off, so that silent callers also learn
  // where the check failed.
  auto fail = [&](const char* message, int back) {
    if (showMessages) MessageBox(message);
    field = static_cast<int16_t>(field - back);
    return int16_t{-1};
  };
  int cell = field, row = GridRowOf(cell);
  int value = CellNumber(values, cell);
  // -99 is let through, as it marks a position that does not apply.
  if (value < 0 && value != kPositionNotApplicable)
    return fail("Position may not be less than 0", 1);
  int16_t result = 0;
  // When a Beg cell is left, its End cell may not be filled in yet, so the pair is compared only
  // from the End cell.
  if (mode == kCheckEnd) {
    int end = value, beg = CellNumber(values, cell - 1);
    // A pair with neither value above 0 holds no position and skips the comparisons.
    if (end > 0 || beg > 0) {
      if (end < beg)
        result = fail("Ending Position is less than Beginning Position", 2);
      else if (beg == 0)
        result = fail("Beginning Position may not be 0 when Ending position is not 0", 2);
      else if (end - beg + 1 > Grid().maxLength[static_cast<size_t>(row)])
        result = fail("Field length exceeds the Maximum", 2);
    }
  }
  // Also done after a failed pair, so the length shown matches what is in the cells; a negative
  // entry has returned before this.
  UpdateFieldLength(row, values);
  return result;
}

// Returns 0 to go ahead with the import, 1 to go back to the grid at field, and -1 to cancel. The
// summary appears only when the checks above it have not sent the user back.
int16_t ImportList(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t& field,
                   const FormTexts& prompts, int16_t showMessages, int16_t& window) {
  const FormatGrid& grid = Grid();
  bool map = Kind() == kKindMap;
  auto hidden = [&](int cell) { return Has(types[static_cast<size_t>(cell)], 'X'); };
  auto show = [&](const std::string& message) {
    if (showMessages) MessageBox(message);
  };
  if (grid.fixed) {
    for (int r = 1; r <= grid.rows; ++r) {
      for (int column : {kColCurrentEnd, kColPriorEnd}) {
        int cell = GridCell(r, column);
        // The map has no prior-year pair, so only its current one is checked.
        if ((map && column == kColPriorEnd) || hidden(cell)) continue;
        int16_t at = static_cast<int16_t>(cell);
        if (CheckPositions(kCheckEnd, at, values, pos, showMessages) != 0) {
          field = at;
          return 1;
        }
      }
    }
  }
  auto selected = [&](int row) {
    return TrimAll(values[static_cast<size_t>(GridCell(row, 1))]) == "X";
  };
  std::vector<std::string> chosen, defined;
  for (int r = 1; r <= grid.rows; ++r) {
    // The prompt of grid row 1 is entry 4 of the list.
    const std::string& prompt = prompts[static_cast<size_t>(r + 3)];
    // Filled up to 40 characters, because the marks below are set at positions 31 and 39 and must
    // fall inside the line.
    std::string line = PadString(prompt.substr(0, 40), " ", "R", 40);
    int current = CellNumber(values, GridCell(r, kColCurrentBeg));
    // A prior-year cell that the grid does not show holds no position.
    int priorCell = GridCell(r, kColPriorBeg);
    int prior = map || hidden(priorCell) ? 0 : CellNumber(values, priorCell);
    if (selected(r)) {
      if (current == 0 && prior == 0) {
        show("Error: '" + RTrimAll(prompt.substr(1, 25)) +
             "'|Field selected with no positions entered");
        field = static_cast<int16_t>(GridCell(r, kColSelect));
        return 1;
      }
      // The two marks tell which year has positions; a prior position of -99 counts as none.
      if (current != 0) line[31] = 'X';
      if (prior != 0 && prior != kPositionNotApplicable) line[39] = 'X';
      chosen.push_back(line);
    } else if (current > 0 || prior > 0) {
      // Positions entered for a row that is not selected are listed apart, so that the user can
      // notice a forgotten selection.
      defined.push_back(line);
    }
  }
  if (Kind() == kKindAdjustingEntries) {
    bool same = FieldText(SetupState().options, OptionsRec::SameColumn)[0] == kOptionChecked;
    // A slot that has no row on the grid counts as not selected.
    auto slotSelected = [&](int slot) {
      int r = RowOfSlot(slot);
      return r != 0 && selected(r);
    };
    auto anySelected = [&](std::initializer_list<int> slots) {
      return std::any_of(slots.begin(), slots.end(), slotSelected);
    };
    auto selectCell = [&](int slot) { return static_cast<int16_t>(GridCell(RowOfSlot(slot), 1)); };
    // Slots 6, 9 and 11 depend on the account in slot 5, so selecting one of them calls for slot 5
    // too.
    bool accountSide = anySelected({5, 6, 9, 11});
    // Slots 8, 10 and 12 depend on slot 7 in the same way, but only while debits and credits have
    // separate columns.
    bool creditSide = !same && anySelected({7, 8, 10, 12});
    if (accountSide && !slotSelected(5)) {
      show("'Account # / YKC' must be Selected");
      field = selectCell(5);
      return 1;
    }
    if (creditSide && !slotSelected(7)) {
      show("'Credit Account # / YKC' must be Selected");
      field = selectCell(7);
      return 1;
    }
    if (!accountSide) {
      if (!same && !creditSide)
        show("Either the 'Debit or Credit Account# / YKC' must be Selected");
      else
        show("'Account # / YKC' must be Selected");
    }
    auto withEntryType = [&](int atSlot) {
      // Both selected or both left out is fine; one without the other is not.
      if (slotSelected(3) == slotSelected(atSlot)) return true;
      show("'A/T Code' and 'Entry Type (B,T,M,R)' fields must be selected together");
      // The cursor goes to the one of the two that is still missing.
      field = selectCell(slotSelected(3) ? atSlot : 3);
      return false;
    };
    if ((accountSide || same) && !withEntryType(6)) return 1;
    if (creditSide && !withEntryType(8)) return 1;
  }
  // The caller's window is closed before the summary is drawn.
  if (window != 0) WindowOp(window, 0, 0, 0, 0, 0, "");
  // A "|" ends a line in the dialog's text.
  std::string text =
      map ? "FIELDS SELECTED FOR IMPORT||" : "FIELDS SELECTED FOR IMPORT    CURRENT   PRIOR||";
  for (const std::string& line : chosen) text += line + "|";
  if (!defined.empty()) {
    text += "||FIELDS DEFINED BUT NOT SELECTED              ||";
    for (const std::string& line : defined) text += line + "|";
  }
  // Three selected fields alone need 6 + 3 = 9 rows, so the box covers rows 4 to 12. Two more that
  // are defined but not selected add their own lines and 4 rows for the second heading, giving 15.
  int rows = 6 + static_cast<int>(chosen.size() + defined.size()) + (defined.empty() ? 0 : 4);
  int16_t top = 4;
  // A long summary moves up so that it stays above the message line.
  if (top + rows - 1 > ScreenRows() - 1)
    top = static_cast<int16_t>(std::max(1, ScreenRows() - rows));
  // On a screen of 25 rows, a box of 23 rows starts at 25 - 23 = 2 and ends at row 24.
  int16_t bottom = static_cast<int16_t>(top + rows - 1), left = 15, right = 65;
  DialogStyle style;
  style.colour = 4;
  style.helpId = "IMDLG";
  int16_t button = DialogBox(text, style, top, bottom, left, right, "Import", "Modify", "Cancel");
  field = 1;
  if (button == 1) return 0;
  if (button == 2) return 1;
  // A result other than the first two buttons counts as cancelling.
  return -1;
}
