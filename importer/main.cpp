// The import engine `importer`: imports the client file that the import set-up defined.
#include <new>

#include "importer/ImportMain.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

int main() {
  con::Init();
  dos::RequireDriveMap("importer");
  std::set_new_handler(OutOfMemory);
  InitImportGlobals();
  int exitCode = ImportMain();
  ExitImportGlobals();
  return exitCode;
}
