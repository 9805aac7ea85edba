// The engine's reader of the system control file and its directory builders.
#include "importer/SysArray.h"

#include <vector>

#include "importer/FieldText.h"
#include "platform/dos/dos.h"

namespace {

// Reads one control line of ten-character fields and builds directory paths from them. The first
// SysEntry call has get_sys_array find and read the file for the array given to SetTheSysArray;
// later calls answer from memory. The path functions ask SysEntry anew each time, so a field
// shortened by CutSysEntry changes the paths built afterwards.
constexpr int kRecordLength = kSysFields * kSysFieldWidth;  // 3000
constexpr int kDriveField = 52;

SysArray* gSysArray = nullptr;

// The first line of the file (up to a line feed or 3000 characters); false when unreadable.
bool ReadFirstLine(const std::string& name, std::string& line) {
  int fileNo = dos::FreeFile();
  if (fileNo == 0 || dos::Open(fileNo, name, dos::kModeBinary, dos::Access::kRead) != 0)
    return false;
  std::string bytes(kRecordLength, '\0');
  std::size_t got = 0;
  int err = dos::GetBytes(fileNo, 1, bytes.data(), bytes.size(), &got);
  dos::Close(fileNo);
  if (err != 0) return false;
  bytes.resize(got);
  std::size_t feed = bytes.find('\n');
  // Binary reading leaves a carriage return before the line feed in the line.
  line = feed == std::string::npos ? bytes : bytes.substr(0, feed);
  return true;
}

}  // namespace

SysArray::SysArray() {
  recordLength = kRecordLength;
  readBuffer.assign(static_cast<std::size_t>(kRecordLength) + 1, '\0');
}

SysArray* TheSysArray() {
  return gSysArray;
}

void SetTheSysArray(SysArray* array) {
  gSysArray = array;
}

int get_sys_array(SysArray& array) {
  if (!array.controlFile.empty()) return array.status;
  std::string pattern = "??YLSC" + dos::GetEnv("WSID");
  // Stored before the search, so a failed try counts too: later calls return the same -1 without
  // looking again.
  array.controlFile = pattern;
  array.status = -1;
  std::vector<dos::DirEntry> found;
  if (dos::FindFiles(pattern, 0, found) != 0 || found.empty()) return array.status;
  // With WSID 01 and a match ABYLSC01, the two question marks become AB; only the first match is
  // used.
  array.controlFile.replace(0, 2, found[0].name.substr(0, 2));
  std::string line;
  if (!ReadFirstLine(array.controlFile, line)) return array.status;
  array.readBuffer.assign(line);
  array.readBuffer.resize(static_cast<std::size_t>(kRecordLength) + 1, '\0');
  // Field 52, for example, starts at offset 510.
  for (int n = 1; n <= kSysFields; ++n)
    GetRecordField(array, array.fields[n], kSysFieldWidth, (n - 1) * kSysFieldWidth,
                   &array.readBuffer, static_cast<int>(line.size()));
  return array.status = 0;
}

std::string SysEntry(int n) {
  if (!gSysArray || n < 1 || n > kSysFields) return "";
  if (gSysArray->controlFile.empty()) get_sys_array(*gSysArray);
  return gSysArray->fields[n];
}

void CutSysEntry(int n, int length) {
  if (!gSysArray || n < 1 || n > kSysFields) return;
  // Nothing is loaded here: before the file is read the field is empty and the cut has no effect.
  std::string& field = gSysArray->fields[n];
  if (static_cast<int>(field.size()) > length) field.resize(static_cast<std::size_t>(length));
}

namespace {

// drive + ":" + part2 + "\" on another drive than field 52, else drive + ":\" + part1 + part2.
std::string DirectoryOf(int driveField, int part1Field, int part2Field) {
  std::string drive = SysEntry(driveField);
  if (drive != SysEntry(kDriveField)) return drive + ":" + SysEntry(part2Field) + "\\";
  return drive + ":\\" + SysEntry(part1Field) + SysEntry(part2Field) + "\\";
}

}  // namespace

std::string EntityDirPath() {
  return DirectoryOf(55, 53, 54);
}

std::string WorkDirPath() {
  return DirectoryOf(61, 59, 60);
}

std::string FormatMapDirPath() {
  return SysEntry(kDriveField) + ":\\" + SysEntry(50) + SysEntry(54) + "\\";
}

std::string TableDirPath() {
  return SysEntry(kDriveField) + ":\\" + SysEntry(50) + SysEntry(51) + "\\";
}
