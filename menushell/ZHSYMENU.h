// The process runner: runs the current entry of the process stack by its method, stores the
// result in field 106 and moves the stack; the hand-over of files before the shell leaves for
// another program; and the command macros.
//
// Methods: "P" a procedure of the shell (1 the menu, 2 exit, 3 redraw); "T" a chain to the call
// program ZHSYCALL.EXE with the command as CallCommand; "B" the batch file CALL<WSID>.BAT in the
// program directory for the start loop, then the shell ends; "C" a chain to the command with the
// menu program to return to; "R" the command replaces the shell with nothing shared; "S" the
// command runs as a child and its result is what it left in field 106 of the control file. The
// command of every method but "P" is the process's command in the menu file, macros expanded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/ExitCodes.h"
#include "menushell/ZHSYPCTL.h"

// Runs the current entry (after the procedure hook ProcessOption) and moves the stack; returns
// the status of AdvanceProcCtl (0, -1 or -2).
int16_t ProcessMenuOptions();
// A stack of the menu alone when it is empty (the rest is kept), then the stack moved by the
// result in field 106; the status of the move. The shell's own start does this itself.
int16_t ProcessMenuInit();
// The methods; each returns the status of the process. An entry whose method is none of the six
// is reported and fails, so that the stack moves back.
int16_t RunProcedure(const ProcEntry& entry);
int16_t DoZHSYCALL(const ProcEntry& entry);
int16_t DoBatchCall(const ProcEntry& entry);
int16_t DoCRS(std::string_view method, const ProcEntry& entry);
inline constexpr int16_t kInvalidMethodStatus = 5;  // the run time's "Illegal function call"

// The status of a child that did not finish (its exit code, nonzero), reported as the runner's
// failure of the process: entry is the process it ran for, what the command or batch file it
// ran, procName the method's procedure.
int16_t ReportUnfinishedChild(const ProcEntry& entry, std::string_view what, int exitCode,
                              std::string_view procName);

// Before a hand-over or the end: writes the record through, resets the record manager (the menu
// file is forgotten with it) and closes every DOS file of the shared table.
void ShutdownFiles();

// The menu program a chained program returns to: the family's shared one in the system directory
// for the family products, else the product's own in the program directory.
std::string ChainReturnProgram();
// The batch file of this workstation: program directory + "CALL" + WSID + ".BAT".
std::string BatchFileName();
// Writes the batch file from text ("|" between lines, empty lines skipped) after the echo line
// ("@ECHO OFF" from DOS 3.30 on, "ECHO OFF" before; none at trace level 1002). Returns 0 or the
// run-time error; a file that could not be written whole is deleted.
int16_t WriteCallBatch(const std::string& name, std::string_view text);

// Replaces the macros of a command (&ZHPROG&, &ZHDATA&, &ENTDIR&, &ZHCMPG&, &ZHHIGH&, &FEDTYPE&,
// &LVL&, &SELSTATE&, &YKP&, &CURDIR&, &SYSnnn&, &CURDRV&, &BTRIEVE&) in text and returns it. The
// scan resumes at the start of each inserted value, so a value holding a macro is expanded too;
// after kMaxMacroExpansions replacements the rest is left as it stands, so that a value holding
// its own macro ends. An "&" that starts no macro, and &SYSnnn& outside 1 to 300, stay as they
// are.
inline constexpr int kMaxMacroExpansions = 256;
std::string ExpandMacros(std::string& text);
