// The installation and configuration program ZHYLRCFG: takes the command line and runs the
// installer's main procedure, which ends the program with its exit code.
#include "install/ZHYLRCFG.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

int main(int argc, char** argv) {
  con::Init();
  dos::RequireDriveMap("ZHYLRCFG");
  ReconfigureMain(exec::CommandTail(argc, argv));
}
