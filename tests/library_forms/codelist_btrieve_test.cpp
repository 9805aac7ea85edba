// Code lists with a record-manager work file: sorted lists and find, entry-order files with entry
// numbers, the spill of a memory list, delete by code, reopen from the file's statistics, and the
// release that deletes the work file.
#include <string>

#include "library/ZHBTCREA.h"
#include "tests/library_forms/codelist_fixture.h"

namespace {

class BtrieveCodeList : public tbforms::CodeListTest {};

TEST_F(BtrieveCodeList, ASortedListShowsItsEntriesInCodeOrder) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenSorted, t), 0);
  EXPECT_EQ(CodeListTable(t).kind, kListSorted);
  for (const char* code : {"C", "A", "B"})
    ASSERT_EQ(Append(t, code, "", std::string("d") + code), 0);
  ASSERT_EQ(Op(kListFlush, t), 0);
  EXPECT_EQ(ele_, 3);
  EXPECT_EQ(CodeOf(t, 1) + CodeOf(t, 2) + CodeOf(t, 3), "ABC");

  code_ = "B";
  ASSERT_EQ(Op(kListFind, t), 0);
  EXPECT_EQ(ele_, 2);
  EXPECT_EQ(RTrimAll(code_), "B");
  EXPECT_EQ(desc_, "dB");
  code_ = "BB";
  ASSERT_EQ(Op(kListFind, t), 0);
  EXPECT_EQ(ele_, 0);
  EXPECT_EQ(BatchLog(), "");

  EXPECT_TRUE(tree.exists(WorkFile(t, ".BTV")));
  EXPECT_EQ(Op(kListRelease, t), 0);
  EXPECT_FALSE(tree.exists(WorkFile(1, ".BTV")));
}

// Thirty codes appended in falling order: the flushed page holds the top ten in code order, and a
// code below the page is found in the file and counted there.
TEST_F(BtrieveCodeList, FindBeyondThePageCountsKeysInTheFile) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenSorted, t), 0);
  for (int i = 30; i >= 1; --i) {
    char code[8];
    std::snprintf(code, sizeof code, "K%02d", i);
    ASSERT_EQ(Append(t, code), 0);
  }
  ASSERT_EQ(Op(kListFlush, t), 0);
  EXPECT_EQ(CodeListPage().first, 21);
  EXPECT_EQ(EntryCode(CodeListPage().At(21)).substr(0, 3), "K21");
  code_ = "K05";
  ASSERT_EQ(Op(kListFind, t), 0);
  EXPECT_EQ(ele_, 5);
  EXPECT_EQ(RTrimAll(code_), "K05");
  EXPECT_EQ(CodeOf(t, 30), "K30");
}

TEST_F(BtrieveCodeList, AMemoryListSpillsIntoAnEntryOrderFile) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenMemory, t), 0);
  EXPECT_EQ(CodeListTable(t).pageSize, 20);
  for (int i = 1; i <= 21; ++i) ASSERT_EQ(Append(t, "Z" + std::to_string(22 - i)), 0);
  EXPECT_EQ(CodeListTable(t).status, kListFileOpen);
  EXPECT_EQ(CodeListTable(t).kind, kListEntryOrder);
  EXPECT_EQ(EntryNumber(CodeListPage().At(21)), 21);
  ASSERT_EQ(Op(kListFlush, t), 0);
  EXPECT_EQ(CodeOf(t, 1), "Z21");  // entry order, not code order
  EXPECT_EQ(EntryNumber(CodeListPage().At(1)), 1);
  EXPECT_EQ(CodeOf(t, 21), "Z1");
  EXPECT_EQ(Op(kListRelease, t), 0);
  EXPECT_FALSE(tree.exists(WorkFile(1, ".BTV")));
}

TEST_F(BtrieveCodeList, DeleteByCodeAndReopenFromTheFile) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenSorted, t), 0);
  for (const char* code : {"M", "N", "O"}) ASSERT_EQ(Append(t, code, kMarkChosenText), 0);
  ASSERT_EQ(Op(kListFlush, t), 0);
  code_ = "N";
  ASSERT_EQ(Op(kListDeleteCode, t), 0);
  EXPECT_EQ(Number(kListCount, t), 2);
  EXPECT_EQ(Number(kListMarked, t), 2);
  EXPECT_EQ(CodeOf(t, 2), "O");
  code_ = "Q";
  EXPECT_EQ(Op(kListDeleteCode, t), 0);  // not there: nothing
  EXPECT_EQ(Number(kListCount, t), 2);

  ASSERT_EQ(Op(kListClose, t), 0);
  ASSERT_EQ(Op(kListReopen, t), 0);
  EXPECT_EQ(Number(kListCount, t), 2);
  EXPECT_EQ(CodeListTable(t).kind, kListSorted);
  EXPECT_EQ(CodeOf(t, 1), "M");
}

TEST_F(BtrieveCodeList, ReplaceUpdatesTheStoredEntry) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenFile, t), 0);
  ASSERT_EQ(Append(t, "P1"), 0);
  ASSERT_EQ(Append(t, "P2"), 0);
  ASSERT_EQ(Op(kListFlush, t), 0);
  ASSERT_EQ(Replace(t, 2, "P2", kMarkChosenText), 0);
  EmptyCodeListPage(0);  // forget the page: the next get reads the file
  EXPECT_EQ(CodeOf(t, 2), "P2");
  EXPECT_EQ(mark_, kMarkChosenText);
}

}  // namespace
