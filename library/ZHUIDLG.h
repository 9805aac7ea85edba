// Dialog boxes and questions: a framed text with up to three buttons, the beeping one-button
// notice, one-key questions (an OK/Cancel box or the bottom lines), and the pieces they share.
//
// Texts use "|" as the line separator. Each dialog is modal: it opens its own window and saves
// and restores the hot-key table, so the screen and the key labels are as before when it returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a box looks; a style the caller never filled is colour 0, centred lines and no help.
struct DialogStyle {
  int16_t colour = 0;  // colour-table index of the box, its text and its buttons
  int16_t align = 0;   // 1: every line starts at the left inside edge; else lines are centred
  std::string helpId;  // help topic of F1 (up to 5 characters); blank or NUL = no help
};

// The button whose text is "CANCEL" in any case is the one Esc chooses.
bool IsCancelButton(std::string_view text);

// Shows msg in a box with buttons "<text>" on one row and returns the number (1 to 3) of the
// button chosen with Enter (or the "CANCEL" button on Esc; the last one when several are), or 0
// when the buttons do not fit or the window could not be opened. An empty button1 means one "OK"
// button; an empty button2 means button1 only. With top 0 the box is sized and centred and the
// rectangle is written back. F1 shows style.helpId from the default help library.
int16_t DialogBox(std::string_view msg, const DialogStyle& style, int16_t& top, int16_t& bottom,
                  int16_t& left, int16_t& right, std::string_view button1 = "",
                  std::string_view button2 = "", std::string_view button3 = "");

// Beeps and shows msg in a box of colour 5 with one "OK" button; returns on Enter.
void MessageBox(std::string_view msg);

// A one-character answer, upper-cased. validKeys "YN" (unless the installed product, control
// field 6, is YK or PX) asks with an OK/Cancel box, "OK" first unless defaultAnswer is "N", and
// answers "Y" for OK, "N" for Cancel or Esc. Otherwise the question is asked on the last three
// rows and a character of validKeys (either case) must be typed and confirmed with Enter; a hot
// key beeps and asks again. The hot-key table is not changed.
std::string AskQuestion(std::string_view question, std::string_view validKeys,
                        std::string_view defaultAnswer);

// The number of "|"-separated lines of text ("" is one empty line) and the longest one's length.
void MeasureText(std::string_view text, int16_t& lines, int16_t& width);

// A button on the screen: its row, the column of its text's first character (inside the angle
// brackets) and the text's length.
struct ButtonPlace {
  int16_t row = 0;
  int16_t column = 0;
  int16_t length = 0;
};

// The button-moving loop: the selected button (1-based, in and out) is shown highlighted in
// colour 7 and waits for a key; Up, Left and Shift+Tab select the previous button, Down, Right and
// Tab the next (both wrap round), the one left behind is shown again in colour; F1 shows helpId
// (when not blank) from the default help library and goes on. Any other hot key (Enter, Esc ...)
// ends the loop and comes back in key.
void SelectButton(int16_t& selected, const std::vector<ButtonPlace>& buttons,
                  const std::vector<std::string>& texts, int colour, std::string_view helpId,
                  int16_t& key);
