// The client file view of the format screen: loading the client file, entering and leaving the
// view, the keys of the view with the marking of positions, the grid cells shown from the view,
// and the saved screen areas of the grid and the view.
#include "importsetup/KVIMMARK.h"

#include <algorithm>

#include "importsetup/KVIMEDIT.h"
#include "importsetup/KVIMFORM.h"
#include "importsetup/KVIMMAIN.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "library/machine/ZHDIRKEY.h"
#include "library/machine/ZHDIRVID.h"
#include "library/machine/ZHVIDEO.h"
#include "platform/console/codepage.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"KVIMMARK"};

constexpr int kViewBottom = 23, kViewRight = 80;
constexpr int kHelpRow = 24;
constexpr int kHighlightColour = 1, kNormalColour = 2;
constexpr int kCellHighlight = 3, kCellNormal = 2, kCellProtected = 7;
constexpr const char* kViewKeys = "Help,,,,,,,,Format File";
constexpr const char* kGridKeys = "Help,,,,Accept,,,,View File";
constexpr const char* kBlankLine = "          ";
constexpr int16_t kKeyF5 = 63, kKeyF9 = 67, kKeyEsc = 27, kKeyEnter = 13, kKeyTab = 9,
                  kKeyCtrlEnter = 10, kKeyShiftTab = 15, kKeyDel = 83;

// PrintPosFields modes.
enum PosMode : int16_t {
  kShowHighlighted = 1,
  kShowNormal = 2,
  kStartMarking = 3,
  kShowLength = 4,
  kKeepShown = 5,
  kShowRemembered = 6,
};

struct SavedArea {
  int top = 0, left = 0, bottom = 0, right = 0;
  std::string buffer;
};

struct ViewState {
  std::vector<std::string> lines;
  bool linesMade = false;
  int16_t window = 0;  // the view's window slot; 0 = closed
  SavedArea format, edit;
  int16_t editTop = 0;
  // The grid the view works on.
  FormPositions* pos = nullptr;
  FormTexts* values = nullptr;
  FormTexts* types = nullptr;
  // Per viewing.
  int16_t cell = 0;
  bool begCell = false;
  bool marking = false;
  int anchor = 0;  // the text column marking started on (the Beg shown)
  int length = 0;
  bool commaTaken = false;  // a field number was taken and waits for Enter
  int commaRow = 0, commaLeft = 0, commaRight = 0;
  int16_t lastKey = 0;
  int highlight = 0, normal = 0;
  // The row's cells before the marking (PrintPosFields 3) and each year's length then.
  std::string remembered[kGridColumns + 1];
  int rememberedLength[2] = {0, 0};
};

ViewState& V() {
  static ViewState state;
  return state;
}

int Attribute(int colour) {
  ColourEntry c = Colour(colour);
  return direct::ColourAttribute(c.foreground, c.background);
}

std::string& CellValue(int cell) {
  return (*V().values)[static_cast<size_t>(cell)];
}
const std::string& CellType(int cell) {
  return (*V().types)[static_cast<size_t>(cell)];
}
int CellCount() {
  return static_cast<int>(V().types->size()) - 1;
}

void DrawCell(int cell, int colour) {
  const FieldPos& p = (*V().pos)[static_cast<size_t>(cell)];
  if (CellType(cell).find('X') != std::string::npos) return;
  FieldPos at = FormScreenPosition(p);
  PutField(at.row, at.column, p.width, colour, kFieldWrite, CellType(cell), CellValue(cell));
}

void DrawCellNormal(int cell) {
  DrawCell(cell, CellType(cell).find('P') != std::string::npos ? kCellProtected : kCellNormal);
}

void SetCell(int cell, int value) {
  const FieldPos& p = (*V().pos)[static_cast<size_t>(cell)];
  CellValue(cell) = CellText(value, p.width);
}

int PairLength(int begCell) {
  int beg = CellNumber(*V().values, begCell), end = CellNumber(*V().values, begCell + 1);
  return beg > 0 && end >= beg ? end - beg + 1 : 0;
}

// The grid cells shown from the view (the current cell field is a Beg or Position cell for
// modes 3 to 6).
void PrintPosFields(int16_t mode, int16_t field, int text) {
  ViewState& v = V();
  bool fixed = Grid().fixed;
  int row = GridRowOf(field);
  int first = GridCell(row, kColCurrentBeg);
  int lengthCell = GridCell(row, kColLength);
  bool current = GridColumnOf(field) == kColCurrentBeg;
  switch (mode) {
    case kShowHighlighted:
      DrawCell(field, kCellHighlight);
      return;
    case kShowNormal:
      DrawCellNormal(field);
      return;
    case kStartMarking:
      for (int k = kColCurrentBeg; k <= kColLength; ++k)
        v.remembered[k] = CellValue(GridCell(row, k));
      v.rememberedLength[0] = PairLength(first);
      v.rememberedLength[1] = PairLength(GridCell(row, kColPriorBeg));
      SetCell(field, text);
      if (fixed) {
        SetCell(field + 1, text);
        SetCell(lengthCell, 1);
      }
      break;
    case kShowLength:
      SetCell(field + 1, CellNumber(*v.values, field) + text);
      SetCell(lengthCell, text + 1);
      break;
    case kKeepShown:
      if (fixed)
        SetCell(lengthCell, std::max(PairLength(field), v.rememberedLength[current ? 1 : 0]));
      v.rememberedLength[0] = v.rememberedLength[1] = 0;
      break;
    case kShowRemembered:
      for (int k = kColCurrentBeg; k <= kColLength; ++k)
        CellValue(GridCell(row, k)) = v.remembered[k];
      break;
    default:
      return;
  }
  for (int k = kColCurrentBeg; k <= kColLength; ++k) DrawCellNormal(GridCell(row, k));
  DrawCell(field, kCellHighlight);
}

void ShowHelpLine() {
  std::string line = Grid().fixed
                         ? std::string(" SHIFT") + '\x1A' +
                               "=Mark Block   ENTER=End Block   TAB=Next field in Format Window"
                         : " CTRL+ENTER=Mark Position   ENTER=Enter Position   TAB=Next Field in "
                           "Format Window";
  PutField(kHelpRow, 1, 80, 1, kFieldWrite, "", line);
}

// Ends a marking that was not entered: the row's cells as they were.
void ResetMarking() {
  ViewState& v = V();
  if (v.marking) PrintPosFields(kShowRemembered, v.cell, 0);
  v.marking = false;
  v.length = 0;
}

void SetCurrentCell(int16_t cell) {
  ViewState& v = V();
  v.cell = cell;
  v.begCell = IsBegColumn(GridColumnOf(cell));
  PrintPosFields(kShowHighlighted, cell, 0);
}

// Tab and Shift+Tab: the next position cell (hidden, display-only and select cells are passed).
void MoveToPositionCell(bool forward) {
  ViewState& v = V();
  int n = CellCount();
  PrintPosFields(kShowNormal, v.cell, 0);
  int cell = v.cell;
  for (int i = 0; i < n; ++i) {
    cell = forward ? (cell >= n ? 1 : cell + 1) : (cell <= 1 ? n : cell - 1);
    const std::string& type = CellType(cell);
    bool skipped = type.find('X') != std::string::npos || type.find('P') != std::string::npos ||
                   (*v.pos)[static_cast<size_t>(cell)].width == 1;
    if (!skipped) break;
  }
  SetCurrentCell(static_cast<int16_t>(cell));
}

void EnterMarkedPositions() {
  ViewState& v = V();
  PrintPosFields(kKeepShown, v.cell, 0);
  int select = GridCell(GridRowOf(v.cell), kColSelect);
  CellValue(select) = "X";
  DrawCellNormal(select);
  PrintPosFields(kShowNormal, v.cell, 0);
  int n = CellCount(), cell = v.cell;
  for (int i = 0; i < n; ++i) {
    cell = cell >= n ? 2 : cell + 1;
    if (CellType(cell) == "N" && IsBegColumn(GridColumnOf(cell))) break;
  }
  SetCurrentCell(static_cast<int16_t>(cell));
}

int LineLength(const EditRecord& r) {
  const std::vector<std::string>& lines = V().lines;
  int line = r.CursorLine;
  return line >= 1 && line <= static_cast<int>(lines.size())
             ? static_cast<int>(lines[static_cast<size_t>(line - 1)].size())
             : 0;
}

// Ctrl+Enter on a Position cell: the field number of the cursor's field, its columns highlighted.
void TakeCommaField(const EditRecord& r) {
  ViewState& v = V();
  int line = r.CursorLine;
  std::string text = line >= 1 && line <= static_cast<int>(v.lines.size())
                         ? v.lines[static_cast<size_t>(line - 1)]
                         : "";
  int start = 0, end = 0;
  int n = CommaFieldNumber(text, r.CursorCol, start, end);
  PrintPosFields(kStartMarking, v.cell, n);
  v.commaRow = r.TopRow + r.CursorLine - r.FirstLine;
  v.commaLeft = std::max<int>(start - r.FirstCol + r.LeftCol, r.LeftCol);
  v.commaRight = std::min(end - r.FirstCol + r.LeftCol, 79);
  if (v.commaLeft <= v.commaRight)
    ColorScreenRect(v.commaRow, v.commaLeft, v.commaRow, v.commaRight, v.highlight);
  v.commaTaken = true;
}

void DropCommaHighlight() {
  ViewState& v = V();
  if (v.commaLeft <= v.commaRight)
    ColorScreenRect(v.commaRow, v.commaLeft, v.commaRow, v.commaRight, v.normal);
  v.commaTaken = false;
}

struct ViewKey {
  bool extended;
  int code;
  bool shift;
};

bool IsArrow(const ViewKey& k) {
  return k.extended &&
         (k.code == kCodeLeft || k.code == kCodeRight || k.code == kCodeUp || k.code == kCodeDown);
}
bool IsTabKey(const ViewKey& k) {
  return (!k.extended && k.code == kKeyTab) || (k.extended && k.code == kKeyShiftTab);
}

// The keys of a fixed-column file; true when the key was consumed here.
bool FixedKey(const ViewKey& k, EditRecord& r, bool& done) {
  ViewState& v = V();
  bool shiftRight = k.extended && k.code == kCodeRight;
  bool shiftLeft = k.extended && k.code == kCodeLeft;
  bool shiftTab = k.extended && k.code == kKeyShiftTab;
  if (k.shift && !shiftTab && !shiftRight && !(shiftLeft && v.marking)) {
    ResetMarking();
    done = false;
    return true;
  }
  if (r.BlockShown == 0) return false;
  if (k.shift && (shiftRight || shiftLeft) && v.begCell) {
    if (!v.marking) {
      PrintPosFields(kStartMarking, v.cell, r.CursorCol);
      v.marking = true;
      v.anchor = r.CursorCol;
      v.length = 1;
      return false;
    }
    // The window may take two steps for one key (a second one waiting), so the length shown
    // follows its cursor (SyncMarkedLength) rather than the keys counted here.
    int max = Grid().maxLength[static_cast<size_t>(GridRowOf(v.cell))];
    if (shiftRight && r.CursorCol - v.anchor >= max) {
      MessageBox("Maximum field length");
      ShowHelpLine();
      return true;  // the block stays at the maximum too
    }
    return shiftLeft && r.CursorCol <= v.anchor;  // no block left of the Beg column
  }
  if (!k.extended && k.code == kKeyEnter && v.begCell && v.marking) {
    EnterMarkedPositions();
    v.marking = false;
    v.length = 0;
    return true;
  }
  if (IsTabKey(k)) return false;
  if (k.shift && !v.begCell) {
    ResetMarking();
    MessageBox(
        "Blocking is only allowed when a 'Beg' field is highlighted ||Use the TAB key or the "
        "SHIFT+TAB keys| to move to a 'Beg' field in the Format File Window");
    ShowHelpLine();
    return true;
  }
  if (v.marking) {
    ResetMarking();
    done = false;  // a key that ends the marking does nothing else, Esc included
    return true;
  }
  return false;
}

// While marking: the End and the Field Length of the block the window shows (anchor to the
// column left of the cursor, at least one column, at most the row's maximum).
void SyncMarkedLength(const EditRecord& r) {
  ViewState& v = V();
  if (!v.marking) return;
  int max = Grid().maxLength[static_cast<size_t>(GridRowOf(v.cell))];
  int length = std::clamp(r.CursorCol - v.anchor, 1, std::max(max, 1));
  if (length == v.length) return;
  v.length = length;
  PrintPosFields(kShowLength, v.cell, length - 1);
}

// The keys of a comma-delimited file; true when the key was consumed here.
bool CommaKey(const ViewKey& k, EditRecord& r, bool& done) {
  ViewState& v = V();
  if (v.commaTaken) {
    if (!k.extended && k.code == kKeyEnter)
      EnterMarkedPositions();
    else
      PrintPosFields(kShowRemembered, v.cell, 0);
    DropCommaHighlight();
    done = false;
    return true;
  }
  if (!k.extended && k.code == kKeyCtrlEnter) {
    if (v.begCell) {
      TakeCommaField(r);
    } else {
      MessageBox(
          "Blocking is only allowed when a 'Position' field is highlighted|Use the TAB key to "
          "move to a 'Position' field in the Format File Window");
      ShowHelpLine();
    }
    return true;
  }
  if (k.shift && IsArrow(k)) {
    r.BlockShown = 0;
    done = false;
    return true;
  }
  return false;
}

// One key the window handed back: consumed here (key emptied) or left for the window.
void HandleViewKey(std::string& key, EditRecord& r, bool& done) {
  ViewState& v = V();
  ViewKey k{key.size() >= 2 && key[0] == '\0', static_cast<uint8_t>(key.back()),
            direct::ShiftPressed() != 0};
  if (k.extended && k.code == 1) k = {false, kKeyEsc, k.shift};  // a key the block logic took
  // Function keys are extended keys: a typed "?" or "C" is no F5 or F9.
  if ((!k.extended && k.code == kKeyEsc) ||
      (k.extended && (k.code == kKeyF5 || k.code == kKeyF9))) {
    done = true;
    v.lastKey = static_cast<int16_t>(k.code);
  }
  if (k.extended && k.code == kCodeRight && r.CursorCol > LineLength(r)) {
    key.clear();
    return;
  }
  bool consumed = Grid().fixed ? FixedKey(k, r, done) : CommaKey(k, r, done);
  if (!consumed && IsTabKey(k)) {
    MoveToPositionCell(!k.extended);
    consumed = true;
  }
  if (!consumed &&
      ((!k.extended && k.code != kKeyCtrlEnter) || (k.extended && k.code == kKeyDel))) {
    ResetMarking();
    consumed = true;
  }
  if (consumed || done) key.clear();
}

void SaveArea(SavedArea& area) {
  SaveScreenRect(area.top, area.left, area.bottom, area.right, area.buffer);
}
void RestoreArea(const SavedArea& area) {
  if (!area.buffer.empty()) RestoreScreenRect(area.top, area.left, area.buffer);
}

// A fresh start of the window over the view's area, with the client file padded to its rows.
void StartView(EditRecord& r) {
  ViewState& v = V();
  const ImportOptions& o = SetupState().options;
  int16_t top = 0;
  SwitchWindow(kViewTopRow, top, 0, 0, 0, "EDIT");
  WindowOp(v.window, kNormalColour, top, kViewBottom, 1, kViewRight,
           RTrimAll(FieldText(o, OptionsRec::ImportFile)));
  EditRecord fresh;
  fresh.InsertMode = r.InsertMode;
  r = fresh;
  r.TextColour = static_cast<int16_t>(Attribute(kNormalColour));
  r.WrapMargin = 0;
  int row = top + 1, column = 1;
  if (Grid().fixed) {
    r.FrameOn = 1;
    r.Width = 80;
    r.Rows = static_cast<int16_t>(kViewBottom - top - 2);
  } else {
    r.FrameOn = 0;
    r.Width = 78;
    r.Rows = static_cast<int16_t>(kViewBottom - top - 1);
    column = 2;
  }
  while (static_cast<int>(v.lines.size()) < r.Rows) v.lines.emplace_back(kBlankLine);
  con::SetCursorPosition(con::ActivePage(), row - 1, column - 1);
}

}  // namespace

int16_t ShowFormatKeys(int16_t mode, std::vector<std::string>& lines, std::string&) {
  ViewState& v = V();
  ImportSetupState& s = SetupState();
  if (mode == kEnterView) {
    if (s.editAction == kEditStart) {
      if (int16_t status = LoadImportFile(lines)) return status;
    }
    SetFunctionKeys(kViewKeys);
    ShowKeyLabels();
    ShowHelpLine();
    SaveArea(v.format);  // the grid as it stands now, for the way back
    if (s.editAction == kEditStart)
      StartView(s.editRecord);
    else
      RestoreArea(v.edit);
    return 0;
  }
  if (mode == kLeaveView) {
    con::SetCursorVisible(false);
    PutField(kHelpRow, 1, 80, 1, kFieldWrite, "", "");
    if (v.lastKey == kKeyF9) {
      int16_t row = 0;
      SwitchWindow(kSaveArea, row, 0, 0, 0, "EDIT");
      SwitchWindow(kRestoreArea, row, 0, 0, 0, "FORMAT");
      if (v.pos) ShowFormFields(*v.pos, *v.values, *v.types);
    } else {
      CloseImportView();
    }
    SetFunctionKeys(kGridKeys);
    ShowKeyLabels();
    return 0;
  }
  if (mode == kViewHelpLine) {
    SetFunctionKeys(kViewKeys);
    ShowKeyLabels();
    ShowHelpLine();
  }
  return 0;
}

int16_t LoadImportFile(std::vector<std::string>& lines) {
  ErrorTrap trap(kModule, "/LoadImportFile%");
  const ImportOptions& o = SetupState().options;
  std::string name = RTrimAll(FieldText(o, OptionsRec::ImportPath)) +
                     RTrimAll(FieldText(o, OptionsRec::ImportFile));
  int number = dos::FreeFile();
  int err = number == 0 ? dos::kTooManyFiles : dos::Open(number, name, dos::kModeInput);
  if (err != 0) return static_cast<int16_t>(trap.Trap(err));
  // The text as the import engine reads it: characters of the suite's code page.
  con::TextCodePage codePage = con::ClientFileCodePage(name);
  lines.clear();
  lines.reserve(kViewMaxLines + 1);
  long total = 0;
  while (!dos::AtEnd(number)) {
    if (static_cast<int>(lines.size()) >= kViewMaxLines) {
      lines.emplace_back(kViewNotice);
      break;
    }
    std::string line;
    int got = dos::ReadLine(number, line);
    if (got == dos::kInputPastEnd) break;
    if (got != 0) {
      trap.Trap(got);
      MessageBox("Cannot access Import File: " + name);
      break;
    }
    lines.push_back(con::ToCp437(line, codePage));
    total += static_cast<long>(lines.back().size());
    if (total > kViewMaxBytes) {
      lines.emplace_back(kViewNotice);
      break;
    }
  }
  dos::Close(number);
  SetupState().editRecord.TextChanged = 0;
  return 0;
}

int CommaFieldNumber(const std::string& line, int column, int& start, int& end) {
  bool quoted = false;
  int count = 0;
  start = 1;
  end = static_cast<int>(line.size());
  for (int i = 1; i <= static_cast<int>(line.size()); ++i) {
    char c = line[static_cast<size_t>(i - 1)];
    if (c == '"') quoted = !quoted;
    if (c != ',' || quoted) continue;
    if (i <= column) {
      start = i + 1;
      ++count;
    } else {
      end = i - 1;
      break;
    }
  }
  return count + 1;
}

int16_t ViewImportFile(int16_t& field, FormPositions& pos, FormTexts& values, FormTexts& types) {
  ViewState& v = V();
  ImportSetupState& s = SetupState();
  v.pos = &pos;
  v.values = &values;
  v.types = &types;
  if (!v.linesMade) {
    v.lines.reserve(kViewMaxLines + 1);
    v.linesMade = true;
  }
  v.highlight = Attribute(kHighlightColour);
  v.normal = Attribute(kNormalColour);
  SetCurrentCell(field);
  std::string key;
  if (ShowFormatKeys(kEnterView, v.lines, key) != 0) {
    MessageBox("Unable to read Import File");
    PrintPosFields(kShowNormal, v.cell, 0);
    return kKeyEsc;
  }
  v.marking = false;
  v.length = 0;
  v.commaTaken = false;
  v.lastKey = 0;
  EditRecord& r = s.editRecord;
  bool done = false;
  while (!done) {
    EditWindow(v.lines, key, s.editAction, r);
    if (r.TextChanged != 0) {
      // A block operation changed the text: the view ends and shows the file afresh next time.
      v.lastKey = kKeyEsc;
      break;
    }
    if (Grid().fixed) SyncMarkedLength(r);
    if (key.empty()) {
      con::Idle();
      continue;
    }
    HandleViewKey(key, r, done);
  }
  if (v.commaTaken) DropCommaHighlight();
  ResetMarking();
  PrintPosFields(kShowNormal, v.cell, 0);
  ShowFormatKeys(kLeaveView, v.lines, key);
  field = v.cell;
  return v.lastKey;
}

bool ImportViewOpen() {
  return V().window != 0;
}

void CloseImportView() {
  ViewState& v = V();
  if (v.window != 0) WindowOp(v.window, 0, 0, 0, 0, 0, "");
  SetupState().editAction = kEditStart;
}

void SwitchWindow(int16_t operation, int16_t& row1, int16_t col1, int16_t row2, int16_t col2,
                  const std::string& name) {
  ViewState& v = V();
  bool format = name == "FORMAT";
  SavedArea& area = format ? v.format : v.edit;
  if (operation == kSaveArea) {
    if (format) {
      // The grid's window with its shadow on the right; the shadow row below it lies on the
      // view's ruler, which stays the view's.
      area.top = row1;
      area.left = col1;
      area.bottom = row2;
      area.right = std::min(col2 + 2, 80);
      v.editTop = row2;
    } else {
      area.top = v.editTop;
      area.left = 1;
      area.bottom = kViewBottom;
      area.right = kViewRight;
    }
    SaveArea(area);
  } else if (operation == kRestoreArea) {
    RestoreArea(area);
  } else if (operation == kViewTopRow) {
    row1 = v.editTop;
  }
}
