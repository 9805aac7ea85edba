// Shared set-up of the toolkit tests: a temporary drive tree with the demo workstation in C:\TB and
// the probe program run on it with a key script, its screen and beeps read back afterwards; and,
// for tests that drive the toolkit in their own process, that process's screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbui {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tbtest::InstallWorkstation(tree);
    Common() = ChainCommon{};
    dos::ResetProcessState();
  }
  void TearDown() override { dos::CloseAll(); }

  // The demo workstation with some control fields replaced.
  void Control(const tbtest::ControlFields& fields) { tbtest::InstallWorkstation(tree, fields); }

  // Copies a shipped help library (KVFSHL1, KVMNHL1, ZHFSEH1) into C:\TB.
  void InstallHelp(const std::string& name) {
    std::filesystem::copy_file(std::string(TB_SAMPLEDATA_DIR) + "/" + name,
                               tree.hostPath("C:\\TB\\" + name),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Runs the probe in C:\TB with the keys ("" = none: it ends at its first wait for a key, with
  // exit code 124, leaving the screen as it was then).
  tbtest::RunResult Probe(const std::string& keys, const std::vector<std::string>& steps) {
    std::filesystem::remove(SoundLog());
    tree.setKeys(keys.empty() ? "" : keys + "\n");
    return tree.run(UIPROBE_PATH, steps, "C:\\TB");
  }

  std::string SoundLog() const { return tree.soundLog(); }
  int Beeps() const { return tree.beeps(); }

  tbtest::DosTree tree;
};

// The toolkit in the test's own process, on its own screen, with an empty hot-key table.
class ScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    con::Init();
    con::SetVideoMode(3);
    HotKeyTable none;
    SaveHotKeys(none, 1);
  }

  // Rows and columns from 1.
  static std::string Row(int row) {
    std::string text;
    for (int col = 0; col < 80; ++col) text += static_cast<char>(con::GetCell(0, row - 1, col).ch);
    return text;
  }
  static uint8_t Attr(int row, int col) { return con::GetCell(0, row - 1, col - 1).attr; }
};

}  // namespace tbui
