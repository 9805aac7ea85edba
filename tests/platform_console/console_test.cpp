// The headless console as programs meet it: the screen outlives a chain, key scripts give the BIOS
// codes, peek leaves the key, a program that waits for a key that cannot come ends with 124,
// standard output goes through the teletype, beeps are logged, and tbscreen shows the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"

namespace {

using tbtest::DosTree;
using tbtest::RunResult;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The probe program on drive C, where a chain finds it by its DOS name.
std::string InstallProbe(const DosTree& tree) {
  std::string target = tree.hostPath("C:\\PROBE.EXE");
  std::filesystem::copy_file(CONSOLE_PROBE, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target;
}

TEST(ConsoleScreen, OutlivesAChain) {
  DosTree tree;
  std::string probe = InstallProbe(tree);
  RunResult run = tree.run(probe, {"paint", "chain"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "cursors 5,10 7,3 page 2 shape 2-7 border 1 cells same\n");

  // And it is still there for the next program, and for tbscreen.
  EXPECT_EQ(tree.run(probe, {"readback"}).exitCode, 0);
  RunResult shown = tree.run("tbscreen", {"--state", "--attr", "--page", "0"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  std::vector<std::string> lines = Lines(shown.out);
  ASSERT_EQ(lines.size(), 1u + 2 * 25);
  EXPECT_EQ(lines[0], "mode 3 rows 25 columns 80 page 2 cursor 7,3 visible shape 2-7 border 1");
  // Row 2 of page 0 holds the codes 160 to 239: letters, shades, box drawing, Greek.
  EXPECT_EQ(lines[1 + 2 * 2],
            "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩");
  // Its attributes: (2 x 13 + column x 7) mod 256, two hexadecimal digits a cell.
  EXPECT_EQ(lines[1 + 2 * 2 + 1].substr(0, 8), "1A21282F");
  // Codes 0 to 31 of row 0 show as their glyphs, 0 as a blank.
  EXPECT_EQ(lines[1].substr(0, 13), " ☺☻♥♦");
}

struct KeyCase {
  const char* token;
  int ch, scan, shift;
};

TEST(ConsoleKeys, ScriptGivesEveryKeyTheSuiteUses) {
  const KeyCase cases[] = {
      {"F1", 0, 59, 0},       {"F10", 0, 68, 0},      {"C-F8", 0, 101, 4},
      {"Enter", 13, 28, 0},   {"C-Enter", 10, 28, 4}, {"Esc", 27, 1, 0},
      {"Tab", 9, 15, 0},      {"S-Tab", 0, 15, 2},    {"Bksp", 8, 14, 0},
      {"Up", 0, 72, 0},       {"Down", 0, 80, 0},     {"Left", 0, 75, 0},
      {"Right", 0, 77, 0},    {"PgUp", 0, 73, 0},     {"PgDn", 0, 81, 0},
      {"Home", 0, 71, 0},     {"End", 0, 79, 0},      {"Ins", 0, 82, 0},
      {"Del", 0, 83, 0},      {"C-Home", 0, 119, 4},  {"C-End", 0, 117, 4},
      {"C-PgUp", 0, 132, 4},  {"C-PgDn", 0, 118, 4},  {"C-Left", 0, 115, 4},
      {"C-Right", 0, 116, 4}, {"C-Y", 25, 21, 4},     {"C-Ins", 0, 146, 4},
      {"C-S", 19, 31, 4},     {"S-Up", 0, 72, 2},     {"S-Down", 0, 80, 2},
      {"S-Left", 0, 75, 2},   {"S-Right", 0, 77, 2},  {"S-Home", 0, 71, 2},
      {"S-End", 0, 79, 2},    {"S-PgDn", 0, 81, 2},   {"S-C-Right", 0, 116, 6},
      {"S-KP9", '9', 73, 2},  {"S-KP1", '1', 79, 2},  {"S-KP.", '.', 83, 2},
      {"S-KP0", '0', 82, 2},  {"S-Ins", 0, 82, 2},    {"S-Del", 0, 83, 2},
      {"A-Q", 0, 16, 8},      {"A-H", 0, 35, 8},      {"A-S", 0, 31, 8},
      {"A-M", 0, 50, 8},      {"A-1", 0, 120, 8},     {"A-0", 0, 129, 8},
      {"A-=", 0, 131, 8},     {"Space", ' ', 57, 0},  {"x", 'x', 45, 0},
  };
  DosTree tree;
  std::string script;
  std::string want;
  for (const KeyCase& c : cases) {
    script += std::string(c.token) + "\n";
    want +=
        std::to_string(c.ch) + " " + std::to_string(c.scan) + " " + std::to_string(c.shift) + "\n";
  }
  tree.setKeys(script);
  RunResult run = tree.run(CONSOLE_PROBE, {"keys"});
  EXPECT_EQ(run.out, want);
  // The script is used up while the program waits for another key: it ends instead of hanging.
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_NE(run.err.find("is used up and the program waits for a key"), std::string::npos)
      << run.err;
}

TEST(ConsoleKeys, ScriptGoesOnAcrossProgramsAndPeekLeavesTheKey) {
  DosTree tree;
  tree.setKeys("F1 F2 \"q\"");
  RunResult first = tree.run(CONSOLE_PROBE, {"keys", "1"});
  RunResult second = tree.run(CONSOLE_PROBE, {"keys", "1"});
  RunResult third = tree.run(CONSOLE_PROBE, {"peek"});
  EXPECT_EQ(first.out, "0 59 0\n");
  EXPECT_EQ(second.out, "0 60 0\n");
  EXPECT_EQ(third.out, "peeked twice read 113 16\n113 16 0\n");
  EXPECT_EQ(third.exitCode, 0);

  // A new script starts from its first key.
  tree.setKeys("F3");
  EXPECT_EQ(tree.run(CONSOLE_PROBE, {"keys", "1"}).out, "0 61 0\n");
}

TEST(ConsoleKeys, NoKeyCanComeEndsTheProgramWith124) {
  struct Case {
    const char* what;
    const char* script;  // nullptr: no key script
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"headless without a script", nullptr, "keys", "no terminal and no key script"},
      {"a fault in the script", "F5\nEnter Foo\n", "keys", "line 2: unknown key 'Foo'"},
      {"a program that only polls", "# no keys\n", "poll", "is used up and the program waits"},
  };
  for (const Case& c : cases) {
    DosTree tree;
    if (c.script) tree.setKeys(c.script);
    RunResult run = tree.run(CONSOLE_PROBE, {c.command}, "C:\\", 20);
    EXPECT_EQ(run.exitCode, 124) << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.what;
  }
}

TEST(ConsoleVideo, BiosDataAreaAndAdapterAnswers) {
  struct Case {
    const char* adapter;  // TB_ADAPTER
    const char* rows;     // TB_ROWS
    const char* mode;     // set by the program first ("0": none)
    const char* answers;
  };
  const Case cases[] = {
      {"", "", "0",
       "mode 3 columns 80 page 4096 rows-1 24 port 3D4 video 2 shape 6-7 segment B800 1A00 8 12h "
       "yes"},
      {"vga", "50", "0",
       "mode 3 columns 80 page 8192 rows-1 49 port 3D4 video 2 shape 6-7 segment B800 1A00 8 12h "
       "yes"},
      {"", "", "7",
       "mode 7 columns 80 page 4096 rows-1 24 port 3B4 video 2 shape 11-12 segment B000 1A00 7 12h "
       "yes"},
      {"", "", "1",
       "mode 1 columns 40 page 2048 rows-1 24 port 3D4 video 2 shape 6-7 segment B800 1A00 8 12h "
       "yes"},
      {"", "", "4",  // a graphics mode is refused
       "mode 3 columns 80 page 4096 rows-1 24 port 3D4 video 2 shape 6-7 segment B800 1A00 8 12h "
       "yes"},
      {"ega", "43", "0",
       "mode 3 columns 80 page 8192 rows-1 42 port 3D4 video 2 shape 6-7 segment B800 1A00 no 12h "
       "yes"},
      {"cga", "", "0",
       "mode 3 columns 80 page 4096 rows-1 24 port 3D4 video 2 shape 6-7 segment B800 1A00 no 12h "
       "no"},
      {"mda", "", "0",
       "mode 7 columns 80 page 4096 rows-1 24 port 3B4 video 3 shape 11-12 segment B000 1A00 no "
       "12h no"},
  };
  for (const Case& c : cases) {
    DosTree tree;
    tree.setEnv("TB_ADAPTER", c.adapter);
    tree.setEnv("TB_ROWS", c.rows);
    RunResult run = tree.run(CONSOLE_PROBE, {"bios", c.mode});
    EXPECT_EQ(run.out, std::string(c.answers) + "\n")
        << c.adapter << " " << c.rows << " " << c.mode;
  }
}

TEST(ConsoleOutput, StandardOutputGoesThroughTheTeletype) {
  DosTree tree;
  tree.setEnv("TB_STDOUT", "");
  RunResult run = tree.run(CONSOLE_PROBE, {"print", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  tbtest::Screen screen;
  // 30 lines and a last one on 25 rows: the first six scrolled off the top.
  EXPECT_EQ(screen.text(1, 1, 8), "line 7  ");
  EXPECT_EQ(screen.text(24, 1, 8), "line 30 ");
  EXPECT_EQ(screen.text(25, 1, 12), "done    end ");  // a tab stops at column 9
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 12);

  // With TB_STDOUT=host it stays on the host's standard output.
  tree.setEnv("TB_STDOUT", "host");
  RunResult host = tree.run(CONSOLE_PROBE, {"print", "2"});
  EXPECT_EQ(host.out, "line 1\nline 2\ndone\tend");
}

TEST(ConsoleOutput, HeadlessBeepsAndTonesAreLogged) {
  DosTree tree;
  ASSERT_EQ(tree.run(CONSOLE_PROBE, {"beep"}).exitCode, 0);
  EXPECT_EQ(tbtest::ReadHostFile(tree.root() + "/run/tallybook/sound-01.log"),
            "beep\ntone 2000 20\n");
}

}  // namespace
