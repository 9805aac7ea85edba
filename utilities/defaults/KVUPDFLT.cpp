// The program defaults screen: seven one-character defaults of the workstation, kept in control
// fields 26, 30 and the first four characters of field 22, edited on one form and written
// through when the user accepts them.
#include <string>

#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIFSCN.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"KVUPDFLT"};

constexpr char kScreenTitle[] = "Program Default Screen";
constexpr char kKeyLabels[] = "Help,,,,Accept";
constexpr char kHelpTopic[] = "DFLT";
// Prompt lines are numbered from 1, so the prompt list holds one more entry than this and slot 0
// stays empty.
constexpr int kPromptLines = 20;
constexpr int kColour = 1;

// The form's fields.
enum DefaultField : int {
  kDollarRounding = 1,
  kStatementT2 = 2,
  kStatementT4 = 3,
  kNetBookIncome = 4,
  kAltCodeBothYears = 5,
  kCancelDetailExport = 6,
  kZeroBalanceDescriptions = 7,
  kFieldCount = 7,
};

// The field definitions: form row (all in form column 63, one character wide) and type.
struct FieldDefinition {
  int16_t row;
  const char* type;
};
// Entry 0 is a placeholder so that a field number is also its index. Each row matches the prompt
// line that describes the field, so moving one means moving the other in kPrompts.
constexpr FieldDefinition kFieldDefinitions[kFieldCount + 1] = {
    {0, ""}, {6, "Y"}, {8, "Y"}, {9, "Y"}, {12, "V"}, {15, "Y"}, {17, "Y"}, {18, "Y"},
};
constexpr int16_t kFieldColumn = 63;
constexpr char kNetBookIncomeChoices[] = "BI";

struct PromptLine {
  int line;
  const char* text;
};
constexpr PromptLine kPrompts[] = {
    {6, "          Dollar Rounding                         (Y/Blk=N)"},
    {8, "          One Statement per Page (T2)             (Y/Blk=N)"},
    {9, "          One Statement per Page (T4)             (Y/Blk=N)"},
    {12, "          Calculate Net Book Income                        "},
    {13, "                           (B=Balance Sheet, I=Income Stmt)"},
    {15, "          Change Alt Code in Both Years           (Y/Blk=N)"},
    {17, "          Cancel Export of Detail to Tax Screens  (Y/Blk=N)"},
    {18, "          Export Descriptions w/Zero Balance      (Y/Blk=N)"},
};

FormTexts Prompts() {
  FormTexts prompts(kPromptLines + 1);
  for (const PromptLine& p : kPrompts) prompts[static_cast<size_t>(p.line)] = p.text;
  return prompts;
}

FormHeader Header() {
  FormHeader header;
  // The form sits inside the window that DefaultsScreen opens on rows 2 to 23: twenty rows from
  // row 3 end at row 22.
  header.top = 3;
  header.rows = 20;
  header.left = 3;
  header.width = 75;
  header.colour = kColour;
  return header;
}

// Character n (1-based) of a text; empty beyond its end.
std::string CharacterOf(const std::string& text, size_t n) {
  return n <= text.size() ? text.substr(n - 1, 1) : "";
}

// A value as the one character it stands for in the record.
std::string OneCharacter(const std::string& value) {
  std::string c = value.substr(0, 1);
  c.resize(1, ' ');
  return c;
}

void LoadValues(FormTexts& values) {
  std::string statements = GetSysCtl(SysField::StatementLayout);
  std::string flags = GetSysCtl(SysField::DefaultFlags);
  values.assign(kFieldCount + 1, "");
  values[kDollarRounding] = GetSysCtl(SysField::DollarRounding);
  values[kStatementT2] = CharacterOf(statements, 1);
  values[kStatementT4] = CharacterOf(statements, 2);
  values[kNetBookIncome] = CharacterOf(flags, 2);
  values[kAltCodeBothYears] = CharacterOf(flags, 1);
  values[kCancelDetailExport] = CharacterOf(flags, 3);
  values[kZeroBalanceDescriptions] = CharacterOf(flags, 4);
}

// Fields 26 and 30 in memory, then field 22 (keeping its characters 5 to 10) written through.
void StoreValues(const FormTexts& values) {
  std::string flags = GetSysCtl(SysField::DefaultFlags);
  // The tail is taken before the field is overwritten and is empty when the field has four
  // characters or fewer. With old flags "NB  123456" and new values Y, I, blank and N, the result
  // is "YI N123456".
  std::string kept = flags.size() > 4 ? flags.substr(4) : "";
  SetSysCtl(SysField::DollarRounding, values[kDollarRounding], "");
  SetSysCtl(SysField::StatementLayout,
            OneCharacter(values[kStatementT2]) + OneCharacter(values[kStatementT4]), "");
  SetSysCtl(SysField::DefaultFlags,
            OneCharacter(values[kAltCodeBothYears]) + OneCharacter(values[kNetBookIncome]) +
                OneCharacter(values[kCancelDetailExport]) +
                OneCharacter(values[kZeroBalanceDescriptions]) + kept,
            "W");
}

}  // namespace

// Fills the positions and types of the seven fields the first time the lists are given; lists
// that hold them already stay as they are.
void DefineDefaultFields(FormPositions& pos, FormTexts& types) {
  // Only the position list is tested, so a caller must pass both lists empty or both filled.
  if (pos.size() > kFieldCount) return;
  pos.assign(kFieldCount + 1, FieldPos{});
  types.assign(kFieldCount + 1, "");
  for (int f = 1; f <= kFieldCount; ++f) {
    pos[static_cast<size_t>(f)] = {kFieldDefinitions[f].row, kFieldColumn, 1, 0};
    types[static_cast<size_t>(f)] = kFieldDefinitions[f].type;
  }
}

// The values live outside the loop, so a key that neither accepts nor cancels shows the form again
// with what was typed. Cancelling skips StoreValues and leaves the control fields as they were.
void DefaultsScreen() {
  FormTexts prompts = Prompts();
  int16_t win = 0;
  WindowOp(win, kColour, 2, 23, 2, 79, "Program Defaults");
  FormHeader header = Header();
  FormPositions pos;
  FormTexts types, values;
  DefineDefaultFields(pos, types);
  FormTexts choices(kFieldCount + 1, "");
  choices[kNetBookIncome] = kNetBookIncomeChoices;
  LoadValues(values);

  HotKeyTable saved;
  // Saved before the form runs because ScreenBegin defines a help key; RestoreHotKeys puts the
  // earlier keys back on either way out.
  SaveHotKeys(saved, 1);
  int16_t key = 0;
  do {
    int16_t field = 0;
    key = FullScreenInput(kScreenTitle, header, prompts, field, pos, types, choices, values,
                          kKeyLabels);
  } while (key != kFormCancelled && key != kFormAccepted);
  if (key == kFormAccepted) StoreValues(values);
  if (win != 0) WindowOp(win, 0, 0, 0, 0, 0, "");
  RestoreHotKeys(saved);
}

void ProgramDefaultsMain() {
  StartProgramTrace(kModule);
  InitScreen();
  DefaultsScreen();
  // Reached after accepting and cancelling alike; with no return program named, the program simply
  // ends.
  if (!Common().returnProgram.empty()) kModule.Trap(ChainWithCommon(Common().returnProgram));
}

// ---- The form hooks -----------------------------------------------------------------------------

void ScreenBegin(const std::string& title, FormPositions&, FormTexts&, FormTexts&, int16_t&,
                 int16_t&, int16_t&) {
  // The hook receives the form's title, and the test keeps the help key to this one form.
  if (title == kScreenTitle) DefineHotKey(ExtendedKey(kCodeF1), kCodeF1, "Help");
}

void FieldBegin(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                int16_t&) {}

void FieldEnd(const std::string& title, FormPositions&, FormTexts&, FormTexts&, int16_t& exitCode,
              int16_t&, int16_t&) {
  if (title != kScreenTitle || exitCode != kCodeF1) return;
  int16_t page = 0;
  ShowHelp(kHelpTopic, page, MenuHelpLibrary());
}

// Nothing is stored here: DefaultsScreen saves the values once FullScreenInput has returned
// kFormAccepted.
void ScreenAccept(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                  int16_t&) {}

int main() {
  StartSuiteProgram("KVUPDFLT");
  ProgramDefaultsMain();
  return 0;
}
