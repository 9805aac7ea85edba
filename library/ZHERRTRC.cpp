// Error trapping and tracing: recording trapped errors, the trace level, the trace hook with its
// prompt and trace file, and the stack-check traces.
#include "library/ZHERRTRC.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "library/ChainCommon.h"
#include "library/SysCtlFields.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHEMSHND.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

// Records trapped errors and writes diagnostic traces, both steered by one trace level in the
// common area. Errors pass from Trap to RecordError, which stores them and shows a line at level
// 1000 and above. Trace texts pass from TraceHook, which applies level and filter, to DebugTrace,
// where the last digit of the level picks the prompt, a key check or the trace file.
constexpr int kLowStack = 512;
// Ends in 1, so the next text that gets through TraceHook opens the trace prompt; being above 999,
// it also turns on the error lines of RecordError.
constexpr int kStackCheckLevel = 1001;
constexpr char kCtrlS = 19;

ErrorTraceState& State() {
  return Common().trace;
}

// Trace file failures are reported once a program; after one the file is not tried again, so
// that its own error lines do not overwrite every later message.
bool traceFileFailed = false;

void ReportTraceFileFailure(int error, std::string_view name) {
  if (traceFileFailed) return;
  // Set before the message is shown, so a failure raised while showing it returns at once.
  traceFileFailed = true;
  ShowStatus("Trace file not written (error" + NumText(error) + "): " + std::string(name));
}

// One line typed at the cursor (LINE INPUT): Enter ends it, Backspace and Esc edit it.
std::string ReadPromptLine() {
  std::string line;
  for (;;) {
    con::Key key = con::ReadKey();
    if (key.ch == 13) break;
    if (key.ch == 8 || key.ch == 27) {
      // Backspace removes one character and Esc the whole line. On an empty line nothing is
      // erased, which protects the prompt printed before it.
      size_t erase = key.ch == 8 ? (line.empty() ? 0 : 1) : line.size();
      // Steps back, overwrites the character with a blank and steps back again.
      for (size_t i = 0; i < erase; ++i) con::Print("\b \b");
      line.resize(line.size() - erase);
    } else if (!key.Extended() && key.ch >= 32) {
      line += static_cast<char>(key.ch);
      con::Print(std::string(1, static_cast<char>(key.ch)));
    }
  }
  con::Print("\n");
  return line;
}

// Ends the program as END does: every DOS file of the table closed first.
[[noreturn]] void EndProgram() {
  int16_t number = 0, mode = 0, length = 0;
  std::string name;
  OpenCloseDOSFile(kDosFileCloseAll, number, name, mode, length, 0);
  dos::Terminate(0);
}

void ShellFromPrompt() {
  SetSysCtl(SysField::ReleaseText, GetSysCtl(SysField::ReleaseText), "W");
  con::SetCursorPosition(con::ActivePage(), 24, 0);
  exec::RunInteractiveShell();
  // The shell may have changed the control file: read it again.
  ForgetSysCtl();
  SetSysCtl(SysField::ReleaseText, GetSysCtl(SysField::ReleaseText), "");
}

// The trace prompt: returns when the user gives an empty answer or a new trace level.
void TracePrompt() {
  // H, S and F come back to the prompt, so several commands can be given in a row. Only the first
  // character selects a command; an answer starting with anything else is read as the new level.
  for (;;) {
    con::Print(PrintedNumber(TraceLevel()) + " (H/S/F<str>/Q)");
    std::string answer = ReadPromptLine();
    if (answer.empty()) return;
    switch (answer[0]) {
      case 'H':
      case 'h':
        ShowOpenFiles();
        break;
      case 'S':
      case 's':
        ShellFromPrompt();
        break;
      case 'F':
      case 'f':
        // "F abc" sets the filter to "abc"; "F" alone empties it, which lets every non-empty text
        // through.
        State().traceFilter = LTrimAll(answer.substr(1));
        break;
      case 'Q':
      case 'q':
        QuitToReturnProgram();
      default:
        TraceLevel() = static_cast<int16_t>(StrToLong(answer));
        return;
    }
  }
}

std::string MemoryLine() {
  MemoryFigures m = ReadMemoryFigures();
  std::string line = State().procTraceName + "(" + NumTextBare(TraceLevel()) +
                     "):" + NumTextBare(m.available) + "/" + NumTextBare(m.heapUsed) + "/" +
                     NumTextBare(m.heapFree) + "/" + NumTextBare(m.resident) + "/" +
                     NumTextBare(m.stack) + "/" + GetSysCtl(SysField::EmsInUse) + "|";
  // Free pages are asked for only when a memory manager is present.
  return line + (EmsPresent() ? NumTextBare(EmsFreePages()) : std::string("NoEMM"));
}

std::string TimingLine(double now) {
  double since = now - State().lastTraceTime;
  // The clock restarts at midnight: from 86398 to 3 gives -86395, corrected to 5 seconds. Only one
  // midnight can be made good this way.
  if (since < 0) since += 86400;  // past midnight
  return State().procTraceName + "Time since last msg=" + RealText(since) +
         " TIMER=" + RealText(now);
}

void AppendToTraceFile(int mode, std::string_view kind, std::string_view text) {
  if (traceFileFailed) return;
  std::string name = TraceFileName();
  int16_t number = 0, fileMode = kDosModeAppend, length = 128;
  // The file is not closed after the line. It stays in the table, and the next call gets the same
  // number back by name.
  int16_t err = OpenCloseDOSFile(kDosFileOpen, number, name, fileMode, length, 0);
  if (err || number == 0) return ReportTraceFileFailure(err, name);
  double now = TimeOfDaySeconds();
  if (mode == 5) err = static_cast<int16_t>(dos::WriteLine(number, MemoryLine()));
  if (mode == 6) err = static_cast<int16_t>(dos::WriteLine(number, TimingLine(now)));
  // In modes 5 and 6 the figures line comes before the text; if writing it fails, the text is
  // skipped and that error is reported.
  if (!err)
    err = static_cast<int16_t>(dos::WriteLine(number, std::string(kind) + ":" + std::string(text)));
  if (err) ReportTraceFileFailure(err, name);
  // Kept in mode 4 and 5 as well, so after a change to mode 6 the first interval counts from the
  // last line of either.
  State().lastTraceTime = now;
}

void ShowProcTrace(const std::string& name) {
  long freeStack = FreeStackBytes();
  // Raises the level before the message goes out, so the new level already applies to it.
  if (freeStack < kLowStack) {
    con::Beep();
    TraceLevel() = kStackCheckLevel;
  }
  ShowMessage("Proc Trace:" + name + " Unused stack=" + NumText(freeStack));
}

}  // namespace

// ---- The error convention ---------------------------------------------------------------------

int RecordError(int error, int line, std::string_view handlerName) {
  // Success leaves the last failure untouched, so calls can be wrapped in Trap without testing
  // them first.
  if (error == 0) return 0;
  State().lastError = static_cast<int16_t>(error);
  State().lastErrorLine = static_cast<int16_t>(line);
  State().lastErrorProc = std::string(handlerName);
  if (TraceLevel() >= 1000) {
    ShowMessage("Error Trace, proc:" + std::string(handlerName) + NumText(line) + NumText(error));
  }
  // Handed back unchanged, which lets callers record and return an error in one statement.
  return error;
}

int ErrorModule::Trap(int error, std::source_location where) const {
  return RecordError(error, static_cast<int>(where.line()), name_);
}

ErrorTrap::ErrorTrap(const ErrorModule& module, std::string_view suffix)
    : name_(std::string(module.name()) + std::string(suffix)) {}

int ErrorTrap::Trap(int error, std::source_location where) {
  // Keeps the latest nonzero error; a later success does not clear it.
  if (error) error_ = error;
  return RecordError(error, static_cast<int>(where.line()), name_);
}

[[noreturn]] void QuitToReturnProgram() {
  // With no return program the run simply ends, and EndProgram closes the files of the table
  // first.
  if (!Common().returnProgram.empty()) ChainWithCommon(Common().returnProgram);
  EndProgram();
}

// ---- Trace level and names --------------------------------------------------------------------

int16_t& TraceLevel() {
  return State().traceLevel;
}

int16_t ReadTraceLevel() {
  int32_t level = StrToLong(dos::GetEnv("TESTFLAG"));
  // A TESTFLAG of 0 counts as not given, so it cannot switch off a default level set in the
  // control file.
  if (level == 0) level = SysCtlNumber(SysField::DefaultTraceLevel);
  return static_cast<int16_t>(level);
}

void StartProgramTrace(const ErrorModule& module) {
  SetTraceName(module.name());
  TraceLevel() = ReadTraceLevel();
}

void SetTraceName(std::string_view name) {
  State().currentTraceName = std::string(name);
}
// This name heads the memory and timing lines and is shown by ProcTrace; the one set by
// SetTraceName is shown by ModuleTrace.
void SetProcTraceName(std::string_view name) {
  State().procTraceName = std::string(name);
}

void ReadTraceFilter() {
  State().traceFilter = dos::GetEnv("TESTFILT");
}

// ---- Trace hook -------------------------------------------------------------------------------

std::string TraceFileName() {
  // OpenCloseDOSFile knows the trace file by "WKDSPM" in its name and leaves it untraced, so a
  // change here must be made there too.
  return TempDir() + "WKDSPM" + dos::GetEnv("WSID") + ".TMP";
}

void TraceHook(std::string_view kind, std::string_view text) {
  int level = TraceLevel();
  // Levels 0 and 1 and multiples of 10 are silent here: 1500 shows table calls but passes no text
  // on, while 1504 also writes to the trace file.
  if (level == 0 || level == 1 || level % 10 == 0) return;
  if (text.empty() || text.find(State().traceFilter) == std::string_view::npos) return;
  DebugTrace(kind, text);
}

void DebugTrace(std::string_view kind, std::string_view text) {
  static bool active = false;
  // Prompt, shell and trace file can themselves cause trace calls; those return here instead of
  // recursing.
  if (active) return;
  active = true;
  int mode = TraceLevel() % 10;
  // The remainder takes the sign of the level: -1994 gives -4, and so mode 4.
  if (mode < 0) mode = -mode;
  if (mode == 3) {
    con::Key key;
    // Looks at the key without taking it, so that keys other than Ctrl+S stay for the program.
    // Ctrl+S is removed and opens the prompt for this one call.
    if (con::PeekKey(key) && key.ch == kCtrlS) {
      con::TryReadKey(key);
      mode = 1;
    }
  }
  if (mode == 1) TracePrompt();
  if (mode >= 4 && mode <= 6) AppendToTraceFile(mode, kind, text);
  active = false;
}

// ---- Stack-check traces -----------------------------------------------------------------------

void ModuleTrace() {
  ShowProcTrace(State().currentTraceName);
}
void ProcTrace() {
  ShowProcTrace(State().procTraceName);
}

// ---- Machine figures --------------------------------------------------------------------------

long FreeStackBytes() {
  pthread_attr_t attr;
  // The fallback lies well above kLowStack, so an unknown stack size does not raise the low-stack
  // alarm.
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 65535;
  void* low = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  char here = 0;
  // The stack grows downwards, so the distance from its lowest address to a local variable is what
  // is still unused.
  return static_cast<long>(reinterpret_cast<char*>(&here) - static_cast<char*>(low));
}

MemoryFigures ReadMemoryFigures() {
  MemoryFigures m;
  long pageSize = sysconf(_SC_PAGESIZE);
  m.available = sysconf(_SC_AVPHYS_PAGES) * pageSize;
  struct mallinfo2 heap = mallinfo2();
  m.heapUsed = static_cast<long>(heap.uordblks);
  m.heapFree = static_cast<long>(heap.fordblks);
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    long total = 0, resident = 0;
    // The second number is the resident size in pages, hence the multiplication; if it cannot be
    // read, the field keeps its initial value.
    if (std::fscanf(statm, "%ld %ld", &total, &resident) == 2) m.resident = resident * pageSize;
    std::fclose(statm);
  }
  m.stack = FreeStackBytes();
  return m;
}

double TimeOfDaySeconds() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  std::time_t seconds = now.tv_sec;
  std::tm local;
  localtime_r(&seconds, &local);
  // Local time, not UTC: 01:02:03.5 gives 3600 + 120 + 3.5 = 3723.5.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_usec / 1e6;
}
