// The menu shell's main module: start-up (restart rule, first start or return, the result of the
// last program applied to the stack), the main loop over the stack, the exit question and EndRun.
#include "menushell/KVSYMENU.h"

#include "entitydata/KVSYDELF.h"
#include "library/ZHEMSHND.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUISCRN.h"
#include "menushell/KVSYENTY.h"
#include "menushell/ZHSYMENU.h"
#include "platform/console/console.h"
#include "platform/exec/exec.h"

namespace {

constexpr ErrorModule kModule{"KVSYMENU"};

// Values the start-up and the loop name.
constexpr int32_t kKeepInheritedRecord = 4;
constexpr char kInheritedRecordKept[] = "9999";
constexpr int16_t kSelectMode = 1;
constexpr int kBackgroundColour = 12;
constexpr int kBackgroundTopRow = 2;
constexpr int kRowsBelowBackground = 2;  // the message and key-label lines
constexpr char kLightShade = '\xB0';
constexpr int kEmsReportFirstLevel = 20000;
constexpr int kEmsReportLastLevel = 20099;

// Returns that leave the screen as the program before left it: no title bar, no background and
// no entity check.
bool KeepsScreen(int16_t proc) {
  return proc == 1301 || proc == 1302 || proc == 1305 || proc == 1307;
}

// The background down to the context line's row: row 23 of 25, row 41 of 43.
void DrawReturnBackground() {
  DrawTitleBar("");
  std::string shade(80, kLightShade);
  for (int row = ScreenRows() - kRowsBelowBackground; row >= kBackgroundTopRow; --row) {
    PutField(row, 1, 80, kBackgroundColour, kFieldWrite, "", std::string_view(shade));
  }
  con::SetCursorVisible(false);
}

// Pushes the check or recovery of an entity whose pending code is not blank.
void QueuePendingCheck(std::string_view pendingCode) {
  ShowMessage(PendingCodeMessage(pendingCode));
  PushProcCtl({kBalanceCheckProcess, "F", "T"});
}

// A return: the entity of the record is selected (none yet) or checked for an abnormal end.
int16_t CheckEntityOnReturn() {
  MenuShellState& shell = Shell();
  if (!KeepsScreen(shell.current.proc)) {
    DrawReturnBackground();
    if (SysCtlNumber(SysField::EntityEin) == 0) {
      std::string drive = GetSysCtl(SysField::EntityDataDrive);
      std::string id = GetSysCtl(SysField::EntityId);
      return SelectEntity(drive, id, kSelectMode);
    }
    std::string pendingCode;
    int16_t status = CheckAbEnd(pendingCode);
    if (status == 0 && !RTrimAll(pendingCode).empty()) QueuePendingCheck(pendingCode);
    return status;
  }
  return 0;
}

// A first start: a shell that did not reach its end left field 97 set, and then ends at once.
int16_t PrepareFirstStart() {
  int16_t status = SysCtlNumber(SysField::RestartState) != 0 ? -1 : 0;
  DeleteWorkFiles();
  OpenEntityAtStart();
  return status;
}

// Pushes the new-entity process above the current entry and moves onto it.
int16_t QueueNewEntity() {
  MenuShellState& shell = Shell();
  shell.newEntityFlag.clear();
  int16_t status = PushProcCtl({kNewEntityProcess, "F", "T"});
  if (status == 0) status = AdvanceProcCtl(0, shell.current);
  return status;
}

// The stack moved by the result of what ran since the last start. A stack built afresh moves
// forward: field 106 then holds the result of no process on it (a program run outside the shell
// may have left "-1" there), and moving back would end the shell before it showed anything.
int16_t ApplyLastResult() {
  MenuShellState& shell = Shell();
  int16_t status = GetProcCtl(shell.current);
  bool builtAfresh = status == kStackEmpty;
  if (builtAfresh) {
    status = InitProcQueue();
  } else if (status == kStackNoCurrent) {
    status = 0;
  }
  if (status != 0) return status;
  if (shell.newEntityFlag == "X") return QueueNewEntity();
  int16_t lastResult = builtAfresh ? 0 : static_cast<int16_t>(SysCtlNumber(SysField::ZRETCODE));
  // A batch file whose program did not finish left no result: the stack moves back.
  if (!builtAfresh && shell.batchExitCode >= 0 && !ChildFinished(shell.batchExitCode)) {
    lastResult = ReportUnfinishedChild(shell.current, BatchFileName(), shell.batchExitCode,
                                       "ZHSYMENU (DoBatchCall)");
  }
  return AdvanceProcCtl(lastResult, shell.current);
}

int16_t StartUp() {
  MenuShellState& shell = Shell();
  StartProgramTrace(kModule);
  if (!exec::TakeBatchExitCode(shell.batchExitCode)) shell.batchExitCode = -1;
  shell.displayType = InitScreen();
  ApplyRestartRule();
  DeleteListWorkFiles();
  int16_t status =
      GetProcCtl(shell.current) == kStackEmpty ? PrepareFirstStart() : CheckEntityOnReturn();
  if (status == 0) status = ApplyLastResult();
  if (status == 0 && shell.newEntityFlag == "Y") status = QueueNewEntity();
  if (status == 0 && SysCtlNumber(SysField::MenuPositionTitle) == 0 &&
      SysCtlNumber(SysField::MenuPositionItem) == 0) {
    SetSysCtl(SysField::MenuPositionTitle, "2", "");
    SetSysCtl(SysField::MenuPositionItem, "2", "");
  }
  return status;
}

int32_t StopRequested() {
  return SysCtlNumber(SysField::StopRequest);
}

// The status of a stop request; a value that does not fit 16 bits still stops.
int16_t StopStatus() {
  int16_t status = static_cast<int16_t>(StopRequested());
  return status != 0 ? status : -1;
}

// Runs the stack's entries until one step gives a nonzero status; anyProcessSucceeded tells
// whether a process of this round returned 0.
int16_t RunStack(bool& anyProcessSucceeded) {
  MenuShellState& shell = Shell();
  int16_t status = 0;
  anyProcessSucceeded = false;
  while (status == 0) {
    status = GetProcCtl(shell.current);
    if (shell.current.proc == kExitProcess) status = -1;
    if (status == 0 && StopRequested() == 0) {
      status = ProcessMenuOptions();
      if (status == 0 && SysCtlNumber(SysField::ZRETCODE) == 0) anyProcessSucceeded = true;
    }
    if (StopRequested() != 0) status = StopStatus();
  }
  return status;
}

void MainLoop() {
  MenuShellState& shell = Shell();
  RepeatedFailureGuard guard;
  while (shell.status == 0) {
    bool anyProcessSucceeded = false;
    shell.status = RunStack(anyProcessSucceeded);
    if (StopRequested() != 0) return;
    if (guard.Round(shell.status, anyProcessSucceeded)) return;
    shell.status = ExitConfirm();
    if (shell.status == -1) return;
    shell.status = InitProcQueue();
    if (shell.status == 0) shell.status = AdvanceProcCtl(0, shell.current);
    SetSysCtl(SysField::MenuPositionTitle, "1", "");
    SetSysCtl(SysField::MenuPositionItem, "11", "");
  }
}

}  // namespace

MenuShellState& Shell() {
  static MenuShellState state;
  return state;
}

int TrapShellError(int error, std::source_location where) {
  if (error != 0) Shell().shellError = static_cast<int16_t>(error);
  return kModule.Trap(error, where);
}

std::string PendingCodeMessage(std::string_view code) {
  std::string trimmed = RTrimAll(code);
  if (trimmed == "C") return "Checking Account Balances after Conversion";
  if (trimmed == "P") return "Checking Account Balances after Copy";
  return "Recovering Entity Data following Abnormal Exit";
}

void ApplyRestartRule() {
  if (SysCtlNumber(SysField::RestartState) == kKeepInheritedRecord) {
    SetSysCtl(SysField::RestartState, kInheritedRecordKept, "");
    return;
  }
  ForgetSysCtl();
  LoadSysCtl();
}

int16_t InitProcQueue() {
  SetSysCtl(SysField::ProcessStack, "", "");
  int16_t status = PushProcCtl({kExitProcess, "B", "P"});
  if (status == 0) status = PushProcCtl({kExportTaxDataProcess, "B", "T"});
  if (status == 0) status = PushProcCtl({kCalculateProcess, "B", "T"});
  if (status == 0) {
    const std::string& pendingCode = Shell().startPendingCode;
    if (!RTrimAll(pendingCode).empty()) {
      ShowMessage(PendingCodeMessage(pendingCode));
      status = PushProcCtl({kBalanceCheckProcess, "F", "T"});
    } else if (GetSysCtl(SysField::EntityEin).empty()) {
      status = PushProcCtl({kSelectEntityProcess, "F", "P"});
    }
  }
  if (status == 0) status = PushProcCtl({kMenuProcess, "C", "P"});
  return status;
}

int16_t ExitConfirm() {
  int16_t top = 8, bottom = 13, left = 26, right = 54;
  int16_t button = DialogBox("Exit Tallybook Program?", DialogStyle{}, top, bottom, left, right,
                             "OK", "Cancel", "");
  if (button != 1) return 0;
  ClearLastEntity(GetSysCtl(SysField::EntityId));
  Shell().entityReleased = true;
  return -1;
}

int16_t EndRun() {
  for (int16_t field : {SysField::RestartState.number, SysField::StopRequest.number,
                        SysField::AltLevelCode.number, SysField::ProcessStack.number}) {
    SetSysCtl(field, "", "");
  }
  SetSysCtl(SysField::ZRETCODE, "0", "");
  for (int16_t field : {SysField::CurrentProcess.number, SysField::MenuPositionTitle.number,
                        SysField::MenuPositionItem.number, SysField::LastMenuOption.number}) {
    SetSysCtl(field, "", "");
  }
  int16_t released = 0;
  if (SysCtlNumber(SysField::EmsInUse) > 0) released = FreeEmsHandlesB();
  if (TraceLevel() >= kEmsReportFirstLevel && TraceLevel() <= kEmsReportLastLevel) {
    ShowStatus("QZ EMS Pages Used:" + NumText(released));
  }
  ShutdownFiles();
  return 0;
}

void MenuShellMain() {
  MenuShellState& shell = Shell();
  shell = MenuShellState{};
  shell.status = StartUp();
  if (shell.status == 0) MainLoop();
  // Field 3 is empty when no entity could be opened: then there is no mark of this run.
  if (!shell.entityReleased && !GetSysCtl(SysField::EntityEin).empty())
    ClearLastEntity(GetSysCtl(SysField::EntityId));
  EndRun();
}

bool RepeatedFailureGuard::Round(int16_t status, bool anyProcessSucceeded) {
  if (status == 0 || anyProcessSucceeded) {
    repeats_ = 0;
    return false;
  }
  repeats_ = status == lastStatus_ ? repeats_ + 1 : 1;
  lastStatus_ = status;
  return repeats_ >= kRoundsAllowed;
}
