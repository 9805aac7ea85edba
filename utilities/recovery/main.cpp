// The recovery utility KVULRECV: takes over a chain's hand-over and runs the recovery.
#include "library/ProgramStart.h"
#include "utilities/recovery/KVULRECV.h"

int main() {
  StartSuiteProgram("KVULRECV");
  RecoverDataMain();
  return 0;
}
