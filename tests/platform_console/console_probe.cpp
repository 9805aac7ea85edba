// A small program the console tests run as a process: it paints, reads back, draws a framed box,
// reads keys and prints through the teletype, as a program of the suite would.
//
//   console_probe paint [chain]   fill pages 0 and 2 with a pattern, set cursors, shape, border;
//                                 with "chain" go on to "readback" by a chain
//   console_probe readback        check every cell and the BIOS state the painting left
//   console_probe keys [N]        print each key read as "ch scan shift" (N keys, or until none)
//   console_probe peek            peek twice, then read: the peeked key must be the one read
//   console_probe box [LOG]       draw a framed box; with LOG append each key read to LOG
//                                 until the key x
//   console_probe bios [MODE]     print the BIOS data area and adapter answers (after a mode)
//   console_probe poll            look for keys without waiting, for ever
//   console_probe crash           draw the box, then crash
//   console_probe print N         print N numbered lines through standard output
//   console_probe beep            beep, then sound a tone
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

constexpr int kPaintedPages[] = {0, 2};

con::Cell PatternCell(int page, int row, int column) {
  return con::Cell{static_cast<uint8_t>((row * 80 + column + page * 7) % 256),
                   static_cast<uint8_t>((row * 13 + column * 7 + page) % 256)};
}

int Paint(bool chain) {
  for (int page : kPaintedPages)
    for (int row = 0; row < con::Rows(); ++row)
      for (int column = 0; column < con::Columns(); ++column)
        con::PutCell(page, row, column, PatternCell(page, row, column));
  con::SetCursorPosition(0, 5, 10);
  con::SetCursorPosition(2, 7, 3);
  con::SelectActivePage(2);
  con::SetCursorShape(2, 7);
  con::SetBorder(1);
  if (!chain) return 0;
  int error = exec::Chain("C:\\PROBE.EXE readback", "");
  std::fprintf(stderr, "chain failed with %d\n", error);
  return 3;
}

int Readback() {
  int differences = 0;
  for (int page : kPaintedPages)
    for (int row = 0; row < con::Rows(); ++row)
      for (int column = 0; column < con::Columns(); ++column) {
        con::Cell want = PatternCell(page, row, column);
        con::Cell got = con::GetCell(page, row, column);
        if (got.ch != want.ch || got.attr != want.attr) {
          if (++differences <= 5)
            std::printf("page %d row %d column %d: %02X/%02X, painted %02X/%02X\n", page, row,
                        column, got.ch, got.attr, want.ch, want.attr);
        }
      }
  int row0 = 0, column0 = 0, row2 = 0, column2 = 0, start = 0, end = 0;
  con::GetCursorPosition(0, row0, column0);
  con::GetCursorPosition(2, row2, column2);
  con::GetCursorShape(start, end);
  std::printf("cursors %d,%d %d,%d page %d shape %d-%d border %d cells %s\n", row0, column0, row2,
              column2, con::ActivePage(), start, end, con::Border(),
              differences == 0 ? "same" : "differ");
  return differences == 0 ? 0 : 1;
}

void PrintKey(const con::Key& key) {
  std::printf("%d %d %d\n", key.ch, key.scan, key.shift);
  std::fflush(stdout);
}

int Keys(int count) {
  for (int i = 0; count < 0 || i < count; ++i) PrintKey(con::ReadKey());
  return 0;
}

int Peek() {
  con::Key first, second;
  bool waiting = con::PeekKey(first) && con::PeekKey(second);
  con::Key read = con::ReadKey();
  std::printf("peeked %s read %d %d\n", waiting && first == second ? "twice" : "not", read.ch,
              read.scan);
  PrintKey(first);
  return first == read ? 0 : 1;
}

void Frame(int top, int left, int bottom, int right, uint8_t attr) {
  for (int column = left + 1; column < right; ++column) {
    con::PutCell(0, top, column, {205, attr});
    con::PutCell(0, bottom, column, {205, attr});
  }
  for (int row = top + 1; row < bottom; ++row) {
    con::PutCell(0, row, left, {186, attr});
    con::PutCell(0, row, right, {186, attr});
    for (int column = left + 1; column < right; ++column) con::PutCell(0, row, column, {' ', attr});
  }
  con::PutCell(0, top, left, {201, attr});
  con::PutCell(0, top, right, {187, attr});
  con::PutCell(0, bottom, left, {200, attr});
  con::PutCell(0, bottom, right, {188, attr});
}

int Box(const char* log, bool crash) {
  con::SetVideoMode(3);
  Frame(2, 5, 7, 30, 0x1F);
  con::WriteText(0, 3, 7, "Tallybook", 0x1E);
  con::WriteText(0, 4, 7, "\xB0\xB1\xB2 \x18\x19\x1A\x1B \x10\x1E\x1F \xFE\xAF\xF9", -1);
  con::WriteText(0, 5, 7, "Blink", 0x8C);
  con::SetCursorPosition(0, 3, 17);
  if (crash) {
    con::Refresh();
    std::abort();
  }
  if (!log) return 0;
  for (;;) {
    con::Key key = con::ReadKey();
    std::ofstream(log, std::ios::app)
        << int(key.ch) << ' ' << int(key.scan) << ' ' << int(key.shift) << '\n';
    con::WriteText(0, 10, 0, "last key " + std::to_string(key.Word()) + "    ", 0x07);
    if (key.ch == 'x') return 0;
  }
}

// The BIOS answers after setting a mode (0: none).
int Bios(int mode) {
  if (mode) con::SetVideoMode(mode);
  uint8_t active = 0, alternate = 0;
  con::EgaInfo ega;
  bool combination = con::DisplayCombination(active, alternate);
  bool egaAnswers = con::EgaInformation(ega);
  std::printf(
      "mode %d columns %d page %d rows-1 %d port %X video %d shape %d-%d segment %X "
      "1A00 %s 12h %s\n",
      con::BiosDataByte(0x49), con::BiosDataWord(0x4A), con::BiosDataWord(0x4C),
      con::BiosDataByte(0x84), con::BiosDataWord(0x63), (con::BiosDataWord(0x10) >> 4) & 3,
      con::BiosDataByte(0x61), con::BiosDataByte(0x60), con::VideoSegment(),
      combination ? std::to_string(active).c_str() : "no", egaAnswers ? "yes" : "no");
  return 0;
}

// Polls for a key for ever, as a window that reads the keyboard without waiting does.
int Poll() {
  for (con::Key key;;)
    if (con::TryReadKey(key)) PrintKey(key);
}

int PrintLines(int count) {
  for (int i = 1; i <= count; ++i) {  // through both of the C++ and the C stream
    if (i % 2)
      std::printf("line %d\n", i);
    else
      std::cout << "line " << i << "\n";
  }
  con::Print("done\tend");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  con::Init();
  std::string command = argc > 1 ? argv[1] : "";
  std::string argument = argc > 2 ? argv[2] : "";
  int result = 2;
  if (command == "paint")
    result = Paint(argument == "chain");
  else if (command == "readback")
    result = Readback();
  else if (command == "keys")
    result = Keys(argument.empty() ? -1 : std::atoi(argument.c_str()));
  else if (command == "peek")
    result = Peek();
  else if (command == "poll")
    result = Poll();
  else if (command == "bios")
    result = Bios(std::atoi(argument.c_str()));
  else if (command == "box")
    result = Box(argc > 2 ? argv[2] : nullptr, false);
  else if (command == "crash")
    result = Box(nullptr, true);
  else if (command == "print")
    result = PrintLines(std::atoi(argument.c_str()));
  else if (command == "beep") {
    con::Beep();
    con::Tone(2000, 20);
    result = 0;
  }
  dos::Terminate(result);
}
