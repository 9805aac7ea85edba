// Printer and serial ports of the host layer: the DOS devices LPT1, LPT2, PRN, COM1, COM2 and NUL
// mapped to host targets, and the print channels through which the suite writes to a device or
// to a disk file.
//
// A port's target comes from the environment variable TB_<NAME> (TB_LPT1, TB_LPT2, TB_PRN,
// TB_COM1, TB_COM2), looked up when the port is first written:
//   a path       the output is appended to that host file;
//   "|command"   the command is run by /bin/sh with the output on its standard input (its own
//                output is discarded), for example "|lp -d office";
//   unset/empty  the output is appended to <NAME>.PRN in the temporary directory: the DOS
//                directory of TMP or TEMP when that names one, else the host's TMPDIR or /tmp.
// NUL takes everything and keeps nothing. Serial settings ("COM1:9600,N,8,1") are accepted and
// ignored, as is the ":BIN" of "LPT1:BIN".
//
// As a DOS device does, a port opens without looking at the printer: a target that cannot be
// opened, or a command that stops reading, is a device fault (run-time error 25) at the write,
// so the caller's device-error questions appear. A write after a fault opens the target again
// (a retry), and closing a port whose command failed reports the fault too.
//
// Every call returns 0 or a run-time error number; nothing throws or prompts.
#pragma once

#include <string>
#include <string_view>

namespace prn {

enum class Port { kNone, kLpt1, kLpt2, kPrn, kCom1, kCom2, kNul };

// The port a DOS device name names (either case): "LPT1", "LPT1:", "LPT1:BIN", "COM2:9600,N,8,1",
// "PRN", "NUL"; kNone for any other name (a disk file).
Port PortOfName(std::string_view name);
// "LPT1", "LPT2", "PRN", "COM1", "COM2", "NUL"; "" for kNone.
std::string PortName(Port port);
bool IsSerial(Port port);  // COM1 and COM2

// The target a port writes to now: "|command" or a host path ("" for NUL and kNone).
std::string PortTarget(Port port);

// ---- Print channels ----------------------------------------------------------------------------
inline constexpr int kMaxChannels = 4;

// Opens a channel (1 to kMaxChannels) for output to a DOS device name or a DOS file name. A port
// always opens (its target is opened at the first write); a disk file is created or emptied now,
// with the DOS services' errors (76 path not found, 70 write protected, 68 unmapped drive ...).
// 67 when every channel is in use.
int Open(std::string_view dosName, int& channel);
// Writes the bytes as they stand. Ports: 25 device fault when the target cannot be opened or its
// command no longer reads, 61 when the target's disk is full, 57 on a host I/O error. Disk files:
// the DOS services' errors. 52 for a channel that is not open.
int Write(int channel, std::string_view bytes);
// Closes a channel: a piped command gets the end of its input and is waited for; 25 when it
// failed (ended with a nonzero status or by a signal). 52 for a channel that is not open.
int Close(int channel);
bool IsOpen(int channel);
// The port of an open channel (kNone for a disk file or a channel that is not open).
Port ChannelPort(int channel);

}  // namespace prn
