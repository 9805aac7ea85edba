// The one-line field editor through which dialogs, forms, menus, lists and programs read a value
// or wait for a key: it edits the characters on the screen at the field's place, ends on Enter or
// on an active hot key, then cleans, converts and checks the value by its type letters.
//
// Type letters (several may be combined; others are ignored here):
//   A   auto-exit: moving past the last position ends the field with exit code 0
//   O   only Enter and hot keys act (a button, or a wait for a key on a shown value)
//   U   upper case, as typed and in the result
//   I   hidden: starts from EditorPreset() and shows one asterisk per character
//   '…' a picture between apostrophes, aligned to the field's right end: "#" is typed, any other
//       character is a literal entered by itself; the result keeps the "#" positions only
//   D   numeric, 0 decimals, "V…" or 1-9999 give "1" (various), "N…" or -1 give "-1" (none) when
//       the field is wider than 6
//   0-9 numeric with that many decimals; typed without a point they are implied ("12345" in a
//       2-decimal field is 123.45)
//   N   numeric, decimals as typed
//   H   text in which "N…" or -1 give "-1" (none)
//   C   keep the full width (left-justified, blank-padded)
// A numeric result is rounded half up and right-justified in the width; a value that is no
// number, or too long, beeps and is edited again (mode 4: exit code -1 and "").
//
// Modes: 4 checks EditorPreset() only, showing nothing and reading no key; 8 negates the exit
// code when the field ended while the cursor stood at position 1; the others are PutField's
// display modes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kEditCheckOnly = 4;
inline constexpr int kEditSignalFirstKey = 8;

// Rows and columns are 1-based; colour is a colour-table index. exitCode receives 0 for Enter
// (when Enter is not a hot key) or a field that filled up, else the code of the hot key.
std::string InputField(int row, int col, int width, int colour, int mode, std::string_view type,
                       int16_t& exitCode);
