// The recovery utility KVULRECV: takes over a chain's hand-over and runs the recovery.
#include "library/ChainCommon.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "utilities/recovery/KVULRECV.h"

int main() {
  con::Init();
  dos::RequireDriveMap("KVULRECV");
  TakeChainCommon();
  RecoverDataMain();
  return 0;
}
