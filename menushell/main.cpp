// The menu shell program KVSYMENU: takes over a chain's hand-over and runs the shell.
#include "library/ChainCommon.h"
#include "menushell/KVSYMENU.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

int main() {
  con::Init();
  dos::RequireDriveMap("KVSYMENU");
  TakeChainCommon();
  MenuShellMain();
  return 0;
}
