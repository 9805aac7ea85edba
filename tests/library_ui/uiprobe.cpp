// A small program that drives the toolkit's field editor, dialogs and help viewer from its command
// line, so that tests meet them as a user does: keys from a script, results on standard output,
// the screen and the beeps read afterwards. It starts on a blank screen. Each argument is one
// step, its parts split at ";" (texts keep "|" as their line separator):
//   fill                               the screen filled with a pattern of characters and colours
//   mark / same                        remember the screen / print "same=1" when it is unchanged,
//                                      else "same=0 row,col"
//   show:ROW;COL;TEXT                  TEXT written at the place in colour 3
//   preset:TEXT                        the field editor's preset
//   hot:KEY;CODE;LABEL                 DefineHotKey; KEY is Enter, Esc, Tab, S-Tab, F1-F10, Up,
//                                      Down, Left, Right, PgUp, PgDn, Home, End or one character
//   fkeys:LABELS  labels               SetFunctionKeys / ShowKeyLabels
//   input:ROW;COL;WIDTH;MODE;TYPE      InputField in colour 3; prints "value=[V] exit=N"
//   dialog:MSG;B1;B2;B3;HELP;ALIGN     DialogBox in colour 4 with automatic geometry; prints
//                                      "dialog=N top bottom left right"
//   msgbox:MSG                         MessageBox; prints "msgbox"
//   ask:QUESTION;VALID;DEFAULT         AskQuestion; prints "ask=A"
//   help:TOPIC;PAGE;LIBRARY            ShowHelp (LIBRARY "" = the default, "menu" = the menu help
//                                      library); prints "help page=N"
#include <string>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIEDIT.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/probe_args.h"
#include "tests/support/probe_screen.h"

namespace {

constexpr ErrorModule kModule{"UIPROBE"};

std::string KeyByName(const std::string& name) {
  struct Named {
    const char* name;
    std::string key;
  } names[] = {
      {"Enter", CharacterKey('\r')},    {"Esc", CharacterKey('\x1b')},
      {"Tab", CharacterKey('\t')},      {"S-Tab", ExtendedKey(kCodeShiftTab)},
      {"Up", ExtendedKey(kCodeUp)},     {"Down", ExtendedKey(kCodeDown)},
      {"Left", ExtendedKey(kCodeLeft)}, {"Right", ExtendedKey(kCodeRight)},
      {"PgUp", ExtendedKey(kCodePgUp)}, {"PgDn", ExtendedKey(kCodePgDn)},
      {"Home", ExtendedKey(kCodeHome)}, {"End", ExtendedKey(kCodeEnd)},
  };
  for (const Named& n : names)
    if (name == n.name) return n.key;
  if (name.size() >= 2 && name[0] == 'F')
    return ExtendedKey(kCodeF1 - 1 + StrToLong(name.substr(1)));
  return name;
}

std::vector<con::Cell>& Marked() {
  static std::vector<con::Cell> cells;
  return cells;
}

void PrintSame() {
  std::vector<con::Cell> now = tbtest::ActivePageCells();
  for (size_t i = 0; i < now.size() && i < Marked().size(); ++i) {
    if (now[i].ch != Marked()[i].ch || now[i].attr != Marked()[i].attr) {
      con::Print("same=0 " + NumTextBare(static_cast<long>(i / 80 + 1)) + "," +
                 NumTextBare(static_cast<long>(i % 80 + 1)) + "\n");
      return;
    }
  }
  con::Print("same=1\n");
}

void Input(const std::vector<std::string>& p) {
  int16_t exitCode = 0;
  std::string value = InputField(StrToLong(p[0]), StrToLong(p[1]), StrToLong(p[2]), 3,
                                 StrToLong(p[3]), p[4], exitCode);
  con::Print("value=[" + value + "] exit=" + NumTextBare(exitCode) + "\n");
}

void Dialog(const std::vector<std::string>& p) {
  DialogStyle style;
  style.colour = 4;
  style.helpId = p[4];
  style.align = static_cast<int16_t>(StrToLong(p[5]));
  int16_t top = 0, bottom = 0, left = 0, right = 0;
  int16_t chosen = DialogBox(p[0], style, top, bottom, left, right, p[1], p[2], p[3]);
  con::Print("dialog=" + NumTextBare(chosen) + " " + NumTextBare(top) + " " + NumTextBare(bottom) +
             " " + NumTextBare(left) + " " + NumTextBare(right) + "\n");
}

void Help(const std::vector<std::string>& p) {
  int16_t page = static_cast<int16_t>(StrToLong(p[1]));
  ShowHelp(p[0], page, p[2] == "menu" ? MenuHelpLibrary() : p[2]);
  con::Print("help page=" + NumTextBare(page) + "\n");
}

void Step(const std::string& step) {
  size_t colon = step.find(':');
  std::string verb = step.substr(0, colon);
  std::vector<std::string> p =
      tbtest::SplitArgs(colon == std::string::npos ? "" : step.substr(colon + 1), ';', 6);
  if (verb == "fill")
    tbtest::FillPatternScreen();
  else if (verb == "mark")
    Marked() = tbtest::ActivePageCells();
  else if (verb == "same")
    PrintSame();
  else if (verb == "show")
    PutField(StrToLong(p[0]), StrToLong(p[1]), static_cast<int>(p[2].size()), 3, kFieldWrite, "",
             p[2]);
  else if (verb == "preset")
    EditorPreset() = p[0];
  else if (verb == "hot")
    DefineHotKey(KeyByName(p[0]), static_cast<int16_t>(StrToLong(p[1])), p[2]);
  else if (verb == "fkeys")
    SetFunctionKeys(p[0]);
  else if (verb == "labels")
    ShowKeyLabels();
  else if (verb == "input")
    Input(p);
  else if (verb == "dialog")
    Dialog(p);
  else if (verb == "msgbox") {
    MessageBox(p[0]);
    con::Print("msgbox\n");
  } else if (verb == "ask")
    con::Print("ask=" + AskQuestion(p[0], p[1], p[2]) + "\n");
  else if (verb == "help")
    Help(p);
}

}  // namespace

int main(int argc, char** argv) {
  StartSuiteProgram("UIPROBE");
  StartProgramTrace(kModule);
  InitScreen();
  con::SetVideoMode(3);
  for (int i = 1; i < argc; ++i) Step(argv[i]);
  return 0;
}
