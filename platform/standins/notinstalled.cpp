// The stand-in for a family program that is not installed on this workstation (a product's
// menu program, the family's shared menu program): it says so in one line and returns, to
// ReturnProgram when it was reached by a chain. The line goes, as a suite program's output does,
// onto the workstation's screen (or to standard output with TB_STDOUT=host), never behind the
// suite's screen on the terminal.
#include <cstdio>
#include <string>

#include "library/ChainCommon.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

int main(int, char** argv) {
  std::string name = Upper(BaseName(argv[0]));
  if (name.find('.') == std::string::npos) name += ".EXE";
  dos::RequireDriveMap(name);
  con::Init();
  std::printf("%s is not installed on this workstation.\n", name.c_str());
  std::fflush(stdout);
  if (!TakeChainCommon() || Common().returnProgram.empty()) return 0;
  std::string back = Upper(Common().returnProgram);
  if (BaseName(back.substr(0, back.find(' '))) == name) return 0;  // never chain to itself
  int rc = ChainWithCommon(Common().returnProgram);
  std::fprintf(stderr, "%s: cannot return to %s (error %d)\n", name.c_str(),
               Common().returnProgram.c_str(), rc);
  return 1;
}
