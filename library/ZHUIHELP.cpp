// The help viewer: a topic page from a help library in a scrolling window, and the libraries'
// names.
#include "library/ZHUIHELP.h"

#include <algorithm>

#include "library/SysCtlFields.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "platform/btrieve/btrieve.h"
#include "platform/console/console.h"

namespace {

constexpr int kHelpWindowColour = 4;
constexpr int kHelpTextColour = 8;
constexpr int kTopRow = 3;
constexpr char kBarChar = '\xB3';
constexpr char kMoreAbove = '\x1E';
constexpr char kMoreBelow = '\x1F';

std::string Level() {
  return GetSysCtl(SysField::LevelCode);
}

// What the header of a topic page says.
struct TopicHeader {
  int width = 0;  // w: columns shown per line
  int lines = 0;  // n: lines per screen page
  int pages = 0;  // p: screen pages
  int left = 0;   // c: screen column of the text's left edge

  bool fitsTheScreen() const {
    return width <= kHelpTextWidth && lines >= 1 && lines <= ScreenRows() - 4 && left >= 2 &&
           width + left + 3 <= 80;
  }
};

int HeaderByte(const std::string& record, int index) {
  return static_cast<unsigned char>(record[static_cast<size_t>(kHelpTextOffset + index)]);
}

// An open help library and the record last read from it.
struct OpenLibrary {
  int16_t slot = 0;
  std::string record = std::string(kHelpRecordLength, '\0');
  std::string key = std::string(kHelpKeyLength, '\0');
};

int16_t Open(OpenLibrary& library, std::string_view name) {
  std::string key = std::string(name) + " ";
  std::string none;
  int16_t length = 0;
  return BtrieveFar(btr::kOpOpen, library.slot, none, length, key, 0);
}

void Close(OpenLibrary& library) {
  std::string none;
  int16_t length = 0;
  BtrieveFar(btr::kOpClose, library.slot, none, length, library.key, 0);
}

int16_t Read(OpenLibrary& library, int op) {
  int16_t length = kHelpRecordLength;
  return BtrieveFar(op, library.slot, library.record, length, library.key, 0);
}

int16_t ReadAt(OpenLibrary& library, int op, std::string_view topic, int page, int line) {
  library.key = HelpKey(topic, page, line);
  return Read(library, op);
}

// True when the record last read is a line of the topic page.
bool OfTopicPage(const OpenLibrary& library, std::string_view topic, int page) {
  return library.record.compare(0, kHelpPageOffset + 1, HelpKey(topic, page, 0), 0,
                                kHelpPageOffset + 1) == 0;
}

// Opens the library and reads the topic page's header; the status, 0 when it can be shown.
int16_t OpenTopic(OpenLibrary& library, std::string_view name, std::string_view topic, int page,
                  TopicHeader& header) {
  int16_t status = Open(library, name);
  if (status == 0) status = ReadAt(library, btr::kOpGetEqual, topic, page, 0);
  if (status != 0) return status;
  header = TopicHeader{
      HeaderByte(library.record, kHelpHeaderWidth), HeaderByte(library.record, kHelpHeaderLines),
      HeaderByte(library.record, kHelpHeaderPages), HeaderByte(library.record, kHelpHeaderLeft)};
  return header.fitsTheScreen() ? 0 : kHelpHeaderDamaged;
}

std::string LibraryName(std::string_view library) {
  return library.empty() ? DefaultHelpLibrary() : std::string(library);
}

// ---- The viewer ---------------------------------------------------------------------------------

void RegisterViewerKeys(const TopicHeader& h) {
  if (h.pages != 1) {
    DefineHotKey(ExtendedKey(kCodeUp), kCodeUp, "\x18");
    DefineHotKey(ExtendedKey(kCodeDown), kCodeDown, "\x19");
    DefineHotKey(ExtendedKey(kCodePgUp), kCodePgUp, "PgUp");
    DefineHotKey(ExtendedKey(kCodePgDn), kCodePgDn, "PgDn");
    DefineHotKey(ExtendedKey(kCodeHome), kCodeHome, "Home");
    DefineHotKey(ExtendedKey(kCodeEnd), kCodeEnd, "End");
  }
  DefineHotKey(CharacterKey('\x1b'), kCodeEsc, "Esc=Cancel");
  ShowKeyLabels();
}

int BarColumn(const TopicHeader& h) {
  return h.width + h.left + 2;
}

void PutBar(int row, const TopicHeader& h, char c) {
  PutField(row, BarColumn(h), 1, kHelpWindowColour, kFieldWrite, "", std::string(1, c));
}

// The screen page from line `start`: lines in key order, a gap closed up, the rest blank once
// another topic, page or the end of the file comes.
void ShowLines(OpenLibrary& library, std::string_view topic, int page, const TopicHeader& h,
               int start) {
  bool more = ReadAt(library, btr::kOpGetGreaterOrEqual, topic, page, start) == 0 &&
              OfTopicPage(library, topic, page);
  if (h.pages > 1) PutBar(kTopRow + 1, h, start == 1 ? kBarChar : kMoreAbove);
  for (int i = 1; i <= h.lines; ++i) {
    std::string text;
    if (more) {
      text = " " + library.record.substr(kHelpTextOffset, static_cast<size_t>(h.width));
      more = Read(library, btr::kOpGetNext) == 0 && OfTopicPage(library, topic, page);
    }
    PutField(kTopRow + i, h.left, h.width + 2, kHelpTextColour, kFieldWrite, "", text);
  }
  if (h.pages > 1) PutBar(kTopRow + h.lines, h, more ? kMoreBelow : kBarChar);
}

// The start line after a key; -1 for Esc.
int NextStart(int code, int start, const TopicHeader& h) {
  int last = std::max((h.pages - 1) * h.lines + 1, 1);  // start of the last screen page
  switch (code) {
    case kCodeUp:
      return std::max(start - 1, 1);
    case kCodeDown:
      return std::max(1, std::min(start + 1, last));
    case kCodePgDn:
      return std::max(1, std::min(start + h.lines, last));
    case kCodePgUp:
      return std::max(start - h.lines, 1);
    case kCodeHome:
      return 1;
    case kCodeEnd:
      return last;
    case kCodeEsc:
      return -1;
    default:
      return start;
  }
}

void View(OpenLibrary& library, std::string_view topic, int page, const TopicHeader& h) {
  HotKeyTable saved;
  SaveHotKeys(saved, 1);
  RegisterViewerKeys(h);
  int16_t win = 0;
  WindowOp(win, kHelpWindowColour, kTopRow, h.lines + kTopRow + 1, h.left - 1, h.width + h.left + 3,
           "HELP");
  if (h.pages > 1)
    for (int row = kTopRow + 1; row <= kTopRow + h.lines; ++row) PutBar(row, h, kBarChar);
  for (int start = 1; start > 0;) {
    ShowLines(library, topic, page, h, start);
    std::string key = KeyValue(con::ReadKey());
    start = NextStart(static_cast<unsigned char>(key.back()), start, h);  // by its last character
  }
  if (win != 0) WindowOp(win, 0, 0, 0, 0, 0, "");
  RestoreHotKeys(saved);
}

}  // namespace

std::string DefaultHelpLibrary() {
  if (SystemDirSet()) return SystemDir() + "ZHFSHL" + Level();
  std::string product = GetSysCtl(SysField::ProductCode);
  return TableDir() + product + "FSHL" +
         (product == "VD" ? GetSysCtl(SysField::AltLevelCode) : Level());
}

std::string ProgramHelpLibrary() {
  return TableDir() + "KVFSHL" + Level();
}

std::string MenuHelpLibrary() {
  return TableDir() + "KVMNHL" + Level();
}

std::string StatusHelpLibrary() {
  return SystemDir() + "ZHFSEH" + Level();
}

void ShowHelp(std::string_view topic, int16_t& page, std::string_view library) {
  std::string name = LibraryName(library);
  OpenLibrary open;
  TopicHeader header;
  int16_t status = OpenTopic(open, name, topic, page, header);
  if (status == 0) {
    View(open, topic, page, header);
  } else {
    if (UpperCase(name).find("FSHL") != std::string::npos)
      MessageBox("Help is not available (" + std::string(topic) + "/" + NumText(page) + "/" +
                 NumText(status) + ")");
    page = status;
  }
  if (open.slot != 0) Close(open);  // a library whose open failed is not closed
}

int16_t HelpTopicStatus(std::string_view topic, int16_t page, std::string_view library) {
  OpenLibrary open;
  TopicHeader header;
  int16_t status = OpenTopic(open, LibraryName(library), topic, page, header);
  if (open.slot != 0) Close(open);
  return status;
}
