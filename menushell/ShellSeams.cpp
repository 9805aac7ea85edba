// Stand-ins for the procedures of modules that are not built yet (see ShellSeams.h): the shell's
// own procedures.
#include "menushell/ShellSeams.h"

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCRN.h"

#define TB_SEAM __attribute__((weak))

TB_SEAM int16_t ProcessOption(const ProcEntry& entry, int16_t& dispatch) {
  dispatch = 0;
  switch (entry.proc) {
    case 4:
      return PushProcCtl({1, "C", "P"});
    case 101: {
      ClearLastEntity(GetSysCtl(SysField::EntityId));
      std::string drive = GetSysCtl(SysField::EntityDataDrive), id;
      if (CreateEntity("Create New Entity File", drive, id) == 0) {
        SetSysCtl(SysField::EntityId, id, "");
        SetSysCtl(SysField::EntityDataDrive, drive, "");
        SetSysCtl(SysField::EntityEin, "000000000", "W");
      }
      ShowContextLine("", "", "", "");
      return 0;
    }
    case 102: {
      ClearLastEntity(GetSysCtl(SysField::EntityId));
      std::string drive = GetSysCtl(SysField::EntityDataDrive);
      std::string id = GetSysCtl(SysField::EntityId);
      SelectEntity(drive, id, 1);
      return 0;
    }
    case 1501:
      DeleteEntities(GetSysCtl(SysField::EntityDataDrive), GetSysCtl(SysField::EntityId));
      return 0;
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
