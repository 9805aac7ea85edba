// The import format screen: the grid of the kind and layout, the slot's reading and writing, the
// grid transfer, the data-type check of an existing format and the screen's loop with its summary.
#include "importsetup/KVIMFORM.h"

#include <algorithm>
#include <cstdlib>

#include "importsetup/KVIMMAIN.h"
#include "importsetup/KVIMMARK.h"
#include "importsetup/KVIMOPTS.h"
#include "importsetup/KVIMSCRN.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIWIND.h"
#include "platform/console/console.h"

namespace {

// Rebuilds the grid from the options at every showing, then moves field positions between the
// format record and the grid's cells around user input. The grid description and the form lists
// are two shared statics: BuildGrid must fill them before a transfer, the check or the input loop
// uses them. ReadWriteFormat works as a pair of calls, the first opening and reading, the second
// optionally writing and closing, and the file number tells which one is due. FormatScreen shows
// either the summary or the grid first, and whichever way the screen ends, it closes a file still
// open.
constexpr ErrorModule kModule{"KVIMFORM"};

// The form covers columns 6 to 74 (6 + 69 - 1), so it lies just inside the window's side columns 5
// and 75; change these values together.
constexpr int kGridLeft = 6, kGridWidth = 69, kGridColour = 4;
constexpr int kWindowLeft = 5, kWindowRight = 75;
constexpr int kPromptLength = 67, kCommaMapPromptLength = 62;
constexpr int kRuleLength = 69;
constexpr char kRuleCharacter = '\xC4';
constexpr const char* kGridKeys = "Help,,,,Accept,,,,View File";
constexpr const char* kSelectChoices = "X ";

// A field slot of a kind: its name, the name it takes when debits and credits share a column,
// and its maximum length (the other one with a map, for the chart's YKC row).
struct SlotSpec {
  const char* name;
  // nullptr means the field keeps its ordinary name even when debits and credits share a column.
  const char* sameColumnName;
  int maxLength;
  int maxWithMap;
};
// A field's slot number is its place in the table counted from 1, and that number also selects its
// cells in the format record. Reordering the entries would therefore change the meaning of stored
// formats and of the exclusion lists in BuildRows.
const SlotSpec kAccountSlots[] = {
    {"Account Number", nullptr, 15, 15},
    {"Account Description", nullptr, 35, 35},
    {"YKC or Translate Key", nullptr, 5, 15},
    {"Debit Account Balance", "Account Balance", 20, 20},
    {"Credit Account Balance", nullptr, 20, 20},
    {"Debit Bal. Adjustment", "Balance Adjustment", 20, 20},
    {"Credit Bal. Adjustment", nullptr, 20, 20},
    {"Alt Codes", nullptr, 3, 3},
};
const SlotSpec kEntrySlots[] = {
    {"Reference Number", nullptr, 6, 6},
    {"Entry Description", nullptr, 35, 35},
    {"Entry Type (B,T,M,R)", nullptr, 1, 1},
    {"Passed Code (X)", nullptr, 1, 1},
    {"Debit Account # / YKC", "Account # / YKC", 15, 15},
    {"Debit A/T Code", "A/T Code", 1, 1},
    {"Credit Account # / YKC", nullptr, 15, 15},
    {"Credit A/T Code", nullptr, 1, 1},
    {"Debit Amount", "Adjustment Amount", 20, 20},
    {"Credit Amount", nullptr, 20, 20},
    {"Debit Alt Code", "Alt Code", 3, 3},
    {"Credit Alt Code", nullptr, 3, 3},
};
const SlotSpec kMapSlots[] = {
    {"Translate Key", nullptr, 15, 15},
    {"YKC Code", nullptr, 5, 5},
    {"Alt Code", nullptr, 3, 3},
};

// A grid column: form column, width and type; column 0 = hidden.
struct ColumnSpec {
  int16_t column, width;
  const char* type;
};
using LayoutColumns = ColumnSpec[kGridColumns];
const LayoutColumns kFixedColumns = {{26, 1, "E"}, {33, 3, "N"}, {39, 3, "N"},
                                     {46, 3, "N"}, {52, 3, "N"}, {59, 2, "NP"}};
// With comma-delimited data a field has one position number instead of a start and an end, so the
// Beg cells hold it, and the End and Length cells are hidden.
const LayoutColumns kCommaColumns = {{26, 1, "E"}, {37, 3, "N"}, {0, 3, "X"},
                                     {53, 3, "N"}, {0, 3, "X"},  {0, 2, "X"}};
const LayoutColumns kFixedMapColumns = {{26, 1, "E"}, {35, 3, "N"}, {44, 3, "N"},
                                        {0, 3, "X"},  {0, 3, "X"},  {54, 2, "NP"}};
const LayoutColumns kCommaMapColumns = {{26, 1, "E"}, {40, 3, "N"}, {0, 3, "X"},
                                        {0, 3, "X"},  {0, 3, "X"},  {0, 2, "X"}};

struct Headings {
  const char* first;
  const char* second;
};
const Headings kFixedHeadings = {
    " DATA IN COLUMNS      Select  Current Year  Prior Year  Field   Max ",
    "                    to Import   Beg   End    Beg   End  Length Length"};
const Headings kCommaHeadings = {
    " COMMA DELIMITED      Select    Current Year     Prior Year     Max ",
    "                    to Import     Position        Position     Length"};
const Headings kFixedMapHeadings = {
    " Import Fields        Select    Import Positions    Field       Max ",
    "                    to Import     Beg      End      Length     Length"};
const Headings kCommaMapHeadings = {
    " Import Fields        Select        Position               Max ",
    "                     to Import       Number               Length"};

FormatGrid& TheGrid() {
  static FormatGrid grid;
  return grid;
}

// The grid's form lists of the current showing.
struct GridLists {
  FormHeader header;
  FormTexts prompts, types, values, choices;
  FormPositions pos;
};
GridLists& L() {
  static GridLists lists;
  return lists;
}

bool OptionIs(RecordField field, char value) {
  return FieldText(SetupState().options, field)[0] == value;
}
// The kind is tested as well as the check box, so a box left checked has no effect on a map
// import.
bool SameColumn() {
  return SetupState().accountsOrEntries && OptionIs(OptionsRec::SameColumn, kOptionChecked);
}
// Fixed columns are also the fallback when neither radio is selected; the comma layout needs its
// own radio selected and the fixed one not.
bool FixedLayout() {
  return OptionIs(OptionsRec::FixedColumn, kRadioSelected) ||
         !OptionIs(OptionsRec::CommaDelimited, kRadioSelected);
}
bool MapNamed() {
  return !RTrimAll(FieldText(SetupState().options, OptionsRec::MapName)).empty();
}

// The slots, names and lengths of the rows for the kind and options.
void BuildRows(FormatGrid& grid) {
  const ImportSetupState& s = SetupState();
  const SlotSpec* slots = kAccountSlots;
  int count = static_cast<int>(std::size(kAccountSlots));
  std::vector<int> excluded;
  if (s.kind == kKindAdjustingEntries) {
    slots = kEntrySlots;
    count = static_cast<int>(std::size(kEntrySlots));
    // These are the credit-side slots: 7 and 8 account and A/T code, 10 amount, 12 alt code. The
    // debit-side slots stay and take their shared names.
    if (SameColumn()) excluded = {7, 8, 10, 12};
  } else if (s.kind == kKindMap) {
    slots = kMapSlots;
    count = static_cast<int>(std::size(kMapSlots));
  } else if (SameColumn()) {
    // Slots 5 and 7 are the credit balance and the credit adjustment.
    excluded = {5, 7};
  }
  // Element 0 of each list is a filler, so that rows count from 1; the row count below subtracts
  // it.
  grid.slot.assign(1, 0);
  grid.maxLength.assign(1, 0);
  grid.name.assign(1, "");
  grid.excluded.clear();
  // Each number is stored with a blank before it and a comma after it, which gives " 5, 7, " for
  // slots 5 and 7. Excluded searches for the same pattern, so slot 1 is not found inside " 10," or
  // " 12,".
  for (int n : excluded) grid.excluded += " " + NumTextBare(n) + ",";
  if (!grid.excluded.empty()) grid.excluded += " ";
  for (int slot = 1; slot <= count; ++slot) {
    if (std::find(excluded.begin(), excluded.end(), slot) != excluded.end()) continue;
    const SlotSpec& spec = slots[slot - 1];
    grid.slot.push_back(slot);
    grid.maxLength.push_back(MapNamed() ? spec.maxWithMap : spec.maxLength);
    grid.name.push_back(SameColumn() && spec.sameColumnName ? spec.sameColumnName : spec.name);
  }
  grid.rows = static_cast<int>(grid.slot.size()) - 1;
}

// Depends on grid.fixed, so BuildGrid sets the layout before it builds the cells.
const LayoutColumns& ColumnsOf(const FormatGrid& grid) {
  if (SetupState().kind == kKindMap) return grid.fixed ? kFixedMapColumns : kCommaMapColumns;
  return grid.fixed ? kFixedColumns : kCommaColumns;
}

void BuildPrompts(const FormatGrid& grid) {
  bool map = SetupState().kind == kKindMap;
  const Headings& h = map ? (grid.fixed ? kFixedMapHeadings : kCommaMapHeadings)
                          : (grid.fixed ? kFixedHeadings : kCommaHeadings);
  int length = map && !grid.fixed ? kCommaMapPromptLength : kPromptLength;
  FormTexts& prompts = L().prompts;
  prompts.assign(1, "");
  prompts.emplace_back(h.first);
  prompts.emplace_back(h.second);
  prompts.emplace_back(kRuleLength, kRuleCharacter);
  // Two headings and the rule come first, so grid row r is prompt r + 3. BuildCells and
  // BuildHeader add the same 3.
  for (int r = 1; r <= grid.rows; ++r) {
    std::string name = " " + grid.name[static_cast<size_t>(r)];
    std::string max = NumTextBare(grid.maxLength[static_cast<size_t>(r)]);
    // The name is padded to leave just enough room for the maximum, so that the numbers end in the
    // same column: a maximum of 15 pads the name to 65 characters and ends at 67.
    prompts.push_back(PadString(name, " ", "R", length - static_cast<int>(max.size())) + max);
  }
}

// A select cell that always reads "X" and cannot be changed.
bool AlwaysSelected(int row) {
  const ImportSetupState& s = SetupState();
  int slot = TheGrid().slot[static_cast<size_t>(row)];
  // Row 1 has no stored select flag: FormatGridTransfer starts with row 2, and FormatScreen puts
  // the "X" in.
  if (row == 1) return true;
  if (s.kind != kKindAdjustingEntries) return false;
  // Slot 3 is the entry type. With a shared column, slots 5 and 6, the single account and its A/T
  // code, are fixed as well.
  return slot == 3 || (SameColumn() && (slot == 5 || slot == 6));
}

void BuildCells(const FormatGrid& grid) {
  const LayoutColumns& columns = ColumnsOf(grid);
  GridLists& l = L();
  int cells = grid.rows * kGridColumns;
  // Cells count from 1 like the rows, hence the extra element. All four lists must keep the same
  // size, as one cell number indexes each of them.
  l.pos.assign(static_cast<size_t>(cells) + 1, FieldPos{});
  l.types.assign(static_cast<size_t>(cells) + 1, "");
  l.values.assign(static_cast<size_t>(cells) + 1, "");
  l.choices.assign(static_cast<size_t>(cells) + 1, "");
  bool accounts = SetupState().kind == kKindAccounts;
  for (int r = 1; r <= grid.rows; ++r) {
    for (int k = 1; k <= kGridColumns; ++k) {
      const ColumnSpec& c = columns[k - 1];
      size_t cell = static_cast<size_t>(GridCell(r, k));
      // A hidden cell still needs an entry in the list, so its column 0 is replaced by 1; its type
      // "X" is what hides it.
      l.pos[cell] =
          FieldPos{static_cast<int16_t>(r + 3), c.column == 0 ? int16_t{1} : c.column, c.width, 0};
      l.types[cell] = c.type;
      // For accounts, rows 1 to 3 are always slots 1 to 3 (number, description, key), because only
      // slots 5 and 7 can be left out. These fields have no separate prior-year position.
      bool priorHidden = accounts && r <= 3 && (k == kColPriorBeg || k == kColPriorEnd);
      if (priorHidden) l.types[cell] = "X";
    }
    size_t select = static_cast<size_t>(GridCell(r, kColSelect));
    l.choices[select] = kSelectChoices;
    if (AlwaysSelected(r)) l.types[select] = "P";
  }
}

void BuildHeader(const FormatGrid& grid) {
  FormHeader& h = L().header;
  h = FormHeader{};
  h.top = grid.top;
  h.rows = static_cast<int16_t>(grid.rows + 3);
  h.left = kGridLeft;
  h.width = kGridWidth;
  h.colour = kGridColour;
}

// The order matters: the layout decides columns and headings, and the row count sizes the prompts,
// the cells and the header.
void BuildGrid() {
  const ImportSetupState& s = SetupState();
  FormatGrid& grid = TheGrid();
  grid.fixed = FixedLayout();
  BuildRows(grid);
  // Twelve entry rows need the extra line: the form then takes screen rows 3 to 17 and its window
  // rows 2 to 18.
  grid.top = s.kind == kKindAdjustingEntries && !SameColumn() ? 3 : 4;
  BuildPrompts(grid);
  BuildCells(grid);
  BuildHeader(grid);
}

bool Excluded(const std::string& excluded, int slot) {
  return excluded.find(" " + NumTextBare(slot) + ",") != std::string::npos;
}

std::string FormatFile() {
  std::string name = RTrimAll(FieldText(SetupState().options, OptionsRec::FormatName));
  return MakeFileName(name, MainFields().formatName);
}

bool Existing() {
  return OptionIs(OptionsRec::FormatOpenExisting, kRadioSelected);
}

void OpenGridWindow(int16_t& window) {
  const FormatGrid& grid = TheGrid();
  int top = grid.top - 1, bottom = grid.top + grid.rows + 3;
  WindowOp(window, kGridColour, top, bottom, kWindowLeft, kWindowRight, "Format File");
  int16_t row = static_cast<int16_t>(top);
  SwitchWindow(kSaveArea, row, kWindowLeft, static_cast<int16_t>(bottom), kWindowRight, "FORMAT");
}

void CloseWindow(int16_t& window) {
  // A zero handle means that no window is open, which can be the case after ImportList.
  if (window != 0) WindowOp(window, 0, 0, 0, 0, 0, "");
}

// Writes the grid's slot; the file is opened again when an earlier acceptance closed it, so that
// every acceptance writes what the grid holds.
int16_t WriteGridSlot(int16_t& fileNo) {
  ImportSetupState& s = SetupState();
  int16_t status = 0;
  if (fileNo == 0) {
    // Opening the file reads its slot into the shared record and would overwrite what the grid has
    // just put there, so the record is kept aside and put back, also when the opening fails.
    ImportFormat grid = s.format;
    status = ReadWriteFormat(fileNo, FormatFile(), s.kind, kSetupFileReadWrite);
    s.format = grid;
    if (status != 0) return status;
  }
  // The file number is set by now, so this call takes the second half of ReadWriteFormat: write,
  // then close.
  return ReadWriteFormat(fileNo, FormatFile(), s.kind, kSetupFileReadWrite);
}

// The grid's loop: 63 import, 27 back to the options screen.
int16_t RunGrid(int16_t& fileNo) {
  GridLists& l = L();
  const FormatGrid& grid = TheGrid();
  int16_t window = 0;
  OpenGridWindow(window);
  int16_t field = 1, result = kScreenCancelled;
  for (;;) {
    int16_t key = FullScreenInput(kFormatScreen, l.header, l.prompts, field, l.pos, l.types,
                                  l.choices, l.values, kGridKeys);
    if (ImportViewOpen()) CloseImportView();
    // Leaving here skips the transfer, so changes made since the last acceptance reach neither the
    // record nor the file.
    if (key == kScreenCancelled) break;
    if (key != kScreenAccepted) continue;
    // The record must take the grid's values before the write, because WriteGridSlot writes the
    // record and not the cells.
    FormatGridTransfer('P', l.values, l.types, grid.excluded);
    if (int16_t status = WriteGridSlot(fileNo)) {
      // A slot that did not reach the file is no format to import with: the grid stays.
      MessageBox("Error #" + NumText(status) + ":  Unable to write Format File|" + FormatFile());
      continue;
    }
    // Answer 1 returns to the grid, 0 accepts the import, and any other answer cancels.
    int16_t answer = ImportList(l.pos, l.values, l.types, field, l.prompts, 1, window);
    if (answer == 1) {
      if (window == 0) OpenGridWindow(window);
      continue;
    }
    result = answer == 0 ? kScreenAccepted : kScreenCancelled;
    break;
  }
  CloseWindow(window);
  return result;
}

}  // namespace

const FormatGrid& Grid() {
  return TheGrid();
}

// Row and slot differ once a slot is left out: without slot 5, slot 6 is shown in row 5.
int RowOfSlot(int slot) {
  const FormatGrid& grid = TheGrid();
  for (int r = 1; r <= grid.rows; ++r)
    if (grid.slot[static_cast<size_t>(r)] == slot) return r;
  return 0;
}

int CellNumber(const FormTexts& values, int cell) {
  // Cell 0 and cells past the end of the list count as 0 instead of being read.
  if (cell < 1 || cell >= static_cast<int>(values.size())) return 0;
  return static_cast<int>(StrToLong(TrimAll(values[static_cast<size_t>(cell)])));
}

std::string CellText(int value, int width) {
  return PadString(NumTextBare(value), " ", "L", width);
}

int16_t ReadWriteFormat(int16_t& fileNo, const std::string& name, char kind, int16_t mode) {
  ErrorTrap trap(kModule, "/ReadWriteFormat%");
  ImportSetupState& s = SetupState();
  if (fileNo == 0) {
    int16_t status = OpenCloseSetupFile(fileNo, name, mode);
    if (status != 0) return status;
    // Reading into a local record leaves the shared one unchanged when the read fails. The file
    // stays open in that case, and closing it is left to a later call.
    ImportFormat slot;
    if (int err = trap.Trap(ReadFormatSlot(fileNo, kind, slot))) return static_cast<int16_t>(err);
    s.format = slot;
    return 0;
  }
  int err = 0;
  if (mode == kSetupFileReadWrite) err = trap.Trap(WriteFormatSlot(fileNo, kind, s.format));
  // The file is closed even after a failed write; the write's error is then the one returned,
  // ahead of any error from closing.
  int16_t closed = OpenCloseSetupFile(fileNo, "", 0);
  return static_cast<int16_t>(err != 0 ? err : closed);
}

void FormatGridTransfer(char direction, FormTexts& values, const FormTexts& types,
                        const std::string& excluded) {
  ImportFormat& format = SetupState().format;
  const FormatGrid& grid = TheGrid();
  int row = 2;
  // Slot 1 has no flag, so slot n uses flag n - 1. The row advances only for slots that are shown:
  // with slot 5 left out, row 5 takes slot 6 and flag 5.
  for (int slot = 2; slot <= kFieldSlots + 1 && row <= grid.rows; ++slot) {
    if (Excluded(excluded, slot)) continue;
    std::string& cell = values[static_cast<size_t>(GridCell(row, kColSelect))];
    if (direction == 'G') {
      char flag = SelectFlag(format, slot - 1);
      // A flag never set is NUL in the record and is shown as a blank.
      cell = std::string(1, flag == '\0' ? ' ' : flag);
    } else {
      // The blank in front gives an empty cell a last character, so it is stored as a blank flag.
      SetSelectFlag(format, slot - 1, (" " + cell).back());
    }
    ++row;
  }
  row = 1;
  for (int slot = 1; slot <= kFieldSlots && row <= grid.rows; ++slot) {
    if (Excluded(excluded, slot)) continue;
    // The loop stops before the Length column: lengths are not stored here, and FormatScreen has
    // UpdateFieldLength handle them for each row.
    for (int k = kColCurrentBeg; k <= kColPriorEnd; ++k) {
      int cell = GridCell(row, k);
      int index = PositionCellIndex(slot, static_cast<CellColumn>(k - kColCurrentBeg));
      if (direction == 'G') {
        values[static_cast<size_t>(cell)] = CellText(FormatCell(format, index), 3);
      } else {
        bool hidden = types[static_cast<size_t>(cell)].find('X') != std::string::npos;
        // Hidden cells are stored as not applicable whatever text they hold, so a position left
        // from another layout does not survive an acceptance.
        SetFormatCell(format, index, hidden ? kPositionNotApplicable : CellNumber(values, cell));
      }
    }
    ++row;
  }
}

void SetFormatType() {
  ImportSetupState& s = SetupState();
  const RecordField radios[] = {OptionsRec::FixedColumn, OptionsRec::CommaDelimited,
                                OptionsRec::ThirdDataType, OptionsRec::GreatPlains};
  const char types[] = {kDataTypeFixed, kDataTypeComma, kDataTypeThird, kDataTypeGreatPlains};
  // The two lists are paired by index and the first selected radio decides; with none selected,
  // the record keeps its data type.
  for (size_t i = 0; i < std::size(radios); ++i) {
    if (FieldText(s.options, radios[i])[0] != kRadioSelected) continue;
    SetFieldText(s.format, FormatRec::DataType, std::string(1, types[i]));
    break;
  }
  SetFieldText(s.format, FormatRec::ImportCode, std::string(1, ImportCodeOfKind(s.kind)));
}

int16_t CheckFormatType(int16_t& fix) {
  ImportSetupState& s = SetupState();
  char type = FieldText(s.format, FormatRec::DataType)[0];
  std::string mismatch;
  if (OptionIs(OptionsRec::FixedColumn, kRadioSelected) && type != kDataTypeFixed)
    mismatch = "Fixed Column";
  else if (OptionIs(OptionsRec::CommaDelimited, kRadioSelected) && type != kDataTypeComma)
    mismatch = "Comma Delimited";
  // A blank type also differs from the selected radio, so this test must come before the mismatch
  // is acted on. Such a slot takes the chosen type without a question and counts as new.
  if (type == ' ' || type == '\0') {
    fix = 1;
    SetFormatType();
    return 0;
  }
  if (mismatch.empty()) return 0;
  con::Beep();
  DialogStyle style;
  style.colour = 4;
  style.helpId = "IMBF";
  std::string message = "Selected Format File is not valid for " + mismatch +
                        " data files||You may select a different Format File or file type|Or you "
                        "may fix the Format File";
  int16_t top = 9, bottom = 16, left = 8, right = 72;
  // The comma-delimited line is longer than the box's inside: the box widens to show it whole.
  int16_t lines = 0, longest = 0;
  MeasureText(message, lines, longest);
  // Half the missing width, rounded up, goes to each side, with 4 columns allowed beyond the text.
  // The box is 65 wide: the 64-character comma line gives (64 + 4 - 65 + 1) / 2 = 2, so columns 6
  // to 74, while the 61-character fixed line gives 0.
  int16_t spare = static_cast<int16_t>((longest + 4 - (right - left + 1) + 1) / 2);
  if (spare > 0) {
    left = static_cast<int16_t>(left - spare);
    right = static_cast<int16_t>(right + spare);
  }
  int16_t button = DialogBox(message, style, top, bottom, left, right, "Select Different",
                             "Fix Format File", "Cancel");
  // Only the second button goes on. Any other result returns -1, and FormatScreen then ends as
  // cancelled, which leads back to the options.
  if (button != 2) return -1;
  // Only the data type and import code are replaced; the positions already in the record stay and
  // appear in the grid for correction.
  fix = 1;
  SetFormatType();
  return 0;
}

int16_t FormatScreen() {
  ImportSetupState& s = SetupState();
  GridLists& l = L();
  // Must precede the transfer below, which writes into the value list sized here and reads the
  // cell types.
  BuildGrid();
  int16_t fileNo = 0;
  // The status is not looked at: after a failure the record keeps its earlier contents, and an
  // acceptance in the grid opens the file again if it is not open.
  ReadWriteFormat(fileNo, FormatFile(), s.kind, kSetupFileReadWrite);
  int16_t fix = 0, result = kScreenCancelled;
  if (!Existing() || CheckFormatType(fix) == 0) {
    FormatGridTransfer('G', l.values, l.types, TheGrid().excluded);
    for (int r = 1; r <= TheGrid().rows; ++r) {
      // Set after the transfer, which may have put a stored blank into these cells and does not
      // fill row 1 at all.
      if (AlwaysSelected(r)) l.values[static_cast<size_t>(GridCell(r, kColSelect))] = "X";
      UpdateFieldLength(r, l.values);
    }
    // The preset 1 opens the grid at once for a new format or one to be fixed. An existing format
    // that passed the check goes to ImportList first, where 0 accepts it without a write and 1
    // opens the grid.
    int16_t answer = 1;
    if (fix == 0 && Existing()) {
      int16_t field = 1, noWindow = 0;
      answer = ImportList(l.pos, l.values, l.types, field, l.prompts, 0, noWindow);
    }
    if (answer == 0) result = kScreenAccepted;
    if (answer == 1) result = RunGrid(fileNo);
  }
  // Read mode makes this second call close the file without writing, so a cancelled screen or an
  // accepted summary leaves the slot as it was.
  if (fileNo != 0) ReadWriteFormat(fileNo, "", s.kind, kSetupFileRead);
  return result;
}
