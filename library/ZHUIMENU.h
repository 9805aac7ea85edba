// The pull-down menu bar: one bar per program with its titles, their pull-downs and cascaded
// menus, the shortcut keys, the layout of every screen position, the drawing routines, and the
// menu run that lets the user choose one item.
//
// Menus are numbered 1 to M and items 1 to N (MenuSetup); item 0 of a menu stands for its title.
// The usual order: MenuSetup, MenuSetHelp, MenuDefine and MenuDefineShortcut for every title and
// item, MenuLayout, MenuDrawBar; then MenuRun and MenuChoice for each choice. MenuEntryState and
// MenuFlipCheck change states between runs without a new layout.
//
// Colours are colour-table entries: 9 bar and pull-down text and frame, 10 hot letter, 11
// disabled text, 12 selected title or item, 13 hot letter of the selected one, 7 the item
// description on the message line; the shadow is the raw attribute 8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- States and limits --------------------------------------------------------------------------
inline constexpr int16_t kMenuAbsent = -1;
inline constexpr int16_t kMenuDisabled = 0;
inline constexpr int16_t kMenuEnabled = 1;
inline constexpr int16_t kMenuChecked = 2;   // items only
inline constexpr int16_t kMenuCascaded = 3;  // titles only: a menu opened from an item
inline constexpr int kMenuTitleWidth = 15;
inline constexpr int kMenuDescriptionWidth = 60;
inline constexpr int kMenuShortcuts = 25;
inline constexpr int kMenuLastItemRow = 21;       // no pull-down item lies below this row
inline constexpr int kMenuLastBorderColumn = 78;  // nor any right border beyond this column
inline constexpr int16_t kMenuScanF10 = 68;
inline constexpr char kMenuSeparator[] = "-";

// One title of the bar (or a cascaded menu).
struct MenuTitleRec {
  std::string text = std::string(kMenuTitleWidth, ' ');  // fixed 15 characters
  int16_t state = kMenuAbsent;
  int16_t bottomRow = 0;      // the last row the open pull-down covers (its shadow)
  int16_t pulldownRight = 0;  // the pull-down's right border
  int16_t pulldownLeft = 0;   // the pull-down's left border
  int16_t titleRight = 0;     // the last bar column of the title
  int16_t titleLeft = 0;      // the first bar column of the title (the blank before the text)
  int16_t widestItem = 0;     // length of the longest present item text
  int16_t hotPos = 1;         // 1-based hot letter; a cascaded menu: parent menu x 256 + item
};

// One item of a pull-down.
struct MenuItemRec {
  int16_t state = kMenuAbsent;
  int16_t cascade = 0;  // the cascaded menu this item opens, 0 none
  int16_t row = 0;      // screen row inside the open pull-down
  int16_t hotPos = 1;   // 1-based hot letter in the item text
  int16_t code = 0;     // the caller's number for the item; also its help topic
};

// One shortcut: menu x 256 + item and the key code that chooses it; both 0 = empty.
struct MenuShortcut {
  int16_t entry = 0;
  int16_t keyCode = 0;
};

// ---- Setting up ---------------------------------------------------------------------------------
// Sizes the bar for menus x items and discards every earlier definition; registers the pointer's
// pseudo key (NUL + character 255, code 255), stores the bar row, allows menu runs, empties the
// shortcuts and sets the help prefix to a blank (the help library name stays).
void MenuSetup(int16_t menus, int16_t items, int16_t barRow);
// Defines a title (item 0) or an item. A hotPos of 0 or beyond the text becomes the text's length
// (except for a cascaded title, whose hotPos is its parent menu x 256 + parent item) and is
// written back. Out-of-range numbers do nothing; a bad state sounds the error tone. A title's hot
// letter (unless cascaded) is registered as its Alt key.
void MenuDefine(int16_t menu, int16_t item, int16_t state, std::string_view text, int16_t& hotPos,
                int16_t subMenu, std::string_view desc, int16_t code);
// A title's state (0 or 1) or an item's (0, 1 or 2); absent entries and other values sound the
// error tone. Nothing is redrawn.
void MenuEntryState(int16_t menu, int16_t item, int16_t state);
// Turns an enabled item into a checked one and back; error tone for a title or another state.
void MenuFlipCheck(int16_t menu, int16_t item);
// The help library (an empty name keeps the previous one) and the one-character topic prefix.
void MenuSetHelp(std::string_view helpFile, std::string_view prefix);
// Gives (menu, item) the shortcut key (its keyboard value) with keyCode and label: registers the
// key as a hot key and puts the entry first in the shortcut table, dropping the oldest of 25. A
// keyCode of 0 takes the shortcut away.
void MenuDefineShortcut(int16_t menu, int16_t item, std::string_view key, int16_t keyCode,
                        std::string_view label);

// ---- Layout and drawing -------------------------------------------------------------------------
// Computes every column and row. A bar wider than 80 columns or a pull-down reaching below row 21
// is reported through FatalError and ends the program.
void MenuLayout();
void MenuDrawBar();
void MenuDrawPlain(int16_t menu, int16_t item);
void MenuDrawSelected(int16_t menu, int16_t item);
void MenuShowHotLetters(int16_t flag);  // nonzero: colour 10, else colour 9
// Saves the screen under the pull-down (once per menu run), highlights the title and draws it.
void MenuOpenPulldown(int16_t menu);
// An Alt key's letter or digit for its key text (NUL + scan code), or the Alt scan code of a
// letter or digit (upper case only); 0 for anything else.
int16_t AltKeyLetter(std::string_view keyText);

// ---- The menu run -------------------------------------------------------------------------------
// One menu run: key 0 opens (menu, item) when menu is not 0; key 68 (F10) sets both to 1 and opens
// the first title; the Alt key of an enabled title's hot letter opens that title. Any other call
// returns at once. The choice is asked for with MenuChoice afterwards.
void MenuRun(int16_t key, int16_t& menu, int16_t& item);
// 0: takes the pending choice as the last one and answers its menu (0 = nothing chosen); 1 its
// item; 2: -1 while a choice is pending, else 0; 3: the last choice's code; other values 0.
int16_t MenuChoice(int16_t what);
void MenuEnable();
void MenuDisable();
// The enabled title whose hot letter is the Alt key keyCode, searched from the last title on;
// letter and menu are set only when one is found.
void MenuFindTitleKey(int16_t keyCode, std::string& letter, int16_t& menu);
// Makes the first enabled or checked item with shortcut keyCode the pending choice.
void MenuShortcutLookup(int16_t keyCode);

// ---- What the toolkit holds (for the shell and for tests) -------------------------------------
int16_t MenuCount();
int16_t MenuItemCount();
int16_t MenuBarRow();
// A default record for numbers outside the sizes.
const MenuTitleRec& MenuTitle(int16_t menu);
const MenuItemRec& MenuItem(int16_t menu, int16_t item);
std::string MenuItemText(int16_t menu, int16_t item);
std::string MenuItemDescription(int16_t menu, int16_t item);
const MenuShortcut& MenuShortcutEntry(int index);  // 1 to 25
int16_t MenuPointerColumn(int column);             // 1 to 80: the title covering it, else 0
