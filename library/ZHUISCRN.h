// Screen layout, colours and message lines: the screen initialisation, the colour table, the
// field writer every output goes through, the title bar, the work-area background, the message,
// status, context and key-label lines, and saving a screen area.
//
// Layout of 80 columns: title bar on row 1, menu bar on row 2, work area from row 3, context
// line on row ScreenRows() - 2, message line on ScreenRows() - 1, key-label line on the last row.
// Rows and columns are 1-based.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- Display type, rows and colours -----------------------------------------------------------
// 1 monochrome, 2 colour adapter in black-and-white mode, 3 colour, 5 EGA, 7 VGA.
int16_t DisplayType();
int16_t ScreenRows();  // 25, or the DOS line count on EGA and VGA when field 2 asks for it

inline constexpr int kColourEntries = 18;
struct ColourEntry {
  int16_t foreground = 7;  // 0-15
  int16_t background = 0;  // 0-7
};
// An entry of the colour table (an index outside 0-17 gives entry 0).
ColourEntry Colour(int index);
// Its text attribute byte: background x 16 + foreground.
uint8_t ColourAttribute(int index);

// Display type from character 4 of field 2 (1-7) or detected, then limited to 3; with
// character 5 "X" a colour display takes the detected adapter and, on EGA and VGA, the DOS line
// count. Fills the colour table, reads the trace filter when tracing, starts the mouse
// procedures. Returns the display type.
int16_t InitScreen();

// ---- The field writer -------------------------------------------------------------------------
enum PutFieldMode : int {
  kFieldWrite = 0,
  kFieldBlink = 1,          // foreground + 16
  kFieldInvisible = 2,      // foreground := background
  kFieldReturn = 3,         // nothing written: the formatted text comes back in value
  kFieldPreset = 4,         // nothing written: the formatted text becomes the editor preset
  kFieldWriteOnChange = 6,  // written as mode 0: every write here carries its own colour
};
// Formats value by mask into exactly width characters (see FormatField) and writes it at (row,
// column) in the colour table entry `colour`, by mode; writing leaves the cursor hidden after
// the field. Any other mode writes like kFieldWrite.
void PutField(int row, int column, int width, int colour, int mode, std::string_view mask,
              std::string& value);
// The same for a value that need not come back (modes other than kFieldReturn).
void PutField(int row, int column, int width, int colour, int mode, std::string_view mask,
              std::string_view value);
// Masks: empty = left-justified text; a digit = that many decimals (numeric); "N" numeric with
// the value's own decimals; a picture in single quotes ('ZZZ,ZZ#.##', '##/##/##') filled from the
// right by the number's digits; "D" shows "various" and "none", "H" "none"; "I" asterisks.
std::string FormatField(int width, std::string_view mask, std::string_view value);
// The text PutField mode 4 leaves for the field editor, which empties it when it takes it.
std::string& EditorPreset();

// ---- Title bar, background, lines -------------------------------------------------------------
// " " + firm name + separator + title + " " cut to 78 and centred on 80 characters of code 177.
std::string TitleText(std::string_view title);
void DrawTitleBar(std::string_view title);  // clears the screen, title on row 1
void FillBackground();                      // code 176 over the work area, colour 12
// The message line, in upper case; a leading Esc character shows " Esc=Cancel" on the key-label
// line, otherwise that line is blanked. Then the trace hook gets the message ("GX").
void ShowMessage(std::string_view message);
// The status line: " " + message right-aligned to end in column 79 of the message row; the
// cleared width never shrinks until the next message. Then the trace hook gets it ("DS").
void ShowStatus(std::string_view message);
// The context line: entity or group, state and tax year, and two labelled values.
void ShowContextLine(std::string_view label1, std::string_view value1, std::string_view label2,
                     std::string_view value2);
// Sizes buffer to 2 x width x height + 4 and saves the rectangle into it (SaveScreenRect).
void SaveScreen(int top, int left, int bottom, int right, std::string& buffer);
