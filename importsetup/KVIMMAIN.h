// The import set-up program KVIMMAIN: its main procedure and the program state that its screens
// share for the whole run (the import kind, the options and format records in memory, the open
// options file, the default directory and the client file window's action and control record).
//
// The set-up asks how one client file is to be imported (a chart of accounts, adjusting entries
// or a YKC map), writes the options file and the control fields that the import engine and the
// next run read, and ends; on Esc it leaves "-1" in control field 106, or ends with exit code 99
// for the products JV and PX.
#pragma once

#include <cstdint>
#include <string>

#include "importsetup/KVIMEDIT.h"
#include "importsetup/KVIMRECS.h"

// Exit code of a cancelled run for the products JV (current) and PX (installed).
inline constexpr int kCancelledFamilyExitCode = 99;

// Key codes the screens return.
inline constexpr int16_t kScreenCancelled = 27;  // Esc
inline constexpr int16_t kScreenAccepted = 63;   // F5

struct ImportSetupState {
  char kind = kKindAccounts;      // 'C' chart of accounts, 'A' adjusting entries, 'M' YKC map
  bool accountsOrEntries = true;  // kinds C and A
  bool mapOption = true;          // kinds C and M
  ImportOptions options = NewImportOptions();
  int16_t optionsFile = 0;                // DOS file number of the open options file; 0 = not open
  ImportFormat format = NewFormatSlot();  // the slot of the current kind
  std::string defaultDir;  // field 52 + ":\" + fields 59 and 60 + "\": the import path offered
  int16_t editAction = kEditStart;  // the client file window's action value
  EditRecord editRecord;            // the client file window's control record
  int moduleError = 0;              // last error the program's own handler recorded; 0 = none
};

// The program's one state.
ImportSetupState& SetupState();

// Records a nonzero error under the program's own handler (traced by level) and keeps it as the
// module error the options screen reports; returns the error.
int ModuleTrap(int error);

// What each import kind calls itself.
struct ImportKindInfo {
  char kind;
  const char* title;           // "Chart of Accounts" ...
  int16_t formatNameField;     // control field of the kind's last format name
  const char* closingMessage;  // shown on the message line after an accepted run
};
const ImportKindInfo& KindInfo(char kind);

// The kind letter of a command line or start parameter: its first character upper-cased; blank
// or empty (and any letter that names no kind) gives 'C'.
char ImportKindOfCommand(const std::string& text);

// The program: the options screen, the format screen, the end. Ends the process.
[[noreturn]] void ImportSetupMain(const std::string& commandLine);
