// Dialog boxes, the message box, one-key questions, text measuring and the button loop.
#include "library/ZHUIDLG.h"

#include <algorithm>

#include "library/SysCtlFields.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIEDIT.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "platform/console/console.h"

namespace {

constexpr int kHighlightColour = 7;
constexpr int kMessageBoxColour = 5;
constexpr int kMaxAutoRows = 22;  // text lines + 3 that an automatic box may take

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '|')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

bool HasHelp(std::string_view helpId) {
  return !RTrimAll(helpId).empty();
}

// The buttons that count: an empty first one is "OK" alone, an empty second one ends the list.
std::vector<std::string> ButtonTexts(std::string_view b1, std::string_view b2,
                                     std::string_view b3) {
  if (b1.empty()) return {"OK"};
  if (b2.empty()) return {std::string(b1)};
  if (b3.empty()) return {std::string(b1), std::string(b2)};
  return {std::string(b1), std::string(b2), std::string(b3)};
}

int TotalButtonWidth(const std::vector<std::string>& texts) {
  int total = 3;
  for (const std::string& t : texts) total += static_cast<int>(t.size()) + 4;
  return total;
}

// Sizes and centres a box for its text and buttons.
void AutomaticGeometry(std::string_view msg, int buttonWidth, int16_t& top, int16_t& bottom,
                       int16_t& left, int16_t& right) {
  int16_t lines = 0, longest = 0;
  MeasureText(msg, lines, longest);
  int rows = ScreenRows();
  top = static_cast<int16_t>((rows - std::min(lines + 3, kMaxAutoRows) - 1) / 2);
  bottom = static_cast<int16_t>(std::min(rows - 2, top + lines + 3));
  int width = std::max(longest + 4, buttonWidth);
  left = static_cast<int16_t>((78 - std::min(78, width)) / 2 + 1);
  right = static_cast<int16_t>(std::min(left + width, 80));
}

// The text lines, cut at the last row above the buttons.
void WriteText(std::string_view msg, const DialogStyle& style, int top, int bottom, int left,
               int right) {
  int w = right - left + 1, h = bottom - top + 1;
  int written = 0;
  for (const std::string& line : SplitLines(msg)) {
    if (written >= h - 2) break;
    int length = static_cast<int>(line.size());
    int row = top + 1 + written++;
    if (length >= w - 2 || style.align == 1)
      PutField(row, left + 1, std::min(length, w - 2), style.colour, kFieldWrite, "", line);
    else
      PutField(row, left + w / 2 - length / 2, length, style.colour, kFieldWrite, "", line);
  }
}

// Places the buttons on the row above the bottom edge and prints them.
std::vector<ButtonPlace> LayOutButtons(const std::vector<std::string>& texts, int colour,
                                       int bottom, int left, int right) {
  int count = static_cast<int>(texts.size());
  int sum = 0;
  for (const std::string& t : texts) sum += static_cast<int>(t.size()) + 4;
  int gap = (right - left + 1 - sum) / (count + 1) + 1;
  int running = left + count;
  std::vector<ButtonPlace> places;
  for (const std::string& t : texts) {
    int length = static_cast<int>(t.size());
    ButtonPlace place{static_cast<int16_t>(bottom - 1), static_cast<int16_t>(running + gap),
                      static_cast<int16_t>(length)};
    PutField(place.row, place.column - 1, length + 2, colour, kFieldWrite, "", "<" + t + ">");
    places.push_back(place);
    running += length + gap + 2;
  }
  return places;
}

void RegisterDialogKeys(const DialogStyle& style, bool cancel) {
  for (int scan : {kCodeUp, kCodeLeft, kCodeDown, kCodeRight})
    DefineHotKey(ExtendedKey(scan), static_cast<int16_t>(scan), "");
  DefineHotKey(CharacterKey('\r'), kCodeEnter, "Enter=Accept");
  DefineHotKey(CharacterKey('\t'), kCodeTab, "");
  DefineHotKey(ExtendedKey(kCodeShiftTab), kCodeShiftTab, "");
  if (HasHelp(style.helpId)) DefineHotKey(ExtendedKey(kCodeF1), kCodeF1, "Help");
  if (cancel) DefineHotKey(CharacterKey('\x1b'), kCodeEsc, "Esc=Cancel");
  ShowKeyLabels();
}

// The number of the last "CANCEL" button; 0 when there is none.
int16_t CancelButton(const std::vector<std::string>& texts) {
  int16_t cancel = 0;
  for (size_t i = 0; i < texts.size(); ++i)
    if (IsCancelButton(texts[i])) cancel = static_cast<int16_t>(i + 1);
  return cancel;
}

int16_t ChooseButton(const std::vector<ButtonPlace>& places, const std::vector<std::string>& texts,
                     const DialogStyle& style) {
  int16_t cancel = CancelButton(texts);
  int16_t selected = 1;
  for (;;) {
    int16_t key = 0;
    SelectButton(selected, places, texts, style.colour, style.helpId, key);
    if (key == kCodeEnter) return selected;
    if (key == kCodeEsc && cancel != 0) return cancel;
  }
}

// ---- The question on the bottom lines -----------------------------------------------------------

bool IsValidAnswer(std::string_view answer, std::string_view validKeys) {
  return !answer.empty() && UpperCase(validKeys).find(answer[0]) != std::string::npos;
}

std::string AskOnBottomLines(std::string_view question, std::string_view validKeys,
                             std::string_view defaultAnswer) {
  int rows = ScreenRows();
  int16_t win = 0;
  WindowOp(win, 4, rows - 2, rows, 1, 80, "");
  int answerColumn = static_cast<int>(question.size()) + 3;
  PutField(rows - 1, 2, static_cast<int>(question.size()), 4, kFieldWrite, "", question);
  std::string answer;
  for (;;) {
    PutField(rows - 1, answerColumn, 1, 2, kFieldWrite, "", defaultAnswer);
    int16_t exitCode = 0;
    answer = InputField(rows - 1, answerColumn, 1, 3, kFieldWrite, "U", exitCode);
    // Enter ends the field with 0, or with its own code where a caller registered it.
    if (exitCode != 0 && exitCode != kCodeEnter) {
      con::Beep();
      continue;
    }
    if (IsValidAnswer(answer, validKeys)) break;
  }
  if (win != 0) WindowOp(win, 0, 0, 0, 0, 0, "");
  return answer.substr(0, 1);
}

}  // namespace

bool IsCancelButton(std::string_view text) {
  return UpperCase(text) == "CANCEL";
}

void MeasureText(std::string_view text, int16_t& lines, int16_t& width) {
  std::vector<std::string> parts = SplitLines(text);
  lines = static_cast<int16_t>(parts.size());
  width = 0;
  for (const std::string& part : parts) width = std::max(width, static_cast<int16_t>(part.size()));
}

int16_t DialogBox(std::string_view msg, const DialogStyle& style, int16_t& top, int16_t& bottom,
                  int16_t& left, int16_t& right, std::string_view button1, std::string_view button2,
                  std::string_view button3) {
  std::vector<std::string> texts = ButtonTexts(button1, button2, button3);
  int buttonWidth = TotalButtonWidth(texts);
  if (top == 0) AutomaticGeometry(msg, buttonWidth, top, bottom, left, right);
  int16_t win = 0;
  WindowOp(win, style.colour, top, bottom, left, right, "");
  if (win == 0) return 0;  // the rectangle was refused (the message line says why)
  WriteText(msg, style, top, bottom, left, right);
  if (buttonWidth > right - left + 1 || bottom - top + 1 < 3) {
    WindowOp(win, 0, 0, 0, 0, 0, "");
    return 0;
  }
  std::vector<ButtonPlace> places = LayOutButtons(texts, style.colour, bottom, left, right);
  HotKeyTable saved;
  SaveHotKeys(saved, 1);
  RegisterDialogKeys(style, CancelButton(texts) != 0);
  int16_t chosen = ChooseButton(places, texts, style);
  RestoreHotKeys(saved);
  WindowOp(win, 0, 0, 0, 0, 0, "");
  return chosen;
}

void MessageBox(std::string_view msg) {
  con::Beep();
  DialogStyle style;
  style.colour = kMessageBoxColour;
  int16_t top = 0, bottom = 0, left = 0, right = 0;
  DialogBox(msg, style, top, bottom, left, right);
}

std::string AskQuestion(std::string_view question, std::string_view validKeys,
                        std::string_view defaultAnswer) {
  std::string product = GetSysCtl(SysField::InstalledProduct);
  if (validKeys != "YN" || product == "YK" || product == "PX")
    return AskOnBottomLines(question, validKeys, defaultAnswer);
  bool cancelFirst = UpperCase(defaultAnswer) == "N";
  int16_t top = 0, bottom = 0, left = 0, right = 0;
  int16_t chosen = DialogBox(question, DialogStyle{}, top, bottom, left, right,
                             cancelFirst ? "Cancel" : "OK", cancelFirst ? "OK" : "Cancel");
  int16_t okButton = cancelFirst ? 2 : 1;
  return chosen == okButton ? "Y" : "N";
}

void SelectButton(int16_t& selected, const std::vector<ButtonPlace>& buttons,
                  const std::vector<std::string>& texts, int colour, std::string_view helpId,
                  int16_t& key) {
  int16_t count = static_cast<int16_t>(std::min(buttons.size(), texts.size()));
  if (count == 0) return;
  selected = std::clamp<int16_t>(selected, 1, count);
  for (;;) {
    const ButtonPlace& place = buttons[static_cast<size_t>(selected - 1)];
    int16_t code = 0;
    InputField(place.row, place.column, place.length, kHighlightColour, kFieldWrite, "O", code);
    int16_t next = selected;
    if (code == kCodeUp || code == kCodeLeft || code == kCodeShiftTab) {
      next = selected == 1 ? count : static_cast<int16_t>(selected - 1);
    } else if (code == kCodeDown || code == kCodeRight || code == kCodeTab) {
      next = selected == count ? 1 : static_cast<int16_t>(selected + 1);
    } else if (code == kCodeF1) {
      int16_t page = 0;
      if (HasHelp(helpId)) ShowHelp(helpId, page, "");
      continue;
    } else {
      key = code;
      return;
    }
    PutField(place.row, place.column, place.length, colour, kFieldWrite, "",
             texts[static_cast<size_t>(selected - 1)]);
    selected = next;
  }
}
