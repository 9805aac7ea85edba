// The table of open DOS files shared by the whole program (and handed on with a chain), through
// which files that stay open across procedures are opened, found and closed; and FileMissing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Actions of OpenCloseDOSFile.
enum DosFileAction : int {
  kDosFileOpen = 0,
  kDosFileClose = 1,
  kDosFileCloseDelete = 2,
  kDosFileCloseAll = 3,
  kDosFileLookup = 4,
};
// Option bits of an open.
enum DosFileOption : int {
  kDosFileMustExist = 1,     // a missing file fails with 53
  kDosFileRewind = 2,        // a reused entry is positioned at its start again
  kDosFileAppendBinary = 4,  // a binary file is positioned after its last byte
};
// Mode words: the low byte is the file mode (1 input, 2 output, 4 random, 8 append, 32 binary);
// the high byte access (low half: 1 read, 2 write, 3 both) and sharing (high half, as DOS: 1
// deny all, 2 deny write, 3 deny read, 4 deny none). 41h = shared read, 42h = shared write.
inline constexpr int16_t kDosModeAppend = 8;
inline constexpr int16_t kDosModeBinarySharedRead = 0x4120;

// Opens, closes or looks up a file of the table; returns 0, -1 (lookup: number not in the table)
// or a run-time error number, with fileNumber 0 after a failure.
//   open:   an entry of exactly this name gives back its number, mode and record length (with
//           kDosFileRewind positioned at the start); otherwise the file is opened on a free
//           number (binary, or record length 0: record length -1, the default) and entered.
//           A full table fails with 67 (too many files) and opens nothing.
//   close / close and delete: closes fileNumber, frees its entry (and deletes its file).
//   close all: closes every open file of the program and empties the table.
//   lookup: fileName, mode and recordLength of the entry with fileNumber.
// A failure is kept as the last DOS-file failure (error and name) for the exception screen.
int16_t OpenCloseDOSFile(int action, int16_t& fileNumber, std::string& fileName, int16_t& mode,
                         int16_t& recordLength, int options);

// 1 when no file matches the DOS pattern, 0 otherwise.
int16_t FileMissing(std::string_view pattern);
