// Hot keys: the program-wide table of active keys that end any input and hand a code back, the
// function-key labels, and the key-label line on the last screen row.
//
// The table has 35 slots, numbered 1 to 35: slot n (1-10) is Fn, 11 Enter, 12 Esc, and 13 to 35
// hold any other key, packed in the order of registration (the first entry with code 0 ends the
// used part). A key is kept as the keyboard value: an ordinary key is its character followed by a
// blank, an extended key NUL followed by the scan code; two NULs mark an empty entry.
//
// How a routine uses it: SaveHotKeys (with clear when only its own keys may act), DefineHotKey
// and SetFunctionKeys for its keys, ShowKeyLabels, and RestoreHotKeys on the way out.
//
// Movement keys (the arrows, PgUp, PgDn, Home, End, Tab and Shift+Tab) are never pushed out of a
// full table: a key registered when slots 13 to 35 are all used replaces the last entry that is
// not a movement key (slot 35 unless that holds one). So a menu or list that adds its arrows to a
// caller's full table keeps every arrow, and no later key knocks one out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/console.h"

// ---- Key codes ----------------------------------------------------------------------------------
// The character code of an ordinary key, the scan code of an extended one.
enum KeyCodeValue : int16_t {
  kCodeTab = 9,
  kCodeEnter = 13,
  kCodeEsc = 27,
  kCodeShiftTab = con::kScanTab,
  kCodeF1 = con::kScanF1,  // F1 to F10: 59 to 68
  kCodeF2 = con::kScanF1 + 1,
  kCodeF4 = con::kScanF1 + 3,
  kCodeF5 = con::kScanF1 + 4,
  kCodeF6 = con::kScanF1 + 5,
  kCodeF10 = con::kScanF10,
  kCodeHome = con::kScanHome,
  kCodeUp = con::kScanUp,
  kCodePgUp = con::kScanPgUp,
  kCodeLeft = con::kScanLeft,
  kCodeRight = con::kScanRight,
  kCodeEnd = con::kScanEnd,
  kCodeDown = con::kScanDown,
  kCodePgDn = con::kScanPgDn,
  kCodeCtrlF8 = con::kScanCtrlF1 + 7,
  kCodeCtrlEnd = con::kScanCtrlEnd,
  kCodeCtrlHome = con::kScanCtrlHome,
};

// Keyboard values as DefineHotKey and HotKeyCode take them.
std::string ExtendedKey(int scan);          // NUL + scan code: ExtendedKey(kCodeUp)
std::string CharacterKey(char ch);          // the character: CharacterKey('\r') is Enter
std::string KeyValue(const con::Key& key);  // a key read from the keyboard, as above
// The table's two-character form of a keyboard value: cut to 2, a one-character key padded with
// a blank.
std::string HotKeyText(std::string_view key);

// ---- The table ----------------------------------------------------------------------------------
inline constexpr int kHotKeySlots = 35;
inline constexpr int kHotKeyLabelWidth = 12;
inline constexpr int kEnterSlot = 11;
inline constexpr int kEscSlot = 12;
inline constexpr int kFirstOtherSlot = 13;

struct HotKeyRec {
  std::array<char, 2> key{};                    // keyboard value; two NULs = empty
  std::array<char, kHotKeyLabelWidth> label{};  // blank-padded
  int16_t code = 0;                             // 0 = not active

  std::string keyText() const { return std::string(key.data(), key.size()); }
  std::string labelText() const;  // without trailing blanks and NULs
  bool operator==(const HotKeyRec&) const = default;
};
// Slot n is element n - 1.
using HotKeyTable = std::array<HotKeyRec, kHotKeySlots>;

// The program's table (read only; change it through the operations below).
const HotKeyTable& HotKeys();
const HotKeyRec& HotKeySlot(int slot);  // 1 to 35

// Registers key with code and label (cut to 12), or with code 0 switches it off. Enter, Esc and
// F1-F10 have their own slots; any other key takes the first free slot of 13-35 or the one that
// holds it already, and a removed one closes up the rest, keeping their order.
void DefineHotKey(std::string_view key, int16_t code, std::string_view label);
// The code of the first entry whose key equals key (as 2 characters); 0 when none.
int16_t HotKeyCode(std::string_view key);
// F1 to F10 from a comma-separated list of labels ("Help,,,,Accept": F1 Help, F5 Accept); an
// empty item and the keys after the list's end are switched off.
void SetFunctionKeys(std::string_view labels);
// The key-label line of the active keys (Enter, Esc, F1-F10, then the others) on the last row,
// and the message line above it cleared.
void ShowKeyLabels();
// The text of the key-label line as ShowKeyLabels writes it, cut to 80 characters.
std::string KeyLabelLine();
// Copies the table into saved; a clear other than 0 then empties the whole table.
void SaveHotKeys(HotKeyTable& saved, int16_t clear);
// Copies saved back into the table and redraws the key-label line.
void RestoreHotKeys(const HotKeyTable& saved);
