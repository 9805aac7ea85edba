// The Great Plains direct import of the general-ledger account file.
#include "importer/DirectImport.h"

#include <cstdint>
#include <cstdio>

#include "importer/AccountImport.h"
#include "importer/EntityFiles.h"
#include "importer/ExceptionsListing.h"
#include "importer/FieldText.h"
#include "importer/ImportRun.h"
#include "platform/btrieve/btrieve.h"

namespace {

constexpr int kRecordLength = 218;
constexpr int kKeyLength = 7;
constexpr int kDescriptionOffset = 11, kDescriptionWidth = 30;
constexpr int kBalanceOffset = 57, kAmountWidth = 8, kPeriods = 13;
constexpr std::size_t kAccountWidth = 15;
constexpr double kCents = 0.01;

// A segment is an unsigned 16-bit little-endian number.
int Segment(const std::string& record, std::size_t offset) {
  auto low = static_cast<uint8_t>(record[offset]), high = static_cast<uint8_t>(record[offset + 1]);
  return static_cast<uint16_t>(low | high << 8);
}

std::string Digits(int value, int atLeast) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", atLeast, value);
  return buffer;
}

double PackedAmount(DirectSourceFile& source, int offset) {
  return GetPackedField(source, kAmountWidth, offset, 0);
}

// One year's amount into the line's totals: debit or credit by its sign, after the range and
// decimals checks. 0, 1 when the amount is out of range (the record is not imported), or -1
// when the user cancelled.
int AddDirectAmount(ImportRun& run, const std::string& account, double amount, double& total) {
  EntityMaster& m = *run.master;
  char mark = amount < 0 ? 'C' : 'D';
  if (amount < 0) amount = -amount;
  if (int checked = CheckLineAmount(m, amount, Trim(account))) return checked;
  if (CheckAmountDecimals(m, FormatAmount(m, amount)) != 0) return -1;
  total += mark == 'D' ? amount : -amount;
  return 0;
}

// An account number longer than the account field would be cut by its key, and two records
// could become one account: such a record is listed with its segments and not imported. 0 it
// fits, 1 it does not, -1 the listing could not be written and the user cancelled.
int CheckAccountFits(const std::string& account) {
  if (account.size() <= kAccountWidth) return 0;
  std::string message = ExceedsLengthMessage(account, static_cast<int>(kAccountWidth));
  return ListingLine(TheListing(), message, "", 1) == -1 ? -1 : 1;
}

// The YKC of the account through the map; 0, or -1 when the user cancelled.
int DirectYkc(ImportRun& run, const std::string& account) {
  std::string ykc, altCode;
  if (LookupTranslateKey(*run.map, account, ykc, altCode) == -1) ykc = "     ";
  if (CheckYkc(*run.table, ykc, "") != 0) return -1;
  SetMasterText(*run.master, AccountField::Ykc, ykc);
  return 0;
}

// One account record: 0 go on, -1 the loop ends.
int ImportDirectRecord(ImportRun& run, DirectSourceFile& source) {
  EntityMaster& m = *run.master;
  AccountTotals& totals = *run.totals;
  std::string account = DirectAccountNumber(source.record);
  if (int fits = CheckAccountFits(account)) return fits == -1 ? -1 : 0;
  SetKey(m, "B", "A", account);
  int found = FindOrNewMasterRecord(m);
  if (found < 0) return -1;
  ShowImportStatus(run.statusWindow, " Acct#: ", account);
  if (found == 1 && !run.options->overwrite) return 0;
  SetMasterText(m, AccountField::Number, account);
  std::string description;
  GetRecordField(source, description, kDescriptionWidth, kDescriptionOffset);
  if (run.options->upperCase) description = UpperCase(description);
  SetMasterText(m, AccountField::Description, description);
  double beginning = PackedAmount(source, kBalanceOffset);
  if (run.priorYearImported)
    if (int added = AddDirectAmount(run, account, beginning * kCents, totals.prior))
      return added == -1 ? -1 : 0;
  if (run.currentYearImported) {
    double sum = beginning;
    for (int period = 1; period <= kPeriods; ++period)
      sum += PackedAmount(source, kBalanceOffset + period * kAmountWidth);
    if (int added = AddDirectAmount(run, account, sum * kCents, totals.current))
      return added == -1 ? -1 : 0;
  }
  if (MapOption(run) && run.map && DirectYkc(run, account) != 0) return -1;
  return SaveAccount(run) == 0 ? 0 : -1;
}

}  // namespace

DirectSourceFile::DirectSourceFile(const std::string& fileName) {
  recordLength = kRecordLength;
  keyLength = kKeyLength;
  decimals = 0;
  name = fileName;
  BtrieveFileOp(*this, btr::kOpOpen, btr::kModeReadOnly, "", kReportBoth);
}

std::string BuildSourceName(const ImportRun& run) {
  return run.options ? run.options->path + run.options->file : "";
}

std::string DirectAccountNumber(const std::string& record) {
  if (record.size() < 8) return std::string(kAccountWidth, ' ');
  std::string account(1, record[1]);
  account += "-" + Digits(Segment(record, 2), 3) + "-" + Digits(Segment(record, 4), 4) + "-" +
             Digits(Segment(record, 6), 3);
  if (account.size() < kAccountWidth) account.resize(kAccountWidth, ' ');
  return account;
}

int DirectImport(ImportRun& run) {
  if (ExceptionsListing* listing = TheListing()) listing->directImport = 1;
  char years = run.options->greatPlainsYear;
  run.currentYearImported = years == 'B' || years == 'C';
  run.priorYearImported = years == 'B' || years == 'P';
  DirectSourceFile& source = *run.direct;
  int status = ReadRecord(source, btr::kOpGetFirst);
  while (status == 0) {
    int result = ImportDirectRecord(run, source);
    run.totals->Clear();
    if (result != 0) break;
    status = ReadRecord(source, btr::kOpGetNext);
  }
  return 1;
}
