// The print device and print lines: the one print device of a program (a parallel or serial
// port, a network printer reached through start and end commands, or a disk file), opened from
// the default printer slot with the printer's initialisation string, and the line writer with
// its device-error questions.
//
// Devices: port code "11" LPT2:BIN, "13" COM1:9600,N,8,1, "14" COM2:9600,N,8,1, "15" the disk
// print file DirSet72 + "WKOUTP" + WSID + ".P" + type, anything else LPT1:BIN; the environment
// variable SYSOPEN, when set, replaces a device chosen by the port code. Ports reach the host
// through platform/printer (TB_LPT1 ... TB_COM2).
//
// Network slots (port kind "N") without a device name run the printer's start command from the
// network print command file ZHYLNTSP at open and its end command at close (read by ZHDBPRIN);
// without that file the start command is field 41 + " " + the printer's queue text (field 42 +
// letter). Values spliced into a command (the queue text, the disk print file's name) must not
// hold what the command interpreter would read as redirection, piping or variable expansion;
// such a value is refused with a message ("Network Print Queue Not Valid -- " + queue, "Print
// File Name Not Valid -- " + name), nothing is run and no device is opened.
//
// Printer slots: five control fields (36, 40, 117, 121, 125) of 10 characters, positions 1-based:
//   1-2 code shown at the end of the list line    3-4 printer type 01-31
//   5   port kind: P parallel, S serial, N network, F file
//   6   port number: LPT number (P), COM number + 2 (S), network printer letter A, B ... (N)
//   7   not used    8 "*" default slot, "0" the others
//   9-10 port code: "11" LPT2, "13" COM1, "14" COM2, "15" disk file, anything else LPT1
// The three fields before each slot hold its description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kPrinterSlots = 5;
inline constexpr int kSlotDefaultMarkPosition = 8;
inline constexpr char kSlotDefaultMark = '*';

// ---- Printer slots
// ---------------------------------------------------------------------------------- The field of
// slot 1-5 and its 10 characters (blank-padded).
int16_t PrinterSlotField(int slot);
std::string PrinterSlot(int slot);
// The slot (1-5) marked "*": the last one when several are, 0 when none is.
int DefaultPrinterSlot();

// Parts of a slot's text: `length` characters from 1-based position (blanks beyond it).
std::string PrinterSlotPart(std::string_view slot, size_t position, size_t length);
int16_t SlotPrinterType(std::string_view slot);   // positions 3-4 as a number
char SlotPortKind(std::string_view slot);         // position 5
char SlotPortNumber(std::string_view slot);       // position 6
std::string SlotPortCode(std::string_view slot);  // positions 9-10

enum SetPrinterOption : int16_t {
  kPrinterOpen = 0,      // open and send the initialisation (any value but 1, 2, 3)
  kPrinterClose = 1,     // close the device, run the end command
  kPrinterOpenOnly = 2,  // open without the initialisation
  kPrinterInitOnly = 3,  // send the initialisation to the device already open
};

enum PrintLineMode : int16_t {
  kPrintLine = 0,            // right-trimmed text + CR LF
  kPrintExact = 1,           // the text exactly as passed (control strings), any other mode too
  kPrintCarriageReturn = 3,  // right-trimmed text + CR
};

inline constexpr int16_t kPrintCancelled = -1;

// Opens, initialises or closes the print device. quality "D" draft, "Q" quality, "B" bold draft;
// deviceName in: a device or file to use instead of the slot's (empty = the default slot's), out:
// the device in use. Returns 0 or a run-time error number (traced as "ZHPRSETP(SetPrinter)"), or
// -1 when the user cancelled while the initialisation was sent. After a refused network value
// (5 or 64, already reported) no device is named: PrintDevice().deviceName stays empty.
int16_t SetPrinter(std::string_view quality, int16_t pitch, int16_t linesPerInch,
                   std::string& deviceName, int16_t option);

// Writes text to the print device by mode. Device errors are asked about ("Device fault (25) --
// lost connection.  Continue?" and the like): "Y" retries, "N" cancels. A cancel, and "N" to
// "Continue Printing?" after Esc, closes the device and reopens it as NUL, so that further lines
// go nowhere, and returns -1; a full disk shows "Disk Full -- " + device and returns -1. When the
// device could not be opened, each line tries the open again. Returns 0, -1 or the error after
// the fatal-error screen.
int16_t PrintLine(std::string_view text, int16_t mode);

// The print device as it stands (for the program's own reports and for tests).
struct PrintDeviceState {
  int16_t fileNumber = 0;    // the open device's print channel; 0 = none
  std::string deviceName;    // the device in use (or the one whose open failed)
  int16_t printerType = 0;   // of the default slot
  int16_t pitch = 10;        // last asked for
  int16_t linesPerInch = 6;  // last asked for
  std::string endCommand;    // run at close
  int32_t lineCount = 0;     // PrintLine calls
};
const PrintDeviceState& PrintDevice();

// The device a slot's port code names (before SYSOPEN), for a slot text and printer type.
std::string SlotDeviceName(std::string_view slot, int16_t printerType);
// The disk print file of a printer type: DirSet72 + "WKOUTP" + WSID + ".P" + type.
std::string DiskPrintFileName(int16_t printerType);
// True when a value may be spliced into a command line: no "<", ">", "|", "%", quote or control
// character (and no blank when `allowBlanks` is false).
bool SafeCommandValue(std::string_view value, bool allowBlanks);
