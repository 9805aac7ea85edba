// The help viewer with libraries built the way the shipped ones are (mkhelp and btutil): paging
// and scrolling a two-page topic, a one-page topic, a gap in the lines, the failure message of the
// default library and the silence of the others, a header that would leave the screen, and the
// shipped libraries' topics.
#include <string>
#include <vector>

#include "library/ZHBTRVQF.h"
#include "library/ZHUIHELP.h"
#include "tests/library_ui/ui_fixture.h"

namespace {

// Twenty numbered lines on two screen pages of ten, and a one-page topic.
const char* const kSource =
    "# a test library\n"
    "@topic TWO 0 width 20 lines 10 left 10\n"
    "Line 01\nLine 02\nLine 03\nLine 04\nLine 05\nLine 06\nLine 07\nLine 08\nLine 09\nLine 10\n"
    "Line 11\nLine 12\nLine 13\nLine 14\nLine 15\nLine 16\nLine 17\nLine 18\nLine 19\nLine 20\n"
    "@topic ONE 0 width 30 lines 5 left 10\n"
    "Only line 1\n"
    "Only line 2\n";

std::string Record(const std::string& bytes) {
  return std::to_string(bytes.size()) + "," + bytes + "\r\n";
}

std::string Header(int width, int lines, int pages, int left) {
  return std::string{static_cast<char>(width), static_cast<char>(lines), static_cast<char>(pages),
                     static_cast<char>(left)};
}

std::string Repeat(const char* first, const char* glyph, int count) {
  std::string text = first;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

class Help : public tbui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The default library of the demo workstation (product KV, level 1, programs in C:\TB).
    std::string source = tree.root() + "/help.txt", records = tree.root() + "/help.rec";
    tbtest::WriteHostFile(source, kSource);
    ASSERT_EQ(tree.run("mkhelp", {source, records}, tree.root()).exitCode, 0);
    // Records no source may hold: a gap in the lines and headers that leave the screen.
    std::string extra = Record(HelpRecordBytes("GAP", 0, 0, Header(20, 5, 1, 10))) +
                        Record(HelpRecordBytes("GAP", 0, 1, "First")) +
                        Record(HelpRecordBytes("GAP", 0, 2, "Second")) +
                        Record(HelpRecordBytes("GAP", 0, 5, "Fifth")) +
                        Record(HelpRecordBytes("WIDE", 0, 0, Header(77, 5, 1, 2))) +
                        Record(HelpRecordBytes("TALL", 0, 0, Header(20, 22, 1, 10))) +
                        Record(HelpRecordBytes("EDGE", 0, 0, Header(70, 5, 1, 8))) +
                        Record(HelpRecordBytes("LEFT", 0, 0, Header(20, 5, 1, 1)));
    tbtest::WriteHostFile(records, tbtest::ReadHostFile(records) + extra);
    std::string library = tree.hostPath("C:\\TB\\KVFSHL1");
    ASSERT_EQ(tree.run("btutil",
                       {"create", library,
                        std::string(TB_SOURCE_DIR) + "/sampledata/help/HelpLibrary.desc"},
                       tree.root())
                  .exitCode,
              0);
    ASSERT_EQ(tree.run("btutil", {"load", library, records}, tree.root()).exitCode, 0);
  }

  // The first characters of a text row of the TWO topic (row 4 is its first line).
  static std::string LineAt(const tbtest::Screen& s, int row) { return s.text(row, 11, 7); }
};

TEST_F(Help, TwoPagesScrollAndPage) {
  auto r = Probe("", {"help:TWO;0;"});
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(3, 9, 25), Repeat("╓", "─", 8) + " HELP " + Repeat("", "─", 9) + "╖");
  EXPECT_EQ(LineAt(s, 4), "Line 01");
  EXPECT_EQ(LineAt(s, 13), "Line 10");
  EXPECT_EQ(s.text(14, 9, 25), Repeat("╙", "─", 23) + "╜");
  EXPECT_EQ(s.attr(4, 10), ColourAttribute(8));
  EXPECT_EQ(s.ch(4, 32), 0xB3);  // the scroll bar: at the top
  EXPECT_EQ(s.ch(8, 32), 0xB3);
  EXPECT_EQ(s.ch(13, 32), 0x1F);  // more below
  EXPECT_EQ(s.attr(8, 32), ColourAttribute(4));
  const std::string labels = " Esc=Cancel ↑ ↓ PgUp PgDn Home End ";
  EXPECT_EQ(s.line(25).substr(0, labels.size()), labels);

  struct Case {
    const char* keys;
    const char* first;    // the line on row 4
    uint8_t top, bottom;  // scroll bar ends
  } cases[] = {
      {"Down", "Line 02", 0x1E, 0x1F},          {"Down*10", "Line 11", 0x1E, 0xB3},
      {"Down*15", "Line 11", 0x1E, 0xB3},       {"End", "Line 11", 0x1E, 0xB3},
      {"End Home", "Line 01", 0xB3, 0x1F},      {"PgDn", "Line 11", 0x1E, 0xB3},
      {"PgDn PgUp", "Line 01", 0xB3, 0x1F},     {"Down*3 PgUp", "Line 01", 0xB3, 0x1F},
      {"End Up", "Line 10", 0x1E, 0x1F},        {"Up Home", "Line 01", 0xB3, 0x1F},
      {"\"x\" F5 Down", "Line 02", 0x1E, 0x1F},  // other keys are ignored
  };
  for (const Case& c : cases) {
    r = Probe(c.keys, {"help:TWO;0;"});
    ASSERT_EQ(r.exitCode, 124) << c.keys << ": " << r.err;
    tbtest::Screen after;
    EXPECT_EQ(LineAt(after, 4), c.first) << c.keys;
    EXPECT_EQ(after.ch(4, 32), c.top) << c.keys;
    EXPECT_EQ(after.ch(13, 32), c.bottom) << c.keys;
  }
}

TEST_F(Help, EscGivesTheScreenAndLabelsBack) {
  auto r = Probe("Down PgDn Esc", {"fill", "hot:Esc;27;Esc=Back", "fkeys:Help", "labels", "mark",
                                   "help:TWO;0;", "same"});
  EXPECT_EQ(r.out, "help page=0\nsame=1\n") << r.err;
}

TEST_F(Help, OnePageTopicHasNoScrollBarAndOnlyEsc) {
  auto r = Probe("Down PgDn", {"help:ONE;0;"});
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(4, 10, 13), " Only line 1 ");
  EXPECT_EQ(s.text(5, 10, 13), " Only line 2 ");
  EXPECT_EQ(s.text(6, 10, 13), std::string(13, ' '));
  EXPECT_EQ(s.ch(4, 42), ' ');  // no scroll bar beside the text
  EXPECT_EQ(s.text(3, 9, 35).substr(0, 3), "╓");
  EXPECT_EQ(s.line(25).substr(0, 12), " Esc=Cancel ");
  EXPECT_EQ(s.line(25).substr(12, 10), std::string(10, ' '));
}

TEST_F(Help, AGapInTheLinesIsClosedUp) {
  auto r = Probe("", {"help:GAP;0;"});
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(4, 10, 8), " First  ");
  EXPECT_EQ(s.text(5, 10, 8), " Second ");
  EXPECT_EQ(s.text(6, 10, 8), " Fifth  ");
  EXPECT_EQ(s.text(7, 10, 8), std::string(8, ' '));
}

TEST_F(Help, TopicsThatCannotBeShown) {
  InstallHelp("KVMNHL1");
  struct Case {
    const char* help;
    const char* keys;  // "" = nothing may wait for a key
    const char* message;
    int page;
  } cases[] = {
      {"help:NOPE;0;", "Enter", "Help is not available (NOPE/ 0/ 19004)", 19004},
      {"help:TWO;3;", "Enter", "Help is not available (TWO/ 3/ 19004)", 19004},
      {"help:NOPE;0;menu", "", nullptr, 19004},  // the menu help library stays silent
      {"help:UHELP;0;C:\\TB\\KVMNHL9", "", nullptr, 19012},
      // A header that would put the window off the screen is not drawn.
      {"help:WIDE;0;", "Enter", "Help is not available (WIDE/ 0/ 19042)", 19042},
      {"help:TALL;0;", "Enter", "Help is not available (TALL/ 0/ 19042)", 19042},
      {"help:EDGE;0;", "Enter", "Help is not available (EDGE/ 0/ 19042)", 19042},
      {"help:LEFT;0;", "Enter", "Help is not available (LEFT/ 0/ 19042)", 19042},
  };
  for (const Case& c : cases) {
    auto r = Probe(c.keys, {c.help});
    EXPECT_EQ(r.out, "help page=" + std::to_string(c.page) + "\n") << c.help << ": " << r.err;
    EXPECT_EQ(Beeps(), c.message ? 1 : 0) << c.help;
    if (!c.message) continue;
    r = Probe("", {c.help});  // the message box, as it waits for Enter
    EXPECT_TRUE(tbtest::Screen().contains(c.message)) << tbtest::Screen().dump();
    EXPECT_FALSE(tbtest::Screen().contains(" HELP ")) << c.help;
  }
}

TEST_F(Help, TheShippedMenuHelpPages) {
  InstallHelp("KVMNHL1");
  auto r = Probe("", {"help:UHELP;0;menu"});
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(4, 11, 15), "Using Tallybook");
  EXPECT_EQ(s.ch(13, 72), 0x1F);  // a second page follows
  r = Probe("End", {"help:UHELP;0;menu"});
  EXPECT_EQ(tbtest::Screen().text(4, 11, 26), "arrow keys and press Enter");
}

// In process: the library names, and every topic the suite's screens name is in the shipped
// libraries with a header that fits the screen.
class HelpLibraries : public tbui::UiTest {
 protected:
  void UseControl(const tbtest::ControlFields& fields) {
    tree.writeFile("C:\\KVYLSC01", tbtest::ControlRecord(fields));
    ForgetSysCtl();
  }
};

TEST_F(HelpLibraries, NamesFollowTheProductAndLevel) {
  UseControl({});
  EXPECT_EQ(DefaultHelpLibrary(), "C:\\TB\\KVFSHL1");
  EXPECT_EQ(ProgramHelpLibrary(), "C:\\TB\\KVFSHL1");
  EXPECT_EQ(MenuHelpLibrary(), "C:\\TB\\KVMNHL1");
  EXPECT_EQ(StatusHelpLibrary(), "C:\\TB\\ZHFSEH1");
  UseControl({{18, "VD"}, {126, "7"}});
  EXPECT_EQ(DefaultHelpLibrary().substr(DefaultHelpLibrary().size() - 7), "VDFSHL7");
  UseControl({{139, "X"}, {87, "ZH"}, {88, ""}, {89, "C"}});
  EXPECT_EQ(DefaultHelpLibrary(), "C:\\ZH\\ZHFSHL1");
  EXPECT_EQ(StatusHelpLibrary(), "C:\\ZH\\ZHFSEH1");
}

TEST_F(HelpLibraries, EveryNamedTopicIsShipped) {
  for (const char* name : {"KVFSHL1", "KVMNHL1", "ZHFSEH1"}) InstallHelp(name);
  struct Topic {
    const char* library;
    const char* topic;
  } topics[] = {
      {"KVMNHL1", "UHELP"}, {"KVMNHL1", "KHELP"}, {"KVMNHL1", "MHELP"}, {"KVMNHL1", "DFLT"},
      {"KVFSHL1", "SEL01"}, {"KVFSHL1", "SEL02"}, {"KVFSHL1", "SELG1"}, {"KVFSHL1", "SELG2"},
      {"KVFSHL1", "IMBF"},  {"KVFSHL1", "IMDLG"}, {"KVFSHL1", "IM01"},  {"KVFSHL1", "IM02"},
      {"KVFSHL1", "IMCOA"}, {"KVFSHL1", "IMCGP"}, {"KVFSHL1", "IMAJE"}, {"KVFSHL1", "IMMAP"},
      {"KVFSHL1", "IMFM1"}, {"KVFSHL1", "IMFM2"}, {"KVFSHL1", "0102"},  {"KVFSHL1", "0314"},
      {"KVFSHL1", "01505"}, {"KVFSHL1", "02"},    {"ZHFSEH1", "19004"}, {"ZHFSEH1", "00053"},
      {"ZHFSEH1", "19085"}, {"ZHFSEH1", "00061"},
  };
  for (const Topic& t : topics)
    EXPECT_EQ(HelpTopicStatus(t.topic, 0, std::string("C:\\TB\\") + t.library), 0)
        << t.library << " " << t.topic;
  EXPECT_EQ(HelpTopicStatus("19004", 1, "C:\\TB\\ZHFSEH1"), kBtrKeyNotFound);  // another page
}

std::vector<int>& Calls() {
  static std::vector<int> ops;
  return ops;
}

TEST_F(HelpLibraries, ALibraryIsClosedOnlyWhenItOpened) {
  InstallHelp("KVMNHL1");
  SetBtrieveCallObserver([](int op, int, int) { Calls().push_back(op); });
  int16_t page = 0;
  ShowHelp("UHELP", page, "C:\\TB\\KVMNHL9");  // no such library: silent
  EXPECT_EQ(page, 19012);
  EXPECT_EQ(Calls(), std::vector<int>{0});
  Calls().clear();
  page = 0;
  ShowHelp("NOPE", page, "C:\\TB\\KVMNHL1");
  EXPECT_EQ(page, 19004);
  EXPECT_EQ(Calls(), (std::vector<int>{0, 5, 1}));
  SetBtrieveCallObserver(nullptr);
}

}  // namespace
