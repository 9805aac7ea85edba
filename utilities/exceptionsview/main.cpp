// The import exceptions viewer KVIMVIEW, run by the menu shell after the import engine.
#include "library/ChainCommon.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "utilities/exceptionsview/KVIMVIEW.h"

int main() {
  con::Init();
  dos::RequireDriveMap("KVIMVIEW");
  TakeChainCommon();
  ViewImportListingMain();
  return 0;
}
