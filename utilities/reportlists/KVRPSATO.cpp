// The automatic report list editor's frame: the program, the picker of the list file, the line
// list of field 1, deleting lines, leaving and saving; and the program's form and list hooks.
#include "utilities/reportlists/KVRPSATO.h"

#include <vector>

#include "entitydata/KVDBATOI.h"
#include "entitydata/KVDBATOO.h"
#include "entitydata/KVSYSCTL.h"
#include "library/ChainCommon.h"
#include "library/SysCtlFields.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"

namespace {

constexpr const char* kTitle = " Automatic Report Generator-Setup";
constexpr const char* kListHeading =
    "  Rpt# Type Sort Period Detail   Begin Range      End Range  Zero Bal? #Copies";
constexpr const char* kEditHeading =
    " Rpt# Type Sort Period Detail   Begin Range      End Range  Zero Bal? #Copies";
constexpr const char* kFileMask = "KW??????.ATO";
constexpr const char* kFilePrefix = "KW";
constexpr const char* kFileExtension = ".ATO";
constexpr int kFileCodeWidth = 6;
constexpr int kListPageSize = 100;
constexpr int kTextColour = 1;
constexpr int kFrameColour = 4;
constexpr int kHelpTop = 2, kHelpBottom = 7;
constexpr int kHelpFirstRow = 3, kHelpColumn = 3, kHelpWidth = 76;
constexpr int kListHeadingRow = 8;
constexpr int kEditTop = 19, kEditBottom = 22, kEditHeadingRow = 20;
constexpr int16_t kHelpWindowSlot = 2;
constexpr int16_t kFilesWindowSlot = 1;
constexpr const char* kIdentifierCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
constexpr const char* kNumberRange = "Enter a number within the range of 1 - 999.";

// ---- Record and line text -----------------------------------------------------------------------

struct LineSlot {
  int field;
  RecordField record;
};
const LineSlot kLineSlots[] = {
    {kFieldType, AutoReportRec::ReportType},   {kFieldSort, AutoReportRec::Sort},
    {kFieldPeriod, AutoReportRec::Period},     {kFieldDetail, AutoReportRec::Detail},
    {kFieldBegin, AutoReportRec::RangeBegin},  {kFieldEnd, AutoReportRec::RangeEnd},
    {kFieldZero, AutoReportRec::ZeroBalances}, {kFieldCopies, AutoReportRec::Copies},
};

size_t TextOffset(int field) {
  return static_cast<size_t>(ReportFieldColumn(field) - kLineTextOffset - 1);
}

std::string LineTextOf(const AutoReportRecord& record) {
  std::string text(kLineTextWidth, ' ');
  for (const LineSlot& slot : kLineSlots)
    text.replace(TextOffset(slot.field), slot.record.width, FieldText(record, slot.record));
  return text;
}

std::string KeyOfLine(const std::string& number) {
  return std::string(kAutoReportKind) + PadString(number, " ", "R", 15);
}

AutoReportRecord RecordOfLine(const std::string& number, std::string text) {
  text.resize(kLineTextWidth, ' ');
  AutoReportRecord record = NewAutoReportRecord(StrToLong(number));
  for (const LineSlot& slot : kLineSlots)
    SetFieldText(record, slot.record, text.substr(TextOffset(slot.field), slot.record.width));
  SetFieldText(record, AutoReportRec::PrintMark, "P");
  return record;
}

// ---- Screen pieces ------------------------------------------------------------------------------

void Put(int row, int column, int width, int colour, std::string_view text) {
  PutField(row, column, width, colour, kFieldWrite, "", text);
}

const char* const kInstructions[] = {"Use Arrow Keys to ", "Select File to Edit",
                                     "Enter New File Name ", "to Create a New File"};
const int kInstructionRows[] = {15, 16, 18, 19};

void DrawPicker(int16_t& window) {
  Put(5, 50, 11, kFrameColour, " Auto Rpt ");
  window = kFilesWindowSlot;
  WindowOp(window, kFrameColour, 6, 20, 50, 60, "Files");
  for (int k = 0; k < 4; ++k) Put(kInstructionRows[k], 20, 20, kTextColour, kInstructions[k]);
}

void ErasePicker(int16_t& window) {
  Put(5, 50, 11, kFrameColour, "");
  if (window) WindowOp(window, 0, 0, 0, 0, 0, "");
  for (int row : kInstructionRows) Put(row, 20, 20, kTextColour, "");
}

void FillFileList(int16_t list) {
  std::vector<dos::DirEntry> found;
  dos::FindFiles(GetSharedDataPath() + kFileMask, 0, found);
  for (const dos::DirEntry& entry : found) {
    size_t dot = entry.name.find('.');
    std::string code = entry.name.substr(2, dot == std::string::npos ? std::string::npos : dot - 2);
    AppendListEntry(list, code, "");
  }
}

SelectSpec FileListSpec(int16_t list) {
  SelectSpec spec;
  spec.list = list;
  spec.kind = 11;
  spec.mask = "g";
  spec.scrollColumn = 59;
  spec.codeWidth = kFileCodeWidth;
  spec.rows = 11;
  spec.top = 6;
  spec.left = 50;
  spec.help = "ATOF";
  spec.hookTag = "F";
  return spec;
}

SelectSpec LineListSpec(int16_t list) {
  SelectSpec spec;
  spec.list = list;
  spec.kind = 11;
  spec.mask = "N";
  spec.keyLabelFlag = 1;
  spec.scrollColumn = 1;
  spec.codeWidth = kLineNumberWidth;
  spec.echoRow = 21;
  spec.echoColumn = 4;
  spec.descWidth = kLineTextWidth;
  spec.descEchoRow = 21;
  spec.descEchoColumn = 9;
  spec.rows = 10;
  spec.top = 8;
  spec.left = 2;
  spec.help = "ATOI";
  spec.hookTag = "F";
  return spec;
}

// A list name becomes part of a file name: only the characters of an identifier may go there, so
// that a typed name can never reach outside the shared data directory.
bool ValidListName(const std::string& name) {
  return !name.empty() && name.find_first_not_of(kIdentifierCharacters) == std::string::npos;
}

void ReportFileFailure(int16_t status, const std::string& name) {
  MessageBox("Unable to open automatic report generator file|" + name +
             "|Error=" + NumText(status));
}

// The picker: returns true when a list file was opened, false after Esc or a failure.
bool ChooseListFile(int16_t& status) {
  ReportListState& s = ReportList();
  status = 0;
  ShowMessage("Loading automatic report generator files");
  OpenEditorList(kListOpenSorted, s.fileList, kListPageSize);
  int16_t window = 0;
  DrawPicker(window);
  FillFileList(s.fileList);
  FlushList(s.fileList);
  ShowMessage("");
  s.fileSpec = FileListSpec(s.fileList);
  std::string start = GetSysCtl(SysField::LastReportList);
  bool opened = false;
  for (;;) {
    std::string code = start;
    int16_t result = ChooseFromList(code, s.fileSpec, "", "", "");
    // Esc leaves; so does a list that failed (its failure has been reported).
    if (result != kSelectAccepted && result != kSelectFreeCode) break;
    std::string name = RTrimAll(code);
    if (!ValidListName(name)) {
      MessageBox("A list name may hold only letters, digits and _.");
      continue;
    }
    std::string fileName = GetSharedDataPath() + kFilePrefix + name + kFileExtension;
    if (result == kSelectFreeCode) {
      if (AskQuestion("File does not exist, OK to create?", "YN", "Y") != "Y") continue;
      ShowMessage("Creating automatic report generator file");
      status = CreateAutoReportFile(0, s.file, fileName, 0);
    } else {
      ShowMessage("Loading selected automatic report generator file");
    }
    if (status == 0) status = OpenCloseAutoReportFile(0, s.file, fileName, 0);
    if (status != 0) {
      ShowMessage("");
      ReportFileFailure(status, fileName);
    } else {
      s.fileCode = name;
      opened = true;
    }
    break;
  }
  if (opened) {
    SetSysCtl(SysField::LastReportList, s.fileCode, "W");
    ErasePicker(window);
    ReleaseList(s.fileList);
  }
  return opened;
}

void OpenEditWindows(int16_t& editWindow, int16_t& helpWindow) {
  editWindow = 0;
  WindowOp(editWindow, kFrameColour, kEditTop, kEditBottom, 1, 80, "");
  Put(kEditHeadingRow, 2, 78, kFrameColour, kEditHeading);
  helpWindow = kHelpWindowSlot;
  WindowOp(helpWindow, kTextColour, kHelpTop, kHelpBottom, 1, 80, "");
}

// A line left unfinished: the entry of a new line (one whose starting text is blank) goes, as
// does its record, and the line number is cleared. With onlyEmpty the line goes only while its
// entry is still empty (a line finished since it was taken stays, and so does its number).
void DropUnfinishedLine(bool onlyEmpty) {
  ReportListState& s = ReportList();
  if (s.lineNumber.empty() || !RTrimAll(s.startText).empty()) return;
  if (onlyEmpty) {
    std::string desc;
    if (FindListEntry(s.lineList, s.lineNumber, desc) == 0 || !RTrimAll(desc).empty()) return;
  }
  if (DeleteReportLine(s.lineNumber) == 0) s.lineNumber.clear();
}

// Writes every line of the list, first to last, into the file. A line that cannot be written (a
// read-only list) is reported and ends the save: the lines after it would fail alike.
int16_t SaveLines() {
  ReportListState& s = ReportList();
  ShowMessage("Saving automatic report generator file");
  int16_t result = 0;
  int16_t count = ListCount(s.lineList);
  for (int16_t ele = 1; ele <= count; ++ele) {
    std::string code, mark, desc;
    int16_t at = ele;
    if (SetCodeList(kListGet, code, mark, desc, at, s.lineList) != 0) break;
    std::string number = RTrimAll(code);
    AutoReportRecord record = RecordOfLine(number, desc);
    int16_t status = WriteAutoReportRecord(s.file, record, KeyOfLine(number));
    if (status != 0) {
      FatalError("Error saving report line " + number + " of " + HandleName(s.file), status,
                 "KVRPSATO(EditAutoReportFile)");
      result = status;
      break;
    }
  }
  ReleaseList(s.lineList);
  ShowMessage("");
  return result;
}

// The line editor: the form again and again until it is saved (63) or left (27).
int16_t RunLineEditor() {
  ReportListState& s = ReportList();
  FormHeader header;
  header.top = 21;
  header.rows = 1;
  header.left = 3;
  header.width = 75;
  header.colour = kFrameColour;
  FormTexts prompts = {"", "", ""};
  FormPositions pos;
  FormTexts types, values;
  SetUpReportForm(pos, types, values);
  int16_t result = 0;
  for (;;) {
    int16_t field = kFieldNumber;
    result = FullScreenInput(kReportFormTitle, header, prompts, field, pos, types, s.choices,
                             values, "Help,,,Delete,Accept");
    if (result == kFormCancelled && field > kFieldNumber) {
      DropUnfinishedLine(false);
      continue;
    }
    if (result == kFormCancelled && s.changed) {
      s.saveAnswer = AskQuestion("Report data has changed, save changes?", "Y/N", "Y");
      if (s.saveAnswer == "Y") result = kFormAccepted;
    }
    if (result == kFormAccepted || result == kFormCancelled) break;
  }
  return result == kFormAccepted ? SaveLines() : 0;
}

}  // namespace

// ---- The editor's code lists --------------------------------------------------------------------

int16_t OpenEditorList(int16_t op, int16_t& list, int16_t pageSize) {
  std::string code, mark, desc;
  return SetCodeList(op, code, mark, desc, pageSize, list);
}

void AppendListEntry(int16_t list, std::string code, std::string desc) {
  std::string mark;
  int16_t ele = 0;
  SetCodeList(kListAppend, code, mark, desc, ele, list);
}

void FlushList(int16_t list) {
  std::string code, mark, desc;
  int16_t ele = 0;
  SetCodeList(kListFlush, code, mark, desc, ele, list);
}

void ReleaseList(int16_t& list) {
  std::string code, mark, desc;
  int16_t ele = 0;
  SetCodeList(kListRelease, code, mark, desc, ele, list);
}

int16_t FindListEntry(int16_t list, const std::string& code, std::string& desc) {
  std::string wanted = code, mark;
  int16_t ele = 0;
  SetCodeList(kListFind, wanted, mark, desc, ele, list);
  return ele;
}

void ReplaceListEntry(int16_t list, int16_t ele, std::string code, std::string desc) {
  std::string mark;
  SetCodeList(kListReplace, code, mark, desc, ele, list);
}

std::string ListEntryCode(int16_t list, int16_t ele) {
  std::string code, mark, desc;
  return SetCodeList(kListGet, code, mark, desc, ele, list) == 0 ? RTrimAll(code) : "";
}

int16_t ListCount(int16_t list) {
  std::string code, mark, desc;
  int16_t ele = 0;
  SetCodeList(kListCount, code, mark, desc, ele, list);
  return ele;
}

// ---- Shared -------------------------------------------------------------------------------------

ReportListState& ReportList() {
  static ReportListState state;
  return state;
}

void ShowHelpLines(const std::string& line1, const std::string& line2, const std::string& line3,
                   const std::string& line4) {
  const std::string* lines[] = {&line1, &line2, &line3, &line4};
  for (int k = 0; k < 4; ++k)
    Put(kHelpFirstRow + k, kHelpColumn, kHelpWidth, kTextColour, *lines[k]);
}

int16_t DeleteReportLine(const std::string& number) {
  ReportListState& s = ReportList();
  AutoReportRecord record;
  int16_t status =
      kReportListModule.Trap(DeleteAutoReportRecord(s.file, record, KeyOfLine(number)));
  if (status != 0) {
    MessageBox("Unable to delete report line " + number + "|" + HandleName(s.file) +
               "|Error=" + NumText(status));
    return status;
  }
  std::string code = number, mark, desc;
  int16_t ele = 0;
  SetCodeList(kListDeleteCode, code, mark, desc, ele, s.lineList);
  return 0;
}

bool DeleteLineOnRequest(FormTexts& values) {
  ReportListState& s = ReportList();
  if (AskQuestion("Selected line will be deleted, Is this OK?", "YN", "Y") != "Y") return false;
  if (DeleteReportLine(values[kFieldNumber]) != 0) return false;
  values[kFieldNumber] = ListEntryCode(s.lineList, s.lineSpec.entry);
  s.lineNumber.clear();
  return true;
}

// ---- The program --------------------------------------------------------------------------------

void AutoReportSetupMain() {
  StartProgramTrace(kReportListModule);
  InitScreen();
  DrawTitleBar(kTitle);
  EditAutoReportFile();
  SetCurrentColour(kTextColour);
  CloseAutoReportSetup();
  if (!Common().returnProgram.empty()) ChainWithCommon(Common().returnProgram);
}

int16_t EditAutoReportFile() {
  int16_t status = 0;
  if (!ChooseListFile(status)) return status;
  int16_t editWindow = 0, helpWindow = 0;
  OpenEditWindows(editWindow, helpWindow);
  return RunLineEditor();
}

void CloseAutoReportSetup() {
  ReportListState& s = ReportList();
  for (int16_t* list : {&s.fileList, &s.lineList, &s.ykcList, &s.scheduleList})
    if (*list) ReleaseList(*list);
  if (s.file.slot) kReportListModule.Trap(OpenCloseAutoReportFile(1, s.file, "", 0));
  int16_t number = 0, mode = 0, length = 0;
  std::string name;
  OpenCloseDOSFile(kDosFileCloseAll, number, name, mode, length, 0);
}

// ---- Field 1: the line list ---------------------------------------------------------------------

namespace {

void LoadLineList() {
  ReportListState& s = ReportList();
  ShowMessage("Loading selected automatic report generator file");
  OpenEditorList(kListOpenSorted, s.lineList, kListPageSize);
  AutoReportRecord record = NewAutoReportRecord(0);
  int op = btr::kOpGetGreaterOrEqual;
  while (ReadAutoReportRecord(s.file, record, op, 0) == 0) {
    AppendListEntry(s.lineList,
                    FieldText(record, AutoReportRec::LineId).substr(0, kLineNumberWidth),
                    LineTextOf(record));
    op = btr::kOpGetNext;
  }
  FlushList(s.lineList);
  ShowMessage("");
  Put(kListHeadingRow, 1, 80, kFrameColour, kListHeading);
  s.lineSpec = LineListSpec(s.lineList);
}

// The line of the number goes to the edit row: an existing one with its fields, a new one empty.
void TakeLine(const std::string& number, FormTexts& values, FormTexts& types,
              const FormPositions& pos) {
  ReportListState& s = ReportList();
  s.lineNumber = number;
  values[kFieldNumber] = number;
  std::string desc;
  if (FindListEntry(s.lineList, number, desc) == 0) {
    AppendListEntry(s.lineList, number, "");
    FlushList(s.lineList);
    for (int f = kFieldType; f <= kFieldCopies; ++f) values[static_cast<size_t>(f)].clear();
    s.startText = std::string(kLineTextWidth, ' ');
    s.lastType = "  ";
  } else {
    desc.resize(kLineTextWidth, ' ');
    for (int f = kFieldType; f <= kFieldCopies; ++f)
      values[static_cast<size_t>(f)] =
          desc.substr(TextOffset(f), static_cast<size_t>(ReportFieldWidth(f)));
    s.startText = desc;
    s.lastType = values[kFieldType];
  }
  SetOpenLineTypes(types);
  ShowFormFields(pos, values, types);
}

bool HasSignOrPoint(const std::string& code) {
  return code.find_first_of(".-") != std::string::npos;
}

}  // namespace

void LineListBegin(FormTexts& values, FormTexts& types, int16_t& exitCode, int16_t& abort,
                   const FormPositions& pos) {
  ReportListState& s = ReportList();
  if (s.lineList == 0) LoadLineList();
  // Back on the list with a new line that was never finished (Up from its type field): it goes,
  // as it does after Esc, so that no empty report line is kept or saved.
  DropUnfinishedLine(true);
  SaveHotKeys(s.savedKeys, 0);
  for (;;) {
    ShowHelpLines("                              Print Order", "",
                  "                " + std::string(kNumberRange), "");
    std::string code = values[kFieldNumber];
    int16_t result = ChooseFromList(code, s.lineSpec, "", "", "");
    int16_t key = s.lineSpec.lastKey;
    bool chosen = result == kSelectAccepted || result == kSelectFreeCode;
    if (!chosen) {  // Esc, or a list that failed (reported already): the form ends
      exitCode = kFormCancelled;
      abort = 1;
      return;
    }
    if (HasSignOrPoint(code)) {
      MessageBox("Invalid character detected, Enter numbers only.");
      values[kFieldNumber].clear();
      continue;
    }
    if (key == kCodeEnter || key == kCodeDown || key == kCodePgDn) {
      if (StrToLong(code) < 1) {
        MessageBox(kNumberRange);
        values[kFieldNumber].clear();
        continue;
      }
      TakeLine(RTrimAll(code), values, types, pos);
      return;
    }
    if (key == kCodeF5) {
      exitCode = kFormAccepted;
      abort = 1;
      return;
    }
    if (key == kCodeF4) {
      values[kFieldNumber] = RTrimAll(code);
      DeleteLineOnRequest(values);
    }
  }
}

// ---- The program's hooks ------------------------------------------------------------------------

void ScreenBegin(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                 int16_t&) {}

void ScreenAccept(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                  int16_t&) {}

void FieldBegin(const std::string& title, FormPositions& pos, FormTexts& values, FormTexts& types,
                int16_t& exitCode, int16_t& field, int16_t& abort) {
  if (title != kReportFormTitle) return;
  if (field == kFieldNumber)
    LineListBegin(values, types, exitCode, abort, pos);
  else
    ReportFieldBegin(pos, values, types, exitCode, field, abort);
}

void FieldEnd(const std::string& title, FormPositions& pos, FormTexts& values, FormTexts& types,
              int16_t& exitCode, int16_t& field, int16_t& abort) {
  if (title == kReportFormTitle) ReportFieldEnd(pos, values, types, exitCode, field, abort);
}

void SelectBegin(std::string&, SelectSpec&, int16_t&) {}

// The typed text, trimmed: a line number padded with "0" to 3 characters, a list name with "_"
// to 6, and a YKC of product JV that holds a point with "0" to 5.
void SelectEnd(std::string& typed, SelectSpec& spec, int16_t&) {
  const ReportListState& s = ReportList();
  typed = TrimAll(typed);
  if (spec.list != 0 && spec.list == s.lineList)
    typed = PadString(typed, "0", "L", kLineNumberWidth);
  else if (spec.list != 0 && spec.list == s.fileList)
    typed = PadString(typed, "_", "L", kFileCodeWidth);
  else if (spec.hookTag == "T" && GetSysCtl(SysField::ProductCode) == "JV" &&
           typed.find('.') != std::string::npos)
    typed = PadString(typed, "0", "L", 5);
}
