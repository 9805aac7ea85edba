// The selection list dialog: ChooseFromList over a code list, with its drawing, moving, typed
// search, marking and the acceptance rules.
#include "library/ZHUISELC.h"

#include <algorithm>

#include "library/ZHSTRING.h"
#include "library/ZHUIEDIT.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "platform/console/console.h"

namespace {

constexpr int kLastColumn = 80;
constexpr int kWindowColour = 4;  // window, separators, headings, description echo
constexpr int kRowColour = 1;     // list rows, scroll bar
constexpr int kCursorColour = 3;  // cursor row, typing field
constexpr int kMarkedColour = 7;  // a marked entry not under the cursor
constexpr int kEchoColour = 2;    // the code echo and the final code
// On a 25-row screen this leaves at most 25 - 15 = 10 list rows when the caller sets no row count.
constexpr int kAutoRowsMargin = 15;
constexpr char kBar = '\xB3';
constexpr char kBarUp = '\x1E';
constexpr char kBarDown = '\x1F';
// Differs from 0 because SelectAccept uses 0 for "go on"; ChooseFromList turns it into
// kSelectAccepted on the way out.
constexpr int kAccept = 1;  // SelectAccept: accepted (returned as 0)
constexpr const char* kNoHelp = "NOHLP";

// The dialog's state during one call.
struct Dialog {
  // Borrowed from the caller for one call and written to as well: help, codeWidth, entry,
  // cursorRow and lastKey change through this pointer.
  SelectSpec* spec = nullptr;
  int list = 0;
  bool multiple = false;
  bool ownWindow = true;
  bool descOnly = false;
  std::string type;
  // base is the screen row just above the list, so list row r (1 to visible) is drawn on row base
  // + r.
  int left = 1, width = 0, bottom = 0, base = 0;
  int visible = 0, middle = 0;
  // Both are 1-based: topEntry is the entry on the first list row, cursor a list row. With
  // topEntry 11 and cursor 3 the current entry is 13.
  int topEntry = 1, cursor = 1;
  int typeRow = 0, typeCol = 0, typeWidth = 0, typeColour = kCursorColour;
  bool descEcho = false, defaultEcho = false;
  int descRow = 0, descCol = 0;
  int scrollCol = 0;  // 0: no scroll bar
  // Stays set once a list operation fails; the search, mark-all and key loops test it and stop.
  int failure = 0;    // a code-list status that ends the list
};

// One state object is shared by the helpers here, which is why ChooseFromList copies it before a
// call and puts it back afterwards.
Dialog& D() {
  static Dialog dialog;
  return dialog;
}

int Count() {
  return CodeListTable(D().list).count;
}
// Read from the spec each time, because Layout changes a width of 0 to 1 for a description-only
// list.
int CodeWidth() {
  return D().spec->codeWidth;
}
int CurrentEntry() {
  return D().topEntry + D().cursor - 1;
}

// Writes text at (row, column) over width columns, never past column 80.
void Put(int row, int column, int width, int colour, std::string_view text) {
  // At column 78 a width of 10 becomes 3, for columns 78 to 80; a column past 80 gives no width
  // and nothing is written.
  width = std::min(width, kLastColumn - column + 1);
  if (width <= 0 || column < 1) return;
  PutField(row, column, width, colour, kFieldWrite, "", text);
}

std::string Cut(std::string_view text, int width) {
  // A negative width is raised to 0 first, as the cast to size_t would turn it into a huge length.
  return EntryText(text, 0, static_cast<size_t>(std::max(width, 0)));
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

int16_t ListOp(int16_t op, std::string& code, std::string& mark, std::string& desc, int ele) {
  int16_t e = static_cast<int16_t>(ele);
  int16_t t = static_cast<int16_t>(D().list);
  int16_t status = SetCodeList(op, code, mark, desc, e, t);
  // kListPastEnd goes back to the caller but does not end the dialog; other non-zero statuses are
  // kept in failure. Changes made to e and t stay in these local copies.
  if (status && status != kListPastEnd) D().failure = status;
  return status;
}

int16_t LoadPage(int ele) {
  std::string code, mark, desc;
  return ListOp(kListLoadPage, code, mark, desc, ele);
}

// Entry n, its page loaded when the page does not hold it.
const CodeListEntry& EntryAt(int n) {
  const CodeListPageState& page = CodeListPage();
  // The page is shared between lists, so the owner is checked as well as the range. The load
  // status is not looked at here; ListOp keeps it in failure.
  if (page.owner != D().list || !page.Holds(n)) LoadPage(n);
  return page.At(n);
}

std::string DisplayOf(int n) {
  return Cut(EntryDisplay(EntryAt(n)), CodeWidth());
}

bool Selectable(const CodeListEntry& entry) {
  return EntryMark(entry) != kMarkLocked;
}

// Entry n with a new mark (operation 6); the description stays exactly as stored.
int16_t SetMark(int n, char mark) {
  // Works on a copy, so the texts built below do not depend on the shared page while the list
  // operation runs.
  CodeListEntry entry = EntryAt(n);
  // A split list keeps the code in two parts, which are joined again here so that the replacement
  // carries the whole code.
  std::string code =
      CodeListTable(D().list).split ? EntryCode(entry) + EntryDisplay(entry) : EntryDisplay(entry);
  std::string markText(1, mark);
  std::string desc = EntryDescription(entry);
  return ListOp(kListReplace, code, markText, desc, n);
}

// ---- SelectSearch
// ---------------------------------------------------------------------------------

bool Matches(const std::string& display, const std::string& typed, int mode) {
  switch (mode) {
    // Finds the first entry not below the typed text: "C" in the list A, B, D stops at D. This
    // relies on ascending entries.
    case 0:
      return display >= typed;
    case 1:
      return display == typed;
    case 2: {
      std::string prefix = RTrimAll(typed);
      // "AB*" searches for the prefix "AB"; a lone "*" is kept as an ordinary character. An empty
      // prefix matches any entry.
      if (prefix.size() > 1 && prefix.back() == '*') prefix.pop_back();
      return display.compare(0, prefix.size(), prefix) == 0;
    }
    default:
      return false;
  }
}

// The first entry of mode 0 in a list whose page starts at or below typed.
int SearchStart(const std::string& typed) {
  const CodeListPageState& page = CodeListPage();
  int count = Count();
  // The loaded page helps only if it belongs to this list and its first entry still lies within
  // the current count.
  bool pageIsOurs = page.owner == D().list && page.first > 0 && page.first <= count;
  // Typed text before the page means searching from entry 1. With entries 41 to 60 loaded, text
  // below entry 41 starts at 1, text up to entry 60 starts at 41, and later text starts at 60 or
  // where kListFind points.
  if (!pageIsOurs || DisplayOf(page.first) > typed) {
    if (page.first > 1 || !pageIsOurs) LoadPage(1);
    return 1;
  }
  int lastUsed = page.LastUsed(count);
  if (DisplayOf(lastUsed) >= typed) return page.first;
  int start = lastUsed;
  // A sorted list can look up the position itself. SetCodeList is called directly because ListOp
  // does not hand back the entry number it receives in e.
  if (CodeListTable(D().list).kind == kListSorted) {
    std::string code = typed, mark, desc;
    int16_t e = 0, t = static_cast<int16_t>(D().list);
    int16_t status = SetCodeList(kListFind, code, mark, desc, e, t);
    if (status) D().failure = status;
    if (e > 0) start = e;
  }
  LoadPage(start);
  return start;
}

// The entry that typed text finds by mode; the last entry when nothing matches.
int SelectSearch(const std::string& typedText, int mode) {
  int count = Count();
  // An empty list gives 0, which is no valid entry number; callers test the count or the result
  // before using it.
  if (count <= 0) return 0;
  ShowStatus("Searching");
  std::string typed = Cut(typedText, CodeWidth());
  int start = mode == 0 ? SearchStart(typed) : 1;
  // Modes other than 0 scan from entry 1, so the first page is loaded up front.
  if (mode != 0 && CodeListPage().first > 1) LoadPage(1);
  int found = count;
  // DisplayOf may load a page at each step, so a failed load has to end the scan; the result is
  // then the last entry.
  for (int n = std::max(start, 1); n <= count && !D().failure; ++n) {
    if (Matches(DisplayOf(n), mode == 2 ? typedText : typed, mode)) {
      found = n;
      break;
    }
  }
  ShowStatus("");
  return found;
}

// ---- Drawing
// --------------------------------------------------------------------------------------

void DrawScrollBar() {
  const Dialog& d = D();
  if (!d.scrollCol) return;
  // The string view gets an explicit length of 1 because kBar is a single character with no
  // terminating zero.
  for (int r = 1; r <= d.visible; ++r) Put(d.base + r, d.scrollCol, 1, kRowColour, {&kBar, 1});
  bool atTop = d.topEntry == 1;
  // With 30 entries, 10 visible and topEntry 21, the last row shows entry 30, so the lower end
  // stays a plain bar; at topEntry 20 it becomes a down arrow.
  bool lastShown = d.topEntry + d.visible - 1 >= Count();
  Put(d.base + 1, d.scrollCol, 1, kRowColour, std::string(1, atTop ? kBar : kBarUp));
  Put(d.base + d.visible, d.scrollCol, 1, kRowColour, std::string(1, lastShown ? kBar : kBarDown));
}

// Loads the page so that the visible entries are in it (from the top entry, or, with the cursor
// on the first row, from far enough above it that moving upward stays inside the page).
void CoverVisibleEntries() {
  const Dialog& d = D();
  const CodeListInfo& info = CodeListTable(d.list);
  // Lists with another status are left alone here; EntryAt still loads a page when an entry is not
  // held.
  if (info.status != kListFileOpen || info.count == 0) return;
  const CodeListPageState& page = CodeListPage();
  int last = std::min(d.topEntry + d.visible - 1, static_cast<int>(info.count));
  if (page.owner == d.list && page.Holds(d.topEntry) && page.Holds(last)) return;
  int from = d.topEntry;
  // With page size 50, 10 visible rows and topEntry 100 the page starts at 60 and reaches 109: the
  // visible rows are its last ten, and Up can move 40 entries before another load.
  if (d.cursor == 1) from = std::max(1, d.topEntry - info.pageSize + d.visible);
  LoadPage(from);
}

void DrawEcho() {
  const Dialog& d = D();
  // A description-only list keeps its typing field in the screen corner, so there is no echo to
  // draw.
  if (d.descOnly) return;
  bool any = Count() > 0 && CurrentEntry() >= 1;
  CodeListEntry entry = any ? EntryAt(CurrentEntry()) : BlankCodeListEntry();
  Put(d.typeRow, d.typeCol, d.typeWidth, kEchoColour,
      any ? Cut(EntryDisplay(entry), CodeWidth()) : "");
  if (!d.descEcho) return;
  int descWidth = d.spec->descWidth;
  Put(d.descRow, d.descCol, descWidth, kWindowColour,
      any ? Cut(EntryDescription(entry), descWidth) : "");
  // In the default layout the mark goes into the column just left of the description, as it does
  // in the list rows.
  if (d.defaultEcho)
    Put(d.descRow, d.descCol - 1, 1, kWindowColour, std::string(1, EntryMark(entry)));
}

// SelectListDraw: positions on typed text (when not empty) and redraws the rows, the scroll bar
// and the echo.
void SelectListDraw(const std::string& typed) {
  Dialog& d = D();
  // Empty text means "redraw where we are"; callers that have already set cursor and topEntry pass
  // "".
  if (!typed.empty() && !d.descOnly && Count() > 0) {
    int e = SelectSearch(typed, d.spec->searchMode);
    // The match is put on the middle row where possible. With middle 6, entry 20 gives cursor 6
    // and topEntry 15, while entry 3 gives cursor 3 and topEntry 1.
    if (e >= d.middle) {
      d.cursor = d.middle;
      d.topEntry = e - d.middle + 1;
    } else {
      d.cursor = e;
      d.topEntry = 1;
    }
  }
  CoverVisibleEntries();
  int count = Count();
  // Rows without an entry are written too, with empty text, so that nothing from an earlier
  // position stays on the screen.
  for (int r = 1; r <= d.visible; ++r) {
    int n = d.topEntry + r - 1;
    std::string text;
    int colour = kRowColour;
    if (n >= 1 && n <= count) {
      const CodeListEntry& entry = EntryAt(n);
      // Code, a blank, the mark, then the description. This puts the description at left +
      // codeWidth + 4, the column DrawWindow uses for the second heading and Layout for the
      // default echo.
      text = Cut(EntryDisplay(entry), CodeWidth()) + " " + EntryMark(entry) +
             Cut(EntryDescription(entry), d.spec->descWidth);
      if (r == d.cursor)
        colour = kCursorColour;
      else if (EntryMark(entry) == kMarkChosen)
        colour = kMarkedColour;
    }
    Put(d.base + r, d.left + 2, d.width - 4, colour, text);
  }
  DrawScrollBar();
  DrawEcho();
}

void SelectCursorDown() {
  Dialog& d = D();
  // Stops at the last entry; otherwise the cursor moves down first and the list scrolls only once
  // it is on the bottom row.
  if (CurrentEntry() >= Count()) return;
  if (d.cursor < d.visible)
    ++d.cursor;
  else
    ++d.topEntry;
}

// SelectMarkAll: every selectable entry marked (flag 1) or unmarked (flag 0); the page loaded
// before is loaded again.
void SelectMarkAll(bool mark) {
  // Walking through the list can replace the loaded page, so its first entry is remembered for
  // reloading at the end.
  int pageBefore = CodeListPage().first;
  for (int n = 1; n <= Count() && !D().failure; ++n) {
    const CodeListEntry& entry = EntryAt(n);
    // Locked entries keep their mark, for "All" as well as for "Clear".
    if (!Selectable(entry)) continue;
    char current = EntryMark(entry);
    if (mark && current != kMarkChosen) SetMark(n, kMarkChosen);
    if (!mark && current != ' ') SetMark(n, ' ');
  }
  if (pageBefore > 0 && CodeListPage().first != pageBefore && !D().failure) LoadPage(pageBefore);
}

// SelectAccept: what Enter, F5 and the caller's keys do. 1 accepted, -3 a free code, 0 go on, or
// a code-list status.
int SelectAccept(const std::string& typed, int key) {
  Dialog& d = D();
  const SelectSpec& spec = *d.spec;
  // With no entries, a single choice returns the typed text as a free code. In a multiple choice
  // Enter and F5 need allowEmpty, while the caller's own keys are accepted.
  if (Count() == 0) {
    if (!d.multiple) return kSelectFreeCode;
    if (key != kCodeEnter && key != kCodeF5) return kAccept;
    if (spec.allowEmpty) return kAccept;
    con::Beep();
    return 0;
  }
  // F5 and the caller's keys close a multiple choice if something is marked or allowEmpty is set.
  // With keyLabelFlag 2 the caller's keys skip that condition.
  if (d.multiple && key != kCodeEnter) {
    if (key != kCodeF5 && spec.keyLabelFlag == 2) return kAccept;
    if (CodeListTable(d.list).marked > 0 || spec.allowEmpty) return kAccept;
    con::Beep();
    return 0;
  }
  std::string wanted = RTrimAll(Cut(typed, CodeWidth()));
  // Typed text that differs from the current entry moves the list first, and the comparison is
  // then repeated. One Enter on "B10" with the cursor on "A05" thus both finds and accepts B10 if
  // it is in the list.
  if (wanted != RTrimAll(DisplayOf(CurrentEntry())) && !d.descOnly) SelectListDraw(typed);
  int e = CurrentEntry();
  if (wanted == RTrimAll(DisplayOf(e))) {
    const CodeListEntry& entry = EntryAt(e);
    if (!d.multiple) {
      if (Selectable(entry)) return kAccept;
      con::Beep();
      return 0;
    }
    // Enter toggles the mark. A locked entry is left as it is, but the cursor still moves on
    // below.
    if (Selectable(entry))
      if (int16_t status = SetMark(e, EntryMark(entry) == kMarkChosen ? ' ' : kMarkChosen))
        return status;
    SelectCursorDown();
    // Needed here because Round does not redraw after Enter.
    SelectListDraw("");
    return 0;
  }
  // In a multiple choice, text that names no entry only moves the list to where the search ended.
  if (d.multiple) return 0;
  std::string trimmed = RTrimAll(typed);
  // Text ending in "*" was a search, so the dialog goes on; other text that matches no entry is
  // returned as a free code.
  return !trimmed.empty() && trimmed.back() == '*' ? 0 : kSelectFreeCode;
}

// ---- Set-up
// ---------------------------------------------------------------------------------------

void RegisterKeys(HotKeyTable& saved) {
  const Dialog& d = D();
  SelectSpec& spec = *d.spec;
  // The caller's keys are saved before any are defined; ChooseFromList restores them from the same
  // table on its way out.
  SaveHotKeys(saved, spec.keyLabelFlag == 0 ? 1 : 0);
  // The default is stored in the spec because HandleKey reads the help name from there on F1.
  if (RTrimAll(spec.help).empty()) spec.help = d.multiple ? "SEL02" : "SEL01";
  if (spec.help != kNoHelp) DefineHotKey(ExtendedKey(kCodeF1), kCodeF1, "Help");
  DefineHotKey(ExtendedKey(kCodeF5), kCodeF5, "Accept");
  DefineHotKey(CharacterKey('\r'), kCodeEnter, d.multiple ? "Enter=Select" : "");
  if (d.multiple) {
    DefineHotKey(ExtendedKey(kCodeF6), kCodeF6, "All");
    DefineHotKey(ExtendedKey(kCodeF6 + 1), kCodeF6 + 1, "Clear");
  }
  for (int key : {kCodeUp, kCodeDown, kCodePgUp, kCodePgDn, kCodeHome, kCodeEnd})
    DefineHotKey(ExtendedKey(key), static_cast<int16_t>(key), "");
  DefineHotKey(CharacterKey('\x1b'), kCodeEsc, "Esc=Cancel");
  // Comes last, after the keys and their labels have been defined.
  ShowKeyLabels();
}

// Geometry, typing field and echo positions; false when the list does not fit on the caller's
// screen.
bool Layout(std::string_view title, bool headings) {
  Dialog& d = D();
  SelectSpec& spec = *d.spec;
  int count = Count();
  int autoRows = ScreenRows() - kAutoRowsMargin;
  // On 25 rows autoRows is 10, so without a row count from the caller a list of 7 shows 7 rows and
  // a list of 50 shows 10.
  d.visible = spec.rows > 0 ? spec.rows : (count >= autoRows ? autoRows : count);
  // With 50 entries on 10 rows the middle row is 6. A list of 7 shown in full gets 7, so a match
  // can sit on its own row without scrolling.
  d.middle = count < autoRows ? count : d.visible / 2 + 1;
  // Headings use top + 2 and their separator top + 3, so the first entry is on top + 4; without
  // headings it is on top + 1.
  d.base = spec.top + (headings ? 3 : 0);
  // Has to be read before codeWidth is set to 1 just below.
  d.descOnly = spec.codeWidth == 0;
  d.type = spec.mask.substr(0, 1) + "CU";
  if (d.descOnly) {
    spec.codeWidth = 1;
    d.bottom = d.base + d.visible + 1;
    d.type += "IO";
  } else {
    // Two rows more than a description-only list: one for the separator, one for the echo and
    // typing field.
    d.bottom = d.base + d.visible + 3;
  }
  // Codes of 5 and descriptions of 20 give a width of 31; the row text uses width - 4 = 27, which
  // is 5 + blank + mark + 20.
  d.width = std::max(static_cast<int>(title.size()) + 4, spec.codeWidth + spec.descWidth + 6);
  if (!d.multiple && !d.ownWindow && spec.descWidth == 0) d.width -= 2;
  d.left = spec.left;
  // An own window is moved left to fit: left 70 with width 31 becomes left 50, ending in column
  // 80.
  if (d.ownWindow && d.left + d.width - 1 > kLastColumn) {
    d.width = std::min(d.width, kLastColumn);
    d.left = kLastColumn - d.width + 1;
  }
  d.defaultEcho = spec.echoRow == 0 && spec.descEchoRow == 0;
  if (d.defaultEcho) {
    d.typeRow = d.descRow = d.base + d.visible + 2;
    d.typeCol = d.left + 2;
    d.descCol = d.left + spec.codeWidth + 4;
  } else {
    d.typeRow = spec.echoRow;
    d.typeCol = spec.echoColumn;
    d.descRow = spec.descEchoRow;
    d.descCol = spec.descEchoColumn;
  }
  d.descEcho = spec.descWidth > 0 && d.descRow > 0;
  d.typeWidth = spec.codeWidth;
  d.typeColour = kCursorColour;
  // InputField is still needed to read keys, so its field is put in the last cell of the screen in
  // colour table entry 0.
  if (d.descOnly) {
    d.typeRow = ScreenRows();
    d.typeCol = kLastColumn;
    d.typeColour = 0;
  }
  // Only a list drawn on the caller's own screen can be refused; this happens before keys or
  // windows are touched.
  if (!d.ownWindow && (spec.left + d.width > 84 || d.bottom > ScreenRows() - 1 || spec.top < 1))
    return false;
  int inner = d.left + d.width - 2;
  // Column 0 picks the default just inside the right edge, a positive column is capped at 80, and
  // a negative one means no scroll bar.
  d.scrollCol = spec.scrollColumn == 0
                    ? (inner <= kLastColumn ? inner : 0)
                    : (spec.scrollColumn > 0 ? std::min<int>(spec.scrollColumn, kLastColumn) : 0);
  // When all entries fit there is nothing to scroll, whatever column was asked for.
  if (count <= d.visible) d.scrollCol = 0;
  return true;
}

void DrawWindow(int16_t& win, std::string_view title, std::string_view heading1,
                std::string_view heading2, bool headings) {
  const Dialog& d = D();
  const SelectSpec& spec = *d.spec;
  int top = spec.top;
  WindowOp(win, kWindowColour, top, d.bottom, d.left, d.left + d.width - 1, title);
  // Runs over the full window width, its end characters replacing the side frame, so it must be
  // drawn after the window.
  std::string separator = "\xC7" + std::string(static_cast<size_t>(d.width - 2), '\xC4') + "\xB6";
  if (headings) {
    Put(top + 3, d.left, d.width, kWindowColour, separator);
    Put(top + 2, d.left + 2, spec.codeWidth + 1, kWindowColour, heading1);
    Put(top + 2, d.left + spec.codeWidth + 4, spec.descWidth + 1, kWindowColour, heading2);
  }
  if (!d.descOnly) Put(d.base + d.visible + 1, d.left, d.width, kWindowColour, separator);
}

void PlaceCursor() {
  Dialog& d = D();
  const SelectSpec& spec = *d.spec;
  int entry = std::min<int>(spec.entry, Count());
  if (entry > 0) {
    // A caller's row is kept if it is visible: entry 20 with cursorRow 4 gives topEntry 17. With
    // row 0 the entry goes no lower than the middle row.
    d.cursor =
        spec.cursorRow == 0 ? std::min(entry, d.middle) : std::min<int>(spec.cursorRow, d.visible);
    d.topEntry = std::max(1, entry - d.cursor + 1);
  } else {
    d.topEntry = 1;
    d.cursor = 1;
  }
}

// Multiple choice: the caller's code is marked when it names a selectable entry.
void MarkStartCode(const std::string& code) {
  if (!D().multiple || RTrimAll(code).empty() || Count() == 0) return;
  int e = SelectSearch(code, D().spec->searchMode);
  if (e < 1) return;
  const CodeListEntry& entry = EntryAt(e);
  // SelectSearch returns the last entry when nothing matches, so the texts are compared again
  // before anything is marked.
  if (RTrimAll(DisplayOf(e)) == RTrimAll(Cut(code, CodeWidth())) && Selectable(entry))
    SetMark(e, kMarkChosen);
}

// ---- The keys
// -------------------------------------------------------------------------------------

void PageDown() {
  Dialog& d = D();
  int count = Count();
  // Moves a full page when an entry exists on the same row there. With 50 entries, 10 rows and
  // cursor 3, topEntry 21 becomes 31 and the current entry goes from 23 to 33.
  if (count - d.visible - d.cursor + 2 > d.topEntry) {
    d.topEntry += d.visible;
  } else if (count - d.visible < d.topEntry) {
    // The last entry is already on screen, so only the cursor moves to it: topEntry 41 of 50 gives
    // cursor 10.
    d.cursor = std::max(count - d.topEntry + 1, 1);
  } else {
    // In between, the last entry becomes the top row: topEntry 35 with cursor 8 would land on
    // entry 52 of 50, so the list goes to entry 50 with cursor 1.
    d.topEntry = std::max(count, 1);
    d.cursor = 1;
  }
}

// One key; returns the result it sets (kNoResult when the list goes on).
constexpr int kNoResult = 32767;

int HandleKey(int key, std::string& code, const std::string& typed) {
  Dialog& d = D();
  switch (key) {
    case 0:
      return kNoResult;
    case kCodeF1: {
      int16_t page = 0;
      ShowHelp(d.spec->help, page, "");
      return kNoResult;
    }
    case kCodeEsc:
      return kSelectCancelled;
    case kCodeUp:
      if (d.cursor > 1)
        --d.cursor;
      else if (d.topEntry > 1)
        --d.topEntry;
      return kNoResult;
    case kCodeDown:
      SelectCursorDown();
      return kNoResult;
    case kCodePgUp:
      if (d.topEntry > d.visible) {
        d.topEntry -= d.visible;
      } else {
        d.topEntry = 1;
        d.cursor = 1;
      }
      return kNoResult;
    case kCodePgDn:
      PageDown();
      return kNoResult;
    case kCodeHome:
      d.topEntry = 1;
      d.cursor = 1;
      return kNoResult;
    case kCodeEnd:
      // A list shorter than the window stays at entry 1; otherwise the last entry goes on the
      // bottom row, so 50 entries on 10 rows give topEntry 41.
      if (Count() < d.visible) {
        d.cursor = std::max(Count(), 1);
        d.topEntry = 1;
      } else {
        d.cursor = d.visible;
        d.topEntry = Count() - d.visible + 1;
      }
      return kNoResult;
    default:
      break;
  }
  // In a single choice these keys have no meaning of their own and fall through to SelectAccept
  // like the caller's keys.
  if (d.multiple && (key == kCodeF6 || key == kCodeF6 + 1)) {
    SelectMarkAll(key == kCodeF6);
    return kNoResult;
  }
  int answer = SelectAccept(typed, key);
  // The caller's code changes here only on acceptance or for a free code, so Esc leaves it as it
  // was.
  if (answer == kAccept || answer == kSelectFreeCode) code = typed;
  return answer == 0 ? kNoResult : answer;
}

// One round: the hooks and the key. Returns the result it sets, or kNoResult.
int Round(std::string& code, bool& ended) {
  Dialog& d = D();
  SelectSpec& spec = *d.spec;
  // The position is handed to the hooks through the spec and read back after SelectEnd, so a hook
  // can move the list.
  spec.entry = static_cast<int16_t>(CurrentEntry());
  spec.cursorRow = static_cast<int16_t>(d.cursor);
  std::string typed =
      Count() > 0 && CurrentEntry() >= 1 ? EntryDisplay(EntryAt(CurrentEntry())) : "";
  int16_t abort = 0;
  SelectBegin(typed, spec, abort);
  int16_t key = 0;
  // -1 from the begin hook skips the input and uses the key it left in lastKey. Other non-zero
  // values end the dialog, and 2 also takes the current entry as the code.
  if (abort == -1) {
    abort = 0;
    key = spec.lastKey;
  } else if (abort != 0) {
    if (abort == 2) code = typed;
    ended = true;
  } else {
    std::string current = typed;
    typed = InputField(d.typeRow, d.typeCol, d.typeWidth, d.typeColour, 0, d.type, key);
    if (d.descOnly) typed = current;  // nothing can be typed: the keys act on the current entry
  }
  // The key goes through lastKey, so SelectEnd can replace it before HandleKey acts on it.
  spec.lastKey = key;
  SelectEnd(typed, spec, abort);
  // The row is limited first, since topEntry is worked out from it: entry 20 on row 4 gives
  // topEntry 17.
  d.cursor = std::max(1, std::min<int>(spec.cursorRow, d.visible));
  d.topEntry = std::max(1, spec.entry - d.cursor + 1);
  key = spec.lastKey;
  int result = HandleKey(key, code, typed);
  // Enter is left out because SelectAccept does its own drawing; F5 and F1 do not move the
  // position.
  if (result == kNoResult && !d.failure && key != kCodeEnter && key != kCodeF5 && key != kCodeF1)
    SelectListDraw("");
  return result;
}

}  // namespace

int16_t ChooseFromList(std::string& code, SelectSpec& spec, std::string_view title,
                       std::string_view heading1, std::string_view heading2) {
  // The state is restored on both ways out. The copy is needed because a nested call works on the
  // same static object.
  Dialog saved = D();  // a hook may show a list of its own
  Dialog& d = D();
  d = Dialog{};
  d.spec = &spec;
  d.list = spec.list;
  // The last digit of kind is the choice type and the tens digit the window: 2 is multiple choice
  // in its own window, 12 multiple choice on the caller's screen.
  d.multiple = spec.kind % 10 == 2;
  d.ownWindow = (spec.kind / 10) % 10 != 1;
  bool headings = !heading1.empty() || !heading2.empty();
  if (!Layout(title, headings)) {
    D() = saved;
    return kSelectNoRoom;
  }
  HotKeyTable keys;
  RegisterKeys(keys);
  int16_t win = 0;
  if (d.ownWindow) DrawWindow(win, title, heading1, heading2, headings);
  PlaceCursor();
  if (CodeListPage().ready != d.list) LoadPage(1);
  std::string start = Upper(code);
  // Marked before the first drawing, so the mark shows at once; the drawing then searches for the
  // same text to position the list.
  MarkStartCode(start);
  SelectListDraw(start);

  int result = kNoResult;
  bool ended = false;
  while (result == kNoResult && !ended && !d.failure) result = Round(code, ended);
  // Reached when a hook ended the dialog or a list operation failed; for a failure the result is
  // replaced below.
  if (result == kNoResult) result = kAccept;

  if (!d.descOnly)
    PutField(d.typeRow, d.typeCol, d.typeWidth, kEchoColour, kFieldWrite, d.type, code);
  spec.entry = static_cast<int16_t>(CurrentEntry());
  spec.cursorRow = static_cast<int16_t>(d.cursor);
  if (d.ownWindow && win) WindowOp(win, 0, 0, 0, 0, 0, "");
  RestoreHotKeys(keys);
  // A list failure overrides any other result. It must be read before the next line, because d is
  // the shared object that the saved state overwrites.
  if (d.failure) result = d.failure;
  D() = saved;
  return static_cast<int16_t>(result == kAccept ? kSelectAccepted : result);
}
