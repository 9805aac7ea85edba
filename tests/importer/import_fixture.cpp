// Shared set-up of the import engine tests: entity, options, format, client file, the run.
#include "tests/importer/import_fixture.h"

namespace tbimport {
namespace {

constexpr std::size_t kMapRecord = 51;

const char kMapDescription[] =
    "record 51\nkey 1 4 autoincrement\nkey 5 17 string duplicates modifiable\n";

}  // namespace

// ---- Record-manager files through btutil -------------------------------------------------------

void Btutil(tbtest::DosTree& tree, const std::vector<std::string>& args) {
  std::string failed = RunBtutil(tree, args);
  ASSERT_TRUE(failed.empty()) << failed;
}

void CreateFile(tbtest::DosTree& tree, const std::string& dosPath, const std::string& description,
                const std::vector<std::string>& records) {
  std::string failed = MakeRecordFile(tree, dosPath, description, records);
  ASSERT_TRUE(failed.empty()) << failed;
}

// ---- The fixture ------------------------------------------------------------------------------

void ImportTest::SetUp() {
  InstallImportWorkstation(tree);
}

void ImportTest::RestoreShippedTables() {
  tbimport::RestoreShippedTables(tree);
}

void ImportTest::CreateEntity(const Entity& entity) {
  std::string failed = MakeEntityMaster(tree, entity);
  ASSERT_TRUE(failed.empty()) << failed;
}

void ImportTest::WriteOptions(const Options& options) {
  std::string failed = WriteOptionsFile(options);
  EXPECT_TRUE(failed.empty()) << failed;
}

void ImportTest::WriteFormat(char kind, char dataType, const std::vector<SlotPositions>& slots) {
  std::string failed = WriteFormatFile(kind, dataType, slots);
  EXPECT_TRUE(failed.empty()) << failed;
}

void ImportTest::WriteClient(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  tree.writeFile(kClientFile, text);
}

void ImportTest::CreateMap(const std::vector<std::vector<std::string>>& entries) {
  std::vector<std::string> records = {HeaderRecord(kMapRecord)};
  for (const auto& e : entries) {
    std::string r(kMapRecord, ' ');
    r.replace(0, 4, std::string(4, '\0'));
    Put(r, 4, KeyOf("KF", e[0]), 17);
    Put(r, 21, e[1], 5);
    Put(r, 26, e.size() > 2 ? e[2] : "", 3);
    records.push_back(r);
  }
  CreateFile(tree, kMapFile, kMapDescription, records);
}

tbtest::RunResult ImportTest::Import(const std::string& keys) {
  tree.setKeys(keys);
  return tree.run("importer", {}, "C:\\TB");
}

std::vector<std::string> ImportTest::Records(const std::string& dosPath) {
  std::vector<std::string> records;
  std::string failed = SavedRecords(tree, dosPath, records);
  EXPECT_TRUE(failed.empty()) << failed;
  return records;
}

std::vector<std::string> ImportTest::EntityRecords(const std::string& keyPrefix) {
  std::vector<std::string> found;
  for (const std::string& r : Records(kEntityFile))
    if (r.size() >= 21 && r.compare(4, keyPrefix.size(), keyPrefix) == 0) found.push_back(r);
  return found;
}

std::string ImportTest::EntityRecord(const std::string& keyPrefix) {
  std::vector<std::string> found = EntityRecords(keyPrefix);
  return found.empty() ? "" : found.front();
}

Account ImportTest::AccountOf(const std::string& number, int decimals) {
  return ReadAccount(EntityRecord(KeyOf("BA", number)), decimals);
}

std::string ImportTest::MiscRecord() {
  return EntityRecord("MP");
}

std::string ImportTest::Listing() {
  return tree.readFile(kListingFile);
}

std::vector<std::string> ImportTest::ListingLines() {
  std::vector<std::string> lines;
  std::string text = Listing();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

bool ImportTest::ListingHas(const std::string& text) {
  return Listing().find(text) != std::string::npos;
}

}  // namespace tbimport
