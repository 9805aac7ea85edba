// The audit trail and the report page header and footer: message lines, rules, page breaks,
// the header's default texts and the header block's own, footers with their form feed, and the
// finishing of a trail.
#include "tests/library_print/print_fixture.h"

namespace tbprint {
namespace {

constexpr const char* kAuditFile = "C:\\TB\\DATA\\WKAUDT01.TMP";

class AuditTest : public PrintTest {
 protected:
  std::vector<std::string> Trail(const std::vector<std::string>& steps,
                                 const std::string& file = kAuditFile) {
    std::vector<std::string> all = steps;
    all.push_back("auditclose");
    Probe("", all);
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return tree.exists(file) ? PrintedLines(tree.readFile(file)) : std::vector<std::string>{};
  }
  // The footer line as the demo workstation writes it (the date and time vary).
  static void ExpectFooter(const std::string& line, int blanks) {
    std::string start = "DEM" + std::string(static_cast<size_t>(blanks), ' ') + " WS01 ";
    EXPECT_EQ(line.substr(0, start.size()), start);
    EXPECT_EQ(line.size(), start.size() + 19) << line;  // MM-DD-YYYY HH:MM:SS
  }
};

TEST_F(AuditTest, APageHasItsHeaderTheMessagesPaddingToLine64AndTheFooterWithAFormFeed) {
  auto lines = Trail({"auditopen:0;10;", "audit:Checked KV1|Rebuilt 12 records||done"});
  ASSERT_EQ(lines.size(), 65u);
  EXPECT_EQ(lines[0],
            std::string(28, ' ') + "Tallybook Demo Practice" + std::string(15, ' ') + "Tax Group:");
  EXPECT_EQ(lines[1], std::string(66, ' ') + "Tax Year: 1997");
  EXPECT_EQ(lines[2], std::string(71, ' ') + "Page:   1");
  EXPECT_EQ(lines[3], "Checked KV1");
  EXPECT_EQ(lines[4], "Rebuilt 12 records");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "done");
  for (size_t i = 7; i < 63; ++i) EXPECT_EQ(lines[i], "") << i;
  ExpectFooter(lines[63], 28);  // line 64
  EXPECT_EQ(lines[64], "\f");
  EXPECT_EQ(Result("auditclose"),
            std::string("auditclose file=[") + kAuditFile + "] count=1 open=0");
}

TEST_F(AuditTest, AMessageHasAtMostTenLinesAndTheRuleFollowsEachMessage) {
  std::string twelve = "1|2|3|4|5|6|7|8|9|10|11|12";
  auto lines = Trail({"auditopen:1;12;", "audit:" + twelve, "audit:next"});
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[3], "1");
  EXPECT_EQ(lines[12], "10");
  EXPECT_EQ(lines[13], std::string(96, '-'));
  EXPECT_EQ(lines[14], "next");
  EXPECT_EQ(lines[15], std::string(96, '-'));
  EXPECT_EQ(lines[1].size(), 96u);  // the page is 96 wide at pitch 12
  ExpectFooter(lines[63], 36);
}

TEST_F(AuditTest, AMessageThatWouldPassLine62StartsANewPageFirst) {
  std::vector<std::string> steps = {"auditopen:0;10;"};
  for (int n = 1; n <= 58; ++n) steps.push_back("audit:line " + std::to_string(n));
  steps.push_back("audit:first|second");  // 3 header lines + 58 = 61 on the page
  auto lines = Trail(steps);
  ASSERT_EQ(lines.size(), 2u * 65u);
  EXPECT_EQ(lines[60], "line 58");
  EXPECT_EQ(lines[61], "");
  ExpectFooter(lines[63], 28);
  EXPECT_EQ(lines[64], "\f");
  EXPECT_EQ(lines[65 + 2], std::string(71, ' ') + "Page:   2");
  EXPECT_EQ(lines[65 + 3], "first");
  EXPECT_EQ(lines[65 + 4], "second");
  EXPECT_EQ(Result("auditclose"),
            std::string("auditclose file=[") + kAuditFile + "] count=59 open=0");
}

TEST_F(AuditTest, AFormFeedMessageEndsThePageAndIsNotCounted) {
  auto lines = Trail({"auditopen:0;10;", "audit:one", "audit:\\fignored", "audit:two"});
  ASSERT_EQ(lines.size(), 2u * 65u);
  EXPECT_EQ(lines[3], "one");
  EXPECT_EQ(lines[64], "\f");
  EXPECT_EQ(lines[65 + 3], "two");
  EXPECT_EQ(Result("auditclose"),
            std::string("auditclose file=[") + kAuditFile + "] count=2 open=0");
}

TEST_F(AuditTest, TheHeaderBlocksTextsReplaceTheDefaults) {
  Workstation({{6, "YK"}, {8, "ACME01"}, {4, "02"}});
  auto lines =
      Trail({"header:L1;Recovery", "header:C2;Audit Trail", "header:R2;Run 3", "header:L3;KV1.MST",
             "header:C4;\\xF9", "auditopen:0;10;C:\\TB\\AUDIT.TXT", "audit:x"},
            "C:\\TB\\AUDIT.TXT");
  ASSERT_GE(lines.size(), 5u);
  // Right text 1 empty in product YK: the id and suffix in the last 18 columns.
  EXPECT_EQ(lines[0], "Recovery" + std::string(20, ' ') + "Tallybook Demo Practice" +
                          std::string(9, ' ') + "Tax Group: ACME01.02");
  EXPECT_EQ(lines[1], std::string(34, ' ') + "Audit Trail" + std::string(30, ' ') + "Run 3");
  EXPECT_EQ(lines[2], "KV1.MST" + std::string(64, ' ') + "Page:   1");
  EXPECT_EQ(lines[3], "");  // code 249 keeps the fourth line and prints as a blank
  EXPECT_EQ(lines[4], "x");
  EXPECT_EQ(Result("auditclose"), "auditclose file=[C:\\TB\\AUDIT.TXT] count=1 open=0");
}

TEST_F(AuditTest, FinishingATrailWithoutMessagesWritesNothingAndLeavesNoDeviceOpen) {
  auto lines = Trail({"auditopen:0;10;"});
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(tree.exists(kAuditFile));
  EXPECT_EQ(Result("auditclose"),
            std::string("auditclose file=[") + kAuditFile + "] count=0 open=0");
}

}  // namespace
}  // namespace tbprint
