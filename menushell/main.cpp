// The menu shell program KVSYMENU: takes over a chain's hand-over and runs the shell.
#include "library/ProgramStart.h"
#include "menushell/KVSYMENU.h"

int main() {
  StartSuiteProgram("KVSYMENU");
  MenuShellMain();
  return 0;
}
