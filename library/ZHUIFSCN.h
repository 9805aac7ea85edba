// The form engine: every data-entry screen runs as a full-screen form over a set of parallel lists
// that the caller owns (form lines, field positions, type letters, choice texts, values), drawn in
// a rectangle of the screen that scrolls when the form is taller or wider, with the moves between
// fields, the go-to-field mode of F2, acceptance with F5 and the four form hooks.
//
// HOOK BINDING. The hooks are bound by fixed names at link time: ScreenBegin, FieldBegin,
// FieldEnd and ScreenAccept are declared below with one signature (FormHook) and every program
// that shows forms defines all four once, for all its forms, dispatching on the form's title (a
// hook with nothing to do is an empty function). The library calls them by these names; there is
// no registration. Only this module and the field level (ZHUIFLDS) refer to them, so a program
// that shows no form never pulls either object out of tb_library and needs no hooks. The
// selection-list hooks follow the same rule (library/ZHUISELC.h).
//
// Lists are numbered from 1 (entry 0 is not used): prompts has one text per form line, pos, types
// and values one entry per field (the number of fields is types.size() - 1), choices is free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where a field is: form row (1 = the first prompt line), form column (1 = the form area's first
// column), width, and the index of its choice text (0 = the field's own entry of choices, unless
// the header says there are no default choices).
struct FieldPos {
  int16_t row = 0;
  int16_t column = 0;
  int16_t width = 0;
  int16_t choice = 0;
};

struct FormHeader {
  int16_t top = 0;           // first screen row of the area; below 1: added to 4
  int16_t rows = 0;          // rows of the area; below 1: added to ScreenRows - 6
  int16_t left = 0;          // first screen column; 0 gives 1
  int16_t width = 0;         // columns; 0 gives 80 - left + 1
  int16_t colour = 0;        // form colour (lines, frames of toggles and groups, marks); 0 gives 1
  int16_t showTypeHelp = 0;  // type help on the message line while a field is edited
  int16_t keyMode = 0;       // 0 caller's keys off, 1 or 2 kept active, 3 neither saved
                             // nor restored; with 2 or 3 F5 ends the form at once
  int16_t noDefaultChoices = 0;  // a choice index of 0 gives no choice text
  int16_t strictWarnings = 0;    // W fields are held like all others when invalid
  int16_t noWrap = 0;            // no wrap-around from the last field or the first
  int16_t markColumn = 0;        // 0 just right of the area, > 0 left + this, < 0 no marks
};

using FormTexts = std::vector<std::string>;
using FormPositions = std::vector<FieldPos>;

// Exit codes of a form beside the keys' own.
inline constexpr int16_t kFormCancelled = 27;
inline constexpr int16_t kFormAccepted = 63;

// Runs the form; returns the code of the key that ended it (27 Esc, 63 F5 accepted) or what a
// hook left in the exit code. field: in, the field to start on (0 = the first); out, where the
// form ended. keyLabels: F1 to F10 as SetFunctionKeys takes them ("Help,,,,Accept"); F2 is the
// go-to-field key when it has a label. A form whose fields all have X or P returns 27 at once.
int16_t FullScreenInput(const std::string& title, const FormHeader& header, FormTexts& prompts,
                        int16_t& field, FormPositions& pos, FormTexts& types, FormTexts& choices,
                        FormTexts& values, std::string_view keyLabels);

// Sets the form area from the four header values by the header's rules.
void SetFormArea(int top, int rows, int left, int width);
// Scrolls so that field is visible; redraws the area only when the scroll position changed.
void DrawFormPage(const FormTexts& prompts, const FormPositions& pos, FormTexts& values,
                  const FormTexts& types, int field);
// Draws the values of every field that lies wholly in the visible part.
void ShowFormFields(const FormPositions& pos, FormTexts& values, const FormTexts& types);
// F2 mode: asks for a field number on row ScreenRows - 3 and edits that field there.
void GoToFieldNumber(const std::string& title, FormPositions& pos, FormTexts& values,
                     FormTexts& types, FormTexts& choices, int16_t& exitCode, int16_t& field,
                     int16_t& abort);

// ---- The engine's state, for the field level ----------------------------------------------------
struct FormArea {
  int top = 4, rows = 19, left = 1, width = 80;
};
const FormArea& CurrentFormArea();
int FormColour();           // the form colour in use
bool FormShowsTypeHelp();   // header showTypeHelp
bool FormStrictWarnings();  // header strictWarnings
// Colour of action fields and pointers: 13, or 16 with form colour 4.
int FormActionColour();
// The screen row and column of a field at the current scroll position (width and choice kept).
FieldPos FormScreenPosition(const FieldPos& pos);
// The choice text of a field: choices(index) for a nonzero index, else choices(field) unless
// the form has no default choices, else empty.
std::string FormChoiceText(const FormPositions& pos, const FormTexts& choices, int field);
// True when a field's type takes no cursor (X or P).
bool FieldSkipped(const FormTexts& types, int field);
int FormFieldCount(const FormTexts& types);

// ---- The program's hooks (defined by each program that shows forms) ----------------------------
// title: the form's title; the lists are the form's own; exitCode, field and abort by reference.
using FormHook = void(const std::string& title, FormPositions& pos, FormTexts& values,
                      FormTexts& types, int16_t& exitCode, int16_t& field, int16_t& abort);
// Once, after the form is drawn and the keys are set: exitCode 27, abort, or a field outside the
// form end it at once; field chooses the first field.
FormHook ScreenBegin;
// Before each field is edited (also X fields, and in F2 mode after a number was chosen): abort
// ends the form with the exitCode left; field may be changed; otherwise exitCode becomes 0.
FormHook FieldBegin;
// After each field unless it was left with Esc; exitCode holds the ending key and drives the
// move (0 next, 27 end, 63 accept, others stay); abort ends the form; field may be set.
FormHook FieldEnd;
// After F5 when every field passed, with field 0: a field number resumes editing there; exitCode
// 27 or abort also end the form.
FormHook ScreenAccept;
