// Test helper for the few tests on the real terminal: a tmux server of the test's own (socket in
// the test's tree) with one pane running a command (80 x 25 unless told), its rows captured as text
// or with the colours as escape sequences, keys sent to it, and the pane resized. Header only.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/dos_tree.h"

namespace tbtest {

// What a shell command printed on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

inline bool HaveTmux() {
  return !CommandOutput("command -v tmux").empty();
}

// Polls a condition for up to ten seconds.
template <typename Condition>
bool WaitFor(Condition condition) {
  for (int i = 0; i < 100; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class TmuxPane {
 public:
  // command runs in the pane through the shell; keep single quotes out of it.
  TmuxPane(const std::string& dir, const std::string& command, int columns = 80, int rows = 25)
      : socket_(dir + "/tmux.sock") {
    WriteHostFile(dir + "/tmux.conf",
                  "set -g default-terminal tmux-256color\nset -g escape-time 0\n");
    Run("-f " + dir + "/tmux.conf new-session -d -x " + std::to_string(columns) + " -y " +
        std::to_string(rows) + " '" + command + "'");
  }
  ~TmuxPane() { Run("kill-server"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::string Run(const std::string& arguments) const {
    return CommandOutput("env LANG=C.UTF-8 tmux -u -S " + socket_ + " " + arguments +
                         " 2>/dev/null");
  }
  // The pane's rows as UTF-8 (trailing blanks dropped); with escapes, the colours as SGR
  // sequences.
  std::vector<std::string> Capture(bool escapes = false) const {
    std::string text = Run(std::string("capture-pane -p") + (escapes ? " -e" : ""));
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      rows.push_back(text.substr(start, end - start));
    return rows;
  }
  // Whether a row of the pane holds text; WaitToShow polls for it as WaitFor does.
  bool Shows(const std::string& text) const {
    for (const std::string& row : Capture())
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  bool WaitToShow(const std::string& text) const {
    return WaitFor([&] { return Shows(text); });
  }
  // A tmux format ("#{cursor_x}") of the pane.
  std::string Display(const std::string& format) const {
    std::string shown = Run("display -p '" + format + "'");
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return shown;
  }
  // Resizes the pane's window, as a user resizes the terminal.
  void Resize(int columns, int rows) const {
    Run("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  // Sends a key and waits longer than the console's Esc timeout, so that keys stay apart.
  void Send(const std::string& key) const {
    Run("send-keys " + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }

 private:
  std::string socket_;
};

}  // namespace tbtest
