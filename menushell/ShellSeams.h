// Stand-ins for the procedures of modules that are not built yet, declared with the interfaces
// those modules will have. Each stand-in is a weak definition in ShellSeams.cpp: the module that
// defines the procedure replaces it, and its stand-in is then deleted from ShellSeams.cpp (and
// its declaration here, when the module's own header takes over).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The modules that have replaced their stand-ins: dialogs, expanded memory, the menu bar and the
// process runner, work-file deletion, and the entities (selection, creation, deletion, abnormal
// end).
#include "entitydata/KVSYDELF.h"
#include "library/ZHEMSHND.h"
#include "library/ZHUIDLG.h"
#include "menushell/KVSYENTY.h"
#include "menushell/ZHMNDISP.h"
#include "menushell/ZHSYMENU.h"
#include "menushell/ZHSYPCTL.h"

// ---- Shell procedures (KVSYMENU's procedure hook) ---------------------------------------------
// Handles the processes the shell implements itself; dispatch 0 = handled, -1 = run the method.
int16_t ProcessOption(const ProcEntry& entry, int16_t& dispatch);
