// The system control record: field access, loading and writing the control file, and the
// failure screen that ends a program whose control file cannot be read or written.
#include <vector>

#include "library/ChainCommon.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

// The steps of the file operations, reported as the line of a failure.
enum SysCtlStep : int {
  kStepSearch = 10,
  kStepFreeFile = 20,
  kStepOpenRead = 30,
  kStepRead = 40,
  kStepCloseRead = 50,
  kStepOpenWrite = 60,
  kStepWrite = 70,
  kStepCloseWrite = 80,
};

// The exit code of a program ended by the failure screen: the program did not do its work.
constexpr int kFailureExitCode = 1;

SysCtlRecord& Record() {
  return Common().sysCtl;
}

bool FieldInRange(int field) {
  return field >= 1 && field <= kSysCtlFields;
}

size_t FieldOffset(int field) {
  return static_cast<size_t>(field - 1) * kSysCtlFieldWidth;
}

// Ends the program through the failure screen when a file operation failed.
void CheckStep(int error, int step) {
  if (error != 0) SysCtlFailure(error, step);
}

// The file number of the next open, kept in the loaded flag as the original programs did.
int16_t TakeFileNumber() {
  int number = dos::FreeFile();
  CheckStep(number == 0 ? dos::kTooManyFiles : 0, kStepFreeFile);
  return static_cast<int16_t>(number);
}

// "??ylsc" + WSID in the current directory: the first match in directory order, or empty.
std::string FindControlFile() {
  std::vector<dos::DirEntry> found;
  int error = dos::FindFiles("??ylsc" + dos::GetEnv("WSID"), 0, found);
  if (error == dos::kFileNotFound) return "";
  CheckStep(error, kStepSearch);
  return found.empty() ? "" : found.front().name;
}

// Opens the control file on a free file number (kept in the loaded flag), reads or writes the
// whole record from byte 1 and closes the file.
void TransferControlFile(SysCtlRecord& rec, bool write) {
  int16_t number = TakeFileNumber();
  rec.loadedFlag = number;
  dos::Access access = write ? dos::Access::kWrite : dos::Access::kRead;
  CheckStep(dos::Open(number, rec.fileName, dos::kModeBinary, access, dos::Share::kDenyNone),
            write ? kStepOpenWrite : kStepOpenRead);
  if (write) {
    CheckStep(dos::PutBytes(number, 1, rec.record.data(), rec.record.size()), kStepWrite);
  } else {
    CheckStep(dos::GetBytes(number, 1, rec.record.data(), rec.record.size()), kStepRead);
  }
  CheckStep(dos::Close(number), write ? kStepCloseWrite : kStepCloseRead);
}

bool IsWriteMode(std::string_view mode) {
  return mode == "W" || mode == "w";
}

}  // namespace

std::string SysCtlFieldText(std::string_view record, int field) {
  if (!FieldInRange(field) || record.size() < static_cast<size_t>(kSysCtlRecordLength)) {
    return std::string(kSysCtlFieldWidth, ' ');
  }
  return std::string(record.substr(FieldOffset(field), kSysCtlFieldWidth));
}

void StoreSysCtlField(std::string& record, int field, std::string_view value) {
  if (!FieldInRange(field) || record.size() != static_cast<size_t>(kSysCtlRecordLength)) return;
  std::string text(value.substr(0, kSysCtlFieldWidth));
  text.resize(kSysCtlFieldWidth, ' ');
  record.replace(FieldOffset(field), kSysCtlFieldWidth, text);
}

void LoadSysCtl() {
  SysCtlRecord& rec = Record();
  if (rec.loadedFlag != 0) return;
  rec.record.assign(kSysCtlRecordLength, '\0');
  rec.fileName = FindControlFile();
  if (rec.fileName.empty()) return;
  TransferControlFile(rec, false);
}

std::string GetSysCtl(int16_t field) {
  if (Record().loadedFlag == 0) LoadSysCtl();
  std::string text = SysCtlFieldText(Record().record, field);
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

void SetSysCtl(int16_t field, std::string_view value, std::string_view mode) {
  SysCtlRecord& rec = Record();
  if (rec.loadedFlag == 0) LoadSysCtl();
  StoreSysCtlField(rec.record, field, value);
  if (IsWriteMode(mode) && rec.loadedFlag != 0) TransferControlFile(rec, true);
}

int32_t SysCtlNumber(int16_t field) {
  return StrToLong(GetSysCtl(field));
}

void ForgetSysCtl() {
  Record().loadedFlag = 0;
}

void SysCtlFailure(int errorNumber, int line) {
  const SysCtlRecord& rec = Record();
  con::Beep();
  con::Beep();
  con::SetCursorPosition(con::ActivePage(), 0, 0);
  std::string numbers =
      "ERROR PROCESSING SYSTEM CONTROL " + rec.fileName + "/" + PrintedNumber(rec.loadedFlag);
  PadToPrintZone(numbers);
  numbers += PrintedNumber(errorNumber);
  PadToPrintZone(numbers);
  numbers += PrintedNumber(line);
  con::Print("PROGRAM EXCEPTION OCCURED IN ZHSYSCIO\n");
  con::Print(numbers + "\n");
  con::Print("Press any Key to Exit\n");
  con::ReadKey();
  dos::Terminate(kFailureExitCode);
}
