// Code lists with a binary work file: entries in the shared page, the spill into the work file
// and its layout, gets past the end, marks, split codes, refused operations, the failure report
// and the work file's name.
#include <string>

#include "library/ZHBTCREA.h"
#include "tests/library_forms/codelist_fixture.h"

namespace {

class FileCodeList : public tbforms::CodeListTest {};

TEST_F(FileCodeList, TenEntriesStayInMemoryAndLeaveNoFile) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenMemory, t), 0);
  EXPECT_EQ(t, 1);
  EXPECT_EQ(CodeListTable(t).pageSize, 20);  // ScreenRows - 5 on 25 rows
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(Append(t, "C" + std::to_string(i), "", "D"), 0);
  EXPECT_EQ(Op(kListFlush, t), 0);
  EXPECT_EQ(ele_, 10);
  EXPECT_EQ(CodeListPage().ready, t);
  EXPECT_EQ(CodeListTable(t).status, kListInMemory);
  EXPECT_EQ(CodeOf(t, 7), "C7");
  EXPECT_EQ(desc_, "D");
  EXPECT_FALSE(tree.exists(WorkFile(1, ".TMP")));
  EXPECT_EQ(Op(kListRelease, t), 0);
  EXPECT_EQ(t, 0);
  EXPECT_FALSE(tree.exists(WorkFile(1, ".TMP")));
}

TEST_F(FileCodeList, TheEntryAfterAFullPageSpillsItToTheWorkFile) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenMemory, t), 0);
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(Append(t, "E" + std::to_string(i), "", "desc"), 0);
  EXPECT_FALSE(tree.exists(WorkFile(1, ".TMP")));
  ASSERT_EQ(Append(t, "E21"), 0);
  EXPECT_EQ(CodeListTable(t).status, kListFileOpen);
  EXPECT_EQ(CodeListPage().first, 21);
  EXPECT_EQ(CodeListPage().last, 40);
  ASSERT_EQ(Op(kListFlush, t), 0);

  std::string file = tree.readFile(WorkFile(1, ".TMP"));
  ASSERT_EQ(file.size(), 21u * 102);
  for (int n : {1, 20, 21}) {
    std::string entry = file.substr(static_cast<size_t>(n - 1) * 102, 102);
    std::string code = "E" + std::to_string(n);
    code.resize(12, ' ');
    EXPECT_EQ(entry.substr(0, 12), code) << n;
    EXPECT_EQ(RecordWord(entry, 12), 0) << n;  // no entry numbers in the binary file
    EXPECT_EQ(entry.substr(14, 12), code) << n;
  }
  EXPECT_EQ(CodeOf(t, 2), "E2");  // read back from the file into a new page
  EXPECT_EQ(CodeListPage().first, 2);
  EXPECT_EQ(CodeOf(t, 21), "E21");

  EXPECT_EQ(Op(kListRelease, t), 0);
  EXPECT_FALSE(tree.exists(WorkFile(1, ".TMP")));
}

TEST_F(FileCodeList, GetPastTheEndIsEmptyWithoutAReport) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenFile, t), 0);
  ASSERT_EQ(Append(t, "ONE", "", "first"), 0);
  EXPECT_EQ(Op(kListGet, t, 2), kListPastEnd);
  EXPECT_EQ(code_ + mark_ + desc_, "");
  EXPECT_EQ(BatchLog(), "");

  int16_t none = 0;
  EXPECT_EQ(Op(kListGet, none, 1), kListRefused);
  std::string log = BatchLog();
  EXPECT_NE(log.find("PROGRAM EXCEPTION:    Error processing list: Table= 0 Op= 11 ele= 1 "
                     "Path=C:\\TB\\DATA\\"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("STATUS CODE:          -4  MODULE: ZHUISCLR/SetCodeList%"), std::string::npos)
      << log;
}

TEST_F(FileCodeList, RefusedOperationsAreReported) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenMemory, t), 0);
  struct Case {
    int16_t op;
    int16_t table;
  } cases[] = {{kListDeleteCode, t}, {kListFind, t}, {12, t}, {kListCount, 10}};
  for (const auto& c : cases) {
    int16_t table = c.table;
    EXPECT_EQ(Op(c.op, table), kListRefused) << c.op;
    EXPECT_NE(BatchLog().find("Op=" + NumText(c.op) + " "), std::string::npos) << c.op;
  }
  int16_t sorted = 0;
  EXPECT_EQ(Op(kListOpenSorted, sorted), kListRefused);
  int16_t zero = 0;
  EXPECT_EQ(Op(kListRelease, zero), 0);  // release of nothing does nothing
}

TEST_F(FileCodeList, MarksAreCountedThroughAppendAndReplace) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenFile, t), 0);
  ASSERT_EQ(Append(t, "A", kMarkChosenText), 0);
  ASSERT_EQ(Append(t, "B"), 0);
  ASSERT_EQ(Append(t, "C", "\xFE"), 0);
  EXPECT_EQ(Number(kListMarked, t), 1);
  ASSERT_EQ(Replace(t, 1, "A", ""), 0);
  EXPECT_EQ(Number(kListMarked, t), 0);
  ASSERT_EQ(Replace(t, 2, "B", kMarkChosenText), 0);
  ASSERT_EQ(Replace(t, 9, "Z", kMarkChosenText), 0);  // beyond the count: nothing
  EXPECT_EQ(Number(kListMarked, t), 1);
  EXPECT_EQ(Number(kListCount, t), 3);
  EXPECT_EQ(CodeOf(t, 2), "B");
  EXPECT_EQ(mark_, kMarkChosenText);
  // A file list writes a replaced entry through at once.
  EXPECT_EQ(tree.readFile(WorkFile(t, ".TMP")).substr(102 + 26, 1), kMarkChosenText);
}

TEST_F(FileCodeList, SplitCodesKeepTwentyFourCharacters) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenMemory, t), 0);
  ASSERT_EQ(Op(kListSplit, t), 0);
  ASSERT_EQ(Append(t, "ABCDEFGHIJKLMNOPQRSTUVWX"), 0);
  EXPECT_EQ(EntryCode(CodeListPage().At(1)), "ABCDEFGHIJKL");
  EXPECT_EQ(EntryDisplay(CodeListPage().At(1)), "MNOPQRSTUVWX");
  EXPECT_EQ(CodeOf(t, 1), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(FileCodeList, AClosedListIsTakenUpAgainFromItsFile) {
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenFile, t), 0);
  for (const char* code : {"X", "Y", "Z"}) ASSERT_EQ(Append(t, code), 0);
  ASSERT_EQ(Op(kListFlush, t), 0);
  ASSERT_EQ(Op(kListClose, t), 0);
  EXPECT_EQ(CodeListTable(t).status, kListFileClosed);
  EXPECT_TRUE(tree.exists(WorkFile(t, ".TMP")));
  ASSERT_EQ(Op(kListReopen, t), 0);
  EXPECT_EQ(Number(kListCount, t), 3);
  EXPECT_EQ(CodeOf(t, 3), "Z");
}

// Each open takes a list number of its own while the lists before it are alive, also beside a
// list kept in memory: its entries stay in the page until another list works on the page.
TEST_F(FileCodeList, ListsOpenedTogetherKeepTheirNumbers) {
  int16_t a = 0, b = 0, c = 0;
  ASSERT_EQ(Op(kListOpenMemory, a), 0);
  ASSERT_EQ(Append(a, "MEM"), 0);
  ASSERT_EQ(Op(kListOpenFile, b), 0);
  ASSERT_EQ(Op(kListOpenFile, c), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(CodeOf(a, 1), "MEM");
  ASSERT_EQ(Append(b, "FILE"), 0);
  ASSERT_EQ(Op(kListFlush, b), 0);
  EXPECT_EQ(CodeOf(b, 1), "FILE");
  EXPECT_EQ(Op(kListRelease, c), 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(CodeListTable(3).status, kListFree);
  EXPECT_EQ(CodeListTable(2).status, kListFileOpen);
}

// However long the temporary directory's path is, the work file keeps its whole name.
TEST_F(FileCodeList, TheWorkFileNameIsKeptWhole) {
  Install({{59, "TB\\DATA\\AB"}, {60, "\\SCRATCH\\X"}});
  tree.makeDir("C:\\TB\\DATA\\AB\\SCRATCH\\X");
  int16_t t = 0;
  ASSERT_EQ(Op(kListOpenFile, t), 0);
  EXPECT_EQ(CodeListTable(t).filePath, "C:\\TB\\DATA\\AB\\SCRATCH\\X\\WKSEL101.TMP");
  ASSERT_EQ(Append(t, "LONG"), 0);
  ASSERT_EQ(Op(kListFlush, t), 0);
  EXPECT_EQ(tree.readFile("C:\\TB\\DATA\\AB\\SCRATCH\\X\\WKSEL101.TMP").substr(0, 4), "LONG");
  EXPECT_EQ(Op(kListRelease, t), 0);
  EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\AB\\SCRATCH\\X\\WKSEL101.TMP"));
}

}  // namespace
