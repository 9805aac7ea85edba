// Shared set-up of the import engine tests: entity, options, format, client file, the run.
#include "tests/importer/import_fixture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/dos/dos.h"

namespace tbimport {
namespace {

// Builds the importer's input files on a drive tree, runs the program and reads its results back
// for the tests. Record builders lay out fixed-offset byte strings; MakeRecordFile passes them
// through a length-prefixed text file to btutil, and SavedRecords takes the opposite way. The free
// functions report failure as a returned text, which the fixture's methods turn into test
// failures. SetUp installs the workstation first; a test then writes its entity, options and
// client data, calls Import, and reads the entity or the listing.
constexpr std::size_t kEntityRecord = 116;
constexpr std::size_t kMapRecord = 51;

// Key positions count from 1, so the string key lies at offset 4 and is 17 bytes long. The
// builders below leave the four autoincrement bytes in front of it zero.
const char kKeyedDescription[] =
    "record 116\nkey 1 4 autoincrement\nkey 5 17 string duplicates modifiable\n";
const char kMapDescription[] =
    "record 51\nkey 1 4 autoincrement\nkey 5 17 string duplicates modifiable\n";

// The resize both pads and cuts, and as many bytes go in as come out, so a field inside the record
// never shifts its neighbours. The offset must not lie beyond the end of the record.
void Put(std::string& record, std::size_t offset, const std::string& text, std::size_t width) {
  std::string value = text;
  value.resize(width, ' ');
  record.replace(offset, width, value);
}

// With two kind letters 15 characters remain for the id, and a longer id is cut. The blanks matter
// for lookups too: see AccountOf.
std::string KeyOf(const std::string& kind, const std::string& id) {
  std::string key = kind + id;
  key.resize(17, ' ');
  return key;
}

// Bytes of 01 sort below blanks and letters, which puts this record first in key order and keeps
// it from matching a prefix such as "BA".
std::string HeaderRecord(std::size_t length) {
  std::string record(length, '\0');
  record.replace(4, 17, std::string(17, '\x01'));
  return record;
}

// The totals are taken from the entity as given and not added up from its accounts, so a test that
// wants them to agree must set both. Offset 35 is the in-use mark, blank here; after an aborted
// import the tests find "1" in it.
std::string MiscRecordOf(const Entity& e) {
  std::string r(kEntityRecord, '\0');
  Put(r, 4, KeyOf("MP", ""), 17);
  Put(r, 33, e.type, 2);
  Put(r, 35, " ", 1);
  Put(r, 36, e.dollarRounded ? "Y" : " ", 1);
  Put(r, 37, "01", 2);
  Put(r, 39, "DEM", 3);
  Put(r, 57, " ", 1);
  Put(r, 58, "", 6);
  // A dollar-rounded entity stores whole units: 12 is packed as 12, not as 1200. AccountRecord
  // must be given the same number of decimals.
  int d = e.dollarRounded ? 0 : 2;
  r.replace(64, 7, Packed(0, d));
  r.replace(71, 7, Packed(0, d));
  // The order is current debits, prior debits, current credits, prior credits, in steps of 7
  // bytes.
  r.replace(78, 7, Packed(e.currentDebits, d));
  r.replace(85, 7, Packed(e.priorDebits, d));
  r.replace(92, 7, Packed(e.currentCredits, d));
  r.replace(99, 7, Packed(e.priorCredits, d));
  return r;
}

std::string NameRecordOf() {
  std::string r(kEntityRecord, '\0');
  Put(r, 4, KeyOf("NP", ""), 17);
  Put(r, 21, "ACME CONSTRUCTION", 30);
  Put(r, 107, "000000000", 9);
  return r;
}

// Reads entries of the form length, comma, record, CR LF. The length decides where a record ends,
// because packed fields may contain comma or line-end bytes. For "3,abc" and its CR LF the comma
// is at 1, the record starts at 2 and the next entry at 7. A rest without a comma ends the
// reading.
std::vector<std::string> ParseRecords(const std::string& text) {
  std::vector<std::string> records;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) break;
    std::size_t length = std::stoul(text.substr(at, comma - at));
    records.push_back(text.substr(comma + 1, length));
    at = comma + 1 + length + 2;  // the record and CR LF
  }
  return records;
}

std::string WriteBinary(const std::string& dosPath, const std::string& bytes, long offset = 0) {
  int fileNo = dos::FreeFile();
  if (dos::Open(fileNo, dosPath, dos::kModeBinary) != 0) return "cannot open " + dosPath;
  // The offset counts from 0 but file positions from 1. The result is kept so that the file is
  // closed after a failed write as well.
  int written = dos::PutBytes(fileNo, offset + 1, bytes.data(), bytes.size());
  dos::Close(fileNo);
  return written == 0 ? "" : "cannot write " + dosPath;
}

}  // namespace

// ---- Records ------------------------------------------------------------------------------------

std::string Packed(double amount, int decimals, int width) {
  // Rounding is needed because 0.29 * 100 comes out just below 29 in binary and would be cut to
  // 28.
  long long units = std::llround(std::fabs(amount) * std::pow(10.0, decimals));
  std::string digits = std::to_string(units);
  std::size_t count = static_cast<std::size_t>(2 * width - 1);
  // The units must fit in 2 * width - 1 digits, 13 for the usual 7 bytes; with more, the unsigned
  // subtraction wraps and insert throws.
  digits.insert(0, count - digits.size(), '0');
  std::string packed(static_cast<std::size_t>(width), '\0');
  for (int i = 0; i < width; ++i) {
    int high = digits[static_cast<std::size_t>(2 * i)] - '0';
    // The last low nibble is the sign, D for negative and F otherwise, so -123.45 in 7 bytes is 00
    // 00 00 00 12 34 5D. An amount that rounds to zero gets F even when it was negative.
    int low = i == width - 1 ? (amount < 0 && units != 0 ? 0xD : 0xF)
                             : digits[static_cast<std::size_t>(2 * i + 1)] - '0';
    packed[static_cast<std::size_t>(i)] = static_cast<char>(high << 4 | low);
  }
  return packed;
}

double Unpacked(const std::string& record, std::size_t offset, int decimals, int width) {
  // A record that was not found arrives as an empty string. NAN equals nothing, so a balance check
  // on it fails instead of reading zero.
  if (record.size() < offset + static_cast<std::size_t>(width)) return NAN;
  double value = 0;
  for (int i = 0; i < width; ++i) {
    auto byte = static_cast<unsigned char>(record[offset + static_cast<std::size_t>(i)]);
    value = value * 10 + (byte >> 4);
    // The last byte holds one digit only; its low nibble is the sign.
    if (i < width - 1) value = value * 10 + (byte & 0xF);
  }
  bool negative = (static_cast<unsigned char>(record[offset + width - 1]) & 0xF) == 0xD;
  value /= std::pow(10.0, decimals);
  return negative ? -value : value;
}

std::string Text(const std::string& record, std::size_t offset, std::size_t width) {
  // Guards substr, which throws when the offset is past the end. A field that runs over the end
  // comes back shorter.
  if (record.size() < offset) return "";
  return record.substr(offset, width);
}

// Starts from blanks, unlike the other entity records, so the bytes between and after the fields
// stay blank; the first four are then set to zero. Numbers longer than 15 characters are cut by
// KeyOf.
std::string AccountRecord(const Account& a, int decimals) {
  std::string r(kEntityRecord, ' ');
  r.replace(0, 4, std::string(4, '\0'));
  Put(r, 4, KeyOf("BA", a.number), 17);
  Put(r, 21, a.description, 35);
  Put(r, 56, a.ykc, 5);
  Put(r, 63, a.altCurrent, 3);
  Put(r, 66, a.altPrior, 3);
  r.replace(69, 7, Packed(a.current, decimals));
  r.replace(76, 7, Packed(a.prior, decimals));
  r.replace(83, 7, Packed(a.adjustCurrent, decimals));
  r.replace(90, 7, Packed(a.adjustPrior, decimals));
  r.replace(97, 7, Packed(a.legs, decimals));
  return r;
}

Account ReadAccount(const std::string& r, int decimals) {
  Account a;
  auto trimmed = [&](std::size_t offset, std::size_t width) {
    std::string text = Text(r, offset, width);
    // For an all-blank field find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
    // erased.
    return text.erase(text.find_last_not_of(' ') + 1);
  };
  // The number starts at 6, behind the two kind letters of the key at 4.
  a.number = trimmed(6, 15);
  a.description = trimmed(21, 35);
  // The codes keep their blanks, so an empty alt code reads as three blanks and must be compared
  // that way.
  a.ykc = Text(r, 56, 5);
  a.altCurrent = Text(r, 63, 3);
  a.altPrior = Text(r, 66, 3);
  a.current = Unpacked(r, 69, decimals);
  a.prior = Unpacked(r, 76, decimals);
  a.adjustCurrent = Unpacked(r, 83, decimals);
  a.adjustPrior = Unpacked(r, 90, decimals);
  a.legs = Unpacked(r, 97, decimals);
  return a;
}

// ---- Options and format -----------------------------------------------------------------------

ImportOptions OptionsRecord(const Options& o) {
  ImportOptions record = NewImportOptions();
  const std::string radio(1, kRadioSelected), check(1, kOptionChecked);
  if (o.dataType == 'F') SetFieldText(record, OptionsRec::FixedColumn, radio);
  if (o.dataType == 'C') SetFieldText(record, OptionsRec::CommaDelimited, radio);
  if (o.dataType == 'G') {
    SetFieldText(record, OptionsRec::GreatPlains, radio);
    SetFieldText(record, OptionsRec::GreatPlainsPeriod, std::string(1, o.greatPlainsYear));
  }
  SetFieldText(record, OptionsRec::UpperCase, o.upperCase ? check : " ");
  SetFieldText(record, OptionsRec::SameColumn, o.sameColumn ? check : " ");
  SetFieldText(record, OptionsRec::ImportPath, o.path);
  SetFieldText(record, OptionsRec::ImportFile, o.file);
  SetFieldText(record, OptionsRec::ZeroBalances, o.zeroBalances ? check : " ");
  SetFieldText(record, OptionsRec::Overwrite, o.overwrite ? check : " ");
  SetFieldText(record, OptionsRec::MapName, o.mapName);
  // A 'G' import names no format and carries a blank import code; its year choice is set above.
  // The other types need both the format name and the code of their kind.
  if (o.dataType != 'G') {
    SetFieldText(record, OptionsRec::FormatOpenExisting, radio);
    SetFieldText(record, OptionsRec::FormatName, o.formatName);
  }
  char code = o.dataType == 'G' ? ' ' : ImportCodeOfKind(o.kind);
  SetFieldText(record, OptionsRec::ImportCode, std::string(1, code));
  return record;
}

// Any type other than 'C' gives fixed columns. The import code is not set here; WriteFormatFile
// adds it.
ImportFormat FormatSlot(char dataType, const std::vector<SlotPositions>& slots) {
  ImportFormat slot = NewFormatSlot();
  SetFieldText(slot, FormatRec::DataType,
               std::string(1, dataType == 'C' ? kDataTypeComma : kDataTypeFixed));
  SetFieldText(slot, FormatRec::Description, "Test format");
  for (const SlotPositions& p : slots) {
    SetFormatCell(slot, PositionCellIndex(p.slot, CellColumn::kCurrentBegin), p.currentBegin);
    SetFormatCell(slot, PositionCellIndex(p.slot, CellColumn::kCurrentEnd), p.currentEnd);
    SetFormatCell(slot, PositionCellIndex(p.slot, CellColumn::kPriorBegin), p.priorBegin);
    SetFormatCell(slot, PositionCellIndex(p.slot, CellColumn::kPriorEnd), p.priorEnd);
    // Slot 1 has no select flag, so its selected value is ignored; slot 4 uses flag 3.
    if (p.slot >= 2) SetSelectFlag(slot, p.slot - 1, p.selected ? kOptionChecked : ' ');
  }
  return slot;
}

// Columns must be 1 or more and may come in any order; where texts overlap, the later one wins.
// {1, "100000"} and {12, "1.00"} give six digits, five blanks and the amount, 15 characters in
// all.
std::string Columns(const std::vector<std::pair<int, std::string>>& fields) {
  std::string line;
  for (const auto& [column, text] : fields) {
    std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

// ---- Record-manager files through btutil -------------------------------------------------------

std::string RunBtutil(tbtest::DosTree& tree, const std::vector<std::string>& args) {
  tbtest::RunResult result = tree.run("btutil", args, tree.root());
  return result.exitCode == 0 ? "" : "btutil " + args.front() + ": " + result.err;
}

// The two work files have fixed names in the tree's root and are rewritten by each call, so calls
// on one tree must not overlap. The load runs only after create has worked, and its text has the
// form ParseRecords reads.
std::string MakeRecordFile(tbtest::DosTree& tree, const std::string& dosPath,
                           const std::string& description,
                           const std::vector<std::string>& records) {
  std::string descFile = tree.root() + "/layout.desc", recordFile = tree.root() + "/records.rec";
  tbtest::WriteHostFile(descFile, description);
  std::string text;
  for (const std::string& r : records) text += std::to_string(r.size()) + "," + r + "\r\n";
  tbtest::WriteHostFile(recordFile, text);
  std::string host = tree.hostPath(dosPath);
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  std::string failed = RunBtutil(tree, {"create", host, descFile});
  return failed.empty() ? RunBtutil(tree, {"load", host, recordFile}) : failed;
}

// One decimals value serves both the totals and the accounts. Reading a dollar-rounded entity back
// needs decimals 0 as well.
std::string MakeEntityMaster(tbtest::DosTree& tree, const Entity& entity) {
  int decimals = entity.dollarRounded ? 0 : 2;
  std::vector<std::string> records = {HeaderRecord(kEntityRecord), MiscRecordOf(entity),
                                      NameRecordOf()};
  for (const Account& a : entity.accounts) records.push_back(AccountRecord(a, decimals));
  for (const std::string& r : entity.extraRecords) records.push_back(r);
  return MakeRecordFile(tree, kEntityFile, kKeyedDescription, records);
}

std::string WriteOptionsFile(const Options& options) {
  return WriteBinary(kOptionsFile, OptionsRecord(options));
}

std::string WriteFormatFile(char kind, char dataType, const std::vector<SlotPositions>& slots) {
  ImportFormat slot = FormatSlot(dataType, slots);
  // The kind is used twice, for the code inside the record and as an argument of WriteFormatSlot,
  // and the two must agree.
  SetFieldText(slot, FormatRec::ImportCode, std::string(1, ImportCodeOfKind(kind)));
  int fileNo = dos::FreeFile();
  if (dos::Open(fileNo, kFormatFile, dos::kModeBinary) != 0) return "cannot open the format";
  int written = WriteFormatSlot(fileNo, kind, slot);
  dos::Close(fileNo);
  return written == 0 ? "" : "cannot write the format";
}

// The tables are copied after the installation because copy_file creates no directories. The dos
// calls of WriteBinary and WriteFormatFile run in the test process itself, whereas the importer is
// a process of its own.
void InstallImportWorkstation(tbtest::DosTree& tree) {
  tbtest::InstallWorkstation(tree, {{8, "ACME"}, {20, kMapName}});
  RestoreShippedTables(tree);
  dos::ResetProcessState();
}

void RestoreShippedTables(tbtest::DosTree& tree) {
  const std::string shipped = TB_SAMPLEDATA_DIR;
  for (const char* name : {"KVIMRULE.TBL", "QXCTABLE.BTV"})
    std::filesystem::copy_file(shipped + "/" + name, tree.hostPath(std::string("C:\\TB\\") + name),
                               std::filesystem::copy_options::overwrite_existing);
}

std::string SavedRecords(tbtest::DosTree& tree, const std::string& dosPath,
                         std::vector<std::string>& records) {
  std::string out = tree.root() + "/saved.rec";
  // Removes the output of an earlier call, so that a failed save cannot pass off old records as
  // the current ones.
  std::filesystem::remove(out);
  std::string failed = RunBtutil(tree, {"save", tree.hostPath(dosPath), out});
  records = ParseRecords(tbtest::ReadHostFile(out));
  return failed;
}

void Btutil(tbtest::DosTree& tree, const std::vector<std::string>& args) {
  std::string failed = RunBtutil(tree, args);
  ASSERT_TRUE(failed.empty()) << failed;
}

// ASSERT_TRUE returns from this function only; the calling test runs on after a failure.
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
  // The qualification is required: the bare name would find this member, which takes no argument.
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

// An entry needs at least two texts, the id and the one stored at 21; the third is optional and is
// blank when left out.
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
  // The keys must be in place before the program starts.
  tree.setKeys(keys);
  return tree.run("importer", {}, "C:\\TB");
}

std::vector<std::string> ImportTest::Records(const std::string& dosPath) {
  std::vector<std::string> records;
  std::string failed = SavedRecords(tree, dosPath, records);
  EXPECT_TRUE(failed.empty()) << failed;
  return records;
}

// Saves the whole file through btutil on each call, so the result shows the state at that moment,
// in physical order. The size test makes sure that the 17-byte key at 4 is complete.
std::vector<std::string> ImportTest::EntityRecords(const std::string& keyPrefix) {
  std::vector<std::string> found;
  for (const std::string& r : Records(kEntityFile))
    if (r.size() >= 21 && r.compare(4, keyPrefix.size(), keyPrefix) == 0) found.push_back(r);
  return found;
}

// An empty string means that no record matched, which tests use to show that an account was not
// imported.
std::string ImportTest::EntityRecord(const std::string& keyPrefix) {
  std::vector<std::string> found = EntityRecords(keyPrefix);
  return found.empty() ? "" : found.front();
}

// The blank-padded key makes the prefix search exact: "0001" does not find "00010". For a missing
// account the texts are empty and the amounts NAN.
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
    // A last line without CR LF is still returned, while a CR LF at the very end adds no empty
    // line.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Leaves out page headers and empty lines. The first page starts without a form feed, so 6 lines
// are skipped there; a form feed at index 20 skips 7, and reading goes on at 27.
std::vector<std::string> ImportTest::ListingEntries() {
  constexpr std::size_t kPageHeaderLines = 6;
  std::vector<std::string> lines = ListingLines(), entries;
  std::size_t i = 0;
  while (i < lines.size()) {
    if (i == 0 || lines[i] == "\f") {  // a page begins: its header, after the form feed
      i += lines[i] == "\f" ? 1 + kPageHeaderLines : kPageHeaderLines;
      continue;
    }
    if (!lines[i].empty()) entries.push_back(lines[i]);
    ++i;
  }
  return entries;
}

// Searches the raw text, so the wanted text may run across CR LF.
bool ImportTest::ListingHas(const std::string& text) {
  return Listing().find(text) != std::string::npos;
}

}  // namespace tbimport
