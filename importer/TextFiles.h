// The engine's plain-file classes: a text file read line by line, a small table of fixed-width
// columns read from a text file, and a text report written line by line with an optional echo
// to the screen that the user can page through or stop.
#pragma once

#include <string>
#include <vector>

#include "importer/RecordFile.h"
#include "platform/console/codepage.h"

// A text file read line by line. Reads as DOS text mode does: CR LF is a line feed, Ctrl-Z ends
// the file. The record buffer holds the current line.
class TextInput : public RecordFile {
 public:
  TextInput();
  // With a name, opens the file (OpenTextInput). delimiter: '\n' line feed (lines of at most
  // record length - 2), 0 whole lines of at most record length - 1.
  TextInput(const std::string& fileName, const std::string& message, int reportMode,
            char lineDelimiter = '\n');
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  int fileNo = 0;           // the input stream (a DOS file number), 0 = none
  char delimiter = '\n';    // line delimiter mode
  bool wholeLines = false;  // a line is read whole, however long (else cut by the record length)
  long lineNumber = 0;      // the current line's number in the file, from 1, blank lines counted
  long lineFeeds = 0;       // line feeds read so far
  // The code page of the file's text; a line is returned in code page 437, the suite's own.
  con::TextCodePage codePage = con::TextCodePage::kCp437;
  bool endNoted = false;   // the last line returned ended at the end of the file
  long lineStart = 0;      // byte position at which the last line began
  long position = 0;       // next byte to read
  int deleteOnClose = 0;   // closing also deletes the file
  std::string line;        // the current line (also in the record buffer)
  std::string pending;     // the line being read
  std::string readBuffer;  // bytes read ahead from position bufferStart
  long bufferStart = 0;
};

// Opens the file for reading. Not found: the message (or the standard one) in an OK box unless
// reportMode is -10, and as a listing line unless it is -5; -15 says nothing. The status then
// becomes the result of the listing line (0 when written), or -1 with report mode -5 or -15.
int OpenTextInput(TextInput& input, const std::string& fileName, const std::string& message,
                  int reportMode);
// The next line: 0 a line, 1 end of the file, -1 read error (also: no stream).
int ReadLine(TextInput& input);
// Goes back (or on) to a byte position; the next ReadLine reads from there.
void SeekTextInput(TextInput& input, long bytePosition);
void CloseTextInput(TextInput& input);

// A table of up to 10 columns of fixed widths: two header lines (widths; row count and mode),
// then one row a line.
class TextTable : public TextInput {
 public:
  TextTable();

  char mode = 'R';  // 'R' resident (cells kept), 'I' indexed (row positions kept)
  int rowCount = 0;
  int rowsLoaded = 0;
  int columnCount = 0;
  int allocatedRows = 0;
  std::vector<int> widths;
  std::vector<std::vector<std::string>> cells;  // per column
  std::vector<long> rowPositions;
};

inline constexpr int kMaxTableColumns = 10;

// Reads the two header lines and allocates the column arrays for the announced row count.
int LoadTableHeader(TextTable& table);
// Reads up to rowCount rows (never more than were allocated); an empty column 0 ends the table.
int LoadTableRows(TextTable& table);
// The text of a cell; columns above 9 and rows not loaded give nothing.
std::string TableCell(TextTable& table, int row, int column);

// A text file written line by line (CR LF line ends).
class TextOutput : public RecordFile {
 public:
  TextOutput();
  ~TextOutput();
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  int fileNo = 0;
  int linesPerPage = 55;
  int linesOnPage = 0;
  int lineWidth = 80;
};

// Creates (empties) the file. Failure: "Error: Cannot open file: " + name on standard output,
// status -1.
int OpenTextOutput(TextOutput& output, const std::string& fileName);
// Writes text + more and a line end while the status is 0; a failing write sets it -1.
int WriteOutputLine(TextOutput& output, const std::string& text, const std::string& more = "");
void CloseTextOutput(TextOutput& output);

// A text output that can also show its lines on the screen, pausing every screen page.
class PagedOutput : public TextOutput {
 public:
  PagedOutput() = default;

  int screenMode = 0;  // 0: only while a key is waiting; 3: always, with paging
  int fileMode = 0;    // 1: lines go to the file
  int rowsShown = 0;
  int screenPageLength = 24;
};

inline constexpr int kUserQuit = 81;

// One line to the file (file mode) and, with the screen mode or a waiting key, to the screen:
// 0, kUserQuit when the user pressed Q at the paging prompt, -1 on a write failure.
int EmitLines(PagedOutput& output, const std::string& text, const std::string& more = "");
