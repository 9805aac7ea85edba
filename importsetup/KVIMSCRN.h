// The import set-up's form hooks (ScreenBegin, FieldBegin, FieldEnd, ScreenAccept for the screens
// "MAIN" and "FORMAT") and the checks and pickers they use: the Great Plains switch of the options
// screen, the import path check, the pick lists of files, the format and map name checks, the
// position checks of the format grid and the summary of a format.
#pragma once

#include <cstdint>
#include <string>

#include "library/ZHUIFSCN.h"

// The pick list of the import file, format name or map name field (field, in and out): the key
// that ended the list, or kNoFileList when there was nothing to pick (a message was shown and
// field names where the cursor goes).
inline constexpr int16_t kNoFileList = -1;
int16_t SelectFile(int16_t& field, const std::string& screen, FormPositions& pos, FormTexts& values,
                   FormTexts& types);

// Checks a format or map name against its radios (Open Existing needs the file, Create New needs
// it missing): 0 accepted, or -1 after a message, with fullName cleared and field moved.
int16_t CheckFileName(std::string& fullName, int16_t& field, FormTexts& values);

// The full file name of the format or map name field: "" for an empty name, else the shared data
// directory + "KV" + name + ".SPC" or + "KN" + name + ".MAP".
std::string MakeFileName(const std::string& name, int16_t field);

// Splits a path (trimmed in place) into its directory part (ending in "\") and its file part.
void ParsePath(std::string& path, std::string& dir, std::string& file);

// Screen row 24 from column 2: a text (after a beep, colour 5), or the line cleared (colour 1).
void StatusMessage(const std::string& text);

// Position checks of the fixed-column grid; 0, or -1 (the cursor stepped back). mode 1 checks a
// Beg cell, 2 an End cell. The row's Field Length is brought up to date.
inline constexpr int16_t kCheckBeg = 1;
inline constexpr int16_t kCheckEnd = 2;
int16_t CheckPositions(int16_t mode, int16_t& field, FormTexts& values, FormPositions& pos,
                       int16_t showMessages);

// The summary of the grid's format: 0 Import, 1 Modify or a failed check (field on the cell to
// mend), -1 Cancel. window: the grid's window slot, closed before the summary is shown.
int16_t ImportList(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t& field,
                   const FormTexts& prompts, int16_t showMessages, int16_t& window);

// The Field Length of a grid row from its cells (the longer of the two years' pairs).
void UpdateFieldLength(int row, FormTexts& values);
