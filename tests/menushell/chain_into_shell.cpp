// Test program: loads the workstation's control record, changes fields in memory only (arguments
// "field=value") and chains to the program named by the first argument, handing the record over.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/ChainCommon.h"
#include "library/ZHSYSCTL.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  LoadSysCtl();
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    size_t equals = arg.find('=');
    if (equals == std::string::npos) return 2;
    SetSysCtl(static_cast<int16_t>(std::atoi(arg.substr(0, equals).c_str())),
              arg.substr(equals + 1), "");
  }
  int error = ChainWithCommon(argv[1]);
  std::fprintf(stderr, "chain failed: %d\n", error);
  return 3;
}
