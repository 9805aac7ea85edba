// A small program that sets up a test menu bar and runs it from its command line, so that tests
// drive the bar as a user does: keys from a script, the choice on standard output, the screen
// and the beeps read afterwards. Each argument is one step, its parts split at "|":
//   bar                  the test bar below, laid out and drawn, with the key labels
//   long:N               one title with N items, laid out
//   wide                 titles wider than the screen, laid out
//   fill                 every free hot-key slot of 13-35 taken by a key of its own (Shift, Ctrl
//                        and Alt with a function key)
//   mark / same          remember the screen / print "same=1" when it is unchanged, else
//                        "same=0 row,col"
//   run:KEY|MENU|ITEM    MenuRun, then prints "choice=MENU,ITEM,CODE"
//
// The test bar (6 menus of 8 items, bar row 2):
//   1 File    1 "-" 110, 2 Open 101, 3 Save 103 (disabled), 4 Close 104, 6 Quit 106
//   2 Edit    disabled; 1 Undo 201
//   3 View    1 Zoom 301, 2 More 302 (opens 5), 3 Status 303 (checked), 4 Scroll 304
//   4 Help    2 About 401 (no item 1)
//   5 More    cascaded from View item 2: 1 Alpha 501 (F7), 2 Beta 502, 3 Gamma 503 (disabled, F6)
#include <cstdio>
#include <string>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUIMENU.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '|')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  parts.resize(std::max<size_t>(parts.size(), 4));
  return parts;
}

void Define(int16_t menu, int16_t item, int16_t state, const std::string& text, int16_t hot,
            int16_t sub, int16_t code) {
  MenuDefine(menu, item, state, text, hot, sub, text + " description", code);
}

void TestBar() {
  MenuSetup(6, 8, 2);
  Define(1, 0, kMenuEnabled, "File", 1, 0, 100);
  Define(1, 1, kMenuEnabled, "-", 0, 0, 110);
  Define(1, 2, kMenuEnabled, "Open", 1, 0, 101);
  Define(1, 3, kMenuDisabled, "Save", 1, 0, 103);
  Define(1, 4, kMenuEnabled, "Close", 1, 0, 104);
  Define(1, 6, kMenuEnabled, "Quit", 1, 0, 106);
  Define(2, 0, kMenuDisabled, "Edit", 1, 0, 200);
  Define(2, 1, kMenuEnabled, "Undo", 1, 0, 201);
  Define(3, 0, kMenuEnabled, "View", 1, 0, 300);
  Define(3, 1, kMenuEnabled, "Zoom", 1, 0, 301);
  Define(3, 2, kMenuEnabled, "More", 1, 5, 302);
  Define(3, 3, kMenuChecked, "Status", 1, 0, 303);
  Define(3, 4, kMenuEnabled, "Scroll", 1, 0, 304);
  Define(4, 0, kMenuEnabled, "Help", 1, 0, 400);
  Define(4, 2, kMenuEnabled, "About", 1, 0, 401);  // item 1 absent
  Define(5, 0, kMenuCascaded, "More", 3 * 256 + 2, 0, 500);
  Define(5, 1, kMenuEnabled, "Alpha", 1, 0, 501);
  Define(5, 2, kMenuEnabled, "Beta", 1, 0, 502);
  Define(5, 3, kMenuDisabled, "Gamma", 1, 0, 503);
  MenuDefineShortcut(5, 1, ExtendedKey(65), 65, "Alpha");
  MenuDefineShortcut(5, 3, ExtendedKey(64), 64, "Gamma");
  MenuLayout();
  DrawTitleBar("");
  MenuDrawBar();
  FillBackground();
  ShowKeyLabels();
}

void LongPulldown(int items) {
  MenuSetup(1, static_cast<int16_t>(items), 2);
  Define(1, 0, kMenuEnabled, "Long", 1, 0, 100);
  for (int i = 1; i <= items; ++i)
    Define(1, static_cast<int16_t>(i), kMenuEnabled, "Item " + NumTextBare(i), 1, 0,
           static_cast<int16_t>(100 + i));
  MenuLayout();
}

void WideBar() {
  MenuSetup(6, 1, 2);
  for (int16_t m = 1; m <= 6; ++m) {
    Define(m, 0, kMenuEnabled, "Fifteen Letters", 1, 0, static_cast<int16_t>(m * 100));
    Define(m, 1, kMenuEnabled, "Item", 1, 0, static_cast<int16_t>(m * 100 + 1));
  }
  MenuLayout();
}

// Shift, Ctrl and Alt with the function keys (scan codes 84 to 113) until slot 35 is taken.
void FillHotKeys() {
  for (int scan = 84; scan <= 113 && HotKeySlot(kHotKeySlots).code == 0; ++scan)
    DefineHotKey(ExtendedKey(scan), static_cast<int16_t>(scan), "");
}

std::vector<con::Cell> Snapshot() {
  std::vector<con::Cell> cells;
  for (int row = 0; row < con::Rows(); ++row)
    for (int col = 0; col < 80; ++col) cells.push_back(con::GetCell(0, row, col));
  return cells;
}

void Same(const std::vector<con::Cell>& marked) {
  std::vector<con::Cell> now = Snapshot();
  for (size_t i = 0; i < now.size() && i < marked.size(); ++i) {
    if (now[i].ch != marked[i].ch || now[i].attr != marked[i].attr) {
      std::printf("same=0 %zu,%zu\n", i / 80 + 1, i % 80 + 1);
      return;
    }
  }
  std::printf("same=1\n");
}

}  // namespace

int main(int argc, char** argv) {
  StartSuiteProgram("menuprobe");
  InitScreen();
  std::vector<con::Cell> marked;
  for (int i = 1; i < argc; ++i) {
    std::string step = argv[i];
    std::string name = step.substr(0, step.find(':'));
    std::vector<std::string> p =
        Split(step.find(':') == std::string::npos ? "" : step.substr(step.find(':') + 1));
    if (name == "bar") {
      TestBar();
    } else if (name == "long") {
      LongPulldown(static_cast<int>(StrToLong(p[0])));
      std::printf("laid out\n");
    } else if (name == "wide") {
      WideBar();
      std::printf("laid out\n");
    } else if (name == "fill") {
      FillHotKeys();
    } else if (name == "mark") {
      marked = Snapshot();
    } else if (name == "same") {
      Same(marked);
    } else if (name == "run") {
      auto key = static_cast<int16_t>(StrToLong(p[0]));
      auto menu = static_cast<int16_t>(StrToLong(p[1]));
      auto item = static_cast<int16_t>(StrToLong(p[2]));
      MenuRun(key, menu, item);
      int16_t m = MenuChoice(0);
      int16_t it = MenuChoice(1);
      std::printf("choice=%d,%d,%d\n", m, it, MenuChoice(3));
    }
    std::fflush(stdout);
  }
  return 0;
}
