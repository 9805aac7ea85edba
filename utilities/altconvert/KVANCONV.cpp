// Alt-code set conversion: the user picks the prior-year and current-year entity drives and marks
// prior-year alternate-code sets; each marked set is copied into a new set of the same id on the
// current-year drive, its YKC (the first code of each line) replaced through the conversion table
// of the year and entity type.
#include <string>
#include <vector>

#include "entitydata/KVDBALTI.h"
#include "entitydata/KVDBALTO.h"
#include "entitydata/KVDBEMIN.h"
#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUIFSCN.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUISELC.h"
#include "library/ZHUIWIND.h"
#include "platform/btrieve/btrieve.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"KVANCONV.BAS"};
constexpr char kProgramName[] = "KVANCONV.EXE";

constexpr char kScreenTitle[] = "CONVERSION";
constexpr char kKeyLabels[] = "Help,,,,";
constexpr char kHelpTopic[] = "ALCNV";
constexpr char kDrives[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

enum ConversionField : int16_t {
  kPriorDriveField = 1,
  kCurrentDriveField = 2,
  kSetListField = 3,
  kFieldCount = 3,
};

// The window of the set list and the list inside it.
constexpr int kListColour = 4;
constexpr int kListWindowTop = 5, kListWindowBottom = 18;
constexpr int kListWindowLeft = 56, kListWindowRight = 68;
constexpr char kListTitle[] = "Alt Files";
constexpr int16_t kListRows = 10;
constexpr int16_t kSetIdWidth = 6;
constexpr int16_t kMultipleOnCallersScreen = 12;

constexpr char kSetPrefix[] = "KF";
constexpr char kSetExtension[] = ".ALT";
constexpr char kTableName[] = "KVYLCV";

// One row of the conversion table: the old and the new YKC, each as the line holds it.
struct ConversionRow {
  std::string oldCode;
  std::string newCode;
};
using ConversionTable = std::vector<ConversionRow>;

// What one run of the program keeps between the form, its hooks and the conversion.
struct ConversionState {
  int16_t list = 0;  // code list of the prior-year drive's sets; 0 = none
  std::string listDrive;
  int16_t window = 0;                // window slot of the list; 0 = closed
  bool abort = false;                // stop converting further sets
  bool outputError = false;          // an output set could not be created
  std::vector<std::string> sources;  // chosen sets on the prior-year drive
  std::vector<std::string> outputs;  // their new sets on the current-year drive
};

ConversionState& State() {
  static ConversionState state;
  return state;
}

bool IsDiskette(const std::string& drive) {
  return drive == "A" || drive == "B";
}

// An entity directory on a drive: from the root on the reference drive, else relative to the
// drive's current directory.
std::string DirectoryOnDrive(const std::string& drive, int16_t part1, int16_t part2,
                             int16_t referenceDrive) {
  if (drive == GetSysCtl(referenceDrive))
    return drive + ":\\" + GetSysCtl(part1) + GetSysCtl(part2) + "\\";
  return drive + ":" + GetSysCtl(part2) + "\\";
}

std::string PriorYearDirectory(const std::string& drive) {
  return DirectoryOnDrive(drive, SysField::PriorYearPart1, SysField::PriorYearPart2,
                          SysField::DirSet68Drive);
}

std::string CurrentYearDirectory(const std::string& drive) {
  return DirectoryOnDrive(drive, SysField::EntityDataPart1, SysField::EntityDataPart2,
                          SysField::TableDirDrive);
}

std::string SourceSetName(const std::string& drive, const std::string& id) {
  return PriorYearDirectory(drive) + kSetPrefix + id + kSetExtension;
}

// The new set keeps the id, filled on the left with "_" to six characters.
std::string OutputSetName(const std::string& drive, const std::string& id) {
  return CurrentYearDirectory(drive) + kSetPrefix + PadString(id, "_", "L", kSetIdWidth) +
         kSetExtension;
}

// ---- The set list -------------------------------------------------------------------------------

void ReleaseList() {
  ConversionState& s = State();
  if (s.list == 0) return;
  std::string code, mark, desc;
  int16_t ele = 0;
  SetCodeList(kListRelease, code, mark, desc, ele, s.list);
  s.list = 0;
  s.listDrive.clear();
}

// The id of a set file: what follows "KF" up to the extension, at most six characters.
std::string SetIdOf(const std::string& fileName) {
  std::string id = fileName.substr(2);
  size_t dot = id.find('.');
  if (dot != std::string::npos) id.resize(dot);
  return id.substr(0, kSetIdWidth);
}

// The sets of the prior-year drive into a new list; false when there is none.
bool BuildList(const std::string& drive) {
  ReleaseList();
  ShowMessage("Building Alt Code File List");
  std::string directory = PriorYearDirectory(drive);
  std::vector<dos::DirEntry> files;
  int err = dos::FindFiles(directory + kSetPrefix + "*" + kSetExtension, 0, files);
  if (err != 0 || files.empty()) {
    MessageBox("No files have been found in the specified path.|Path: " + directory +
               "|Verify and reenter the source path to continue.");
    return false;
  }
  ConversionState& s = State();
  std::string code, mark, desc;
  int16_t ele = 0;
  if (SetCodeList(kListOpenMemory, code, mark, desc, ele, s.list) != 0) {
    s.list = 0;
    return false;
  }
  for (const dos::DirEntry& file : files) {
    code = SetIdOf(file.name);
    mark = " ";
    desc.clear();
    if (SetCodeList(kListAppend, code, mark, desc, ele, s.list) != 0) {
      ReleaseList();
      return false;
    }
  }
  if (SetCodeList(kListFlush, code, mark, desc, ele, s.list) != 0) {
    ReleaseList();
    return false;
  }
  s.listDrive = drive;
  return true;
}

// The chosen sets: the list's marked entries, in list order.
void TakeMarkedSets(const std::string& priorDrive, const std::string& currentDrive) {
  ConversionState& s = State();
  s.sources.clear();
  s.outputs.clear();
  int16_t count = CodeListTable(s.list).count;
  for (int16_t n = 1; n <= count; ++n) {
    std::string code, mark, desc;
    int16_t ele = n;
    if (SetCodeList(kListGet, code, mark, desc, ele, s.list) != 0) break;
    if (mark != kMarkChosenText) continue;
    std::string id = RTrimAll(code);
    s.sources.push_back(SourceSetName(priorDrive, id));
    s.outputs.push_back(OutputSetName(currentDrive, id));
  }
}

// Shows the list beside the form. F5 there ends the form as accepted; Esc goes back to field 1.
void ShowSetList(FormTexts& values, int16_t& exitCode, int16_t& field, int16_t& abort) {
  SelectSpec spec;
  spec.list = State().list;
  spec.kind = kMultipleOnCallersScreen;
  spec.codeWidth = kSetIdWidth;
  spec.rows = kListRows;
  spec.top = kListWindowTop;
  spec.left = kListWindowLeft;
  std::string code;
  int16_t result = ChooseFromList(code, spec, kListTitle, "", "");
  if (result != kSelectAccepted) {
    field = kPriorDriveField;
    return;
  }
  TakeMarkedSets(RTrimAll(values[kPriorDriveField]), RTrimAll(values[kCurrentDriveField]));
  exitCode = kFormAccepted;
  abort = 1;
}

// ---- The conversion table -----------------------------------------------------------------------

// The table's type letter for the entity type of the current entity's misc record; empty for a
// type without a table. ok is false when the entity could not be read.
std::string EntityTypeLetter(bool& ok) {
  DataFileHandle entity;
  int16_t status = OpenCloseEntity(btr::kOpOpen, entity, "", btr::kModeReadOnly);
  std::string type;
  if (status == 0) {
    MiscRecord misc = NewEntityRecord(EntityKind::Misc);
    status = GetEntityMP(entity, misc);
    if (status == 0) type = FieldText(misc, MiscRec::EntityType);
    OpenCloseEntity(btr::kOpClose, entity, "", 0);
  }
  ok = status == 0;
  if (!ok) {
    MessageBox("Unable to read entity " + GetSysCtl(SysField::EntityId) +
               " (Status=" + NumTextBare(status) + ").|No alt code files were converted.");
    return "";
  }
  if (type == "QH") return "P";
  if (type == "NQ") return "C";
  if (type == "JH") return "S";
  if (type == "JV") return "T";
  return "";
}

// Every line that is not blank is a row: old code in characters 1-5, new code in 13-17, taken
// as they stand. A table that cannot be opened has no rows.
ConversionTable ReadConversionTable(const std::string& letter) {
  ConversionTable table;
  std::string name = TableDir() + kTableName + GetSysCtl(SysField::ConversionCode) + "." + letter;
  int16_t number = 0, mode = dos::kModeInput, recordLength = 0;
  if (kModule.Trap(OpenCloseDOSFile(kDosFileOpen, number, name, mode, recordLength,
                                    kDosFileMustExist | kDosFileRewind)) != 0)
    return table;
  std::string line;
  while (dos::ReadLine(number, line) == 0) {
    if (TrimAll(line).empty()) continue;
    table.push_back({line.substr(0, 5), line.size() > 12 ? line.substr(12, 5) : ""});
  }
  kModule.Trap(OpenCloseDOSFile(kDosFileClose, number, name, mode, recordLength, 0));
  return table;
}

// The first code of a line through the table: the first row whose old code equals it (all five
// characters) gives the new code; a row with a blank old code ends the search.
void ConvertFirstCode(AltCodeRecord& record, const ConversionTable& table) {
  std::string code = FieldText(record, AltRec::CodeA);
  for (const ConversionRow& row : table) {
    if (TrimAll(row.oldCode).empty()) return;
    if (row.oldCode == code) {
      SetFieldText(record, AltRec::CodeA, row.newCode);
      return;
    }
  }
}

// ---- One set
// --------------------------------------------------------------------------------------

// Every line record of the open source set, in key order; the status that ended the reading.
int16_t ReadSetLines(DataFileHandle& source, std::vector<AltCodeRecord>& lines) {
  AltCodeRecord record = NewAltCodeRecord(kAltLineKind, "", "", "", "", "");
  int16_t status = GetAltCodeLong(source, record, ">=", 0);
  while (status == 0) {
    lines.push_back(record);
    status = GetAltCodeLong(source, record, "+", 0);
  }
  return RecordMissing(status) ? static_cast<int16_t>(kBtrEndOfFile) : status;
}

bool InUseElsewhere(DataFileHandle& set) {
  int16_t status = OpenCloseAltFile(btr::kOpOpen, set, btr::kModeExclusive);
  if (status == 0) OpenCloseAltFile(btr::kOpClose, set, 0);
  return status == kBtrFileLocked || status == kBtrPermissionError;
}

enum class OutputResult { kCreated, kSkipped, kFailed };

// An existing output set is replaced only when the user says so and no one has it open.
OutputResult ReplaceExistingOutput(DataFileHandle& output, const std::string& name,
                                   int16_t& status) {
  if (AskQuestion("Alt Code File " + name + " already exists.  Overwrite it?", "YN", "N") != "Y")
    return OutputResult::kSkipped;
  if (!InUseElsewhere(output)) kModule.Trap(dos::DeleteFile(name));
  if (dos::FileExists(name)) {
    if (AskQuestion("New Alt File " + name + " in use.  Continue with next file?", "YN", "N") !=
        "Y")
      State().abort = true;
    return OutputResult::kSkipped;
  }
  status = CreateAltFile(0, output, 0);
  return status == 0 ? OutputResult::kCreated : OutputResult::kFailed;
}

OutputResult CreateOutputSet(DataFileHandle& output, const std::string& name, int16_t& status) {
  status = SetHandleName(output, name);
  if (status == 0) status = CreateAltFile(0, output, 0);
  OutputResult result = status == 0 ? OutputResult::kCreated : OutputResult::kFailed;
  if (status == kBtrFileExists) result = ReplaceExistingOutput(output, name, status);
  if (result == OutputResult::kFailed) {
    MessageBox("Error Creating Output File|Check Current Year Entity Drive and try again");
    State().outputError = true;
  }
  return result;
}

int16_t WriteConvertedLines(DataFileHandle& output, const std::string& sourceName,
                            std::vector<AltCodeRecord>& lines, const ConversionTable& table) {
  int16_t status = OpenCloseAltFile(btr::kOpOpen, output, btr::kModeNormal);
  if (status != 0) return status;
  ShowMessage("Converting file " + sourceName);
  for (AltCodeRecord& record : lines) {
    ConvertFirstCode(record, table);
    status = WriteAltRecord(output, record, FieldText(record, AltRec::LookupKey));
    if (status != 0) break;
  }
  int16_t closed = OpenCloseAltFile(btr::kOpClose, output, 0);
  return status != 0 ? status : closed;
}

}  // namespace

// Converts one set: the source is read whole and closed before its new set is made, so that a
// new set of the same name (both years in one directory) replaces it only once it is read, and a
// source that cannot be read leaves every set as it was. Returns the record-manager status.
int16_t ConvertAltFile(const std::string& sourceName, const std::string& outputName,
                       const ConversionTable& table) {
  DataFileHandle source, output;
  int16_t status = SetHandleName(source, sourceName);
  if (status == 0) status = OpenCloseAltFile(btr::kOpOpen, source, btr::kModeReadOnly);
  if (status != 0) {
    FatalError("Unable to open input file", status, kProgramName);
    return status;
  }
  std::vector<AltCodeRecord> lines;
  status = ReadSetLines(source, lines);
  OpenCloseAltFile(btr::kOpClose, source, 0);
  if (status != kBtrEndOfFile) {
    FatalError("Error occurred during conversion", status, kProgramName);
    return status;
  }
  if (CreateOutputSet(output, outputName, status) != OutputResult::kCreated) return status;
  status = WriteConvertedLines(output, sourceName, lines, table);
  if (status != 0) FatalError("Error occurred during conversion", status, kProgramName);
  return status;
}

namespace {

// F5: every chosen set must still be there; a missing one converts nothing.
bool ChosenSetsExist() {
  for (const std::string& name : State().sources) {
    if (!dos::FileExists(name)) {
      MessageBox("Alt Code File " + name + " Not Found");
      return false;
    }
  }
  return true;
}

void ConvertChosenSets() {
  ConversionState& s = State();
  s.abort = false;
  s.outputError = false;
  bool entityRead = false;
  std::string letter = EntityTypeLetter(entityRead);
  if (!entityRead) {
    s.outputError = true;
    return;
  }
  ConversionTable table = ReadConversionTable(letter);
  for (size_t i = 0; i < s.sources.size() && !s.abort; ++i)
    ConvertAltFile(s.sources[i], s.outputs[i], table);
}

FormTexts Prompts() {
  FormTexts prompts(9);
  prompts[2] = "    Prior Year Alt Codes";
  prompts[3] = "       Prior Year Entity Drive";
  prompts[6] = "    Current Year Alt Codes";
  prompts[7] = "       Current Year Entity Drive";
  return prompts;
}

FormHeader Header() {
  FormHeader header;
  header.top = 9;
  header.rows = 8;
  header.left = 6;
  header.width = 50;
  header.colour = 1;
  header.markColumn = 61 - 6;
  return header;
}

}  // namespace

void ConversionScreen() {
  ConversionState& s = State();
  FormHeader header = Header();
  FormTexts prompts = Prompts();
  FormPositions pos(kFieldCount + 1);
  pos[kPriorDriveField] = {3, 40, 1, 0};
  pos[kCurrentDriveField] = {7, 40, 1, 0};
  pos[kSetListField] = {15, 40, kSetIdWidth, 0};
  // The set list field is never edited: its FieldBegin hook shows the list instead.
  FormTexts types = {"", "VU", "VU", "F"};
  FormTexts choices = {"", kDrives, kDrives, ""};
  FormTexts values = {"", GetSysCtl(SysField::DirSet68Drive), GetSysCtl(SysField::EntityDataDrive),
                      ""};
  int16_t field = kPriorDriveField;
  for (;;) {
    int16_t key = FullScreenInput(kScreenTitle, header, prompts, field, pos, types, choices, values,
                                  kKeyLabels);
    if (key == kFormCancelled) break;
    if (key != kFormAccepted) {
      field = kPriorDriveField;
      continue;
    }
    field = kCurrentDriveField;
    if (!ChosenSetsExist()) continue;
    ConvertChosenSets();
    if (!s.outputError) break;
  }
  ReleaseList();
  if (s.window != 0) WindowOp(s.window, 0, 0, 0, 0, 0, "");
}

void ConvertAltCodesMain() {
  StartProgramTrace(kModule);
  InitScreen();
  DrawTitleBar("Convert Alt Codes");
  ConversionScreen();
  if (!Common().returnProgram.empty()) kModule.Trap(ChainWithCommon(Common().returnProgram));
}

// ---- The form hooks -----------------------------------------------------------------------------

void ScreenBegin(const std::string& title, FormPositions&, FormTexts&, FormTexts&, int16_t&,
                 int16_t&, int16_t&) {
  ConversionState& s = State();
  if (title != kScreenTitle || s.window != 0) return;
  WindowOp(s.window, kListColour, kListWindowTop, kListWindowBottom, kListWindowLeft,
           kListWindowRight, kListTitle);
}

void FieldBegin(const std::string& title, FormPositions&, FormTexts& values, FormTexts&,
                int16_t& exitCode, int16_t& field, int16_t& abort) {
  if (title != kScreenTitle || field != kSetListField) return;
  ConversionState& s = State();
  std::string drive = RTrimAll(values[kPriorDriveField]);
  bool keep = s.list != 0 && s.listDrive == drive && !IsDiskette(drive);
  if (!keep && !BuildList(drive)) {
    field = kPriorDriveField;
    return;
  }
  ShowSetList(values, exitCode, field, abort);
}

void FieldEnd(const std::string& title, FormPositions&, FormTexts&, FormTexts&, int16_t& exitCode,
              int16_t&, int16_t&) {
  if (title != kScreenTitle || exitCode != kCodeF1) return;
  int16_t page = 0;
  ShowHelp(kHelpTopic, page, ProgramHelpLibrary());
}

void ScreenAccept(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                  int16_t&) {}

int main() {
  StartSuiteProgram("KVANCONV");
  ConvertAltCodesMain();
  return 0;
}
