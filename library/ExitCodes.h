// The exit codes the suite's programs end with, by which a program that ran another one tells
// whether it finished.
#pragma once

#include <array>

// Exit codes the suite's programs end with besides 0: the import engine's 1 and 3, the
// installer's 9, the import set-up's 99.
inline constexpr std::array<int, 4> kNamedExitCodes = {1, 3, 9, 99};

// Whether a program ended as the suite's programs end when they finish: with exit code 0, or with
// one they name. A program killed by a signal (128 + its number), one whose key script ran out
// (124), one that could not run or refused its drive map did not finish: what it left in the
// control file is no result, and the processes queued after it must not run.
inline bool ChildFinished(int exitCode) {
  if (exitCode == 0) return true;
  for (int named : kNamedExitCodes)
    if (exitCode == named) return true;
  return false;
}
