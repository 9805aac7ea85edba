// The engine's text input, text tables, text output and paged output.
#include "importer/TextFiles.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "importer/ExceptionsListing.h"
#include "importer/FieldText.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr std::size_t kReadAhead = 4096;
constexpr char kCtrlZ = '\x1A';
constexpr char kFormFeed = '\f';

// Whether the byte at a position is in the bytes read ahead.
bool InReadAhead(const TextInput& in, long pos) {
  return pos >= in.bufferStart && pos - in.bufferStart < static_cast<long>(in.readBuffer.size());
}

// The bytes read ahead from a position on (read when the position is not in the buffer): 1 some,
// 0 at the end of the file, -1 on a read error.
int BytesAhead(TextInput& in, long pos, std::string_view& ahead) {
  if (!InReadAhead(in, pos)) {
    in.readBuffer.assign(kReadAhead, '\0');
    std::size_t got = 0;
    if (dos::GetBytes(in.fileNo, pos + 1, in.readBuffer.data(), kReadAhead, &got) != 0) {
      in.readBuffer.clear();
      return -1;
    }
    in.readBuffer.resize(got);
    in.bufferStart = pos;
    if (got == 0) return 0;
  }
  ahead = std::string_view(in.readBuffer).substr(static_cast<std::size_t>(pos - in.bufferStart));
  return 1;
}

// The byte at a position: 1, 0 at the end of the file, -1 on a read error.
int RawByte(TextInput& in, long pos, char& c) {
  if (InReadAhead(in, pos)) {  // taken where it stands
    c = in.readBuffer[static_cast<std::size_t>(pos - in.bufferStart)];
    return 1;
  }
  std::string_view ahead;
  int got = BytesAhead(in, pos, ahead);
  if (got == 1) c = ahead.front();
  return got;
}

// Takes the plain bytes read ahead into text, up to limit characters in all: those a line takes
// as they stand, all but CR, LF, Ctrl-Z and the delimiter.
void TakePlainBytes(TextInput& in, std::string& text, std::size_t limit) {
  std::string_view ahead;
  if (text.size() >= limit || BytesAhead(in, in.position, ahead) != 1) return;
  std::size_t room = std::min(ahead.size(), limit - text.size());
  std::size_t count = PlainBytesBefore(ahead.substr(0, room), '\r', '\n', kCtrlZ, in.delimiter);
  text.append(ahead.data(), count);
  in.position += static_cast<long>(count);
}

// The next character as a DOS text-mode stream gives it (CR LF as LF, Ctrl-Z the end), without
// taking it; width receives the bytes it takes.
int PeekChar(TextInput& in, char& c, long& width) {
  int got = RawByte(in, in.position, c);
  if (got <= 0) return got;
  width = 1;
  if (c == kCtrlZ) return 0;
  if (c == '\r') {
    char next = 0;
    int more = RawByte(in, in.position + 1, next);
    if (more < 0) return -1;
    if (more == 1 && next == '\n') {
      c = '\n';
      width = 2;
    }
  }
  return 1;
}

// Reads one piece of text by the delimiter mode: 1 something or nothing was read up to a
// delimiter or the limit, 0 the end of the file came first, -1 a read error.
int ReadPiece(TextInput& in, std::string& text) {
  char c = 0;
  long width = 0;
  if (in.delimiter == '\n') {
    for (;;) {
      int got = PeekChar(in, c, width);
      if (got <= 0) return got;
      if (c != '\n' && c != kFormFeed && c != '\r') break;
      if (c == '\n') ++in.lineFeeds;
      in.position += width;
    }
  }
  in.lineNumber = in.lineFeeds + 1;
  std::size_t limit =
      in.wholeLines
          ? std::string::npos
          : static_cast<std::size_t>(std::max(0, in.recordLength - (in.delimiter == 0 ? 1 : 2)));
  while (text.size() < limit) {
    TakePlainBytes(in, text, limit);
    if (text.size() >= limit) break;
    int got = PeekChar(in, c, width);
    if (got <= 0) return got;
    if (in.delimiter == 0) {
      in.position += width;
      if (c == '\n') {
        ++in.lineFeeds;
        return 1;
      }
      text += c;
      continue;
    }
    if (c == in.delimiter) return 1;
    in.position += width;
    text += c;
  }
  return 1;
}

// The record buffer holds the current line too, as far as it goes.
void SetRecordToLine(TextInput& in) {
  in.AllocateRecord();
  std::size_t count = std::min(in.line.size(), in.record.size());
  in.record.replace(0, count, in.line, 0, count);
}

void SetLine(TextInput& in, const std::string& text) {
  in.line = text;
  SetRecordToLine(in);
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> values;
  std::string value;
  for (char c : text) {
    if (c == ',') {
      values.push_back(value);
      value.clear();
    } else {
      value += c;
    }
  }
  values.push_back(value);
  return values;
}

}  // namespace

// ---- TextInput ----------------------------------------------------------------------------------

TextInput::TextInput() = default;

TextInput::TextInput(const std::string& fileName, const std::string& message, int reportMode,
                     char lineDelimiter) {
  delimiter = lineDelimiter;
  OpenTextInput(*this, fileName, message, reportMode);
}

TextInput::~TextInput() {
  CloseTextInput(*this);
}

int OpenTextInput(TextInput& input, const std::string& fileName, const std::string& message,
                  int reportMode) {
  CloseTextInput(input);
  input.name = fileName;
  input.position = input.lineStart = input.bufferStart = 0;
  input.lineNumber = input.lineFeeds = 0;
  input.readBuffer.clear();
  input.endNoted = false;
  int fileNo = dos::FreeFile();
  int err = fileNo == 0 ? dos::kTooManyFiles
                        : dos::Open(fileNo, fileName, dos::kModeBinary, dos::Access::kRead);
  if (err == 0) {
    input.fileNo = fileNo;
    input.status = 0;
    return 0;
  }
  input.status = -1;
  if (reportMode == kReportNothing) return input.status;
  std::string text =
      message.empty() ? "Error: Unable to open file - " + fileName + "|Program Aborted" : message;
  if (reportMode != kReportListingOnly) ChoiceBox(text);
  if (reportMode != kReportBoxOnly) input.status = ListingBoxText(TheListing(), text);
  return input.status;
}

namespace {

// The next line into the input's line: 0, or 1 and -1 as ReadLine, the line left as it was.
int TakeLine(TextInput& input) {
  if (input.endNoted) return 1;
  if (input.fileNo == 0) return -1;
  for (;;) {
    input.lineStart = input.position;
    std::string& text = input.pending;
    text.clear();
    int got = ReadPiece(input, text);
    if (got < 0) return -1;
    if (got == 0) {
      if (text.empty()) return 1;
      input.endNoted = true;
    }
    if (text.rfind("//", 0) == 0) {
      if (input.endNoted) return 1;
      continue;
    }
    std::size_t formFeed = text.find(kFormFeed);
    if (formFeed != std::string::npos) text.resize(formFeed);
    con::ToCp437(text, input.codePage, input.line);
    SetRecordToLine(input);
    return 0;
  }
}

}  // namespace

int ReadLine(TextInput& input) {
  int got = TakeLine(input);
  if (got != 0) SetLine(input, "");
  return got;
}

void SeekTextInput(TextInput& input, long bytePosition) {
  input.position = bytePosition;
  input.endNoted = false;
  if (bytePosition == 0) input.lineNumber = input.lineFeeds = 0;
}

void CloseTextInput(TextInput& input) {
  if (input.fileNo == 0) return;
  dos::Close(input.fileNo);
  input.fileNo = 0;
  if (input.deleteOnClose) dos::DeleteFile(input.name);
}

// ---- TextTable ----------------------------------------------------------------------------------

TextTable::TextTable() = default;

int LoadTableHeader(TextTable& table) {
  int got = ReadLine(table);
  if (got != 0) return table.status = got;
  std::string widthsLine = table.line;
  widthsLine.erase(std::remove(widthsLine.begin(), widthsLine.end(), '#'), widthsLine.end());
  table.widths.clear();
  for (const std::string& value : SplitCommas(widthsLine)) {
    if (static_cast<int>(table.widths.size()) == kMaxTableColumns) break;
    table.widths.push_back(std::max(0, std::atoi(value.c_str())));
  }
  table.columnCount = static_cast<int>(table.widths.size());
  got = ReadLine(table);
  if (got != 0) return table.status = got;
  std::vector<std::string> values = SplitCommas(table.line);
  table.rowCount = std::max(0, std::atoi(values[0].c_str()));
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i].find('I') != std::string::npos) table.mode = 'I';
  table.cells.assign(kMaxTableColumns, {});
  for (int column = 0; column < table.columnCount; ++column)
    table.cells[static_cast<std::size_t>(column)].resize(static_cast<std::size_t>(table.rowCount));
  table.rowPositions.assign(static_cast<std::size_t>(table.rowCount), 0);
  table.allocatedRows = table.rowCount;
  table.rowsLoaded = 0;
  return table.status;
}

namespace {

// The cells of the current line, cut one after the other by the column widths.
std::vector<std::string> CutRow(TextTable& table) {
  std::vector<std::string> row;
  int offset = 0;
  for (int column = 0; column < table.columnCount; ++column) {
    int width = table.widths[static_cast<std::size_t>(column)];
    std::string cell;
    GetRecordField(table, cell, width, offset, &table.line, static_cast<int>(table.line.size()));
    row.push_back(cell);
    offset += width;
  }
  return row;
}

}  // namespace

int LoadTableRows(TextTable& table) {
  int limit = std::min(table.rowCount, table.allocatedRows);
  while (table.rowsLoaded < limit && table.status == 0) {
    int got = ReadLine(table);
    if (got != 0) {
      table.status = got;
      break;
    }
    std::vector<std::string> row = CutRow(table);
    if (row.empty() || row[0].empty()) break;
    auto index = static_cast<std::size_t>(table.rowsLoaded);
    if (table.mode == 'I') {
      table.rowPositions[index] = table.lineStart;
    } else {
      for (std::size_t column = 0; column < row.size(); ++column)
        table.cells[column][index] = row[column];
    }
    ++table.rowsLoaded;
  }
  if (table.status == 1) table.status = 0;
  if (table.mode == 'I')
    SeekTextInput(table, 0);
  else
    CloseTextInput(table);
  return table.status;
}

std::string TableCell(TextTable& table, int row, int column) {
  if (column < 0 || column >= kMaxTableColumns || column >= table.columnCount) return "";
  if (row < 0 || row >= table.rowsLoaded) return "";
  if (table.mode != 'I') return table.cells[static_cast<std::size_t>(column)][row];
  SeekTextInput(table, table.rowPositions[static_cast<std::size_t>(row)]);
  if (ReadLine(table) != 0) return "";
  return CutRow(table)[static_cast<std::size_t>(column)];
}

// ---- TextOutput and PagedOutput -----------------------------------------------------------------

TextOutput::TextOutput() = default;

TextOutput::~TextOutput() {
  CloseTextOutput(*this);
}

int OpenTextOutput(TextOutput& output, const std::string& fileName) {
  output.name = fileName;
  output.linesPerPage = 55;
  output.lineWidth = 80;
  output.linesOnPage = 0;
  int fileNo = dos::FreeFile();
  int err = fileNo == 0 ? dos::kTooManyFiles : dos::Open(fileNo, fileName, dos::kModeOutput);
  if (err != 0) {
    con::Print("Error: Cannot open file: " + fileName + "\n");
    return output.status = -1;
  }
  output.fileNo = fileNo;
  return output.status = 0;
}

int WriteOutputLine(TextOutput& output, const std::string& text, const std::string& more) {
  if (output.status != 0) return output.status;
  if (output.fileNo == 0 || dos::WriteLine(output.fileNo, text + more) != 0)
    return output.status = -1;
  ++output.linesOnPage;
  return 0;
}

void CloseTextOutput(TextOutput& output) {
  if (output.fileNo == 0) return;
  dos::Close(output.fileNo);
  output.fileNo = 0;
}

namespace {

// Screen rows a line takes: one per line width, at least one.
int RowsOf(const PagedOutput& output, std::size_t length) {
  int width = std::max(1, output.lineWidth);
  return std::max(1, static_cast<int>((length + width - 1) / width));
}

// The paging prompt; true when the user quit with Q.
bool PagingQuit(PagedOutput& output) {
  con::Key waiting;
  con::TryReadKey(waiting);
  con::Print(std::string("      --  P A G I N G  --  ") + "Q" +
             " to quit program - press any other key to continue" + "\n");
  con::Key key = con::ReadKey();
  if (key.ch != 'Q' && key.ch != 'q') return false;
  if (output.fileMode) WriteOutputLine(output, "Program aborted on user request");
  con::Print("Program aborted on user request\n\n");
  return true;
}

}  // namespace

int EmitLines(PagedOutput& output, const std::string& text, const std::string& more) {
  if (output.fileMode && WriteOutputLine(output, text, more) != 0) return -1;
  con::Key key;
  bool waiting = output.screenMode == 0 && con::PeekKey(key);
  if (output.screenMode == 0 && !waiting) return 0;
  if (output.screenMode == 3 || waiting) {
    int rows = RowsOf(output, text.size() + more.size());
    output.rowsShown += rows;
    if (output.rowsShown >= output.screenPageLength) {
      bool quit = PagingQuit(output);
      output.rowsShown = quit ? 0 : rows;
      if (quit) return kUserQuit;
    }
  }
  con::Print(text + more + "\n");
  return 0;
}
