// The field level of the form engine: one field edited by its type letters, a choose-one group,
// the check of a whole form on F5, and the one-line description of a field's type.
//
// Form type letters, beside the editor's own (library/ZHUIEDIT.h), combined unless said:
//   X  not a field for the user: never edited, drawn or validated; the moves skip it
//   P  protected: drawn in colour 7, never edited or validated; the moves skip it
//   O  action field (a button), drawn in colour 13 (16 with form colour 4)
//   T  toggle "[X]" / "[ ]", value "X" or blank; never validated
//   B  (exactly "B") choose-one group member; consecutive B fields are one group
//   V  choice: the value must occur in the choice text; Space shows the next item
//   Y  yes or no: the choice text is "Y N"; blank becomes "N"
//   D  date: CheckDate against the choice text as mask (-1 none, 1-9999 various with a mask of
//      6 or more characters)
//   H  not below -1          E  every character in the choice text
//   R  range "low,high"      G  identifier, "_"-filled on the left, not empty; g may be empty
//   a  letters only          +  greater than 0
//   r  blank (numeric: 0) accepted without checks
//   W  warning only: an invalid value may be left unless the header sets strictWarnings
//   F  check only: never edited, only tested
//   character 16 a pointer drawn after the field
// Of D, H, E, R and Y/V only one takes effect, in the order Y or V, D, H, E, R; G or g, a and +
// are tested in addition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/ZHUIFSCN.h"

// Colours of the field level.
inline constexpr int kFieldEditColour = 3;
inline constexpr int kFieldShownColour = 2;
inline constexpr int kTypeHelpColour = 7;
inline constexpr int kTypeHelpErrorColour = 5;
inline constexpr int kProtectedColour = 7;

// Edits (or, with F in type, only checks) one field at screen position pos (row, column, width)
// until it is left with a valid value or with a key that leaves without checks (Esc, F1, a
// program key); exitCode receives the ending key. invalid: -1 for a value that fails in
// check-only mode, else 0.
void EditField(const FieldPos& pos, std::string& value, std::string& type, std::string_view choice,
               int16_t& exitCode, int16_t& invalid);

// Runs the choose-one group that contains field; exitCode receives the ending key and field the
// group's first member (after Shift+Tab) or its last member (after any other key).
void EditChoiceGroup(int16_t& field, const FormPositions& pos, const FormTexts& types,
                     FormTexts& values, int16_t& exitCode, const FormTexts& prompts);

// Checks every field (X fields skipped) in check-only mode, writes the normalised values back
// and returns the first field that fails, 0 when all pass.
int16_t ValidateForm(const FormPositions& pos, const FormTexts& choices, const FormTexts& types,
                     FormTexts& values);

// The description of a field's type for the message line; numericIndex receives the position in
// "0123456789ND+'" of the type's first character that occurs there (0 for none).
std::string FieldTypeHelp(std::string_view type, std::string_view choice, int width,
                          int16_t& numericIndex);
