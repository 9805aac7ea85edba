// The import set-up program KVIMMAIN: takes over a chain's hand-over and runs the set-up with the
// import kind letter of its command line.
#include "importsetup/KVIMMAIN.h"
#include "library/ProgramStart.h"
#include "platform/exec/exec.h"

int main(int argc, char** argv) {
  StartSuiteProgram("KVIMMAIN");
  ImportSetupMain(exec::CommandTail(argc, argv));
}
