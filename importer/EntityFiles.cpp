// The entity master, YKC table and YKC map as the engine reaches them, and the field checks.
#include "importer/EntityFiles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "importer/ExceptionsListing.h"
#include "importer/FieldText.h"
#include "importer/SysArray.h"
#include "platform/btrieve/btrieve.h"

namespace {

// Reads, edits and writes fixed-length Btrieve records through tables of field offsets and widths,
// and decides whether imported values may go into them. A caller sets a key, finds or prepares a
// record in the file object's buffer, changes fields by number and writes the buffer back; the
// first character of the master's key picks the field table. The miscellaneous and name records
// are kept as separate copies that go into the buffer just before an update. The amount checks
// share flags and rounding carries held in the master, so some questions are asked once and later
// amounts depend on earlier ones.
constexpr int kMasterRecordLength = 116;
constexpr int kMasterKeyLength = 17;
constexpr int kTableRecordLength = 128;
constexpr int kTableKeyLength = 7;
constexpr int kMapRecordLength = 51;
constexpr int kMapKeyLength = 17;
// As wide as the map's key field {6, 15}: a translate key may stand where the account's 5-byte YKC
// field is the target.
constexpr int kTranslateKeyWidth = 15;
// Get-equal with a waiting record lock: a read waits while another workstation holds the record,
// and the record stays locked for the update that follows.
constexpr int kReadLocked = btr::kOpGetEqual + btr::kLockWaitBias;

// Engine field numbers of each record kind: offset and width.
constexpr std::array<RecordField, 13> kAccountFields{{{0, 4},
                                                      {4, 2},
                                                      {6, 15},
                                                      {21, 35},
                                                      {56, 5},
                                                      {61, 2},
                                                      {63, 3},
                                                      {66, 3},
                                                      {69, 7},
                                                      {76, 7},
                                                      {83, 7},
                                                      {90, 7},
                                                      {97, 7}}};
constexpr std::array<RecordField, 11> kHeaderFields{{{0, 4},
                                                     {4, 2},
                                                     {6, 15},
                                                     {21, 35},
                                                     {56, 1},
                                                     {57, 1},
                                                     {58, 1},
                                                     {59, 3},
                                                     {62, 8},
                                                     {70, 7},
                                                     {77, 7}}};
constexpr std::array<RecordField, 11> kLegFields{{{0, 4},
                                                  {4, 2},
                                                  {6, 6},
                                                  {12, 9},
                                                  {21, 15},
                                                  {36, 1},
                                                  {37, 1},
                                                  {38, 1},
                                                  {39, 3},
                                                  {42, 7},
                                                  {49, 35}}};
constexpr std::array<RecordField, 17> kMiscFields{{{0, 4},
                                                   {4, 17},
                                                   {21, 12},
                                                   {33, 2},
                                                   {35, 1},
                                                   {36, 1},
                                                   {37, 2},
                                                   {39, 3},
                                                   {42, 15},
                                                   {57, 1},
                                                   {58, 6},
                                                   {64, 7},
                                                   {71, 7},
                                                   {78, 7},
                                                   {85, 7},
                                                   {92, 7},
                                                   {99, 7}}};
constexpr std::array<RecordField, 11> kNameFields{{{0, 4},
                                                   {4, 17},
                                                   {21, 30},
                                                   {51, 30},
                                                   {81, 1},
                                                   {82, 13},
                                                   {95, 1},
                                                   {96, 1},
                                                   {97, 1},
                                                   {98, 9},
                                                   {107, 9}}};
constexpr std::array<RecordField, 6> kMapFields{
    {{0, 4}, {4, 2}, {6, 15}, {21, 5}, {26, 3}, {29, 22}}};

template <std::size_t N>
RecordField FieldOf(const std::array<RecordField, N>& table, int n) {
  // A number outside the table gives width 0, which the master's text and amount functions treat
  // as no field: reads return empty or 0 and writes change nothing.
  if (n < 0 || n >= static_cast<int>(N)) return {0, 0};
  return table[static_cast<std::size_t>(n)];
}

// The field table of the record kind the master's key names (B, H, C); width 0 for others.
RecordField MasterField(EntityMaster& master, int n) {
  // The kind comes from the key, not from master.kind, so the key must name the record in the
  // buffer before a field is read or written by number.
  switch (master.key.empty() ? '\0' : master.key[0]) {
    case 'B':
      return FieldOf(kAccountFields, n);
    case 'H':
      return FieldOf(kHeaderFields, n);
    case 'C':
      return FieldOf(kLegFields, n);
    default:
      return {0, 0};
  }
}

// Overwrites a field in place and keeps the record's length. Text longer than the field is cut,
// shorter text is blank-filled: "Cash" into {21, 35} of a 116-byte record fills bytes 21-24 and
// blanks 25-55.
void WriteText(std::string& record, RecordField field, const std::string& text) {
  // The field's bytes that lie in the record: the text's, then blanks.
  int first = std::max(0, -field.offset);
  // Clips the field to the record's end; with width 0 or an empty record, last is not above first
  // and nothing is written.
  int last = std::min(field.width, static_cast<int>(record.size()) - field.offset);
  if (first >= last) return;
  // Index where the text ends and the blanks begin, kept within the part of the field that lies in
  // the record.
  int copied = std::clamp(static_cast<int>(text.size()), first, last);
  auto at = [&field](int i) { return static_cast<std::size_t>(field.offset + i); };
  if (copied > first)
    record.replace(at(first), static_cast<std::size_t>(copied - first), text,
                   static_cast<std::size_t>(first), static_cast<std::size_t>(copied - first));
  record.replace(at(copied), static_cast<std::size_t>(last - copied),
                 static_cast<std::size_t>(last - copied), ' ');
}

std::string Described(char kind, const std::string& range, const std::string& text) {
  // Kind 0, a run without an import kind, is worded as an account balance.
  if (kind == 'B' || kind == 0) return "Account Balance " + range + "Acct #" + text;
  if (kind == 'C') return "AJE amount " + range + "Ref #" + text;
  return "";
}

// Cancel on a question: the tagged " Program Aborted " line (with more) and -1.
int Aborted(const std::string& more = "") {
  ListingLine(TheListing(), " Program Aborted ", more, 1);
  return -1;
}

// Positions on a special record ("MP", "NP") unless the key already names it: 0 or the failure.
int PositionOn(EntityMaster& master, const char* kind) {
  // With the key already on the record no read is made, and the caller's update goes to the record
  // that the earlier read left current.
  if (master.key.compare(0, 2, kind) == 0) return 0;
  // The kind's two letters go in as separate one-character key parts, the form in which the other
  // functions here set "M", "P" and "N", "P".
  const char part1[2] = {kind[0], '\0'}, part2[2] = {kind[1], '\0'};
  SetKey(master, part1, part2, "");
  int status = ReadRecord(master, kReadLocked);
  if (status == kNotFound || status == kEndOfFile) ReportBtrieveError(master, "", kReportBoth);
  return status == 0 ? 0 : master.status;
}

}  // namespace

// The letter becomes part of the YKC table's file name: "NQ" gives C and so QXCTABLE.BTV. A type
// outside the list gives its second character, or a blank when it is shorter than two.
char TableLetter(const std::string& entityType) {
  static const std::pair<const char*, char> kLetters[] = {{"NQ", 'C'}, {"RJ", 'F'}, {"QH", 'P'},
                                                          {"JH", 'S'}, {"JV", 'M'}, {"HN", 'T'}};
  for (const auto& [type, letter] : kLetters)
    if (entityType == type) return letter;
  return entityType.size() >= 2 ? entityType[1] : ' ';
}

int TargetFieldWidth(char kind, int n) {
  switch (kind) {
    case 'B':
      return FieldOf(kAccountFields, n).width;
    case 'C':
      return FieldOf(kLegFields, n).width;
    case 'D':
      return FieldOf(kMapFields, n).width;
    default:
      return 0;
  }
}

// ---- Opening ------------------------------------------------------------------------------------

EntityMaster::EntityMaster() {
  // The lengths describe the file to the shared record functions and are set before the open.
  recordLength = kMasterRecordLength;
  keyLength = kMasterKeyLength;
  std::string id = SysEntry(8);
  // In this case the file id is built from two entries, three characters of each: "ABCDE" in entry
  // 8 and "2301" in entry 4 give KVABC230.MST.
  if (SysEntry(6) == "YK") {
    id = id.substr(0, 3) + SysEntry(4).substr(0, 3);
    CutSysEntry(8, 3);
    CutSysEntry(4, 3);
  }
  name = EntityDirPath() + "KV" + id + ".MST";
  // After a failed open the object still exists, with empty saved records and the default limits;
  // the status tells the caller.
  if (BtrieveFileOp(*this, btr::kOpOpen + btr::kLockNoWaitBias, btr::kModeNormal, "",
                    kReportBoth) != 0)
    return;
  SetKey(*this, "M", "P", "");
  int read = ReadMasterParams(*this);
  if (read == kNotFound || read == kEndOfFile) {
    // An entity without its miscellaneous record is damaged: say so rather than end silently.
    ReportBtrieveError(*this, "", kReportBoth);
    return;
  }
  if (read != 0) return;
  // The default limits count in the smallest unit. With two decimals they shrink a hundredfold, so
  // 999999999999 becomes 9999999999.99 and -99999999999 becomes -999999999.99.
  if (decimals == 2) {
    maxBalance *= 0.01;
    minBalance *= 0.01;
  }
  // For table letter T the export limits equal the balance limits, so an amount that passes the
  // range check cannot raise the export question. This has to follow the scaling above, or the
  // unscaled limits would be copied.
  if (TableLetter(entityType) == 'T') {
    maxExport = maxBalance;
    minExport = minBalance;
  }
}

YkcTableFile::YkcTableFile(const std::string& entityType) {
  recordLength = kTableRecordLength;
  keyLength = kTableKeyLength;
  name = TableDirPath() + "QX" + std::string(1, TableLetter(entityType)) + "TABLE.BTV";
  BtrieveFileOp(*this, btr::kOpOpen, btr::kModeReadOnly, "", kReportBoth);
}

YkcMapFile::YkcMapFile() {
  recordLength = kMapRecordLength;
  keyLength = kMapKeyLength;
  name = FormatMapDirPath() + "KN" + SysEntry(20) + ".MAP";
  BtrieveFileOp(*this, btr::kOpOpen, btr::kModeNormal, "", kReportBoth);
}

// ---- Master records -----------------------------------------------------------------------------

int ReadMasterParams(EntityMaster& master) {
  // Reads by the key as it stands, so the caller sets "MP" first. On success the saved copy is
  // replaced, with any change in it not yet written, and the decimals and entity type are derived
  // again; on failure all three keep their values.
  int status = ReadRecord(master, kReadLocked);
  if (status != 0) return status;
  master.misc = master.record;
  master.decimals =
      master.misc[static_cast<std::size_t>(kMiscFields[MiscField::Rounding].offset)] == 'Y' ? 0 : 2;
  RecordField type = kMiscFields[MiscField::EntityType];
  master.entityType = master.misc.substr(static_cast<std::size_t>(type.offset),
                                         static_cast<std::size_t>(type.width));
  return 0;
}

int WriteMasterParams(EntityMaster& master) {
  // Positioning comes before the copy because the read fills the same buffer that the update
  // sends; the other way round the saved record would be overwritten by the old one.
  if (int status = PositionOn(master, "MP")) return status;
  master.record = master.misc;
  return WriteRecord(master, btr::kOpUpdate);
}

int UpdateMasterParams(EntityMaster& master, const std::function<void(EntityMaster&)>& change) {
  // Unlike WriteMasterParams this reads every time, so the change starts from the file's present
  // contents and not from a copy taken earlier in the run.
  SetKey(master, "M", "P", "");
  int status = ReadMasterParams(master);
  if (status == kNotFound || status == kEndOfFile) ReportBtrieveError(master, "", kReportBoth);
  if (status != 0) return master.status;
  // The change has to be made in master.misc, as SetMiscAmount and SetMiscText do; whatever it
  // puts in master.record is replaced by the next line.
  change(master);
  master.record = master.misc;
  return WriteRecord(master, btr::kOpUpdate);
}

int ReadNameRecord(EntityMaster& master) {
  SetKey(master, "N", "P", "");
  int status = ReadRecord(master, kReadLocked);
  // The saved name record is replaced after a good read only; a failure is returned without a
  // report here, and the copy keeps its earlier contents.
  if (status == 0) master.nameRecord = master.record;
  return status;
}

int WriteNameRecord(EntityMaster& master) {
  // Same order as in WriteMasterParams: position on the record first, then fill the buffer from
  // the saved copy.
  if (int status = PositionOn(master, "NP")) return status;
  master.record = master.nameRecord;
  return WriteRecord(master, btr::kOpUpdate);
}

// Searches by the key the caller has set. A result of 0 means that a blank record is ready in the
// buffer; nothing has been inserted in the file yet.
int FindOrNewMasterRecord(EntityMaster& master) {
  int found = FindRecord(master);
  if (found == 1) return 1;
  if (found < 0) return -1;
  NewMasterRecord(master, nullptr, nullptr, nullptr);
  return 0;
}

void NewMasterRecord(EntityMaster& master, const char* part1, const char* part2,
                     const char* part3) {
  master.foundCount = 0;
  SetKey(master, part1, part2, part3);
  ClearRecord(master);
  // Taken after SetKey, since it decides which amount fields need a packed zero; blanks left in
  // them would not be valid packed digits.
  char kind = master.key.empty() ? '\0' : master.key[0];
  // Packed zero, whatever the decimal places: every digit 0, the sign F.
  auto zero = [&](RecordField field) {
    // For {69, 7} bytes 69-74 become 0 and byte 75 becomes 0x0F, thirteen zero digits and the
    // sign. Both steps stop at the record's end, so a short buffer is not overrun.
    if (field.width <= 0) return;
    std::string& record = master.record;
    auto first = static_cast<std::size_t>(field.offset);
    auto last = first + static_cast<std::size_t>(field.width) - 1;  // the sign's byte
    if (first < record.size())
      std::fill(record.begin() + static_cast<std::ptrdiff_t>(first),
                record.begin() + static_cast<std::ptrdiff_t>(std::min(last, record.size())), '\0');
    if (last < record.size()) record[last] = '\x0F';
  };
  // A blank or empty kind is prepared like an account. Fields 8 to 12 are adjacent 7-byte amounts,
  // so one loop covers them and the field numbers must stay consecutive.
  if (kind == '\0' || kind == ' ' || kind == 'B') {
    for (int n = AccountField::BalanceCurrent; n <= AccountField::LegCount; ++n)
      zero(kAccountFields[static_cast<std::size_t>(n)]);
  } else if (kind == 'H') {
    zero(kHeaderFields[HeaderField::DebitTotal]);
    zero(kHeaderFields[HeaderField::CreditTotal]);
  } else if (kind == 'C') {
    zero(kLegFields[LegField::Amount]);
  }
}

std::string MasterText(EntityMaster& master, int n) {
  RecordField field = MasterField(master, n);
  std::string out;
  if (field.width == 0) return out;
  return GetRecordField(master, out, field.width, field.offset);
}

void SetMasterText(EntityMaster& master, int n, const std::string& text) {
  WriteText(master.record, MasterField(master, n), text);
}

// The packed bytes hold digits without a point; master.decimals places it, so the miscellaneous
// record must have been read before amounts are. An unknown field gives 0.
double MasterAmount(EntityMaster& master, int n) {
  RecordField field = MasterField(master, n);
  if (field.width == 0) return 0;
  return GetPackedField(master, field.width, field.offset, master.decimals);
}

void PutMasterAmount(EntityMaster& master, double amount, int n) {
  RecordField field = MasterField(master, n);
  if (field.width == 0) return;
  PutPackedField(master, amount, field.width, field.offset, master.decimals);
}

// Works on the saved miscellaneous record, not on the buffer, so it stays usable while the buffer
// holds an account or a leg.
double MiscAmount(EntityMaster& master, int n) {
  RecordField field = FieldOf(kMiscFields, n);
  return GetPackedField(master, field.width, field.offset, master.decimals, &master.misc);
}

// Changes the saved copy; the file gets the amount when WriteMasterParams or UpdateMasterParams
// writes it, and a ReadMasterParams before that discards it.
void SetMiscAmount(EntityMaster& master, int n, double amount) {
  RecordField field = FieldOf(kMiscFields, n);
  PutPackedField(master, amount, field.width, field.offset, master.decimals, &master.misc);
}

void SetMiscText(EntityMaster& master, int n, const std::string& text) {
  WriteText(master.misc, FieldOf(kMiscFields, n), text);
}

void SetNameText(EntityMaster& master, int n, const std::string& text) {
  WriteText(master.nameRecord, FieldOf(kNameFields, n), text);
}

// ---- Checks -------------------------------------------------------------------------------------

int CheckAmountRange(EntityMaster& master, double& amount, const std::string& text,
                     const std::string& message, char kind) {
  char k = kind != 0 ? kind : master.kind;
  // Beyond the balance limits there are two outcomes. With a message the run stops without a
  // choice and the amount is kept; without one the user may continue, and the amount becomes 0 so
  // that it cannot reach a balance.
  if (!AmountInRange(master, amount)) {
    if (!message.empty()) {
      ListingLine(TheListing(), " Program Aborted " + message, "", 0);
      ChoiceBox(message);
      return -1;
    }
    std::string description = Described(k, "too large or out of range for ", text);
    amount = 0;
    return ListAndAskContinue("LINE NOT IMPORTED: " + description, description);
  }
  // The amount fits the entity but not an export. With two decimals and a table letter other than
  // T, 2000000000 lies below 9999999999.99 but above 999999999: the question is asked and the
  // amount is kept. After Continue, exportAnswered silences this check, listing entry included.
  if ((amount > master.maxExport || amount < master.minExport) && message.empty() &&
      !master.exportAnswered) {
    std::string description = Described(k, "too large to export for ", text);
    if (ListAndAskContinue(description, "Some Amounts are too large to export") != 0) return -1;
    master.exportAnswered = 1;
  }
  return 0;
}

int ListAndAskContinue(const std::string& entry, const std::string& question) {
  // The entry is written before the question, so the listing shows the cause even when the user
  // cancels.
  if (ListingLine(TheListing(), entry, "", 1) != 0) return -1;
  return AskContinue(question) ? 0 : Aborted();
}

bool AmountInRange(const EntityMaster& master, double amount) {
  return amount <= master.maxBalance && amount >= master.minBalance;
}

int CheckLineAmount(EntityMaster& master, double amount, const std::string& text, char kind) {
  // Tested before the call, because CheckAmountRange sets an out-of-range amount to 0 and returns
  // 0 after Continue, which would look like a valid amount. The zero lands in this function's own
  // copy; the caller's amount is unchanged.
  bool outOfRange = !AmountInRange(master, amount);
  if (CheckAmountRange(master, amount, text, "", kind) != 0) return -1;
  return outOfRange ? 1 : 0;
}

int CheckAmountDecimals(EntityMaster& master, const std::string& amountText) {
  if (master.amountCheckDone) return 0;
  // Set before the text is examined, so the first amount decides for the whole run. DollarRound
  // also reads this flag and starts carrying rounding differences once it is set.
  master.amountCheckDone = 1;
  std::string text = Trim(amountText);
  std::size_t point = text.find('.');
  // Counts the characters after the point, zeros included: "12.50" and "12.00" both have 2 places,
  // too many for an entity with 0 decimals.
  int places = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  if (places <= master.decimals) return 0;
  const std::string question = "Entity is DOLLAR rounded - Import amounts have PENNIES.";
  if (AskContinue(question)) return 0;
  Aborted(question);
  // Leaves the cancel in the file's status as well, for code that looks there instead of at the
  // result.
  master.status = -1;
  return -1;
}

int ValidateImportField(EntityMaster& master, std::string& text, const std::string& type,
                        const std::string& validList, int target, bool upperCase, bool mapFlag) {
  int maxLength = TargetFieldWidth(master.kind, target);
  // With the flag set the column holds a translate key to be looked up, so 15 characters are
  // allowed instead of the 5 of the YKC field.
  if (master.kind == 'B' && target == AccountField::Ykc && mapFlag) maxLength = kTranslateKeyWidth;
  if (int result = ValidateField(master, text, type, maxLength, validList, upperCase))
    return result;
  // The decimals are looked at after ValidateField has accepted the text, so a rejected field does
  // not use up the once-per-run check.
  if (!type.empty() && type[0] == 'D') return CheckAmountDecimals(master, text);
  return 0;
}

double DollarRound(EntityMaster& master, int year, double amount) {
  double rounded = RoundTo(master, amount, 2);
  // Whole-unit rounding needs both a dollar-rounded entity and a decimals check already made;
  // otherwise the amount stays at cents and the carry is untouched.
  if (master.decimals == 0 && master.amountCheckDone)
    rounded = DollarRoundCarry(master, year, rounded);
  return rounded;
}

// Carries what rounding drops into the year's next amount, so that rounded amounts add up to the
// rounded total. Three amounts of 10.40 give 10 (carry 0.40), 11 (carry -0.20) and 10 (carry
// 0.20): 31 for 31.20. A zero amount stays zero and leaves the carry for a later one; a year other
// than 0 or 1 has no carry and returns the amount as it came.
double DollarRoundCarry(EntityMaster& master, int year, double amount) {
  if (amount == 0 || year < 0 || year > 1) return amount;
  double& carry = master.carry[year];
  double sign = amount > 0 ? 1.0 : -1.0;
  // The magnitude is rounded and the amount's sign put back, so debits and credits round alike.
  // The carry is at most half a unit, so a sum whose sign differs from the amount's rounds to 0.
  double rounded = sign * RoundTo(master, std::fabs(amount + carry), 0);
  // Rounded to cents to keep binary fractions from building up over many amounts.
  carry = RoundTo(master, carry + amount - rounded, 2);
  return rounded;
}

// Looks the code up under the key "TA" plus the code. Each invalid code is listed, but after one
// Continue the question is not repeated; the result is then 0, the same as for a valid code.
int CheckYkc(YkcTableFile& table, const std::string& ykc, const std::string& reference) {
  SetKey(table, "T", "A", ykc);
  int found = FindRecord(table);
  if (found == 1) return 0;
  if (found < 0) return -1;
  int written =
      reference.empty()
          ? ListingLine(TheListing(), "Invalid YKC " + ykc, "", 1)
          : ListingLine(TheListing(), "Invalid YKC " + ykc + " in Ref #" + reference, "", 0);
  if (written != 0) return -1;
  if (table.continueChosen) return 0;
  if (!AskContinue("Invalid YKC(s)")) return Aborted();
  table.continueChosen = 1;
  return 0;
}

int LookupTranslateKey(YkcMapFile& map, const std::string& translateKey, std::string& ykc,
                       std::string& altCode) {
  // The key is the letters "KF" and then the translate key, 2 + 15 = 17 bytes. The two output
  // strings are filled on a match and left alone otherwise.
  SetKey(map, "K", "F", translateKey);
  int found = FindRecord(map);
  if (found == 1) {
    RecordField y = kMapFields[MapField::Ykc], a = kMapFields[MapField::AltCode];
    GetRecordField(map, ykc, y.width, y.offset);
    GetRecordField(map, altCode, a.width, a.offset);
    return 0;
  }
  // Listed for a missing key only; a failed read gives -1 without this entry, since it says
  // nothing about the key.
  if (found == 0)
    ListingLine(TheListing(), "No match in YKC MAP for Translate Key " + translateKey, "", 1);
  return -1;
}

// Needs the key set beforehand. On 0 the buffer is cleared, so no field of a previously read entry
// can slip into the new one.
int FindOrNewMapEntry(YkcMapFile& map) {
  int found = FindRecord(map);
  if (found == 1) return 1;
  if (found < 0) return -1;
  ClearRecord(map);
  return 0;
}

void SetMapText(YkcMapFile& map, int n, const std::string& text) {
  WriteText(map.record, FieldOf(kMapFields, n), text);
}
