// The installation and configuration program ZHYLRCFG: its shared state, the command line and the
// installation specification file, the configuration steps in their order, the error screen and
// the cancel path.
//
// Command line: one word of three characters, source drive, destination drive and mode ("ACC":
// release diskette in A, product on C, configure). Exit codes: 0 after a configuration and after
// a run in a mode other than "C"; 9 when INSTSPEC.DAT is missing, after a program error and after
// a cancel.
#pragma once

#include <string>
#include <string_view>

// The state all the steps share. Texts are empty where INSTSPEC.DAT's items are blank.
struct InstallContext {
  std::string sourceDrive;       // drive letter of the release diskette
  std::string destinationDrive;  // drive letter the product was installed on
  std::string mode;              // "C" configures
  std::string familyDirectory;   // directly below the destination drive's root
  std::string programSubdirectory;
  std::string productCode;     // two characters of the program subdirectory, case kept
  std::string templatePrefix;  // prefix of the system control file names
  std::string familyFlag;      // "YK", "CZ" or empty
  std::string taxYear;
  std::string networkAnswer = " ";
  std::string bootDisketteAnswer = " ";
  std::string bootDrive = " ";
  int configChangeFlag = 0;  // 1 when CONFIG.SYS needs or received a change
};

InstallContext& Install();

// Directories of the installation, each ending with "\".
std::string ProgramDirectory();  // destination:\family\subdirectory\ .
std::string FamilyDirectory();   // destination:\family\ .
std::string DestinationRoot();   // destination:\ .
std::string SourceRoot();        // source:\ .

// The title of the installer's screens for the family flag.
std::string FamilyTitle();
// The product's name in messages for the family flag: "Pelmar", "Grendale" or "Vornalis".
std::string FamilyProductName();

// The program's main procedure; commandTail is the command line as DOS gives it.
[[noreturn]] void ReconfigureMain(std::string_view commandTail);
// The configuration steps of mode "C".
void ConfigureWorkstation();
// The error screen of a run-time error that no step handles: error number and the number of the
// statement that failed; ends the program with exit code 9.
[[noreturn]] void InstallErrorScreen(int error, int line);
// The cancel path of the questions screens: "Installation Cancelled", exit code 9.
[[noreturn]] void CancelInstallation();

// Statement numbers the error screen shows for the failures that reach it.
enum InstallLine : int {
  kLineSpecFile = 500,         // reading INSTSPEC.DAT
  kLineNetworkTemplate = 920,  // reading the network control template
  kLineConfigSysRead = 930,    // reading CONFIG.SYS
  kLineSystemTemplate = 960,   // updating the system control template
  kLineRestartMarker = 965,    // writing or removing REBOOT.VOR
  kLineControlFiles = 1100,    // deleting the workstation control files
};
