// The engine's own reader of the workstation's system control file and the four directories it
// builds from its fields (entity data, work, formats and maps, YKC tables).
#pragma once

#include <string>

#include "importer/RecordFile.h"

inline constexpr int kSysFields = 300;
inline constexpr int kSysFieldWidth = 10;

// The 300 fields of the control record, each up to 10 characters, right-trimmed and without a
// leading or trailing double quote.
class SysArray : public RecordFile {
 public:
  SysArray();

  std::string fields[kSysFields + 1];  // 1-300
  std::string controlFile;             // the file found; empty = not read yet
  std::string readBuffer;              // 3001 characters
};

// The program-wide array (null before it is built).
SysArray* TheSysArray();
void SetTheSysArray(SysArray* array);

// Finds ??YLSC<WSID> in the current directory (once) and reads its fields: 0, or -1 when no file
// matches or it cannot be read (every field then reads as empty).
int get_sys_array(SysArray& array);
// Field n (1-300) of the program-wide array, read first when needed.
std::string SysEntry(int n);
// Keeps only the first `length` characters of field n for the rest of the run.
void CutSysEntry(int n, int length);

std::string EntityDirPath();     // F55 + ":" + F54 + "\", or F55 + ":\" + F53 + F54 + "\"
std::string WorkDirPath();       // F61 + ":" + F60 + "\", or F61 + ":\" + F59 + F60 + "\"
std::string FormatMapDirPath();  // F52 + ":\" + F50 + F54 + "\"
std::string TableDirPath();      // F52 + ":\" + F50 + F51 + "\"
