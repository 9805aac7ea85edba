// The menu shell's start-up rules in the program itself: the restart rule, the start stack of
// InitProcQueue with its pending-code messages, and the guard that ends a loop failing the same
// way round after round.
#include <vector>

#include "library/ZHSYSCTL.h"
#include "library/ZHUISCRN.h"
#include "menushell/KVSYMENU.h"
#include "tests/library_sysctl/sysctl_fixture.h"
#include "tests/menushell/stack_text.h"
#include "tests/support/screen.h"

namespace {

struct RestartCase {
  std::string restartState;  // field 97 of the record in memory
  std::string expected97;
  std::string expected8;  // field 8, set in memory only
};

TEST_F(SysCtlTest, RestartRuleKeepsAnInheritedRecordOnlyWhenField97Holds4) {
  const std::vector<RestartCase> cases = {
      {"4", "9999", "INMEMORY"},
      {" 4", "9999", "INMEMORY"},
      {"9999", "", ""},  // anything else reads the file again
      {"", "", ""},
      {"40", "", ""},
  };
  Install();
  for (const auto& c : cases) {
    SCOPED_TRACE("field 97 \"" + c.restartState + "\"");
    Common() = ChainCommon{};
    SetSysCtl(SysField::RestartState, c.restartState, "");
    SetSysCtl(SysField::EntityId, "INMEMORY", "");
    ApplyRestartRule();
    EXPECT_EQ(GetSysCtl(SysField::RestartState), c.expected97);
    EXPECT_EQ(GetSysCtl(SysField::EntityId), c.expected8);
    EXPECT_EQ(ControlFile(), tbtest::ControlFileTemplate());  // memory only
  }
}

struct QueueCase {
  std::string pendingCode;
  std::string entityEin;
  std::string expectedStack;
  std::string expectedMessage;  // on the message line (row 24), "" = none shown
};

TEST_F(SysCtlTest, InitProcQueueBuildsTheStartStack) {
  const std::vector<QueueCase> cases = {
      {"", "", "   2BP 0 5| 111BT| 208BT| 102FP|   1CP", ""},
      {"", "123456789", "   2BP 0 4| 111BT| 208BT|   1CP", ""},
      {"C", "", "   2BP 0 5| 111BT| 208BT| 210FT|   1CP",
       "CHECKING ACCOUNT BALANCES AFTER CONVERSION"},
      {"P", "123456789", "   2BP 0 5| 111BT| 208BT| 210FT|   1CP",
       "CHECKING ACCOUNT BALANCES AFTER COPY"},
      {"1", "", "   2BP 0 5| 111BT| 208BT| 210FT|   1CP",
       "RECOVERING ENTITY DATA FOLLOWING ABNORMAL EXIT"},
  };
  Install();
  for (const auto& c : cases) {
    SCOPED_TRACE("pending \"" + c.pendingCode + "\", field 3 \"" + c.entityEin + "\"");
    Common() = ChainCommon{};
    SetSysCtl(SysField::ProcessStack, "   9FP 1 3", "");  // an old stack is emptied first
    SetSysCtl(SysField::EntityEin, c.entityEin, "");
    Shell().startPendingCode = c.pendingCode;
    ShowMessage("");
    EXPECT_EQ(InitProcQueue(), 0);
    EXPECT_EQ(StoredStack(), c.expectedStack);
    tbtest::Screen screen("01");
    EXPECT_EQ(screen.text(24, 2, static_cast<int>(c.expectedMessage.size()) + 1),
              c.expectedMessage + " ");
  }
  Shell() = MenuShellState{};
}

struct GuardCase {
  const char* what;
  std::vector<std::pair<int16_t, bool>> rounds;  // status that ended a round, a process succeeded
  int expectedEndRound;                          // 0 = the shell goes on
};

TEST(RepeatedFailureGuard, EndsTheShellWhenRoundsFailTheSameWayWithoutASuccess) {
  const std::vector<GuardCase> cases = {
      {"the same failure three times", {{-1, false}, {-1, false}, {-1, false}}, 3},
      {"the same failure forever", std::vector<std::pair<int16_t, bool>>(50, {19012, false}), 3},
      {"a success in between", {{-1, false}, {-1, false}, {-1, true}, {-1, false}, {-1, false}}, 0},
      {"different failures", {{-1, false}, {-2, false}, {-1, false}, {-2, false}}, 0},
      {"normal rounds reach the exit entry", std::vector<std::pair<int16_t, bool>>(20, {-1, true}),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RepeatedFailureGuard guard;
    int endRound = 0;
    for (size_t i = 0; i < c.rounds.size() && endRound == 0; ++i) {
      if (guard.Round(c.rounds[i].first, c.rounds[i].second)) endRound = static_cast<int>(i + 1);
    }
    EXPECT_EQ(endRound, c.expectedEndRound);
  }
}

}  // namespace
