// A drive tree with the test program installed as C:\TB\PROBE.EXE and the DOS state of a freshly
// started program.
#pragma once

#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "tests/support/dos_tree.h"

class ExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::ResetProcessState();
    tree.installProgram(TB_PROBE, "C:\\TB\\PROBE.EXE");
  }
  void TearDown() override { dos::ResetProcessState(); }
  tbtest::RunResult probe(const std::vector<std::string>& args, std::string_view cwd = "C:\\TB") {
    return tree.run(tree.hostPath("C:\\TB\\PROBE.EXE"), args, cwd);
  }
  tbtest::DosTree tree;
};
