// The printer slots, the print device (open from the default printer slot, initialisation strings,
// network start and end commands, close) and the print line writer with its device-error questions.
#include "library/ZHPRSETP.h"

#include "library/ZHDBPRIN.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "platform/printer/printer.h"

namespace {

constexpr ErrorModule kModule{"ZHPRSETP"};

constexpr char kEsc = '\x1b';
constexpr int kIllegalFunctionCall = 5;
constexpr int kTracedTextLength = 40;

constexpr int16_t kSlotFields[kPrinterSlots] = {SysField::PrinterSlot1, SysField::PrinterSlot2,
                                                SysField::PrinterSlot3, SysField::PrinterSlot4,
                                                SysField::PrinterSlot5};
constexpr int kSlotWidth = 10;

// The one state that opening, writing and closing all share. SetPrinter and CloseDevice change it,
// and WriteDevice and ReopenAsNul can change its channel too, so read it again after a write
// instead of keeping a copy.
PrintDeviceState& Device() {
  static PrintDeviceState state;
  return state;
}

bool PrintTracing() {
  return TraceLevel() >= 2300 && TraceLevel() <= 2399;
}

// Decided by the name in use, so it turns false once a cancel has renamed the device to NUL.
bool IsSerialDevice() {
  return UpperCase(Device().deviceName).rfind("COM", 0) == 0;
}

std::string RTrimBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// ---- Opening and closing
// --------------------------------------------------------------------------
int OpenDevice(const std::string& name, ErrorTrap& trap) {
  PrintDeviceState& d = Device();
  d.deviceName = name;
  int channel = 0;
  int err = prn::Open(name, channel);
  d.fileNumber = static_cast<int16_t>(channel);
  // A time-out while opening a serial port is no failure here and does not reach the trap. The
  // lines that follow meet it in WriteWithRetries, where the user can stop with Esc.
  if (err == dos::kDeviceTimeout && prn::IsSerial(prn::PortOfName(name))) return 0;
  return trap.Trap(err);
}

// Runs a network print command as the DOS shell would.
int RunPrintCommand(const std::string& command, ErrorTrap& trap) {
  int exitCode = 0;
  return trap.Trap(exec::RunAndWait(command, exitCode));
}

// The order matters: the channel is closed first, so the end command finds the output complete.
// The end command also runs when no channel is open, for example after a failed open.
void CloseDevice(ErrorTrap& trap) {
  PrintDeviceState& d = Device();
  if (d.fileNumber != 0) trap.Trap(prn::Close(d.fileNumber));
  if (!d.endCommand.empty()) {
    // Copied and cleared before it runs, so a second close does not run it again.
    std::string command = d.endCommand;
    d.endCommand.clear();
    RunPrintCommand(command, trap);
  }
  // An empty name also keeps WriteDevice from opening the closed device again on a later line.
  d.deviceName.clear();
  d.fileNumber = 0;
  std::string state = GetSysCtl(SysField::PrinterState);
  // Keeps the first eight characters, blank-padded, and puts "0" in the ninth: "AB" becomes "AB",
  // six blanks and "0". Whatever stood after the eighth is dropped.
  state.resize(8, ' ');
  SetSysCtl(SysField::PrinterState, state + "0", "");
}

// The start and end commands of network printer `letter` (0 = A). A queue text that is no safe
// command value is refused with a message: 5 and no command.
int NetworkCommands(int letter, std::string& start, std::string& end, ErrorTrap& trap) {
  std::string configured;
  if (ReadNetworkPrintCommands(letter, start, end) == 0) {
    configured = start;
  } else {
    // A failed read may leave part of a result behind, so both are emptied before the control
    // fields are used.
    start.clear();
    end.clear();
    configured = RTrimAll(GetSysCtl(SysField::NetworkPrintCommand));
    if (!configured.empty() && letter >= 0 && letter < kNetworkPrinters) {
      std::string queue =
          RTrimAll(GetSysCtl(static_cast<int16_t>(SysField::NetworkQueueA + letter)));
      if (!SafeCommandValue(queue, true)) {
        MessageBox("Network Print Queue Not Valid -- " + queue);
        return trap.Trap(kIllegalFunctionCall);
      }
      // With field 41 "CAPTURE" and queue text "LASER" the start command is "CAPTURE LASER", and
      // the end command below becomes "ENDCAP>NUL".
      start = configured + " " + queue;
    }
  }
  start = RTrimAll(start);
  end = RTrimAll(end);
  // Only a missing end command is derived. "SPOOL" is looked for first, so a command holding both
  // words ends with "ENDSPOOL>NUL".
  if (end.empty()) {
    std::string upper = UpperCase(configured);
    if (upper.find("SPOOL") != std::string::npos)
      end = "ENDSPOOL>NUL";
    else if (upper.find("CAPTURE") != std::string::npos)
      end = "ENDCAP>NUL";
  }
  return 0;
}

// A network slot without a device name: runs the start command, or (without one) prints to the
// disk print file, which an NPRINT end command then names.
int OpenNetworkPrinter(std::string_view slot, std::string& deviceName, ErrorTrap& trap) {
  PrintDeviceState& d = Device();
  std::string start, end;
  // "A" or "a" gives 0, "B" gives 1. Other characters can give a number outside the printers,
  // which NetworkCommands checks before it reads a queue field.
  int letter = UpperCase(std::string(1, SlotPortNumber(slot)))[0] - 'A';
  if (int err = NetworkCommands(letter, start, end, trap)) return err;
  if (!start.empty()) {
    // Stored before the start command runs, so the next close runs the end command even when the
    // start failed.
    d.endCommand = end;
    return RunPrintCommand(start, trap);
  }
  deviceName = DiskPrintFileName(d.printerType);
  if (UpperCase(end).rfind("NPRINT", 0) == 0) {
    if (!SafeCommandValue(deviceName, false)) {
      MessageBox("Print File Name Not Valid -- " + deviceName);
      deviceName.clear();
      return trap.Trap(dos::kBadFileName);
    }
    // The file name goes between the verb and its options: "NPRINT /X" becomes "NPRINT ", the file
    // name and " /X". A blank in the name would split it into two arguments, which is why blanks
    // are refused above.
    end = "NPRINT " + deviceName + end.substr(6);
  }
  d.endCommand = end;
  return 0;
}

// ---- The initialisation
// --------------------------------------------------------------------------
int SendInitialisation(std::string_view quality, int16_t pitch, int16_t linesPerInch) {
  const PrintDeviceState& d = Device();
  bool bold = UpperCase(quality) == "B";
  std::string name, control;
  // Bold draft has no control string of its own: the draft string is fetched, and types 11 and 12
  // get a further sequence at the end. That sequence must stay last, since it builds on the draft
  // setting.
  std::string_view fetched = bold ? std::string_view("D") : quality;
  int status = GetPrinterControl(d.printerType, pitch, linesPerInch, fetched, name, control, 1);
  if (status == 0) status = PrintLine(control, kPrintExact);
  if (status == 0) status = PrintLine("\r", kPrintExact);
  if (status == 0 && d.printerType == 12 && pitch == 15)
    status = PrintLine(std::string(1, kEsc) + "m660,0,0,3,510", kPrintExact);
  if (status == 0 && bold && d.printerType == 11)
    status = PrintLine(std::string(1, kEsc) + "&l1e0l66f6D" + kEsc + "&a0R", kPrintLine);
  if (status == 0 && bold && d.printerType == 12)
    status = PrintLine(std::string(1, kEsc) + "m660,0,0,0,510", kPrintLine);
  return status;
}

// ---- Writing ------------------------------------------------------------------------------------
// One write to the device; a device whose open failed is opened again first.
int WriteDevice(std::string_view bytes) {
  PrintDeviceState& d = Device();
  if (d.fileNumber == 0 && !d.deviceName.empty()) {
    int channel = 0;
    if (int err = prn::Open(d.deviceName, channel)) return err;
    d.fileNumber = static_cast<int16_t>(channel);
  }
  return prn::Write(d.fileNumber, bytes);
}

// After a cancel everything further goes to NUL.
void ReopenAsNul() {
  PrintDeviceState& d = Device();
  if (d.fileNumber != 0) prn::Close(d.fileNumber);
  int channel = 0;
  d.deviceName = "NUL";
  prn::Open(d.deviceName, channel);
  d.fileNumber = static_cast<int16_t>(channel);
}

bool EscWaiting() {
  con::Key key;
  // Only an Esc is taken from the keyboard buffer. Another key stays there for whoever reads next,
  // and an Esc behind it is not noticed yet.
  if (!con::PeekKey(key) || key.ch != static_cast<uint8_t>(kEsc)) return false;
  con::TryReadKey(key);
  return true;
}

// "Continue Printing?" after Esc: false (and the device on NUL) when the user stops.
bool UserContinues() {
  if (AskQuestion("Continue Printing?", "YN", "Y") == "Y") return true;
  ReopenAsNul();
  return false;
}

// The question of a device error, or "" when the error is not one that is asked about.
std::string DeviceErrorQuestion(int err) {
  std::string number = NumTextBare(err);
  switch (err) {
    case dos::kDeviceTimeout:
      return "Device time-out (" + number + ") -- lost connection.  Continue?";
    case dos::kDeviceFault:
      return "Device fault (" + number + ") -- lost connection.  Continue?";
    case dos::kOutOfPaper:
      return "Printer out of paper or not on-line (" + number + ").  Continue?";
    case dos::kDeviceUnavailable:
      return "Device Unavailable (" + number + ").  Continue?";
    case dos::kDiskNotReady:
      return "Print Spooler Stopped -- Please Check the Printer. (" + number + ").  Continue?";
    default:
      return {};
  }
}

// Writes one piece until it is out or the user gives up: 0, -1 or the error after its report.
int WriteWithRetries(std::string_view bytes, bool serial, ErrorTrap& trap) {
  for (int timeouts = 1;; ++timeouts) {
    int err = trap.Trap(WriteDevice(bytes));
    if (err == 0) return 0;
    // Serial time-outs are retried without a question and without a limit; Esc is the user's way
    // out of the loop.
    if (err == dos::kDeviceTimeout && serial) {
      if (PrintTracing()) ShowStatus("timeOut" + NumText(timeouts));
      if (EscWaiting() && !UserContinues()) return kPrintCancelled;
      continue;
    }
    std::string question = DeviceErrorQuestion(err);
    if (!question.empty()) {
      if (AskQuestion(question, "YN", "Y") == "Y") continue;
      ReopenAsNul();
      return kPrintCancelled;
    }
    // Unlike the other cancels this one leaves the device open under its name, so the next line
    // tries the disk again.
    if (err == dos::kDiskFull) {
      MessageBox("Disk Full -- " + Device().deviceName);
      return kPrintCancelled;
    }
    FatalError(err == dos::kDeviceIOError ? "Fatal Device I/O Error" : "Error printing",
               static_cast<int16_t>(err), "PrintLine%");
    return err;
  }
}

}  // namespace

std::string PrinterSlotPart(std::string_view slot, size_t position, size_t length) {
  // The result has the full length even for a short or empty slot, so callers may take [0]
  // unchecked. For "HP11P1 *11", position 3 and length 2 give "11".
  std::string part(length, ' ');
  for (size_t i = 0; i < length && position - 1 + i < slot.size(); ++i)
    part[i] = slot[position - 1 + i];
  return part;
}

int16_t PrinterSlotField(int slot) {
  return slot >= 1 && slot <= kPrinterSlots ? kSlotFields[slot - 1] : 0;
}

std::string PrinterSlot(int slot) {
  std::string text = GetSysCtl(PrinterSlotField(slot));
  // The fixed width lets DefaultPrinterSlot and SavePrinterChoice index the mark position even
  // when the field is short or empty.
  text.resize(kSlotWidth, ' ');
  return text;
}

int DefaultPrinterSlot() {
  int found = 0;
  // Runs to the end on purpose: with marks on slots 2 and 4 the result is 4.
  for (int slot = 1; slot <= kPrinterSlots; ++slot)
    if (PrinterSlot(slot)[kSlotDefaultMarkPosition - 1] == kSlotDefaultMark) found = slot;
  return found;
}

int16_t SlotPrinterType(std::string_view slot) {
  return static_cast<int16_t>(StrToLong(PrinterSlotPart(slot, 3, 2)));
}
char SlotPortKind(std::string_view slot) {
  return PrinterSlotPart(slot, 5, 1)[0];
}
char SlotPortNumber(std::string_view slot) {
  return PrinterSlotPart(slot, 6, 1)[0];
}
std::string SlotPortCode(std::string_view slot) {
  return PrinterSlotPart(slot, 9, 2);
}

const PrintDeviceState& PrintDevice() {
  return Device();
}

std::string DiskPrintFileName(int16_t printerType) {
  return DirSet72() + "WKOUTP" + dos::GetEnv("WSID") + ".P" + NumTextBare(printerType);
}

std::string SlotDeviceName(std::string_view slot, int16_t printerType) {
  std::string code = SlotPortCode(slot);
  if (code == "11") return "LPT2:BIN";
  if (code == "13") return "COM1:9600,N,8,1";
  if (code == "14") return "COM2:9600,N,8,1";
  if (code == "15") return DiskPrintFileName(printerType);
  return "LPT1:BIN";
}

bool SafeCommandValue(std::string_view value, bool allowBlanks) {
  for (char c : value) {
    // Plain char may be signed; without the cast bytes above 127 would be negative and be refused
    // as control characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '<' || c == '>' || c == '|' || c == '%' || c == '"')
      return false;
    if (c == ' ' && !allowBlanks) return false;
  }
  return true;
}

// An open device is kept when no name or the same name is passed, and only the initialisation is
// sent again. A different name closes it first, end command included.
int16_t SetPrinter(std::string_view quality, int16_t pitch, int16_t linesPerInch,
                   std::string& deviceName, int16_t option) {
  ErrorTrap trap(kModule, "(SetPrinter)");
  PrintDeviceState& d = Device();
  if (option == kPrinterClose) {
    CloseDevice(trap);
    return static_cast<int16_t>(trap.error());
  }
  d.pitch = pitch;
  d.linesPerInch = linesPerInch;
  int status = 0;
  if (option != kPrinterInitOnly) {
    std::string name = RTrimAll(deviceName);
    if (!name.empty() && d.fileNumber != 0 && name != d.deviceName) CloseDevice(trap);
    int slotNumber = DefaultPrinterSlot();
    // Without a default slot the blanks match no port code, so the device becomes LPT1:BIN.
    std::string slot = slotNumber ? PrinterSlot(slotNumber) : std::string(10, ' ');
    // Must be set before the open, because the disk print file's name ends with the type.
    d.printerType = SlotPrinterType(slot);
    // Noted before OpenNetworkPrinter may fill in the disk print file, so SYSOPEN replaces that
    // name too but not one the caller passed.
    bool fromSlot = name.empty();
    if (SlotPortKind(slot) == 'N' && name.empty() && d.fileNumber == 0)
      status = OpenNetworkPrinter(slot, name, trap);
    if (status == 0 && d.fileNumber == 0) {
      std::string device = name.empty() ? SlotDeviceName(slot, d.printerType) : name;
      std::string override = dos::GetEnv("SYSOPEN");
      if (fromSlot && !override.empty()) device = override;
      if (PrintTracing()) ShowStatus("ZHPRSETP(SetPrinter):" + device);
      status = OpenDevice(device, trap);
    }
  }
  // Types from 32 up get no initialisation. With kPrinterInitOnly the type is the one left by the
  // last open.
  if (option != kPrinterOpenOnly && status == 0 && d.printerType < 32)
    status = SendInitialisation(quality, pitch, linesPerInch);
  if (d.fileNumber != 0) deviceName = d.deviceName;
  if (PrintTracing())
    ShowStatus("SetPrinter:(" + NumText(status) + ")" + std::string(quality) + NumText(pitch) +
               NumText(linesPerInch) + d.deviceName + "  Opt:" + NumText(option));
  return static_cast<int16_t>(status);
}

int16_t PrintLine(std::string_view text, int16_t mode) {
  ErrorTrap trap(kModule, "/PrintLine%");
  PrintDeviceState& d = Device();
  ++d.lineCount;
  if (PrintTracing())
    ShowStatus("Line:" + NumText(d.lineCount) + ":" +
               std::string(text.substr(0, kTracedTextLength)) + "|");
  std::string output;
  if (mode == kPrintLine)
    output = RTrimBlanks(text) + "\r\n";
  else if (mode == kPrintCarriageReturn)
    output = RTrimBlanks(text) + "\r";
  else
    output = std::string(text);
  int status = 0;
  if (IsSerialDevice()) {
    for (size_t i = 0; i < output.size() && status == 0; ++i) {
      if (PrintTracing())
        ShowStatus("Line:" + NumText(d.lineCount) + "/" + NumText(static_cast<long>(i + 1)));
      status = WriteWithRetries(std::string_view(output).substr(i, 1), true, trap);
    }
  } else if (!output.empty()) {
    status = WriteWithRetries(output, false, trap);
  }
  if (status == 0 && EscWaiting() && !UserContinues()) status = kPrintCancelled;
  return static_cast<int16_t>(status);
}
