// Test program: chains to the command line of its second argument with the first argument as the
// start parameter, as a program of the family that hands over to the import set-up does.
#include <cstdio>
#include <string>

#include "library/ChainCommon.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Common().startParameter = argv[1];
  int error = ChainWithCommon(argv[2]);
  std::fprintf(stderr, "chain failed: %d\n", error);
  return 3;
}
