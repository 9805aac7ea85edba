// The import set-up program KVIMMAIN: takes over a chain's hand-over and runs the set-up with the
// import kind letter of its command line.
#include "importsetup/KVIMMAIN.h"
#include "library/ChainCommon.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

int main(int argc, char** argv) {
  con::Init();
  dos::RequireDriveMap("KVIMMAIN");
  TakeChainCommon();
  ImportSetupMain(exec::CommandTail(argc, argv));
}
