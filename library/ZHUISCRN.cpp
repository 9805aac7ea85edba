// Screen layout, colours and message lines on the console's text screen.
#include "library/ZHUISCRN.h"

#include <algorithm>
#include <array>

#include "library/SysCtlFields.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/machine/NOMOUSE.h"
#include "library/machine/ZHVIDEO.h"
#include "platform/console/console.h"

namespace {

// Formats values and writes them to the text screen, from single fields up to the title bar,
// background, message, status and context lines. PutField is the common path: FormatField builds
// the text, then EmitField either keeps it as the editor preset or passes it to WriteField, which
// turns a colour index into an attribute and writes to the console. Rows and columns count from 1
// until WriteField converts them. All parts share one screen state, which InitScreen fills from
// the display setup; before that call it holds defaults for a 25-row colour display.
constexpr char kTitleFill = '\xB1';
constexpr char kBackgroundFill = '\xB0';
constexpr const char* kTitleSeparator = " \xC4\xC4 ";
constexpr int kLineWidth = 78;   // message, status and context lines: columns 2-79
constexpr int kStateLimit = 57;  // the context line's values end before "State:"

using ColourTable = std::array<ColourEntry, kColourEntries>;

// Index: foreground, background for colour displays (type 3 and above) and monochrome ones.
// clang-format off
constexpr ColourTable kColourValues = {{
    {0, 3},  {0, 7},  {11, 1}, {15, 4}, {0, 3},  {14, 4},  //  0- 5
    {0, 0},  {1, 7},  {11, 1}, {7, 1},  {14, 1}, {8, 1},   //  6-11
    {1, 7},  {14, 7}, {8, 7},  {8, 3},  {14, 3}, {14, 3},  // 12-17
}};
constexpr ColourTable kMonoValues = {{
    {0, 7},  {7, 0},  {1, 0},  {0, 7},  {10, 0}, {0, 7},   //  0- 5 (2 differs on type 2)
    {0, 0},  {10, 0}, {10, 0}, {0, 7},  {15, 7}, {8, 7},   //  6-11
    {7, 0},  {15, 7}, {8, 7},  {7, 0},  {15, 0}, {9, 0},   // 12-17 (13, 17 differ on type 2)
}};
// clang-format on

struct ScreenState {
  int16_t displayType = 3;
  int16_t rows = 25;
  ColourTable colours = kColourValues;
  int statusWidth = 0;  // never shrinks until the next message
  std::string editorPreset;
};

ScreenState& Screen() {
  static ScreenState state;
  return state;
}

// Callers pass the same index on every display, so both tables need a row for each index. On type
// 2, index 2 changes from 1 on 0 to 7 on 1.
ColourTable ColoursFor(int displayType) {
  if (displayType >= 3) return kColourValues;
  ColourTable table = kMonoValues;
  if (displayType == 2) {
    table[2] = {7, 1};
    table[13] = {15, 0};
    table[17] = {7, 0};
  }
  return table;
}

// width must not be negative, since the cast would make it huge; FormatField raises negative
// widths to 0 before it calls this.
std::string LeftJustified(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// The text between the first two single quotes of a mask; found = false when there is none.
std::string_view PictureOf(std::string_view mask, bool& found) {
  size_t open = mask.find('\'');
  // An opening quote without a closing one counts as no picture. Two quotes side by side give an
  // empty picture that is still reported as found.
  size_t close = open == std::string_view::npos ? open : mask.find('\'', open + 1);
  found = close != std::string_view::npos;
  return found ? mask.substr(open + 1, close - open - 1) : std::string_view{};
}

// The whole mask is searched, including the text between the quotes, so a letter in a picture also
// switches its option on.
bool Has(std::string_view mask, char letter) {
  return mask.find(letter) != std::string_view::npos;
}

// The picture filled from the right by the characters of the formatted number.
std::string FillPicture(std::string_view picture, std::string_view formatted) {
  std::string number = TrimAll(formatted);
  // The leading zero goes so that the picture decides about it: 0.50 becomes .50, and a # before
  // the point puts the 0 back while a Z leaves a blank.
  if (!number.empty() && number[0] == '0') number.erase(0, 1);
  std::string out(picture);
  size_t left = number.size();  // characters of the number not used yet
  // With ZZ,ZZ#.## the number 1234.50 gives 1,234.50 after one blank, and 12.00 gives 12.00 after
  // four, because the comma turns blank once the digits run out. Other characters stay as they
  // are: ##-####### makes 12-3456789 of 123456789.
  for (size_t i = out.size(); i-- > 0;) {
    char p = out[i];
    if (p == '#' || p == 'Z') {
      out[i] = left > 0 ? number[--left] : (p == '#' ? '0' : ' ');
    } else if (p == ',' || p == '.') {
      if (left == 0)
        out[i] = ' ';
      else if (number[left - 1] == p)
        --left;
    }
  }
  // A result with nothing before the decimal point is blanked as a whole: ZZ.## turns 0.00 into
  // five blanks.
  if (TrimAll(out).starts_with('.')) return std::string(out.size(), ' ');
  // The minus sign can land just left of a comma that has no digit before it: -123.00 in ZZ,ZZ#.##
  // first gives -,123.00. The swap moves the sign next to the digits and keeps the length.
  for (size_t at = out.find("-,"); at != std::string::npos; at = out.find("-,", at + 2))
    out.replace(at, 2, " -");
  return out;
}

std::string RightJustified(std::string_view text, int width) {
  // A text that is too long loses its left end here, the opposite of LeftJustified.
  if (static_cast<int>(text.size()) > width) return std::string(text.substr(text.size() - width));
  return PadString(text, " ", "L", width);
}

uint8_t AttributeFor(int colour, int mode) {
  ColourEntry c = Colour(colour);
  // Foreground takes bits 0 to 3 and background bits 4 to 6, which leaves bit 7 for blinking.
  // Colour 3 on a colour display (15 on 4) gives hex 4F, and CF when blinking.
  int foreground = c.foreground & 15, background = c.background & 7;
  // Equal colours hide the text, yet its characters are still written to the screen.
  if (mode == kFieldInvisible) foreground = background;
  uint8_t attr = static_cast<uint8_t>(background << 4 | foreground);
  if (mode == kFieldBlink) attr |= 0x80;
  return attr;
}

void WriteField(int row, int column, int width, int colour, int mode, const std::string& text) {
  MouseHide();
  int page = con::ActivePage();
  con::WriteText(page, row - 1, column - 1, text, AttributeFor(colour, mode));
  // The cursor goes just behind the field, held at the last column for a field that reaches the
  // right edge, and is then hidden.
  con::SetCursorPosition(page, row - 1, std::min(column - 1 + width, con::kMaxColumns - 1));
  con::SetCursorVisible(false);
}

// A formatted field written, or kept as the editor preset (mode 4).
void EmitField(int row, int column, int width, int colour, int mode, const std::string& text) {
  if (mode == kFieldPreset)
    Screen().editorPreset = text;
  else
    WriteField(row, column, width, colour, mode, text);
}

// The entity or group part of the context line: label, value and the value's screen column.
struct ContextStart {
  std::string label, value;
  // labelPosition counts from 1 within the line, which itself starts at screen column 2, so a
  // label appears one column further right. limit is the last screen column the values may use:
  // 66, as the tax year label starts at column 67.
  int valueColumn = 0, labelPosition = 0, limit = 66;
};

ContextStart EntityPart(std::string& line) {
  ContextStart s;
  std::string product = GetSysCtl(SysField::ProductCode), entity = GetSysCtl(SysField::EntityId),
              suffix = GetSysCtl(SysField::EntitySuffix);
  if (GetSysCtl(SysField::InstalledProduct) == "YK") {
    s.label = entity.empty() ? "Grp:" : "Ent:";
    s.value = entity.empty() ? suffix : entity + "." + suffix;
    s.valueColumn = 6;
    s.labelPosition = 13;
    if (product == "QJ") {
      // The replacements here and below swap equal lengths, so the line keeps its 78 characters
      // and later positions stay valid. Index 56 is screen column 58, hence the lower limit of 57.
      line.replace(56, 6, "State:");
      s.limit = kStateLimit;
    }
  } else {
    bool entityLabel = product == "KV" || product == "CZ";
    s.label = entityLabel ? "Entity:" : "Group:";
    s.value = " " + GetSysCtl(SysField::EntityDataDrive) + ":" + entity;
    s.valueColumn = entityLabel ? 9 : 8;
    s.labelPosition = entityLabel ? 18 : 15;
  }
  line.replace(0, s.label.size(), s.label);
  return s;
}

// Screen columns of the two labelled values (0 = not shown); places their labels in the line
// and cuts the first value to the columns left before the limit.
struct LabelledValues {
  int firstColumn = 0, secondColumn = 0;
};

LabelledValues PlaceLabelledValues(std::string& line, const ContextStart& start,
                                   std::string_view label1, std::string& value1,
                                   std::string_view label2) {
  LabelledValues at;
  int length1 = static_cast<int>(label1.size()), length2 = static_cast<int>(label2.size());
  // Without room for the first label neither pair is shown, as the second is placed relative to
  // the first.
  if ((label1.empty() && value1.empty()) || start.labelPosition + length1 + 2 >= start.limit)
    return at;
  line.replace(static_cast<size_t>(start.labelPosition - 1), label1.size(), label1);
  // With labelPosition 13 and a label of 4 characters, the label covers columns 14 to 17 and the
  // value starts at 18. Up to limit 66 that leaves 49 characters.
  at.firstColumn = start.labelPosition + length1 + 1;
  // The cut is made in the caller's string, because the caller writes the value itself and takes
  // the field width from its length.
  value1 = value1.substr(0, static_cast<size_t>(std::max(start.limit + 1 - at.firstColumn, 0)));
  int value1End = at.firstColumn + static_cast<int>(value1.size());
  if (value1End + length2 + 2 >= start.limit) return at;
  line.replace(static_cast<size_t>(value1End - 1), label2.size(), label2);  // one blank after
  // If a value of 10 characters starts at column 18, value1End is 28. Column 28 stays blank, a
  // label of 3 characters covers 29 to 31, and the second value starts at 32.
  at.secondColumn = value1End + 1 + length2;
  return at;
}

std::string EntityEinText() {
  // Numbers below 10000, an empty or zero one included, are shown as not yet assigned. Others get
  // a dash after two digits: 123456789 becomes 12-3456789.
  if (SysCtlNumber(SysField::EntityEin) < 10000) return "APPLIED FOR";
  std::string ein = GetSysCtl(SysField::EntityEin);
  return ein.substr(0, 2) + "-" + ein.substr(std::min<size_t>(2, ein.size()));
}

}  // namespace

// ---- Display type, rows and colours -----------------------------------------------------------

int16_t DisplayType() {
  return Screen().displayType;
}
int16_t ScreenRows() {
  return Screen().rows;
}

ColourEntry Colour(int index) {
  // An index outside the table falls back to colour 0 instead of reading past the array.
  if (index < 0 || index >= kColourEntries) index = 0;
  return Screen().colours[static_cast<size_t>(index)];
}

uint8_t ColourAttribute(int index) {
  return AttributeFor(index, kFieldWrite);
}

int16_t InitScreen() {
  ScreenState& s = Screen();
  std::string setup = GetSysCtl(SysField::DisplaySetup);
  char asked = setup.size() >= 4 ? setup[3] : ' ';
  // A digit 1 to 7 in the fourth setup character overrides detection; anything else, or a setup
  // that is too short, leaves the choice to the hardware.
  int type = asked >= '1' && asked <= '7' ? asked - '0' : DetectDisplayType();
  if (type > 3) type = 3;
  s.rows = 25;
  // Types above 3 were cut to 3 just before. Only an X in the fifth character brings the detected
  // type back uncut, and only then can types 5 and 7 bring their own number of rows.
  if (type == 3 && setup.size() >= 5 && setup[4] == 'X') {
    type = DetectDisplayType();
    if (type == 5 || type == 7) s.rows = DisplayLines();
  }
  s.displayType = static_cast<int16_t>(type);
  // The colours follow the final type, so this must come after the second detection.
  s.colours = ColoursFor(type);
  s.statusWidth = 0;
  if (TraceLevel() != 0) ReadTraceFilter();
  MouseInit();
  return s.displayType;
}

// ---- The field writer -------------------------------------------------------------------------

std::string FormatField(int width, std::string_view mask, std::string_view value) {
  width = std::max(width, 0);
  bool hasPicture = false;
  std::string_view picture = PictureOf(mask, hasPicture);
  int decimals = -1;
  size_t digit = mask.find_first_of("0123456789");
  // The first digit in the mask is the number of decimals. A picture with a point overrules it:
  // ZZ,ZZ#.## has two characters behind the point, so two decimals.
  if (digit != std::string_view::npos) decimals = mask[digit] - '0';
  size_t point = picture.find('.');
  if (hasPicture && point != std::string_view::npos)
    decimals = static_cast<int>(picture.size() - point - 1);
  // Without decimals or an N the value is treated as text: left-justified and cut at the width,
  // even when a picture follows.
  bool numeric = decimals >= 0 || Has(mask, 'N');
  std::string text;
  if (numeric) {
    int16_t intDigits = 0, decDigits = 0, negative = 0;
    if (NumStrInfo(value, intDigits, decDigits, negative) != 0) return std::string(width, '*');
    // N alone keeps as many decimals as the value has.
    text = RoundNumStr(value, decDigits, decimals >= 0 ? decimals : decDigits);
    if (static_cast<int>(text.size()) > width) return std::string(width, '*');
    text = RightJustified(text, width);
  } else {
    text = LeftJustified(value, width);
  }
  if (hasPicture) {
    std::string filled = FillPicture(picture, text);
    text = numeric ? RightJustified(filled, width) : LeftJustified(filled, width);
  }
  long number = StrToLong(value);
  // The word "various" needs seven columns, so D has no effect in narrower fields. Values 1 to
  // 9999 show "various" and -1 shows "none"; other values stay as formatted.
  if (Has(mask, 'D') && width > 6) {
    if (number >= 1 && number <= 9999)
      text = LeftJustified("various", width);
    else if (number == -1)
      text = LeftJustified("none", width);
  }
  if (Has(mask, 'H') && number == -1) text = LeftJustified("none", width);
  // This step comes last so that the words set above are masked too. The asterisks cover the
  // length up to the last nonblank character, so abc in a field of 8 gives three asterisks and
  // five blanks.
  if (Has(mask, 'I')) text = LeftJustified(std::string(RTrimAll(text).size(), '*'), width);
  return text;
}

void PutField(int row, int column, int width, int colour, int mode, std::string_view mask,
              std::string& value) {
  std::string text = FormatField(width, mask, value);
  // The formatted text replaces the caller's value and nothing is drawn. This overload is chosen
  // for a modifiable string; literals, temporaries and views go to the other one.
  if (mode == kFieldReturn)
    value = text;
  else
    EmitField(row, column, width, colour, mode, text);
}

void PutField(int row, int column, int width, int colour, int mode, std::string_view mask,
              std::string_view value) {
  // A view cannot take a result back, so the return mode does nothing here.
  if (mode != kFieldReturn)
    EmitField(row, column, width, colour, mode, FormatField(width, mask, value));
}

std::string& EditorPreset() {
  return Screen().editorPreset;
}

// ---- Title bar, background, lines -------------------------------------------------------------

std::string TitleText(std::string_view title) {
  std::string name = FirmName(), trimmed = RTrimAll(title);
  std::string separator = !trimmed.empty() && !name.empty() ? kTitleSeparator : "";
  // The cut at 78 leaves at least one fill character at each end of the 80-column bar. A text of
  // 20 characters starts at index 30.
  std::string text = (" " + name + separator + trimmed + " ").substr(0, 78);
  std::string bar(80, kTitleFill);
  bar.replace((80 - text.size()) / 2, text.size(), text);
  return bar;
}

void DrawTitleBar(std::string_view title) {
  int page = con::ActivePage();
  // The window includes the top row, so the title bar has to be written after this call.
  con::ScrollWindowUp(0, ColourAttribute(1), 0, 0, con::Rows() - 1, con::kMaxColumns - 1, page);
  con::SetCursorPosition(page, 0, 0);
  if (DisplayType() == 7) SetBorder(1);
  PutField(1, 1, 80, 4, kFieldWrite, "", TitleText(title));
}

void FillBackground() {
  // On 25 rows the fill normally ends at row 22 and leaves the context line at row 23 alone; for
  // product VD it covers row 23 as well. Rows 1 and 2 are never filled.
  int bottom = ScreenRows() - (GetSysCtl(SysField::ProductCode) == "VD" ? 2 : 3);
  std::string fill(80, kBackgroundFill);
  for (int row = bottom; row >= 3; --row) PutField(row, 1, 80, 12, kFieldWrite, "", fill);
}

void ShowMessage(std::string_view message) {
  int rows = ScreenRows();
  // The message field covers the whole row that the status text shares, so no older status is left
  // to be covered and the width starts again from 0.
  Screen().statusWidth = 0;
  std::string text(message);
  // A leading escape character (27) is a switch, not text: it is removed and the bottom row shows
  // the cancel hint. Without it that row is blanked.
  bool escape = !text.empty() && text[0] == 27;
  if (escape) text.erase(0, 1);
  PutField(rows, 1, 80, 0, kFieldWriteOnChange, "", escape ? " Esc=Cancel" : "");
  PutField(rows - 1, 2, kLineWidth, 7, kFieldWrite, "", UpperCase(text));
  TraceHook("GX", text);
}

void ShowStatus(std::string_view message) {
  ScreenState& s = Screen();
  std::string text = " " + std::string(message);
  // The field always ends at column 79 and keeps the widest size so far, so a short text wipes a
  // longer one. A message of 11 characters takes 12 columns from 68; a following one of 4 is
  // padded to the same 12.
  int width = std::min(std::max(static_cast<int>(text.size()), s.statusWidth), kLineWidth);
  s.statusWidth = width;
  PutField(ScreenRows() - 1, 80 - width, width, 1, kFieldWrite, "",
           PadString(text, " ", "L", width));
  TraceHook("DS", message);
}

void ShowContextLine(std::string_view label1, std::string_view value1, std::string_view label2,
                     std::string_view value2) {
  int row = ScreenRows() - 2;
  std::string line(kLineWidth, ' ');
  ContextStart start = EntityPart(line);
  std::string product = GetSysCtl(SysField::ProductCode);
  bool taxYear = product != "CZ";
  if (taxYear) line.replace(65, 9, "Tax Year:");
  // A copy, because placing the values may cut it. Only product KV fills an empty first value with
  // the employer number.
  std::string first(value1);
  if (product == "KV" && first.empty()) first = EntityEinText();
  LabelledValues values = PlaceLabelledValues(line, start, label1, first, label2);

  // The line with all the labels is written first, and the values then go on top of it in another
  // colour. In the other order the blanks of the line would wipe the values.
  PutField(row, 2, kLineWidth, 1, kFieldWrite, "", line);
  PutField(row, start.valueColumn, static_cast<int>(start.value.size()), 7, kFieldWrite, "",
           start.value);
  if (start.limit == kStateLimit) {
    std::string state = GetSysCtl(SysField::SelectedState);
    PutField(row, 64, static_cast<int>(state.size()), 7, kFieldWrite, "", state);
  }
  if (taxYear) PutField(row, 76, 4, 7, kFieldWrite, "", "19" + GetSysCtl(SysField::TaxYear));
  if (values.firstColumn)
    PutField(row, values.firstColumn, static_cast<int>(first.size()), 7, kFieldWrite, "", first);
  if (values.secondColumn)
    PutField(row, values.secondColumn, std::max(start.limit + 1 - values.secondColumn, 0), 7,
             kFieldWrite, "", value2);
}

void SaveScreen(int top, int left, int bottom, int right, std::string& buffer) {
  // Both corners are inclusive and each cell takes two bytes, plus 4 bytes for the buffer: 25 rows
  // of 80 columns need 4004. The buffer gets its full size before the save call, and right and
  // bottom must not lie before left and top.
  buffer.assign(
      2 * static_cast<size_t>(right - left + 1) * static_cast<size_t>(bottom - top + 1) + 4, ' ');
  SaveScreenRect(top, left, bottom, right, buffer);
}
