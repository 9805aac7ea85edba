// Code lists whose overflow lives in a record-manager work file (WKSEL<n><WSID>.BTV), which can
// also keep a list sorted by code: SetCodeList of the programs that link tb_codelist_btrieve.
//
// Work file: 102-byte records, one key. A sorted list (operation 3) keys bytes 0-13 (code and
// entry number, a string key, no duplicates, modifiable); an entry-order list keys bytes 12-13
// (the entry number, an integer key, no duplicates, not modifiable).
#include <algorithm>

#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUISCLS.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHUISCLB"};
constexpr int kMinimumPage = 20;
constexpr int kSortedKeyLength = 14;  // code and entry number
constexpr int kNumberKeyLength = 2;   // entry number
constexpr int kStatBufferLength = 80;
constexpr int kIntegerKeyType = 1;
constexpr int16_t kDuplicateStatus = kBtrStatusBase + btr::kDuplicateKey;

// The key buffer of the last call, shown in the failure report.
std::string& LastKey() {
  static std::string key;
  return key;
}

bool IsSorted(int t) {
  return CodeListTable(t).kind == kListSorted;
}

// The stored key of an entry in list t's file.
std::string KeyOf(int t, const CodeListEntry& entry) {
  if (IsSorted(t)) return entry.substr(0, kSortedKeyLength);
  return entry.substr(kEntryNumberOffset, kNumberKeyLength);
}

// One call on list t's file: data is the record buffer (102 bytes), key the key buffer.
int16_t Call(int op, int t, CodeListEntry& data, std::string& key, int keyNumber = 0) {
  CodeListInfo& info = CodeListTable(t);
  if (data.size() < kCodeListEntryLength) data.resize(kCodeListEntryLength, ' ');
  if (key.size() < static_cast<size_t>(kSortedKeyLength))
    key.resize(static_cast<size_t>(kSortedKeyLength), '\0');
  int16_t length = static_cast<int16_t>(kCodeListEntryLength);
  int16_t status = BtrieveFar(op, info.handle, data, length, key, keyNumber);
  LastKey() = key;
  return status;
}

bool EndOfKeys(int16_t status) {
  return status == kBtrKeyNotFound || status == kBtrEndOfFile;
}

int OpenFile(int t) {
  CodeListInfo& info = CodeListTable(t);
  std::string data;
  std::string key = info.filePath + " ";
  int16_t length = 0;
  info.handle = 0;
  int16_t status = BtrieveFar(btr::kOpOpen, info.handle, data, length, key, 0);
  LastKey() = info.filePath;
  if (status == 0) info.status = kListFileOpen;
  return status;
}

// CreateCLFile: creates and opens the work file, sorted for operation 3, else in entry order.
int CreateCLFile(int op, int t) {
  SetTraceName("ZHUISCLB/CreateCLFile%");
  if (TraceLevel() >= 1000) ModuleTrace();
  CodeListInfo& info = CodeListTable(t);
  bool sorted = op == kListOpenSorted;
  std::string spec = BtrieveFileSpec(static_cast<int16_t>(kCodeListEntryLength), 1, 0, 0, 0);
  spec += sorted
              ? BtrieveKeySpec(1, kSortedKeyLength, 0, 1, 0, 0)
              : BtrieveKeySpec(kEntryNumberOffset + 1, kNumberKeyLength, 0, 0, kIntegerKeyType, 0);
  if (int16_t status = CreateBtrieveFile(info.filePath, spec, 0)) return status;
  info.kind = sorted ? kListSorted : kListEntryOrder;
  return OpenFile(t);
}

int OpenList(int op, int t) {
  if (op == kListOpenMemory) return 0;
  return CreateCLFile(op, t);
}

int ReopenList(int t) {
  CodeListInfo& info = CodeListTable(t);
  if (int status = OpenFile(t)) return status;
  std::string stat(kStatBufferLength, '\0');
  if (int16_t status = BtrieveStat(info.handle, stat)) return status;
  info.count = static_cast<int16_t>(RecordLong(stat, 6));
  int16_t flags = RecordWord(stat, kSpecLength + kKeySpecFlags);
  bool integer = (flags & kKeyFlagExtendedType) &&
                 static_cast<uint8_t>(stat[kSpecLength + kKeySpecType]) == kIntegerKeyType;
  info.kind = integer ? kListEntryOrder : kListSorted;
  return 0;
}

int SpillList(int t) {
  return CreateCLFile(kListOpenFile, t);
}

// Page entries first to last inserted with their keys; an entry already in the file is skipped.
int InsertPage(int t, int first, int last) {
  const CodeListPageState& page = CodeListPage();
  for (int n = first; n <= last; ++n) {
    CodeListEntry entry = page.At(n);
    std::string key;
    int16_t status = Call(btr::kOpInsert, t, entry, key);
    if (status != 0 && status != kDuplicateStatus) return status;
  }
  return 0;
}

// Replace: the stored entry is read by its old key and updated; one not yet in the file changes
// only in the page and reaches the file with the next flush or page change.
int WriteEntry(int t, int, const CodeListEntry& before, const CodeListEntry& after) {
  CodeListEntry stored;
  std::string key = KeyOf(t, before);
  int16_t status = Call(btr::kOpGetEqual, t, stored, key);
  if (EndOfKeys(status)) return 0;
  if (status) return status;
  CodeListEntry data = after;
  return Call(btr::kOpUpdate, t, data, key);
}

// Steps key-only from the first key `steps` times; the key reached is left in key.
int16_t StepKeys(int t, int steps, std::string& key) {
  CodeListEntry data;
  int16_t status = Call(btr::kOpGetFirst + btr::kKeyOnlyBias, t, data, key);
  for (int i = 0; i < steps && status == 0; ++i)
    status = Call(btr::kOpGetNext + btr::kKeyOnlyBias, t, data, key);
  return status;
}

// LoadCodeList: the page over entries ele to ele + page size - 1, from the ele-th key in code
// order (sorted lists) or from entry number ele on.
int LoadCodeList(int t, int ele) {
  SetTraceName("ZHUISCLB/LoadCodeList%");
  if (TraceLevel() >= 1000) ModuleTrace();
  StartCodeListPage(t, ele);
  CodeListPageState& page = CodeListPage();
  std::string key(kSortedKeyLength, '\0');
  int16_t status = 0;
  if (IsSorted(t)) {
    status = StepKeys(t, ele - 1, key);
  } else {
    CodeListEntry number = BlankCodeListEntry();
    SetEntryNumber(number, static_cast<int16_t>(ele));
    key = KeyOf(t, number);
  }
  if (status == 0) {
    CodeListEntry entry;
    status = Call(btr::kOpGetGreaterOrEqual, t, entry, key);
    for (int n = page.first; status == 0 && n <= page.last; ++n) {
      page.At(n) = entry;
      if (n < page.last) status = Call(btr::kOpGetNext, t, entry, key);
    }
  }
  if (status == 0 || EndOfKeys(status)) return 0;
  MessageBox("ZHUISELC(LoadCodeList): Error " + NumText(status) +
             " loading codeList. Table=" + NumText(t) + " Element=" + NumText(ele));
  return status;
}

// A sorted list reads its page again after a flush, so that it shows the entries in code order.
int ReloadSorted(int t) {
  if (!IsSorted(t)) return 0;
  return LoadCodeList(t, CodeListPage().first);
}

int CloseList(int t) {
  CodeListEntry data;
  std::string key;
  return Call(btr::kOpClose, t, data, key);
}

// Closes an open work file and deletes the file whenever it exists; answers the close status.
int ReleaseList(int t) {
  const CodeListInfo& info = CodeListTable(t);
  int status = info.status == kListFileOpen ? CloseList(t) : 0;
  if (!info.filePath.empty() && dos::FileExists(info.filePath))
    kModule.Trap(dos::DeleteFile(info.filePath));
  return status;
}

std::string PaddedCode(std::string_view code) {
  return EntryText(code, 0, kEntryCodeWidth);
}

// The key of code with entry number 0: the first key a code can have.
std::string FirstKeyOf(std::string_view code) {
  return PaddedCode(code) + std::string(kNumberKeyLength, '\0');
}

// Operation 0: deletes the entry of code from the file and reloads the page owner's page.
int DeleteCode(int t, const std::string& code) {
  CodeListInfo& info = CodeListTable(t);
  if (info.status != kListFileOpen) {
    MessageBox("Code list " + NumText(t) + " has no open file. Status=" + NumText(info.status));
    return kListRefused;
  }
  std::string wanted = PaddedCode(code);
  CodeListEntry entry;
  std::string key = FirstKeyOf(code);
  int16_t status = IsSorted(t) ? Call(btr::kOpGetGreaterOrEqual, t, entry, key)
                               : Call(btr::kOpGetFirst, t, entry, key);
  while (status == 0 && EntryCode(entry) != wanted && !IsSorted(t))
    status = Call(btr::kOpGetNext, t, entry, key);
  if (EndOfKeys(status) || (status == 0 && EntryCode(entry) != wanted)) return 0;
  if (status) return status;
  if (int16_t err = Call(btr::kOpDelete, t, entry, key)) return err;
  --info.count;
  if (EntryMark(entry) == kMarkChosen) --info.marked;
  const CodeListPageState& page = CodeListPage();
  if (CodeListTable(page.owner).status == kListFileOpen)
    return LoadCodeList(page.owner, page.first);
  return 0;
}

// The position in code order of the first entry whose code is code: 1 + the keys below it.
int16_t CountKeysBelow(int t, const std::string& wanted, int16_t& position) {
  CodeListEntry data;
  std::string key;
  position = 1;
  int16_t status = Call(btr::kOpGetFirst + btr::kKeyOnlyBias, t, data, key);
  while (status == 0 && key.substr(0, kEntryCodeWidth) < wanted) {
    ++position;
    status = Call(btr::kOpGetNext + btr::kKeyOnlyBias, t, data, key);
  }
  return EndOfKeys(status) ? 0 : status;
}

int FindInFile(int t, const std::string& wanted, int16_t& ele) {
  CodeListEntry entry;
  std::string key = FirstKeyOf(wanted);
  int16_t status = Call(btr::kOpGetGreaterOrEqual, t, entry, key);
  if (EndOfKeys(status)) return 0;
  if (status) return status;
  if (key.substr(0, kEntryCodeWidth) != wanted) return 0;
  return CountKeysBelow(t, wanted, ele);
}

int FindInPage(int t, const std::string& wanted, int16_t& ele) {
  const CodeListPageState& page = CodeListPage();
  int last = page.LastUsed(CodeListTable(t).count);
  for (int n = page.first; n <= last; ++n)
    if (EntryCode(page.At(n)) == wanted) {
      ele = static_cast<int16_t>(n);
      return 0;
    }
  return 0;
}

int Find(int t, std::string& code, std::string& mark, std::string& desc, int16_t& ele);

std::string KeySuffix() {
  return " key=" + LastKey();
}

const CodeListStore kStore{
    .module = "ZHUISCLB",
    .extension = ".BTV",
    .minimumPage = [] { return kMinimumPage; },
    .entryNumbers = true,
    .spillsOnlyFromTail = true,
    .sorting = true,
    .open = OpenList,
    .reopen = ReopenList,
    .spill = SpillList,
    .writePage = InsertPage,
    .writeEntry = WriteEntry,
    .loadPage = LoadCodeList,
    .afterFlush = ReloadSorted,
    .close = CloseList,
    .release = ReleaseList,
    .deleteCode = DeleteCode,
    .find = Find,
    .reportSuffix = KeySuffix,
};

// Operation 16 on a sorted list with entries: ele := the position of code in code order (0 when
// it is not there); a found entry comes back as by operation 11.
int Find(int t, std::string& code, std::string& mark, std::string& desc, int16_t& ele) {
  const CodeListInfo& info = CodeListTable(t);
  ele = 0;
  if (info.kind != kListSorted || info.count == 0) return 0;
  CodeListPageState& page = CodeListPage();
  if (page.owner != t || page.first == 0)
    if (int err = LoadCodeListPage(kStore, t, 1)) return err;
  std::string wanted = PaddedCode(code);
  int last = page.LastUsed(info.count);
  bool inPage = page.first > 0 && last >= page.first && EntryCode(page.At(page.first)) <= wanted &&
                wanted <= EntryCode(page.At(last));
  int err = inPage ? FindInPage(t, wanted, ele) : FindInFile(t, wanted, ele);
  if (err || ele == 0) return err;
  return GetCodeListEntry(kStore, t, ele, code, mark, desc);
}

}  // namespace

int16_t SetCodeList(int16_t op, std::string& code, std::string& mark, std::string& desc,
                    int16_t& ele, int16_t& table) {
  return RunCodeListOp(kStore, op, code, mark, desc, ele, table);
}
