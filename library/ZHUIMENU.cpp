// The pull-down menu bar: its definitions, layout, drawing, and the menu run with its cascades
// and shortcuts.
#include "library/ZHUIMENU.h"

#include <algorithm>
#include <array>
#include <vector>

#include "library/ZHSTRING.h"
#include "library/ZHUIEDIT.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "library/machine/NOMOUSE.h"
#include "library/machine/ZHVIDEO.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

// Colour-table entries and the raw shadow attribute.
constexpr int kColourDescription = 7;
constexpr int kColourText = 9;
constexpr int kColourHot = 10;
constexpr int kColourDisabled = 11;
constexpr int kColourSelected = 12;
constexpr int kColourSelectedHot = 13;
constexpr int kShadow = 8;

// Frame and mark characters (code page 437).
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kLine = '\xC4';
constexpr char kSide = '\xB3';
constexpr char kSeparatorLeft = '\xC3';
constexpr char kSeparatorRight = '\xB4';
constexpr char kCheckMark = '\xAF';
constexpr char kCascadeArrow = '\x10';

// Columns are numbered from 1 to 80; arrays indexed by column subtract 1.
constexpr int kScreenColumns = 80;
constexpr int kPointerKey = 255;
constexpr int kMinSavedWidth = 15;  // a saved area is at least 16 columns wide
constexpr int kEmptyWidth = 6;      // the box width of a menu without item text
constexpr int kMessageWidth = 78;
constexpr int kErrorToneHz = 2000;
constexpr int kErrorToneTicks = 20;
constexpr int16_t kFatalStatus = -1;
constexpr char kModuleName[] = "ZHUIMENU";

// The 38 keys of an Alt combination and their Alt scan codes, in the same order.
constexpr std::string_view kAltKeys = "1234567890-=QWERTYUIOPASDFGHJKLZXCVBNM";
// Both tables are read by the same index and must stay aligned: index 12 is Q with 16, and index
// 25 is F with 33.
constexpr std::array<uint8_t, 38> kAltScans = {
    120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 16, 17, 18, 19, 20, 21, 22,
    23,  24,  25,  30,  31,  32,  33,  34,  35,  36,  37,  38,  44, 45, 46, 47, 48, 49, 50};

// A menu of 0 stands for no choice; an item of 0 stands for the title itself.
struct Choice {
  int16_t menu = 0;
  int16_t item = 0;
};

// The screen under a pull-down, saved once per menu run, with the corner it goes back to.
struct SavedArea {
  // Drive clears this at the start of a run and SavePulldownArea sets it. Closing leaves it set,
  // so a pull-down opened again in the same run goes back to the same saved screen.
  bool saved = false;
  int top = 0;
  int left = 0;
  std::string buffer;
};

struct MenuItemData {
  MenuItemRec rec;
  std::string text;
  std::string desc;
};

// The title shares the item numbering as item 0, which is why items has one element more than the
// item count. Rows and columns in here are valid only after MenuLayout.
struct MenuData {
  MenuTitleRec title;
  int16_t titleCode = 0;  // the code of item 0
  int16_t firstItemRow = 0;
  std::vector<MenuItemData> items;  // 0 to N
  SavedArea area;
};

// The state shared by setup, layout, drawing and the menu run. MenuSetup sizes the vectors and the
// other functions check numbers against menus and items, so those two counts must always match the
// vector sizes.
struct Toolkit {
  int16_t menus = 0;
  int16_t items = 0;
  int16_t barRow = 2;
  std::vector<MenuData> menu;  // 0 to M
  std::array<MenuShortcut, kMenuShortcuts> shortcuts{};
  // While false, shortcuts are not looked up and a menu run ends before it reads a key.
  bool processing = true;
  std::string helpFile;
  char helpPrefix = ' ';
  // Written by a finished run or by a shortcut, and moved to last when the caller fetches it with
  // MenuChoice(0).
  Choice pending;
  Choice last;
  // Element column - 1 holds the number of the menu whose title covers that column, or 0.
  std::array<int16_t, kScreenColumns> pointerMap{};
};

Toolkit& Tk() {
  static Toolkit toolkit;
  return toolkit;
}

bool ValidMenu(int menu) {
  return menu >= 1 && menu <= Tk().menus;
}
bool ValidItem(int item) {
  return item >= 0 && item <= Tk().items;
}

// No range check here: callers test with ValidMenu or loop from 1 to the menu count. The reference
// lasts until MenuSetup rebuilds the vector.
MenuData& Menu(int menu) {
  return Tk().menu[static_cast<size_t>(menu)];
}
MenuItemData& Item(int menu, int item) {
  return Menu(menu).items[static_cast<size_t>(item)];
}

void ErrorTone() {
  con::Tone(kErrorToneHz, kErrorToneTicks);
}

char Upper(char c) {
  // Only a to z change, independent of the locale; other characters, code page 437 letters
  // included, pass through as they are.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The character at a 1-based position, upper-cased; 0 outside the text.
char LetterAt(std::string_view text, int pos) {
  return pos >= 1 && pos <= static_cast<int>(text.size())
             ? Upper(text[static_cast<size_t>(pos - 1)])
             : '\0';
}

std::string TitleText(int menu) {
  return RTrimAll(Menu(menu).title.text);
}

// The title's hot letter as it stands in the text, and upper-cased for comparing.
char TitleHotChar(int menu) {
  const MenuTitleRec& t = Menu(menu).title;
  // The clamp keeps the index inside the padded title even when hotPos is 0, lies past the title
  // width, or carries a cascade's packed parent.
  return t.text[static_cast<size_t>(std::clamp<int>(t.hotPos, 1, kMenuTitleWidth) - 1)];
}

char TitleHotLetter(int menu) {
  return Upper(TitleHotChar(menu));
}

bool TitleEnabled(int menu) {
  return ValidMenu(menu) && Menu(menu).title.state == kMenuEnabled;
}

bool IsSeparator(int menu, int item) {
  return RTrimAll(Item(menu, item).text) == kMenuSeparator;
}

bool ItemPresent(int menu, int item) {
  // The comparison depends on the order of the state constants: absent sorts below disabled, and
  // the other states above it.
  return item >= 1 && item <= Tk().items && Item(menu, item).rec.state >= kMenuDisabled;
}

// Items the cursor may rest on: present and not a separator (disabled ones included).
bool Selectable(int menu, int item) {
  return ItemPresent(menu, item) && !IsSeparator(menu, item);
}

// The item must already be in 0 to N, because its record is read before Selectable checks the
// number. Item 0 is valid storage but is never choosable.
bool Choosable(int menu, int item) {
  int16_t state = Item(menu, item).rec.state;
  return Selectable(menu, item) && (state == kMenuEnabled || state == kMenuChecked);
}

// The next (step 1) or previous (step -1) item from `from` that satisfies `ok`, cyclic; `from`
// itself counts last. 0 when no item does.
template <typename Pred>
int CyclicItem(int menu, int from, int step, Pred ok) {
  int n = Tk().items;
  for (int k = 1; k <= n; ++k) {
    // The added n keeps the remainder from going negative. With 5 items, going back from 1 gives
    // -1 % 5 = -1, then 4, then item 5; going forward from 5 gives 0 and item 1. With no items the
    // loop does not run, so there is no division by zero.
    int item = ((from - 1 + step * k) % n + n) % n + 1;
    if (ok(menu, item)) return item;
  }
  return 0;
}

// The first selectable item at or after `item` (cyclic); 0 when the menu has none.
int SelectableFrom(int menu, int item) {
  if (Tk().items < 1) return 0;
  if (item < 1 || item > Tk().items) item = 1;
  // CyclicItem tries its start last, so the search begins one item earlier. With 5 items, a start
  // at 3 passes 2 and tries 3 first, and a start at 1 passes 5 and tries 1 first.
  return CyclicItem(menu, item - 1 < 1 ? Tk().items : item - 1, 1, Selectable);
}

// The next (step 1) or previous (step -1) enabled title, cyclic; `from` when there is none.
int CyclicTitle(int from, int step) {
  int m = Tk().menus;
  for (int k = 1; k <= m; ++k) {
    // The same wrap-around as in CyclicItem, over the titles. The last round comes back to the
    // starting title itself.
    int menu = ((from - 1 + step * k) % m + m) % m + 1;
    if (TitleEnabled(menu)) return menu;
  }
  return from;
}

void Write(int row, int column, int colour, std::string_view text) {
  if (text.empty()) return;
  PutField(row, column, static_cast<int>(text.size()), colour, kFieldWrite, "", text);
}

int MessageRow() {
  return ScreenRows() - 1;
}

[[noreturn]] void LayoutFailure(const std::string& description) {
  FatalError(description, kFatalStatus, kModuleName);
  // The function is declared as not returning, so the program has to end here even if the error
  // display comes back.
  dos::Terminate(1);
}

// ---- Drawing --------------------------------------------------------------------------------

void DrawTitle(int menu, bool selected) {
  const MenuTitleRec& t = Menu(menu).title;
  // Cascaded menus have no title on the bar, and absent ones have no columns.
  if (t.state != kMenuEnabled && t.state != kMenuDisabled) return;
  int colour =
      selected ? kColourSelected : (t.state == kMenuDisabled ? kColourDisabled : kColourText);
  // The field is the text plus a blank on each side, the width MenuLayout reserved. The hot letter
  // is written over it afterwards, so this order matters.
  PutField(Tk().barRow, t.titleLeft, t.titleRight - t.titleLeft + 1, colour, kFieldWrite, "",
           " " + TitleText(menu));
  if (selected || t.state == kMenuEnabled)
    Write(Tk().barRow, t.titleLeft + t.hotPos, selected ? kColourSelectedHot : kColourHot,
          std::string(1, TitleHotChar(menu)));
}

std::string ItemLine(int menu, int item, int width) {
  const MenuItemData& it = Item(menu, item);
  std::string text = it.text;
  // This pads or cuts the text to the width, so the returned line is always width + 2 characters:
  // mark, text, arrow. A negative width counts as 0.
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  char mark = it.rec.state == kMenuChecked ? kCheckMark : ' ';
  char arrow = it.rec.cascade != 0 ? kCascadeArrow : ' ';
  return mark + text + arrow;
}

void DrawItemHot(int menu, int item, int colour) {
  const MenuItemData& it = Item(menu, item);
  if (it.rec.state != kMenuEnabled && it.rec.state != kMenuChecked) return;
  // A position outside the text means the item has no hot letter to draw.
  if (it.rec.hotPos < 1 || it.rec.hotPos > static_cast<int>(it.text.size())) return;
  // The border takes the pull-down's left column and the mark the next one, so text position 1
  // stands at left + 2.
  Write(it.rec.row, Menu(menu).title.pulldownLeft + it.rec.hotPos + 1, colour,
        std::string(1, it.text[static_cast<size_t>(it.rec.hotPos - 1)]));
}

void DrawItem(int menu, int item, bool selected) {
  if (!Selectable(menu, item)) return;
  const MenuItemData& it = Item(menu, item);
  const MenuTitleRec& t = Menu(menu).title;
  int colour =
      selected ? kColourSelected : (it.rec.state == kMenuDisabled ? kColourDisabled : kColourText);
  // The line starts one column inside the border, so moving the highlight never redraws the frame.
  Write(it.rec.row, t.pulldownLeft + 1, colour, ItemLine(menu, item, t.widestItem));
  DrawItemHot(menu, item, selected ? kColourSelectedHot : kColourHot);
  if (selected) {
    PutField(MessageRow(), 2, kMessageWidth, kColourDescription, kFieldWrite, "", it.desc);
  } else {
    int width = std::min(static_cast<int>(it.desc.size()), kMessageWidth);
    // Leaving an item blanks its description, so none stays behind when the next highlighted entry
    // is a title.
    PutField(MessageRow(), 2, width, kColourDescription, kFieldWrite, "", "");
  }
}

void DrawEntry(int menu, int item, bool selected) {
  if (!ValidMenu(menu) || !ValidItem(item)) return;
  if (item == 0) {
    DrawTitle(menu, selected);
  } else {
    DrawItem(menu, item, selected);
  }
}

// Draws one row with its borders while the pull-down opens. The width w is passed in because it is
// 6 when the item texts are all empty, whereas the title record then holds 0.
void DrawPulldownItem(int menu, int item, int w) {
  const MenuItemData& it = Item(menu, item);
  int left = Menu(menu).title.pulldownLeft;
  int row = it.rec.row;
  if (IsSeparator(menu, item)) {
    // The line has w + 4 characters, the same as an item row: two end pieces around w + 2 line
    // characters.
    Write(row, left, kColourText,
          std::string(1, kSeparatorLeft) + std::string(static_cast<size_t>(w + 2), kLine) +
              kSeparatorRight);
    return;
  }
  std::string line = ItemLine(menu, item, w);
  if (it.rec.state == kMenuDisabled) {
    // A disabled row needs three writes because its borders keep the normal colour. The mark goes
    // with the left border, the text and arrow fill left + 2 to left + w + 2, and the right border
    // follows at left + w + 3.
    Write(row, left, kColourText, std::string(1, kSide) + line[0]);
    Write(row, left + 2, kColourDisabled, line.substr(1));
    Write(row, left + w + 3, kColourText, std::string(1, kSide));
  } else {
    Write(row, left, kColourText, kSide + line + kSide);
  }
}

int LastPresentRow(int menu) {
  // With no present item this stays the row of the top border.
  int row = Menu(menu).firstItemRow - 1;
  for (int item = 1; item <= Tk().items; ++item)
    if (ItemPresent(menu, item)) row = Item(menu, item).rec.row;
  return row;
}

// The saved area keeps inside the screen: at least 16 columns where there is room, never past
// the 80th column with the shadow.
void SavePulldownArea(int menu) {
  MenuData& m = Menu(menu);
  MenuTitleRec& t = m.title;
  // The widened column is stored in the title record. With left 1 and right 9, right becomes 16,
  // and the two shadow columns extend the saved area to 18.
  if (t.pulldownRight < t.pulldownLeft + kMinSavedWidth)
    t.pulldownRight =
        static_cast<int16_t>(std::min(t.pulldownLeft + kMinSavedWidth, kMenuLastBorderColumn));
  // Two rows above the first item is one row above the top border. For a menu on the bar that is
  // the bar row, so the title's normal look is saved and comes back with the rest.
  m.area.top = m.firstItemRow - 2;
  m.area.left = t.pulldownLeft;
  SaveScreen(m.area.top, m.area.left, t.bottomRow, std::min(t.pulldownRight + 2, kScreenColumns),
             m.area.buffer);
  m.area.saved = true;
}

void ClosePulldownArea(int menu) {
  const SavedArea& area = Menu(menu).area;
  // The check skips a menu whose pull-down was not opened in this run, as its buffer holds nothing
  // current.
  if (area.saved) RestoreScreenRect(area.top, area.left, area.buffer);
}

// ---- Layout ---------------------------------------------------------------------------------

void MakeAbsent(MenuTitleRec& t) {
  t.state = kMenuAbsent;
  t.bottomRow = t.pulldownRight = t.pulldownLeft = t.titleRight = t.titleLeft = 0;
  t.widestItem = 0;
}

// A cascade's parent: a lower-numbered laid-out menu whose present item names it.
bool ParentOf(int menu, int& parent, int& parentItem) {
  int16_t hot = Menu(menu).title.hotPos;
  // A cascade's hotPos is no letter position but parent * 256 + item: 517 gives menu 2 and item 5.
  parent = hot / 256;
  parentItem = hot % 256;
  // Requiring a lower parent number lets MenuLayout work in a single ascending pass, with the
  // parent's rows and columns already set. The tests run from left to right, so records are read
  // only after both numbers are known to be in range.
  return parent >= 1 && parent < menu && parentItem >= 1 && parentItem <= Tk().items &&
         Menu(parent).title.state >= kMenuDisabled && ItemPresent(parent, parentItem) &&
         Item(parent, parentItem).rec.cascade == menu;
}

// Rows of the present items from the first item row, the widest text, the padding and the
// pull-down's columns; a pull-down reaching below row 21 is fatal.
void LayOutItems(int menu) {
  MenuData& m = Menu(menu);
  int row = m.firstItemRow;
  int widest = 0;
  for (int item = 1; item <= Tk().items; ++item) {
    MenuItemData& it = Item(menu, item);
    if (it.rec.state < kMenuDisabled) continue;
    // Absent items take no row, so rows run without gaps. After the loop, row is the one below the
    // last item, where the bottom border goes.
    it.rec.row = static_cast<int16_t>(row++);
    widest = std::max(widest, static_cast<int>(RTrimAll(it.text).size()));
  }
  m.title.widestItem = static_cast<int16_t>(widest);
  if (row > kMenuLastItemRow + 1)
    LayoutFailure("Menu pulldown too long " + NumText(row) + "!  Cannot function!");
  bool anyItem = row > m.firstItemRow;
  for (int item = 1; item <= Tk().items; ++item) {
    MenuItemData& it = Item(menu, item);
    if (it.rec.state < kMenuDisabled) continue;
    it.text = RTrimAll(it.text);
    // Padding the texts to one width lets a highlight cover the full row.
    it.text.resize(static_cast<size_t>(widest), ' ');
  }
  MenuTitleRec& t = m.title;
  if (!anyItem) {
    // A menu without present items cannot open; as disabled it keeps its place on the bar, and the
    // cursor passes over it.
    t.state = kMenuDisabled;
    t.pulldownLeft = t.pulldownRight = 0;
    t.bottomRow = 0;
    return;
  }
  // The pull-down is drawn kEmptyWidth wide when every item text is empty: lay it out so.
  int drawnWidth = widest == 0 ? kEmptyWidth : widest;
  // The frame adds two borders, a mark and an arrow column: left 1 with text width 10 ends in
  // column 14.
  t.pulldownRight = static_cast<int16_t>(t.pulldownLeft + drawnWidth + 3);
  if (t.pulldownRight > kMenuLastBorderColumn) {
    // A pull-down too far right moves left as a whole and keeps its width.
    int excess = t.pulldownRight - kMenuLastBorderColumn;
    t.pulldownRight = static_cast<int16_t>(t.pulldownRight - excess);
    t.pulldownLeft = static_cast<int16_t>(t.pulldownLeft - excess);
  }
  // One row below the bottom border, which is the row of the shadow.
  t.bottomRow = static_cast<int16_t>(row + 1);
}

// ---- The menu run ---------------------------------------------------------------------------

enum class Event {
  kLetter,
  kEscape,
  kEnter,
  kHelp,
  kUp,
  kDown,
  kLeft,
  kRight,
  kTitleKey,
  kShortcut
};

struct KeyEvent {
  Event event = Event::kEscape;
  char letter = '\0';
  int16_t menu = 0;  // the title of a title key
};

// The pending choice the shortcut key makes, if any.
bool LookUpShortcut(int16_t keyCode) {
  Toolkit& tk = Tk();
  if (!tk.processing || keyCode == 0) return false;
  for (const MenuShortcut& s : tk.shortcuts) {
    // The used entries stand at the front without gaps, so the first empty one ends the search.
    if (s.entry == 0 && s.keyCode == 0) break;
    if (s.keyCode != keyCode) continue;
    int menu = s.entry / 256, item = s.entry % 256;
    if (!ValidMenu(menu) || item < 1 || item > tk.items) continue;
    if (!Choosable(menu, item)) continue;
    tk.pending = {static_cast<int16_t>(menu), static_cast<int16_t>(item)};
    return true;
  }
  return false;
}

bool FindTitleKey(int16_t keyCode, char& letter, int16_t& menu) {
  // The code is narrowed to one character below, so anything outside 1 to 255 would turn into a
  // different key.
  if (keyCode <= 0 || keyCode > 255) return false;
  int16_t code = AltKeyLetter(std::string{'\0', static_cast<char>(keyCode)});
  if (code == 0) return false;
  char wanted = static_cast<char>(code);
  int m = Tk().menus;
  for (int k = 0; k < m; ++k) {
    // The last title is tried first, then 1 to m - 1. This decides which title wins when several
    // share a hot letter.
    int title = k == 0 ? m : k;
    if (TitleEnabled(title) && TitleHotLetter(title) == wanted) {
      letter = wanted;
      menu = static_cast<int16_t>(title);
      return true;
    }
  }
  return false;
}

void ShowItemHelp(int16_t code, const std::string& desc) {
  int16_t page = 0;
  ShowHelp(std::string(1, Tk().helpPrefix) + NumTextBare(code), page, Tk().helpFile);
  // The description is written again once the help returns.
  PutField(MessageRow(), 2, kMessageWidth, kColourDescription, kFieldWrite, "", desc);
}

// The events of the keys the menu run registers.
bool FixedEvent(int16_t exitCode, Event& event) {
  static constexpr std::pair<int16_t, Event> kEvents[] = {
      {kCodeEsc, Event::kEscape}, {kCodeEnter, Event::kEnter}, {kCodeF1, Event::kHelp},
      {kCodeUp, Event::kUp},      {kCodeDown, Event::kDown},   {kCodeLeft, Event::kLeft},
      {kCodeRight, Event::kRight}};
  for (const auto& [code, e] : kEvents) {
    if (code == exitCode) {
      event = e;
      return true;
    }
  }
  return false;
}

// One key event from the invisible one-character field on the key-label row; keys that mean
// nothing to the menu are passed over.
KeyEvent ReadMenuEvent() {
  for (;;) {
    int16_t exitCode = 0;
    // The field is only a way to read a key. An exit code of 0 means a character was entered; any
    // other value is the code of the hot key that ended the input.
    std::string value = InputField(ScreenRows(), 1, 1, 0, kFieldInvisible, "UA", exitCode);
    KeyEvent ev;
    if (exitCode == 0) {
      ev.event = Event::kLetter;
      ev.letter = value.empty() ? '\0' : Upper(value[0]);
      return ev;
    }
    if (FixedEvent(exitCode, ev.event)) return ev;
    // An enabled title's Alt key comes before a shortcut that has the same code.
    if (FindTitleKey(exitCode, ev.letter, ev.menu)) {
      ev.event = Event::kTitleKey;
      return ev;
    }
    if (LookUpShortcut(exitCode)) {
      ev.event = Event::kShortcut;
      return ev;
    }
  }
}

// The first item at or after `from` (cyclic) that can be chosen and bears the hot letter; 0 when
// none does.
int ItemWithHotLetter(int menu, int from, char letter) {
  if (letter == '\0') return 0;
  // Starting one item earlier makes the current item the first candidate, as in SelectableFrom.
  return CyclicItem(menu, from - 1 < 1 ? Tk().items : from - 1, 1, [letter](int m, int i) {
    return Choosable(m, i) && LetterAt(Item(m, i).text, Item(m, i).rec.hotPos) == letter;
  });
}

// Draws the item a cascade opens from as highlighted, with its arrow.
void DrawCascadeParent(int parent, int parentItem) {
  const MenuItemData& it = Item(parent, parentItem);
  const MenuTitleRec& t = Menu(parent).title;
  std::string text = it.text.substr(0, static_cast<size_t>(t.widestItem));
  text.resize(static_cast<size_t>(t.widestItem), ' ');
  Write(it.rec.row, t.pulldownLeft + 1, kColourSelected, " " + text + kCascadeArrow);
  DrawItemHot(parent, parentItem, kColourSelectedHot);
}

// The cascaded menu `menu` run from its parent item, starting on `item`. On return: menu 0 when
// cancelled; menu and item of the chosen item; or a title's menu and item 0 for its Alt key.
void MenuRunCascade(int16_t& menu, int16_t& item) {
  int cascade = menu;
  int parent = 0, parentItem = 0;
  // The caller took the highlight off the parent item before this key was handled, so it is drawn
  // again here to stay visible beside the cascade.
  if (ParentOf(cascade, parent, parentItem)) DrawCascadeParent(parent, parentItem);
  MenuOpenPulldown(static_cast<int16_t>(cascade));
  // The item passed in is only a wish: out of range it becomes 1, and a separator moves on to the
  // next selectable item.
  int current = SelectableFrom(cascade, item);
  for (;;) {
    DrawEntry(cascade, current, true);
    KeyEvent ev = ReadMenuEvent();
    // The highlight goes off before the key is acted on, so every branch starts from a plain item
    // and the next round highlights the new one.
    DrawEntry(cascade, current, false);
    bool finished = true;
    // Set on each round because the branches for a chosen item change only the item; cancelling,
    // title keys and shortcuts overwrite it.
    menu = static_cast<int16_t>(cascade);
    switch (ev.event) {
      case Event::kEnter:
        // A disabled item can hold the cursor but not be chosen: it beeps and the cascade goes on.
        finished = current != 0 && Choosable(cascade, current);
        if (!finished) con::Beep();
        item = static_cast<int16_t>(current);
        break;
      case Event::kUp:
      case Event::kDown:
        current = CyclicItem(cascade, current, ev.event == Event::kUp ? -1 : 1, Selectable);
        finished = false;
        break;
      case Event::kEscape:
      case Event::kLeft:
      case Event::kRight:
        menu = item = 0;
        break;
      case Event::kHelp:
        if (current != 0)
          ShowItemHelp(Item(cascade, current).rec.code, Item(cascade, current).desc);
        finished = false;
        break;
      case Event::kLetter: {
        int found = ItemWithHotLetter(cascade, current, ev.letter);
        // A hot letter chooses its item at once, without Enter; an unknown letter is ignored.
        finished = found != 0;
        item = static_cast<int16_t>(found);
        break;
      }
      case Event::kTitleKey:
        menu = ev.menu;
        item = 0;
        break;
      case Event::kShortcut:
        // The lookup left the choice pending. MenuChoice(0) takes it out and must come before
        // MenuChoice(1), which reads what the first call stored. RunCascade then makes it pending
        // again through Choose.
        menu = MenuChoice(0);
        item = MenuChoice(1);
        break;
    }
    if (finished) break;
  }
  ClosePulldownArea(cascade);
}

// State of one run on the bar and its pull-down. Drive draws the highlight, reads an event and
// passes it to Handle until done_ is set. An item_ of 0 means the cursor is on the title, and
// open_ tells whether the pull-down of menu_ is on screen.
class MenuRunner {
 public:
  void Drive(char startKey, int16_t menu, int16_t item);

 private:
  void Handle(const KeyEvent& ev);
  void OpenMenu(int menu, int item);
  void ClosePulldown();
  void OpenWithFirstItem(int menu);
  void EnterItem();
  void TypedLetterOnBar(char letter);
  void TypedLetterInPulldown(char letter);
  void MoveTitle(int step);
  void RunCascade(int cascade);
  void Help();
  void Choose(int16_t menu, int16_t item);

  int16_t menu_ = 1;
  int16_t item_ = 0;
  bool open_ = false;
  bool done_ = false;
  int16_t cascadeItem_ = 0;  // the item a cascade starts on
};

void MenuRunner::OpenMenu(int menu, int item) {
  menu_ = static_cast<int16_t>(menu);
  item_ = static_cast<int16_t>(item);
  MenuOpenPulldown(menu_);
  open_ = true;
}

void MenuRunner::ClosePulldown() {
  // The area belongs to menu_, so this has to run before menu_ moves to another title.
  if (open_) ClosePulldownArea(menu_);
  open_ = false;
  item_ = 0;
}

void MenuRunner::OpenWithFirstItem(int menu) {
  if (!TitleEnabled(menu)) return;
  // When the menu has no selectable item this opens it with item 0, and the cursor stays on the
  // title.
  OpenMenu(menu, SelectableFrom(menu, 1));
}

// Ends the run with this choice pending for MenuChoice. Escape passes 0 and 0, which also discards
// an earlier pending choice.
void MenuRunner::Choose(int16_t menu, int16_t item) {
  ClosePulldown();
  Tk().pending = {menu, item};
  done_ = true;
}

void MenuRunner::EnterItem() {
  const MenuItemData& it = Item(menu_, item_);
  if (!Choosable(menu_, item_)) {
    con::Beep();
  } else if (it.rec.cascade != 0) {
    RunCascade(it.rec.cascade);
  } else {
    Choose(menu_, item_);
  }
}

void MenuRunner::TypedLetterOnBar(char letter) {
  int m = Tk().menus;
  for (int k = 0; k < m; ++k) {
    // The search starts at the current title and wraps: with 4 titles and the cursor on 3, the
    // order is 3, 4, 1, 2.
    int title = (menu_ - 1 + k) % m + 1;
    if (TitleEnabled(title) && TitleHotLetter(title) == letter) {
      if (open_ && title != menu_) ClosePulldown();
      OpenWithFirstItem(title);
      // Closing and opening set menu_ only in some cases, so it is fixed here for all of them.
      menu_ = static_cast<int16_t>(title);
      return;
    }
  }
}

void MenuRunner::TypedLetterInPulldown(char letter) {
  int item = ItemWithHotLetter(menu_, item_, letter);
  if (item == 0) return;
  // The item becomes current first because EnterItem works on menu_ and item_.
  item_ = static_cast<int16_t>(item);
  EnterItem();
}

void MenuRunner::MoveTitle(int step) {
  int title = CyclicTitle(menu_, step);
  // Moving keeps the mode: an open pull-down is replaced by the neighbour's, while on the bar only
  // the highlight moves.
  if (open_) {
    ClosePulldown();
    OpenWithFirstItem(title);
  }
  menu_ = static_cast<int16_t>(title);
}

void MenuRunner::Help() {
  if (!ValidMenu(menu_)) return;
  if (item_ == 0) {
    // A title has its own help code but no description, so the message line is left blank.
    ShowItemHelp(Menu(menu_).titleCode, "");
  } else {
    ShowItemHelp(Item(menu_, item_).rec.code, Item(menu_, item_).desc);
  }
}

void MenuRunner::Handle(const KeyEvent& ev) {
  // A pull-down can be open with the cursor still on the title. Up then does nothing, and Enter
  // and Down move to the first item.
  bool inPulldown = open_ && item_ != 0;
  switch (ev.event) {
    case Event::kEnter:
      if (!inPulldown) {
        if (!TitleEnabled(menu_)) {
          con::Beep();
        } else {
          OpenWithFirstItem(menu_);
        }
      } else {
        EnterItem();
      }
      break;
    case Event::kUp:
      if (inPulldown) item_ = static_cast<int16_t>(CyclicItem(menu_, item_, -1, Selectable));
      break;
    case Event::kDown:
      if (inPulldown) {
        item_ = static_cast<int16_t>(CyclicItem(menu_, item_, 1, Selectable));
      } else {
        OpenWithFirstItem(menu_);
      }
      break;
    case Event::kLeft:
      MoveTitle(-1);
      break;
    case Event::kRight:
      MoveTitle(1);
      break;
    case Event::kEscape:
      Choose(0, 0);
      break;
    case Event::kShortcut:
      ClosePulldown();
      // LookUpShortcut has already stored the choice. Going through Choose here would need the
      // same numbers again, so the run only closes and ends.
      done_ = true;
      break;
    case Event::kHelp:
      Help();
      break;
    case Event::kTitleKey:
      // Closing first resets open_ and item_, so the letter is looked up from the bar even when it
      // belongs to the title already open.
      ClosePulldown();
      TypedLetterOnBar(ev.letter);
      break;
    case Event::kLetter:
      if (ev.letter == '\0') break;
      if (inPulldown) {
        TypedLetterInPulldown(ev.letter);
      } else {
        TypedLetterOnBar(ev.letter);
      }
      break;
  }
}

// Runs the cascade of the current item and acts on how it ended.
void MenuRunner::RunCascade(int cascade) {
  if (!ValidMenu(cascade) || Menu(cascade).title.state != kMenuCascaded) {
    con::Beep();  // the item names a menu that cannot open
    return;
  }
  int16_t menu = static_cast<int16_t>(cascade);
  int16_t item = cascadeItem_;
  MenuRunCascade(menu, item);
  // Cancelling returns item 0, so the cascade starts on its first selectable item the next time.
  cascadeItem_ = item;
  if (menu == 0) return;  // cancelled: the parent stays open on its item
  // Takes off the highlight drawn by DrawCascadeParent and blanks the description line, which the
  // saved pull-down area does not restore.
  DrawEntry(menu_, item_, false);
  if (item != 0) {
    Choose(menu, item);
    return;
  }
  ClosePulldown();  // the Alt key of a title: that title opens
  OpenWithFirstItem(menu);
  menu_ = menu;
}

void MenuRunner::Drive(char startKey, int16_t menu, int16_t item) {
  Toolkit& tk = Tk();
  if (!tk.processing) return;
  // The screen may have changed since the last run, so old saved areas must not be used again.
  for (int m = 1; m <= tk.menus; ++m) Menu(m).area.saved = false;
  open_ = done_ = false;
  // When no title is enabled this stays at 1, and drawing and opening check the state themselves.
  menu_ = static_cast<int16_t>(TitleEnabled(1) ? 1 : CyclicTitle(1, 1));
  item_ = 0;
  cascadeItem_ = 0;
  MenuShowHotLetters(-1);
  if (startKey != '\0') {
    TypedLetterOnBar(startKey);
  } else if (ValidMenu(menu) && item >= 0 && item <= tk.items) {
    int parent = 0, parentItem = 0;
    // A cascade cannot stand alone. Its parent opens on the item that names it, and EnterItem then
    // runs the cascade starting on the wanted item.
    if (Menu(menu).title.state == kMenuCascaded && ParentOf(menu, parent, parentItem)) {
      if (TitleEnabled(parent)) {
        OpenMenu(parent, parentItem);
        cascadeItem_ = item;
        EnterItem();
      }
    } else if (TitleEnabled(menu)) {
      // Item 0 opens the pull-down but leaves the cursor on the title.
      OpenMenu(menu, item == 0 ? 0 : SelectableFrom(menu, item));
    }
  }
  while (!done_) {
    DrawEntry(menu_, item_, true);
    KeyEvent ev = ReadMenuEvent();
    // As in the cascade, the highlight is removed with the old position, before Handle changes
    // menu_ or item_.
    DrawEntry(menu_, item_, false);
    Handle(ev);
  }
  MenuShowHotLetters(0);
}

}  // namespace

// ---- Setting up ---------------------------------------------------------------------------------

void MenuSetup(int16_t menus, int16_t items, int16_t barRow) {
  Toolkit& tk = Tk();
  tk.menus = std::max<int16_t>(menus, 0);
  // At most 255 items, because shortcuts and cascades pack menu * 256 + item and the item part
  // must fit in the remainder.
  tk.items = static_cast<int16_t>(std::clamp<int>(items, 0, 255));
  tk.menu.assign(static_cast<size_t>(tk.menus) + 1, MenuData{});
  for (MenuData& m : tk.menu) m.items.assign(static_cast<size_t>(tk.items) + 1, MenuItemData{});
  DefineHotKey(ExtendedKey(kPointerKey), kPointerKey, "");
  tk.barRow = barRow;
  tk.processing = true;
  tk.shortcuts.fill(MenuShortcut{});
  tk.helpPrefix = ' ';
  tk.pointerMap.fill(0);
}

void MenuDefine(int16_t menu, int16_t item, int16_t state, std::string_view text, int16_t& hotPos,
                int16_t subMenu, std::string_view desc, int16_t code) {
  std::string trimmed = RTrimAll(text);
  // hotPos is changed in the caller's variable too, and before the menu and item are checked. For
  // a text of 4 characters, both 0 and 9 become 4. A cascaded title is left out because its hotPos
  // holds the packed parent.
  int length = static_cast<int>(trimmed.size());
  if ((hotPos == 0 || hotPos > length) && state != kMenuCascaded)
    hotPos = static_cast<int16_t>(length);
  if (!ValidMenu(menu) || !ValidItem(item)) return;
  MenuData& m = Menu(menu);
  if (item == 0) {
    if (state < kMenuAbsent || state > kMenuCascaded || state == kMenuChecked) {
      ErrorTone();
      return;
    }
    m.title.text = std::string(text.substr(0, kMenuTitleWidth));
    // The full width is needed because TitleHotChar indexes up to the last title position.
    m.title.text.resize(kMenuTitleWidth, ' ');
    m.title.state = state;
    m.title.hotPos = hotPos;
    m.titleCode = code;
    m.items[0].rec.code = code;
    if (state == kMenuCascaded) return;
    int16_t scan = AltKeyLetter(std::string(1, TitleHotChar(menu)));
    // The key is registered for disabled titles as well. FindTitleKey tests the state when the key
    // is pressed, so enabling the title later needs no new registration.
    if (scan != 0) DefineHotKey(ExtendedKey(scan), scan, "");
    return;
  }
  if (state < kMenuAbsent || state > kMenuChecked) {
    ErrorTone();
    return;
  }
  MenuItemData& it = Item(menu, item);
  it.text = trimmed;
  it.desc = std::string(desc);
  if (it.desc.size() < kMenuDescriptionWidth) it.desc.resize(kMenuDescriptionWidth, ' ');
  it.rec.state = state;
  it.rec.cascade = subMenu;
  it.rec.hotPos = hotPos;
  it.rec.code = code;
}

// Items cannot become absent or present here, so the rows from the last layout stay valid. A
// refused state falls through to the tone and changes nothing, while numbers out of range are
// ignored without a sound.
void MenuEntryState(int16_t menu, int16_t item, int16_t state) {
  if (!ValidMenu(menu) || !ValidItem(item)) return;
  if (item == 0) {
    MenuTitleRec& t = Menu(menu).title;
    if ((state == kMenuDisabled || state == kMenuEnabled) && t.state != kMenuAbsent) {
      t.state = state;
      return;
    }
  } else {
    MenuItemRec& r = Item(menu, item).rec;
    if (state >= kMenuDisabled && state <= kMenuChecked && r.state != kMenuAbsent) {
      r.state = state;
      return;
    }
  }
  ErrorTone();
}

void MenuFlipCheck(int16_t menu, int16_t item) {
  if (item < 0 || menu < 1 || item > Tk().items || menu > Tk().menus) return;
  // A title has no check mark; the null pointer sends item 0 to the same tone as a disabled or
  // absent item.
  MenuItemRec* r = item == 0 ? nullptr : &Item(menu, item).rec;
  if (r == nullptr || (r->state != kMenuEnabled && r->state != kMenuChecked)) {
    ErrorTone();
    return;
  }
  r->state = r->state == kMenuEnabled ? kMenuChecked : kMenuEnabled;
}

void MenuSetHelp(std::string_view helpFile, std::string_view prefix) {
  // An empty name keeps the file set earlier, whereas the prefix is replaced every time and
  // becomes a blank when empty.
  if (!helpFile.empty()) Tk().helpFile = std::string(helpFile);
  Tk().helpPrefix = prefix.empty() ? ' ' : prefix[0];
}

void MenuDefineShortcut(int16_t menu, int16_t item, std::string_view key, int16_t keyCode,
                        std::string_view label) {
  auto& table = Tk().shortcuts;
  // Menu 2, item 5 is stored as 517; LookUpShortcut splits it again with / and % 256.
  int16_t entry = static_cast<int16_t>(menu * 256 + item);
  auto held = std::find_if(table.begin(), table.end(), [entry](const MenuShortcut& s) {
    return s.entry == entry && s.keyCode != 0;
  });
  if (held != table.end()) {
    // An item keeps one shortcut. Removing the old entry moves the later ones up, which keeps the
    // table free of gaps as the lookup needs.
    std::move(held + 1, table.end(), held);
    table.back() = MenuShortcut{};
  }
  DefineHotKey(key, keyCode, label);
  // A code of 0 only removes: the item's entry is gone and the key is switched off.
  if (keyCode == 0) return;
  // The newest entry goes to the front, and in a full table the oldest drops off the end.
  std::move_backward(table.begin(), table.end() - 1, table.end());
  table.front() = MenuShortcut{entry, keyCode};
}

// ---- Layout and drawing -------------------------------------------------------------------------

void MenuLayout() {
  Toolkit& tk = Tk();
  tk.pointerMap.fill(0);
  int column = 2;
  for (int menu = 1; menu <= tk.menus; ++menu) {
    MenuData& m = Menu(menu);
    MenuTitleRec& t = m.title;
    if (t.state < kMenuDisabled || TitleText(menu).empty()) {
      // A title that is absent or blank loses its columns, so the next one moves up to its place
      // on the bar.
      MakeAbsent(t);
      continue;
    }
    if (t.state == kMenuCascaded) {
      int parent = 0, parentItem = 0;
      if (!ParentOf(menu, parent, parentItem)) {
        MakeAbsent(t);  // a cascade no laid-out item opens
        continue;
      }
      t.pulldownLeft = static_cast<int16_t>(Menu(parent).title.pulldownRight + 1);
      m.firstItemRow = static_cast<int16_t>(Item(parent, parentItem).rec.row + tk.barRow);
    } else {
      int length = static_cast<int>(TitleText(menu).size());
      // The first title, with 4 letters, takes columns 2 to 7: a blank, the text in 3 to 6, a
      // blank. Its pull-down starts in column 1, and the next title starts in column 8.
      t.titleLeft = static_cast<int16_t>(column);
      t.titleRight = static_cast<int16_t>(column + length + 1);
      t.pulldownLeft = static_cast<int16_t>(column - 1);
      // This check comes before the loop that fills the pointer map, which has 80 elements.
      if (t.titleRight > kScreenColumns)
        LayoutFailure("Menu bar wider than screen!  Cannot function!");
      for (int c = column; c <= t.titleRight; ++c)
        tk.pointerMap[static_cast<size_t>(c - 1)] = static_cast<int16_t>(menu);
      column += length + 2;
      m.firstItemRow = static_cast<int16_t>(tk.barRow + 2);
    }
    LayOutItems(menu);
  }
}

void MenuDrawBar() {
  Toolkit& tk = Tk();
  // The whole row is cleared first, so text from an earlier layout does not remain between the
  // titles.
  PutField(tk.barRow, 1, kScreenColumns, kColourText, kFieldWrite, "", "");
  for (int menu = 1; menu <= tk.menus; ++menu) {
    const MenuTitleRec& t = Menu(menu).title;
    if (t.state != kMenuEnabled && t.state != kMenuDisabled) continue;
    Write(tk.barRow, t.titleLeft + 1, t.state == kMenuEnabled ? kColourText : kColourDisabled,
          TitleText(menu));
  }
}

void MenuDrawPlain(int16_t menu, int16_t item) {
  DrawEntry(menu, item, false);
}

void MenuDrawSelected(int16_t menu, int16_t item) {
  DrawEntry(menu, item, true);
}

// Any flag other than 0 marks the letters and 0 returns them to the text colour; Drive does both,
// around its loop.
void MenuShowHotLetters(int16_t flag) {
  for (int menu = 1; menu <= Tk().menus; ++menu) {
    const MenuTitleRec& t = Menu(menu).title;
    if (t.state != kMenuEnabled) continue;
    Write(Tk().barRow, t.titleLeft + t.hotPos, flag != 0 ? kColourHot : kColourText,
          std::string(1, TitleHotChar(menu)));
  }
}

void MenuOpenPulldown(int16_t menu) {
  if (!ValidMenu(menu)) return;
  MenuData& m = Menu(menu);
  const MenuTitleRec& t = m.title;
  if (t.state != kMenuEnabled && t.state != kMenuCascaded) return;
  // The same substitute width as in LayOutItems, so the drawn frame matches the columns laid out
  // and saved.
  int w = t.widestItem == 0 ? kEmptyWidth : t.widestItem;
  int left = t.pulldownLeft;
  int first = m.firstItemRow;
  // Saving must come before the first write, since the title highlight, the frame and the shadow
  // all fall on screen contents that closing has to bring back.
  if (!m.area.saved) SavePulldownArea(menu);
  if (t.state == kMenuEnabled) DrawTitle(menu, true);
  std::string line(static_cast<size_t>(w + 2), kLine);
  Write(first - 1, left, kColourText, kTopLeft + line + kTopRight);
  for (int item = 1; item <= Tk().items; ++item)
    if (ItemPresent(menu, item)) DrawPulldownItem(menu, item, w);
  int bottomBorder = LastPresentRow(menu) + 1;
  Write(bottomBorder, left, kColourText, kBottomLeft + line + kBottomRight);
  // The hot letters go in last because the rows are drawn in one colour and would cover them.
  for (int item = 1; item <= Tk().items; ++item)
    if (Selectable(menu, item)) DrawItemHot(menu, item, kColourHot);
  // The shadow is two columns on the right and one row below, shifted in by two columns. Only the
  // colour changes there, and the text underneath stays.
  ColorScreenRect(first, left + w + 4, bottomBorder, left + w + 5, kShadow);
  ColorScreenRect(bottomBorder + 1, left + 2, bottomBorder + 1, left + w + 5, kShadow);
}

// Works in both directions by length: two characters are an extended key whose scan gives the
// letter, and one character gives its scan code. Scan 33 returns F, and F returns 33. Anything not
// in the tables returns 0.
int16_t AltKeyLetter(std::string_view keyText) {
  if (keyText.size() > 1) {
    // Codes 128 to 131 would be negative as signed characters and would not match the table.
    auto scan = static_cast<uint8_t>(keyText[1]);
    for (size_t i = 0; i < kAltScans.size(); ++i)
      if (kAltScans[i] == scan) return static_cast<int16_t>(static_cast<uint8_t>(kAltKeys[i]));
    return 0;
  }
  if (keyText.size() == 1) {
    size_t at = kAltKeys.find(keyText[0]);
    if (at != std::string_view::npos) return kAltScans[at];
  }
  return 0;
}

// ---- The menu run -------------------------------------------------------------------------------

void MenuRun(int16_t key, int16_t& menu, int16_t& item) {
  char startLetter = '\0';
  if (key != 0 && key != kMenuScanF10 && key > 0 && key <= 255) {
    char letter = static_cast<char>(AltKeyLetter(std::string{'\0', static_cast<char>(key)}));
    for (int title = 1; letter != '\0' && title <= Tk().menus; ++title)
      if (TitleEnabled(title) && TitleHotLetter(title) == letter) startLetter = letter;
  }
  // F10 opens the first menu on its first item and overrides the caller's numbers.
  if (key == kMenuScanF10) menu = item = 1;
  int16_t a = 0, b = 0, c = 0, d = 0;
  MouseState(a, b, c, d);
  if (key != kMenuScanF10 && startLetter == '\0' && menu == 0) return;
  HotKeyTable saved;
  // The caller's keys stay active during the run, which lets title keys and shortcuts end the
  // input and reach ReadMenuEvent.
  SaveHotKeys(saved, 0);
  // F10 stops being a hot key until RestoreHotKeys puts the caller's table back.
  DefineHotKey(ExtendedKey(kCodeF10), 0, "");
  DefineHotKey(CharacterKey('\x1b'), kCodeEsc, "Esc=Cancel");
  DefineHotKey(CharacterKey('\r'), kCodeEnter, "");
  for (int16_t arrow : {kCodeUp, kCodeDown, kCodeLeft, kCodeRight})
    DefineHotKey(ExtendedKey(arrow), arrow, "");
  ShowKeyLabels();
  MenuRunner runner;
  runner.Drive(startLetter, menu, item);
  RestoreHotKeys(saved);
}

// Code 0 has to come first: it moves the pending choice to last, and 1 and 3 read from there. Code
// 2 only looks, giving -1 while a choice is waiting, and does not use it up.
int16_t MenuChoice(int16_t what) {
  Toolkit& tk = Tk();
  switch (what) {
    case 0:
      tk.last = tk.pending;
      tk.pending = Choice{};
      return tk.last.menu;
    case 1:
      return tk.last.item;
    case 2:
      return tk.pending.menu != 0 && tk.pending.item != 0 ? -1 : 0;
    case 3:
      // After a cancelled run last holds 0 and 0, so there is no item whose code could be
      // returned.
      if (!ValidMenu(tk.last.menu) || tk.last.item < 1 || tk.last.item > tk.items) return 0;
      return Item(tk.last.menu, tk.last.item).rec.code;
    default:
      return 0;
  }
}

void MenuEnable() {
  Tk().processing = true;
}

void MenuDisable() {
  Tk().processing = false;
}

// Both outputs keep the caller's values when no enabled title has the key.
void MenuFindTitleKey(int16_t keyCode, std::string& letter, int16_t& menu) {
  char found = '\0';
  int16_t title = 0;
  if (FindTitleKey(keyCode, found, title)) {
    letter = std::string(1, found);
    menu = title;
  }
}

void MenuShortcutLookup(int16_t keyCode) {
  // A match shows only in the pending choice, which the caller reads through MenuChoice.
  LookUpShortcut(keyCode);
}

// ---- What the toolkit holds
// -----------------------------------------------------------------------

int16_t MenuCount() {
  return Tk().menus;
}

int16_t MenuItemCount() {
  return Tk().items;
}

int16_t MenuBarRow() {
  return Tk().barRow;
}

// For a number out of range the reference goes to a shared default record, so callers can read it
// without a check. A reference to a real title is valid until the next MenuSetup.
const MenuTitleRec& MenuTitle(int16_t menu) {
  static const MenuTitleRec none;
  return ValidMenu(menu) ? Menu(menu).title : none;
}

const MenuItemRec& MenuItem(int16_t menu, int16_t item) {
  static const MenuItemRec none;
  return ValidMenu(menu) && ValidItem(item) ? Item(menu, item).rec : none;
}

std::string MenuItemText(int16_t menu, int16_t item) {
  return ValidMenu(menu) && ValidItem(item) ? Item(menu, item).text : std::string();
}

std::string MenuItemDescription(int16_t menu, int16_t item) {
  return ValidMenu(menu) && ValidItem(item) ? Item(menu, item).desc : std::string();
}

// Index 1 is the newest shortcut, as definitions are inserted at the front.
const MenuShortcut& MenuShortcutEntry(int index) {
  static const MenuShortcut none;
  return index >= 1 && index <= kMenuShortcuts ? Tk().shortcuts[static_cast<size_t>(index - 1)]
                                               : none;
}

// Gives the menu whose title covers a bar column, counting the blanks beside the text. It returns
// 0 between 1 and 80 where there is no title, and for columns outside that range.
int16_t MenuPointerColumn(int column) {
  return column >= 1 && column <= kScreenColumns ? Tk().pointerMap[static_cast<size_t>(column - 1)]
                                                 : 0;
}
