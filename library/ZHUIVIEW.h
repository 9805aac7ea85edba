// The file viewer: a text report shown full screen through a view file of fixed-length records,
// paged, scrolled sideways when wider than the screen, and printed.
//
// View file (ViewRecord records; a random file with records of width + 2 bytes; record n holds
// line n): a 16-bit little-endian length, then the line cut or blank-padded to width characters
// (length = width). After the last line one more record holds "* * End of Report * *" (length
// 21). A report of n lines gives n + 1 records. The view file is the caller's choice of name and
// is deleted when the viewer closes (mode 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The widest report line the viewer keeps; wider lines are cut. Above any line the suite's
// reports hold (an exceptions listing entry quotes at most a 254-character client line).
inline constexpr int16_t kViewMaxWidth = 512;
inline constexpr const char* kViewEndMarker = "* * End of Report * *";

enum ViewMode : int16_t {
  kViewDeleteAfter = 0,  // build the view file and delete it at the end (any other value too)
  kViewKeep = 1,         // build it and leave it (2 is treated as 1)
};

// The view record of a line for a width, and the text of a record.
std::string ViewRecord(std::string_view line, int width);
std::string ViewRecordText(std::string_view record);

// Shows file with title on the title bar. width: 1 to kViewMaxWidth (larger becomes that in the
// caller's variable). Keys: Esc leaves, Home, End, PgUp, PgDn, Up, Down move; Left and Right
// (width above 80) move sideways by 80 columns, the last part ending at the width; F7 prints the
// report, each line whole, on the default printer. The screen under the viewer comes back.
void ViewFile(std::string& file, std::string& viewFile, int16_t& width, int16_t& mode,
              std::string& title);

// The length of the longest line of a text file, at most kViewMaxWidth; 0 when it cannot be read.
int16_t ReportWidth(const std::string& file);

// Copies the text file into the view file; textFileNo and viewFileNo receive the DOS file
// numbers of the shared file table, lineCount the number of records + 1. Returns 0 or the error
// (after its message box).
int16_t BuildViewFile(const std::string& file, const std::string& viewFile, int16_t width,
                      int16_t& textFileNo, int16_t& viewFileNo, int32_t& lineCount);

// Drops the keys typed ahead and beeps: a move that is not possible.
void ViewBeep();
