// The installer's DOS service set: files counted and listed by pattern, attributes read, drives
// tested, the last-error word they answer through, the display-type test and the exit code the
// program ends with.
//
// Every service clears the last-error word when it starts and sets it to a run-time error number
// when it fails (53 file not found or no more files, 76 path not found, 75 access denied, 70
// write-protected, 71 drive not ready, 68 unknown unit, 72 unknown medium, 57 other device errors
// ...). While a service runs, disk and device errors are captured by the critical-error module
// (library/machine/ZHCRITER.h): nothing ever prompts, and the last-error word is that module's
// error code, so the word also tells what a CopyFileBuffered (library/ZHFILCPY.h) recorded.
// Services never stop the program; names handed to DOS are at most 64 characters, and a longer or
// empty one fails at once with 76.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

inline constexpr size_t kLongestDosName = 64;

// The number of files matching pattern, read-only, hidden and system files included (not
// directories); 0 when none, and a pattern that matches nothing leaves the last-error word clear.
int16_t FileCount(std::string_view pattern);
// The attribute byte of a file (0 to 255), or -1 with the error recorded (53 for a missing file).
int16_t GetFileAttr(std::string_view fileName);
// The names of the files FileCount counts, each blank-padded to 12 characters, written into
// consecutive entries of names from the first; matches beyond the entries names holds are left
// out.
void ReadFileNames(std::string_view pattern, std::vector<std::string>& names);
// -1 when the current directory of the drive (a letter in either case; empty = the current
// drive) can be read, else 0 with the error recorded (71 for a diskette drive without diskette).
int16_t DriveReady(std::string_view drive);
// -1 when a file can be created in the drive's current directory, else 0 with the error recorded
// (70 write-protected; a current directory that is missing is recorded as an invalid drive). The
// probe file LIKE-WOW.MAN is deleted at once; one that was there before is opened for appending
// and kept as it was.
int16_t DriveWritable(std::string_view drive);
inline constexpr const char* kWriteProbeName = "LIKE-WOW.MAN";

// CopyFileBuffered (library/ZHFILCPY.h) through a buffer of bufferSize bytes, 4096 for the
// product's files and 2048 for batch files; the destination is replaced, a failure is left in the
// last-error word. Returns the copy's stage (1 the source was not opened, 2 it was).
inline constexpr size_t kProductCopyBuffer = 4096;
inline constexpr size_t kBatchCopyBuffer = 2048;
int16_t CopyThroughBuffer(std::string_view source, std::string_view destination,
                          size_t bufferSize = kProductCopyBuffer);

// Opens a file on the lowest free file number (number receives it): 0, 67 when every number is
// in use, or the open's run-time error number. Not a service: nothing is captured or recorded.
int OpenOnFreeNumber(std::string_view name, int mode, dos::Access access, int& number);

// The last-error word: the test (-1 when set, else 0), reading and writing it.
int16_t DosErrorPending();
int16_t DosLastError();
void SetDosLastError(int16_t error);

// 1 monochrome (no colour adapter, or video mode 7), 2 colour adapter in a black-and-white mode
// (0 or 2), 3 colour.
int16_t InstallDisplayType();

// Stores the exit code (0 to 255) and hooks the program's end: from then on the program ends with
// the stored code whatever code its end gives.
void SetExitCode(int16_t code);
// The program's end (DOS terminate): with the stored code once SetExitCode was called, else with
// code.
[[noreturn]] void DosTerminate(int code);
