// The process runner: the current entry run by its method, the batch file for the start loop,
// chains and child programs, the hand-over of files, and the command macros.
#include "menushell/ZHSYMENU.h"

#include <array>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUIMENU.h"
#include "library/ZHUISCRN.h"
#include "library/machine/ZHVIDEO.h"
#include "menushell/KVSYMENU.h"
#include "menushell/KVSYPROC.h"
#include "menushell/ZHMNDISP.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

// Runs one entry of the process stack at a time. ProcessMenuOptions fetches the current entry,
// lets ProcessOption act on it first, sends it to a handler chosen by the method letter, stores
// the status in ZRETCODE and lets AdvanceProcCtl choose the next entry from that status. The
// handlers share the shell error, which they clear on entry and read after a launch that came
// back. Those that leave the program read their command first and call ShutdownFiles after it,
// because the shutdown forgets the menu file the command comes from.
constexpr ErrorModule kModule{"ZHSYMENU"};

constexpr int kOpReset = 28;
constexpr int kProcessTraceFirst = 1500;
constexpr int kProcessTraceLast = 1999;
constexpr int16_t kNoEchoLineTrace = 1002;
constexpr int kFirstAtEchoVersion = 330;  // DOS 3.30 knows "@"
constexpr int kUnusedStackTrace = 1000;
constexpr char kCallProgram[] = "ZHSYCALL.EXE";
constexpr char kSharedMenuProgram[] = "ZHSYMENU.EXE";

// Products whose programs return to the family's shared menu program.
constexpr std::array<std::string_view, 9> kFamilyMenuProducts = {"HN", "RJ", "QH", "NQ", "JH",
                                                                 "WQ", "ZJ", "QX", "VJ"};

// Shows the text only at trace levels 1500 to 1999; a higher level silences it again.
void TraceProcess(std::string_view text, std::string_view procedure = "ProcessMenuOptions") {
  if (TraceLevel() >= kProcessTraceFirst && TraceLevel() <= kProcessTraceLast)
    ShowStatus("ZHSYMENU/" + std::string(procedure) + std::string(text));
}

// NumText keeps a sign position, so process 3 with flag "C" and method "P" reads " 3CP".
std::string EntryText(const ProcEntry& entry) {
  return NumText(entry.proc) + entry.flag + entry.method;
}

// Returns a reference, so handlers clear the error by assigning to the call.
int16_t& ShellError() {
  return Shell().shellError;
}

// The command of a process from its record in the menu file.
int16_t ReadProcessCommand(const ProcEntry& entry, std::string& command) {
  std::string record;
  MenuProcessList processes;
  return ReadMenuOption(entry.proc, record, processes, command);
}

// The incoming status is used only in the report of an unknown method. The value returned then is
// nonzero, which AdvanceProcCtl takes as a move back.
int16_t RunByMethod(const ProcEntry& entry, int16_t status) {
  const std::string& m = entry.method;
  if (m == "P") return RunProcedure(entry);
  if (m == "T") return DoZHSYCALL(entry);
  if (m == "B") return DoBatchCall(entry);
  if (m == "C" || m == "R" || m == "S") return DoCRS(m, entry);
  FatalError("Invalid process method, process #" + NumText(entry.proc) + "/" + m, status,
             "ZHSYMENU/ProcessMenuOptions");
  return kInvalidMethodStatus;
}

// Writes the batch file: the echo line, then one line for each non-empty "|"-separated part.
// Returns 0 or the run-time error of the first failing step; the file is then incomplete.
int WriteBatchLines(const std::string& name, std::string_view text) {
  ErrorTrap trap(kModule, "(DoBatchCall)");
  int number = dos::FreeFile();
  if (number == 0) return trap.Trap(dos::kTooManyFiles);
  if (int err = trap.Trap(dos::Open(number, name, dos::kModeOutput))) return err;
  int err = 0;
  if (TraceLevel() != kNoEchoLineTrace)
    err = trap.Trap(
        dos::WriteLine(number, DosVersion() >= kFirstAtEchoVersion ? "@ECHO OFF" : "ECHO OFF"));
  // For "A||B|" the parts are "A", an empty one that is skipped, and "B"; start then equals the
  // size and the loop ends. The first failed write also ends it.
  for (size_t start = 0; err == 0 && start < text.size();) {
    size_t bar = text.find('|', start);
    // A last part without a closing bar runs to the end of the text; start then lands one past the
    // size, which still stops the loop.
    if (bar == std::string_view::npos) bar = text.size();
    if (bar > start) err = trap.Trap(dos::WriteLine(number, text.substr(start, bar - start)));
    start = bar + 1;
  }
  // The file is closed after a failed write too, so its number is not left in use; the earlier
  // error takes precedence over one from the close.
  int closed = trap.Trap(dos::Close(number));
  return err != 0 ? err : closed;
}

// ---- Macros -------------------------------------------------------------------------------------

constexpr int kSysMacroLength = 8;  // "&SYS" + three characters + any character
constexpr int kLastField = 300;

// Gives nothing rather than a shortened piece when the text ends too early, so a trailing "&SYS12"
// is not taken for a macro.
std::string TextOrEmpty(std::string_view text, size_t pos, size_t length) {
  return pos + length <= text.size() ? std::string(text.substr(pos, length)) : std::string();
}

std::string BtrieveLoader() {
  std::string loader = FileMissing(SystemDir() + "BREQUEST.*") == 0
                           ? "BREQUEST /D:1024 "
                           : SystemDir() + "BTRIEVE.EXE /M:15/B:1/U:1/C/O/P:512";
  return loader + dos::GetEnv("BTA") + ">NUL";
}

// The macro at pos, if one starts there: its length and value.
bool MacroAt(std::string_view text, size_t pos, size_t& length, std::string& value) {
  // Each value is a function called only on a match, so it reflects the settings at the moment of
  // expansion.
  struct Named {
    std::string_view name;
    std::string (*value)();
  };
  static const Named kNamed[] = {
      {"&ZHPROG&", [] { return TableDir(); }},
      {"&ZHDATA&", [] { return WorkDir(); }},
      {"&ENTDIR&", [] { return SlashPath(); }},
      {"&ZHCMPG&", [] { return SystemDir(); }},
      {"&ZHHIGH&",
       [] {
         return GetSysCtl(SysField::TableDirDrive) + ":\\" + GetSysCtl(SysField::TableDirPart1) +
                "\\";
       }},
      {"&FEDTYPE&", [] { return GetSysCtl(SysField::ProductCode); }},
      {"&LVL&", [] { return GetSysCtl(SysField::LevelCode); }},
      {"&SELSTATE&", [] { return GetSysCtl(SysField::SelectedState); }},
      {"&YKP&", [] { return dos::GetEnv("YKP"); }},
      {"&CURDIR&", [] { return dos::CurrentDriveAndDirectory(); }},
  };
  for (const Named& macro : kNamed) {
    // substr clips at the end of the text, so a shorter remainder simply fails to match. pos must
    // not exceed the text size, or substr throws.
    if (text.substr(pos, macro.name.size()) == macro.name) {
      length = macro.name.size();
      value = macro.value();
      return true;
    }
  }
  std::string sys = TextOrEmpty(text, pos, kSysMacroLength);
  if (sys.rfind("&SYS", 0) == 0) {
    // "&SYS106&" yields "106" and so field 106. The eighth character is replaced along with the
    // rest, whatever it is.
    int32_t field = StrToLong(sys.substr(4, 3));
    if (field < 1 || field > kLastField) return false;
    length = kSysMacroLength;
    value = GetSysCtl(static_cast<int16_t>(field));
    return true;
  }
  if (text.substr(pos, 8) == "&CURDRV&") {
    length = 8;
    value = dos::CurrentDriveAndDirectory().substr(0, 2);
    return true;
  }
  if (text.substr(pos, 9) == "&BTRIEVE&") {
    length = 9;
    value = BtrieveLoader();
    return true;
  }
  return false;
}

}  // namespace

int16_t ProcessMenuOptions() {
  ProcEntry entry;
  // A nonzero status here means no entry is current. Nothing is run, ZRETCODE keeps its value, and
  // the move below goes back, which at position 0 also drops entries still queued.
  int16_t status = GetProcCtl(entry);
  if (status == 0) {
    SetSysCtl(SysField::CurrentProcess, NumText(entry.proc), "");
    int16_t dispatch = 0;
    status = ProcessOption(entry, dispatch);
    // When ProcessOption leaves dispatch at 0, no handler runs and its own status decides the
    // move.
    if (dispatch != 0) status = RunByMethod(entry, status);
    // A child drew its own screens (and a failure the exception screen) over the shell's.
    if (dispatch != 0 && entry.method != "P") RedrawMenuScreen();
    SetSysCtl(SysField::ZRETCODE, NumText(status), "");
  }
  // Traced before the move, because AdvanceProcCtl overwrites entry with the new current one.
  TraceProcess(":Last Proc/ZRETCODE" + EntryText(entry) + "/" + GetSysCtl(SysField::ZRETCODE));
  int16_t result = AdvanceProcCtl(status, entry);
  TraceProcess(":Next Proc" + EntryText(entry));
  return result;
}

int16_t ProcessMenuInit() {
  ProcEntry entry;
  int16_t status = GetProcCtl(entry);
  if (status == kStackEmpty) {
    SetSysCtl(SysField::ProcessStack, "", "");
    // The push leaves position 0 and count 1. With a ZRETCODE of 0 the move below makes position
    // 1, so the menu becomes current; a nonzero one would drop it.
    status = PushProcCtl({kMenuProcess, "C", "P"});
  }
  // Queued entries without a current one are a normal start: the move forward makes the first one
  // current.
  if (status == kStackNoCurrent) status = 0;
  TraceProcess(":Last Proc/ZRETCODE" + EntryText(entry) + "/" + GetSysCtl(SysField::ZRETCODE),
               "ProcessMenuInit");
  if (status == 0)
    status = AdvanceProcCtl(static_cast<int16_t>(SysCtlNumber(SysField::ZRETCODE)), entry);
  TraceProcess(":Next Proc" + EntryText(entry), "ProcessMenuInit");
  return status;
}

int16_t RunProcedure(const ProcEntry& entry) {
  switch (entry.proc) {
    case 1:
      return ProcessMenu();
    case 2:
      // Nonzero, so the stack moves back.
      return -1;
    case 3:
      RedrawMenuScreen();
      return 0;
    default:
      // Returns 0 after the message, so an undefined procedure counts as done, unlike an unknown
      // method, which fails.
      MessageBox("Undefined procedure #" + NumText(entry.proc));
      return 0;
  }
}

int16_t DoZHSYCALL(const ProcEntry& entry) {
  // Cleared so that an error left by an earlier process is not reported for this one.
  ShellError() = 0;
  std::string command;
  int16_t status = ReadProcessCommand(entry, command);
  if (status == 0) {
    ShutdownFiles();
    Common().callCommand = ExpandMacros(command);
    Common().returnProgram = TableDir() + GetSysCtl(SysField::ProductCode) + "SYMENU.EXE";
    NoOpFar();
    status = static_cast<int16_t>(TrapShellError(ChainWithCommon(kCallProgram)));
  }
  if (status == 0) status = ShellError();
  // Reported without testing status: a chain that works leaves this program, so arriving here
  // already means the option did not run.
  FatalError("Error executing option " + NumText(entry.proc), status, "ZHSYMENU (DoZHSYCALL)");
  ShellError() = 0;
  return status;
}

int16_t DoBatchCall(const ProcEntry& entry) {
  ShellError() = 0;
  std::string command;
  int16_t status = ReadProcessCommand(entry, command);
  if (status == 0) {
    const std::string name = BatchFileName();
    // Written before the files are closed, so a failed write leaves the shell with its files open.
    // Macros are expanded first, so a "|" inside a value also splits lines.
    status = WriteCallBatch(name, ExpandMacros(command) + "|");
    if (status == 0) {
      ShutdownFiles();
      dos::Terminate(0);  // the start loop runs the file and starts the shell again
    }
    FatalError("Error Writing CallBat:" + name, status, "ZHSYMENU (DoBatchCall)");
  }
  FatalError("Error executing option " + NumText(entry.proc), status, "ZHSYMENU (DoBatchCall)");
  ShellError() = 0;
  return status;
}

int16_t DoCRS(std::string_view method, const ProcEntry& entry) {
  ShellError() = 0;
  std::string command, cmd;
  int16_t status = ReadProcessCommand(entry, command);
  bool childResult = false;  // the status is the result a child left in field 106
  if (status == 0) {
    cmd = ExpandMacros(command);
    NoOpFar();
    if (method == "R") {
      ShutdownFiles();
      TrapShellError(exec::RunReplacing(cmd));
    } else if (method == "C") {
      Common().returnProgram = ChainReturnProgram();
      ShutdownFiles();
      TrapShellError(ChainWithCommon(cmd));
    } else {
      // Preset and written through, so a child that leaves the field alone counts as successful.
      SetSysCtl(SysField::ZRETCODE, "0", "W");
      int exitCode = 0;
      int started = TrapShellError(exec::RunAndWait(cmd, exitCode));
      // The copy in memory may be older than what the child wrote, so it is dropped and loaded
      // again before ZRETCODE is read.
      ForgetSysCtl();
      LoadSysCtl();
      if (started == 0 && !ChildFinished(exitCode)) {
        ShellError() = 0;
        return ReportUnfinishedChild(entry, cmd, exitCode, "ZHSYMENU (DoCRS)");
      }
      // If the child never started, this normally reads the preset 0, and the shell error is taken
      // below instead.
      status = static_cast<int16_t>(SysCtlNumber(SysField::ZRETCODE));
      childResult = status != 0;
    }
  }
  if (status == 0) status = ShellError();
  ShellError() = 0;
  // A child's own result (the import set-up's "-1" on Esc) moves the stack back; only what the
  // runner could not do is an error to report.
  if (status != 0 && !childResult)
    FatalError("Error executing " + NumText(entry.proc) + "/" + cmd, status, "ZHSYMENU (DoCRS)");
  return status;
}

int16_t ReportUnfinishedChild(const ProcEntry& entry, std::string_view what, int exitCode,
                              std::string_view procName) {
  auto status = static_cast<int16_t>(exitCode);
  FatalError("Error executing " + NumText(entry.proc) + "/" + std::string(what), status, procName);
  return status;
}

void ShutdownFiles() {
  // Assigning the field its own value changes nothing; the "W" is what writes the record through.
  SetSysCtl(SysField::ReleaseText, GetSysCtl(SysField::ReleaseText), "W");
  int16_t slot = 0;
  int16_t length = 0;
  std::string none, key(64, ' ');
  // The reset acts on all open files and ignores the position block, so slot 0 and empty buffers
  // are enough.
  BtrieveFar(kOpReset, slot, none, length, key, 0);
  // The reset closed the menu file, so a remembered open state would no longer be true.
  ForgetMenuFile();
  int16_t number = 0, mode = 0, recordLength = 0;
  std::string name;
  OpenCloseDOSFile(kDosFileCloseAll, number, name, mode, recordLength, 0);
  if (TraceLevel() >= kUnusedStackTrace) ShowStatus("Unused Stack=" + NumText(FreeStackBytes()));
}

std::string ChainReturnProgram() {
  std::string product = GetSysCtl(SysField::ProductCode);
  for (std::string_view family : kFamilyMenuProducts)
    if (product == family) return SystemDir() + kSharedMenuProgram;
  return TableDir() + product + "SYMENU.EXE";
}

// An existing file of this name is deleted even if the failure came before it was opened, so an
// older batch file cannot run in its place. The error returned is that of the write, not of the
// delete.
int16_t WriteCallBatch(const std::string& name, std::string_view text) {
  int err = WriteBatchLines(name, text);
  // A batch file that was not written whole is never left for the start loop to run.
  if (err != 0 && dos::FileExists(name)) kModule.Trap(dos::DeleteFile(name));
  return static_cast<int16_t>(err);
}

// The workstation's name in the file name keeps stations that share the directory from overwriting
// each other's file.
std::string BatchFileName() {
  return TableDir() + "CALL" + dos::GetEnv("WSID") + ".BAT";
}

// Changes the caller's text in place and also returns a copy of it.
std::string ExpandMacros(std::string& text) {
  size_t pos = 0;
  int expansions = 0;
  while ((pos = text.find('&', pos)) != std::string::npos) {
    size_t length = 0;
    std::string value;
    if (expansions < kMaxMacroExpansions && MacroAt(text, pos, length, value)) {
      // pos stays put, so a value that begins with "&" is tried next. With level code "A",
      // "X&LVL&" becomes "XA". An "&" already passed is not tried again, even if a value completes
      // a macro name after it.
      text.replace(pos, length, value);  // the scan goes on at the start of the value
      ++expansions;
    } else {
      // Steps over an "&" that starts no macro. Past the expansion limit every "&" takes this
      // path, so the scan reaches the end.
      ++pos;
    }
  }
  return text;
}
