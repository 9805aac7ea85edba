// The printer control files and the network print command file: a printer's name and its
// initialisation strings by printer type, pitch, lines per inch and quality, and the start and
// end commands of the network printers.
//
// Printer control files EXTRPRNT (types 1-28) and EXTRUNSP (types 29-31, the customisable
// printers), in SystemDir, binary, positions 1-based: directory entry n at position 38 x n + 1
// (n = the type, or the type - 28 for EXTRUNSP; entry 0 is not used) holds the 32-character
// printer name and the 6-character decimal position of its string list; the list holds 12
// strings, each a length byte followed by that many bytes.
//
// Network print command file ZHYLNTSP, in SystemDir, binary, records of 75 characters: records
// 1-15 are the start commands of network printers A-O, records 16-30 their end commands; a file
// of 1125 bytes or less has start commands only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kPrinterControlFile = "EXTRPRNT";
inline constexpr const char* kCustomPrinterFile = "EXTRUNSP";
inline constexpr const char* kNetworkPrintFile = "ZHYLNTSP";

inline constexpr int kFirstCustomPrinterType = 29;
inline constexpr int kLastPrinterType = 31;
inline constexpr int kPrinterEntryLength = 38;  // name 32 + list position 6
inline constexpr int kPrinterNameLength = 32;
inline constexpr int kControlStrings = 12;
inline constexpr int kNetworkCommandLength = 75;
inline constexpr int kNetworkPrinters = 15;  // A to O

// The number (1-12) of a printer's initialisation string: pitch part 1 for pitch 10 (and any
// pitch but 12 and 15), 5 for 12, 9 for 15; + 2 for 8 lines per inch; + 1 for quality "Q".
int ControlStringNumber(int16_t pitch, int16_t linesPerInch, std::string_view quality);

// A printer's 32-character name and its initialisation string for the pitch, lines per inch and
// quality. Types outside 1-31 return 0 and leave name and control. A missing file is error 53,
// except for types 29-31, which then get the name "CUSTOMIZABLE" and no string. The file's
// contents stay cached (reloaded when the other file is needed) until a call with release
// nonzero empties the cache afterwards. Returns 0 or a run-time error number (traced as
// "ZHDBPRIN").
int16_t GetPrinterControl(int16_t type, int16_t pitch, int16_t linesPerInch,
                          std::string_view quality, std::string& name, std::string& control,
                          int16_t release);

// The start command of network printer `letter` (0 = A) and, when the file is longer than 1125
// bytes, its end command, as stored (75 characters each; empty when the file ends first).
// Returns 0, or the error of opening or reading ZHYLNTSP (53 when it is missing).
int16_t ReadNetworkPrintCommands(int letter, std::string& start, std::string& end);
