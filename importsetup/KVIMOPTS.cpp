// The import options screen: building it for the kind, its acceptance checks and what it writes
// into the options record and the control record; the options file, the shared file opener and
// the YKC map access of the screen.
#include "importsetup/KVIMOPTS.h"

#include <iterator>
#include <vector>

#include "entitydata/KVDBMAPI.h"
#include "entitydata/KVDBMAPO.h"
#include "importsetup/KVIMFORM.h"
#include "importsetup/KVIMMAIN.h"
#include "importsetup/KVIMSCRN.h"
#include "library/SysCtlFields.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIWIND.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"KVIMOPTS"};

constexpr int kPromptLines = 19;
// A 35-character path fills fields 236 to 238 with ten characters each, and its last five open
// field 239.
constexpr int kPathPartWidth = 10;  // each of fields 236-238
constexpr int kPathInFields = 35;   // the path's characters that fields 236-239 hold
// The file name is split too: "CLIENT.TXT" puts "CLIEN" behind the path's five characters in field
// 239 and "T.TXT" in field 240. LoadPathAndFile and WriteControlFields must cut at the same
// places.
constexpr int kFileInField239 = 5;  // the file's characters in field 239
const std::string kRadio(1, kRadioSelected);

// One field of the screen: where it is in each kind (row 0 = the kind has no such field).
struct FieldSpec {
  // Pointer to the member that receives the field's number. BuildLayout stores through it, so one
  // table serves all three kinds although their numbering differs.
  int16_t OptionsFields::*number;
  int16_t rowC, rowA, rowM;
  int16_t column, width;
  const char *typeC, *typeA, *typeM;
};

// In form order.
const FieldSpec kFieldSpecs[] = {
    {&OptionsFields::fixed, 2, 2, 2, 3, 1, "B", "B", "B"},
    {&OptionsFields::comma, 3, 3, 3, 3, 1, "B", "B", "B"},
    {&OptionsFields::greatPlains, 4, 0, 0, 3, 1, "B", "", ""},
    {&OptionsFields::sameColumn, 2, 2, 0, 30, 1, "T", "T", ""},
    {&OptionsFields::path, 6, 5, 5, 15, 35, "U", "U", "U"},
    {&OptionsFields::file, 7, 6, 6, 15, 12, "U", "U", "U"},
    {&OptionsFields::zeroBalances, 10, 12, 0, 3, 1, "T", "T", ""},
    {&OptionsFields::overwrite, 11, 13, 0, 3, 1, "T", "T", ""},
    {&OptionsFields::upperCase, 10, 12, 0, 32, 1, "T", "T", ""},
    {&OptionsFields::mapYkcs, 14, 0, 0, 3, 1, "T", "", ""},
    {&OptionsFields::mapCreate, 0, 0, 11, 3, 1, "", "", "B"},
    {&OptionsFields::mapOpen, 0, 0, 12, 3, 1, "", "", "B"},
    {&OptionsFields::mapName, 14, 0, 11, 30, 6, "g", "", "g"},
    {&OptionsFields::mapDesc, 15, 0, 12, 30, 30, "P", "", "S"},
    {&OptionsFields::formatCreate, 18, 17, 16, 3, 1, "B", "B", "B"},
    {&OptionsFields::formatOpen, 19, 18, 17, 3, 1, "B", "B", "B"},
    {&OptionsFields::formatName, 18, 17, 16, 30, 6, "g", "g", "g"},
    {&OptionsFields::formatDesc, 19, 18, 17, 30, 30, "S", "S", "S"},
};

// One line of fixed screen text. The row is the index into the prompt list, and rows not named
// here stay blank.
struct PromptLine {
  int row;
  const char* text;
};
// These rows and the kFieldSpecs rows describe the same screen and must move together. Row 14, for
// example, leaves room for the box at column 3 and the map name at column 30.
const PromptLine kPromptsC[] = {
    {2, "     Fixed Column data          Debits & Credits are in"},
    {3, "     Comma Delimited data       the same column or position"},
    {4, "     Great Plains direct import"},
    {6, " Import Path:"},
    {7, " Import File:"},
    {10, "     Import Zero Bal Accts        Change Text to Upper Case"},
    {11, "     Overwrite Existing Accts"},
    {14, "     Map YKC's         File:"},
    {15, "                       Desc:"},
    {18, "     Create New        File:"},
    {19, "     Open Existing     Desc:"},
};
const PromptLine kPromptsA[] = {
    {2, "     Fixed Column data          Debits & Credits are in"},
    {3, "     Comma Delimited data       the same column or position"},
    {5, " Import Path:"},
    {6, " Import File:"},
    {12, "     Import Zero Bal Accts        Change Text to Upper Case"},
    {13, "     Overwrite Existing Refs"},
    {17, "     Create New        File:"},
    {18, "     Open Existing     Desc:"},
};
const PromptLine kPromptsM[] = {
    {2, "     Fixed Column data  "},
    {3, "     Comma Delimited data "},
    {5, " Import Path:"},
    {6, " Import File:"},
    {11, "     Create New        File:"},
    {12, "     Open Existing     Desc:"},
    {16, "     Create New        File:"},
    {17, "     Open Existing     Desc:"},
};

// Numbers of the fields in the layout built last. Zero means that the kind has no such field,
// which Chosen, Checked and Value all allow for.
OptionsFields& Fields() {
  static OptionsFields fields;
  return fields;
}

// What outlives one showing: whether the first values were set, and the slot of the screen's
// window, 0 while there is none.
struct ScreenState {
  bool valuesMade = false;
  int16_t window = 0;
};
ScreenState& S() {
  static ScreenState state;
  return state;
}

int16_t RowOf(const FieldSpec& spec, char kind) {
  return kind == kKindAccounts ? spec.rowC : kind == kKindAdjustingEntries ? spec.rowA : spec.rowM;
}
const char* TypeOf(const FieldSpec& spec, char kind) {
  return kind == kKindAccounts           ? spec.typeC
         : kind == kKindAdjustingEntries ? spec.typeA
                                         : spec.typeM;
}

// The text of a field, for reading or writing. A number outside the list, such as the 0 of a field
// this kind lacks, gives a shared scratch string emptied at each such call. Callers can therefore
// read it as empty or write to it without effect on the screen. Don't keep the reference across a
// rebuild of the value list.
std::string& Value(int16_t field) {
  static std::string none;
  FormTexts& values = MainLists().values;
  if (field < 1 || field >= static_cast<int16_t>(values.size())) {
    none.clear();
    return none;
  }
  return values[static_cast<size_t>(field)];
}

bool Chosen(int16_t field) {
  return field != 0 && !Value(field).empty() && Value(field)[0] == kRadioSelected;
}
bool Checked(int16_t field) {
  return field != 0 && !Value(field).empty() && Value(field)[0] == kOptionChecked;
}
// The one-character option byte of a radio, box or one-letter field.
std::string OptionByte(int16_t field) {
  // An empty value becomes a blank, so storing the byte also wipes a mark left in the options
  // record by an earlier choice.
  const std::string& v = Value(field);
  return v.empty() ? " " : v.substr(0, 1);
}

// Picks one radio of a pair and empties the other.
void ChooseRadio(int16_t chosen, int16_t other) {
  // Either number may be 0; Value then absorbs the write.
  Value(chosen) = kRadio;
  Value(other) = " ";
}

// Prompts, positions and types of the kind; field numbers follow the form order.
void BuildLayout(char kind) {
  OptionsScreenLists& lists = MainLists();
  OptionsFields& f = Fields();
  // Clears the numbers of an earlier layout first, since the loop below sets only the fields that
  // this kind shows.
  f = OptionsFields{};
  // Screen rows count from 1, so entry 0 is unused and the list is one longer than the row count.
  lists.prompts.assign(kPromptLines + 1, "");
  const PromptLine* begin = kPromptsC;
  size_t count = std::size(kPromptsC);
  if (kind == kKindAdjustingEntries) {
    begin = kPromptsA;
    count = std::size(kPromptsA);
  } else if (kind == kKindMap) {
    begin = kPromptsM;
    count = std::size(kPromptsM);
  }
  for (size_t i = 0; i < count; ++i)
    lists.prompts[static_cast<size_t>(begin[i].row)] = begin[i].text;
  // Entry 0 of the positions and types is a placeholder, which makes a field's number its index in
  // every list.
  lists.pos.assign(1, FieldPos{});
  lists.types.assign(1, "");
  for (const FieldSpec& spec : kFieldSpecs) {
    int16_t row = RowOf(spec, kind);
    if (row == 0) continue;
    lists.pos.push_back(FieldPos{row, spec.column, spec.width, 0});
    lists.types.emplace_back(TypeOf(spec, kind));
    // The number is the index just appended. Kind C shows the Great Plains radio, so its
    // same-column box is field 4; kind A skips that radio and the box becomes field 3.
    f.*spec.number = static_cast<int16_t>(lists.types.size() - 1);
  }
  lists.choices.assign(lists.types.size(), "");
  lists.header = FormHeader{};
  lists.header.top = 3;
  lists.header.rows = kPromptLines;
  lists.header.left = 2;
  lists.header.width = 77;
  lists.header.colour = 1;
}

// Substring that gives "" when the start lies at or past the end, where std::string::substr would
// throw beyond it. Control fields can be shorter than the cut expects.
std::string Piece(const std::string& text, size_t from, size_t count) {
  return from < text.size() ? text.substr(from, count) : "";
}

// Path and file from fields 236-240, as the last accepted run left them.
void LoadPathAndFile() {
  const OptionsFields& f = Fields();
  std::string field239 = GetSysCtl(SysField::ImportPathFile + 3);
  std::string path = GetSysCtl(SysField::ImportPathFile) + GetSysCtl(SysField::ImportPathFile + 1) +
                     GetSysCtl(SysField::ImportPathFile + 2) + Piece(field239, 0, kFileInField239);
  // Only a wholly blank stored path falls back to the default directory.
  Value(f.path) = RTrimAll(path).empty() ? SetupState().defaultDir : path;
  Value(f.file) = RTrimAll(Piece(field239, kFileInField239, kFileInField239) +
                           GetSysCtl(SysField::ImportPathFileLast));
}

void LoadFormatName() {
  const OptionsFields& f = Fields();
  ImportSetupState& s = SetupState();
  // Each kind remembers its own last format, so switching the kind doesn't offer a format of
  // another one.
  std::string name = GetSysCtl(KindInfo(s.kind).formatNameField);
  Value(f.formatName) = name;
  if (RTrimAll(name).empty()) return;
  int16_t fileNo = 0;
  // A successful read fills s.format, from which the description comes, and turns the radio to
  // Open Existing. On failure the name stays in its field and the Create New choice made by
  // BuildScreen stands.
  if (ReadWriteFormat(fileNo, MakeFileName(name, f.formatName), s.kind, kSetupFileRead) == 0) {
    Value(f.formatDesc) = RTrimAll(FieldText(s.format, FormatRec::Description));
    ChooseRadio(f.formatOpen, f.formatCreate);
  }
  // fileNo is still set if the first call left the file open. The description has to be taken
  // before this second call.
  if (fileNo != 0) ReadWriteFormat(fileNo, "", s.kind, kSetupFileRead);
}

void LoadMapName() {
  const OptionsFields& f = Fields();
  ImportSetupState& s = SetupState();
  if (s.kind == kKindMap) ChooseRadio(f.mapCreate, f.mapOpen);
  std::string name = GetSysCtl(SysField::MapName);
  Value(f.mapName) = name;
  if (RTrimAll(name).empty()) return;
  std::string desc;
  // Opening the map is the test of the remembered name. Success shows its description and selects
  // Open Existing (kind M) or ticks the box (kind C). Failure clears the name, unlike a format
  // name, which is kept.
  if (OpenMapFile(MakeFileName(name, f.mapName), kSetupFileRead, desc) == 0) {
    Value(f.mapDesc) = desc;
    if (s.kind == kKindMap) ChooseRadio(f.mapOpen, f.mapCreate);
    if (s.kind == kKindAccounts) Value(f.mapYkcs) = "X";
  } else {
    if (s.kind == kKindMap) ChooseRadio(f.mapCreate, f.mapOpen);
    Value(f.mapName).clear();
  }
}

// Every showing: the window, the layout, and the values that come from the control record.
void BuildScreen() {
  ImportSetupState& s = SetupState();
  ScreenState& st = S();
  OptionsScreenLists& lists = MainLists();
  if (st.window != 0) WindowOp(st.window, 0, 0, 0, 0, 0, "");
  WindowOp(st.window, 1, 2, 22, 1, 80, "");
  // Must come before any use of Value below, because it assigns the field numbers.
  BuildLayout(s.kind);
  const OptionsFields& f = Fields();
  // Defaults are set once per run, so a later showing keeps what the user chose. The list is sized
  // from the layout just built.
  if (!st.valuesMade) {
    lists.values.assign(lists.types.size(), "");
    Value(f.fixed) = kRadio;
    if (s.accountsOrEntries) {
      Value(f.sameColumn) = "X";
      Value(f.zeroBalances) = "X";
      Value(f.overwrite) = "X";
    }
    st.valuesMade = true;
  }
  // Create New is the starting choice; LoadFormatName may then turn it to Open Existing, so the
  // order matters.
  ChooseRadio(f.formatCreate, f.formatOpen);
  LoadPathAndFile();
  LoadFormatName();
  if (s.mapOption) LoadMapName();
}

// ---- Acceptance ---------------------------------------------------------------------------------

bool AcceptImportFile(int16_t& field) {
  const OptionsFields& f = Fields();
  ImportOptions& options = SetupState().options;
  std::string file = TrimAll(Value(f.file));
  if (file.empty()) {
    MessageBox("Import File Must be Entered");
    field = f.file;
    return false;
  }
  std::string dir, part;
  // The directory part alone is kept from the typed path. It is joined to the file name without a
  // separator, so it has to bring its own final backslash.
  ParsePath(Value(f.path), dir, part);
  SetFieldText(options, OptionsRec::ImportPath, dir);
  SetFieldText(options, OptionsRec::ImportFile, file);
  std::vector<dos::DirEntry> found;
  // A failed search and an empty result are treated alike. The options, filled just above, are
  // then blanked again so that they don't name a file that isn't there.
  if (dos::FindFiles(dir + file, 0, found) != 0 || found.empty()) {
    MessageBox("Import File not Found");
    field = f.path;
    SetFieldText(options, OptionsRec::ImportPath, "");
    SetFieldText(options, OptionsRec::ImportFile, "");
    return false;
  }
  return true;
}

bool AcceptFormat(int16_t& field) {
  const OptionsFields& f = Fields();
  ImportSetupState& s = SetupState();
  std::string name = RTrimAll(Value(f.formatName));
  std::string full = MakeFileName(name, f.formatName);
  // Set before the check, which receives field by reference and can leave it on the field to mend.
  field = f.formatName;
  if (CheckFileName(full, field, MainLists().values) != 0) return false;
  if (full.empty()) return true;  // the direct import needs no format
  int16_t fileNo = 0;
  ReadWriteFormat(fileNo, full, s.kind, kSetupFileReadWrite);
  // The type is set only for a new format; an existing one keeps its own. This and the description
  // must be in s.format before the second ReadWriteFormat call below.
  if (Chosen(f.formatCreate)) SetFormatType();
  SetFieldText(s.format, FormatRec::Description, Value(f.formatDesc));
  SetFieldText(s.options, OptionsRec::FormatOpenExisting, Chosen(f.formatOpen) ? kRadio : " ");
  SetFieldText(s.options, OptionsRec::FormatName, name);
  SetFieldText(s.options, OptionsRec::ImportCode, FieldText(s.format, FormatRec::ImportCode));
  if (fileNo != 0) ReadWriteFormat(fileNo, full, s.kind, kSetupFileReadWrite);
  return true;
}

bool AcceptMap(int16_t& field) {
  const OptionsFields& f = Fields();
  ImportSetupState& s = SetupState();
  std::string name = RTrimAll(Value(f.mapName));
  std::string full = MakeFileName(name, f.mapName);
  // Kind M is about the map itself, so it needs no box; kind C uses a map only when "Map YKC's" is
  // ticked.
  bool useMap = s.kind == kKindMap || Checked(f.mapYkcs);
  if (s.kind == kKindMap) {
    field = f.mapName;
    if (CheckFileName(full, field, MainLists().values) != 0) return false;
  } else if (useMap && (full.empty() || FileMissing(full))) {
    MessageBox("Map File not found");
    field = f.mapYkcs;
    return false;
  }
  if (useMap && !full.empty()) {
    // Kind M passes the typed description to be stored in the map. Kind C opens the map for
    // reading, merely to prove that it can be read, and drops the description it gets back.
    std::string desc = s.kind == kKindMap ? Value(f.mapDesc) : "";
    int16_t status =
        OpenMapFile(full, s.kind == kKindMap ? kSetupFileReadWrite : kSetupFileRead, desc);
    if (status != 0) {
      MessageBox("Error #" + NumText(status) + ":  Unable to open / read Map File");
      field = s.kind == kKindMap ? f.mapCreate : f.mapYkcs;
      return false;
    }
  }
  // Without the "Map YKC's" box the import uses no map, whatever the name field holds.
  SetFieldText(s.options, OptionsRec::MapName, useMap ? name : "");
  return true;
}

// The control fields the engine and the next run read, written through with field 240.
void WriteControlFields() {
  ImportSetupState& s = SetupState();
  const ImportOptions& o = s.options;
  SetSysCtl(SysField::MapName, RTrimAll(FieldText(o, OptionsRec::MapName)), "");
  bool greatPlains = FieldText(o, OptionsRec::GreatPlains)[0] == kRadioSelected;
  // A Great Plains direct import needs no format, so the name remembered from the last ordinary
  // accounts import is left for the next run.
  if (!(s.kind == kKindAccounts && greatPlains))
    SetSysCtl(KindInfo(s.kind).formatNameField, RTrimAll(FieldText(o, OptionsRec::FormatName)), "");
  // The cuts below rely on FieldText giving the field at full width: substr throws if the path has
  // fewer than 30 characters or the file fewer than 5.
  std::string path = FieldText(o, OptionsRec::ImportPath).substr(0, kPathInFields);
  std::string file = FieldText(o, OptionsRec::ImportFile);
  for (int part = 0; part < 3; ++part)
    SetSysCtl(SysField::ImportPathFile + part,
              path.substr(static_cast<size_t>(part * kPathPartWidth), kPathPartWidth), "");
  SetSysCtl(SysField::ImportPathFile + 3,
            path.substr(3 * kPathPartWidth) + file.substr(0, kFileInField239), "");
  SetSysCtl(SysField::ImportPathFileLast, file.substr(kFileInField239), "W");
}

// The checks and writes of an accepted screen; false with field on the field to mend.
bool AcceptOptions(int16_t& field) {
  // The option bytes are stored before the checks, so a refused screen has already changed the
  // record; the next F5 stores them anew. The control fields wait until every check has passed.
  ImportSetupState& s = SetupState();
  const OptionsFields& f = Fields();
  ImportOptions& o = s.options;
  SetFieldText(o, OptionsRec::FixedColumn, OptionByte(f.fixed));
  SetFieldText(o, OptionsRec::CommaDelimited, OptionByte(f.comma));
  bool greatPlains = s.kind == kKindAccounts && Chosen(f.greatPlains);
  if (s.kind == kKindAccounts) {
    SetFieldText(o, OptionsRec::GreatPlains, OptionByte(f.greatPlains));
    // The same box has two meanings: with the Great Plains radio chosen it is stored as
    // GreatPlainsPeriod, otherwise as SameColumn below.
    if (greatPlains) SetFieldText(o, OptionsRec::GreatPlainsPeriod, OptionByte(f.sameColumn));
  }
  if (s.accountsOrEntries) {
    if (!greatPlains) SetFieldText(o, OptionsRec::SameColumn, OptionByte(f.sameColumn));
    SetFieldText(o, OptionsRec::ZeroBalances, OptionByte(f.zeroBalances));
    SetFieldText(o, OptionsRec::UpperCase, OptionByte(f.upperCase));
    SetFieldText(o, OptionsRec::Overwrite, OptionByte(f.overwrite));
  }
  if (!AcceptImportFile(field)) return false;
  if (!AcceptFormat(field)) return false;
  // The map comes last, so a refusal here follows a format already accepted, and the next F5 runs
  // through all the checks again.
  if (s.mapOption && !AcceptMap(field)) return false;
  WriteControlFields();
  return true;
}

}  // namespace

const OptionsFields& MainFields() {
  return Fields();
}

OptionsScreenLists& MainLists() {
  static OptionsScreenLists lists;
  return lists;
}

int16_t OpenCloseSetupFile(int16_t& fileNo, const std::string& name, int16_t mode) {
  ErrorTrap trap(kModule, "/OpenCloseSetupFile%");
  // A nonzero number means close, whatever the name and mode; zero means open. The number is
  // zeroed even when the close reports an error, so the same call can't close twice.
  if (fileNo != 0) {
    int err = dos::Close(fileNo);
    fileNo = 0;
    return static_cast<int16_t>(trap.Trap(err));
  }
  int number = dos::FreeFile();
  if (number == 0) return static_cast<int16_t>(trap.Trap(dos::kTooManyFiles));
  int err = 0;
  // Reading tests for the file first and reports it as not found without trying to open it.
  if (mode == kSetupFileRead) {
    err = FileMissing(name) ? dos::kFileNotFound
                            : dos::Open(number, name, dos::kModeBinary, dos::Access::kRead,
                                        dos::Share::kDenyNone);
  } else {
    err = dos::Open(number, name, dos::kModeBinary, dos::Access::kReadWrite, dos::Share::kDenyNone);
  }
  if (err != 0) return static_cast<int16_t>(trap.Trap(err));
  // Set only after a successful open, so callers can take a nonzero number as an open file.
  fileNo = static_cast<int16_t>(number);
  return 0;
}

int16_t ReadWriteOptions(int16_t& fileNo) {
  ImportSetupState& s = SetupState();
  // Calls come in pairs: the first opens the file and reads the record, the second writes the
  // record and closes. If the write fails, the file stays open and fileNo stays set.
  if (fileNo != 0) {
    int16_t status = static_cast<int16_t>(WriteOptionsRecord(fileNo, s.options));
    if (status == 0) status = OpenCloseSetupFile(fileNo, "", 0);
    return status;
  }
  int16_t status = OpenCloseSetupFile(fileNo, OptionsFileName(), kSetupFileReadWrite);
  if (status != 0) return status;
  // Read into a copy, so that a failed read leaves the options in memory as they were.
  ImportOptions record = s.options;
  status = static_cast<int16_t>(ReadOptionsRecord(fileNo, record));
  if (status != 0) {
    OpenCloseSetupFile(fileNo, "", 0);
    return status;
  }
  s.options = record;
  return 0;
}

int16_t OpenMapFile(const std::string& name, int16_t mode, std::string& desc) {
  DataFileHandle map;
  int16_t status = SetHandleName(map, name);
  if (status != 0) return status;
  status = OpenCloseMap(0, map, 0);
  MapDescRecord record(kMapRecordLength, '\0');
  // Three cases: an open map is read, an open map gets the new description, or, in read-write mode
  // only, a map that didn't open is created. In read mode a failed open falls through, returning
  // its status with desc unchanged.
  if (status == 0 && mode == kSetupFileRead) {
    status = GetMapDesc(map, record);
    if (status == 0) desc = RTrimAll(FieldText(record, MapRec::Description));
  } else if (status == 0) {
    SetFieldText(record, MapRec::Description, desc);
    status = PutMapDesc(map, record);
  } else if (mode == kSetupFileReadWrite) {
    // A map that cannot be opened is made; each step reports its own failure.
    status = CreateMap(0, map, 0);
    if (status != 0) {
      MessageBox("Create Map status =" + NumText(status));
    } else if ((status = OpenCloseMap(0, map, 0)) != 0) {
      MessageBox("Open/Close Map status =" + NumText(status));
    } else {
      SetFieldText(record, MapRec::Description, desc);
      status = PutMapDesc(map, record);
      if (status != 0) MessageBox("PutMapDesc status =" + NumText(status));
    }
  }
  // Closes whatever was opened on any path above. The result of the close is not returned, so the
  // status still tells of the real work.
  if (map.slot != 0) OpenCloseMap(1, map, 0);
  return status;
}

int16_t OptionsScreen() {
  ImportSetupState& s = SetupState();
  OptionsScreenLists& lists = MainLists();
  // Built once, outside the loop, so that a refused F5 shows the screen again with everything the
  // user typed.
  BuildScreen();
  int16_t field = 1;
  for (;;) {
    int16_t key = FullScreenInput(kMainScreen, lists.header, lists.prompts, field, lists.pos,
                                  lists.types, lists.choices, lists.values, "Help,,,,Accept");
    // An error recorded by the program's own handler is shown once, then cleared so that the next
    // key doesn't report it again.
    if (s.moduleError != 0) {
      MessageBox("moderror=" + NumText(s.moduleError));
      s.moduleError = 0;
    }
    if (key == kScreenCancelled) {
      // The options file is closed before it is deleted. A file that doesn't exist is no error
      // here, since a cancelled run only has to end without one.
      if (s.optionsFile != 0) OpenCloseSetupFile(s.optionsFile, "", 0);
      int err = dos::DeleteFile(OptionsFileName());
      if (err != dos::kFileNotFound) ModuleTrap(err);
      return kScreenCancelled;
    }
    if (key == kScreenAccepted) {
      // When refused, field holds the one to mend, and the next round starts there; other keys
      // start again at field 1.
      if (AcceptOptions(field)) return kScreenAccepted;
    } else {
      field = 1;
    }
  }
}
