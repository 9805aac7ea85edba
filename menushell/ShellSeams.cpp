// Stand-ins for the procedures of modules that are not built yet (see ShellSeams.h): the shell's
// own procedures, entities that cannot be opened yet, a plain dialog box, and no expanded memory.
#include "menushell/ShellSeams.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"

#define TB_SEAM __attribute__((weak))

namespace {

bool IsCancelButton(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "CANCEL";
}

std::vector<std::string> SplitLines(std::string_view msg) {
  std::vector<std::string> lines(1);
  for (char c : msg) {
    if (c == '|') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

TB_SEAM int16_t ProcessOption(const ProcEntry& entry, int16_t& dispatch) {
  dispatch = 0;
  switch (entry.proc) {
    case 4:
      return PushProcCtl({1, "C", "P"});
    case 102: {
      ClearLastEntity(GetSysCtl(SysField::EntityId));
      std::string drive = GetSysCtl(SysField::EntityDataDrive);
      std::string id = GetSysCtl(SysField::EntityId);
      SelectEntity(drive, id, 1);
      return 0;
    }
    case 111:
    case 208: {
      // Without tax-data changes to report, the way back offers neither export nor calculation.
      int32_t lastOption = SysCtlNumber(SysField::LastMenuOption);
      bool asks = entry.flag == "B" || lastOption == 101 || lastOption == 102;
      if (GetSysCtl(SysField::InstalledProduct) != "XQ" && !asks) dispatch = -1;
      return 0;
    }
    case 201:
      if (SysCtlNumber(SysField::LastMenuOption) == 201 || SysCtlNumber(SysField::EntityEin) == 0) {
        dispatch = -1;
      }
      return 0;
    default:
      dispatch = -1;
      return 0;
  }
}

TB_SEAM void OpenEntityAtStart() {}

TB_SEAM int16_t CheckAbEnd(std::string& pendingCode) {
  pendingCode.clear();
  return 0;
}

TB_SEAM int16_t SelectEntity(std::string&, std::string&, int16_t) {
  return -1;
}

TB_SEAM int16_t ClearLastEntity(std::string_view) {
  return 0;
}

TB_SEAM void DeleteWorkFiles() {}

TB_SEAM int16_t DialogBox(std::string_view msg, const DialogStyle& style, int16_t& top,
                          int16_t& bottom, int16_t& left, int16_t& right, std::string_view button1,
                          std::string_view button2, std::string_view button3) {
  std::vector<std::string> buttons;
  for (std::string_view b : {button1, button2, button3}) {
    if (b.empty()) break;
    buttons.emplace_back(b);
  }
  if (buttons.empty()) buttons.emplace_back("OK");
  std::vector<std::string> lines = SplitLines(msg);
  if (top == 0) {
    size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.size());
    int height = static_cast<int>(lines.size()) + 3;
    top = static_cast<int16_t>((ScreenRows() - std::min(height, 22) - 1) / 2);
    bottom = static_cast<int16_t>(std::min<int>(ScreenRows() - 2, top + height));
    left = static_cast<int16_t>((78 - std::min<int>(78, static_cast<int>(width) + 4)) / 2 + 1);
    right = static_cast<int16_t>(std::min<int>(left + static_cast<int>(width) + 4, 80));
  }
  int page = con::ActivePage();
  uint8_t attr = ColourAttribute(style.colour);
  int w = right - left + 1;
  for (int row = top; row <= bottom; ++row) {
    con::WriteText(page, row - 1, left - 1, std::string(static_cast<size_t>(w), ' '), attr);
  }
  for (size_t i = 0; i < lines.size() && top + 1 + static_cast<int>(i) < bottom - 1; ++i) {
    int column = left + w / 2 - static_cast<int>(lines[i].size()) / 2;
    con::WriteText(page, top + static_cast<int>(i), column - 1, lines[i], attr);
  }
  size_t selected = 0;
  for (;;) {
    std::string row;
    for (size_t i = 0; i < buttons.size(); ++i) {
      row += (i == selected ? "[" : " ") + ("<" + buttons[i] + ">") + (i == selected ? "]" : " ");
    }
    int column = left + w / 2 - static_cast<int>(row.size()) / 2;
    con::WriteText(page, bottom - 2, column - 1, row, attr);
    con::Key key = con::ReadKey();
    if (key.ch == 13) return static_cast<int16_t>(selected + 1);
    if (key.ch == 27) {
      for (size_t i = buttons.size(); i-- > 0;) {
        if (IsCancelButton(buttons[i])) return static_cast<int16_t>(i + 1);
      }
    }
    bool next = key.ch == 9 || key.scan == con::kScanRight || key.scan == con::kScanDown;
    bool previous =
        key.scan == con::kScanTab || key.scan == con::kScanLeft || key.scan == con::kScanUp;
    if (next) selected = (selected + 1) % buttons.size();
    if (previous) selected = (selected + buttons.size() - 1) % buttons.size();
  }
}

TB_SEAM void MessageBox(std::string_view msg) {
  con::Beep();
  int16_t top = 0, bottom = 0, left = 0, right = 0;
  DialogBox(msg, DialogStyle{5, 0, ""}, top, bottom, left, right, "", "", "");
}

TB_SEAM int16_t FreeEmsHandlesB() {
  return 0;
}
