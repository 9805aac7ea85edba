// The shell's own procedures: the product's procedure hook that the process runner asks before
// it runs an entry by its method, and the tax-data questions that decide whether the export of
// tax data (111) and the calculation of automatic entries (208) run.
//
// The hook carries out entity creation (101), selection (102) and deletion (1501), the menu
// again (4), the paper toggle (313), printer selection (314), the help options (701, 703, 704),
// the about box (706) and the list-picker toggle (1110); it lets 111, 208 and the new-entity
// process 201 run by their method only when they apply, and every other process always.
#pragma once

#include <cstdint>
#include <string>

#include "menushell/ZHSYPCTL.h"

// Dispatch values of the hook.
inline constexpr int16_t kProcHandled = 0;     // the hook carried the entry out
inline constexpr int16_t kProcRunMethod = -1;  // the runner runs the entry's method

// Handles the entry or lets its method run (dispatch). The status is 0, except for process 4,
// whose status is that of pushing the menu again.
int16_t ProcessOption(const ProcEntry& entry, int16_t& dispatch);

// The tax-data questions of the current entry: "Y" when the process is to run, "N" or empty
// text when not. For 208 after an import changed the tax data (flag "Z") the user is asked
// whether to export it (which marks the entity's tax data "Y") and then whether to calculate
// the automatic entries; for 111 flag "X" asks about the export and "Y" or "Q" runs it.
std::string CheckSpecProcess();
