// The process stack in control fields 168 to 192: the worked example step by step with the exact
// texts of the fields, and the edge cases of pushing, moving forward and moving back.
#include <vector>

#include "library/ZHSYSCTL.h"
#include "menushell/ZHSYPCTL.h"
#include "tests/library_sysctl/sysctl_fixture.h"
#include "tests/menushell/stack_text.h"

namespace {

// There are two ways to fill the stack. Push goes through PushProcCtl, which leaves a stack that
// was empty at position 0; Store can start a test at any position and count.
class ProcessStackTest : public SysCtlTest {
 protected:
  void SetUp() override {
    SysCtlTest::SetUp();
    Install();
  }
  void Push(const std::vector<ProcEntry>& entries) {
    // ASSERT_EQ returns from this helper only, so after a failed push the calling test goes on
    // with a shorter stack.
    for (const auto& e : entries) ASSERT_EQ(PushProcCtl(e), 0);
  }
  // Puts the stack straight into the fields, as a control file left it.
  void Store(const std::string& field168, const std::vector<std::string>& more = {}) {
    // Field 168 holds the first entry and then the position and the count, two characters each: "
    // 2BP 3 5" is entry 2BP, current position 3, 5 entries. The count must agree with the entries
    // passed in more, since later fields are not cleared here.
    SetSysCtl(SysField::ProcessStack, field168, "");
    for (size_t i = 0; i < more.size(); ++i) {
      SetSysCtl(static_cast<int16_t>(SysField::ProcessStack + 1 + i), more[i], "");
    }
  }
};

// Each step starts from the stack the step before it left, so steps cannot be reordered or dropped
// on their own.
struct Step {
  const char* what;
  std::vector<ProcEntry> pushes;  // appended first (the menu's choice)
  int16_t status;                 // then AdvanceProcCtl with this status
  int16_t expectedResult;
  int16_t expectedCurrent;
  std::string expectedStack;
};

TEST_F(ProcessStackTest, WorkedExampleOfTheShellsStartStack) {
  Push({{2, "B", "P"}, {111, "B", "T"}, {208, "B", "T"}, {102, "F", "P"}, {1, "C", "P"}});
  // Pushing makes nothing current: the position stays 0 while the count reaches 5.
  EXPECT_EQ(StoredStack(), "   2BP 0 5| 111BT| 208BT| 102FP|   1CP");
  // Pushed while 1CP is current at position 4 of 4, these make the count 7; the advance then moves
  // to 301 at position 5 and keeps the C entry below it for the way back.
  const std::vector<ProcEntry> choice = {{301, "F", "T"}, {302, "F", "B"}, {303, "F", "S"}};
  const std::vector<Step> steps = {
      {"forward from 0 past the B entries",
       {},
       0,
       0,
       102,
       "   2BP 4 5| 111BT| 208BT| 102FP|   1CP"},
      {"102 returns 0: removed", {}, 0, 0, 1, "   2BP 4 4| 111BT| 208BT|   1CP"},
      {"the menu appends three and returns 0", choice, 0, 0, 301,
       "   2BP 5 7| 111BT| 208BT|   1CP| 301FT| 302FB| 303FS"},
      {"a returns 0: removed", {}, 0, 0, 302, "   2BP 5 6| 111BT| 208BT|   1CP| 302FB| 303FS"},
      {"b returns -1: b and c dropped", {}, -1, 0, 1, "   2BP 4 4| 111BT| 208BT|   1CP"},
      {"the menu returns -1", {}, -1, 0, 208, "   2BP 3 3| 111BT| 208BT"},
      {"208 returns 0 at the top: back", {}, 0, 0, 111, "   2BP 2 2| 111BT"},
      {"111 returns 0: back to the exit entry", {}, 0, 0, 2, "   2BP 1 1"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    Push(s.pushes);
    ProcEntry entry;
    EXPECT_EQ(AdvanceProcCtl(s.status, entry), s.expectedResult);
    EXPECT_EQ(entry.proc, s.expectedCurrent);
    EXPECT_EQ(StoredStack(), s.expectedStack);
    // Reading the entry again from the fields shows that the move was stored and not just
    // returned.
    ProcEntry current;
    EXPECT_EQ(GetProcCtl(current), 0);
    EXPECT_EQ(current, entry);
  }
}

TEST_F(ProcessStackTest, PushingOntoTheEmptyAndTheFullStack) {
  ASSERT_EQ(GetSysCtl(SysField::ProcessStack), "");
  // Filled with values beforehand, so that the comparison with an empty ProcEntry proves a failed
  // read clears it.
  ProcEntry entry{7, "x", "y"};
  EXPECT_EQ(GetProcCtl(entry), kStackEmpty);
  EXPECT_EQ(entry, ProcEntry{});
  ASSERT_EQ(PushProcCtl({1501, "F", "P"}), 0);
  EXPECT_EQ(GetSysCtl(SysField::ProcessStack), "1501FP 0 1");
  EXPECT_EQ(GetProcCtl(entry), kStackNoCurrent);
  EXPECT_EQ(entry, ProcEntry{});
  // With the first push this makes 25 entries, one for each of the fields 168 to 192.
  for (int16_t k = 2; k <= 25; ++k) ASSERT_EQ(PushProcCtl({k, "C", "P"}), 0) << k;
  EXPECT_EQ(PushProcCtl({26, "C", "P"}), kStackFull);
  EXPECT_EQ(GetSysCtl(SysField::ProcessStack), "1501FP 025");
  EXPECT_EQ(GetSysCtl(SysField::ProcessStackLast), "  25CP");
  // The refused 26th push must not spill into the field after the stack.
  EXPECT_EQ(GetSysCtl(static_cast<int16_t>(SysField::ProcessStackLast + 1)), "");
}

// Unlike a Step, each case stores its own stack. An expectedCurrent of 0 goes with kStackEmpty,
// where the first entry's text stays in field 168 and only position and count become 0.
struct MoveCase {
  const char* what;
  std::string field168;
  std::vector<std::string> entries;  // fields 169 onwards
  int16_t status;
  int16_t expectedResult;
  int16_t expectedCurrent;
  std::string expectedStack;
};

// Status 0 moves forward, except that a current B entry moves back. Any other status moves back
// past F entries and cuts off what lies above the new position: from 5 of 6, status 19012 skips
// 302 and 301 and stops at 1CP, giving 2 of 2.
TEST_F(ProcessStackTest, MovesForwardAndBack) {
  const std::vector<MoveCase> cases = {
      {"back from position 1 empties a C entry",
       "   1CP 1 1",
       {},
       -1,
       kStackEmpty,
       0,
       "   1CP 0 0"},
      {"back from position 1 empties a B entry", "   2BP 1 1", {}, 0, kStackEmpty, 0, "   2BP 0 0"},
      {"back from position 1 empties an F entry",
       " 102FP 1 3",
       {"   1CP", "   5CP"},
       -1,
       kStackEmpty,
       0,
       " 102FP 0 0"},
      {"back from position 0 empties the stack",
       "   1CP 0 2",
       {"   5CP"},
       -1,
       kStackEmpty,
       0,
       "   1CP 0 0"},
      {"a B entry at the top becomes current",
       "   1CP 1 2",
       {"   5BT"},
       0,
       0,
       5,
       "   1CP 2 2|   5BT"},
      {"forward from 0 onto a B entry 1 alone", "   2BP 0 1", {}, 0, 0, 2, "   2BP 1 1"},
      {"forward from 0 onto an F entry 1",
       " 102FP 0 2",
       {"   1CP"},
       0,
       0,
       102,
       " 102FP 1 2|   1CP"},
      {"a failing F entry drops the F entries below",
       "   2BP 5 6",
       {"   1CP", " 301FT", " 302FT", " 303FT", " 304FT"},
       19012,
       0,
       1,
       "   2BP 2 2|   1CP"},
      {"a current B entry moves back on 0",
       "   2BP 2 3",
       {" 111BT", "   1CP"},
       0,
       0,
       2,
       "   2BP 1 1"},
      {"forward removes an F entry 1", " 102FP 1 2", {"   1CP"}, 0, 0, 1, "   1CP 1 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store(c.field168, c.entries);
    ProcEntry entry;
    EXPECT_EQ(AdvanceProcCtl(c.status, entry), c.expectedResult);
    EXPECT_EQ(entry.proc, c.expectedCurrent);
    EXPECT_EQ(StoredStack(), c.expectedStack);
  }
}

TEST_F(ProcessStackTest, RemovesEntriesButNeverTheCurrentOne) {
  Store("   2BP 3 5", {" 301FT", "   1CP", " 302FT", " 301FT"});
  EXPECT_EQ(RemoveProcCtl(999), -1);
  EXPECT_EQ(RemoveProcCtl(1), -2);
  EXPECT_EQ(StoredStack(), "   2BP 3 5| 301FT|   1CP| 302FT| 301FT");
  // One 301 lies below the current entry and one above it, so the count drops from 5 to 3 but the
  // position only from 3 to 2, still on 1CP.
  EXPECT_EQ(RemoveProcCtl(301), 0);  // both, the one below the current entry moving it down
  EXPECT_EQ(StoredStack(), "   2BP 2 3|   1CP| 302FT");
  ProcEntry entry;
  EXPECT_EQ(GetProcCtl(entry), 0);
  EXPECT_EQ(entry.proc, 1);
}

TEST_F(ProcessStackTest, WithoutAControlFileTheStackStaysEmpty) {
  dos::DeleteFile("C:\\TB\\KVYLSC01");
  // The record in memory is reset too, because deleting the file alone would leave the fields
  // already loaded.
  Common() = ChainCommon{};
  // The push reports 0 although nothing is kept, so its result does not prove that an entry was
  // stored.
  EXPECT_EQ(PushProcCtl({1, "C", "P"}), 0);
  ProcEntry entry;
  EXPECT_EQ(GetProcCtl(entry), kStackEmpty);
  EXPECT_EQ(AdvanceProcCtl(0, entry), kStackEmpty);
}

}  // namespace
