// Program execution of the host layer: run and wait, chain with a hand-over, run with nothing
// shared, and the command interpreter for batch files and command lines.
//
// A DOS program name ("C:\TB\KVIMMAIN.EXE", "ZHSYCALL.EXE", "KVSYMENU") names a host executable at
// its mapped place. A name without an extension tries .COM, .EXE, then .BAT; a name without a
// directory is looked for in the current directory, then along the DOS PATH: the entries of the
// environment variable PATH that are DOS directories ("C:\TB;C:\DOS"), host entries left aside.
// BTRIEVE and BREQUEST (the record manager's loaders) do nothing and succeed wherever they are
// named. A program receives the command tail as its arguments (split at blanks), the current
// drive and directory as its host directory, and the other drives' current directories in
// TB_CURDIRS.
#pragma once

#include <string>
#include <string_view>

namespace exec {

// Host path of the program a DOS command names (its first word), or a run-time error number
// (53 when no such program).
int ResolveProgram(std::string_view dosProgram, std::string& hostPath);

// Runs a command line as a child through the command interpreter (a program, a batch file or an
// internal command) and waits; the child's exit code comes back. Returns 0 or a run-time error
// number (53 program not found).
int RunAndWait(std::string_view commandLine, int& exitCode);

// Replaces the running program by the command line's program. The hand-over text travels with it
// (together with the DOS open-file table) and the new program receives it from TakeHandOver.
// Only returns on failure, with a run-time error number (53 program not found, 75 not runnable).
// The program end hooks run just before the replacement; should the replacement itself fail
// they are re-armed (dos::ResetTerminateHooks) and the program goes on with its files open.
// The hand-over lies in an anonymous memory file (memfd) whose descriptor number is in
// TB_CHAIN_FD; it names the process it is for, so a child that inherits it ignores it.
int Chain(std::string_view commandLine, std::string_view handOver);

// Replaces the running program with nothing shared (no hand-over). Only returns on failure.
int RunReplacing(std::string_view commandLine);

// At program start: true when this program was reached by a chain, with the caller's hand-over.
// The DOS open-file table of the caller is restored at the same time. Each call after the first
// answers false.
bool TakeHandOver(std::string& handOver);

// The start loop tells the shell it starts again after a batch file how the batch file ended:
// the exit code of the last program it ran (RunCommandInterpreter's result). SetBatchExitCode
// hands the code to the programs started afterwards (a negative code hands none);
// TakeBatchExitCode answers it once in the program that receives it and removes it, so that the
// programs that one runs or chains to do not take it for their own.
void SetBatchExitCode(int exitCode);
bool TakeBatchExitCode(int& exitCode);

// The command line's arguments after the program name, as DOS gives them (COMMAND$).
// As BASIC's COMMAND$: the arguments joined by blanks, without outer blanks, in upper case.
std::string CommandTail(int argc, char** argv);

// Runs one command line or batch file as COMMAND.COM would (/C semantics): @, ECHO, REM, drive
// changes, CD, SET, CALL, IF [NOT] EXIST, GOTO and labels, programs with arguments and
// redirection. Returns the exit code of the last program run (0 when none).
// Also DEL/ERASE, COPY, REN, MD, RD, TYPE, PATH, PAUSE, EXIT, IF ERRORLEVEL and IF a==b; %0-%9
// and %NAME% are expanded. The current drive, directories and SET values stay changed after it.
// An unknown program gives "Bad command or file name" and the batch goes on.
int RunCommandInterpreter(std::string_view commandLine);

// Runs an interactive command shell on the terminal and waits (the trace prompt's and the
// exception screen's "shell to DOS").
int RunInteractiveShell();

// Called before a child program starts on the terminal and after it ended (the console hands
// the terminal over and takes it back). Either may be null.
void SetChildHooks(void (*beforeChild)(), void (*afterChild)());

}  // namespace exec
