// Starting and ending the console, choosing the back end, when to draw, tones, and standard
// output through the BIOS teletype.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <streambuf>

#include "platform/console/terminal.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace con {
namespace {

using Clock = std::chrono::steady_clock;
// The least time between two draws made by NoteScreenWrite, so a program that writes steadily
// redraws at most 20 times a second; direct calls of DrawNow ignore it.
constexpr auto kDrawInterval = std::chrono::milliseconds(50);

// std::cout of a suite program: each piece goes through Print.
class TeletypeBuffer : public std::streambuf {
 protected:
  // No put area is ever set, so a single character arrives here at once and unbuffered. not_eof
  // keeps a call with eof from being reported as a failure.
  int_type overflow(int_type ch) override {
    if (ch != traits_type::eof()) {
      char c = static_cast<char>(ch);
      Print(std::string_view(&c, 1));
    }
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    Print(std::string_view(text, static_cast<size_t>(count)));
    return count;
  }
};

ssize_t WriteStdoutCookie(void*, const char* text, size_t count) {
  Print(std::string_view(text, count));
  return static_cast<ssize_t>(count);
}

// started and state are separate on purpose: Shutdown clears started but keeps state, so screen
// writes still have memory to go to while the back end is down.
struct Console {
  bool started = false;
  detail::SharedState* state = nullptr;
  std::unique_ptr<detail::Terminal> terminal;
  Clock::time_point lastDraw;
  uint64_t writes = 0;
  TeletypeBuffer teletype;
  std::streambuf* savedCout = nullptr;
  std::FILE* savedStdout = nullptr;
  std::FILE* routedStdout = nullptr;
  // Kept across Print calls: a CR ending one piece and an LF opening the next still count as one
  // CR LF.
  bool lastWasCr = false;
};

Console& TheConsole() {
  static Console console;
  return console;
}

// The private fallback state is never freed; it serves until the process ends.
detail::SharedState* MapOrPrivate() {
  int error = 0;
  if (detail::SharedState* s = detail::MapState("", true, &error)) return s;
  std::fprintf(stderr,
               "tallybook: cannot open the video memory %s (%s); the screen of this "
               "program is not kept\n",
               VideoMemoryPath("").c_str(), std::strerror(error));
  auto* s = new detail::SharedState;
  detail::InitialiseState(*s);
  return s;
}

void RouteStandardOutput(Console& c) {
  if (StdoutToHost()) return;
  // What was buffered before the switch goes out to the host first, not onto the screen.
  std::cout.flush();
  std::fflush(stdout);
  c.savedCout = std::cout.rdbuf(&c.teletype);
  cookie_io_functions_t functions{nullptr, WriteStdoutCookie, nullptr, nullptr};
  c.routedStdout = fopencookie(nullptr, "w", functions);
  if (c.routedStdout) {
    // Unbuffered, so printf text reaches Print in its order among the pieces from std::cout.
    std::setvbuf(c.routedStdout, nullptr, _IONBF, 0);
    c.savedStdout = stdout;
    stdout = c.routedStdout;
  }
}

void RestoreStandardOutput(Console& c) {
  if (c.savedCout) std::cout.rdbuf(c.savedCout);
  c.savedCout = nullptr;
  if (c.routedStdout) {
    // stdout is put back before the routed stream is closed, so it never names a closed stream.
    stdout = c.savedStdout;
    std::fclose(c.routedStdout);
    c.routedStdout = nullptr;
  }
}

void AppendSoundLog(const std::string& line) {
  std::ofstream log(SoundLogPath(""), std::ios::app);
  log << line << '\n';
}

// Through the C stream, so that the text keeps its place among what std::cout and printf wrote.
void WriteHost(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

void Init() {
  Console& c = TheConsole();
  if (c.started) return;
  // Set before the work below, so that a nested call returns at once.
  c.started = true;
  // Once per process: a restart after Shutdown skips the hooks and the row count and only reopens
  // the terminal and routes output again.
  if (!c.state) {
    c.state = MapOrPrivate();
    c.state->rows = static_cast<uint8_t>(detail::RowsFromEnvironment());
    dos::OnTerminate(Shutdown);
    // A child program that is not one of ours (a command shell) gets the terminal in its normal
    // mode; DOS's display-line answer follows the console's rows.
    exec::SetChildHooks(SuspendTerminal, ResumeTerminal);
    dos::SetDisplayLinesProvider([] { return Rows(); });
  }
  if (detail::Env("TB_CONSOLE") != "headless") c.terminal = detail::Terminal::Open();
  RouteStandardOutput(c);
}

// The video memory stays mapped. Writes after this draw nothing; the next keyboard call (or Init)
// starts the back end again, for a program whose chain failed and that goes on.
void Shutdown() {
  Console& c = TheConsole();
  if (!c.started) return;
  c.started = false;
  if (c.terminal) {
    // Brings out writes that NoteScreenWrite left undrawn within its interval; it needs the
    // terminal still open.
    c.terminal->Draw(*c.state, false);
    c.terminal.reset();
  }
  RestoreStandardOutput(c);
}

bool HasTerminal() {
  // Called only to start the console on first use; after Shutdown it restarts nothing and the
  // answer is false.
  detail::State();
  return TheConsole().terminal != nullptr;
}

void SuspendTerminal() {
  Console& c = TheConsole();
  if (!c.terminal) return;
  c.terminal->Draw(*c.state, false);
  c.terminal->Suspend();
}

void ResumeTerminal() {
  Console& c = TheConsole();
  if (c.terminal) c.terminal->Resume(*c.state);
}

void Refresh() {
  detail::DrawNow();
}

void Beep() {
  detail::State();
  Console& c = TheConsole();
  if (c.terminal)
    c.terminal->Bell();
  else
    AppendSoundLog("beep");
}

void Tone(int frequency, int ticks) {
  detail::State();
  Console& c = TheConsole();
  if (c.terminal)
    c.terminal->Bell();
  else
    AppendSoundLog("tone " + std::to_string(frequency) + " " + std::to_string(ticks));
}

bool StdoutToHost() {
  return detail::Env("TB_STDOUT") == "host";
}

void Print(std::string_view text) {
  if (StdoutToHost()) {
    WriteHost(text);
    return;
  }
  Console& c = TheConsole();
  for (char ch : text) {
    // An LF gets a CR unless one came just before: "a\r\nb\n" goes out as a, CR, LF, b, CR, LF.
    if (ch == '\n' && !c.lastWasCr) Teletype('\r');
    if (ch == '\t') {
      int row = 0, column = 0;
      GetCursorPosition(ActivePage(), row, column);
      // At least one blank, up to the next multiple of 8: from column 5 three blanks, from column
      // 8 eight. The column is counted here because Teletype wraps the cursor at the row end.
      do Teletype(' ');
      while (++column % 8 != 0 && column < Columns());
    } else {
      Teletype(static_cast<uint8_t>(ch));
    }
    c.lastWasCr = ch == '\r';
  }
}

namespace detail {

SharedState& State() {
  Console& c = TheConsole();
  // Tests state, not started, so a screen write after Shutdown does not bring the terminal back.
  if (!c.state) Init();
  return *c.state;
}

// The keyboard's empty-poll watch compares this count to tell whether the program wrote to the
// screen between polls.
uint64_t WriteGeneration() {
  return TheConsole().writes;
}

void NoteScreenWrite() {
  Console& c = TheConsole();
  ++c.writes;
  if (c.terminal && Clock::now() - c.lastDraw >= kDrawInterval) DrawNow();
}

void DrawNow() {
  Console& c = TheConsole();
  // Tests started, so drawing or a keyboard call after Shutdown starts the back end again.
  if (!c.started) Init();
  if (!c.terminal) return;
  c.terminal->Draw(*c.state, false);
  c.lastDraw = Clock::now();
}

bool TerminalActive() {
  Console& c = TheConsole();
  if (!c.started) Init();
  return c.terminal != nullptr;
}

void PumpTerminalInput(int timeoutMs) {
  Console& c = TheConsole();
  if (!c.started) Init();
  // Headless this returns at once whatever the timeout, so a waiting loop must first check that a
  // key can still come, as ReadKey does.
  if (c.terminal) c.terminal->ReadInput(timeoutMs);
}

void EndForNoKeys(const std::string& reason) {
  // Comes first so that the message appears on a terminal already back in its normal mode.
  Shutdown();
  std::fprintf(stderr, "%s: %s; ending with exit code 124\n", program_invocation_short_name,
               reason.c_str());
  dos::Terminate(124);
}

}  // namespace detail
}  // namespace con
