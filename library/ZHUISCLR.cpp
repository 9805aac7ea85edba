// Code lists whose overflow lives in a binary work file of 102-byte entries (WKSEL<n><WSID>.TMP,
// entry n at byte offset (n - 1) x 102): SetCodeList of the programs that link tb_codelist_file.
#include <algorithm>

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHUISCLR"};
constexpr int16_t kBinaryMode = 32;
constexpr int kRowsOutsideThePage = 5;  // the smallest page: ScreenRows - 5 entries

long EntryPosition(int n) {
  return static_cast<long>(n - 1) * static_cast<long>(kCodeListEntryLength) + 1;
}

int OpenWorkFile(int t, ErrorTrap& trap) {
  CodeListInfo& info = CodeListTable(t);
  int16_t mode = kBinaryMode;
  int16_t recordLength = 0;
  std::string name = info.filePath;
  if (int err = trap.Trap(OpenCloseDOSFile(kDosFileOpen, info.handle, name, mode, recordLength, 0)))
    return err;
  info.status = kListFileOpen;
  return 0;
}

int DeleteWorkFile(const CodeListInfo& info, ErrorTrap& trap) {
  if (!dos::FileExists(info.filePath)) return 0;
  return trap.Trap(dos::DeleteFile(info.filePath));
}

int OpenList(int op, int t) {
  ErrorTrap trap(kModule, "/SetCodeList%");
  if (int err = DeleteWorkFile(CodeListTable(t), trap)) return err;
  if (op == kListOpenFile) return OpenWorkFile(t, trap);
  return 0;
}

int ReopenList(int t) {
  ErrorTrap trap(kModule, "/SetCodeList%");
  CodeListInfo& info = CodeListTable(t);
  if (int err = OpenWorkFile(t, trap)) return err;
  long length = 0;
  if (int err = trap.Trap(dos::Length(info.handle, length))) return err;
  info.count = static_cast<int16_t>(length / static_cast<long>(kCodeListEntryLength));
  info.kind = kListEntryOrder;
  return 0;
}

int SpillList(int t) {
  ErrorTrap trap(kModule, "/SetCodeList%");
  return OpenWorkFile(t, trap);
}

// DumpCodeList: page entries first to last written at their places in the file.
int DumpCodeList(int t, int first, int last) {
  ErrorTrap trap(kModule, "/DumpCodeList%");
  const CodeListInfo& info = CodeListTable(t);
  const CodeListPageState& page = CodeListPage();
  std::string block;
  for (int n = first; n <= last; ++n) block += page.At(n);
  if (block.empty()) return 0;
  return trap.Trap(dos::PutBytes(info.handle, EntryPosition(first), block.data(), block.size()));
}

int WriteEntry(int t, int n, const CodeListEntry&, const CodeListEntry& after) {
  ErrorTrap trap(kModule, "/SetCodeList%");
  return trap.Trap(
      dos::PutBytes(CodeListTable(t).handle, EntryPosition(n), after.data(), after.size()));
}

// LoadCodeList: the page over entries ele to ele + page size - 1, filled from the file until the
// page is full or the file ends.
int LoadCodeList(int t, int ele) {
  ErrorTrap trap(kModule, "/LoadCodeList%");
  StartCodeListPage(t, ele);
  CodeListPageState& page = CodeListPage();
  std::string block(page.entries.size() * kCodeListEntryLength, ' ');
  size_t read = 0;
  if (int err = trap.Trap(dos::GetBytes(CodeListTable(t).handle, EntryPosition(page.first),
                                        block.data(), block.size(), &read)))
    return err;
  size_t whole = read / kCodeListEntryLength;
  for (size_t i = 0; i < whole; ++i)
    page.entries[i] = block.substr(i * kCodeListEntryLength, kCodeListEntryLength);
  return 0;
}

int CloseList(int t) {
  ErrorTrap trap(kModule, "/SetCodeList%");
  CodeListInfo& info = CodeListTable(t);
  std::string name = info.filePath;
  int16_t mode = 0, recordLength = 0;
  return trap.Trap(OpenCloseDOSFile(kDosFileClose, info.handle, name, mode, recordLength, 0));
}

// Closes and deletes the work file while it is open; always answers 0 (a failure is traced).
int ReleaseList(int t) {
  ErrorTrap trap(kModule, "/SetCodeList%");
  CodeListInfo& info = CodeListTable(t);
  if (info.status != kListFileOpen) return 0;
  std::string name = info.filePath;
  int16_t mode = 0, recordLength = 0;
  OpenCloseDOSFile(kDosFileCloseDelete, info.handle, name, mode, recordLength, 0);
  return 0;
}

std::string NoSuffix() {
  return "";
}

int MinimumPage() {
  return std::max(ScreenRows() - kRowsOutsideThePage, 1);
}

const CodeListStore kStore{
    .module = "ZHUISCLR",
    .extension = ".TMP",
    .minimumPage = MinimumPage,
    .entryNumbers = false,
    .spillsOnlyFromTail = false,
    .sorting = false,
    .open = OpenList,
    .reopen = ReopenList,
    .spill = SpillList,
    .writePage = DumpCodeList,
    .writeEntry = WriteEntry,
    .loadPage = LoadCodeList,
    .afterFlush = nullptr,
    .close = CloseList,
    .release = ReleaseList,
    .deleteCode = nullptr,
    .find = nullptr,
    .reportSuffix = NoSuffix,
};

}  // namespace

int16_t SetCodeList(int16_t op, std::string& code, std::string& mark, std::string& desc,
                    int16_t& ele, int16_t& table) {
  return RunCodeListOp(kStore, op, code, mark, desc, ele, table);
}
