// The menu file and the menu bar of the shell: the record layout of the menu file, reading its
// records, loading the bar from it, the per-product item filter, and the menu process that lets
// the user choose an option and appends the option's processes to the process stack.
//
// The menu file <product>FSNM<level>.BTV (control fields 18 and 7), on the RAM drive or in the
// program directory, holds records of type "0": each is a menu item (or a title) whose chosen
// option appends its processes, and the definition of the process of that number with its
// command. Key 0 is bytes 0-4 (type and number). The bar is read from the first type "0" record
// in key order, then in the file's physical order, until a record of another type.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/RecordBytes.h"
#include "menushell/ZHSYPCTL.h"

// ---- The record ---------------------------------------------------------------------------------
// Fields of a menu record (RecordField: 0-based offset and width in bytes). Integers are 16-bit
// little-endian; texts are blank-padded.
using MenuRecordField = RecordField;

namespace MenuRec {
inline constexpr MenuRecordField Type{0, 1};    // "0" for options and processes
inline constexpr MenuRecordField Number{1, 4};  // four digits with leading zeros
inline constexpr MenuRecordField Length{5, 2};  // the whole record's length in bytes
inline constexpr MenuRecordField Menu{7, 2};    // bar title
inline constexpr MenuRecordField Item{9, 2};    // item in the pull-down; 0 the title
inline constexpr MenuRecordField State{11, 2};  // -1 .. 3; -2 or less: a process only
inline constexpr MenuRecordField Text{13, 30};
inline constexpr MenuRecordField HotPos{43, 2};   // cascaded title: parent menu x 256 + item
inline constexpr MenuRecordField SubMenu{45, 2};  // the cascaded menu the item opens
inline constexpr MenuRecordField Description{47, 60};
inline constexpr MenuRecordField ShortcutCode{107, 2};
inline constexpr MenuRecordField ShortcutLabel{109, 12};
inline constexpr MenuRecordField ShortcutKey{121, 2};  // one or two characters, blank-padded
inline constexpr std::size_t kFixedLength = 166;
// The variable part: fifteen process numbers, their flags and methods, then the command.
inline constexpr std::size_t kProcessesOffset = 166;
inline constexpr std::size_t kFlagsOffset = 196;
inline constexpr std::size_t kMethodsOffset = 211;
inline constexpr std::size_t kCommandOffset = 226;
inline constexpr int kProcesses = 15;
inline constexpr int16_t kProcessOnly = -2;  // states at or below it are not put on the bar
}  // namespace MenuRec

// A menu record: its bytes as read or written (the fixed part, or the whole record with its
// variable part), laid out by the fields of MenuRec above.
using MenuRecord = std::string;

// A record's processes: up to fifteen, the list ending at the first process 0.
using MenuProcessList = std::array<ProcEntry, MenuRec::kProcesses>;

// The one helper through which a menu record's bytes are read and written. Reads outside the
// buffer give 0 or blanks; writes grow the buffer to the fixed part when it is shorter.
int16_t MenuRecordWord(std::string_view record, MenuRecordField field);
void SetMenuRecordWord(MenuRecord& record, MenuRecordField field, int16_t value);
std::string MenuRecordText(std::string_view record, MenuRecordField field);  // as stored
void SetMenuRecordText(MenuRecord& record, MenuRecordField field, std::string_view value);
// The number of the record (field Number read as a number).
int16_t MenuRecordNumber(std::string_view record);
// The key of the record "0" + number: "0" + the number as four digits.
std::string MenuRecordKey(int16_t number);
// The variable part: unpacks the process list and the command (from offset 226; empty when the
// record is not longer) of a whole record, or packs them after its fixed part and sets its length.
void UnpackMenuProcesses(std::string_view record, MenuProcessList& processes, std::string& command);
void PackMenuProcesses(MenuRecord& record, const MenuProcessList& processes,
                       std::string_view command);

// ---- Record access ------------------------------------------------------------------------------
// close 0: opens the file (an empty name becomes the default name with its trailing blank and is
// written back) with open mode `mode` into slot; close other than 0 closes the file of slot.
int16_t OpenCloseMenuFile(int16_t close, int16_t& slot, std::string& name, int16_t mode);
// The default menu file name: RAM drive or program directory, field 18 + "FSNM" + field 7 +
// ".BTV" and one blank.
std::string DefaultMenuFileName();

inline constexpr int16_t kMenuReadRecord = 1;     // the fixed part only
inline constexpr int16_t kMenuReadProcesses = 2;  // also the processes and the command
// Reads a record by relation ("=", "<", ">", "<=", ">=", "-" previous, "+" next in physical order,
// or in key order for product VD) from the key in the first five characters of record (rebuilt
// as type digit + four-digit number), with lock 1 wait or 2 no wait. record receives the fixed
// part; mode 2 also the processes and the command. 0 or the record manager's status.
int16_t GetMenuRecord(int16_t slot, MenuRecord& record, MenuProcessList& processes,
                      std::string& command, int16_t mode, std::string_view relation, int16_t lock);

// The option or process `number` with its processes and command, opening the menu file first
// when it is not open (the open file is shared by the bar and the process runner).
int16_t ReadMenuOption(int16_t number, MenuRecord& record, MenuProcessList& processes,
                       std::string& command);
// Forgets the open menu file after the record manager was reset (ShutdownFiles), so that the
// next read opens it again.
void ForgetMenuFile();
int16_t MenuFileSlot();

// ---- The bar ------------------------------------------------------------------------------------
// Loads the bar from the menu file, lays it out and draws the screen: title bar, bar, background,
// context line and key labels. A read failure other than end of file is reported.
int16_t LoadMenu();
// Draws the shell's screen whole again (after another program or the exception screen drew over
// it): title bar, menu bar (once loaded in this run), background, context line and key labels.
void RedrawMenuScreen();
// The menu process: loads the bar once per run, runs it from the remembered position (fields 199
// and 200), keeps the choice in fields 198 to 201 and pushes the option's processes. 0, -1 when
// the user left the menu (Esc or option 2), or a status.
int16_t ProcessMenu();
// Adjusts a record before it is put on the bar (display type, list-picker and trace items, the
// paper item, and the items the installed product XQ does not offer). Its first call of the run
// sizes the bar: 18 titles of 15 items on row 2.
void MenuItemFilter(MenuRecord& record);
// The paper item's texts for wide and narrow paper (control field 108 "W" or "N").
inline constexpr char kPaperWideText[] = "Paper-Wide";
inline constexpr char kPaperWideDescription[] =
    "Use wide (Not 8.5 X 11) paper for printing reports";
inline constexpr char kPaperNarrowText[] = "Paper-Narrow";
inline constexpr char kPaperNarrowDescription[] =
    "Use narrow (standard 8.5 X 11) paper for printing reports";
// The fixed part of the record of option 313 (the paper item) as the filter saw it.
const MenuRecord& PaperItemRecord();
// Forgets that the bar was loaded and that the filter ran (for a fresh load).
void ResetMenuBar();
