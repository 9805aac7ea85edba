// The terminal back end: video memory drawn with ncursesw (CP437 glyphs, DOS attributes as 16
// colours with blink, the cursor with its shape), raw keyboard input, and the terminal restored
// on a normal end, a chain, a terminating signal and a crash.
#include "platform/console/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"

namespace con::detail {
namespace {

// ---- Restoring the terminal from a signal handler ----------------------------------------------
// Only async-signal-safe calls: the bytes that end the full-screen mode are prepared at start.
char g_restoreBytes[256];
size_t g_restoreLength = 0;
int g_restoreFd = -1;
struct termios g_savedModes;
volatile sig_atomic_t g_inWait = 0;
volatile sig_atomic_t g_pendingSignal = 0;
volatile sig_atomic_t g_resized = 0;

void RestoreFromSignal() {
  if (g_restoreFd < 0) return;
  ssize_t ignored = ::write(g_restoreFd, g_restoreBytes, g_restoreLength);
  (void)ignored;
  ::tcsetattr(g_restoreFd, TCSANOW, &g_savedModes);
}

void OnCrash(int sig) {
  RestoreFromSignal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// A request to end: while the program waits for a key it ends through the normal exit path (the
// program-end hooks run); otherwise at once, with the terminal restored.
void OnEndRequest(int sig) {
  if (g_inWait) {
    g_pendingSignal = sig;
    return;
  }
  OnCrash(sig);
}

void OnResize(int) {
  g_resized = 1;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnCrash;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &action, nullptr);
  action.sa_handler = OnEndRequest;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::sigaction(sig, &action, nullptr);
  action.sa_handler = OnResize;
  ::sigaction(SIGWINCH, &action, nullptr);
}

void RemoveSignalHandlers() {
  for (int sig :
       {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH})
    ::signal(sig, SIG_DFL);
  g_restoreFd = -1;
}

void AppendCapability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  size_t length = std::strlen(value);
  if (g_restoreLength + length >= sizeof g_restoreBytes) return;
  std::memcpy(g_restoreBytes + g_restoreLength, value, length);
  g_restoreLength += length;
}

void PrepareRestore(int fd) {
  g_restoreLength = 0;
  for (const char* cap : {"Se", "sgr0", "cnorm", "rmcup"}) AppendCapability(cap);
  g_restoreFd = fd;
}

// ncursesw draws Unicode only under a UTF-8 character type. Only the character type changes:
// numbers keep being written and read in the C locale.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

const char* Capability(const char* name) {
  char* value = tigetstr(name);
  return (value == nullptr || value == reinterpret_cast<char*>(-1)) ? nullptr : value;
}

// DOS colour numbers (blue 1, green 2, cyan 3, red 4 ...) to the terminal's (red 1, green 2 ...).
constexpr short kTerminalColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                      COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

Frame FrameOf(const SharedState& s) {
  Frame frame;
  frame.columns = (s.mode == 0 || s.mode == 1) ? 40 : 80;
  frame.rows = s.rows;
  frame.monochrome = s.mode == 7;
  int page = s.activePage < kPages ? s.activePage : 0;
  frame.cells = s.video + page * kPageCells;
  frame.cursorRow = s.cursorRow[page];
  frame.cursorColumn = s.cursorColumn[page];
  int start = s.cursorStart & 0x1F;
  frame.cursorVisible = (s.cursorStart & 0x20) == 0 && start <= s.cursorEnd;
  frame.blockCursor = s.cursorEnd - start >= 3;
  return frame;
}

// ---- Renderer ---------------------------------------------------------------------------------
Renderer::Renderer(std::FILE* out) : out_(out) {
  SetUpColours();
  cursorStyle_ = Capability("Ss");
}

void Renderer::SetUpColours() {
  colours_ = 0;
  if (!has_colors() || start_color() == ERR) return;
  colours_ = (COLORS >= 16 && COLOR_PAIRS > 128) ? 16 : (COLOR_PAIRS > 64 ? 8 : 0);
  if (colours_ == 0) return;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < colours_; ++fg) {
      short terminalFg = static_cast<short>(kTerminalColour[fg & 7] + (fg & 8));
      init_pair(static_cast<short>(1 + bg * colours_ + fg), terminalFg, kTerminalColour[bg]);
    }
}

short Renderer::PairOf(int foreground, int background) {
  if (colours_ == 0) return 0;
  if (colours_ == 8) foreground &= 7;
  return static_cast<short>(1 + background * colours_ + foreground);
}

void Renderer::DrawCell(int row, int column, Cell cell, bool monochrome) {
  int foreground = cell.attr & 0x0F;
  int background = (cell.attr >> 4) & 0x07;
  attr_t attrs = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
  wchar_t glyph = static_cast<wchar_t>(Cp437ToUnicode(cell.ch));
  short pair;
  if (monochrome) {  // underline 01h, reverse 70h, invisible 00h, bright with bit 3
    int low = foreground & 7;
    if (background == 7 && low == 0)
      attrs |= A_REVERSE;
    else if (background == 0 && low == 0)
      glyph = L' ';
    else if (background == 0 && low == 1)
      attrs |= A_UNDERLINE;
    if (foreground & 8) attrs |= A_BOLD;
    pair = PairOf(7, 0);
  } else {
    pair = PairOf(foreground, background);
    if ((foreground & 8) && colours_ != 16) attrs |= A_BOLD;
  }
  wchar_t text[2] = {glyph, L'\0'};
  cchar_t shown;
  setcchar(&shown, text, attrs, pair, nullptr);
  mvadd_wch(row, column, &shown);
}

void Renderer::PlaceCursor(const Frame& frame) {
  bool inside = frame.cursorRow < frame.rows && frame.cursorColumn < frame.columns &&
                frame.cursorRow < LINES && frame.cursorColumn < COLS;
  int state = (!frame.cursorVisible || !inside) ? 0 : (frame.blockCursor ? 2 : 1);
  if (inside) move(frame.cursorRow, frame.cursorColumn);
  if (state == cursorState_) return;
  cursorState_ = state;
  if (state == 0 || !cursorStyle_)
    curs_set(state);
  else
    curs_set(1);
}

// The notice of a terminal too small for the frame, from its top left, each line cut to its width:
// a clipped screen would lose its bottom lines (context, messages, key labels) without a word.
void Renderer::DrawTooSmall(const Frame& frame) {
  const std::string lines[] = {
      "Tallybook needs a terminal of " + std::to_string(frame.columns) + " x " +
          std::to_string(frame.rows) + " characters;",
      "this one has " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
      "Make it larger to go on.",
  };
  erase();
  int row = 0;
  for (const std::string& line : lines)
    if (row < LINES) mvaddnstr(row++, 0, line.c_str(), COLS);
  curs_set(0);
  cursorState_ = -1;
  std::fill(lastCursor_, lastCursor_ + 4, -1);
  shadow_.clear();  // the screen is drawn whole once the terminal is large enough
  wnoutrefresh(stdscr);
  doupdate();
}

void Renderer::Draw(const Frame& frame, bool full) {
  if (LINES < frame.rows || COLS < frame.columns) {
    DrawTooSmall(frame);  // ncurses sends only what changed, so drawing it again costs nothing
    return;
  }
  size_t cellCount = static_cast<size_t>(frame.rows) * frame.columns;
  if (shadow_.size() != cellCount || shadowColumns_ != frame.columns || shadowRows_ != frame.rows ||
      shadowMonochrome_ != frame.monochrome) {
    full = true;
    erase();
  }
  if (full) {
    clearok(curscr, TRUE);
    shadow_.assign(cellCount, Cell{});
    shadowColumns_ = frame.columns;
    shadowRows_ = frame.rows;
    shadowMonochrome_ = frame.monochrome;
    cursorState_ = -1;
  }
  int rows = std::min(frame.rows, LINES);
  int columns = std::min(frame.columns, COLS);
  int drawn = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      size_t i = static_cast<size_t>(r) * frame.columns + c;
      Cell cell = frame.cells[i];
      if (!full && shadow_[i].ch == cell.ch && shadow_[i].attr == cell.attr) continue;
      shadow_[i] = cell;
      DrawCell(r, c, cell, frame.monochrome);
      ++drawn;
    }
  int cursor[4] = {frame.cursorRow, frame.cursorColumn, frame.cursorVisible, frame.blockCursor};
  if (!full && drawn == 0 && std::equal(cursor, cursor + 4, lastCursor_)) return;
  std::copy(cursor, cursor + 4, lastCursor_);
  int oldState = cursorState_;
  PlaceCursor(frame);
  wnoutrefresh(stdscr);
  doupdate();
  if (cursorStyle_ && cursorState_ != oldState && cursorState_ > 0) {
    // Blinking block for a tall cursor (insert mode), blinking underline otherwise.
    std::fputs(tiparm(cursorStyle_, cursorState_ == 2 ? 1 : 3), out_);
    std::fflush(out_);
  }
}

// ---- Terminal ---------------------------------------------------------------------------------
std::unique_ptr<Terminal> Terminal::Open() {
  std::string term = Env("TERM");
  if (term.empty() || term == "dumb") return nullptr;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!::isatty(fd)) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<Terminal> terminal(new Terminal());
  terminal->fd_ = fd;
  ::tcgetattr(fd, &g_savedModes);
  UseUtf8Locale();
  terminal->out_ = ::fdopen(::dup(fd), "w");
  terminal->in_ = ::fdopen(::dup(fd), "r");
  SCREEN* screen =
      terminal->out_ && terminal->in_ ? newterm(nullptr, terminal->out_, terminal->in_) : nullptr;
  if (!screen) return nullptr;
  terminal->screen_ = screen;
  set_term(screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  terminal->renderer_ = std::make_unique<Renderer>(terminal->out_);
  terminal->sequences_ = TerminfoSequences();
  if (int delay = std::atoi(Env("ESCDELAY").c_str()); delay > 0) terminal->escDelayMs_ = delay;
  PrepareRestore(fd);
  InstallSignalHandlers();
  return terminal;
}

Terminal::~Terminal() {
  if (screen_) {
    set_term(static_cast<SCREEN*>(screen_));
    if (!suspended_) {
      if (const char* reset = Capability("Se")) {
        std::fputs(reset, out_);
        std::fflush(out_);
      }
      curs_set(1);
      endwin();
    }
    delscreen(static_cast<SCREEN*>(screen_));
  }
  RemoveSignalHandlers();
  if (out_) std::fclose(out_);
  if (in_) std::fclose(in_);
  if (fd_ >= 0) {
    ::tcsetattr(fd_, TCSANOW, &g_savedModes);
    ::close(fd_);
  }
}

void Terminal::Draw(SharedState& s, bool full) {
  if (suspended_) return;
  if (g_resized) {
    g_resized = 0;
    struct winsize size {};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resize_term(size.ws_row, size.ws_col);
    full = true;
  }
  int self = static_cast<int>(::getpid());
  if (s.terminalOwner != self) {
    // Another program drew the terminal since (a child, or this is the first drawing): take the
    // terminal over again in full-screen mode and draw everything.
    if (drawn_) endwin();
    s.terminalOwner = self;
    full = true;
  }
  renderer_->Draw(FrameOf(s), full);
  drawn_ = true;
}

void Terminal::Suspend() {
  if (suspended_) return;
  suspended_ = true;
  if (const char* reset = Capability("Se")) {
    std::fputs(reset, out_);
    std::fflush(out_);
  }
  curs_set(1);
  endwin();
}

void Terminal::Resume(SharedState& s) {
  if (!suspended_) return;
  suspended_ = false;
  s.terminalOwner = static_cast<int>(::getpid());
  renderer_->Invalidate();
  Draw(s, true);
}

void Terminal::Bell() {
  if (!suspended_) beep();
}

bool Terminal::ReadBytes(int timeoutMs) {
  pollfd watch{fd_, POLLIN, 0};
  g_inWait = 1;
  int ready = ::poll(&watch, 1, timeoutMs);
  g_inWait = 0;
  if (g_pendingSignal) {
    int sig = g_pendingSignal;
    g_pendingSignal = 0;
    dos::Terminate(128 + sig);
  }
  if (ready <= 0) return false;
  char buffer[256];
  ssize_t got = ::read(fd_, buffer, sizeof buffer);
  if (got <= 0) {
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal is gone (hung up): no key can come from it any more.
      EndForNoKeys("the terminal was closed while the program waits for a key");
    }
    return false;
  }
  pending_.append(buffer, static_cast<size_t>(got));
  return true;
}

void Terminal::ReadInput(int timeoutMs) {
  if (suspended_) return;
  if (pending_.empty() && !ReadBytes(timeoutMs)) return;
  while (ReadBytes(0)) {
  }
  while (!pending_.empty()) {
    Key key;
    size_t used = 0;
    Decoded result = DecodeKey(pending_, false, sequences_, key, used);
    if (result == Decoded::kNeedMore) {
      size_t before = pending_.size();
      bool more = ReadBytes(escDelayMs_);
      // An Esc on its own, followed by a new sequence read apart, is the Esc key.
      bool loneEsc = more && before == 1 && pending_[1] == '\x1b';
      if (more && !loneEsc) continue;
      result = DecodeKey(pending_.substr(0, before), true, sequences_, key, used);
    }
    if (result == Decoded::kKey) BufferKey(key);
    pending_.erase(0, used > 0 ? used : 1);
  }
}

// ---- Offscreen screen -------------------------------------------------------------------------
OffscreenScreen::OffscreenScreen(const char* term, const char* path) {
  UseUtf8Locale();
  out_ = std::fopen(path, "w");
  in_ = std::fopen("/dev/null", "r");
  if (!out_ || !in_) return;
  SCREEN* screen = newterm(term, out_, in_);
  if (!screen) return;
  screen_ = screen;
  set_term(screen);
  renderer_ = std::make_unique<Renderer>(out_);
}

OffscreenScreen::~OffscreenScreen() {
  if (screen_) {
    endwin();
    delscreen(static_cast<SCREEN*>(screen_));
  }
  if (out_) std::fclose(out_);
  if (in_) std::fclose(in_);
}

}  // namespace con::detail
