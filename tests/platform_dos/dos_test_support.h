// A temporary drive tree with the DOS state of a freshly started program, for in-process tests.
#pragma once

#include "platform/dos/dos.h"
#include "tests/support/dos_tree.h"

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override { dos::ResetProcessState(); }
  void TearDown() override { dos::ResetProcessState(); }
  tbtest::DosTree tree;
};
