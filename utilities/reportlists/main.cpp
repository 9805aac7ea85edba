// The automatic report list editor KVRPSATO: takes over a chain's hand-over and runs the editor.
#include "library/ChainCommon.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "utilities/reportlists/KVRPSATO.h"

int main() {
  con::Init();
  dos::RequireDriveMap("KVRPSATO");
  TakeChainCommon();
  AutoReportSetupMain();
  return 0;
}
