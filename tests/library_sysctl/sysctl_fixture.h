// Fixture of the control record tests: a drive tree with the demo workstation, the program's
// DOS state fresh, its current directory the program directory, and the record not loaded.
#pragma once

#include <gtest/gtest.h>

#include "library/ChainCommon.h"
#include "platform/dos/dos.h"
#include "tests/support/workstation.h"

class SysCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::ResetProcessState();
    tree_.makeDir("C:\\TB\\DATA");
    ASSERT_EQ(dos::ChangeDirectory("C:\\TB"), 0);
    Common() = ChainCommon{};
  }
  void TearDown() override {
    dos::ResetProcessState();
    Common() = ChainCommon{};
  }
  void Install(const tbtest::ControlFields& fields = {}) {
    tbtest::InstallWorkstation(tree_, fields);
  }
  std::string ControlFile() const { return tree_.readFile("C:\\TB\\KVYLSC01"); }

  tbtest::DosTree tree_;
};
