// Shared set-up of the tests that run forms and selection lists through the probe program: the
// demo workstation in C:\TB, the probe run there with a key script, and its hook calls, screen and
// beeps read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "library/ZHUISCRN.h"
#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbforms {

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { tbtest::InstallWorkstation(tree); }

  // Runs the probe with the keys ("" = none: it ends at its first wait for a key with exit code
  // 124, leaving the screen as it was then).
  tbtest::RunResult Probe(const std::string& keys, const std::vector<std::string>& steps) {
    std::filesystem::remove(SoundLog());
    tree.setKeys(keys.empty() ? "" : keys + "\n");
    last_ = tree.run(FORMSPROBE_PATH, steps, "C:\\TB");
    return last_;
  }

  // The lines of the last run's output that start with prefix.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::istringstream in(last_.out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }
  // The hook calls of the last run, joined by "; ".
  std::string Hooks(const std::string& prefix = "") const {
    std::string joined;
    std::istringstream in(last_.out);
    for (std::string line; std::getline(in, line);) {
      bool hook = line.rfind("Screen", 0) == 0 || line.rfind("Field", 0) == 0 ||
                  line.rfind("Select", 0) == 0;
      if (hook && line.rfind(prefix, 0) == 0) joined += (joined.empty() ? "" : "; ") + line;
    }
    return joined;
  }
  std::string Result(const std::string& prefix) const {
    auto lines = Lines(prefix);
    return lines.empty() ? "" : lines.back();
  }

  std::string SoundLog() const { return tree.soundLog(); }
  int Beeps() const { return tree.beeps(); }
  // The attribute of a colour-table entry on the demo workstation's colour display.
  static uint8_t ColourAttr(int index) { return ColourAttribute(index); }

  tbtest::DosTree tree;
  tbtest::RunResult last_;
};

}  // namespace tbforms
