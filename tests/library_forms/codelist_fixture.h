// Shared set-up of the in-process code-list tests: the demo workstation (work files in
// C:\TB\DATA), a batch run number in control field 98 so that a failure report is appended to the
// batch error log instead of waiting for a key, and fresh code-list state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "library/ChainCommon.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCLS.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/workstation.h"

namespace tbforms {

inline constexpr const char* kBatchLog = "C:\\TB\\WK0017__.TMP";

class CodeListTest : public ::testing::Test {
 protected:
  void SetUp() override { Install({}); }
  void TearDown() override {
    for (int16_t t = 1; t <= kCodeLists; ++t) {
      int16_t table = t;
      if (CodeListTable(t).status != kListFree) Op(kListRelease, table);
    }
    dos::CloseAll();
    dos::ResetProcessState();
  }

  // The workstation with the given control fields (field 98 always holds the batch run number).
  void Install(tbtest::ControlFields fields) {
    fields[98] = "0017";
    dos::CloseAll();
    dos::ResetProcessState();
    Common() = ChainCommon{};
    tbtest::InstallWorkstation(tree, fields);
    ASSERT_EQ(dos::ChangeDirectory("C:\\TB"), 0);
    con::Init();
    for (int t = 1; t <= kCodeLists; ++t) CodeListTable(t) = CodeListInfo{};
    EmptyCodeListPage(0);
    CodeListPage().ready = 0;
  }

  // SetCodeList with texts and numbers held here: code_, mark_, desc_, ele_.
  int16_t Op(int16_t op, int16_t& table, int16_t ele = 0) {
    ele_ = ele;
    return SetCodeList(op, code_, mark_, desc_, ele_, table);
  }
  int16_t Append(int16_t table, const std::string& code, const std::string& mark = "",
                 const std::string& desc = "") {
    code_ = code;
    mark_ = mark;
    desc_ = desc;
    return Op(kListAppend, table);
  }
  int16_t Replace(int16_t table, int16_t ele, const std::string& code, const std::string& mark) {
    code_ = code;
    mark_ = mark;
    desc_ = "";
    return Op(kListReplace, table, ele);
  }
  // The right-trimmed code of entry ele (empty past the end).
  std::string CodeOf(int16_t table, int16_t ele) {
    EXPECT_EQ(Op(kListGet, table, ele), 0) << "get " << ele;
    return RTrimAll(code_);
  }
  int16_t Number(int16_t op, int16_t table) {
    Op(op, table);
    return ele_;
  }
  std::string BatchLog() const { return tree.exists(kBatchLog) ? tree.readFile(kBatchLog) : ""; }
  std::string WorkFile(int list, const std::string& extension) const {
    return "C:\\TB\\DATA\\WKSEL" + std::to_string(list) + "01" + extension;
  }

  tbtest::DosTree tree;
  std::string code_, mark_, desc_;
  int16_t ele_ = 0;
};

}  // namespace tbforms
