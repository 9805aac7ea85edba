// Internal to the console: the terminal back end on ncursesw (drawing video memory with only the
// changed cells, the cursor, raw keyboard input, restoring the terminal on every way out).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "platform/console/state.h"

namespace con::detail {

// What one drawing shows: the cells of the active page and the cursor.
struct Frame {
  const Cell* cells = nullptr;  // rows x columns
  int columns = 80;
  int rows = 25;
  bool monochrome = false;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = true;
  bool blockCursor = false;  // a cursor of three or more scan lines
};

Frame FrameOf(const SharedState& s);

// Draws frames on the current ncurses screen, writing only the cells that changed since the last
// drawing (all of them when full). A terminal smaller than the frame shows, instead of a clipped
// screen, what size the suite needs and what it has, until it is large enough.
class Renderer {
 public:
  explicit Renderer(std::FILE* out);
  void Draw(const Frame& frame, bool full);
  void Invalidate() { shadow_.clear(); }

 private:
  void SetUpColours();
  short PairOf(int foreground, int background);
  void DrawCell(int row, int column, Cell cell, bool monochrome);
  void PlaceCursor(const Frame& frame);
  void DrawTooSmall(const Frame& frame);

  std::FILE* out_;
  std::vector<Cell> shadow_;
  int shadowColumns_ = 0;
  int shadowRows_ = 0;
  bool shadowMonochrome_ = false;
  int colours_ = 0;  // 16, 8 or 0 (no colour)
  int cursorState_ = -1;
  int lastCursor_[4] = {-1, -1, -1, -1};  // row, column, visible, block as last drawn
  const char* cursorStyle_ = nullptr;     // the terminal's cursor style capability (Ss), if any
};

// The terminal of the program: /dev/tty under ncursesw, with its raw input decoded into keys.
class Terminal {
 public:
  // Opens the terminal, or nothing when there is none (no /dev/tty, TERM unset or dumb).
  static std::unique_ptr<Terminal> Open();
  ~Terminal();

  void Draw(SharedState& s, bool full);
  void Suspend();
  void Resume(SharedState& s);
  void Bell();
  // Waits up to timeoutMs (< 0: without limit) for input and buffers the keys decoded from it.
  void ReadInput(int timeoutMs);

 private:
  Terminal() = default;
  bool ReadBytes(int timeoutMs);

  int fd_ = -1;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  void* screen_ = nullptr;  // SCREEN*
  std::unique_ptr<Renderer> renderer_;
  SequenceTable sequences_;
  std::string pending_;
  int escDelayMs_ = 100;
  bool suspended_ = false;
  bool drawn_ = false;
};

// An ncurses screen that writes to a file instead of a terminal (the drawing benchmark).
class OffscreenScreen {
 public:
  OffscreenScreen(const char* term, const char* path);
  ~OffscreenScreen();
  Renderer& renderer() { return *renderer_; }

 private:
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  void* screen_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace con::detail
