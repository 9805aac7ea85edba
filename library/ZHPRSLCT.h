// Printer selection: the list lines of the five printer slots (whose format and readers are in
// library/ZHPRSETP.h), the "Select Printer" list with its Ctrl+F8 font download, and the saving
// of the choice with the printer set-up code.
//
// Printer set-up code (field 15): characters 1-2 and 4-5 from the chosen slot's printer type
// ("01"/"P0" type 11, "13"/"FO" type 27, "00"/"P0" any other); character 3 is kept ("D" =
// printing goes to a disk file, set elsewhere).
//
// SelectPrinter shows a selection list (library/ZHUISELC.h): a program that calls it links a
// code-list back end and list hooks (tb_nolisthooks when it has none). Printing and the file
// viewer alone need neither.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/ZHPRSETP.h"

inline constexpr int16_t kCodeCtrlF8Fonts = 101;
// The hook tag of the "Select Printer" list: a program's SelectBegin and SelectEnd leave it alone.
inline constexpr const char* kPrinterListHookTag = "ZHPRSLCT";

// ---- The list -----------------------------------------------------------------------------------
// The list line of slot 1-5: port label, port number, "-", the three description fields (each
// right-trimmed) joined, and the slot's code ("LPT 1-Office LaserHP", "COM 2-...", "NET A-...",
// "FILE -...").
std::string PrinterListLine(int slot);
// The five list lines and the default slot (1-5, the last one marked; 0 when none is).
void LoadPrinterList(std::array<std::string, kPrinterSlots>& lines, int16_t& defaultSlot);
// Marks slot choice (1-5) with "*" and the others with "0", derives field 15 from the slot's
// printer type, writes the slots (memory) and then field 15 with "W".
void SavePrinterChoice(int16_t choice);
// The printer set-up code for a printer type with the third character kept from `previous`.
std::string PrintSetupCodeFor(int16_t printerType, std::string_view previous);

// Shows the "Select Printer" list with the default slot preselected and saves the choice (the
// default when the list is cancelled); line receives the chosen slot's list line. Ctrl+F8 (not
// in products KV, XQ, JY and PX) saves the current slot and downloads the soft fonts to it.
// Returns 0 when a printer was chosen, -1 when the list was cancelled, the status of the font
// download after Ctrl+F8, or a code-list status.
int16_t SelectPrinterScreen(std::string& line);
int16_t SelectPrinter(std::string& line);
