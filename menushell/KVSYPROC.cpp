// The shell's own procedures behind the procedure hook, and the tax-data questions.
#include "menushell/KVSYPROC.h"

#include <string_view>

#include "entitydata/KVDBEMIN.h"
#include "entitydata/KVDBEMOT.h"
#include "library/ZHPRSLCT.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIMENU.h"
#include "library/ZHUISCRN.h"
#include "menushell/KVSYENTY.h"
#include "menushell/KVSYMENU.h"
#include "menushell/ZHMNDISP.h"
#include "platform/btrieve/btrieve.h"

namespace {

// The processes the hook carries out (with those of KVSYMENU.h).
constexpr int16_t kMenuAgainProcess = 4;
constexpr int16_t kCreateEntityProcess = 101;
constexpr int16_t kPaperProcess = 313;
constexpr int16_t kPrinterProcess = 314;
constexpr int16_t kUsingHelpProcess = 701;
constexpr int16_t kHelpSeparatorProcess = 702;
constexpr int16_t kKeysHelpProcess = 703;
constexpr int16_t kMenusHelpProcess = 704;
constexpr int16_t kAboutProcess = 706;
constexpr int16_t kListPickerProcess = 1110;
constexpr int16_t kDeleteEntitiesProcess = 1501;

constexpr int16_t kSelectSingle = 1;
constexpr std::size_t kListPickerFlag = 7;  // character of field 27
constexpr std::size_t kFeatureFlagsWidth = 10;
constexpr char kCheckSpecProcName[] = "KVSYMENU-CheckSpecProcess";

// The about box: style colour 8, frame rows 4 to 20 and columns 10 to 70.
constexpr int16_t kAboutColour = 8;
constexpr int16_t kAboutTop = 4, kAboutBottom = 20, kAboutLeft = 10, kAboutRight = 70;
constexpr char kAboutNotice[] =
    "||Trial balances and working papers for the tax return"
    "|Licensed to the practice named above."
    "||For support call your dealer's help desk"
    "|and have the release number at hand.";

std::string CurrentId() {
  return GetSysCtl(SysField::EntityId);
}

void RedrawContextLine() {
  ShowContextLine("", "", "", "");
}

// 101: a new entity becomes current; its tax data has not changed yet. A cancelled creation
// keeps the entity that was current, with this workstation's mark again.
void CreateNewEntity() {
  ClearLastEntity(CurrentId());
  std::string drive = GetSysCtl(SysField::EntityDataDrive), id;
  if (CreateEntity("Create New Entity File", drive, id) == 0) {
    SetSysCtl(SysField::EntityId, id, "");
    SetSysCtl(SysField::EntityDataDrive, drive, "");
    TaxDataFlag().clear();
    SetSysCtl(SysField::EntityFlag, "", "");
    SetSysCtl(SysField::EntityEin, kNewFederalId, "W");
  } else {
    MarkCurrentEntity();
  }
  RedrawContextLine();
}

// 102: another entity, or (when the user leaves the selection) the current one, marked again.
void SelectOtherEntity() {
  ClearLastEntity(CurrentId());
  std::string drive = GetSysCtl(SysField::EntityDataDrive);
  std::string id = CurrentId();
  if (SelectEntity(drive, id, kSelectSingle) != 0) MarkCurrentEntity();
}

// 111 and 208: not for the installed product XQ; on the way back and around a change of entity
// only when the tax-data questions say so; chosen from the menu, always.
bool TaxDataProcessRuns(const ProcEntry& entry) {
  if (GetSysCtl(SysField::InstalledProduct) == "XQ") return false;
  int32_t lastOption = SysCtlNumber(SysField::LastMenuOption);
  if (entry.flag == "B" || lastOption == kCreateEntityProcess ||
      lastOption == kSelectEntityProcess) {
    return CheckSpecProcess() == "Y";
  }
  return true;
}

// 201: after the user chose it, or for a new entity (federal id still 0).
bool NewEntityProcessRuns() {
  return SysCtlNumber(SysField::LastMenuOption) == kNewEntityProcess ||
         SysCtlNumber(SysField::EntityEin) == 0;
}

// 313: wide and narrow paper in turn (field 108 in memory), with the item's text to match.
void TogglePaper() {
  bool wide = GetSysCtl(SysField::PaperWidth) != "W";
  SetSysCtl(SysField::PaperWidth, wide ? "W" : "N", "");
  const std::string& record = PaperItemRecord();
  // Without a bar loaded in this run (or with the item not on it) there is no text to change.
  int16_t state = MenuRecordWord(record, MenuRec::State);
  if (record.empty() || state <= MenuRec::kProcessOnly) return;
  int16_t hotPos = MenuRecordWord(record, MenuRec::HotPos);
  MenuDefine(MenuRecordWord(record, MenuRec::Menu), MenuRecordWord(record, MenuRec::Item), state,
             wide ? kPaperWideText : kPaperNarrowText, hotPos,
             MenuRecordWord(record, MenuRec::SubMenu),
             wide ? kPaperWideDescription : kPaperNarrowDescription, MenuRecordNumber(record));
}

// 1110: character 7 of field 27 between "X" (the user types ids) and blank (lists), written
// through; the item just chosen (fields 199 and 200) changes its check mark.
void ToggleListPicker() {
  std::string flags = PadString(GetSysCtl(SysField::FeatureFlags), " ", "R", kFeatureFlagsWidth);
  char& flag = flags[kListPickerFlag - 1];
  flag = flag == 'X' ? ' ' : 'X';
  SetSysCtl(SysField::FeatureFlags, flags, "W");
  MenuFlipCheck(static_cast<int16_t>(SysCtlNumber(SysField::MenuPositionTitle)),
                static_cast<int16_t>(SysCtlNumber(SysField::MenuPositionItem)));
}

// 701, 703, 704: a topic of the shell's help library.
void ShowMenuHelp(std::string_view topic) {
  int16_t page = 0;
  ShowHelp(topic, page, MenuHelpLibrary());
}

// 706.
void ShowAboutBox() {
  DialogStyle style;
  style.colour = kAboutColour;
  int16_t top = kAboutTop, bottom = kAboutBottom, left = kAboutLeft, right = kAboutRight;
  DialogBox("|||" + FirmName() + "||Release " + GetSysCtl(SysField::ReleaseText) + kAboutNotice,
            style, top, bottom, left, right, "OK");
}

std::string ExportQuestion(const std::string& id) {
  return "Tax Data has changed. Export tax data for " + id + " ?";
}

// The entity's tax data marked as exported ("Y") in its misc record. False when the file could
// not be opened; a failed read or write is reported and counts as done.
bool MarkTaxDataExported(const std::string& id) {
  DataFileHandle handle;
  int16_t status = OpenCloseEntity(btr::kOpOpen, handle, "", btr::kModeExclusive);
  if (status != 0) {
    FatalError("Error opening Entity.Recover Entity." + id, status, kCheckSpecProcName);
    return false;
  }
  MiscRecord misc;
  status = GetEntityMP(handle, misc);
  if (status != 0) {
    FatalError("Error reading Entity Misc File.Recover Entity." + id, status, kCheckSpecProcName);
  } else {
    SetFieldText(misc, MiscRec::TaxDataFlag, "Y");
    status = PutEntityMP(handle, misc);
    if (status != 0)
      FatalError("Error writing to Entity File.  Recover Entity." + id, status, kCheckSpecProcName);
  }
  OpenCloseEntity(btr::kOpClose, handle, "", 0);
  return true;
}

// 208 after an import changed the tax data: export first, then the calculation.
std::string AskExportThenCalculation(const std::string& id) {
  if (AskQuestion(ExportQuestion(id), "YN", "Y") != "Y") return "N";
  TaxDataFlag() = "Y";
  // An entity file that cannot be opened gets no calculation of its entries.
  if (!MarkTaxDataExported(id)) return "N";
  return AskQuestion("Tax Data has changed.  Calculate automatic entries for " + id + " ?", "YN",
                     "Y");
}

}  // namespace

std::string CheckSpecProcess() {
  ProcEntry current;
  GetProcCtl(current);
  const std::string flag = TaxDataFlag();
  std::string id = CurrentId();
  if (current.proc == kCalculateProcess)
    return flag == "Z" ? AskExportThenCalculation(id) : std::string("N");
  if (flag == "X") return AskQuestion(ExportQuestion(id), "YN", "Y");
  if (flag == "Y" || flag == "Q") return "Y";
  return "";
}

int16_t ProcessOption(const ProcEntry& entry, int16_t& dispatch) {
  Shell().shellError = 0;
  dispatch = kProcHandled;
  int16_t status = 0;
  switch (entry.proc) {
    case kMenuAgainProcess:
      status = PushProcCtl({kMenuProcess, "C", "P"});
      break;
    case kCreateEntityProcess:
      CreateNewEntity();
      break;
    case kSelectEntityProcess:
      SelectOtherEntity();
      break;
    case kExportTaxDataProcess:
    case kCalculateProcess:
      if (TaxDataProcessRuns(entry)) dispatch = kProcRunMethod;
      break;
    case kNewEntityProcess:
      if (NewEntityProcessRuns()) dispatch = kProcRunMethod;
      break;
    case kPaperProcess:
      TogglePaper();
      break;
    case kPrinterProcess: {
      std::string line;
      SelectPrinter(line);
      break;
    }
    case kUsingHelpProcess:
      ShowMenuHelp("UHELP");
      break;
    case kHelpSeparatorProcess:
      break;
    case kKeysHelpProcess:
      ShowMenuHelp("KHELP");
      break;
    case kMenusHelpProcess:
      ShowMenuHelp("MHELP");
      break;
    case kAboutProcess:
      ShowAboutBox();
      break;
    case kListPickerProcess:
      ToggleListPicker();
      break;
    case kDeleteEntitiesProcess:
      DeleteEntities(GetSysCtl(SysField::EntityDataDrive), CurrentId());
      break;
    default:
      dispatch = kProcRunMethod;
      break;
  }
  Shell().shellError = 0;
  return status;
}
