// The state that travels with a chain from one program of the suite to the next: the control
// record and its loaded flag and file name, the three shared texts, the trace and last-error
// state, and the tables of open record-manager and DOS files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The workstation's system control record as held in memory.
struct SysCtlState {
  std::string record = std::string(3000, '\0');  // 300 fields of 10 characters
  int16_t loadedFlag = 0;                         // 0 = not loaded, else the file number last used
  std::string fileName;                           // the control file found by the search
};

// Error trapping and tracing state of a program.
struct ErrorTraceState {
  int16_t traceLevel = 0;
  int16_t lastError = 0;      // last trapped run-time error number
  int16_t lastErrorLine = 0;  // its line
  std::string lastErrorProc;  // the name of the handler that trapped it
  std::string currentTraceName;
  std::string procTraceName;
  std::string traceFilter;
  double lastTraceTime = 0;  // seconds since midnight of the last trace line
  int16_t procTraceCode = 0;    // trace codes shown with the trace names on the exception screen
  int16_t moduleTraceCode = 0;
  int16_t deviceError = 0;  // the run time's last device error (critical error) and its device
  std::string deviceName;
};

// The record manager wrapper's table of open files: slots 1 to 20, slot 0 the scratch slot.
struct BtrieveSlotTable {
  static constexpr int kSlots = 20;
  std::array<std::string, kSlots + 1> name;           // key buffer of the open; empty when free
  std::array<std::string, kSlots + 1> positionBlock;  // 128 bytes when in use; empty when free
  int lastFailureStatus = 0;                          // 19000 + record manager status
  std::string lastFailureName;
};

// The library's table of open DOS files.
struct DosFileEntry {
  std::string name;  // exactly as passed to the open; empty = free
  int16_t fileNumber = 0;
  int16_t mode = 0;
  int16_t recordLength = 0;
};
struct DosFileTable {
  static constexpr int kEntries = 20;
  std::array<DosFileEntry, kEntries> entries;
  int16_t lastError = 0;  // last failing open or close: run-time error and file name
  std::string lastErrorName;
};

struct ChainCommon {
  SysCtlState sysCtl;
  std::string callCommand;
  std::string returnProgram;
  std::string startParameter;
  ErrorTraceState trace;
  BtrieveSlotTable btrieve;
  DosFileTable dosFiles;
};

// The program's one instance.
ChainCommon& Common();

// The hand-over text of the whole state and its reading back; a text that is not one of ours
// leaves the state as it was and answers false.
std::string SerializeChainCommon(const ChainCommon& common);
bool DeserializeChainCommon(std::string_view text, ChainCommon& common);

// At a program's start: takes over the caller's state when the program was reached by a chain.
// Returns true when it did.
bool TakeChainCommon();

// Replaces the running program by the command line's program, handing over the whole state.
// Returns only on failure, with a run-time error number.
int ChainWithCommon(std::string_view commandLine);
