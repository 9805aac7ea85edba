// The shared data directory of the product, from the control record.
#include "entitydata/KVSYSCTL.h"

#include "library/ZHSYSCTL.h"

std::string GetSharedDataPath() {
  return GetSysCtl(SysField::TableDirDrive) + ":\\" + GetSysCtl(SysField::SharedDataPart1) +
         GetSysCtl(SysField::SharedDataPart2) + "\\";
}
