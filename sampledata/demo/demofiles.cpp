// demofiles: writes the demo's shipped data files from their readable sources.
//
//   demofiles entity SOURCE RECORDS      the records of an entity master, as btutil loads them
//   demofiles formats SOURCE DIRECTORY   the import format files KV<name>.SPC of a format listing
//
// The entity source (KETTLE.txt) names the entity's name, address, federal id, type and rounding
// and lists its accounts; the records are the header, address, misc and name records and one
// account record per account, with the misc record's balance totals summed from the accounts.
// The format source (formats.txt) lists each format's kind, data type, description and the
// rows of its format screen. Errors name the source line and end with exit code 2.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "entitydata/KVDBEMIN.h"
#include "importsetup/KVIMRECS.h"
#include "library/ZHPDPACK.h"

namespace {

// Turns readable source text into the fixed-layout records and format files of the demo. Run picks
// the command: EntityRecords or Formats parses the source into records or slots in memory, and Run
// then writes them out. Both parsers take their lines from SourceLines, which keeps the original
// line numbers so that Fail can name them. Errors travel as a thrown Failure up to main, which
// prints the message after the source path and returns 2.
struct Failure {
  std::string message;
};

[[noreturn]] void Fail(int line, const std::string& message) {
  throw Failure{"line " + std::to_string(line) + ": " + message};
}

// Carriage returns count as blanks, so a source with CRLF line ends reads like one with LF.
std::string Trimmed(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The lines of a source that are not comments or blank, by line number.
std::map<int, std::string> SourceLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Failure{"cannot read " + path};
  std::map<int, std::string> lines;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A # starts a comment anywhere in a line, so no value can contain one. Numbering counts the
    // skipped lines too, and the map's order is the source order.
    std::size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    if (!Trimmed(line).empty()) lines[number] = line;
  }
  return lines;
}

// Empty parts in the middle are kept, but an empty last part is not: "a||b" gives three parts,
// "a|b|" only two. An account line that ends in a separator thus comes out one field short.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(Trimmed(part));
  return parts;
}

// ---- Entity -----------------------------------------------------------------------------------

// An amount with cents ("-4380.15") as the 13 digits and sign of a packed entity amount.
std::string PackedAmount(const std::string& text, int line) {
  std::string digits;
  bool negative = !text.empty() && text[0] == '-';
  std::size_t point = text.find('.');
  // For "-4380.15" the point is at 5, so whole takes 4 characters from position 1: "4380". With
  // "15" this gives 438015, padded to 0000000438015, and the minus goes behind the digits before
  // packing.
  std::string whole = text.substr(negative ? 1 : 0, point - (negative ? 1 : 0));
  // Exactly two decimals and at least one digit before the point are required: "12.5" and ".50"
  // are refused. Commas and plus signs fail the digit check that follows.
  if (point == std::string::npos || text.size() - point != 3 || whole.empty())
    Fail(line, "an amount with two decimals is expected: " + text);
  digits = whole + text.substr(point + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 13)
    Fail(line, "an amount of at most 13 digits is expected: " + text);
  // The length check above must come first, as 13 minus a larger size would wrap to a huge
  // unsigned count.
  digits.insert(0, 13 - digits.size(), '0');
  if (negative) digits += '-';
  std::string packed;
  PackDecimal(digits, packed);
  return packed;
}

// Rounds instead of truncating, because a decimal fraction is seldom exact in binary: 0.29 * 100
// comes out just below 29, and a plain cast would give 28.
long Cents(const std::string& text) {
  return std::lround(std::strtod(text.c_str(), nullptr) * 100);
}

// Adding 100 and cutting the first digit keeps the leading zero: 1205 gives "12" and 105, hence
// "12.05". It is meant for amounts of zero or more, which the debit and credit totals are.
std::string CentsText(long cents) {
  return std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
}

// Works in one pass over the source. Account lines become records at once and add to the totals;
// other lines are only collected by name, so they may stand in any order, a repeated name keeps
// its last value, and an unknown name is ignored. The remaining records are built after the loop,
// when the totals are complete.
std::vector<EntityRecord> EntityRecords(const std::string& source) {
  std::map<std::string, std::string> items;
  std::vector<EntityRecord> accounts;
  long totals[2][2] = {{0, 0}, {0, 0}};  // [year][debits, credits]
  for (const auto& [number, line] : SourceLines(source)) {
    std::string text = Trimmed(line);
    std::size_t blank = text.find_first_of(" \t");
    std::string name = text.substr(0, blank);
    std::string value = blank == std::string::npos ? "" : Trimmed(text.substr(blank));
    if (name != "account") {
      items[name] = value;
      continue;
    }
    std::vector<std::string> fields = Split(value, '|');
    // The fixed indexes below, fields[0] to fields[4], rely on this check.
    if (fields.size() != 5) Fail(number, "number | description | YKC | current | prior expected");
    EntityRecord account = NewEntityRecord(EntityKind::Account, fields[0]);
    for (RecordField f : {AccountRec::Description, AccountRec::Ykc, AccountRec::Field61,
                          AccountRec::AltCurrent, AccountRec::AltPrior})
      SetFieldText(account, f, "");
    SetFieldText(account, {104, 12}, "");
    SetFieldText(account, AccountRec::Description, fields[1]);
    SetFieldText(account, AccountRec::Ykc, fields[2]);
    // PackedAmount also validates the text, so Cents further down converts only amounts that
    // passed.
    SetFieldText(account, AccountRec::CurrentBalance, PackedAmount(fields[3], number));
    SetFieldText(account, AccountRec::PriorBalance, PackedAmount(fields[4], number));
    for (RecordField f :
         {AccountRec::CurrentAdjustments, AccountRec::PriorAdjustments, AccountRec::LegCount})
      SetFieldText(account, f, PackedAmount("0.00", number));
    // Year 0 is the current balance in fields[3], year 1 the prior one in fields[4]. A negative
    // balance is added to the credits without its sign: -4380.15 current adds 438015 to
    // totals[0][1].
    for (int year = 0; year < 2; ++year) {
      long cents = Cents(fields[3 + year]);
      totals[year][cents < 0 ? 1 : 0] += cents < 0 ? -cents : cents;
    }
    accounts.push_back(account);
  }
  // A name must be present, but its value may be empty: an entity without a second address line
  // still needs a bare "address2" line.
  auto item = [&items](const std::string& name) {
    auto found = items.find(name);
    if (found == items.end()) throw Failure{"the source names no " + name};
    return found->second;
  };
  std::string federalId = item("federal-id");
  if (federalId.size() != 9 || federalId.find_first_not_of("0123456789") != std::string::npos)
    throw Failure{"the federal id has 9 digits"};

  EntityRecord header(kEntityRecordLength, '\0');
  SetFieldText(header, KeyedRec::Key, HeaderKey());

  EntityRecord address = NewEntityRecord(EntityKind::Address);
  SetFieldText(address, AddressRec::Line1, item("address"));
  SetFieldText(address, AddressRec::Line2, item("address2"));
  SetFieldText(address, AddressRec::City, item("city"));
  SetFieldText(address, AddressRec::State, item("state"));
  SetFieldText(address, AddressRec::Zip, item("zip"));

  // Not in use by any workstation, nothing pending, no alternate-code set.
  EntityRecord misc = NewEntityRecord(EntityKind::Misc);
  SetFieldText(misc, MiscRec::EntityType, item("type"));
  for (RecordField f : {MiscRec::PendingCode, MiscRec::InUseStation, MiscRec::InUseOperator,
                        MiscRec::TaxDataFlag, MiscRec::AltCodeSet})
    SetFieldText(misc, f, "");
  // Only a capital Y sets the flag; another value is stored as a blank, not refused.
  SetFieldText(misc, MiscRec::DollarRounded, item("rounded") == "Y" ? "Y" : " ");
  SetFieldText(misc, MiscRec::Total64, PackedAmount("0.00", 0));
  SetFieldText(misc, MiscRec::Total71, PackedAmount("0.00", 0));
  SetFieldText(misc, MiscRec::CurrentDebits, PackedAmount(CentsText(totals[0][0]), 0));
  SetFieldText(misc, MiscRec::CurrentCredits, PackedAmount(CentsText(totals[0][1]), 0));
  SetFieldText(misc, MiscRec::PriorDebits, PackedAmount(CentsText(totals[1][0]), 0));
  SetFieldText(misc, MiscRec::PriorCredits, PackedAmount(CentsText(totals[1][1]), 0));

  EntityRecord name = NewEntityRecord(EntityKind::Name);
  SetFieldText(name, NameRec::Line1, item("name"));
  SetFieldText(name, NameRec::Line2, item("name2"));
  SetFieldText(name, NameRec::FederalId, federalId);

  // The four fixed records come first, then the accounts in source order; Run writes them in this
  // sequence.
  std::vector<EntityRecord> records = {header, address, misc, name};
  records.insert(records.end(), accounts.begin(), accounts.end());
  return records;
}

// ---- Formats ----------------------------------------------------------------------------------

struct Format {
  std::string name;
  // Chooses the import code stored in the slot and, through FormatSlotOffset, the slot's place in
  // the file that Run writes.
  char kind = 0;
  ImportFormat slot;
};

// A position text of a format row: BEG-END, a field number N (end cell -99) or "-" (-99 -99).
void SetPosition(ImportFormat& slot, int fieldSlot, bool current, bool comma,
                 const std::string& text, int line) {
  CellColumn begin = current ? CellColumn::kCurrentBegin : CellColumn::kPriorBegin;
  CellColumn end = current ? CellColumn::kCurrentEnd : CellColumn::kPriorEnd;
  // Both cells start as not applicable, so "-" needs no further work and a comma format's field
  // number leaves the end cell as it is.
  int first = kPositionNotApplicable, last = kPositionNotApplicable;
  if (text != "-") {
    std::size_t dash = text.find('-');
    // For a fixed format the dash is taken out, so one digit check covers both numbers: "10-25" is
    // tested as "1025", and the second dash of "3-5-7" is caught. Without a dash the text is
    // merely doubled, and the first condition below refuses it.
    std::string digits = comma ? text : text.substr(0, dash) + text.substr(dash + 1);
    if (comma != (dash == std::string::npos) || digits.empty() ||
        (!comma && (dash == 0 || dash + 1 == text.size())) ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      Fail(line, "position " + text + " does not suit the data type");
    // atoi stops at the dash, so "10-25" gives 10 here and 25 from the character after the dash.
    first = std::atoi(text.c_str());
    if (!comma) last = std::atoi(text.c_str() + dash + 1);
  }
  SetFormatCell(slot, PositionCellIndex(fieldSlot, begin), first);
  SetFormatCell(slot, PositionCellIndex(fieldSlot, end), last);
}

// A format line opens a new slot, and the rows after it fill that slot until the next format line.
// All lines are parsed before Run writes the first file, so a bad line leaves no files half done.
std::vector<Format> Formats(const std::string& source) {
  std::vector<Format> formats;
  for (const auto& [number, line] : SourceLines(source)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "format") {
      Format format;
      std::string kind, type, description;
      words >> format.name >> kind >> type;
      // Takes the rest of the line, so a description may contain blanks.
      std::getline(words, description);
      format.kind = kind.size() == 1 ? kind[0] : 0;
      if (format.name.size() != 6 || FormatSlotOffset(format.kind) < 0 ||
          (type != "fixed" && type != "comma"))
        Fail(number, "format NAME(6) C|A|M fixed|comma DESCRIPTION expected");
      format.slot = NewFormatSlot();
      SetFieldText(format.slot, FormatRec::ImportCode,
                   std::string(1, ImportCodeOfKind(format.kind)));
      SetFieldText(format.slot, FormatRec::DataType,
                   std::string(1, type == "fixed" ? kDataTypeFixed : kDataTypeComma));
      SetFieldText(format.slot, FormatRec::Description, Trimmed(description));
      formats.push_back(format);
      continue;
    }
    if (formats.empty()) Fail(number, "a format line is expected first");
    Format& format = formats.back();
    std::string select, current, prior;
    words >> select >> current >> prior;
    // Text that is no number gives 0, which the range check refuses. A row with too few words
    // leaves prior empty and is refused too.
    int fieldSlot = std::atoi(first.c_str());
    if (fieldSlot < 1 || fieldSlot > kFieldSlots || (select != "X" && select != "-") ||
        prior.empty())
      Fail(number, "SLOT X|- CURRENT PRIOR expected");
    // The data type is read back from the slot, where the format line stored it; it decides which
    // form of position the row may use.
    bool comma = FieldText(format.slot, FormatRec::DataType)[0] == kDataTypeComma;
    // Flags are numbered one below their field slot: row 2 sets flag 1. Row 1 has no flag, though
    // its X or - must still be given.
    if (fieldSlot > 1) SetSelectFlag(format.slot, fieldSlot - 1, select == "X" ? 'X' : ' ');
    SetPosition(format.slot, fieldSlot, true, comma, current, number);
    SetPosition(format.slot, fieldSlot, false, comma, prior, number);
  }
  return formats;
}

int Run(const std::string& command, const std::string& source, const std::string& output) {
  if (command == "entity") {
    std::ofstream out(output, std::ios::binary);
    // Each record is preceded by its length in bytes and a comma and followed by CRLF. Records
    // hold packed and NUL bytes, so a reader has to go by the length, not by line ends.
    for (const EntityRecord& record : EntityRecords(source))
      out << record.size() << ',' << record << "\r\n";
    if (!out) throw Failure{"cannot write " + output};
    return 0;
  }
  if (command == "formats") {
    for (const Format& format : Formats(source)) {
      std::string file;
      // A slot must lie at the offset of its kind, so padding slots fill the places before it. A
      // kind whose offset is twice kImportFormatLength gets two of them; one at offset 0 gets
      // none.
      for (long at = 0; at < FormatSlotOffset(format.kind); at += kImportFormatLength)
        file += PaddingFormatSlot();
      file += format.slot;
      std::string path = output + "/" + FormatFileName("", format.name);
      std::ofstream out(path, std::ios::binary);
      out << file;
      if (!out) throw Failure{"cannot write " + path};
    }
    return 0;
  }
  std::cerr << "usage: demofiles entity SOURCE RECORDS | demofiles formats SOURCE DIRECTORY\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The empty command matches neither branch of Run, which then prints the usage and returns 1.
  if (argc != 4) return Run("", "", "");
  try {
    return Run(argv[1], argv[2], argv[3]);
  } catch (const Failure& failure) {
    std::cerr << "demofiles: " << argv[2] << ": " << failure.message << "\n";
    return 2;
  }
}
