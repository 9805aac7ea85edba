// The terminal back end on a real terminal: a program draws a framed box under tmux, the pane shows
// the CP437 glyphs as Unicode in the right cells with the attributes' colours, keys sent to the
// pane arrive with their BIOS codes, and the terminal is back in its normal mode afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/dos_tree.h"

namespace {

using namespace std::chrono_literals;

std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A tmux server of its own (socket in the test's tree) with one 80 x 25 pane.
class Tmux {
 public:
  Tmux(const std::string& dir, const std::string& command) : socket_(dir + "/tmux.sock") {
    tbtest::WriteHostFile(dir + "/tmux.conf",
                          "set -g default-terminal tmux-256color\nset -g escape-time 0\n");
    Run("-f " + dir + "/tmux.conf new-session -d -x 80 -y 25 '" + command + "'");
  }
  ~Tmux() { Run("kill-server"); }

  std::string Run(const std::string& arguments) const {
    return Output("env -u TMUX LANG=C.UTF-8 tmux -u -S " + socket_ + " " + arguments +
                  " 2>/dev/null");
  }
  std::vector<std::string> Capture(bool escapes = false) const {
    return Lines(Run(std::string("capture-pane -p") + (escapes ? " -e" : "")));
  }
  std::string Display(const std::string& format) const {
    std::string shown = Run("display -p '" + format + "'");
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return shown;
  }
  void Send(const std::string& key) const {
    Run("send-keys " + key);
    std::this_thread::sleep_for(300ms);  // longer than the Esc timeout, so keys stay apart
  }

 private:
  std::string socket_;
};

template <typename Condition>
bool WaitFor(Condition condition) {
  for (int i = 0; i < 100; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

bool HaveTmux() {
  return !Output("command -v tmux").empty();
}

// The words of `stty -a` that show a terminal in its normal line mode.
void ExpectNormalModes(const std::string& modes) {
  std::istringstream words(modes);
  std::set<std::string> set(std::istream_iterator<std::string>(words), {});
  for (const char* mode : {"icanon", "echo", "icrnl", "isig", "ixon", "opost"})
    EXPECT_TRUE(set.count(mode)) << mode << " in\n" << modes;
}

TEST(ConsoleTerminal, DrawsGlyphsAndColoursTakesKeysAndRestoresTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  tbtest::DosTree tree;
  std::string keysLog = tree.root() + "/keys.log";
  std::string sttyLog = tree.root() + "/stty.log";
  Tmux tmux(tree.root(), "env -u TB_CONSOLE -u TB_KEYS " + std::string(CONSOLE_PROBE) + " box " +
                             keysLog + "; stty -a > " + sttyLog + ".part; mv " + sttyLog +
                             ".part " + sttyLog + "; sleep 60");
  ASSERT_TRUE(WaitFor([&] {
    return tmux.Run("capture-pane -p").find("Tallybook") != std::string::npos;
  })) << tmux.Run("capture-pane -p");

  std::vector<std::string> pane = tmux.Capture();
  ASSERT_GE(pane.size(), 8u);
  std::string rule;
  for (int i = 0; i < 24; ++i) rule += "═";
  EXPECT_EQ(pane[2], "     ╔" + rule + "╗");
  EXPECT_EQ(pane[3], "     ║ Tallybook              ║");
  EXPECT_EQ(pane[4], "     ║ ░▒▓ ↑↓→← ►▲▼ ■»∙       ║");
  EXPECT_EQ(pane[5], "     ║ Blink                  ║");
  EXPECT_EQ(pane[7], "     ╚" + rule + "╝");
  // Attribute 1Fh is bright white on blue, 1Eh yellow on blue, 8Ch blinking light red on black.
  std::vector<std::string> coloured = tmux.Capture(true);
  EXPECT_NE(coloured[2].find("\x1b[97m\x1b[44m╔"), std::string::npos) << coloured[2];
  EXPECT_NE(coloured[3].find("\x1b[93mTallybook"), std::string::npos) << coloured[3];
  EXPECT_NE(coloured[5].find("\x1b[5m\x1b[91m\x1b[40mBlink"), std::string::npos) << coloured[5];
  EXPECT_EQ(tmux.Display("#{cursor_x},#{cursor_y} #{cursor_flag} #{alternate_on}"), "17,3 1 1");

  for (const char* key : {"F5", "Escape", "S-Right", "M-q", "C-Home", "x"}) tmux.Send(key);
  ASSERT_TRUE(WaitFor([&] { return !tbtest::ReadHostFile(sttyLog).empty(); }));
  EXPECT_EQ(tbtest::ReadHostFile(keysLog), "0 63 0\n27 1 0\n0 77 2\n0 16 8\n0 119 4\n120 45 0\n");

  // The program has ended: line modes, cursor and the normal screen are back.
  ExpectNormalModes(tbtest::ReadHostFile(sttyLog));
  EXPECT_EQ(tmux.Display("#{cursor_flag} #{alternate_on}"), "1 0");
  EXPECT_EQ(tmux.Run("capture-pane -p").find("Tallybook"), std::string::npos);
}

TEST(ConsoleTerminal, ACrashStillRestoresTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  tbtest::DosTree tree;
  std::string sttyLog = tree.root() + "/stty.log";
  Tmux tmux(tree.root(), "env -u TB_CONSOLE " + std::string(CONSOLE_PROBE) +
                             " crash; { echo $?; stty -a; } > " + sttyLog + ".part; mv " + sttyLog +
                             ".part " + sttyLog + "; sleep 60");
  ASSERT_TRUE(WaitFor([&] { return !tbtest::ReadHostFile(sttyLog).empty(); }));
  std::string log = tbtest::ReadHostFile(sttyLog);
  EXPECT_EQ(log.substr(0, 4), "134\n");  // ended by SIGABRT, as it would have without us
  ExpectNormalModes(log);
  EXPECT_EQ(tmux.Display("#{cursor_flag} #{alternate_on}"), "1 0");
}

}  // namespace
