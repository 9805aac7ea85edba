// Stand-ins for the procedures of modules that are not built yet, declared with the interfaces
// those modules will have. Each stand-in is a weak definition in ShellSeams.cpp: the module that
// defines the procedure replaces it, and its stand-in is then deleted from ShellSeams.cpp (and
// its declaration here, when the module's own header takes over).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menushell/ZHMNDISP.h"
#include "menushell/ZHSYMENU.h"
#include "menushell/ZHSYPCTL.h"

// ---- Shell procedures (KVSYMENU's procedure hook) ---------------------------------------------
// Handles the processes the shell implements itself; dispatch 0 = handled, -1 = run the method.
int16_t ProcessOption(const ProcEntry& entry, int16_t& dispatch);

// ---- Entities (selection, creation, abnormal end) ---------------------------------------------
void OpenEntityAtStart();
int16_t CheckAbEnd(std::string& pendingCode);
int16_t SelectEntity(std::string& drive, std::string& id, int16_t mode);
int16_t ClearLastEntity(std::string_view id);

// ---- Work-file deletion (KVSYDELF) ------------------------------------------------------------
void DeleteWorkFiles();

// ---- Dialog boxes (ZHUIDLG) -------------------------------------------------------------------
struct DialogStyle {
  int16_t colour = 0;  // colour table entry of the box
  int16_t align = 0;   // 1 = lines start at the left edge, else centred
  std::string helpId;  // help topic of F1; empty = no help
};
// A framed text ("|" between lines) with up to three buttons; the number of the button chosen.
int16_t DialogBox(std::string_view msg, const DialogStyle& style, int16_t& top, int16_t& bottom,
                  int16_t& left, int16_t& right, std::string_view button1, std::string_view button2,
                  std::string_view button3);
void MessageBox(std::string_view msg);

// ---- Expanded memory (ZHEMSHND) ---------------------------------------------------------------
// Releases the workstation's named handles of family B; the number released.
int16_t FreeEmsHandlesB();
