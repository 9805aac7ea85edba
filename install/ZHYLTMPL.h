// The system control templates and the batch files of the installation: the network control
// template read from the release diskette, the destination drive written into the system control
// template, batch files made from their templates with the destination drive letter, the batch
// files each product gets, and the restart marker REBOOT.VOR.
//
// Both templates have the layout of the system control file; the installer reads and writes
// only fields 1 to 150 and the first four bytes of field 151 (bytes 1 to 1504).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kTemplateBytes = 1504;

// Reads source:\ + product code + "YLSCNW" and sets the template prefix, family flag, tax year,
// family directory and program subdirectory of the installation. A template that cannot be read
// goes to the program's error screen.
void ReadNetworkControl();
// Writes the destination drive into the program directory's template prefix + "YLSCTL": the
// template is written anew and put in the old one's place whole.
void WriteSystemControl();
// The family flag of a product code of the network template: "YK", "CZ" or empty.
std::string FamilyFlagFor(std::string_view productCode);

// sourceDirectory + name + ".BTP" copied to destinationDirectory + name + ".BAT" with every "&:"
// given the destination's drive letter (both directories end with "\"). An existing batch file is
// replaced only when it and its template can both be read. Returns 0, or an error number: shown in
// a message box when the copy or the patch failed, returned silently when a file could not be read.
int16_t InstallBatchFile(std::string_view name, std::string_view sourceDirectory,
                         std::string_view destinationDirectory);
// Replaces the "&" of every "&:" in file by the first character of destinationDirectory; the file
// is written anew and put in the old one's place whole. Returns 0 or the run-time error number.
int16_t PatchDriveLetters(std::string_view file, std::string_view destinationDirectory);
// The number after the first line whose upper-case form holds "VERSION" with a nonzero number 8
// characters after the start of the word. Returns 0 or the run-time error number (53 when the
// file is missing).
int16_t ReadVersionLine(std::string_view file, double& version);

// The batch files of the product code, with the copies to the destination's root (read-only) and
// the family directory where the product has them.
void InstallProductBatchFiles();
// REBOOT.VOR in the family directory when CONFIG.SYS needs or received a change, else removed.
void WriteRestartMarker();
// A marker file of one line made of a single blank; 0 or the run-time error number.
int WriteMarkerFile(std::string_view name);
