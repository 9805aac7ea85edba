// The common start of the suite's programs.
#include "library/ProgramStart.h"

#include "library/ChainCommon.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

void StartSuiteProgram(const char* programName) {
  con::Init();
  dos::RequireDriveMap(programName);
  TakeChainCommon();
}
