// The field editor: editing a value in place on the screen, then cleaning, converting and
// checking it by the field's type letters.
#include "library/ZHUIEDIT.h"

#include <algorithm>

#include "library/ZHSTRING.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"

namespace {

constexpr char kEnterChar = '\r';
constexpr char kBackspaceChar = '\b';

struct FieldType {
  bool autoExit = false;     // A
  bool onlyKeys = false;     // O
  bool upper = false;        // U
  bool hidden = false;       // I
  bool keepWidth = false;    // C
  bool various = false;      // D
  bool none = false;         // H
  bool ownDecimals = false;  // N
  int decimals = -1;         // the first digit
  bool hasPicture = false;
  std::string picture;

  bool numeric() const { return hasPicture || various || decimals >= 0 || ownDecimals; }
};

FieldType ParseType(std::string_view type) {
  FieldType t;
  std::string letters(type);
  size_t open = letters.find('\'');
  size_t close = open == std::string::npos ? open : letters.find('\'', open + 1);
  if (close != std::string::npos) {
    t.hasPicture = true;
    t.picture = letters.substr(open + 1, close - open - 1);
    letters.erase(open, close - open + 1);
  }
  for (char c : letters) {
    switch (c) {
      case 'A':
        t.autoExit = true;
        break;
      case 'O':
        t.onlyKeys = true;
        break;
      case 'U':
        t.upper = true;
        break;
      case 'I':
        t.hidden = true;
        break;
      case 'C':
        t.keepWidth = true;
        break;
      case 'D':
        t.various = true;
        break;
      case 'H':
        t.none = true;
        break;
      case 'N':
        t.ownDecimals = true;
        break;
      default:
        if (c >= '0' && c <= '9' && t.decimals < 0) t.decimals = c - '0';
    }
  }
  return t;
}

// Where and how the field is shown, after the coordinates are corrected.
struct Field {
  int row, col, width, colour, mode;
  FieldType type;
};

Field CorrectedField(int row, int col, int width, int colour, int mode, std::string_view type) {
  if (row < 1 || row > ScreenRows()) row = 1;
  if (col < 1 || col > 80) col = 1;
  width = std::max(width, 0);
  if (col + width - 1 > 80) width = std::max(80 - col, 1);  // at least one column at column 80
  return Field{row, col, width, colour, mode, ParseType(type)};
}

char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void Show(const Field& f, std::string_view value) {
  PutField(f.row, f.col, f.width, f.colour, f.mode, f.type.hidden ? "I" : "", value);
}

void PlaceCursor(const Field& f, int pos) {
  int page = con::ActivePage();
  con::SetCursorPosition(page, f.row - 1, std::min(f.col - 1 + pos - 1, 79));
  con::SetCursorVisible(true);
}

std::string ScreenText(const Field& f) {
  std::string text;
  for (int i = 0; i < f.width; ++i)
    text += static_cast<char>(con::GetCell(con::ActivePage(), f.row - 1, f.col - 1 + i).ch);
  return text;
}

std::string TakePreset() {
  std::string preset = std::move(EditorPreset());
  EditorPreset().clear();
  return preset;
}

// The picture character at a field position (pictures end at the field's right end); 0 outside.
char PictureAt(const Field& f, int pos) {
  const std::string& picture = f.type.picture;
  int index = pos - 1 - (f.width - static_cast<int>(picture.size()));
  return index >= 0 && index < static_cast<int>(picture.size())
             ? picture[static_cast<size_t>(index)]
             : '\0';
}

bool IsLiteral(const Field& f, int pos) {
  if (!f.type.hasPicture || pos > f.width) return false;
  char p = PictureAt(f, pos);
  return p != '\0' && p != '#';
}

// ---- Editing ------------------------------------------------------------------------------------

struct EditState {
  std::string value;  // the field's width of characters
  int pos = 1;        // cursor position, 1 to width (+ 1 without A)
  bool hot = false;   // ended by a hot key other than Enter
};

enum class Step { kGoOn, kEnd };

int LastPosition(const Field& f) {
  return f.type.autoExit ? f.width : f.width + 1;
}

Step TypeChar(const Field& f, EditState& s, char c) {
  if (s.pos > f.width) {
    con::Beep();  // the cursor rests past the end: nothing more fits
    return Step::kGoOn;
  }
  s.value[static_cast<size_t>(s.pos - 1)] = f.type.upper ? UpperChar(c) : c;
  ++s.pos;
  return f.type.autoExit && s.pos > f.width ? Step::kEnd : Step::kGoOn;
}

void MoveLeft(const Field& f, EditState& s) {
  s.pos = std::max(s.pos - 1, 1);
  while (s.pos > 1 && IsLiteral(f, s.pos)) --s.pos;
}

// Removes the character before the cursor. In a picture field the literals stay where they are:
// the cursor steps back over them and the typed position before it is blanked.
void Backspace(const Field& f, EditState& s) {
  if (s.pos == 1) return;
  if (f.type.hasPicture) {
    int at = s.pos - 1;
    while (at > 1 && IsLiteral(f, at)) --at;
    if (IsLiteral(f, at)) return;
    s.value[static_cast<size_t>(at - 1)] = ' ';
    s.pos = at;
    return;
  }
  s.value.erase(static_cast<size_t>(s.pos - 2), 1);
  s.value += ' ';
  --s.pos;
}

void DeleteAtCursor(const Field& f, EditState& s) {
  if (s.pos > f.width) {
    con::Beep();
    return;
  }
  s.value.erase(static_cast<size_t>(s.pos - 1), 1);
  s.value += ' ';
}

void InsertBlank(const Field& f, EditState& s) {
  if (s.value.empty() || s.value.back() != ' ') {
    con::Beep();  // full: inserting would push a character out
    return;
  }
  s.value.insert(static_cast<size_t>(std::min(s.pos - 1, f.width)), 1, ' ');
  s.value.resize(static_cast<size_t>(f.width));
}

Step ExtendedKeyAction(const Field& f, EditState& s, int scan) {
  switch (scan) {
    case con::kScanLeft:
      MoveLeft(f, s);
      break;
    case con::kScanRight:
      if (f.type.autoExit && s.pos >= f.width) {
        s.pos = f.width + 1;  // moved past the last position
        return Step::kEnd;
      }
      s.pos = std::min(s.pos + 1, f.width + 1);
      break;
    case con::kScanHome:
      s.pos = 1;
      break;
    case con::kScanEnd:
      s.pos = std::clamp(static_cast<int>(RTrimAll(s.value).size()) + 1, 1, LastPosition(f));
      break;
    case con::kScanDel:
      DeleteAtCursor(f, s);
      break;
    case con::kScanIns:
      InsertBlank(f, s);
      break;
    default:
      break;  // other extended keys are ignored
  }
  return Step::kGoOn;
}

Step KeyAction(const Field& f, EditState& s, const con::Key& key) {
  if (key.Extended()) return ExtendedKeyAction(f, s, key.scan);
  if (key.ch == kBackspaceChar) {
    Backspace(f, s);
    return Step::kGoOn;
  }
  if (key.ch < ' ' || key.ch == 127) return Step::kGoOn;  // other control characters
  return TypeChar(f, s, static_cast<char>(key.ch));
}

// Edits until Enter, a hot key or (type A) moving past the last position.
void EditLoop(const Field& f, EditState& s, int16_t& exitCode) {
  for (;;) {
    PlaceCursor(f, s.pos);
    Step step;
    if (!f.type.onlyKeys && IsLiteral(f, s.pos)) {
      step = TypeChar(f, s, PictureAt(f, s.pos));
    } else {
      con::Key key = con::ReadKey();
      bool enter = !key.Extended() && key.ch == kEnterChar;
      if (int16_t code = HotKeyCode(KeyValue(key))) {
        // Enter ends by its own rule (the value cut at the cursor) also where a dialog or list
        // registered it: only its exit code comes from the table.
        exitCode = code;
        s.hot = !enter;
        return;
      }
      if (enter) return;
      if (f.type.onlyKeys) continue;
      step = KeyAction(f, s, key);
    }
    Show(f, s.value);
    if (step == Step::kEnd) return;
  }
}

// Set-up, editing and the value as editing leaves it.
std::string EditedValue(const Field& f, int16_t& exitCode) {
  EditState s;
  if (f.type.hidden) {
    s.value = TakePreset().substr(0, static_cast<size_t>(f.width));
    s.value.resize(static_cast<size_t>(f.width), ' ');
  } else {
    s.value = ScreenText(f);
  }
  PlaceCursor(f, 1);
  Show(f, s.value);
  EditLoop(f, s, exitCode);
  if (f.mode == kEditSignalFirstKey && s.pos == 1) exitCode = static_cast<int16_t>(-exitCode);
  if ((s.hot && !f.type.numeric()) || s.pos == 1) return s.value;
  if (s.pos <= f.width)
    PutField(f.row, f.col + s.pos - 1, f.width - s.pos + 1, f.colour, f.mode, "",
             std::string_view{});
  return s.value.substr(0, static_cast<size_t>(s.pos - 1));
}

// ---- Cleaning, converting and checking
// -----------------------------------------------------------

std::string PictureDigits(const Field& f, std::string_view value) {
  std::string kept;
  for (size_t i = 0; i < value.size(); ++i)
    if (PictureAt(f, static_cast<int>(i) + 1) == '#') kept += value[i];
  return kept;
}

// A number text's value, with a trailing sign counted; valid = false when it is no number.
long NumberValue(std::string_view text, bool& valid) {
  int16_t intDigits = 0, decDigits = 0, negative = 0;
  std::string trimmed = TrimAll(text);
  valid = !trimmed.empty() && NumStrInfo(trimmed, intDigits, decDigits, negative) == 0;
  long number = StrToLong(trimmed);
  return negative && number > 0 ? -number : number;
}

bool StartsWithLetter(std::string_view text, char letter) {
  std::string trimmed = LTrimAll(text);
  return !trimmed.empty() && UpperChar(trimmed[0]) == letter;
}

// The D and H special values: "1" various, "-1" none.
void SpecialValues(const Field& f, std::string& value) {
  bool isNumber = false;
  long number = NumberValue(value, isNumber);
  if (f.type.various && f.width > 6) {
    if (StartsWithLetter(value, 'V') || (isNumber && number >= 1 && number <= 9999))
      value = "1";
    else if (StartsWithLetter(value, 'N') || (isNumber && number == -1))
      value = "-1";
  }
  if (f.type.none && (StartsWithLetter(value, 'N') || (isNumber && number == -1))) value = "-1";
}

// A numeric value at the field's decimals, right-justified; false when it is no number or too
// long. A picture field is only tested.
bool NumericValue(const Field& f, std::string& value) {
  int16_t intDigits = 0, decDigits = 0, negative = 0;
  if (NumStrInfo(value, intDigits, decDigits, negative) != 0) return false;
  if (f.type.hasPicture) return true;
  int target = f.type.decimals >= 0 ? f.type.decimals : f.type.various ? 0 : decDigits;
  std::string number = TrimAll(value);
  if (number.find('.') == std::string::npos && target > 0) {
    number = ZeroPadNum(number, target);
    number = InsertString(number, static_cast<int>(number.size()) - target, ".");
  }
  NumStrInfo(number, intDigits, decDigits, negative);
  number = RoundNumStr(number, decDigits, target);
  if (static_cast<int>(number.size()) > f.width) return false;
  value = PadString(number, " ", "L", f.width);
  return true;
}

// The final steps; false when the value is invalid.
bool FinalValue(const Field& f, std::string& value) {
  if (f.type.hasPicture) value = PictureDigits(f, value);
  SpecialValues(f, value);
  if (f.type.keepWidth) {
    value = value.substr(0, static_cast<size_t>(f.width));
    value.resize(static_cast<size_t>(f.width), ' ');
  } else {
    value = RTrimAll(value);
  }
  if (f.type.upper) value = UpperCase(value);
  return !f.type.numeric() || NumericValue(f, value);
}

}  // namespace

std::string InputField(int row, int col, int width, int colour, int mode, std::string_view type,
                       int16_t& exitCode) {
  Field f = CorrectedField(row, col, width, colour, mode, type);
  for (;;) {
    exitCode = 0;
    std::string edited = mode == kEditCheckOnly ? TakePreset() : EditedValue(f, exitCode);
    std::string value = edited;
    if (FinalValue(f, value)) {
      if (mode != kEditCheckOnly && !f.type.hasPicture) Show(f, value);
      return value;
    }
    if (mode == kEditCheckOnly) {
      exitCode = -1;
      return "";
    }
    con::Beep();
    // Edited again from what the screen shows; a hidden field shows asterisks, so its value
    // goes round through the preset.
    if (f.type.hidden) EditorPreset() = edited;
  }
}
