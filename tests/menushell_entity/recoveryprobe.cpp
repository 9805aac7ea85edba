// Test program standing in for the balance check and recovery (process 210): blanks the pending
// code of the current entity (control field 8) and notes the entity in RECOVERY.LOG beside the
// control file.
#include <string>

#include "entitydata/KVDBEMOT.h"
#include "library/ChainCommon.h"
#include "library/ZHSYSCTL.h"
#include "platform/dos/dos.h"

int main() {
  dos::RequireDriveMap("KVULRECV");
  TakeChainCommon();
  DataFileHandle handle;
  std::string outcome = "not opened";
  if (OpenCloseEntity(200, handle, "", 0) == 0) {
    MiscRecord misc;
    if (GetEntityMP(handle, misc) == 0) {
      outcome = "pending " + FieldText(misc, MiscRec::PendingCode);
      SetFieldText(misc, MiscRec::PendingCode, "");
      if (PutEntityMP(handle, misc) != 0) outcome += ", not cleared";
    }
    OpenCloseEntity(1, handle, "", 0);
  }
  int file = dos::FreeFile();
  if (dos::Open(file, "RECOVERY.LOG", dos::kModeAppend) == 0) {
    dos::WriteLine(file, GetSysCtl(SysField::EntityId) + ": " + outcome);
    dos::Close(file);
  }
  return 0;
}
