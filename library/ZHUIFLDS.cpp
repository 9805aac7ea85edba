// The field level of the form engine: EditField by the form type letters, the choose-one group,
// ValidateForm and the type descriptions of the message line.
#include "library/ZHUIFLDS.h"

#include <algorithm>
#include <cstdlib>

#include "library/ZHSTRING.h"
#include "library/ZHUIEDIT.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"

namespace {

// The value a chosen member stores as well as the sign drawn for it. ShowFormFields in
// library/ZHUIFSCN.cpp writes the same character into the values through its own constant, so the
// two must stay equal or EditChoiceGroup would not find the member already chosen.
constexpr char kGroupChosen = '\x04';
// The order counts: FieldTypeHelp returns the place in this text plus one, so '0' gives 1, '9'
// gives 10 and 'D' gives 12, which is kDateIndex.
constexpr const char* kNumericLetters = "0123456789ND+'";
constexpr int kDigitLetters = 10;  // numeric indexes 1-10 are the decimal digits
constexpr int kDateIndex = 12;
constexpr int kLineWidth = 80;
// The prefix " Type:" takes 6 characters, so a text shorter than 74 still fits the 80 columns with
// it.
constexpr int kTypeLabelLimit = 74;
constexpr int16_t kSpaceCode = 1;   // Space in a choice or toggle field
constexpr int16_t kToggleCode = 2;  // X or x in a toggle field
constexpr const char* kIdentifierCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

bool Has(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// The number a value reads as (leading blanks, sign, digits and a point; 0 when none).
double NumberOf(std::string_view value) {
  std::string text;
  // Blanks are dropped wherever they stand, since strtod would stop at one inside the number: "-
  // 5" reads as -5.
  for (char c : value)
    if (c != ' ') text += c;
  // A minus behind the digits counts too: "12-" becomes "12" for strtod and is then negated to
  // -12.
  bool trailingMinus = !text.empty() && text.back() == '-';
  if (trailingMinus) text.pop_back();
  double number = std::strtod(text.c_str(), nullptr);
  return trailingMinus ? -number : number;
}

// The exit codes after which EditInteractive tests the value. A code not listed here, such as Esc
// or a program key, leaves the field with whatever was typed, so a new key that moves or accepts
// has to be added.
bool IsCheckKey(int code) {
  switch (code) {
    case kCodeUp:
    case kCodeDown:
    case kCodeShiftTab:
    case kCodeTab:
    case kCodeEnter:
    case 0:
    case kCodeF2:
    case kCodeF5:
    case kCodePgUp:
    case kCodePgDn:
    case kCodeCtrlHome:
    case kCodeCtrlEnd:
      return true;
    default:
      return false;
  }
}

void ShowTypeHelp(const std::string& text, int colour) {
  PutField(ScreenRows() - 1, 1, kLineWidth, colour, kFieldWrite, "", text);
}

void ClearMessageLine() {
  PutField(ScreenRows() - 1, 1, kLineWidth, 1, kFieldWrite, "", "");
}

// ---- The checks
// -----------------------------------------------------------------------------------

// Y or V: the value, left-justified in the width, must occur in the choice text.
bool CheckChoice(std::string& value, const std::string& choice, int width) {
  value = PadString(LTrimAll(value), " ", "R", width).substr(0, static_cast<size_t>(width));
  // A plain substring search: in "Y N" with width 1, "Y" is found at 0, a blank at 1 and "N" at 2.
  // The comma test refuses a value that would match across the separator, such as "B," in "AB,CD".
  size_t at = choice.find(value);
  if (at == std::string::npos || Has(value, ',')) return false;
  // A blank found just before the last character stands for that character: in "Y N" the blank is
  // at 1, which is 3 - 2, so the value becomes "N".
  if (RTrimAll(value).empty() && choice.size() >= 2 && at == choice.size() - 2)
    value = choice.substr(choice.size() - 1);
  return true;
}

// Zero and numbers below -1 fail. With a mask of 6 or more characters, -1 and 1 to 9999 pass
// without a calendar test; the rest, including -1 under a shorter mask, is left to CheckDate,
// whose 0 means valid.
bool CheckDateValue(const std::string& value, const std::string& choice) {
  long n = StrToLong(value);
  if (n == 0 || n < -1) return false;
  if (choice.size() >= 6 && n < 10000) return true;
  return CheckDate(TrimAll(value), choice) == 0;
}

// Trailing blanks are not tested, so a blank value passes; a blank in front of or between other
// characters must itself be in the choice text.
bool CheckCharacterSet(const std::string& value, const std::string& choice) {
  for (char c : RTrimAll(value))
    if (!Has(choice, c)) return false;
  return true;
}

// Both ends belong to the range: "1,12" takes 1 and 12 but not 13. Without a comma the one number
// is both ends, so "5" takes just 5.
bool CheckRange(const std::string& value, const std::string& choice) {
  double number = NumberOf(value);
  size_t comma = choice.find(',');
  double low = NumberOf(choice.substr(0, comma));
  double high = comma == std::string::npos ? low : NumberOf(choice.substr(comma + 1));
  return number >= low && number <= high;
}

// A blank value fails for G and passes for g, and is not filled. Otherwise the fill comes before
// the test, which is why "_" is among the allowed characters. Small letters are not, so CheckValue
// turns the value to upper case first.
bool CheckIdentifier(std::string& value, const std::string& type, int width) {
  std::string text = LTrimAll(value);
  if (text.empty()) return !Has(type, 'G');
  value = PadString(text, "_", "L", width);
  return value.find_first_not_of(kIdentifierCharacters) == std::string::npos;
}

// Case does not matter and the value keeps its own. An empty value passes, but a blank is not a
// letter and fails.
bool CheckLetters(const std::string& value) {
  for (char c : UpperCase(value))
    if (c < 'A' || c > 'Z') return false;
  return true;
}

// Every check of the type on value; the value comes back normalised.
bool CheckValue(std::string& value, const std::string& type, std::string choice, int width) {
  bool identifier = Has(type, 'G') || Has(type, 'g');
  // Done before the tests because they compare exactly; the letters in the choice text of a V or E
  // field therefore have to be capitals to match.
  if (Has(type, 'Y') || Has(type, 'V') || Has(type, 'E') || identifier) value = UpperCase(value);
  if (Has(type, 'Y')) choice = "Y N";
  bool ok = true;
  if (Has(type, 'Y') || Has(type, 'V'))
    ok = CheckChoice(value, choice, width);
  else if (Has(type, 'D'))
    ok = CheckDateValue(value, choice);
  else if (Has(type, 'H'))
    ok = NumberOf(value) >= -1;
  else if (Has(type, 'E'))
    ok = CheckCharacterSet(value, choice);
  else if (Has(type, 'R'))
    ok = CheckRange(value, choice);
  // The call stands before "&& ok" so that it runs, and fills the value, even when an earlier
  // check has failed.
  if (identifier) ok = CheckIdentifier(value, type, width) && ok;
  if (Has(type, 'a')) ok = CheckLetters(value) && ok;
  if (Has(type, '+')) ok = NumberOf(value) > 0 && ok;
  return ok;
}

// A type whose one numeric sign is "+" counts as numeric just while editing. With "r+", a 0 is
// then taken as absent, while in check-only mode it goes on to the greater-than-0 test and fails.
bool IsNumericType(const std::string& type, bool interactive) {
  if (type.find_first_of("0123456789ND'") != std::string::npos) return true;
  return interactive && Has(type, '+');
}

// The r rule: a blank value, or 0 in a numeric field, is taken without checks.
bool Absent(const std::string& value, const std::string& type, bool interactive) {
  if (!Has(type, 'r')) return false;
  if (RTrimAll(value).empty()) return true;
  return IsNumericType(type, interactive) && NumberOf(value) == 0;
}

// ---- Interactive editing
// --------------------------------------------------------------------------

int DisplayColour(const std::string& type) {
  return Has(type, 'O') ? FormActionColour() : kFieldShownColour;
}

// The brackets lie outside the field, one column on either side: a field of width 1 at column 10
// covers columns 9 to 11.
void DrawToggle(const FieldPos& pos, bool set) {
  PutField(pos.row, pos.column - 1, pos.width + 2, FormColour(), kFieldWrite, "",
           std::string("[") + (set ? 'X' : ' ') + "]");
}

// Space, X and x become hot keys that end InputField with a code of their own; the loop changes
// the state, redraws the box and waits again. Up and Down set and clear the toggle here, so they
// do not move to another field. Any other ending key leaves, and goes back in exitCode for the
// caller's move.
void EditToggle(const FieldPos& pos, std::string& value, const std::string& help,
                int16_t& exitCode) {
  DefineHotKey(CharacterKey(' '), kSpaceCode, "");
  DefineHotKey(CharacterKey('X'), kToggleCode, "");
  DefineHotKey(CharacterKey('x'), kToggleCode, "");
  if (FormShowsTypeHelp()) ShowTypeHelp(help, kTypeHelpColour);
  bool set = !RTrimAll(value).empty();
  for (;;) {
    InputField(pos.row, pos.column, pos.width, FormColour(), 0, "O", exitCode);
    if (exitCode == kCodeUp || exitCode == kToggleCode)
      set = true;
    else if (exitCode == kCodeDown)
      set = false;
    else if (exitCode == kSpaceCode)
      set = !set;
    else
      break;
    DrawToggle(pos, set);
  }
  value = set ? "X" : "";
  // Code 0 replaces the codes given above, so that these characters do not end the input with 1 or
  // 2 in the next field.
  for (char key : {' ', 'X', 'x'}) DefineHotKey(CharacterKey(key), 0, "");
}

// Item k (from 0) of a choice text, separated by commas or packed, each width characters.
std::string ChoiceItem(const std::string& choice, int width, bool separated, int& k) {
  int step = separated ? width + 1 : width;
  if (step <= 0) return "";
  // The last item has no comma after it, hence the + 1: "AA,BB,CC" with width 2 gives (8 + 1) / 3
  // = 3 items, and item 1 starts at 3. Packed, "AABBCC" gives 6 / 2 = 3.
  int items = separated ? (static_cast<int>(choice.size()) + 1) / step
                        : static_cast<int>(choice.size()) / step;
  if (items <= 0) return "";
  // The reset goes back through the reference, so the caller's next step continues from the first
  // item and Space runs round the list.
  if (k >= items) k = 0;
  return choice.substr(static_cast<size_t>(k * step), static_cast<size_t>(width));
}

// One field edited with the editor until it is left with a valid value (or a W field while
// strictWarnings is off, or a key that leaves without checks).
void EditInteractive(const FieldPos& pos, std::string& value, const std::string& type,
                     const std::string& choice, int16_t& exitCode) {
  int16_t numericIndex = 0;
  std::string help = FieldTypeHelp(type, choice, pos.width, numericIndex);
  bool choiceField = Has(type, 'V');
  bool separated = Has(choice, ',');
  if (choiceField) DefineHotKey(CharacterKey(' '), kSpaceCode, "");
  int colour = DisplayColour(type);
  bool hidden = Has(type, 'I');
  bool invalid = false;
  // Raised before use, so the first Space shows item 0.
  int item = -1;
  for (;;) {
    // After a rejected value the description appears in the error colour even when the form has
    // type help switched off.
    if (invalid || FormShowsTypeHelp())
      ShowTypeHelp(help, invalid ? kTypeHelpErrorColour : kTypeHelpColour);
    if (hidden) EditorPreset() = value;
    value = InputField(pos.row, pos.column, pos.width, kFieldEditColour, 0, type, exitCode);
    // Space is no end of the field: the next item is written into it and the input starts again,
    // without any check of what was there.
    if (choiceField && exitCode == kSpaceCode) {
      ++item;
      PutField(pos.row, pos.column, pos.width, colour, kFieldWrite, "",
               ChoiceItem(choice, pos.width, separated, item));
      continue;
    }
    if (invalid) ClearMessageLine();
    bool ok = true;
    // A field that is absent under the r rule, or was left by a key outside IsCheckKey, keeps ok
    // true and ends the loop below.
    if (!Absent(value, type, true) && IsCheckKey(exitCode))
      ok = CheckValue(value, type, choice, pos.width);
    if (!ok && Has(type, 'W') && !FormStrictWarnings()) ok = true;
    if (!ok) con::Beep();
    // Drawn for a rejected value as well, since CheckValue may have changed it, for example to
    // capitals or with "_" fill, and the next pass goes on from there.
    PutField(pos.row, pos.column, pos.width, colour, kFieldWrite, type, value);
    if (ok) break;
    invalid = true;
  }
  if (choiceField) DefineHotKey(CharacterKey(' '), 0, "");
}

// Check-only mode: the value formatted into the editor preset, taken back and tested once.
void CheckOnly(const FieldPos& pos, std::string& value, const std::string& type,
               const std::string& choice, int16_t& invalid) {
  bool hidden = Has(type, 'I');
  PutField(pos.row, pos.column, pos.width, 0, kFieldPreset, hidden ? "" : type, value);
  int16_t editorExit = 0;
  value = InputField(pos.row, pos.column, pos.width, 0, kEditCheckOnly, type, editorExit);
  invalid = editorExit;
  if (invalid) return;
  if (!Absent(value, type, false) && !CheckValue(value, type, choice, pos.width)) invalid = -1;
}

// ---- The choose-one group
// ---------------------------------------------------------------------------

bool IsGroupMember(const FormTexts& types, int field) {
  return field >= 1 && field < static_cast<int>(types.size()) &&
         types[static_cast<size_t>(field)] == "B";
}

void DrawMember(const FormPositions& pos, int member, bool chosen) {
  FieldPos at = FormScreenPosition(pos[static_cast<size_t>(member)]);
  PutField(at.row, at.column - 1, 3, FormColour(), kFieldWrite, "",
           std::string("(") + (chosen ? kGroupChosen : ' ') + ")");
}

}  // namespace

void EditField(const FieldPos& pos, std::string& value, std::string& type, std::string_view choice,
               int16_t& exitCode, int16_t& invalid) {
  exitCode = 0;
  invalid = 0;
  std::string choiceText(choice);
  bool checkOnly = Has(type, 'F');
  // F is looked at before T, so a toggle under check does not wait for keys.
  if (!checkOnly && Has(type, 'T')) {
    int16_t numericIndex = 0;
    EditToggle(pos, value, FieldTypeHelp(type, choiceText, pos.width, numericIndex), exitCode);
    return;
  }
  // Reached in check-only mode too: a protected field comes back with invalid 0, so ValidateForm
  // passes over it with its value unchanged.
  if (Has(type, 'P')) return;
  if (checkOnly)
    CheckOnly(pos, value, type, choiceText, invalid);
  else
    EditInteractive(pos, value, type, choiceText, exitCode);
}

void EditChoiceGroup(int16_t& field, const FormPositions& pos, const FormTexts& types,
                     FormTexts& values, int16_t& exitCode, const FormTexts& prompts) {
  // Both ends start at the given field and move out while the neighbours are members: with B in
  // fields 3, 4 and 5 and field 4 given, the group is 3 to 5. The field must be a valid index,
  // since its value is read below.
  int first = field, last = field;
  while (IsGroupMember(types, first - 1)) --first;
  while (IsGroupMember(types, last + 1)) ++last;
  // The cursor starts on the chosen member; when none is marked it starts, and so makes its
  // choice, on the field the user came to.
  int current = field;
  for (int m = first; m <= last; ++m)
    if (values[static_cast<size_t>(m)] == std::string(1, kGroupChosen)) current = m;
  if (FormShowsTypeHelp()) ShowTypeHelp(" Type:Choose one (\x18\x19\x1B\x1A)", kTypeHelpColour);
  HotKeyTable saved;
  // Left and Right move within the group alone, so the old key table is saved here and has to be
  // put back before returning.
  SaveHotKeys(saved, 0);
  DefineHotKey(ExtendedKey(kCodeLeft), kCodeLeft, "");
  DefineHotKey(ExtendedKey(kCodeRight), kCodeRight, "");
  for (;;) {
    DrawFormPage(prompts, pos, values, types, current);
    // Drawn after the page because DrawFormPage may scroll and draw the members from values, where
    // the new member is not marked yet.
    DrawMember(pos, current, true);
    FieldPos at = FormScreenPosition(pos[static_cast<size_t>(current)]);
    InputField(at.row, at.column, 1, FormColour(), 0, "O", exitCode);
    int next = current;
    if (exitCode == kCodeUp || exitCode == kCodeLeft)
      next = current == first ? last : current - 1;
    else if (exitCode == kCodeDown || exitCode == kCodeRight)
      next = current == last ? first : current + 1;
    else
      break;
    // The stored value is cleared together with the sign, or a later scroll would draw the old
    // member as chosen again.
    values[static_cast<size_t>(current)] = " ";
    DrawMember(pos, current, false);
    current = next;
  }
  RestoreHotKeys(saved);
  // Leaves exactly one member marked, whichever key ended the group, Esc included.
  for (int m = first; m <= last; ++m)
    values[static_cast<size_t>(m)] = m == current ? std::string(1, kGroupChosen) : " ";
  // The end that is returned lets the caller's single step leave the group: for 3 to 5, Shift+Tab
  // returns 3 and the move goes to 2, Tab returns 5 and goes to 6.
  field = static_cast<int16_t>(exitCode == kCodeShiftTab ? first : last);
}

int16_t ValidateForm(const FormPositions& pos, const FormTexts& choices, const FormTexts& types,
                     FormTexts& values) {
  int n = std::min<int>(FormFieldCount(types), static_cast<int>(values.size()) - 1);
  for (int f = 1; f <= n; ++f) {
    const std::string& type = types[static_cast<size_t>(f)];
    if (Has(type, 'X')) continue;
    // The F goes into a copy, so the form's own type still allows editing afterwards.
    std::string checkType = "F" + type;
    int16_t exitCode = 0, invalid = 0;
    const FieldPos& p = f < static_cast<int>(pos.size()) ? pos[static_cast<size_t>(f)] : FieldPos{};
    EditField(FormScreenPosition(p), values[static_cast<size_t>(f)], checkType,
              FormChoiceText(pos, choices, f), exitCode, invalid);
    // The fields after the failing one have not been normalised yet; that happens on a later call
    // that gets past it.
    if (invalid) return static_cast<int16_t>(f);
  }
  return 0;
}

std::string FieldTypeHelp(std::string_view type, std::string_view choice, int width,
                          int16_t& numericIndex) {
  std::string_view letters = kNumericLetters;
  numericIndex = 0;
  // The order within the type decides, not the order of kNumericLetters: "2N" gives 3, "N2" gives
  // 11.
  for (char c : type) {
    size_t at = letters.find(c);
    if (at != std::string_view::npos) {
      numericIndex = static_cast<int16_t>(at + 1);
      break;
    }
  }
  std::string text;
  if (Has(type, 'O'))
    text = "Action";
  else if (Has(type, 'T'))
    text = "Toggle - 'X' or '\x18' selects, '\x19' de-selects, Space Bar toggles";
  else if (numericIndex > 0)
    text = "Numeric" + (numericIndex <= kDigitLetters
                            ? "," + NumText(numericIndex - 1) + " decimal places"
                            : std::string());
  else if (Has(type, 'Y'))
    text = "Y/Blk=N";
  else if (Has(type, 'a'))
    text = "Alphabetic";
  else if (Has(type, 'G') || Has(type, 'g'))
    text = "Alpha-Numeric, no blanks allowed";
  if (Has(type, 'V'))
    text = "Choice - <Space> selects";
  else if (numericIndex == kDateIndex)
    text = "Date";
  else if (Has(type, 'E'))
    text = "Character Set";
  else if (Has(type, 'R'))
    text += " Range:";
  if (text.empty()) text = "String";
  // R is left out because its text ends in " Range:" and the limits must follow directly.
  if (Has(type, '+') && !Has(type, 'R')) text += " (Must Be Positive) ";
  if (!choice.empty()) {
    bool range = Has(type, 'R');
    std::string shown(choice);
    // For display only: "1,12" appears as "1-12", and in a field of width 1 the choice "Y N"
    // appears as "Y<Blk>N".
    if (range) shown = ReplaceAll(shown, 1, ",", "-");
    if (width == 1) shown = ReplaceAll(shown, 1, " ", "<Blk>");
    std::string part = range ? shown : "  Edit:" + shown;
    // A choice text that would take the line past 80 characters is left out whole, not cut.
    if (text.size() + part.size() <= static_cast<size_t>(kLineWidth)) text += part;
  }
  if (text.size() < static_cast<size_t>(kTypeLabelLimit)) text = " Type:" + text;
  return text;
}
