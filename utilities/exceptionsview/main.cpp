// The import exceptions viewer KVIMVIEW, run by the menu shell after the import engine.
#include "library/ProgramStart.h"
#include "utilities/exceptionsview/KVIMVIEW.h"

int main() {
  StartSuiteProgram("KVIMVIEW");
  ViewImportListingMain();
  return 0;
}
