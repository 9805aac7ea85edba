// The workstation's system control record and the directories built from its fields.
//
// The record is 300 fields of 10 characters, held whole in memory (Common().sysCtl, which travels
// with a chain) and stored whole in the control file ??YLSC<WSID> of the current directory. Field
// numbers come from the field dictionary (library/SysCtlFields.h).
//
// A missing control file is not an error: the record then never becomes loaded, every field
// reads as ten NULs, values set are lost at the next access, "W" writes nothing, and every
// directory builder returns an empty text. A control file that cannot be read or written ends
// the program through SysCtlFailure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/ChainCommon.h"
#include "library/SysCtlFields.h"

// ---- The record -------------------------------------------------------------------------------
inline constexpr int kSysCtlFields = 300;
inline constexpr int kSysCtlFieldWidth = 10;
inline constexpr int kSysCtlRecordLength = kSysCtlFields * kSysCtlFieldWidth;  // 3000 bytes

// The record as held in memory: buffer, loaded flag (0 = not loaded, else the file number last
// used) and control file name.
using SysCtlRecord = SysCtlState;

// The one helper through which a record buffer is read and written field by field.
// The 10 characters of field n (1 to 300) as stored; a number outside 1 to 300 gives 10 blanks.
std::string SysCtlFieldText(std::string_view record, int field);
// Field n := the first 10 characters of value, blank-padded; a number outside 1 to 300 or a
// buffer of another length changes nothing.
void StoreSysCtlField(std::string& record, int field, std::string_view value);

// Loads the record from the control file unless it is loaded already.
void LoadSysCtl();
// Field n with trailing blanks removed (NULs stay). Loads the record first when needed.
std::string GetSysCtl(int16_t field);
// Field n := value cut or blank-padded to 10 characters; with mode "W" (or "w") and a loaded
// record the whole record is written to the control file. Loads the record first when needed.
void SetSysCtl(int16_t field, std::string_view value, std::string_view mode);
// The numeric value of a field's text: 0 when empty or not numeric.
int32_t SysCtlNumber(int16_t field);
// Marks the record as not loaded, so that the next field access reads the file again.
void ForgetSysCtl();

// The failure screen of the record's file operations: two beeps, "PROGRAM EXCEPTION OCCURED IN
// ZHSYSCIO", "ERROR PROCESSING SYSTEM CONTROL " + file name + "/" with the file number, the
// error number and the line, "Press any Key to Exit"; waits for a key and ends the program.
[[noreturn]] void SysCtlFailure(int errorNumber, int line);

// ---- Directories ------------------------------------------------------------------------------
// Each result ends with "\" so that a file name can follow; an empty text when the record is not
// loaded. Field 52 is the reference drive: a directory on it is written from the root (drive +
// ":\" + part 1 + part 2 + "\"), one on any other drive relative to that drive's current
// directory (drive + ":" + part 2 + "\").

// Program and table directory from fields 50, 51, 52; always the root form; "\" between the
// parts for product VD.
std::string TableDir();
// Entity data directory from fields 53, 54, 55.
std::string EntityDataDir();
// Work directory from fields 59, 60 and the drive of WK (first character) or field 61; "\"
// after part 1 (root form) or after the colon (other drive) for product VD.
std::string WorkDir();
// As WorkDir over fields base and base + 1: an empty drive becomes the first character of WK or
// field base + 2, stored back into the caller's variable.
std::string PathFromFields(std::string& drive, int16_t base);
// Print directory from fields 72, 73 and the drive of LZ (first character) or field 74.
std::string DirSet72();
// Prior-year entity directory from fields 56, 57, 58; field 70 is its reference drive.
std::string DirSet56();
// System directory from fields 87, 88, 89 when SystemDirSet, otherwise TableDir.
std::string SystemDir();
// -1 when the first character of field 139 is not blank, else 0.
int16_t SystemDirSet();
// Root forms of the directory sets 65-67, 68-70, 81-83 and 101-103.
std::string DirSet65();
std::string DirSet68();
std::string DirSet81();
std::string DirSet101();
// TMP (or TEMP) with leading blanks removed and "\" appended when missing; WorkDir when both are
// empty or the value is longer than 17 characters.
std::string TempDir();
// The entity directory in slash form for command macros ("/\TB\DATA/C").
std::string SlashPath();
// The name of the practice: fields 151-154 joined and right-trimmed.
std::string FirmName();
// A file that may have a copy on the RAM drive named by VORNARAM: that drive's root + the name
// found there; otherwise WorkDir + name for which 59 or 53, TableDir + name for any other value.
std::string RamDirFile(int16_t which, std::string_view name);
