// Fatal errors: the exception screen with its "Other Information" panel, the batch error log,
// the key loop (help, open files, shell, quit) and the open-files list.
#include "library/ZHUIFATL.h"

#include <ctime>

#include "library/ChainCommon.h"
#include "library/SysCtlFields.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHEMSHND.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

constexpr int kScreenWidth = 80;
constexpr int kTopicWidth = 5;
constexpr int kColourPlain = 1;
constexpr int kColourValue = 7;
constexpr int kColourRule = 5;
constexpr int kColourLabels = 0;
constexpr char kDoubleRule = static_cast<char>(205);
constexpr char kSingleRule = static_cast<char>(196);
constexpr int kScanAltQ = 16;
constexpr int kScanAltS = 31;
constexpr int kScanAltH = 35;
constexpr int kDosListWidth = 45;
constexpr int kSlotListColumn = 45;
constexpr int kSlotListWidth = 35;

void Put(int row, int column, int width, int colour, std::string_view text) {
  PutField(row, column, width, colour, kFieldWrite, "", text);
}

// A text at a place, as wide as itself.
void Text(int row, int column, int colour, std::string_view text) {
  Put(row, column, static_cast<int>(text.size()), colour, text);
}

std::string Slice(std::string_view text, std::size_t from, std::size_t count) {
  return from < text.size() ? std::string(text.substr(from, count)) : std::string();
}

// The support line; it names the support of the tax-return product when that is installed.
std::string SupportLine() {
  if (GetSysCtl(SysField::InstalledProduct) == "YK")
    return "Support department of your tax-return product at the number in its manual.";
  return "Support department at the number given in your product documentation.";
}

std::string MemoryText() {
  MemoryFigures m = ReadMemoryFigures();
  std::string text = NumTextBare(m.available) + "/" + NumTextBare(m.heapFree) + "|" +
                     NumTextBare(m.heapUsed) + "/" + NumTextBare(m.resident) + "/" +
                     NumTextBare(m.heapUsed + m.heapFree) + "/" + NumTextBare(m.stack) + "/" +
                     GetSysCtl(SysField::EmsInUse) + "|";
  return text + (EmsPresent() ? NumTextBare(EmsFreePages()) : std::string("noEMM"));
}

// ---- The batch error log ------------------------------------------------------------------------

void AppendToBatchLog(std::string_view exception, int16_t status, std::string_view procName,
                      const std::string& runNumber) {
  std::string name = BatchErrorLogName(runNumber);
  int16_t number = 0, mode = kDosModeAppend, length = 0;
  if (OpenCloseDOSFile(kDosFileOpen, number, name, mode, length, 0) != 0 || number == 0) return;
  std::string group = EntityDataDir().substr(0, 2) + GetSysCtl(SysField::EntityId) + "/" +
                      GetSysCtl(SysField::EntityEin);
  const std::string lines[] = {
      "The following error occured while processing which may effect the",
      "results of your request:",
      "PROGRAM EXCEPTION:    " + std::string(exception),
      "STATUS CODE:          " + PrintedNumber(status) + " MODULE: " + std::string(procName),
      "GROUP/TIN IN PROCESS: " + group,
      DateTimeText() + "  WS" + dos::GetEnv("WSID"),
  };
  for (const std::string& line : lines)
    if (dos::WriteLine(number, line) != 0) break;
  OpenCloseDOSFile(kDosFileClose, number, name, mode, length, 0);
}

// Field 98 after a logged error: its first four characters, "1", then its sixth character.
void MarkBatchError() {
  std::string field = SysCtlFieldText(Common().sysCtl.record, SysField::BatchErrorLog);
  SetSysCtl(SysField::BatchErrorLog, field.substr(0, 4) + "1" + field.substr(5, 1), "W");
}

// ---- The interactive loop -----------------------------------------------------------------------

void ShowKeyLabelLine(bool helpOffered) {
  Put(ScreenRows(), 1, kScreenWidth, kColourLabels,
      helpOffered ? " Enter=Exit F1=Help" : " Enter=Exit");
}

void WaitForKeys(std::string_view exception, int16_t status, std::string_view procName,
                 const std::string& helpFile) {
  std::string topic = StatusHelpTopic(status);
  ShowKeyLabelLine(HelpTopicStatus(topic, 0, helpFile) == 0);
  for (;;) {
    con::Key key = con::ReadKey();
    if (key.ch == 13) return;
    if (key.ch == 27) {
      ShowExceptionScreen(exception, status, procName, helpFile);
      continue;
    }
    if (!key.Extended()) continue;
    switch (key.scan) {
      case con::kScanF1: {
        int16_t page = 0;
        ShowHelp(topic, page, helpFile);
        break;
      }
      case kScanAltH:
        ShowOpenFiles();
        break;
      case kScanAltS:
        exec::RunInteractiveShell();
        break;
      case kScanAltQ:
        QuitToReturnProgram();
      default:
        break;
    }
  }
}

}  // namespace

std::string StatusHelpTopic(int16_t status) {
  std::string digits = NumTextBare(status);
  if (digits.size() < kTopicWidth) digits.insert(0, kTopicWidth - digits.size(), '0');
  return digits;
}

std::string BatchErrorLogName(std::string_view runNumber) {
  return SystemDir() + "WK" + std::string(runNumber.substr(0, 4)) + "__.TMP";
}

void FatalError(std::string_view exception, int16_t status, std::string_view procName) {
  con::Beep();
  con::Beep();
  std::string helpFile = StatusHelpLibrary();
  ShowExceptionScreen(exception, status, procName, helpFile);
  std::string batch = GetSysCtl(SysField::BatchErrorLog);
  if (StrToLong(batch) != 0) {
    AppendToBatchLog(exception, status, procName, batch);
    MarkBatchError();
    return;
  }
  WaitForKeys(exception, status, procName, helpFile);
}

void ShowExceptionScreen(std::string_view exception, int16_t status, std::string_view procName,
                         std::string_view /*helpFile*/) {
  for (int row = 1; row <= ScreenRows(); ++row) Put(row, 1, kScreenWidth, kColourPlain, "");
  std::string doubleRule(kScreenWidth, kDoubleRule);
  Put(2, 1, kScreenWidth, kColourRule, doubleRule);
  Text(3, 22, kColourPlain, "PROGRAM EXCEPTION HAS OCCURRED");
  Text(6, 3, kColourPlain, "PROGRAM EXCEPTION:");
  Put(6, 23, 50, kColourValue, Slice(exception, 0, 50));
  Put(7, 3, 70, kColourValue, Slice(exception, 50, 70));
  Text(8, 3, kColourPlain, "STATUS CODE:");
  Put(8, 23, 5, kColourValue, NumTextBare(status));
  Text(10, 3, kColourPlain, "MODULE:");
  Put(10, 23, 55, kColourValue, procName);
  ShowOtherInfo(11);
  Text(18, 3, kColourPlain,
       "Please press Shift-PrtSc to make a copy of this screen.  Have that printout");
  Text(19, 3, kColourPlain, "available along with your customer number when you call the Customer");
  Text(20, 3, kColourPlain, SupportLine());
  Text(21, 29, kColourPlain, "PRESS ENTER TO EXIT");
  Put(22, 1, kScreenWidth, kColourRule, doubleRule);
  Text(25, 1, kColourLabels, "Enter=Exit  F1=Redisplay Help");
}

void ShowOtherInfo(int row) {
  std::string rule =
      std::string(31, kSingleRule) + " Other Information " + std::string(31, kSingleRule);
  Put(row, 1, kScreenWidth, kColourPlain, rule.substr(0, kScreenWidth));
  Put(row, 2, 11, kColourValue, " Rel:" + GetSysCtl(SysField::ReleaseText));
  const ChainCommon& c = Common();
  const ErrorTraceState& t = c.trace;
  const struct {
    const char* label;
    std::string value;
  } lines[] = {
      {"LAST DOSFile ERR/FILE", NumText(c.dosFiles.lastError) + "/" + c.dosFiles.lastErrorName},
      {"LAST BTRIEVE ERR/FILE",
       NumText(c.btrieve.lastFailureStatus) + "/" + c.btrieve.lastFailureName},
      {"LAST ERR/LN/PROC(DEV)", NumText(t.lastError) + "/" + NumText(t.lastErrorLine) + "/" +
                                    t.lastErrorProc + "(" + NumText(t.deviceError) + "/" +
                                    t.deviceName + ")"},
      {"LAST TRACECODE/PROC", NumTextBare(t.procTraceCode) + "/" + t.procTraceName + "|" +
                                  NumTextBare(t.moduleTraceCode) + "/" + t.currentTraceName},
      {"Far/Str/CM/DG/Stk/EMS", MemoryText()},
  };
  for (const auto& line : lines) {
    ++row;
    Put(row, 2, 22, kColourPlain, line.label);
    Put(row, 23, 57, kColourValue, line.value);
  }
}

void ShowOpenFiles() {
  int lastRow = ScreenRows() - 3;  // the work area ends above the context line
  for (int row = 3; row <= lastRow; ++row) Put(row, 1, kScreenWidth, kColourValue, "");
  Text(3, 1, kColourValue, "DOS FILES");
  Text(3, kSlotListColumn, kColourValue, "BTRIEVE FILES");
  int row = 4;
  for (const DosFileEntry& e : Common().dosFiles.entries) {
    if (e.name.empty() || row > lastRow) continue;
    Put(row++, 1, kDosListWidth, kColourValue,
        NumTextBare(e.fileNumber) + " " + HexText(static_cast<uint16_t>(e.mode)) + " " +
            NumTextBare(e.recordLength) + " " + e.name);
  }
  row = 4;
  const BtrieveSlotTable& slots = Common().btrieve;
  for (int k = 1; k <= BtrieveSlotTable::kSlots && row <= lastRow; ++k) {
    if (slots.positionBlock[k].empty()) continue;
    Put(row++, kSlotListColumn, kSlotListWidth, kColourValue, NumTextBare(k) + " " + slots.name[k]);
  }
  ExceptionPause();
}

void ExceptionPause() {}
