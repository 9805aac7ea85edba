// The printer list lines, the "Select Printer" list and the saving of the choice with the
// printer set-up code.
#include "library/ZHPRSLCT.h"

#include "library/ZHPRFONT.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISELC.h"

namespace {

// The description fields lie directly before the slot's own field: field 36 has 33, 34 and 35.
constexpr int kDescriptionFields = 3;
constexpr char kOtherMark = '0';

constexpr int kListTop = 8;
constexpr int kListLeft = 18;
constexpr int kListDescriptionWidth = 40;

// Overwrites text from 1-based position (as BASIC's MID$ statement: never longer).
void Overwrite(std::string& text, size_t position, std::string_view with) {
  for (size_t i = 0; i < with.size() && position - 1 + i < text.size(); ++i)
    text[position - 1 + i] = with[i];
}

// The label's length decides what it covers in the list line: three characters leave the port
// number standing, five replace it.
std::string PortLabel(std::string_view slot) {
  switch (SlotPortKind(slot)) {
    case 'P':
      return "LPT";
    case 'S': {
      std::string label = "COM ";
      // Serial port numbers are stored two higher, so the character "3" becomes "1" and the label
      // is "COM 1".
      label += static_cast<char>(SlotPortNumber(slot) - 2);
      return label;
    }
    case 'N':
      return "NET";
    case 'F':
      return "FILE ";
    default:
      return "   ";
  }
}

bool FontsOffered() {
  std::string product = GetSysCtl(SysField::ProductCode);
  return product != "KV" && product != "XQ" && product != "JY" && product != "PX";
}

// Code list 1-5 of the list lines; returns its table number (0 when it could not be made).
int16_t BuildPrinterCodeList(const std::array<std::string, kPrinterSlots>& lines) {
  std::string code, mark, desc;
  int16_t ele = 0, table = 0;
  if (SetCodeList(kListOpenMemory, code, mark, desc, ele, table) != 0) return 0;
  for (int slot = 1; slot <= kPrinterSlots; ++slot) {
    code = NumTextBare(slot);
    mark.clear();
    desc = lines[static_cast<size_t>(slot - 1)];
    if (SetCodeList(kListAppend, code, mark, desc, ele, table) != 0) return 0;
  }
  if (SetCodeList(kListFlush, code, mark, desc, ele, table) != 0) return 0;
  return table;
}

void ReleaseCodeList(int16_t table) {
  std::string code, mark, desc;
  int16_t ele = 0;
  SetCodeList(kListRelease, code, mark, desc, ele, table);
}

}  // namespace

std::string PrinterListLine(int slot) {
  std::string text = PrinterSlot(slot);
  std::string line = "    " + PrinterSlotPart(text, 6, 1) + "-";
  int16_t first = static_cast<int16_t>(PrinterSlotField(slot) - kDescriptionFields);
  for (int16_t field = first; field < first + kDescriptionFields; ++field)
    line += RTrimAll(GetSysCtl(field));
  line += PrinterSlotPart(text, 1, 2);
  // Done last, over the four blanks and the port number: "    3-" becomes "COM 1-", and "    1-"
  // becomes "LPT 1-". The dash in position 6 is never reached.
  Overwrite(line, 1, PortLabel(text));
  return line;
}

void LoadPrinterList(std::array<std::string, kPrinterSlots>& lines, int16_t& defaultSlot) {
  for (int slot = 1; slot <= kPrinterSlots; ++slot)
    lines[static_cast<size_t>(slot - 1)] = PrinterListLine(slot);
  defaultSlot = static_cast<int16_t>(DefaultPrinterSlot());
}

std::string PrintSetupCodeFor(int16_t printerType, std::string_view previous) {
  // Type 27 with previous "00DP0" gives "13DFO". A previous code shorter than three characters
  // gives a blank there.
  std::string kept = PrinterSlotPart(previous, 3, 1);
  if (printerType == 11) return "01" + kept + "P0";
  if (printerType == 27) return "13" + kept + "FO";
  return "00" + kept + "P0";
}

void SavePrinterChoice(int16_t choice) {
  // A choice outside the slots changes nothing, so the old mark is not lost.
  if (choice < 1 || choice > kPrinterSlots) return;
  for (int slot = 1; slot <= kPrinterSlots; ++slot) {
    std::string text = PrinterSlot(slot);
    // All slots are rewritten, which also removes extra marks when several slots had one.
    text[kSlotDefaultMarkPosition - 1] = slot == choice ? kSlotDefaultMark : kOtherMark;
    SetSysCtl(PrinterSlotField(slot), text, "");
  }
  int16_t type = SlotPrinterType(PrinterSlot(choice));
  SetSysCtl(SysField::PrintSetupCode, PrintSetupCodeFor(type, GetSysCtl(SysField::PrintSetupCode)),
            "W");
}

// The code list and the hot keys are borrowed for the time of the list. Every path after
// SaveHotKeys must reach the restore and release at the end; the early return comes before the
// keys are touched.
int16_t SelectPrinterScreen(std::string& line) {
  std::array<std::string, kPrinterSlots> lines;
  int16_t defaultSlot = 0;
  LoadPrinterList(lines, defaultSlot);
  int16_t table = BuildPrinterCodeList(lines);
  if (table == 0) return kListNoRoom;
  HotKeyTable saved;
  SaveHotKeys(saved, 1);
  if (FontsOffered())
    DefineHotKey(ExtendedKey(kCodeCtrlF8Fonts), kCodeCtrlF8Fonts, "Ctrl+F8=Fonts");
  SelectSpec spec;
  spec.list = table;
  spec.kind = 1;
  spec.keyLabelFlag = 1;
  spec.codeWidth = 1;
  spec.descWidth = kListDescriptionWidth;
  spec.rows = kPrinterSlots;
  spec.top = kListTop;
  spec.left = kListLeft;
  spec.entry = defaultSlot;
  spec.hookTag = kPrinterListHookTag;
  std::string code = defaultSlot > 0 ? NumTextBare(defaultSlot) : "";
  int16_t result = ChooseFromList(code, spec, "Select Printer", "", "");
  // A cancelled list or a code outside 1-5 falls back to the default slot, which is then saved
  // again. Without a default, cancelling saves nothing and leaves line as it was.
  int16_t choice = defaultSlot;
  if (result == kSelectAccepted) {
    int16_t chosen = static_cast<int16_t>(StrToLong(code));
    if (chosen >= 1 && chosen <= kPrinterSlots) choice = chosen;
  }
  if (choice >= 1) {
    SavePrinterChoice(choice);
    // The lines were built before the save but are still right, since the default mark is not part
    // of them.
    line = lines[static_cast<size_t>(choice - 1)];
  }
  int16_t status = result;
  // Has to follow SavePrinterChoice: DownloadFonts prints to the default slot and checks field 15,
  // and both are set there. Type 11 gives "01", whose second character passes that check; type 27
  // gives "13" and is turned down.
  if (result == kSelectAccepted && spec.lastKey == kCodeCtrlF8Fonts) status = DownloadFonts();
  RestoreHotKeys(saved);
  ReleaseCodeList(table);
  return status;
}

int16_t SelectPrinter(std::string& line) {
  return SelectPrinterScreen(line);
}
