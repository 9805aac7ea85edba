// The client file view of the format screen: F9 shows the client file in the text window below the
// format grid, and positions taken from it (columns marked with Shift and the arrows in a
// fixed-column file, a field pointed at with Ctrl+Enter in a comma-delimited one) go into the grid
// row of the highlighted cell. The view is read-only; F9 goes back to the grid and keeps the view
// for the next F9, Esc and F5 close it.
//
// ShowFormatKeys, which the text window calls after its help, is defined here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/ZHUIFSCN.h"

// Modes of ShowFormatKeys.
inline constexpr int16_t kEnterView = 3;
inline constexpr int16_t kLeaveView = 5;
inline constexpr int16_t kViewHelpLine = 6;

inline constexpr const char* kViewNotice =
    "The remaining lines of your file may not be viewed but will be imported.";
inline constexpr int kViewMaxLines = 500;
inline constexpr long kViewMaxBytes = 50000;

// Runs the view for the grid's cell field (in and out: the cell the view ends on). The key that
// ended the view: 27 Esc, 63 F5, 67 F9.
int16_t ViewImportFile(int16_t& field, FormPositions& pos, FormTexts& values, FormTexts& types);

// Reads the client file (the options' path and file) into lines: at most 500 lines and about
// 50000 bytes, then the notice line. The error of the opening, 0 when it opened.
int16_t LoadImportFile(std::vector<std::string>& lines);

// The number (from 1) of the comma-separated field of line that holds column, quotes kept
// together; start and end receive its first and last columns.
int CommaFieldNumber(const std::string& line, int column, int& start, int& end);

// True while the view's window is open (kept or shown); CloseImportView closes it.
bool ImportViewOpen();
void CloseImportView();

// Keeps the "FORMAT" (the grid's window and its shadow on the right) and "EDIT" (the view) areas:
// operation 3 saves the named area, 6 restores it, 7 answers the view's top row in row1.
inline constexpr int16_t kSaveArea = 3;
inline constexpr int16_t kRestoreArea = 6;
inline constexpr int16_t kViewTopRow = 7;
void SwitchWindow(int16_t operation, int16_t& row1, int16_t col1, int16_t row2, int16_t col2,
                  const std::string& name);
