// YKC table files: table letters and names, open, close and the reads.
#include "entitydata/ZHDBYKIN.h"

#include "library/ZHBTRVQF.h"
#include "library/ZHSYSCTL.h"
#include "platform/btrieve/btrieve.h"

namespace {

// Chooses, opens and reads the YKC table files. A code is turned into a table letter and the
// letter into a file name; the open fills a slot, which the reads and the close then take. The two
// letter lists serve different questions, one the entity type and the other the installed product.
struct LetterRule {
  const char* code;
  const char* letter;
};
constexpr LetterRule kEntityTypeLetters[] = {{"NQ", "C"}, {"RJ", "F"}, {"QH", "P"},
                                             {"JH", "S"}, {"JV", "M"}, {"HN", "T"}};
constexpr LetterRule kProductLetters[] = {{"NQ", "C"}, {"RJ", "F"}, {"QH", "P"},
                                          {"JH", "S"}, {"JV", "T"}, {"HN", "I"}};

}  // namespace

YkcTableRecord NewYkcTableRecord(std::string_view secondLetter, std::string_view ykc) {
  YkcTableRecord record(kYkcRecordLength, '\0');
  SetFieldText(record, YkcRec::RecordType, "T");
  SetFieldText(record, YkcRec::SecondLetter, secondLetter);
  SetFieldText(record, YkcRec::Ykc, ykc);
  return record;
}

std::string YkcTableLetter(std::string_view entityType) {
  for (const LetterRule& rule : kEntityTypeLetters)
    if (entityType == rule.code) return rule.letter;
  // An unlisted "AB" gives "B". A code shorter than two characters gives no letter, and so the
  // name "QXTABLE.BTV".
  return entityType.size() >= 2 ? std::string(1, entityType[1]) : "";
}

std::string YkcTableName(std::string_view letter) {
  return TableDir() + "QX" + std::string(letter) + "TABLE.BTV";
}

std::string DefaultYkcTableName() {
  std::string product = GetSysCtl(SysField::ProductCode);
  for (const LetterRule& rule : kProductLetters)
    if (product == rule.code) return YkcTableName(rule.letter);
  return YkcTableName("");
}

int16_t OpenCloseYkcTable(int mode, int16_t& slot, std::string& fileName, int close) {
  std::string none;
  int16_t length = 0;
  if (close != 0) {
    std::string key(64, ' ');
    int16_t status = BtrieveFar(btr::kOpClose, slot, none, length, key, 0);
    // The slot is cleared even when the close fails, so the caller cannot use it again.
    slot = 0;
    return status;
  }
  if (fileName.empty()) fileName = DefaultYkcTableName();
  // A Btrieve open takes the file name in the key buffer, where the blank marks its end.
  std::string key = fileName + " ";
  return BtrieveFar(btr::kOpOpen, slot, none, length, key, mode);
}

int16_t ReadYkcTableRecord(int16_t slot, YkcTableRecord& record, std::string_view relation,
                           int lockMode, std::string_view keyOnly) {
  record.resize(kYkcRecordLength, '\0');
  SetFieldText(record, YkcRec::RecordType, "T");
  int16_t status = 0;
  bool keysOnly = keyOnly == "K";
  // The caller's lock mode is ignored for a key-only read, which fetches no record to lock.
  int op = RelationOp(relation, keysOnly ? 0 : lockMode, status);
  if (status != 0) return status;
  if (keysOnly) op += btr::kKeyOnlyBias;
  std::string key = FieldText(record, YkcRec::Key);
  std::string buffer = keysOnly ? std::string(kYkcRecordLength, '\0') : std::string();
  // A full read goes straight into the caller's record. A key-only read gets a scratch buffer, so
  // the record's other bytes survive.
  std::string& data = keysOnly ? buffer : record;
  int16_t length = kYkcRecordLength;
  status = BtrieveFar(op, slot, data, length, key, 1);
  if (status == 0 && keysOnly) SetFieldText(record, YkcRec::Key, key);
  return status;
}
