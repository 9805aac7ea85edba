// The import options screen ("MAIN") and the access to the options file, the shared opener of the
// options and format files, and the opening, reading and creating of a YKC map for the screen.
#pragma once

#include <cstdint>
#include <string>

#include "library/ZHUIFSCN.h"

inline constexpr const char* kMainScreen = "MAIN";

// Modes of OpenCloseSetupFile and OpenMapFile.
inline constexpr int16_t kSetupFileRead = 1;       // an existing file, for reading only
inline constexpr int16_t kSetupFileReadWrite = 2;  // for reading and writing, created when missing

// Field numbers of the options screen's blocks for the current kind (0 = the kind has no such
// field). The form hooks look at them.
struct OptionsFields {
  int16_t fixed = 0, comma = 0, greatPlains = 0;  // data-type radios
  int16_t sameColumn = 0;  // debits and credits in one column; the period with Great Plains
  int16_t path = 0, file = 0;
  int16_t zeroBalances = 0, overwrite = 0, upperCase = 0;
  int16_t mapYkcs = 0;                 // kind C: the "Map YKC's" box
  int16_t mapCreate = 0, mapOpen = 0;  // kind M: the map's radios
  int16_t mapName = 0, mapDesc = 0;
  int16_t formatCreate = 0, formatOpen = 0, formatName = 0, formatDesc = 0;
};
const OptionsFields& MainFields();

// The screen's lists (kept for the run, so that a value survives the format screen).
struct OptionsScreenLists {
  FormHeader header;
  FormTexts prompts, types, values, choices;
  FormPositions pos;
};
OptionsScreenLists& MainLists();

// Opens (fileNo 0: a free file number, binary; kSetupFileRead only when the file is found) or
// closes (fileNo not 0) a file of the set-up. fileNo is 0 after a close or a failed open. 0 or
// the run-time error number.
int16_t OpenCloseSetupFile(int16_t& fileNo, const std::string& name, int16_t mode);

// fileNo 0: opens (creating) the options file and reads its record, leaving it open. Otherwise
// writes the record and, when that succeeded, closes the file. 0 or the run-time error number.
int16_t ReadWriteOptions(int16_t& fileNo);

// Opens the map of the full name: kSetupFileRead reads its 30-character description into desc;
// kSetupFileReadWrite creates the map when it cannot be opened, and writes desc as its
// description. The map is closed again. The last status.
int16_t OpenMapFile(const std::string& name, int16_t mode, std::string& desc);

// Shows the options screen until it is accepted (63, the options record and the control fields
// written) or cancelled with Esc (27, the options file closed and deleted).
int16_t OptionsScreen();
