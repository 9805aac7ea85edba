// Internal to the console: the layout of a workstation's shared video memory file and the hooks
// between the video, keyboard and back end parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace con::detail {

inline constexpr char kStateMagic[8] = {'T', 'B', 'V', 'I', 'D', 'E', 'O', '2'};
inline constexpr int kKeyBufferSize = 32;

struct BufferedKey {
  uint8_t ch;
  uint8_t scan;
  uint8_t shift;
  uint8_t unused;
};

// The shared mapping. Only one program of a workstation runs at a time (the others wait for it or
// have been replaced by it), so the fields need no locking; creation is guarded by a file lock.
struct SharedState {
  char magic[8];
  uint32_t size;
  uint8_t mode;
  uint8_t activePage;
  uint8_t rows;
  uint8_t border;
  uint8_t cursorRow[kPages];
  uint8_t cursorColumn[kPages];
  uint8_t cursorStart;
  uint8_t cursorEnd;
  uint8_t shiftFlags;
  uint8_t unused1;
  // Keys typed at the terminal and not yet taken (a ring: head = next to take).
  uint32_t keyHead;
  uint32_t keyTail;
  BufferedKey keys[kKeyBufferSize];
  // How far the key script has been consumed, and which script that was.
  char scriptPath[1024];
  uint64_t scriptDevice;
  uint64_t scriptInode;
  uint64_t scriptSize;
  int64_t scriptModifiedNs;
  uint32_t scriptPosition;
  // Process that drew the terminal last; another one redraws everything before it draws.
  int32_t terminalOwner;
  Cell video[kPages * kPageCells];
};

// The mapped state of this workstation (starts the console when needed).
SharedState& State();
// Maps the state without starting a back end (Init uses it; so do readers).
SharedState* MapState(std::string_view wsid, bool create, int* error);
// A blank state: 25 rows (or TB_ROWS), in the adapter's start mode.
void InitialiseState(SharedState& s);
// The mode the adapter starts in: 7 on a monochrome adapter (TB_ADAPTER=mda), else 3.
int StartMode();
// Resets the BIOS state for a mode: blank pages, homed cursors, default shape.
void ResetForMode(SharedState& s, int mode);

// Environment helpers.
std::string Env(const char* name);
int RowsFromEnvironment();  // 25, 43 or 50

// The keyboard buffer of keys typed at the terminal (keyboard.cpp); a full buffer beeps.
void BufferKey(const Key& key);

// Back end hooks (console.cpp).
void NoteScreenWrite();      // draws when 50 ms have passed since the last drawing
uint64_t WriteGeneration();  // counts screen writes
void DrawNow();              // draws if the terminal back end is active
bool TerminalActive();
// Waits up to timeoutMs for terminal input and moves decoded keys into the key buffer; returns
// at once when no terminal is active. timeoutMs < 0 waits without limit.
void PumpTerminalInput(int timeoutMs);
// Restores the terminal, prints the reason on standard error and ends with exit code 124.
[[noreturn]] void EndForNoKeys(const std::string& reason);

}  // namespace con::detail
