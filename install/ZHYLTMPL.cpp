// The templates and batch files of the installation: template reading and patching, batch files
// from their templates, the batch files of each product and the restart marker.
#include "install/ZHYLTMPL.h"

#include <algorithm>
#include <cstdlib>

#include "install/ZHSETATR.h"
#include "install/ZHYLDOSV.h"
#include "install/ZHYLRCFG.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHYLTMPL"};

constexpr char kRestartMarker[] = "REBOOT.VOR";

// The fields the installer writes the destination drive into, and the ones it blanks.
constexpr int16_t kDestinationDriveFields[] = {
    SysField::TableDirDrive,   SysField::WorkDirDrive,     SysField::InstallerDrive64,
    SysField::DirSet65Drive,   SysField::InstallerDrive71, SysField::PrintDirDrive,
    SysField::SharedDataDrive, SysField::DirSet81Drive,    SysField::SystemDirDrive};
constexpr int16_t kBlankedFields[] = {SysField::EntityDataDrive, SysField::DirSet68Drive};

// The template's first 1504 bytes in a record buffer of the control file's length, so that
// its fields are read and written through the control record's field helper.
std::string BlankRecord() {
  return std::string(kSysCtlRecordLength, ' ');
}

std::string Field(const std::string& record, int16_t field) {
  return RTrimAll(SysCtlFieldText(record, field));
}

// Opens an existing template for byte access on a free file number.
int OpenTemplate(const std::string& name, dos::Access access, int& number) {
  uint8_t attributes = 0;
  if (int error = dos::GetAttributes(name, attributes)) return error;
  return OpenOnFreeNumber(name, dos::kModeBinary, access, number);
}

int ReadTemplate(const std::string& name, std::string& record) {
  ErrorTrap trap(kModule, "/ReadTemplate%");
  int number = 0;
  record = BlankRecord();
  if (trap.Trap(OpenTemplate(name, dos::Access::kRead, number))) return trap.error();
  trap.Trap(dos::GetBytes(number, 1, record.data(), kTemplateBytes));
  trap.Trap(dos::Close(number));
  return trap.error();
}

// Every byte of a file; 0 or the run-time error number.
int ReadWholeFile(std::string_view name, std::string& bytes) {
  ErrorTrap trap(kModule, "/ReadWholeFile%");
  int number = 0;
  if (trap.Trap(OpenOnFreeNumber(name, dos::kModeBinary, dos::Access::kRead, number)))
    return trap.error();
  long length = 0;
  if (!trap.Trap(dos::Length(number, length))) {
    bytes.assign(static_cast<size_t>(length), '\0');
    trap.Trap(dos::GetBytes(number, 1, bytes.data(), bytes.size()));
  }
  int closed = dos::Close(number);
  if (trap.error() == 0) trap.Trap(closed);
  return trap.error();
}

// Writes the file anew with bytes: written whole beside it and put in its place when closed, so
// that a full disk or an end at any moment leaves the old file as it was. 0 or the error number.
int RewriteWholeFile(std::string_view name, const std::string& bytes) {
  ErrorTrap trap(kModule, "/RewriteWholeFile%");
  int number = 0;
  if (trap.Trap(OpenOnFreeNumber(name, dos::kModeOutput, dos::Access::kDefault, number)))
    return trap.error();
  trap.Trap(dos::WriteText(number, bytes));
  int closed = dos::Close(number);
  if (trap.error() == 0) trap.Trap(closed);
  return trap.error();
}

// The template's bytes read, changed by change and written back as a whole.
template <typename Change>
int UpdateTemplate(const std::string& name, Change change) {
  std::string bytes;
  if (int error = ReadWholeFile(name, bytes)) return error;
  std::string record = BlankRecord();
  record.replace(0, std::min(bytes.size(), kTemplateBytes), bytes, 0, kTemplateBytes);
  change(record);
  bytes.resize(std::max(bytes.size(), kTemplateBytes), '\0');
  bytes.replace(0, kTemplateBytes, record, 0, kTemplateBytes);
  return RewriteWholeFile(name, bytes);
}

// VAL of a text: leading blanks skipped, then an optional sign, digits and one point.
double NumberValue(std::string_view text) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  size_t end = at;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
  bool point = false;
  for (; end < text.size(); ++end) {
    char c = text[end];
    if (c == '.' && !point)
      point = true;
    else if (c < '0' || c > '9')
      break;
  }
  return std::strtod(std::string(text.substr(at, end - at)).c_str(), nullptr);
}

// The copies of a product's first batch file: to the destination's root, read-only, and to the
// family directory. Their results are not examined.
void CopyToRootAndFamily(const std::string& name) {
  std::string batch = name + ".BAT", root = DestinationRoot() + batch;
  SetRAttrs(root, 0);
  CopyThroughBuffer(ProgramDirectory() + batch, root);
  SetRAttrs(root, 1);
  CopyThroughBuffer(ProgramDirectory() + batch, FamilyDirectory() + batch);
}

// One product's batch files: the first one into the program directory, the second (when there
// is one) into its directory whatever became of the first, then the further copies of the first.
void InstallBatchFiles(const std::string& first, const std::string& second,
                       const std::string& secondDirectory, bool furtherCopies) {
  std::string source = SourceRoot();
  int16_t status = InstallBatchFile(first, source, ProgramDirectory());
  if (!second.empty()) InstallBatchFile(second, source, secondDirectory);
  if (status == 0 && furtherCopies) CopyToRootAndFamily(first);
}

}  // namespace

std::string FamilyFlagFor(std::string_view productCode) {
  for (const char* code : {"JV", "QJ", "GX", "JY", "LZ"})
    if (productCode == code) return "YK";
  return productCode == "CZ" ? "CZ" : "";
}

void ReadNetworkControl() {
  InstallContext& c = Install();
  std::string record;
  if (int error = ReadTemplate(SourceRoot() + c.productCode + "YLSCNW", record))
    InstallErrorScreen(error, kLineNetworkTemplate);
  c.templatePrefix = Field(record, SysField::ProductCode);
  c.familyFlag = FamilyFlagFor(c.templatePrefix);
  c.taxYear = Field(record, SysField::TaxYear);
  c.familyDirectory = Field(record, SysField::TableDirPart1);
  std::string part2 = Field(record, SysField::TableDirPart2);
  size_t from = c.templatePrefix == "VD" ? 0 : 1;
  c.programSubdirectory = from < part2.size() ? part2.substr(from, 6) : std::string();
}

void WriteSystemControl() {
  const InstallContext& c = Install();
  std::string drive = c.destinationDrive;
  int error = UpdateTemplate(ProgramDirectory() + c.templatePrefix + "YLSCTL", [&](std::string& r) {
    for (int16_t field : kDestinationDriveFields) StoreSysCtlField(r, field, drive);
    for (int16_t field : kBlankedFields) StoreSysCtlField(r, field, " ");
    StoreSysCtlField(r, SysField::PriorYearDrive, c.familyFlag.empty() ? " " : drive);
    StoreSysCtlField(r, SysField::NetworkInstall, c.networkAnswer == "Y" ? "100" : "000");
  });
  if (error != 0) InstallErrorScreen(error, kLineSystemTemplate);
}

int16_t InstallBatchFile(std::string_view name, std::string_view sourceDirectory,
                         std::string_view destinationDirectory) {
  std::string batch = std::string(destinationDirectory) + std::string(name) + ".BAT";
  std::string batchTemplate = std::string(sourceDirectory) + std::string(name) + ".BTP";
  double version = 0;
  int16_t status = ReadVersionLine(batch, version);
  if (status == 0)
    status = ReadVersionLine(batchTemplate, version);
  else if (status == dos::kFileNotFound)
    status = 0;  // no batch file yet
  if (status != 0) return status;
  int16_t stage = CopyThroughBuffer(batchTemplate, batch, kBatchCopyBuffer);
  status = DosErrorPending() ? DosLastError() : PatchDriveLetters(batch, destinationDirectory);
  if (status != 0)
    MessageBox("Error " + NumText(status) + NumText(stage) + " Installing Drive Letters in " +
               batch);
  return status;
}

int16_t PatchDriveLetters(std::string_view file, std::string_view destinationDirectory) {
  char letter = destinationDirectory.empty() ? ' ' : destinationDirectory[0];
  std::string bytes;
  int error = ReadWholeFile(file, bytes);
  if (error != 0) return static_cast<int16_t>(error);
  for (size_t at = bytes.find("&:"); at != std::string::npos; at = bytes.find("&:", at + 1))
    bytes[at] = letter;
  return static_cast<int16_t>(RewriteWholeFile(file, bytes));
}

int16_t ReadVersionLine(std::string_view file, double& version) {
  ErrorTrap trap(kModule, "/ReadVersionLine%");
  int number = 0;
  if (trap.Trap(OpenOnFreeNumber(file, dos::kModeInput, dos::Access::kDefault, number)))
    return static_cast<int16_t>(trap.error());
  std::string line;
  int result = 0;
  while ((result = dos::ReadLine(number, line)) == 0) {
    size_t at = UpperCase(line).find("VERSION");
    if (at == std::string::npos) continue;
    double value = NumberValue(std::string_view(line).substr(std::min(at + 8, line.size())));
    if (value != 0) {
      version = value;
      break;
    }
  }
  if (result != 0 && result != dos::kInputPastEnd) trap.Trap(result);
  dos::Close(number);
  return static_cast<int16_t>(trap.error());
}

void InstallProductBatchFiles() {
  const InstallContext& c = Install();
  const std::string& code = c.productCode;
  if (code == "ZH" || code == "KV" || code == "CZ")
    InstallBatchFiles("VORNA", "VO", FamilyDirectory(), true);
  else if (code == "GX")
    InstallBatchFiles("GX" + c.taxYear, "YK", ProgramDirectory(), true);
  else if (code == "JV" || code == "QJ")
    InstallBatchFiles(code + c.taxYear, "", "", false);
  else if (code == "JY")
    InstallBatchFiles("JY" + c.taxYear, "", "", true);
}

void WriteRestartMarker() {
  std::string marker = FamilyDirectory() + kRestartMarker;
  int error = 0;
  if (Install().configChangeFlag)
    error = WriteMarkerFile(marker);
  else if (dos::FileExists(marker))
    error = kModule.Trap(dos::DeleteFile(marker));
  if (error != 0) InstallErrorScreen(error, kLineRestartMarker);
}

int WriteMarkerFile(std::string_view name) {
  ErrorTrap trap(kModule, "/WriteMarkerFile%");
  int number = 0;
  if (trap.Trap(OpenOnFreeNumber(name, dos::kModeOutput, dos::Access::kDefault, number)))
    return trap.error();
  trap.Trap(dos::WriteLine(number, " "));
  int closed = dos::Close(number);
  if (trap.error() == 0) trap.Trap(closed);
  return trap.error();
}
