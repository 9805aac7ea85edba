// Soft-font download to an HP-compatible laser printer with its progress window.
#include "library/ZHPRFONT.h"

#include <algorithm>
#include <vector>

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHPRSETP.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHPRFONT"};

constexpr int kWindowColour = 4;
constexpr int kTop = 15;  // below the centred message boxes
constexpr int kLeft = 18;
constexpr int kRight = 62;
// 62 - 18 - 5 = 39 columns: the frame's sides stand in columns 20 and 60, and the bar fills 21 to
// 59 between them.
constexpr int kBarWidth = kRight - kLeft - 5;  // inside the "Progress" frame
constexpr char kBarEmpty = '\xB0';
constexpr char kBarFull = '\xB2';

struct Progress {
  int row = 0;
  long total = 0;  // bytes of every font file found
  long sent = 0;
};

void PutText(int row, int column, int width, std::string_view text) {
  PutField(row, column, width, kWindowColour, kFieldWrite, "", text);
}

// The window: " Esc=Cancel", the progress frame and, with SystemDirSet, the set-up hint.
void OpenProgressWindow(int16_t& win, Progress& progress) {
  bool hint = SystemDirSet() != 0;
  // The hint needs three more rows: the window ends at row 23 with it, with the text on rows 21
  // and 22, and at row 20 without it.
  int bottom = kTop + (hint ? 8 : 5);
  WindowOp(win, kWindowColour, kTop, bottom, kLeft, kRight, "Downloading Fonts");
  PutText(kTop + 1, kLeft + 2, 11, " Esc=Cancel");
  DrawFrame(kTop + 2, kTop + 4, kLeft + 2, kRight - 2, 0, "Progress");
  progress.row = kTop + 3;
  PutText(progress.row, kLeft + 3, kBarWidth, std::string(kBarWidth, kBarEmpty));
  if (hint) {
    PutText(kTop + 6, kLeft + 2, kRight - kLeft - 3, "To change fonts options, choose Fonts");
    PutText(kTop + 7, kLeft + 2, kRight - kLeft - 3,
            std::string(" from the Setup ") + '\xC4' + " Configuration Menu.");
  }
}

void ShowProgress(const Progress& progress) {
  // Whole columns only, rounded down: 20480 of 40960 bytes give 20480 * 39 / 40960 = 19. A total
  // of 0 (no font file found) gives an empty bar instead of a division by zero.
  long filled = progress.total > 0 ? progress.sent * kBarWidth / progress.total : 0;
  filled = std::clamp<long>(filled, 0, kBarWidth);
  // Draws just the filled part from the left; the rest of the row keeps the empty bar that
  // OpenProgressWindow drew.
  PutText(progress.row, kLeft + 3, static_cast<int>(filled),
          std::string(static_cast<size_t>(filled), kBarFull));
}

// A font file that is not found adds nothing here and raises no error; it comes to light when
// SendFontFile tries to open it.
long FontBytes(const std::string& directory) {
  long total = 0;
  for (const char* font : kFontFileNames) {
    std::vector<dos::DirEntry> found;
    if (dos::FindFiles(directory + font, 0, found) == 0 && !found.empty())
      total += found.front().size;
  }
  return total;
}

// Sends one font file in pieces of 1024 bytes.
int SendFontFile(const std::string& path, Progress& progress, ErrorTrap& trap) {
  int16_t number = 0, mode = kDosModeBinarySharedRead, recordLength = 0;
  std::string name = path;
  if (int err = OpenCloseDOSFile(kDosFileOpen, number, name, mode, recordLength, kDosFileMustExist))
    return trap.Trap(err);
  long length = 0;
  int status = trap.Trap(dos::Length(number, length));
  std::string piece;
  // File positions count from 1. A file of 2500 bytes goes out as 1024 bytes from 1, 1024 from
  // 1025 and the last 452 from 2049. A failed length, read or print ends the loop.
  for (long at = 1; status == 0 && at <= length; at += kFontPieceLength) {
    piece.assign(static_cast<size_t>(std::min<long>(kFontPieceLength, length - at + 1)), '\0');
    status = trap.Trap(dos::GetBytes(number, at, piece.data(), piece.size()));
    if (status == 0) status = PrintLine(piece, kPrintExact);
    progress.sent += static_cast<long>(piece.size());
    ShowProgress(progress);
  }
  // Closed after a failure too; the result of the close is ignored so that the first error is the
  // one returned.
  OpenCloseDOSFile(kDosFileClose, number, name, mode, recordLength, 0);
  return status;
}

}  // namespace

std::string FontDirectory() {
  if (GetSysCtl(SysField::InstalledProduct) != "YK") return SystemDir();
  std::string directory = dos::GetEnv("YKP");
  // "C:\FONTS" becomes "C:\FONTS\", while "C:" and an empty value stay as they are, because the
  // font names are appended directly to the result.
  if (!directory.empty() && directory.back() != '\\' && directory.back() != ':') directory += '\\';
  return directory;
}

int16_t DownloadFonts() {
  ErrorTrap trap(kModule, "/DownloadFonts%");
  std::string setup = GetSysCtl(SysField::PrintSetupCode);
  // The length is tested first, so that the second character exists when it is read. This exit
  // comes before the printer or the window is opened and needs no clean-up.
  if (setup.size() < 2 || setup[1] != '1') {
    MessageBox("Font downloading halted.|Selected printer is not HP compatible.");
    return kNotHpCompatible;
  }
  std::string device;
  int status = SetPrinter("D", 10, 6, device, kPrinterOpenOnly);
  // With CLEARFONTS set to anything, the PCL command to delete all soft fonts is sent before the
  // first font, since afterwards it would delete the new ones.
  if (status == 0 && !dos::GetEnv("CLEARFONTS").empty())
    status = PrintLine("\x1b*c0F", kPrintExact);
  int16_t win = 0;
  Progress progress;
  std::string directory = FontDirectory();
  progress.total = FontBytes(directory);
  OpenProgressWindow(win, progress);
  for (const char* font : kFontFileNames) {
    // The first failure stops the download, a missing file included, and fonts already sent are
    // not taken back. When the printer could not be opened, no font is tried.
    if (status != 0) break;
    status = SendFontFile(directory + font, progress, trap);
  }
  // Runs on success and failure alike; its result is not looked at, so status still holds the
  // error that stopped the download.
  SetPrinter("D", 10, 6, device, kPrinterClose);
  if (status == dos::kFileNotFound) MessageBox("One or More Font Files Are Missing");
  WindowOp(win, 0, 0, 0, 0, 0, "");
  return static_cast<int16_t>(status);
}
