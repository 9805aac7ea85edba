// Error trapping and tracing: the error-handler convention of every module, the trace level, the
// trace hook of the message and status lines (prompt or trace file) and the stack-check traces.
//
// THE ERROR CONVENTION (every module follows it)
//
// A module states its name once, at file scope:
//
//     namespace {
//     constexpr ErrorModule kModule{"ZHDBXXOC"};
//     }
//
// A procedure that can fail opens with a one-line handler that carries its name as it is shown
// after the module name: "/Name%" for a function that returns the error number, "/Name" or
// "(Name)" for a procedure. Every failing host call goes through Trap, which ignores 0:
//
//     int16_t OpenCloseDOSFile(...) {
//       ErrorTrap trap(kModule, "/OpenCloseDOSFile%");
//       if (int err = trap.Trap(dos::Open(number, name, dos::kModeAppend))) return err;
//       ...
//       return 0;
//     }
//
// A procedure with clean-up to do traps, goes on to its end and returns trap.error() there.
//
// Trap (a nonzero error number) records the number, the line of the call and the handler's name
// ("ZHDBXXOC/OpenCloseDOSFile%") as the last run-time error of the program (Common().trace, so
// the state travels with a chain and the exception screen shows it); when TraceLevel() is 1000
// or more it shows "Error Trace, proc:" + name + line + number (as printed numbers) on the message
// line; and it returns the number, which is how a procedure handler "resumes at the procedure's
// end". A main module's own handler resumes with the next statement instead:
//
//     kModule.Trap(dos::DeleteFile(name));   // recorded and traced; the program goes on
//
// What a program cannot recover from goes to FatalError. Handlers never stop the program, and
// no C++ exception crosses a module of the suite.
//
// A program starts with StartProgramTrace(kModule) (trace name and TraceLevel from TESTFLAG or
// control field 12), then InitScreen() (which reads TESTFILT).
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

// ---- The error convention ---------------------------------------------------------------------
// Records a trapped error as the last run-time error and traces it; returns `error`.
int RecordError(int error, int line, std::string_view handlerName);

class ErrorModule {
 public:
  constexpr explicit ErrorModule(const char* name) : name_(name) {}
  constexpr const char* name() const { return name_; }
  // The module-level handler: records and traces a nonzero error under the module's name and
  // returns it; the caller goes on with its next statement.
  int Trap(int error, std::source_location where = std::source_location::current()) const;

 private:
  const char* name_;
};

class ErrorTrap {
 public:
  // suffix follows the module name: "/Name%", "/Name" or "(Name)".
  ErrorTrap(const ErrorModule& module, std::string_view suffix);
  // Records and traces a nonzero error under the procedure's handler name; returns it (0 for 0).
  int Trap(int error, std::source_location where = std::source_location::current());
  int error() const { return error_; }  // the last error trapped here, 0 when none
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  int error_ = 0;
};

// ---- Trace level and names --------------------------------------------------------------------
// The program's trace level: 0 no tracing, 1000 and above error and procedure lines, 1500 and
// above DOS file lines, 19000 and above record manager lines; its last digit drives DebugTrace.
int16_t& TraceLevel();
// The numeric value of TESTFLAG, or of control field 12 when that is 0 (the first field access
// loads the control record).
int16_t ReadTraceLevel();
// A program's start: current trace name := the module's name, TraceLevel := ReadTraceLevel().
void StartProgramTrace(const ErrorModule& module);
void SetTraceName(std::string_view name);      // current trace name: module or module/proc
void SetProcTraceName(std::string_view name);  // procedure trace name, shown by ProcTrace
// The trace filter := TESTFILT (the screen initialisation does this when TraceLevel is not 0).
void ReadTraceFilter();

// ---- Trace hook -------------------------------------------------------------------------------
// The trace file: TempDir + "WKDSPM" + WSID + ".TMP".
std::string TraceFileName();
// Called by the message line (kind "GX") and the status line (kind "DS"): passes the text on to
// DebugTrace when TraceLevel is not 0, not 1 and not a multiple of 10, and the text contains the
// trace filter (an empty filter matches every non-empty text).
void TraceHook(std::string_view kind, std::string_view text);
// The trace hook proper; its last digit decides: 1 the prompt, 3 the prompt after Ctrl-S, 4 to
// 6 a line in the trace file (5 and 6 with a memory or a timing line first), others nothing.
// It never re-enters itself: anything traced while it runs (the trace file's own open, say) is
// dropped, and a trace file that cannot be opened or written is reported once on the status
// line.
void DebugTrace(std::string_view kind, std::string_view text);

// ---- Stack-check traces -----------------------------------------------------------------------
// With less than 512 bytes of stack free: a beep and TraceLevel 1001. Then "Proc Trace:" + the
// current (ModuleTrace) or procedure (ProcTrace) trace name + " Unused stack=" + the free stack.
void ModuleTrace();
void ProcTrace();

// ---- Machine figures of the trace lines -------------------------------------------------------
long FreeStackBytes();
struct MemoryFigures {
  long available = 0;  // free physical memory
  long heapUsed = 0;   // allocated from the heap
  long heapFree = 0;   // free inside the heap
  long resident = 0;   // resident size of the program
  long stack = 0;      // free stack
};
MemoryFigures ReadMemoryFigures();
// Seconds since midnight (BASIC's TIMER).
double TimeOfDaySeconds();

// ---- Leaving the program ----------------------------------------------------------------------
// The trace prompt's Q and the exception screen's Alt-Q: chains to ReturnProgram when it is not
// empty; ends the program (every DOS file of the table closed first) otherwise, and also when the
// chain fails.
[[noreturn]] void QuitToReturnProgram();

// ---- The open-files list ----------------------------------------------------------------------
// Reached by the trace prompt's "H"; defined with the exception screen (ZHUIFATL).
void ShowOpenFiles();
