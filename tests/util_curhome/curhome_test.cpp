// The cursor-home utility: the cursor of the active page goes to the top left corner, the
// cursors of the other pages stay, and the exit code is the video mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"

namespace {

struct CursorCase {
  int mode;
  int page;  // the active page
  std::vector<std::string> args;
};

TEST(CurHomeTest, HomesTheActivePagesCursorAndEndsWithTheVideoMode) {
  tbtest::DosTree tree;
  con::Init();
  const std::vector<CursorCase> cases = {
      {3, 0, {}},
      {3, 2, {"/X", "ignored"}},  // arguments change nothing
      {7, 1, {}},                 // monochrome
      {1, 3, {}},                 // 40 columns
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " page " + std::to_string(c.page));
    con::SetVideoMode(c.mode);
    con::SelectActivePage(c.page);
    for (int page = 0; page < 4; ++page) con::SetCursorPosition(page, 10 + page, 20 + page);
    tbtest::RunResult run = tree.run("curhome", c.args);
    EXPECT_EQ(run.exitCode, c.mode) << run.err;
    for (int page = 0; page < 4; ++page) {
      tbtest::Screen screen("", page);
      int row = page == c.page ? 1 : 11 + page;
      int column = page == c.page ? 1 : 21 + page;
      EXPECT_EQ(screen.cursorRow(), row) << "page " << page;
      EXPECT_EQ(screen.cursorColumn(), column) << "page " << page;
    }
    EXPECT_EQ(tbtest::Screen().activePage(), c.page);
  }
}

}  // namespace
