// The workstation questions (network, boot diskette, boot drive) with their help box, the two
// prompts that swap the boot diskette and release diskette 1 in a shared drive, and the steps that
// find COMMAND.COM and MODE and copy them next to the product.
//
// On the host, COMMAND.COM and MODE.COM / MODE.EXE are files like any other: the installer only
// looks for them, copies them and names COMMAND.COM in CONFIG.SYS; it never runs them.
#pragma once

#include <string>

// The questions screen; returns when the answers are accepted, cancels the installation on Esc.
void AskWorkstationQuestions();
// The help box of the questions screen.
void InstallHelpScreen();
// Until COMMAND.COM is found on a ready boot drive: "Insert Your BOOT Diskette".
void PromptBootDiskette();
// Until YLVOL001 is found on a ready source drive: "Insert Your VOL001 Release Diskette".
void PromptReleaseDiskette();
// Boot diskette, no network: COMMAND.COM and MODE from the boot drive (or MODE from C:\DOS).
void FindModeOnBootDrive();
// Hard disk boot, no network: asks for the DOS directory and copies COMMAND.COM and MODE.
void AskDosPath();
// " MODE not found on " + path.
void ModeNotFoundMessage(const std::string& path);
// COMMAND.COM from its source drive to the destination's root (unless it is the same drive), the
// program directory and the family directory.
void CopyCommandCom();
// MODE.COM and then MODE.EXE, each from its source when there is one, into the program directory
// and the family directory.
void CopyModeProgram();

// The release diskette's marker file.
inline constexpr const char* kReleaseMarker = "YLVOL001";
