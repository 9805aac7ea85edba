// Drawing cost of the terminal back end: every cell of an 80 x 25 screen changed, against one
// cell changed (only changed cells are drawn), on an ncurses screen that writes to /dev/null.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/console/terminal.h"

namespace {

using con::Cell;
using con::detail::Frame;
using con::detail::OffscreenScreen;

struct Screen {
  OffscreenScreen terminal{"xterm-256color", "/dev/null"};
  std::vector<Cell> cells = std::vector<Cell>(80 * 25, Cell{' ', 0x1F});
  Frame frame;

  Screen() {
    frame.cells = cells.data();
    terminal.renderer().Draw(frame, true);
  }
  void Draw() { terminal.renderer().Draw(frame, false); }
};

void EveryCellChanged(benchmark::State& state) {
  Screen screen;
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (size_t i = 0; i < screen.cells.size(); ++i)
      screen.cells[i] = Cell{static_cast<uint8_t>(0xB0 + (i + round) % 40),
                             static_cast<uint8_t>(0x10 + round % 7)};
    screen.Draw();
  }
}
BENCHMARK(EveryCellChanged);

void OneCellChanged(benchmark::State& state) {
  Screen screen;
  int round = 0;
  for (auto _ : state) {
    ++round;
    screen.cells[40 * 12 + 40] = Cell{static_cast<uint8_t>('A' + round % 26), 0x1E};
    screen.Draw();
  }
}
BENCHMARK(OneCellChanged);

void NothingChanged(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) screen.Draw();
}
BENCHMARK(NothingChanged);

}  // namespace

BENCHMARK_MAIN();
