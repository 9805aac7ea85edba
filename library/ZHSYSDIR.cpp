// The directory builders: every directory of the suite made from system control fields, with
// the environment overrides WK, LZ, TMP, TEMP and VORNARAM.
#include <vector>

#include "library/ChainCommon.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "platform/dos/dos.h"

namespace {

// Joins drives and path parts from the system control record into directory texts that end in a
// backslash. A builder that reads fields first makes sure the record is loaded, then picks its
// drive and passes the parts to RootForm or DriveForm. WK and LZ take precedence over the drive
// fields, and WorkDir and TableDir also serve as fallbacks for TempDir, SystemDir and RamDirFile.
// No result is cached, so a changed field or variable shows at the next call.
constexpr size_t kLongestTempDir = 17;

bool Loaded() {
  return Common().sysCtl.loadedFlag != 0;
}

// The first character of an environment variable's value, or an empty text.
std::string EnvDrive(std::string_view name) {
  return dos::GetEnv(name).substr(0, 1);
}

// "\" for product VD, else an empty text.
std::string VdSeparator() {
  return GetSysCtl(SysField::ProductCode) == "VD" ? "\\" : "";
}

// Nothing but separator goes between the parts, so part2 must bring its own backslash when
// separator is empty: "C", "AB" and "\DATA" give "C:\AB\DATA\", but "DATA" would give
// "C:\ABDATA\".
std::string RootForm(std::string_view drive, std::string_view part1, std::string_view separator,
                     std::string_view part2) {
  return std::string(drive) + ":\\" + std::string(part1) + std::string(separator) +
         std::string(part2) + "\\";
}

// Root form on the reference drive, otherwise the drive's current directory + part 2.
std::string DriveForm(std::string_view drive, std::string_view reference, std::string_view part1,
                      std::string_view separator, std::string_view part2) {
  // The comparison is exact, so "c" and "C" count as different drives and lead to the relative
  // form.
  if (drive == reference) return RootForm(drive, part1, separator, part2);
  return std::string(drive) + ":" + std::string(separator) + std::string(part2) + "\\";
}

// The builders return an empty text without a control file; loading first makes the test mean
// "no control file" rather than "not read yet".
bool RecordAvailable() {
  if (!Loaded()) LoadSysCtl();
  return Loaded();
}

// A directory set always written from its root: drive field + ":\" + part 1 + part 2 + "\".
std::string RootSet(int16_t part1, int16_t part2, int16_t drive) {
  if (!RecordAvailable()) return "";
  return RootForm(GetSysCtl(drive), GetSysCtl(part1), "", GetSysCtl(part2));
}

// The value of TMP, else of TEMP, with leading blanks removed.
std::string TempSetting() {
  std::string value = LTrimAll(dos::GetEnv("TMP"));
  if (value.empty()) value = LTrimAll(dos::GetEnv("TEMP"));
  return value;
}

}  // namespace

std::string TableDir() {
  if (!RecordAvailable()) return "";
  return RootForm(GetSysCtl(SysField::TableDirDrive), GetSysCtl(SysField::TableDirPart1),
                  VdSeparator(), GetSysCtl(SysField::TableDirPart2));
}

std::string EntityDataDir() {
  if (!RecordAvailable()) return "";
  return DriveForm(GetSysCtl(SysField::EntityDataDrive), GetSysCtl(SysField::TableDirDrive),
                   GetSysCtl(SysField::EntityDataPart1), "", GetSysCtl(SysField::EntityDataPart2));
}

std::string WorkDir() {
  std::string drive;
  // The empty drive makes PathFromFields choose one from WK or the field; the choice it stores
  // back is dropped here.
  return PathFromFields(drive, SysField::WorkDirPart1);
}

std::string PathFromFields(std::string& drive, int16_t base) {
  // A drive given by the caller wins over WK, and WK wins over the field. WK is read before the
  // record is tested, so the caller's variable may be filled even when the result is empty.
  if (drive.empty()) drive = EnvDrive("WK");
  if (!RecordAvailable()) return "";
  if (drive.empty()) drive = GetSysCtl(static_cast<int16_t>(base + 2));
  return DriveForm(drive, GetSysCtl(SysField::TableDirDrive), GetSysCtl(base), VdSeparator(),
                   GetSysCtl(static_cast<int16_t>(base + 1)));
}

std::string DirSet72() {
  if (!RecordAvailable()) return "";
  std::string drive = EnvDrive("LZ");
  if (drive.empty()) drive = GetSysCtl(SysField::PrintDirDrive);
  return DriveForm(drive, GetSysCtl(SysField::TableDirDrive), GetSysCtl(SysField::PrintDirPart1),
                   "", GetSysCtl(SysField::PrintDirPart2));
}

std::string DirSet56() {
  if (!RecordAvailable()) return "";
  return DriveForm(GetSysCtl(SysField::PriorYearDrive), GetSysCtl(SysField::DirSet68Drive),
                   GetSysCtl(SysField::PriorYearPart1), "", GetSysCtl(SysField::PriorYearPart2));
}

int16_t SystemDirSet() {
  if (!RecordAvailable()) return 0;
  // Reads the stored field because GetSysCtl would return an empty text for a blank one; here
  // there are always 10 characters, so flag[0] exists.
  std::string flag = SysCtlFieldText(Common().sysCtl.record, SysField::SystemDirFlag);
  return flag[0] != ' ' ? -1 : 0;
}

std::string SystemDir() {
  if (!RecordAvailable()) return "";
  if (SystemDirSet()) {
    return RootSet(SysField::SystemDirPart1, SysField::SystemDirPart2, SysField::SystemDirDrive);
  }
  return TableDir();
}

std::string DirSet65() {
  return RootSet(SysField::DirSet65Part1, SysField::DirSet65Part2, SysField::DirSet65Drive);
}

std::string DirSet68() {
  return RootSet(SysField::DirSet68Part1, SysField::DirSet68Part2, SysField::DirSet68Drive);
}

std::string DirSet81() {
  return RootSet(SysField::DirSet81Part1, SysField::DirSet81Part2, SysField::DirSet81Drive);
}

std::string DirSet101() {
  return RootSet(SysField::DirSet101Part1, SysField::DirSet101Part2, SysField::DirSet101Drive);
}

std::string TempDir() {
  std::string value = TempSetting();
  // The limit applies before the backslash is added, so a value used from the environment ends
  // with at most 18 characters. A TMP that is too long leads straight to WorkDir, without a try of
  // TEMP.
  if (value.empty() || value.size() > kLongestTempDir) return WorkDir();
  if (value.back() != '\\') value += '\\';
  return value;
}

std::string SlashPath() {
  if (!RecordAvailable()) return "";
  std::string drive = GetSysCtl(SysField::EntityDataDrive);
  std::string part2 = GetSysCtl(SysField::EntityDataPart2);
  if (drive == GetSysCtl(SysField::TableDirDrive)) {
    return "/" + GetSysCtl(SysField::EntityDataPart1) + part2 + "/" + drive;
  }
  // Drops the first character of part 2, so "\DATA" on drive D gives "/DATA/D". The test for empty
  // is needed because substr(1) on an empty string throws.
  return "/" + part2.substr(part2.empty() ? 0 : 1) + "/" + drive;
}

std::string FirmName() {
  if (!RecordAvailable()) return "";
  std::string name;
  // Joins the fields at their full 10 characters, since blanks at a field's end may belong to the
  // name: "NORTH AND " followed by "SOUTH" would lose its blank through GetSysCtl. Only the end of
  // the whole name is trimmed.
  for (int16_t field = SysField::FirmName; field <= SysField::FirmNameLast; ++field) {
    name += SysCtlFieldText(Common().sysCtl.record, field);
  }
  return RTrimAll(name);
}

std::string RamDirFile(int16_t which, std::string_view name) {
  std::string ramDrive = EnvDrive("VORNARAM");
  if (!ramDrive.empty()) {
    std::vector<dos::DirEntry> found;
    // Any search error, not just a missing file, falls through to the normal directory. The result
    // carries the name from the directory entry, which can differ from the one asked for when that
    // holds wildcards.
    if (dos::FindFiles(ramDrive + ":\\" + std::string(name), 0, found) == 0 && !found.empty()) {
      return ramDrive + ":\\" + found.front().name;
    }
  }
  bool work = which == SysField::WorkDirPart1 || which == SysField::EntityDataPart1;
  return (work ? WorkDir() : TableDir()) + std::string(name);
}
