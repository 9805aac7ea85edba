// The form engine: FullScreenInput with its area, scrolling, scroll marks, moves between fields,
// the go-to-field mode and the calls of the program's form hooks.
#include "library/ZHUIFSCN.h"

#include <algorithm>

#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIEDIT.h"
#include "library/ZHUIFLDS.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"

namespace {

constexpr int kLastColumn = 80;
constexpr int kAreaTop = 4;
constexpr int kRowsOutsideTheArea = 6;
constexpr int kGoToRowFromBottom = 3;
constexpr int kGoToEditColumn = 12;
constexpr int kFieldLabelColour = 4;
constexpr char kMarkUp = '\x1E';
constexpr char kMarkDown = '\x1F';
constexpr char kPointer = '\x10';
constexpr char kGroupChosen = '\x04';
constexpr char kRule = '\xC4';

// One instance serves the whole program. FullScreenInput sets the options, area and drawn position
// on entry and does not put the earlier ones back, while goToMode carries over from form to form.
// Rows and columns count from 1; firstRow and firstCol are form coordinates, the area is in screen
// coordinates.
struct EngineState {
  FormArea area;
  int colour = 1;
  bool showTypeHelp = false;
  bool noDefaultChoices = false;
  bool strictWarnings = false;
  int firstRow = 1, firstCol = 1;  // the first visible form row and column
  int drawnRow = 0, drawnCol = 0;  // the scroll position last drawn (0: none)
  int markCol = 0;                 // 0: no scroll marks
  // The characters the two scroll marks cover, shown again when there is nothing to scroll to and
  // when the form ends.
  char underTop = ' ', underBottom = ' ';
  bool goToMode = false;  // program-wide: stays on until F2 is pressed again
};

EngineState& S() {
  static EngineState state;
  return state;
}

bool Has(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// Element 0 is not a prompt: form row 1 is prompts[1]. FormFieldCount treats the types the same
// way.
int PromptCount(const FormTexts& prompts) {
  return prompts.empty() ? 0 : static_cast<int>(prompts.size()) - 1;
}

// A field outside the list has the empty type, so FieldSkipped is false for it. The static string
// keeps the returned reference valid.
const std::string& TypeOf(const FormTexts& types, int field) {
  static const std::string none;
  return field >= 1 && field < static_cast<int>(types.size()) ? types[static_cast<size_t>(field)]
                                                              : none;
}

// Writes text at (row, column) over width columns, never past column 80.
void Put(int row, int column, int width, int colour, std::string_view mask, std::string_view text) {
  width = std::min(width, kLastColumn - column + 1);
  if (width > 0 && column >= 1) PutField(row, column, width, colour, kFieldWrite, mask, text);
}

// Screen positions count from 1 here, the console's cells from 0.
char ScreenChar(int row, int column) {
  return static_cast<char>(con::GetCell(con::ActivePage(), row - 1, column - 1).ch);
}

bool AnyUsableField(const FormTexts& types) {
  for (int f = 1; f <= FormFieldCount(types); ++f)
    if (!FieldSkipped(types, f)) return true;
  return false;
}

// Skips fields that take no cursor, backwards (from field 1 to the last) or forwards (from the
// last to field 1). With noWrap a skip that wrapped round ends next to where the move ended, so
// the user stays where the move began.
void SkipUnusable(int16_t& field, const FormTexts& types, bool backward, bool noWrap) {
  int n = FormFieldCount(types);
  int reached = field;
  bool wrapped = false;
  // At most n steps, so the loop ends even when no field takes the cursor.
  for (int i = 0; i < n && FieldSkipped(types, field); ++i) {
    if (backward) {
      wrapped = wrapped || field <= 1;
      field = static_cast<int16_t>(field <= 1 ? n : field - 1);
    } else {
      wrapped = wrapped || field >= n;
      field = static_cast<int16_t>(field >= n ? 1 : field + 1);
    }
  }
  // Counted from where the skip began, one step against the direction. With 5 fields and the last
  // protected, Tab in field 4 reaches 5, the skip wraps to 1, and 5 - 1 puts the cursor back on 4.
  if (noWrap && wrapped) field = static_cast<int16_t>(backward ? reached + 1 : reached - 1);
}

int FirstUsable(const FormTexts& types) {
  for (int f = 1; f <= FormFieldCount(types); ++f)
    if (!FieldSkipped(types, f)) return f;
  return 0;
}

int LastUsable(const FormTexts& types) {
  for (int f = FormFieldCount(types); f >= 1; --f)
    if (!FieldSkipped(types, f)) return f;
  return 0;
}

// The scroll-mark column of the header, used only for a form taller than its area.
void SetUpMarks(int markColumn, const FormTexts& prompts) {
  EngineState& s = S();
  s.markCol = 0;
  // Without marks, markCol stays 0, which is what RestoreMarks and DrawMarks test.
  if (PromptCount(prompts) <= s.area.rows || markColumn < 0) return;
  // 0 means the column just right of the area: left 1 and width 70 give 71, while the full width
  // of 80 gives 81 and so no marks. A positive number counts from the area's left edge and is held
  // at column 80.
  int column = markColumn == 0 ? s.area.left + s.area.width
                               : std::min(s.area.left + markColumn, kLastColumn);
  if (column > kLastColumn) return;
  s.markCol = column;
  // Read before the form is drawn, or the form's own text would be taken for what lay underneath.
  s.underTop = ScreenChar(s.area.top, column);
  s.underBottom = ScreenChar(s.area.top + s.area.rows - 1, column);
}

void RestoreMarks() {
  const EngineState& s = S();
  if (!s.markCol) return;
  Put(s.area.top, s.markCol, 1, s.colour, "", std::string(1, s.underTop));
  Put(s.area.top + s.area.rows - 1, s.markCol, 1, s.colour, "", std::string(1, s.underBottom));
}

void DrawMarks(int promptCount) {
  const EngineState& s = S();
  if (!s.markCol) return;
  // The upper mark shows that rows are hidden above, the lower one that rows follow: with 10 rows
  // and 15 prompts, firstRow 1 gives 10 < 15 and a mark, firstRow 6 gives 15 and none.
  char top = s.firstRow >= 2 ? kMarkUp : s.underTop;
  char bottom = s.firstRow + s.area.rows - 1 < promptCount ? kMarkDown : s.underBottom;
  Put(s.area.top, s.markCol, 1, s.colour, "", std::string(1, top));
  Put(s.area.top + s.area.rows - 1, s.markCol, 1, s.colour, "", std::string(1, bottom));
}

// Each key is given its own code as exit code, which is what Move switches on. Tab and Esc arrive
// as characters, not as extended keys, and are therefore defined separately.
void RegisterFormKeys(std::string_view keyLabels) {
  for (int key :
       {kCodeUp, kCodeDown, kCodeShiftTab, kCodePgUp, kCodePgDn, kCodeCtrlHome, kCodeCtrlEnd})
    DefineHotKey(ExtendedKey(key), static_cast<int16_t>(key), "");
  DefineHotKey(CharacterKey('\t'), kCodeTab, "");
  DefineHotKey(CharacterKey('\x1b'), kCodeEsc, "Esc=Cancel");
  SetFunctionKeys(keyLabels);
  ShowKeyLabels();
}

// The label of F2 in a key-label list: the text after the first comma.
bool GoToKeyLabelled(std::string_view keyLabels) {
  size_t comma = keyLabels.find(',');
  if (comma == std::string_view::npos) return false;
  // An empty second label means that the form offers no go-to key: "Help,Go to" gives true,
  // "Help,,Save" and "Help" give false.
  std::string_view rest = keyLabels.substr(comma + 1);
  return !rest.empty() && rest.front() != ',';
}

void DrawGoToRule() {
  Put(ScreenRows() - kGoToRowFromBottom, 2, 78, S().colour, "", std::string(78, kRule));
}

// In form coordinates, and the field must fit whole: with firstCol 1 and width 80, a field at
// column 75 is visible with width 6 but not with width 7.
bool FieldVisible(const FieldPos& p) {
  const EngineState& s = S();
  return p.row >= s.firstRow && p.row <= s.firstRow + s.area.rows - 1 && p.column >= s.firstCol &&
         p.column + p.width - 1 <= s.firstCol + s.area.width - 1;
}

// One field's turn: not edited (X), the go-to-field mode, a choose-one group or the field editor.
void EditTurn(const std::string& title, FormTexts& prompts, int16_t& field, FormPositions& pos,
              FormTexts& types, FormTexts& choices, FormTexts& values, bool goToKey,
              int16_t& exitCode, int16_t& abort) {
  // exitCode is still 0 here, so Move goes on to the next field as after Tab.
  if (Has(TypeOf(types, field), 'X')) return;
  // Comes first because it may scroll, and the screen position used for editing below depends on
  // the scroll position.
  DrawFormPage(prompts, pos, values, types, field);
  size_t f = static_cast<size_t>(field);
  // goToMode can still be on from an earlier form, so it takes effect just where this form labels
  // F2.
  if (S().goToMode && goToKey) {
    GoToFieldNumber(title, pos, values, types, choices, exitCode, field, abort);
  } else if (types[f] == "B") {
    EditChoiceGroup(field, pos, types, values, exitCode, prompts);
  } else {
    int16_t invalid = 0;
    EditField(FormScreenPosition(pos[f]), values[f], types[f], FormChoiceText(pos, choices, field),
              exitCode, invalid);
  }
}

// F5: accepted at once (keyMode 2 or 3), or every field checked and ScreenAccept asked.
void Accept(const std::string& title, int keyMode, int16_t& field, FormPositions& pos,
            FormTexts& types, FormTexts& choices, FormTexts& values, int16_t& exitCode,
            int16_t& abort) {
  // No field is checked and ScreenAccept is not called in these modes; abort ends the loop and
  // FullScreenInput returns with the F5 code.
  if (keyMode == 2 || keyMode == 3) {
    abort = 1;
    return;
  }
  int16_t bad = ValidateForm(pos, choices, types, values);
  if (bad) {
    // The loop goes on with the failing field as the current one.
    field = bad;
    con::Beep();
    return;
  }
  // Field 0 ends the loop in FullScreenInput, so the form is finished unless ScreenAccept names a
  // field to return to.
  field = 0;
  ScreenAccept(title, pos, values, types, exitCode, field, abort);
}

// The move after a field, by its exit code.
void Move(const std::string& title, const FormHeader& header, int16_t& field, FormPositions& pos,
          FormTexts& types, FormTexts& choices, FormTexts& values, int16_t& exitCode,
          int16_t& abort) {
  int n = FormFieldCount(types);
  bool noWrap = header.noWrap != 0;
  int rows = S().area.rows;
  auto rowOf = [&](int f) { return pos[static_cast<size_t>(f)].row; };
  // The paging moves measure from the row where the move began, as field changes while they
  // search.
  int startRow = field >= 1 && field <= n ? rowOf(field) : 0;
  switch (exitCode) {
    case 0:
    case kCodeTab:
    case kCodeDown:
      // At the last field noWrap leaves the cursor where it is; otherwise it goes round to field
      // 1. Shift+Tab and Up do the same at the other end.
      if (field < n)
        ++field;
      else if (!noWrap)
        field = 1;
      break;
    case kCodeShiftTab:
    case kCodeUp:
      if (field > 1)
        --field;
      else if (!noWrap)
        field = static_cast<int16_t>(n);
      break;
    case kCodeCtrlHome:
      field = 1;
      break;
    case kCodeCtrlEnd:
      field = static_cast<int16_t>(n);
      break;
    // Goes back to the nearest usable field at least one area height higher: from row 25 with 10
    // rows it stops at a row of 15 or less, or at field 1. PgDn mirrors this.
    case kCodePgUp:
      while (field > 1 && (rowOf(field) > startRow - rows || FieldSkipped(types, field))) --field;
      break;
    case kCodePgDn:
      while (field < n && (rowOf(field) < startRow + rows || FieldSkipped(types, field))) ++field;
      break;
    case kCodeF2:
      S().goToMode = !S().goToMode;
      // Switching the mode off draws the rule over the line where the field number was asked.
      if (!S().goToMode) DrawGoToRule();
      break;
    case kCodeF5:
      Accept(title, header.keyMode, field, pos, types, choices, values, exitCode, abort);
      // Accept has set the field itself, 0 included, so the skipping below must not touch it.
      return;
    default:
      break;
  }
  if (field == 0) return;
  // PgDn and Ctrl+End skip backwards although they move down, because they can end on the last
  // field: if that is protected, skipping forwards would wrap to the top of the form.
  bool backward = exitCode == kCodeShiftTab || exitCode == kCodePgDn || exitCode == kCodeUp ||
                  exitCode == kCodeCtrlEnd;
  SkipUnusable(field, types, backward, noWrap);
}

}  // namespace

// ---- The engine's state
// ---------------------------------------------------------------------------

const FormArea& CurrentFormArea() {
  return S().area;
}
int FormColour() {
  return S().colour;
}
bool FormShowsTypeHelp() {
  return S().showTypeHelp;
}
bool FormStrictWarnings() {
  return S().strictWarnings;
}
int FormActionColour() {
  return S().colour == 4 ? 16 : 13;
}

FieldPos FormScreenPosition(const FieldPos& pos) {
  const EngineState& s = S();
  FieldPos screen = pos;
  // With firstRow 6 and the area's top at 4, form row 8 is screen row 6. Nothing is clipped, so a
  // field scrolled out of view gets a position outside the area; FieldVisible is the test for
  // that.
  screen.row = static_cast<int16_t>(pos.row - s.firstRow + s.area.top);
  screen.column = static_cast<int16_t>(pos.column - s.firstCol + s.area.left);
  return screen;
}

std::string FormChoiceText(const FormPositions& pos, const FormTexts& choices, int field) {
  int index = field >= 1 && field < static_cast<int>(pos.size())
                  ? pos[static_cast<size_t>(field)].choice
                  : 0;
  // A field without a choice number uses the text with its own number, unless the header forbids
  // it. A number outside the list gives an empty text.
  if (index == 0 && !S().noDefaultChoices) index = field;
  if (index >= 1 && index < static_cast<int>(choices.size()))
    return choices[static_cast<size_t>(index)];
  return "";
}

bool FieldSkipped(const FormTexts& types, int field) {
  const std::string& type = TypeOf(types, field);
  return Has(type, 'X') || Has(type, 'P');
}

int FormFieldCount(const FormTexts& types) {
  return types.empty() ? 0 : static_cast<int>(types.size()) - 1;
}

// ---- Area, drawing ------------------------------------------------------------------------------

void SetFormArea(int top, int rows, int left, int width) {
  FormArea& area = S().area;
  // Values below 1 are offsets from the default: top 0 gives 4 and -1 gives 3; on a screen of 25
  // rows, rows 0 gives 19 and -2 gives 17.
  area.top = top < 1 ? top + kAreaTop : top;
  area.rows = rows < 1 ? rows + ScreenRows() - kRowsOutsideTheArea : rows;
  area.left = left == 0 ? 1 : left;
  // Uses the left edge just set, so the default width reaches to column 80 from wherever the area
  // starts.
  area.width = width == 0 ? kLastColumn - area.left + 1 : width;
}

void DrawFormPage(const FormTexts& prompts, const FormPositions& pos, FormTexts& values,
                  const FormTexts& types, int field) {
  EngineState& s = S();
  int promptCount = PromptCount(prompts);
  // On the first usable field the form goes to its very top, on the last to its very end, so that
  // prompts above or below these fields are seen too. With 30 prompts and 19 rows the end is
  // firstRow 12.
  if (field == FirstUsable(types)) {
    s.firstRow = 1;
    s.firstCol = 1;
  } else if (field == LastUsable(types)) {
    s.firstRow = std::max(promptCount - s.area.rows + 1, 1);
    s.firstCol = 1;
  }
  // Corrects the position wherever the field would still lie outside the area, scrolling no
  // further than needed.
  if (field >= 1 && field < static_cast<int>(pos.size())) {
    const FieldPos& p = pos[static_cast<size_t>(field)];
    if (p.row < s.firstRow)
      s.firstRow = p.row;
    else if (p.row > s.firstRow + s.area.rows - 1)
      s.firstRow = p.row - s.area.rows + 1;
    // Scrolling left keeps 4 columns in view before the field. To the right its end is aligned
    // with the area's: column 90 and width 10 in an area of 80 give firstCol 20, showing columns
    // 20 to 99.
    if (p.column - 4 < s.firstCol)
      s.firstCol = std::max(p.column - 4, 1);
    else if (p.column + p.width > s.firstCol + s.area.width)
      s.firstCol = p.column + p.width - s.area.width;
  }
  // Nothing is drawn while the scroll position stays the same, so code that changes a value must
  // draw that field itself or set drawnRow to 0.
  if (s.firstRow == s.drawnRow && s.firstCol == s.drawnCol) return;
  for (int i = 0; i < s.area.rows; ++i) {
    int line = s.firstRow + i;
    std::string text = line <= promptCount ? prompts[static_cast<size_t>(line)] : "";
    // A prompt that ends left of the first visible column gives an empty row, which clears what
    // stood there.
    text = text.size() >= static_cast<size_t>(s.firstCol) ? text.substr(s.firstCol - 1) : "";
    Put(s.area.top + i, s.area.left, s.area.width, s.colour, "", text);
  }
  // The marks follow the prompts because their column may lie inside the area, and the fields come
  // last because each prompt row is written over the full width.
  DrawMarks(promptCount);
  ShowFormFields(pos, values, types);
  s.drawnRow = s.firstRow;
  s.drawnCol = s.firstCol;
}

void ShowFormFields(const FormPositions& pos, FormTexts& values, const FormTexts& types) {
  int n = std::min<int>(FormFieldCount(types), static_cast<int>(pos.size()) - 1);
  for (int f = 1; f <= n && f < static_cast<int>(values.size()); ++f) {
    const std::string& type = types[static_cast<size_t>(f)];
    const FieldPos& p = pos[static_cast<size_t>(f)];
    if (Has(type, 'X') || !FieldVisible(p)) continue;
    FieldPos at = FormScreenPosition(p);
    std::string& value = values[static_cast<size_t>(f)];
    bool set = !RTrimAll(value).empty();
    if (Has(type, 'T') || type == "B") {
      std::string box = Has(type, 'T') ? "[ ]" : "( )";
      box[1] = set ? (Has(type, 'T') ? 'X' : kGroupChosen) : ' ';
      // The stored value is normalised as well: a toggle holding "Y" becomes "X", a cleared one a
      // single blank. Fields out of view keep their value until they are scrolled in.
      value = box.substr(1, 1);
      Put(at.row, at.column - 1, 3, S().colour, "", box);
    } else {
      int colour = Has(type, 'P')   ? kProtectedColour
                   : Has(type, 'O') ? FormActionColour()
                                    : kFieldShownColour;
      Put(at.row, at.column, p.width, colour, type, value);
    }
    if (Has(type, kPointer))
      Put(at.row, at.column + p.width, 1, FormActionColour(), "", std::string(1, kPointer));
  }
}

// ---- The go-to-field mode
// -------------------------------------------------------------------------

void GoToFieldNumber(const std::string& title, FormPositions& pos, FormTexts& values,
                     FormTexts& types, FormTexts& choices, int16_t& exitCode, int16_t& field,
                     int16_t& abort) {
  int row = ScreenRows() - kGoToRowFromBottom;
  int n = FormFieldCount(types);
  Put(row, 2, 78, S().colour, "", "");
  Put(row, 2, 6, kFieldLabelColour, "", "Field:");
  Put(row, 8, 3, kFieldShownColour, "0", NumTextBare(field));
  int number = field;
  for (;;) {
    number = StrToLong(InputField(row, 8, 3, kFieldEditColour, 0, "0", exitCode));
    bool inRange = number >= 1 && number <= n;
    // Esc must still leave a valid field number, since field is used as an index afterwards.
    if (exitCode == kCodeEsc) {
      if (!inRange) number = 1;
      break;
    }
    // Exit code 0 confirms the number, so a wrong one is asked for again; after any other key a
    // wrong number just falls back to the current field.
    if (exitCode == 0 && !inRange) {
      MessageBox("No such field number on this screen.");
      continue;
    }
    if (!inRange) number = field;
    int16_t chosen = static_cast<int16_t>(number);
    // Number 5 for a protected field goes on to the next usable one, round to the start if need
    // be.
    if (exitCode == 0) SkipUnusable(chosen, types, false, false);
    number = chosen;
    break;
  }
  field = static_cast<int16_t>(number);
  Put(row, 8, 3, kFieldShownColour, "0", NumTextBare(field));
  int16_t key = exitCode;
  // The loop called FieldBegin for the field before the choice, so the hook is called again for
  // the chosen one. The key is kept meanwhile because the hook receives exitCode, and its own
  // change to it is dropped.
  FieldBegin(title, pos, values, types, exitCode, field, abort);
  if (abort) return;
  exitCode = key;
  if (key == kCodeF2) {
    DrawGoToRule();
    return;
  }
  // Just a confirmed number leads on to editing; any other key is left for Move to carry out from
  // the chosen field.
  if (key != 0 || field < 1 || field > n) return;
  size_t f = static_cast<size_t>(field);
  const FieldPos& p = pos[f];
  // The field is edited here, on the go-to line from column 12, and not at its place in the form,
  // so it need not be in view.
  Put(row, kGoToEditColumn, p.width, kFieldEditColour, types[f], values[f]);
  if (Has(types[f], kPointer))
    Put(row, kGoToEditColumn + p.width, 1, FormActionColour(), "", std::string(1, kPointer));
  FieldPos here = p;
  here.row = static_cast<int16_t>(row);
  here.column = kGoToEditColumn;
  int16_t invalid = 0;
  EditField(here, values[f], types[f], FormChoiceText(pos, choices, field), exitCode, invalid);
  // The form still shows the old value, as the editing took place on the go-to line. A field out
  // of view is drawn from values when it is scrolled in.
  if (FieldVisible(p)) {
    FieldPos at = FormScreenPosition(p);
    Put(at.row, at.column, p.width, Has(types[f], 'O') ? FormActionColour() : kFieldShownColour,
        types[f], values[f]);
  }
}

// ---- FullScreenInput
// --------------------------------------------------------------------------------

int16_t FullScreenInput(const std::string& title, const FormHeader& header, FormTexts& prompts,
                        int16_t& field, FormPositions& pos, FormTexts& types, FormTexts& choices,
                        FormTexts& values, std::string_view keyLabels) {
  EngineState& s = S();
  s.colour = header.colour == 0 ? 1 : header.colour;
  s.showTypeHelp = header.showTypeHelp != 0;
  s.noDefaultChoices = header.noDefaultChoices != 0;
  s.strictWarnings = header.strictWarnings != 0;
  int n = FormFieldCount(types);
  // Positions and values are filled up to the length of the types, so that a field number valid
  // for the types is a valid index in them too.
  if (pos.size() < types.size()) pos.resize(types.size());
  if (values.size() < types.size()) values.resize(types.size());
  if (field == 0) field = 1;
  // Leaves before anything is drawn or saved, so there is nothing to put back.
  if (field >= 1 && field <= n && !AnyUsableField(types)) return kFormCancelled;
  SkipUnusable(field, types, false, false);
  bool goToKey = GoToKeyLabelled(keyLabels);

  SetFormArea(header.top, header.rows, header.left, header.width);
  // Needs the area set above and has to come before the drawing, because it reads the characters
  // under the marks.
  SetUpMarks(header.markColumn, prompts);
  // No real position is 0, so the first DrawFormPage draws in full even at the scroll position of
  // the last form.
  s.drawnRow = s.drawnCol = 0;
  DrawFormPage(prompts, pos, values, types, field);

  HotKeyTable saved;
  // Must come before RegisterFormKeys, which changes the table. With keyMode 3 nothing is saved or
  // restored, so the form's keys stay defined after the return.
  if (header.keyMode != 3) SaveHotKeys(saved, header.keyMode == 0 ? 1 : 0);
  RegisterFormKeys(keyLabels);

  int16_t exitCode = 0, abort = 0;
  ScreenBegin(title, pos, values, types, exitCode, field, abort);
  // The count is taken afresh each time because the hooks receive the types and may change them. A
  // starting field outside the form skips the loop.
  while (exitCode != kCodeEsc && field >= 1 && field <= FormFieldCount(types) && abort == 0) {
    FieldBegin(title, pos, values, types, exitCode, field, abort);
    if (abort) break;
    // Cleared for each turn, or the key that ended the last field would count again where the turn
    // sets none.
    exitCode = 0;
    if (field < 1 || field > FormFieldCount(types)) break;
    EditTurn(title, prompts, field, pos, types, choices, values, goToKey, exitCode, abort);
    // After Esc the field's end hook is not called; the loop condition then ends the form.
    if (exitCode != kCodeEsc && !abort) {
      FieldEnd(title, pos, values, types, exitCode, field, abort);
      if (abort) break;
    }
    if (field < 1 || field > FormFieldCount(types)) break;
    Move(title, header, field, pos, types, choices, values, exitCode, abort);
    if (field != 0 && !AnyUsableField(types)) {
      exitCode = kFormCancelled;  // the hooks left no field that takes the cursor
      break;
    }
  }
  // Leaving the loop by any way passes here, so the characters under the marks and the saved keys
  // come back. The form itself stays on the screen.
  RestoreMarks();
  if (header.keyMode != 3) RestoreHotKeys(saved);
  return exitCode;
}
