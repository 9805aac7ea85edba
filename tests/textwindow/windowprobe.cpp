// A small program that shows a text array in the client file text window and drives it as the
// import set-up does, one key per call, so that tests meet the window as a user does: keys from a
// script, the screen read afterwards and the outcome on standard output. Every key the window
// hands back is handed in again on the next call, except two: F5 closes the view and starts the
// window afresh (the clipboard stays), F10 ends the program with its report. Arguments:
//   text=PATH       the lines (one a line of the host file; "\t" in a line stands for nothing,
//                   so that a file can end with empty lines)
//   rows=N width=N frame=0|1 colour=N   the record's Rows, Width, FrameOn and TextColour
//   at=ROW,COL      the cursor before the start (default 3,1)
//   fill            the screen filled with a pattern before the start
//   cursor=L,C      the record's CursorLine and CursorCol before the start (default 1,1)
//   copyrequest     CopyRequest set once, for the call after the first key handed back while a
//                   block is shown
// The report: "keys=" the codes of the keys handed back (character code, or minus the scan code
// of an extended key; the null key of a consumed key is -1), then the record's fields as
// name=value, "lowmemory=1" when any call left LowMemory 1, "labels=N" for the key-label redraws
// the window asked for, and each line as "line N=[text]".
#include <fstream>
#include <string>
#include <vector>

#include "importsetup/KVIMEDIT.h"
#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUISCRN.h"
#include "library/machine/ZHDIRVID.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"WINPROBE"};

int& LabelRedraws() {
  static int count = 0;
  return count;
}

struct Options {
  std::string textPath;
  EditRecord record;
  int row = 3, column = 1;
  bool fill = false;
  bool copyRequest = false;
};

Options ReadOptions(int argc, char** argv) {
  Options o;
  o.record.Rows = 5;
  o.record.Width = 80;
  o.record.FrameOn = 1;
  o.record.TextColour = 0x17;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq), value = eq == std::string::npos ? "" : arg.substr(eq + 1);
    int16_t number = static_cast<int16_t>(StrToLong(value));
    if (name == "text") o.textPath = value;
    if (name == "rows") o.record.Rows = number;
    if (name == "width") o.record.Width = number;
    if (name == "frame") o.record.FrameOn = number;
    if (name == "colour") o.record.TextColour = number;
    if (name == "fill") o.fill = true;
    if (name == "copyrequest") o.copyRequest = true;
    if (name == "cursor") {
      o.record.CursorLine = number;
      o.record.CursorCol = static_cast<int16_t>(StrToLong(value.substr(value.find(',') + 1)));
    }
    if (name == "at") {
      o.row = static_cast<int>(StrToLong(value));
      o.column = static_cast<int>(StrToLong(value.substr(value.find(',') + 1)));
    }
  }
  return o;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line == "\t" ? "" : line);
  return lines;
}

void FillScreen() {
  for (int row = 0; row < con::Rows(); ++row)
    for (int col = 0; col < con::kMaxColumns; ++col)
      con::PutCell(0, row, col,
                   con::Cell{static_cast<uint8_t>('a' + (row + col) % 26),
                             static_cast<uint8_t>(0x20 + (row + col) % 8)});
}

int Code(const std::string& key) {
  if (key.size() >= 2 && key[0] == '\0') return -static_cast<uint8_t>(key[1]);
  return key.empty() ? 0 : static_cast<uint8_t>(key[0]);
}

void Report(const std::string& keys, const EditRecord& r, bool lowMemory,
            const std::vector<std::string>& lines) {
  auto field = [](const char* name, int value) {
    con::Print(std::string(name) + "=" + NumTextBare(value) + "\n");
  };
  con::Print("keys=" + keys + "\n");
  field("Rows", r.Rows);
  field("Width", r.Width);
  field("TabWidth", r.TabWidth);
  field("LeftCol", r.LeftCol);
  field("FirstCol", r.FirstCol);
  field("CursorCol", r.CursorCol);
  field("TopRow", r.TopRow);
  field("FirstLine", r.FirstLine);
  field("CursorLine", r.CursorLine);
  field("BlockStartLine", r.BlockStartLine);
  field("BlockStartCol", r.BlockStartCol);
  field("BlockEndLine", r.BlockEndLine);
  field("BlockEndCol", r.BlockEndCol);
  field("ColumnBlock", r.ColumnBlock);
  field("BlockShown", r.BlockShown);
  field("ClipboardFull", r.ClipboardFull);
  field("UnknownKey", r.UnknownKey);
  field("InsertMode", r.InsertMode);
  field("TextChanged", r.TextChanged);
  field("LastUsedLine", r.LastUsedLine);
  field("lowmemory", lowMemory ? 1 : 0);
  field("labels", LabelRedraws());
  for (size_t i = 0; i < lines.size(); ++i)
    con::Print("line " + NumTextBare(static_cast<long>(i + 1)) + "=[" + lines[i] + "]\n");
}

}  // namespace

// The client file view's key-label redraw: a line of its own on the last row.
int16_t ShowFormatKeys(int16_t mode, std::vector<std::string>&, std::string&) {
  if (mode == 6) {
    ++LabelRedraws();
    direct::PrintAt(" F1=Help  F9=Format File", con::Rows(), 1, 0x70);
  }
  return 0;
}

int main(int argc, char** argv) {
  StartSuiteProgram("WINPROBE");
  StartProgramTrace(kModule);
  InitScreen();
  con::SetVideoMode(3);
  Options o = ReadOptions(argc, argv);
  if (o.fill) FillScreen();
  std::vector<std::string> lines = ReadLines(o.textPath);
  EditRecord& r = o.record;
  std::string key, keys;
  int16_t action = kEditStart;
  bool lowMemory = false;
  for (;;) {
    if (action == kEditStart) con::SetCursorPosition(0, o.row - 1, o.column - 1);
    EditWindow(lines, key, action, r);
    lowMemory = lowMemory || r.LowMemory == 1;
    if (key.empty()) {
      con::Idle();
      continue;
    }
    if (Code(key) == -con::kScanF10) break;
    keys += (keys.empty() ? "" : ",") + NumTextBare(Code(key));
    if (o.copyRequest && r.BlockShown) {
      r.CopyRequest = -1;
      o.copyRequest = false;
    }
    if (Code(key) == -(con::kScanF1 + 4)) {
      key.clear();
      action = kEditStart;
    }
  }
  Report(keys, r, lowMemory, lines);
  return 0;
}
