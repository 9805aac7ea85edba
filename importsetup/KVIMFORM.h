// The import format screen ("FORMAT"): the grid of field positions of the current import kind,
// the reading and writing of the kind's slot in a format file, the transfer between the grid and
// the format record, and the data-type checks of an existing format.
//
// The grid has one row per shown field slot and six cells per row: cell (r - 1) x 6 + k is column
// k of row r: 1 Select, 2 current-year Beg (or Position), 3 current-year End, 4 prior-year Beg (or
// Position), 5 prior-year End, 6 Field Length. Cells that do not apply have type "X" (hidden).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/ZHUIFSCN.h"

inline constexpr const char* kFormatScreen = "FORMAT";
inline constexpr int kGridColumns = 6;

enum GridColumn : int {
  kColSelect = 1,
  kColCurrentBeg = 2,
  kColCurrentEnd = 3,
  kColPriorBeg = 4,
  kColPriorEnd = 5,
  kColLength = 6,
};

// The grid of the current showing.
struct FormatGrid {
  bool fixed = true;              // fixed columns; false: comma delimited
  int rows = 0;                   // shown slots
  int16_t top = 4;                // the form's first screen row
  std::vector<int> slot;          // slot[r]: the field slot shown in row r (1-based rows)
  std::vector<int> maxLength;     // maxLength[r]
  std::vector<std::string> name;  // name[r]: the field name of row r
  std::string excluded;           // the slots not shown, " 5, 7, "
};
const FormatGrid& Grid();

// Row (1-based) and column (1-6) of a grid cell, and the cell of a row and column.
inline int GridRowOf(int cell) {
  return (cell - 1) / kGridColumns + 1;
}
inline int GridColumnOf(int cell) {
  return (cell - 1) % kGridColumns + 1;
}
inline int GridCell(int row, int column) {
  return (row - 1) * kGridColumns + column;
}
inline bool IsBegColumn(int column) {
  return column == kColCurrentBeg || column == kColPriorBeg;
}
inline bool IsEndColumn(int column) {
  return column == kColCurrentEnd || column == kColPriorEnd;
}
// The grid row that shows a field slot; 0 when it is not shown.
int RowOfSlot(int slot);

// A cell's number and the text the grid shows for a number (right-justified in the width).
int CellNumber(const FormTexts& values, int cell);
std::string CellText(int value, int width);

// First call (fileNo 0): opens the format file (mode as OpenCloseSetupFile) and reads the kind's
// slot into the format record, the file staying open. Second call: with mode 2 writes the slot
// (after padding slots for the earlier slots the file lacks), then closes; with mode 1 only
// closes. 0 or the run-time error number.
int16_t ReadWriteFormat(int16_t& fileNo, const std::string& name, char kind, int16_t mode);

// "G" copies the select flags and position cells of the format record into the grid, "P" the
// grid back into the record; slots on the excluded list (" 5, 7, ") keep theirs.
void FormatGridTransfer(char direction, FormTexts& values, const FormTexts& types,
                        const std::string& excluded);

// The record's data type from the options' data-type radios and its import code from the kind.
void SetFormatType();
// For an existing format: 0, or -1 when the user does not take a format of the other data type;
// fix becomes 1 when the slot is to be treated as new.
int16_t CheckFormatType(int16_t& fix);

// Shows the format screen: 27 back to the options screen, 63 import.
int16_t FormatScreen();
