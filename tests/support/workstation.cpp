// Test helper: installing the demo workstation's control file and programs on a drive tree.
#include "tests/support/workstation.h"

#include <filesystem>
#include <stdexcept>

namespace tbtest {
namespace {

// A record is 300 fields of 10 characters back to back, 3000 bytes, so field n starts at offset (n
// - 1) * 10: field 2 covers bytes 10 to 19.
constexpr int kFields = 300;
constexpr int kWidth = 10;

}  // namespace

std::string ControlFileTemplate() {
  std::string record = ReadHostFile(std::string(TB_SAMPLEDATA_DIR) + "/KVYLSC");
  if (record.size() != static_cast<size_t>(kFields * kWidth)) {
    throw std::runtime_error("the demo control file is not built (target sysctl_template)");
  }
  return record;
}

std::string ControlRecord(const ControlFields& overrides) {
  std::string record = ControlFileTemplate();
  for (const auto& [field, value] : overrides) {
    // Field 301 would start at offset 3000, the record's end, where replace appends instead of
    // failing, so the range is checked first.
    if (field < 1 || field > kFields) throw std::out_of_range("control field number");
    // Cutting and then padding to exactly 10 characters keeps the record's length, so the fields
    // behind stay at their offsets.
    std::string text = value.substr(0, kWidth);
    text.resize(kWidth, ' ');
    record.replace(static_cast<size_t>(field - 1) * kWidth, kWidth, text);
  }
  return record;
}

std::string InstallWorkstation(DosTree& tree, const ControlFields& overrides,
                               std::string_view wsid) {
  tree.makeDir("C:\\TB\\DATA");
  std::string path = "C:\\TB\\KVYLSC" + std::string(wsid);
  tree.writeFile(path, ControlRecord(overrides));
  // The product's menu file, as the build made it from sampledata/menu.
  std::string menuFile = std::string(TB_SAMPLEDATA_DIR) + "/KVFSNM1.BTV";
  if (!std::filesystem::exists(menuFile)) {
    throw std::runtime_error("the menu file is not built (target menu_file)");
  }
  // Without overwrite_existing, copy_file would throw when a workstation is installed twice on one
  // tree.
  std::filesystem::copy_file(menuFile, tree.hostPath("C:\\TB\\KVFSNM1.BTV"),
                             std::filesystem::copy_options::overwrite_existing);
  return path;
}

void InstallPrograms(DosTree& tree, const std::vector<std::string>& names) {
  tree.makeDir("C:\\TB");
  for (const auto& name : names) {
    std::filesystem::copy_file(BinPath(name), tree.hostPath("C:\\TB\\" + name + ".EXE"),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

std::string FieldText(std::string_view record, int field) {
  // The record must hold the whole field: field 5 needs at least 50 bytes, otherwise the result is
  // empty.
  if (field < 1 || field > kFields || record.size() < static_cast<size_t>(field * kWidth)) {
    return "";
  }
  return std::string(record.substr(static_cast<size_t>(field - 1) * kWidth, kWidth));
}

std::string Field(std::string_view record, int field) {
  std::string text = FieldText(record, field);
  // Leading blanks stay. A blank field and one that FieldText rejects both give an empty string,
  // so callers cannot tell them apart.
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

}  // namespace tbtest
