// The file viewer: the view file build, the paging key loop and printing from the viewer.
#include "library/ZHUIVIEW.h"

#include <algorithm>
#include <vector>

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHPRSETP.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIEDIT.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

// Copies a text report into a random-access file of equal-length records and pages through that
// copy, so that any line can be fetched by its number. ViewFile drives the run: BuildViewFile
// writes the records, KeyLoop reads keys, Act turns a key into a move, and DrawPage paints the
// lines held in the Viewer. The moves fetch lines through ReadRecord, which leaves a failure in
// the viewer's status, and KeyLoop ends once that is set. ViewFile closes whatever was opened,
// also after a failed build.
constexpr ErrorModule kModule{"ZHUIVIEW"};

constexpr int kScreenWidth = 80;
constexpr int kLengthBytes = 2;
constexpr int kPageColour = 1;
constexpr int kKeyFieldColour = 4;
constexpr int kPrintWindowColour = 4;
constexpr int kPrintTextColour = 7;
constexpr char kFormFeed = '\f';
constexpr int16_t kCodeF7 = kCodeF1 + 6;

// Once a page is loaded, lines holds exactly visible entries and bottom equals top + visible - 1.
// bottom may lie beyond last, since rows after the end marker are filled with blanks, so it must
// not be taken for the number of an existing record.
struct Viewer {
  int16_t viewFileNo = 0;
  int32_t last = 0;    // the last record: the end marker
  int32_t top = 0;     // record on the first line
  int32_t bottom = 0;  // record on the last line
  int visible = 0;     // ScreenRows() - 3
  int width = 80;
  int left = 1;  // first column shown
  std::vector<std::string> lines;
  int status = 0;
};

std::string PageRule() {
  return std::string(36, '-') + " (Page) " + std::string(36, '-');
}

void RegisterViewKeys(int width) {
  DefineHotKey(CharacterKey('\x1b'), kCodeEsc, "Esc=Cancel");
  DefineHotKey(ExtendedKey(kCodeHome), kCodeHome, "Home");
  DefineHotKey(ExtendedKey(kCodeEnd), kCodeEnd, "End");
  DefineHotKey(ExtendedKey(kCodePgUp), kCodePgUp, "PgUp");
  DefineHotKey(ExtendedKey(kCodePgDn), kCodePgDn, "PgDn");
  DefineHotKey(ExtendedKey(kCodeUp), kCodeUp, "\x18\x19");
  DefineHotKey(ExtendedKey(kCodeDown), kCodeDown, "");
  if (width > kScreenWidth) {
    DefineHotKey(ExtendedKey(kCodeLeft), kCodeLeft, "\x1b\x1a");
    DefineHotKey(ExtendedKey(kCodeRight), kCodeRight, "");
  }
  DefineHotKey(ExtendedKey(kCodeF7), kCodeF7, "Print");
}

// ---- Records -----------------------------------------------------------------------------------
std::string LengthBytes(int length) {
  return {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF)};
}

std::string MarkerRecord(int width) {
  std::string text(kViewEndMarker);
  // The stored length leaves out the padding, so the marker reads back as its 21 characters. With
  // width 10 both the length and the text are cut to 10.
  int length = std::min(static_cast<int>(text.size()), width);
  text.resize(static_cast<size_t>(width), ' ');
  return LengthBytes(length) + text;
}

// Record n of the view file into text; false (with the viewer's status set) when it fails.
bool ReadRecord(Viewer& v, int32_t n, std::string& text, ErrorTrap& trap) {
  std::string record;
  int err = trap.Trap(dos::GetRecord(v.viewFileNo, n, record));
  if (err != 0) {
    v.status = err;
    return false;
  }
  text = ViewRecordText(record);
  return true;
}

// The lines from record `first` on; records after the end marker are blank.
bool Fill(Viewer& v, int32_t first, ErrorTrap& trap) {
  // The page is read into a local vector and moved into the viewer only when no read failed, so a
  // failure leaves lines, top and bottom as they were.
  std::vector<std::string> lines(static_cast<size_t>(v.visible));
  for (int i = 0; i < v.visible; ++i) {
    int32_t n = first + i;
    // With 30 records and 22 visible lines, a page from 23 reads records 23 to 30 and leaves the
    // other 14 lines blank.
    if (n >= 1 && n <= v.last && !ReadRecord(v, n, lines[static_cast<size_t>(i)], trap))
      return false;
  }
  v.lines = std::move(lines);
  v.top = first;
  v.bottom = first + v.visible - 1;
  return true;
}

void DrawPage(const Viewer& v) {
  for (int i = 0; i < v.visible; ++i) {
    const std::string& text = v.lines[static_cast<size_t>(i)];
    std::string shown;
    // A leading form feed shows the page rule whatever the first column shown; the rest of that
    // line is not drawn.
    if (!text.empty() && text[0] == kFormFeed)
      shown = PageRule();
    else if (static_cast<int>(text.size()) >= v.left)
      shown = text.substr(static_cast<size_t>(v.left - 1), kScreenWidth);
    // Row 1 holds the title bar, so the page starts on row 2. A line ending left of the first
    // column shown stays empty, which also keeps substr within its range.
    PutField(2 + i, 1, kScreenWidth, kPageColour, kFieldWrite, "", shown);
  }
}

// ---- Actions -----------------------------------------------------------------------------------
// Each returns false when the move is not possible (the caller beeps).
bool FirstPage(Viewer& v, ErrorTrap& trap) {
  Fill(v, 1, trap);
  return true;
}

bool LastPage(Viewer& v, ErrorTrap& trap) {
  // The end marker lands on the bottom line: with 30 records and 22 lines the page starts at 9. A
  // shorter report starts at 1.
  Fill(v, v.last <= v.visible ? 1 : v.last - v.visible + 1, trap);
  return true;
}

bool LineUp(Viewer& v, ErrorTrap& trap) {
  if (v.top <= 1) return false;
  std::string text;
  // A failed read returns true so that no beep sounds; the status set by ReadRecord then stops the
  // redraw and ends the key loop.
  if (!ReadRecord(v, v.top - 1, text, trap)) return true;
  v.lines.pop_back();
  v.lines.insert(v.lines.begin(), text);
  --v.top;
  --v.bottom;
  return true;
}

bool LineDown(Viewer& v, ErrorTrap& trap) {
  if (v.bottom >= v.last) return false;
  std::string text;
  if (!ReadRecord(v, v.bottom + 1, text, trap)) return true;
  v.lines.erase(v.lines.begin());
  v.lines.push_back(text);
  ++v.top;
  ++v.bottom;
  return true;
}

bool PageUp(Viewer& v, ErrorTrap& trap) {
  if (v.top <= 1) return false;
  Fill(v, v.top <= v.visible ? 1 : v.top - v.visible, trap);
  return true;
}

bool PageDown(Viewer& v, ErrorTrap& trap) {
  if (v.bottom >= v.last) return false;
  Fill(v, v.bottom + 1, trap);
  return true;
}

// Sideways the lines move a screen width at a time: Right to the next 80 columns, the last part
// ending at the report's width; Left to the 80 columns before, the first part starting at 1. A
// report of up to 160 columns thus has two parts, its first 80 columns and its last 80.
bool ShowRightPart(Viewer& v) {
  // For width 200 the last start is 121, so Right goes 1, 81, 121. For width 132 it goes from 1
  // straight to 53, and the two parts overlap.
  int last = v.width - kScreenWidth + 1;
  if (v.left >= last) return false;
  v.left = std::min(v.left + kScreenWidth, last);
  return true;
}

bool ShowLeftPart(Viewer& v) {
  if (v.left == 1) return false;
  // From 121 Left goes to 41 and then to 1, so the stops can differ from those on the way right.
  v.left = std::max(v.left - kScreenWidth, 1);
  return true;
}

// Up to 80 columns give 10. Only a width of exactly 96 with a paper width other than "W" gives 12;
// other widths above 80 give 15.
int PrintPitch(int width) {
  if (width <= kScreenWidth) return 10;
  return width == 96 && GetSysCtl(SysField::PaperWidth) != "W" ? 12 : 15;
}

// F7: every report line (not the end marker) to the default printer. Print errors are the
// printing's own; they do not end the viewer.
void PrintReport(Viewer& v) {
  int16_t win = 0;
  WindowOp(win, kPrintWindowColour, 9, 11, 25, 55, "");
  PutField(10, 26, 29, kPrintTextColour, kFieldBlink, "", "       PRINTING REPORT");
  std::string device;
  int16_t pitch = static_cast<int16_t>(PrintPitch(v.width));
  // A device that failed to open is tried again, and reported, by the first line; a printer that
  // was refused (already reported) names no device, and nothing is printed.
  int opened = SetPrinter("D", pitch, 6, device, kPrinterOpen);
  int status =
      opened == kPrintCancelled || (opened != 0 && PrintDevice().deviceName.empty()) ? -1 : 0;
  for (int32_t n = 1; n < v.last && status == 0; ++n) {
    std::string record;
    status = dos::GetRecord(v.viewFileNo, n, record);
    if (status == 0) status = PrintLine(RTrimAll(ViewRecordText(record)), kPrintLine);
  }
  SetPrinter("D", 10, 6, device, kPrinterClose);
  // With win holding an open slot, this second call closes the window and brings back the page
  // under it, so Act need not redraw after printing.
  WindowOp(win, 0, 0, 0, 0, 0, "");
}

// One key of the loop; false on Esc.
bool Act(Viewer& v, int16_t key, ErrorTrap& trap) {
  bool moved = true;
  switch (key) {
    case kCodeEsc:
      return false;
    case kCodeHome:
      moved = FirstPage(v, trap);
      break;
    case kCodeEnd:
      moved = LastPage(v, trap);
      break;
    case kCodeUp:
      moved = LineUp(v, trap);
      break;
    case kCodeDown:
      moved = LineDown(v, trap);
      break;
    case kCodePgUp:
      moved = PageUp(v, trap);
      break;
    case kCodePgDn:
      moved = PageDown(v, trap);
      break;
    case kCodeRight:
      if (v.width <= kScreenWidth) return true;
      moved = ShowRightPart(v);
      break;
    case kCodeLeft:
      if (v.width <= kScreenWidth) return true;
      moved = ShowLeftPart(v);
      break;
    case kCodeF7:
      PrintReport(v);
      return true;
    default:
      return true;
  }
  if (!moved)
    ViewBeep();
  else if (v.status == 0)
    DrawPage(v);
  return true;
}

void KeyLoop(Viewer& v, ErrorTrap& trap) {
  ShowKeyLabels();
  // Bottom 0 makes PageDown load the page starting at record 1; its check against last passes
  // because a built file holds at least the end marker.
  v.bottom = 0;
  PageDown(v, trap);
  if (v.status == 0) DrawPage(v);
  while (v.status == 0) {
    int16_t key = 0;
    InputField(ScreenRows(), 79, 1, kKeyFieldColour, kFieldInvisible, "", key);
    if (!Act(v, key, trap)) break;
  }
}

void CloseTableFile(int16_t& number, int action) {
  // Number 0 means the file was never opened, as when BuildViewFile failed before reaching it.
  if (number == 0) return;
  std::string name;
  int16_t mode = 0, recordLength = 0;
  OpenCloseDOSFile(action, number, name, mode, recordLength, 0);
}

}  // namespace

std::string ViewRecord(std::string_view line, int width) {
  // Longer lines are cut and shorter ones padded, so the stored length is the width itself. The
  // width must not be negative, since the cast would turn it into a huge size.
  std::string text(line.substr(0, static_cast<size_t>(width)));
  text.resize(static_cast<size_t>(width), ' ');
  return LengthBytes(width) + text;
}

std::string ViewRecordText(std::string_view record) {
  if (record.size() < kLengthBytes) return {};
  // The bytes go through unsigned char because a plain char may be signed: 0x84 must count as 132,
  // not as a negative number.
  size_t length = static_cast<unsigned char>(record[0]) |
                  static_cast<size_t>(static_cast<unsigned char>(record[1])) << 8;
  return std::string(record.substr(kLengthBytes, length));
}

int16_t ReportWidth(const std::string& file) {
  int16_t fileNo = 0, mode = dos::kModeInput, recordLength = 0;
  std::string name = file;
  if (OpenCloseDOSFile(kDosFileOpen, fileNo, name, mode, recordLength, kDosFileMustExist) != 0)
    return 0;
  size_t widest = 0;
  std::string line;
  while (!dos::AtEnd(fileNo) && dos::ReadLine(fileNo, line) == 0)
    widest = std::max(widest, line.size());
  CloseTableFile(fileNo, kDosFileClose);
  return static_cast<int16_t>(std::min<size_t>(widest, kViewMaxWidth));
}

void ViewBeep() {
  // A held-down arrow key would otherwise beep again for each repeat still waiting in the buffer.
  con::FlushKeyboard();
  con::Beep();
}

// Neither file is closed here, on success or on failure; the caller must close what the two
// numbers name.
int16_t BuildViewFile(const std::string& file, const std::string& viewFile, int16_t width,
                      int16_t& textFileNo, int16_t& viewFileNo, int32_t& lineCount) {
  lineCount = 0;
  std::string textName = file;
  int16_t mode = dos::kModeInput, recordLength = 0;
  int err = kModule.Trap(
      OpenCloseDOSFile(kDosFileOpen, textFileNo, textName, mode, recordLength, kDosFileMustExist));
  if (err != 0) {
    MessageBox("Cannot Open View File, ERR = " + NumTextBare(err));
    return static_cast<int16_t>(err);
  }
  std::string viewName = viewFile;
  mode = dos::kModeRandom;
  recordLength = static_cast<int16_t>(width + kLengthBytes);
  err = kModule.Trap(OpenCloseDOSFile(kDosFileOpen, viewFileNo, viewName, mode, recordLength, 0));
  // Records count from 1, and lineCount is the next one to write. Three lines go to records 1 to
  // 3, the marker to 4, and the count comes back as 5.
  lineCount = 1;
  std::string line;
  while (err == 0 && !dos::AtEnd(textFileNo)) {
    err = kModule.Trap(dos::ReadLine(textFileNo, line));
    if (err == 0)
      err = kModule.Trap(dos::PutRecord(viewFileNo, lineCount, ViewRecord(line, width)));
    if (err == 0) ++lineCount;
  }
  if (err == 0) err = kModule.Trap(dos::PutRecord(viewFileNo, lineCount, MarkerRecord(width)));
  if (err == 0) {
    ++lineCount;
  } else if (err == dos::kDiskFull) {
    MessageBox("Insufficient disk space to view complete file.");
  } else {
    MessageBox("ZHUIVIEW: Error creating viewfile:|" + viewFile + ", ERR = " + NumTextBare(err));
  }
  return static_cast<int16_t>(err);
}

void ViewFile(std::string& file, std::string& viewFile, int16_t& width, int16_t& mode,
              std::string& title) {
  ErrorTrap trap(kModule, "(ViewFile)");
  HotKeyTable saved;
  SaveHotKeys(saved, 1);
  if (width > kViewMaxWidth) width = kViewMaxWidth;
  if (width < 1) width = 1;
  bool keep = mode == kViewKeep || mode == 2;
  RegisterViewKeys(width);
  ShowMessage("Loading View File");
  Viewer v;
  v.width = width;
  v.visible = ScreenRows() - 3;
  int16_t textFileNo = 0;
  int32_t lineCount = 0;
  v.status = BuildViewFile(file, viewFile, width, textFileNo, v.viewFileNo, lineCount);
  // Undoes the extra one in the count: 5 gives 4, the marker's record.
  v.last = lineCount - 1;
  int16_t win = 0;
  WindowOp(win, kPageColour, 1, ScreenRows(), 1, kScreenWidth, "");
  DrawTitleBar(title);
  // A failed build skips only the key loop; the clean-up below runs either way.
  if (v.status == 0) KeyLoop(v, trap);
  CloseTableFile(textFileNo, kDosFileClose);
  WindowOp(win, 0, 0, 0, 0, 0, "");
  RestoreHotKeys(saved);
  CloseTableFile(v.viewFileNo, keep ? kDosFileClose : kDosFileCloseDelete);
}
