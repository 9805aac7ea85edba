// The selection list dialog: a code list shown as a scrolling list, in a window of its own or on
// the caller's screen, for choosing one entry or marking any number of them, with typed search,
// and the two hooks through which a program takes part in every key.
//
// HOOK BINDING. The list hooks are bound by fixed names at link time, as the form hooks are
// (library/ZHUIFSCN.h): SelectBegin and SelectEnd below are declared here with one signature
// each and are defined once by every program that links ChooseFromList; the program dispatches
// on the hook tag of the SelectSpec. A program without list hooks of its own links the object
// library tb_nolisthooks (module ZHUISCFL), which defines the empty pair. A program that shows no
// list needs neither: nothing pulls this module's object out of tb_library then. A program also
// links exactly one code-list back end (tb_codelist_file or tb_codelist_btrieve, see
// library/ZHUISCLS.h).
//
// Hook contract, per key:
//   SelectBegin(typed, spec, abort) before the key, with typed = the current entry's display
//   code and abort = 0. The hook may change spec.entry and spec.cursorRow (the list moves there
//   after the key), or answer with abort:
//     -1  it has read the key itself: spec.lastKey is the key, typed the typed text
//      2  accept the current entry: code := typed, and the list ends after this round
//     any other nonzero value: the list ends after this round (result 0)
//   With 2 or another ending value no key is read and the key of the round is 0 unless
//   SelectEnd sets one.
//   SelectEnd(typed, spec, abort) once the key is known (spec.lastKey), with typed = the typing
//   field's text; it may change typed, spec.lastKey, spec.entry and spec.cursorRow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the caller asks for; the dialog writes back entry, cursorRow, lastKey and help.
struct SelectSpec {
  int16_t list = 0;        // code list 1 to 9
  int16_t kind = 0;        // units: 2 multiple choice, else single; tens: 0 own window, 1 caller's
  int16_t searchMode = 0;  // 0 first code not below the text, 1 equal, 2 starts with, other none
  std::string mask = " ";  // first type letter of the typing field; the dialog appends "CU"
  int16_t keyLabelFlag = 0;  // 0 caller's keys off; else they stay and end the list (2: at once)
  int16_t allowEmpty = 0;    // a multiple choice may be accepted with nothing marked
  int16_t scrollColumn = 0;  // 0 the window's last inner column, > 0 that column, < 0 none
  int16_t codeWidth = 0;     // code column and typing field; 0 = description-only list
  int16_t echoRow = 0;       // typing field and code echo; both 0 = the line below the list
  int16_t echoColumn = 0;
  int16_t descWidth = 0;    // description column
  int16_t descEchoRow = 0;  // description echo; both 0 = below the list, after the code
  int16_t descEchoColumn = 0;
  int16_t rows = 0;  // list rows; 0 = automatic
  int16_t top = 0;   // top row and left column of the window (frame) or of the area
  int16_t left = 0;
  std::string help;       // F1 topic; "NOHLP" no F1; blank = "SEL01" / "SEL02", written back
  int16_t entry = 0;      // in: the entry to start on (0 = first); out: the current entry
  int16_t cursorRow = 0;  // in: the row showing it (0 = automatic); out: the cursor's row
  int16_t lastKey = 0;    // the key being handled; out: the key that ended the list
  std::string hookTag;    // free for the caller's hooks
};

// Results of ChooseFromList besides a code-list status.
enum SelectResult : int16_t {
  kSelectAccepted = 0,  // also when a hook ended the list
  kSelectCancelled = -1,
  kSelectFreeCode = -3,  // single choice: a typed code that is not in the list was accepted
  kSelectNoRoom = -4,    // the list does not fit on the caller's screen
};

// Shows list spec.list and returns a SelectResult or the code-list status of a failed page load
// or mark change. code: in, a code to start on (and, for multiple choice, to mark); out, the
// chosen or typed code. heading1 and heading2 head the code and the description column (both
// empty: no heading lines).
//
// A list window never reaches past column 80: an own window that would is moved left (and kept to
// 80 columns), and nothing is drawn past column 80 on the caller's screen.
int16_t ChooseFromList(std::string& code, SelectSpec& spec, std::string_view title,
                       std::string_view heading1, std::string_view heading2);

// ---- The program's hooks (defined by each program, or by tb_nolisthooks) -----------------------
void SelectBegin(std::string& typed, SelectSpec& spec, int16_t& abort);
void SelectEnd(std::string& typed, SelectSpec& spec, int16_t& abort);
