// The automatic report list editor KVRPSATO: takes over a chain's hand-over and runs the editor.
#include "library/ProgramStart.h"
#include "utilities/reportlists/KVRPSATO.h"

int main() {
  StartSuiteProgram("KVRPSATO");
  AutoReportSetupMain();
  return 0;
}
