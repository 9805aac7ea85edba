// The CONFIG.SYS check of the boot drive: at least 20 file handles, and for the tax-return and
// fixed-asset families a command interpreter environment of at least 512 bytes; the question
// that offers the changes, the rewrite or creation of the file, and the notices (with the marker
// UPDCONFG.SYS in the family directory) when the changes are left to the user.
#pragma once

#include <string>
#include <string_view>

inline constexpr long kFilesNeeded = 20;
inline constexpr long kEnvironmentNeeded = 512;

// The whole check; sets the CONFIG.SYS change flag of the installation when a change is needed.
void CheckConfigSys();
// After "Yes": creates a missing CONFIG.SYS, leaves a read-only one to the user, rewrites others.
void UpdateConfigSys();
// Writes CONFIG.SYS anew: the kept lines of two characters or more, FILES=, then the SHELL line
// when the family needs it. The new file replaces the old one only once it is written whole; a
// failure leaves the old one and tells the user the changes to make (ConfigSysErrorNotice).
void RewriteConfigSys();
// As RewriteConfigSys for a boot drive without CONFIG.SYS, kept lines of one character included;
// UPDCONFG.SYS of an earlier installation is deleted first.
void CreateConfigSys();
// The changes to make by hand after "No" / after a failed update; both write UPDCONFG.SYS.
void ConfigSysChangesNotice();
void ConfigSysErrorNotice();
// The box of a boot drive or CONFIG.SYS that cannot be accessed: "Continue" returns, "Cancel" (or
// Esc) ends the program with exit code 9.
void ConfigSysAccessError();

// Line parsing. A FILES line: its number (from position 6) raises the FILES value. A SHELL line:
// false when it has no "/E:" (it stays a kept line); otherwise its prefix up to the last "/E:",
// its number and the rest after the number are taken, and the environment value raised.
void ParseFilesLine(std::string_view line);
bool ParseShellLine(std::string_view line);
// The run of digits at the first digit from the 1-based position start up to position 128 (empty
// when there is none); end receives the 0-based position after the run.
std::string ScanNumber(std::string_view line, size_t start, size_t* end = nullptr);
