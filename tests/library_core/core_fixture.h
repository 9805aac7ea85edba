// Shared set-up of the in-process tests of the library's core modules: a temporary drive tree,
// a fresh program state, an optional control record and the headless screen read back by row.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "library/ChainCommon.h"
#include "library/ZHSYSCTL.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/dos_tree.h"

namespace tbcore {

// A control record of 300 blank fields with the given ones set.
inline std::string ControlRecord(const std::map<int, std::string>& fields) {
  std::string record(3000, ' ');
  for (const auto& [field, value] : fields)
    record.replace(static_cast<size_t>(field - 1) * 10, 10,
                   (value + std::string(10, ' ')).substr(0, 10));
  return record;
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Common() = ChainCommon{};
    dos::ResetProcessState();
    con::Init();
    con::SetVideoMode(3);
  }
  void TearDown() override { dos::CloseAll(); }

  // Writes the workstation's control file C:\KVYLSC01 and makes the program read it afresh.
  void WriteControl(const std::map<int, std::string>& fields) {
    tree.writeFile("C:\\KVYLSC01", ControlRecord(fields));
    ForgetSysCtl();
  }

  // The characters of a screen row (1-based), 80 of them.
  static std::string Row(int row) {
    std::string text;
    for (int col = 0; col < 80; ++col) text += static_cast<char>(con::GetCell(0, row - 1, col).ch);
    return text;
  }
  static uint8_t Attr(int row, int col) { return con::GetCell(0, row - 1, col - 1).attr; }

  tbtest::DosTree tree;
};

}  // namespace tbcore
