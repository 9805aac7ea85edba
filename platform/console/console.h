// Screen and keyboard of the host layer: text video memory, BIOS video and keyboard services,
// the BIOS data area, tones, and standard output through the BIOS teletype.
//
// Video memory is one shared mapping per workstation (WSID), held in a file of
// $XDG_RUNTIME_DIR/tallybook/ (else the temporary directory): 8 pages of 80 x 50 cells, each cell a
// CP437 character byte followed by an attribute byte, and the BIOS state (video mode, active page,
// cursor per page, cursor shape, rows, border). Every program of a workstation maps the same file,
// so the screen outlives a chain or a child program exactly as on DOS, and a test reads it after a
// program ended (ReadScreenImage, the tool tbscreen).
//
// Rows and columns are 0-based here, as the BIOS counts them (row 0 is the top row). A page's
// cells run row after row with Columns() cells a row (80, or 40 in the 40-column modes), so the
// byte offset of (row, column) in a page is (row x Columns() + column) x 2 as in video memory.
//
// Keys come from the terminal or from a key script (TB_KEYS). On the terminal the screen is drawn
// with ncursesw when a program reads or peeks the keyboard, waits (Idle), and at most every 50 ms
// while it writes through these functions. Writes straight into Page() memory show at the next
// such moment; call Refresh() to show them at once. Without a terminal, or with
// TB_CONSOLE=headless, nothing is drawn and beeps and tones are logged (SoundLogPath).
//
// Every function starts the console on first use (Init); a program should call Init() first thing
// so that its standard output is routed from the start. Nothing here throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace con {

// ---- Sizes ------------------------------------------------------------------------------------
inline constexpr int kPages = 8;
inline constexpr int kMaxColumns = 80;
inline constexpr int kMaxRows = 50;
inline constexpr int kPageCells = kMaxColumns * kMaxRows;  // cells a page holds

// One screen cell as video memory holds it: character byte, then attribute byte.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};
static_assert(sizeof(Cell) == 2);

// ---- Start and end ----------------------------------------------------------------------------
// Maps the workstation's video memory (creating it blank, 25 rows, mode 3, on first use), takes
// the row count from TB_ROWS (25, 43 or 50), chooses the back end (terminal or headless), routes
// standard output (see Print) and registers Shutdown with dos::OnTerminate. Repeated calls do
// nothing.
void Init();
// Draws the last state, restores the terminal (normal mode, cursor shown, colours reset) and puts
// std::cout back. Runs by itself at exit, before a chain replaces the program, and on a crash or a
// terminating signal. Video memory stays; writes after it draw nothing, and the next keyboard call
// (or Init) starts the back end again (a program whose chain failed goes on).
void Shutdown();
// True when the terminal back end draws the screen; false for the headless back end.
bool HasTerminal();

// Around a child program that uses the terminal (run and wait, a command shell): SuspendTerminal
// gives the terminal back in its normal mode; ResumeTerminal takes it again and redraws the whole
// screen from video memory (the child may have changed both). No effect when headless.
void SuspendTerminal();
void ResumeTerminal();

// Workstation id (WSID, default "01"), the directory of the shared files, and the files.
std::string WorkstationId();
std::string WorkstationDir();                        // ".../tallybook", created when missing
std::string VideoMemoryPath(std::string_view wsid);  // "" = this workstation
std::string SoundLogPath(std::string_view wsid);     // headless beeps and tones, one a line

// ---- Video memory -----------------------------------------------------------------------------
// The cells of a page (0-7; out of range gives page 0): Rows() rows of Columns() cells.
Cell* Page(int page);
int Columns();     // 80, or 40 in modes 0 and 1
int Rows();        // 25, 43 or 50
int VideoMode();   // 3 (80 x 25 colour) unless set otherwise; 7 monochrome
int ActivePage();  // page shown on the screen
// Segment a DOS program would address: B000h in mode 7, else B800h (a value only).
uint16_t VideoSegment();

// Cell access on a page, ignoring positions off the screen (GetCell gives a blank cell there).
Cell GetCell(int page, int row, int column);
void PutCell(int page, int row, int column, Cell cell);
// Writes text from (row, column) along the row, cut at the right edge; the cursor does not move.
// attr < 0 keeps each cell's attribute and writes the characters only.
void WriteText(int page, int row, int column, std::string_view text, int attr);

// ---- BIOS video services (interrupt 10h) ------------------------------------------------------
// 00h: sets a text mode (0, 1: 40 x 25; 2, 3: 80 x 25 colour; 7: 80 x 25 monochrome; other modes
// are refused and change nothing), clears every page to blanks on attribute 07h, homes every
// cursor, selects page 0 and the mode's default cursor shape, visible.
void SetVideoMode(int mode);
// 01h: cursor shape by its start and end scan lines; bit 5 of start (20h) hides the cursor.
void SetCursorShape(int start, int end);
void GetCursorShape(int& start, int& end);
// Shows or hides the cursor, keeping its scan lines (bit 5 of the start line).
void SetCursorVisible(bool visible);
bool CursorVisible();
// 02h / 03h: the cursor of a page (each page has its own; the active page's is the one shown).
void SetCursorPosition(int page, int row, int column);
void GetCursorPosition(int page, int& row, int& column);
// 05h: selects the active page.
void SelectActivePage(int page);
// 06h / 07h: scrolls the window (rows top..bottom, columns left..right, inclusive) of a page up or
// down by lines; lines 0 or more than the window's height blanks the whole window. Vacated cells
// get blanks on attribute attr; attr < 0 keeps their attributes. page < 0 = the active page.
void ScrollWindowUp(int lines, int attr, int top, int left, int bottom, int right, int page = -1);
void ScrollWindowDown(int lines, int attr, int top, int left, int bottom, int right, int page = -1);
// 08h: the character and attribute at a page's cursor.
Cell ReadCharAttr(int page);
// 09h / 0Ah: writes count copies of a character (with an attribute, or keeping the attributes) at
// a page's cursor onward along the row and down; the cursor does not move.
void WriteCharAttr(int page, uint8_t ch, uint8_t attr, int count);
void WriteChar(int page, uint8_t ch, int count);
// 0Eh: teletype output at the cursor of a page (page < 0: the active page): BEL beeps, BS moves
// left, LF moves down, CR to column 0, other characters are written (the cell keeps its
// attribute) and the cursor advances, wrapping at the row end; below the last row the page
// scrolls up one line and the new line gets the attribute of the cell under the cursor.
void Teletype(uint8_t ch, int page = -1);
// 0Fh: current mode, columns and active page.
struct VideoState {
  int mode = 3;
  int columns = 80;
  int page = 0;
};
VideoState GetVideoState();
// 10h/01h (and 0Bh in text modes): the overscan (border) colour 0-15.
void SetBorder(int colour);
int Border();
// 1A00h display combination: true when supported (a VGA BIOS), with the active and alternate
// display codes (8 VGA colour, 7 VGA monochrome, 0 none).
bool DisplayCombination(uint8_t& active, uint8_t& alternate);
// 12h with BL = 10h, EGA information: true when an EGA or later BIOS answers.
struct EgaInfo {
  uint8_t monochrome = 0;  // BH: 0 colour mode in effect, 1 monochrome
  uint8_t memory = 3;      // BL: 0 64K, 1 128K, 2 192K, 3 256K
  uint8_t features = 0;    // CH: feature bits
  uint8_t switches = 9;    // CL: switch settings
};
bool EgaInformation(EgaInfo& info);

// The adapter the BIOS answers as: TB_ADAPTER = vga (default), ega, cga or mda. vga answers 1A00h
// and 12h; ega only 12h; cga neither; mda neither and starts in mode 7 with controller port 3B4h.
enum class Adapter { kVga, kEga, kCga, kMda };
Adapter DisplayAdapterKind();

// ---- Equipment word and BIOS data area --------------------------------------------------------
uint16_t EquipmentWord();      // 0040:0010; bits 4-5 initial video mode (10b colour, 11b mono)
int PageSizeBytes();           // 0040:004C: 4096 for 25 rows, 8192 for 43 or 50 (2048 at 40 cols)
int RowsMinus1();              // 0040:0084
uint16_t CrtControllerPort();  // 0040:0063: 3B4h in mode 7, else 3D4h
uint32_t TickCount();          // 0040:006C: ticks since start of day, 18.2 a second (monotonic)
// A byte or word of the data area by its offset in segment 0040h (0x10 equipment, 0x17 shift
// flags, 0x49 mode, 0x4A columns, 0x4C page size, 0x4E page offset, 0x50-0x5F cursors, 0x60 cursor
// shape, 0x62 active page, 0x63 controller port, 0x6C tick count, 0x84 rows - 1); 0 elsewhere.
uint8_t BiosDataByte(int offset);
uint16_t BiosDataWord(int offset);

// ---- Keyboard (interrupt 16h) -----------------------------------------------------------------
// Shift flags (0040:0017): of the last key read, since a terminal reports no key releases.
enum ShiftFlag : uint8_t {
  kRightShift = 0x01,
  kLeftShift = 0x02,
  kCtrl = 0x04,
  kAlt = 0x08,
  kScrollLock = 0x10,
  kNumLock = 0x20,
  kCapsLock = 0x40,
  kInsertOn = 0x80,
};

// A key as the BIOS gives it: the character code (0 for an extended key) and the scan code, with
// the shift flags that were down when it was pressed.
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  uint8_t shift = 0;
  uint16_t Word() const { return static_cast<uint16_t>(scan << 8 | ch); }  // AX of 16h/00h
  bool Extended() const { return ch == 0; }
  // The suite's key code: the character code, or the scan code of an extended key.
  int Code() const { return Extended() ? scan : ch; }
  // The key as a text: one character, or NUL followed by the scan code (INKEY$).
  std::string Text() const {
    return Extended() ? std::string{'\0', char(scan)} : std::string(1, char(ch));
  }
  bool operator==(const Key&) const = default;
};

// Scan codes of the extended keys the suite uses.
enum Scan : uint8_t {
  kScanEsc = 1,
  kScanBackspace = 14,
  kScanTab = 15,  // also Shift+Tab as an extended key
  kScanEnter = 28,
  kScanF1 = 59,  // F1 to F10: 59 to 68
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanShiftF1 = 84,  // Shift+F1 to F10: 84 to 93
  kScanCtrlF1 = 94,   // Ctrl+F1 to F10: 94 to 103 (Ctrl+F8 101)
  kScanAltF1 = 104,   // Alt+F1 to F10: 104 to 113
  kScanCtrlLeft = 115,
  kScanCtrlRight = 116,
  kScanCtrlEnd = 117,
  kScanCtrlPgDn = 118,
  kScanCtrlHome = 119,
  kScanAlt1 = 120,  // Alt+1 to Alt+9, Alt+0, Alt+-, Alt+=: 120 to 131
  kScanCtrlPgUp = 132,
  kScanF11 = 133,
  kScanF12 = 134,
  kScanCtrlUp = 141,
  kScanCtrlDown = 145,
  kScanCtrlIns = 146,
  kScanCtrlDel = 147,
};

// 16h/00h: waits for a key and takes it. Draws the screen first. When the key script is used up
// (or there is no key source at all: headless without TB_KEYS) the program ends with exit code
// 124 and a line on standard error.
Key ReadKey();
// Takes a waiting key without waiting (INKEY$); false when none.
bool TryReadKey(Key& key);
// 16h/01h: the next key without taking it; false when none waits. Draws the screen.
bool PeekKey(Key& key);
// Runs before the program waits for a key: at each ReadKey, each Idle and each look for a key
// that finds none. The record manager's wrapper registers the commit of its accelerated groups
// here, so that what a program wrote is stored before it waits for the user. Null = none.
void SetKeyWaitHook(void (*hook)());
// 16h/02h: the shift flags (0040:0017), those of the last key read.
uint8_t ShiftFlags();
// Drops the keys typed ahead at the terminal. The keys of a key script are typed one at a time as
// programs ask for them and are never dropped.
void FlushKeyboard();
// The program has nothing to do until a key arrives (between polls): draws the screen and waits a
// moment for input; ends the program with 124 when the key script is used up.
void Idle();

// ---- Drawing, tones ---------------------------------------------------------------------------
// Draws the changed cells and the cursor now (terminal back end).
void Refresh();
// The standard beep; a tone of a frequency in Hz for a duration in clock ticks (18.2 a second).
// The terminal rings its bell; headless, each is appended to SoundLogPath ("beep",
// "tone 2000 20").
void Beep();
void Tone(int frequency, int ticks);

// ---- Standard output --------------------------------------------------------------------------
// What a program of the suite prints. Unless TB_STDOUT=host, it goes through Teletype onto the
// active page at its cursor (LF as CR LF, with scrolling), and Init points std::cout at the same
// path; with TB_STDOUT=host it is written to the host's standard output as it stands.
void Print(std::string_view text);
bool StdoutToHost();

// ---- Reading a workstation's screen (tests, tbscreen) -----------------------------------------
// A copy of a workstation's video memory and BIOS state, read without starting a back end.
struct ScreenImage {
  int mode = 3;
  int columns = 80;
  int rows = 25;
  int activePage = 0;
  int border = 0;
  int cursorStart = 6;
  int cursorEnd = 7;
  bool cursorVisible = true;
  int cursorRow[kPages] = {};
  int cursorColumn[kPages] = {};
  std::vector<Cell> cells;  // kPages x kPageCells, each page laid out as Page() is

  Cell At(int row, int column, int page = -1) const;   // page < 0: the active page
  std::string RowBytes(int row, int page = -1) const;  // CP437 characters of a row
  std::string RowText(int row, int page = -1) const;   // the same as UTF-8
};
// 0 and the image, or an errno value when the workstation has no video memory yet.
int ReadScreenImage(std::string_view wsid, ScreenImage& image);
// Blanks a workstation's screen as a workstation's start does, in the rows of TB_ROWS and the
// start mode of the adapter (TB_ADAPTER), without starting a back end: the start loop's "CLS"
// before the first program. 0, or an errno value when the video memory cannot be made.
int ClearScreenImage(std::string_view wsid);

// ---- Character set ----------------------------------------------------------------------------
// The glyph of a CP437 code (0 shows as a blank; 1-31 and 127 are their graphic glyphs).
char32_t Cp437ToUnicode(uint8_t code);
std::string Cp437ToUtf8(std::string_view cp437);
// The CP437 code of a Unicode character, or -1 when CP437 has none.
int UnicodeToCp437(char32_t ch);

}  // namespace con
