// The menu file and the menu bar of the shell: record layout and access, loading the bar, the
// item filter, and the menu process.
#include "menushell/ZHMNDISP.h"

#include <algorithm>

#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUIMENU.h"
#include "library/ZHUISCRN.h"

namespace {

// Record manager operations of the menu file beyond the keyed reads.
constexpr int kOpOpen = 0;
constexpr int kOpClose = 1;
constexpr int kOpGetPosition = 22;
constexpr int kOpGetDirect = 23;
constexpr int kOpStepNext = 24;
// Added to a record manager operation number to ask for a lock: step next (24) with a waiting lock
// is sent as 124, with a no-wait lock as 224.
constexpr int kLockWaitBias = 100;
constexpr int kLockNoWaitBias = 200;
// Returned by GetMenuRecord for a relation that maps to no operation; the file is not touched in
// that case.
constexpr int16_t kInvalidOperation = kBtrStatusBase + 1;
constexpr std::size_t kKeyBufferLength = 64;
constexpr std::size_t kPositionLength = 4;
constexpr std::size_t kDamagedLengthBuffer = 4096;  // a long record whose length field is short

// The bar the shell sizes, and the options the filter looks at.
constexpr int16_t kBarMenus = 18;
constexpr int16_t kBarItems = 15;
constexpr int16_t kBarRow = 2;
constexpr int16_t kExitOption = 2;
constexpr int16_t kDisplayOption = 1103;
constexpr int16_t kListPickerOption = 1110;
constexpr int16_t kTraceOption = 1306;
constexpr int16_t kPaperOption = 313;
// Counted from 1, so the filter subtracts 1 to index the string.
constexpr int kListPickerFlag = 7;     // character of field 27
constexpr int16_t kColourDisplay = 2;  // display types above it are colour

// Options the installed product XQ does not offer.
bool HiddenForXq(int16_t n) {
  return n == 111 || (n >= 204 && n <= 208) || (n >= 303 && n <= 312) || n == 600 || n == 802 ||
         n == 803 || n == 804 || n == 808 || n == 809 || n == 902 || (n >= 1003 && n <= 1007) ||
         n == 1202 || (n >= 1302 && n <= 1305) || n == 1502 || n == 1504 || n == 1505;
}

// One instance serves the bar, the option reads and the filter, so a slot opened by one of them is
// used by the others.
struct MenuFileState {
  int16_t slot = 0;                                      // the open menu file, 0 = not open
  std::string key = std::string(kKeyBufferLength, ' ');  // the key of the last read
  bool loaded = false;                                   // LoadMenu succeeded in this run
  bool barSized = false;                                 // the filter's first call has been made
  MenuRecord paperItem;                                  // the fixed part of option 313
};

MenuFileState& State() {
  static MenuFileState state;
  return state;
}

bool Fits(std::string_view record, MenuRecordField field) {
  // The last byte of the field must lie inside the record: State at offset 11 with width 2 needs
  // at least 13 bytes.
  return field.offset + field.width <= record.size();
}

// The key a relation read starts from: the type as one digit and the number as four digits.
std::string RebuiltKey(std::string_view record) {
  // The record must hold at least one character, because substr(1, 4) throws on an empty one.
  // "01103" gives type 0 and number 1103, and so the key "01103" again.
  int type = static_cast<int>(StrToLong(record.substr(0, 1))) % 10;
  int number = static_cast<int>(StrToLong(record.substr(1, 4)));
  return std::to_string(type) + ZeroPadNum(NumTextBare(number), 4);
}

// The operation of a relation: "+" steps in physical order except for product VD.
int RelationOp(std::string_view relation, int16_t lock, bool& usesKey) {
  // "+" and "-" continue from the last record read, so the caller must leave the kept key as that
  // read left it.
  usesKey = relation != "+" && relation != "-";
  if (relation == "+" && GetSysCtl(SysField::ProductCode) != "VD") {
    int bias = lock == 1 ? kLockWaitBias : lock == 2 ? kLockNoWaitBias : 0;
    return kOpStepNext + bias;
  }
  return KeyRelationOp(relation, lock);
}

// Reads the whole of the record just read (get position, then get direct).
int16_t ReadWholeRecord(int16_t slot, std::string_view fixedPart, std::string& whole) {
  std::string position(kPositionLength, '\0');
  auto length = static_cast<int16_t>(position.size());
  int16_t status = BtrieveFar(kOpGetPosition, slot, position, length, State().key, 0);
  if (status != 0) return status;
  // The stated length sizes the buffer. At 166 or less it can't cover a variable part, so the
  // 4096-byte buffer is used instead.
  int16_t stated = MenuRecordWord(fixedPart, MenuRec::Length);
  std::size_t size = stated > static_cast<int16_t>(MenuRec::kFixedLength)
                         ? static_cast<std::size_t>(stated)
                         : kDamagedLengthBuffer;
  whole.assign(size, ' ');
  // Get direct takes the record's position from the first four bytes of the data buffer and then
  // overwrites them with the record, so the copy must come before the call.
  std::copy(position.begin(), position.end(), whole.begin());
  // The length still holds the size of the four-byte position and has to be set to the new buffer
  // before the second call.
  length = static_cast<int16_t>(size);
  status = BtrieveFar(kOpGetDirect, slot, whole, length, State().key, 0);
  // A record larger than the buffer still counts as read; the part that fitted is kept.
  if (status == kBtrDataBufferTooShort) status = 0;
  whole.resize(static_cast<std::size_t>(std::max<int16_t>(length, 0)));
  return status;
}

void SetState(MenuRecord& record, int16_t state) {
  SetMenuRecordWord(record, MenuRec::State, state);
}

// The shortcut key as the keyboard gives it: an extended key keeps both characters.
std::string ShortcutKeyText(std::string_view record) {
  std::string key = MenuRecordText(record, MenuRec::ShortcutKey);
  // An extended key is a zero character followed by a scan code. Scan code 32 looks like a blank,
  // so trimming would lose it.
  return !key.empty() && key[0] == '\0' ? key : RTrimAll(key);
}

// Puts one record on the bar: its shortcut, then (unless a process only) its item or title.
void DefineFromRecord(const MenuRecord& record) {
  int16_t menu = MenuRecordWord(record, MenuRec::Menu);
  int16_t item = MenuRecordWord(record, MenuRec::Item);
  int16_t code = MenuRecordWord(record, MenuRec::ShortcutCode);
  // This stands before the state test so that a process-only record, which gets no place on the
  // bar, still has its shortcut key.
  if (code != 0) {
    MenuDefineShortcut(menu, item, ShortcutKeyText(record), code,
                       RTrimAll(MenuRecordText(record, MenuRec::ShortcutLabel)));
  }
  int16_t state = MenuRecordWord(record, MenuRec::State);
  // State -2 or less ends here, while -1 is still passed to MenuDefine. The filter has already
  // run, so a state it changed is the one tested.
  if (state <= MenuRec::kProcessOnly) return;
  int16_t hotPos = MenuRecordWord(record, MenuRec::HotPos);
  MenuDefine(menu, item, state, MenuRecordText(record, MenuRec::Text), hotPos,
             MenuRecordWord(record, MenuRec::SubMenu), MenuRecordText(record, MenuRec::Description),
             MenuRecordNumber(record));
}

// The whole screen of the shell; the bar only once it is laid out.
void DrawMenuScreen(bool withBar) {
  DrawTitleBar("");
  if (withBar) MenuDrawBar();
  FillBackground();
  ShowContextLine("", "", "", "");
  ShowKeyLabels();
}

// The last two characters of a number as printed text (" 3", "11").
std::string LastTwo(int value) {
  std::string text = NumText(value);
  // Printed numbers carry a leading sign blank: 3 is " 3" and stays whole, 11 is " 11" and becomes
  // "11".
  return text.substr(text.size() > 2 ? text.size() - 2 : 0);
}

void KeepChoice(int16_t menu, int16_t item, int16_t code) {
  SetSysCtl(SysField::ZRETCODE, "0", "");
  SetSysCtl(SysField::CurrentProcess, NumText(code), "");
  SetSysCtl(SysField::MenuPositionTitle, LastTwo(menu), "");
  SetSysCtl(SysField::MenuPositionItem, LastTwo(item), "");
  SetSysCtl(SysField::LastMenuOption, NumText(code), "");
}

// Pushes the option's processes; a push that fails is reported and the next one tried.
int16_t PushProcesses(const MenuProcessList& processes) {
  int16_t status = 0;
  for (const ProcEntry& entry : processes) {
    // The first process 0 ends the list, even if later entries are filled.
    if (entry.proc == 0) break;
    status = PushProcCtl(entry);
    if (status != 0)
      MessageBox("Error adding process " + NumText(entry.proc) + entry.flag + entry.method);
  }
  return status;
}

void StartTrace(std::string_view name) {
  SetTraceName(name);
  if (TraceLevel() >= 1000) ModuleTrace();
}

}  // namespace

// ---- The record ---------------------------------------------------------------------------------

int16_t MenuRecordWord(std::string_view record, MenuRecordField field) {
  return Fits(record, field) ? RecordWord(record, field.offset) : 0;
}

void SetMenuRecordWord(MenuRecord& record, MenuRecordField field, int16_t value) {
  // A record holding just its five-character key grows to 166 bytes before the write, since the
  // field may lie past its end; a longer record is not cut.
  if (record.size() < MenuRec::kFixedLength) record.resize(MenuRec::kFixedLength, ' ');
  SetRecordWord(record, field.offset, value);
}

std::string MenuRecordText(std::string_view record, MenuRecordField field) {
  return FieldText(record, field);
}

void SetMenuRecordText(MenuRecord& record, MenuRecordField field, std::string_view value) {
  if (record.size() < MenuRec::kFixedLength) record.resize(MenuRec::kFixedLength, ' ');
  std::string text(value.substr(0, field.width));
  // Blanks fill the rest of the field so that nothing of a longer old text stays behind:
  // "Paper-Wide" in Text is followed by 20 blanks.
  text.resize(field.width, ' ');
  record.replace(field.offset, field.width, text);
}

int16_t MenuRecordNumber(std::string_view record) {
  return static_cast<int16_t>(StrToLong(MenuRecordText(record, MenuRec::Number)));
}

std::string MenuRecordKey(int16_t number) {
  return "0" + ZeroPadNum(NumTextBare(number), 4);
}

void UnpackMenuProcesses(std::string_view record, MenuProcessList& processes,
                         std::string& command) {
  // Cleared before the length test, so a record without a variable part gives an empty list and
  // command instead of those of an earlier read.
  processes = MenuProcessList{};
  command.clear();
  if (record.size() <= MenuRec::kFixedLength) return;
  // A blank, a zero byte or a position past the end gives an empty string; PackMenuProcesses turns
  // an empty string back into a blank.
  auto letter = [&record](std::size_t at) {
    char c = at < record.size() ? record[at] : ' ';
    return c == ' ' || c == '\0' ? std::string() : std::string(1, c);
  };
  for (int k = 0; k < MenuRec::kProcesses; ++k) {
    // Numbers take two bytes each: entry 0 is at 166 and entry 14 at 194, ending right before the
    // flags at 196.
    MenuRecordField number{MenuRec::kProcessesOffset + 2 * static_cast<std::size_t>(k), 2};
    ProcEntry& entry = processes[static_cast<std::size_t>(k)];
    entry.proc = MenuRecordWord(record, number);
    entry.flag = letter(MenuRec::kFlagsOffset + static_cast<std::size_t>(k));
    entry.method = letter(MenuRec::kMethodsOffset + static_cast<std::size_t>(k));
  }
  if (record.size() > MenuRec::kCommandOffset)
    command = std::string(record.substr(MenuRec::kCommandOffset));
}

void PackMenuProcesses(MenuRecord& record, const MenuProcessList& processes,
                       std::string_view command) {
  // Cuts off the old command of a longer record and pads a shorter one with blanks, so that the
  // new command appended below starts exactly at offset 226.
  record.resize(MenuRec::kCommandOffset, ' ');
  for (int k = 0; k < MenuRec::kProcesses; ++k) {
    const ProcEntry& entry = processes[static_cast<std::size_t>(k)];
    SetRecordWord(record, MenuRec::kProcessesOffset + 2 * static_cast<std::size_t>(k), entry.proc);
    record[MenuRec::kFlagsOffset + static_cast<std::size_t>(k)] =
        entry.flag.empty() ? ' ' : entry.flag[0];
    record[MenuRec::kMethodsOffset + static_cast<std::size_t>(k)] =
        entry.method.empty() ? ' ' : entry.method[0];
  }
  record += command;
  // Must come last, when the command is in place: a command of 20 characters gives 246.
  // ReadWholeRecord sizes its buffer from this value.
  SetMenuRecordWord(record, MenuRec::Length, static_cast<int16_t>(record.size()));
}

// ---- Record access ------------------------------------------------------------------------------

std::string DefaultMenuFileName() {
  std::string name =
      GetSysCtl(SysField::ProductCode) + "FSNM" + GetSysCtl(SysField::LevelCode) + ".BTV";
  return RamDirFile(SysField::TableDirPart1, name) + " ";
}

int16_t OpenCloseMenuFile(int16_t close, int16_t& slot, std::string& name, int16_t mode) {
  std::string none;
  int16_t length = 0;
  // Closing needs just the slot; name and mode are ignored.
  if (close != 0) return BtrieveFar(kOpClose, slot, none, length, State().key, 0);
  if (name.empty()) name = DefaultMenuFileName();
  // The record manager reads the file name up to a blank, so one is added unless the name already
  // ends in one.
  std::string key = name.back() == ' ' ? name : name + " ";
  return BtrieveFar(kOpOpen, slot, none, length, key, mode);
}

int16_t GetMenuRecord(int16_t slot, MenuRecord& record, MenuProcessList& processes,
                      std::string& command, int16_t mode, std::string_view relation, int16_t lock) {
  // Emptied first, so that a failed read or one of the fixed part alone leaves no processes of an
  // earlier option with the caller.
  processes = MenuProcessList{};
  command.clear();
  bool usesKey = true;
  int op = RelationOp(relation, lock, usesKey);
  if (op < 0) return kInvalidOperation;
  std::string& key = State().key;
  // For "+" and "-" the key buffer is left as the last read filled it; rebuilding it from the
  // record would disturb a move in key order.
  if (usesKey) {
    key = RebuiltKey(record);
    key.resize(kKeyBufferLength, ' ');
  }
  std::string fixedPart(MenuRec::kFixedLength, ' ');
  auto length = static_cast<int16_t>(fixedPart.size());
  int16_t status = BtrieveFar(op, slot, fixedPart, length, key, 0);
  // The buffer holds 166 bytes, so this status means that the record has a variable part. It is a
  // success here, not an error.
  bool longer = status == kBtrDataBufferTooShort;
  if (longer) status = 0;
  if (status != 0) return status;
  // Set after the status test: on failure the caller's record keeps its old contents.
  record = fixedPart;
  // The second, whole read is made just when the caller wants the processes and the record is
  // longer than its fixed part.
  if (mode != kMenuReadProcesses || !longer) return 0;
  std::string whole;
  status = ReadWholeRecord(slot, fixedPart, whole);
  if (status == 0) UnpackMenuProcesses(whole, processes, command);
  return status;
}

int16_t ReadMenuOption(int16_t number, MenuRecord& record, MenuProcessList& processes,
                       std::string& command) {
  MenuFileState& state = State();
  if (state.slot == 0) {
    // The empty name makes OpenCloseMenuFile use the default file. The slot stays in the shared
    // state, so later calls skip the open.
    std::string name;
    if (int16_t status = OpenCloseMenuFile(0, state.slot, name, 0)) return status;
  }
  record = MenuRecordKey(number);
  return GetMenuRecord(state.slot, record, processes, command, kMenuReadProcesses, "=", 0);
}

void ForgetMenuFile() {
  // No close is sent, and the loaded flag stays, so the bar is not read again.
  State().slot = 0;
}

int16_t MenuFileSlot() {
  return State().slot;
}

// ---- The bar ------------------------------------------------------------------------------------

int16_t LoadMenu() {
  StartTrace("ZHMNDISP/LoadMenu");
  MenuFileState& state = State();
  // Makes the first filter call below size the bar anew before anything is defined on it.
  state.barSized = false;
  std::string name = DefaultMenuFileName();
  int16_t status = 0;
  // The file may already be open through ReadMenuOption; then the name serves just for the error
  // message.
  if (state.slot == 0) status = OpenCloseMenuFile(0, state.slot, name, 0);
  MenuProcessList processes;
  std::string command;
  // The key "00000" with ">=" finds the lowest record of type "0", whatever its number.
  std::string record = MenuRecordKey(0);
  if (status == 0)
    status = GetMenuRecord(state.slot, record, processes, command, kMenuReadRecord, ">=", 0);
  while (status == 0 && MenuRecordText(record, MenuRec::Type) == "0") {
    // The filter goes first: its first call sizes the bar, and its changes to state and texts must
    // be in the record when it is defined.
    MenuItemFilter(record);
    DefineFromRecord(record);
    status = GetMenuRecord(state.slot, record, processes, command, kMenuReadRecord, "+", 0);
  }
  // End of file is the normal end of the loop, and key not found means there is no record to start
  // from; neither counts as a failure.
  if (status == kBtrEndOfFile || status == kBtrKeyNotFound) status = 0;
  if (status != 0)
    FatalError("Error opening menu file " + RTrimAll(name), status, "ZHMNDISP/LoadMenu");
  MenuLayout();
  MenuSetHelp("", "0");
  DefineHotKey(ExtendedKey(kCodeF1), kCodeF1, "Help");
  DefineHotKey(CharacterKey('\x1b'), kCodeEsc, "Esc=Cancel");
  DrawMenuScreen(true);
  return status;
}

int16_t ProcessMenu() {
  StartTrace("ZHMNDISP/ProcessMenu");
  MenuFileState& state = State();
  // The flag is set on success alone, so after a failed load the next call tries again.
  if (!state.loaded && LoadMenu() == 0) state.loaded = true;
  auto menu = static_cast<int16_t>(SysCtlNumber(SysField::MenuPositionTitle));
  auto item = static_cast<int16_t>(SysCtlNumber(SysField::MenuPositionItem));
  // Without a remembered title or item the menu starts as if F10 had been pressed; otherwise it
  // starts at the remembered place with no key.
  int16_t key = menu == 0 || item == 0 ? kMenuScanF10 : 0;
  MenuRun(key, menu, item);
  int16_t chosenMenu = MenuChoice(0);
  int16_t chosenItem = MenuChoice(1);
  int16_t code = MenuChoice(3);
  // Kept before the exit test, so leaving the menu also records its position and code.
  KeepChoice(chosenMenu, chosenItem, code);
  if (code == 0 || code == kExitOption) return -1;
  std::string record, command;
  MenuProcessList processes;
  int16_t status = ReadMenuOption(code, record, processes, command);
  if (status != 0) {
    FatalError("Error reading file", status, "ZHMNDISP/ProcessMenu");
    return status;
  }
  return PushProcesses(processes);
}

void RedrawMenuScreen() {
  // Until a load has succeeded the bar is left out. LoadMenu passes true itself, because the flag
  // is set after it returns.
  DrawMenuScreen(State().loaded);
}

void MenuItemFilter(MenuRecord& record) {
  MenuFileState& state = State();
  // Needed here as well as in LoadMenu's reset, so that whoever calls the filter first gets a
  // sized bar.
  if (!state.barSized) {
    MenuSetup(kBarMenus, kBarItems, kBarRow);
    state.barSized = true;
  }
  int16_t number = MenuRecordNumber(record);
  switch (number) {
    case kDisplayOption:
      SetState(record, InitScreen() > kColourDisplay ? kMenuChecked : kMenuEnabled);
      break;
    case kListPickerOption: {
      // Padding to 10 characters makes the seventh one exist even when the field is short or
      // empty; a blank there counts as not "X".
      std::string flags = PadString(GetSysCtl(SysField::FeatureFlags), " ", "R", 10);
      // The check mark is the reverse of the flag: "X" shows the item unchecked, anything else
      // checked.
      SetState(record, flags[kListPickerFlag - 1] == 'X' ? kMenuEnabled : kMenuChecked);
      break;
    }
    case kTraceOption:
      // At trace level 0 the item is left off the bar.
      SetState(record, TraceLevel() > 0 ? kMenuEnabled : kMenuAbsent);
      break;
    case kPaperOption:
      if (GetSysCtl(SysField::PaperWidth) == "W") {
        SetMenuRecordText(record, MenuRec::Text, kPaperWideText);
        SetMenuRecordText(record, MenuRec::Description, kPaperWideDescription);
      }
      // Copied after the text change, so for wide paper the kept record already has the wide
      // texts. For other paper it has the texts from the file.
      state.paperItem = record.substr(0, MenuRec::kFixedLength);
      break;
    default:
      break;
  }
  // Runs after the switch, so for XQ absence overrides a state set there. The ranges stop short of
  // the special items: 303 to 312 leaves out 313, and 1302 to 1305 leaves out 1306.
  if (GetSysCtl(SysField::InstalledProduct) == "XQ" && HiddenForXq(number))
    SetState(record, kMenuAbsent);
}

const MenuRecord& PaperItemRecord() {
  // Empty until the filter has met option 313. The reference is to the shared state, so a later
  // load changes what the caller sees.
  return State().paperItem;
}

void ResetMenuBar() {
  // The slot is kept, so the next ProcessMenu reads the bar again through the file that is already
  // open.
  State().loaded = false;
  State().barSized = false;
}
