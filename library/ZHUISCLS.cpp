// Code lists: the list table, the shared page and the operations of SetCodeList that both work-file
// back ends share.
#include "library/ZHUISCLS.h"

#include <algorithm>
#include <array>

#include "library/ZHBTCREA.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIFATL.h"
#include "platform/dos/dos.h"

namespace {

// The page never holds more than this many bytes; the host always has room for it beside the
// 12 KB the page rule keeps free.
constexpr int kPageBytesLimit = 65536;
constexpr int kKeptFree = 12288;

// There is one slot more than there are lists, so a list number is its own index; slot 0 belongs
// to no list.
std::array<CodeListInfo, kCodeLists + 1>& Table() {
  static std::array<CodeListInfo, kCodeLists + 1> table;
  return table;
}

// The free space for arrays, as the page rule asks for it.
int FreeArrayMemory() {
  return kPageBytesLimit + kKeptFree;
}

// size := MIN(MAX(wanted, minimum), MIN(free - 12288, 65536) \ 102); 14 when below the minimum.
int PageRule(int wanted, int minimum, int16_t& size) {
  // With 642 entries of room, a wish for 1000 gives 642, and a wish below the minimum is raised to
  // the minimum. Integer division drops the last partial entry.
  int room = std::min(FreeArrayMemory() - kKeptFree, kPageBytesLimit) /
             static_cast<int>(kCodeListEntryLength);
  int result = std::min(std::max(wanted, minimum), room);
  // Only a minimum above the room gets here. size is left untouched, so the caller's old page size
  // survives a refusal.
  if (result < minimum) return kListNoRoom;
  size = static_cast<int16_t>(result);
  return 0;
}

bool OwnsPage(int list) {
  return CodeListPage().owner == list;
}

// The list an open takes: the first one that is free, or kept in memory only with its entries
// gone from the page; failing that the first memory list (whose entries the new list replaces).
int FreeList() {
  // A memory list becomes page owner with its first append or load, not with its open. Until then
  // this pass counts it as reusable, so append to a list before opening the next one.
  for (int t = 1; t <= kCodeLists; ++t) {
    const CodeListInfo& info = Table()[t];
    if (info.status == kListFree || (info.status == kListInMemory && !OwnsPage(t))) return t;
  }
  // After the first pass, a memory list still found here must be the page owner, so there is at
  // most one. Lists with an open or closed file are passed over; they stay taken until they are
  // released.
  for (int t = 1; t <= kCodeLists; ++t)
    if (Table()[t].status == kListInMemory) return t;
  return 0;
}

// An entry from the caller's texts: code (12, or 24 split into code and display code), mark (1)
// and description (75).
CodeListEntry MakeEntry(const CodeListInfo& info, std::string_view code, std::string_view mark,
                        std::string_view desc, int16_t number) {
  CodeListEntry entry = BlankCodeListEntry();
  SetEntryText(entry, kEntryCodeOffset, kEntryCodeWidth, code);
  std::string_view display = code;
  // In a split list characters 13 to 24 become the display code: ABCDEFGHIJKLMNOP is stored as
  // ABCDEFGHIJKL and shown as MNOP. With 12 characters or fewer the display code is blank. Without
  // the split the code serves as both.
  if (info.split)
    display = code.size() > kEntryCodeWidth ? code.substr(kEntryCodeWidth) : std::string_view();
  SetEntryText(entry, kEntryDisplayOffset, kEntryCodeWidth, display);
  SetEntryText(entry, kEntryMarkOffset, 1, mark);
  SetEntryText(entry, kEntryDescriptionOffset, kEntryDescriptionWidth, desc);
  SetEntryNumber(entry, number);
  return entry;
}

// Only the » mark counts, not the locked one. An entry that was chosen and stays chosen goes down
// and up by one, so the total holds.
void CountMark(CodeListInfo& info, char before, char after) {
  if (before == kMarkChosen) --info.marked;
  if (after == kMarkChosen) ++info.marked;
}

// The page of list t with entry ele in it (loaded when another list owns it or ele lies outside).
int EnsurePage(const CodeListStore& store, int t, int ele) {
  // A result of 0 does not prove that the page holds ele: a memory list that lost the page gets an
  // empty one. Callers check Holds, or use At, which answers with a blank entry.
  const CodeListPageState& page = CodeListPage();
  if (page.owner == t && page.Holds(ele)) return 0;
  return LoadCodeListPage(store, t, ele);
}

// The list stays owner of its emptied page, but loses the ready mark, so the selection list no
// longer takes the page as readable.
void ClearPageOf(int t) {
  CodeListPageState& page = CodeListPage();
  if (page.owner == t) EmptyCodeListPage(t);
  if (page.ready == t) page.ready = 0;
}

int Open(const CodeListStore& store, int16_t op, int16_t ele, int16_t& table) {
  if (op == kListOpenSorted && !store.sorting) return kListRefused;
  int t = FreeList();
  if (t == 0) {
    // The caller sees list number 10, which IsCodeListNumber refuses in later calls.
    table = kCodeLists + 1;
    return kListRefused;
  }
  int16_t size = 0;
  // Here ele is the page size wanted. The rule runs before the reset, so a refusal leaves the old
  // list in slot t as it was.
  if (int err = PageRule(ele, store.minimumPage(), size)) return err;
  CodeListInfo& info = Table()[t];
  // The reset drops count, marks and split flag of the slot's former list. The back end's open
  // comes last because it finds the path and page size in the table.
  info = CodeListInfo{};
  info.filePath = CodeListFileName(t, store.extension);
  info.status = kListInMemory;
  info.descriptionWidth = static_cast<int16_t>(kEntryDescriptionWidth);
  info.pageSize = size;
  ClearPageOf(t);  // a page of the list's former life; another list's page stays as it is
  table = static_cast<int16_t>(t);
  return store.open(op, t);
}

// Unlike an open, this keeps the number and does not reset the table entry, so the split flag is
// not cleared here. A file still open is closed first, before the back end takes the file up
// again.
int Reopen(const CodeListStore& store, int t, int16_t ele) {
  CodeListInfo& info = Table()[t];
  if (info.status == kListFileOpen)
    if (int err = store.close(t)) return err;
  int16_t size = 0;
  if (int err = PageRule(ele, store.minimumPage(), size)) return err;
  info.pageSize = size;
  info.filePath = CodeListFileName(t, store.extension);
  info.descriptionWidth = static_cast<int16_t>(kEntryDescriptionWidth);
  ClearPageOf(t);
  return store.reopen(t);
}

int Append(const CodeListStore& store, int t, const std::string& code, const std::string& mark,
           const std::string& desc) {
  CodeListInfo& info = Table()[t];
  CodeListPageState& page = CodeListPage();
  int next = info.count + 1;
  // The other list's page is dropped without being written, which is why that list must be flushed
  // first. The bounds become 0 to 0, so the next test starts a new page and writes nothing.
  if (page.owner != t) EmptyCodeListPage(t);
  if (!page.Holds(next)) {
    // The page is full. With 642 entries per page, entry 643 sends 1 to 642 to the file and starts
    // a page for 643 to 1284. A back end that spills only from the tail skips the write when the
    // page does not end at the count.
    if (page.last > 0 && (!store.spillsOnlyFromTail || page.last == info.count)) {
      // The work file must exist before the page can be written to it, so a memory list is spilled
      // first. An error returns before the count moves, and the new entry is not added.
      if (info.status == kListInMemory)
        if (int err = store.spill(t)) return err;
      if (int err = store.writePage(t, page.first, page.LastUsed(info.count))) return err;
    }
    StartCodeListPage(t, next);
  }
  CodeListEntry entry =
      MakeEntry(info, code, mark, desc, static_cast<int16_t>(store.entryNumbers ? next : 0));
  page.At(next) = entry;
  info.count = static_cast<int16_t>(next);
  CountMark(info, ' ', EntryMark(entry));
  return 0;
}

int Replace(const CodeListStore& store, int t, int ele, const std::string& code,
            const std::string& mark, const std::string& desc) {
  CodeListInfo& info = Table()[t];
  // A number outside the list is ignored and answered with 0, so nothing is reported.
  if (ele < 1 || ele > info.count) return 0;
  if (int err = EnsurePage(store, t, ele)) return err;
  CodeListPageState& page = CodeListPage();
  if (!page.Holds(ele)) return 0;  // a memory list whose page another list took
  // This has to be a copy: the next lines overwrite the page slot, while the mark count and the
  // back end still need the old form.
  CodeListEntry before = page.At(ele);
  // The entry number is carried over from the old entry, since the caller's texts do not include
  // it.
  CodeListEntry after = MakeEntry(info, code, mark, desc, EntryNumber(before));
  page.At(ele) = after;
  CountMark(info, EntryMark(before), EntryMark(after));
  // A change to a file list goes to the file at once; for a list in memory the page is the only
  // place that holds it.
  if (info.status == kListFileOpen) return store.writeEntry(t, ele, before, after);
  return 0;
}

int Flush(const CodeListStore& store, int t, int16_t& ele) {
  CodeListInfo& info = Table()[t];
  CodeListPageState& page = CodeListPage();
  // The count goes back to the caller in each case, even when another list owns the page and
  // nothing is flushed.
  ele = info.count;
  if (page.owner != t) return 0;
  // Only file lists are written, and only up to the count, so the blank rest of the last page
  // stays out of the file. A memory list just gets the ready mark.
  if (info.status == kListFileOpen && info.count > 0 && page.first > 0 &&
      page.first <= info.count) {
    if (int err = store.writePage(t, page.first, page.LastUsed(info.count))) return err;
    if (store.afterFlush)
      if (int err = store.afterFlush(t)) return err;
  }
  page.ready = static_cast<int16_t>(t);
  return 0;
}

int Close(const CodeListStore& store, int t) {
  CodeListInfo& info = Table()[t];
  if (info.status != kListFileOpen) return 0;
  int err = store.close(t);
  // The list counts as closed even if the close failed; the error is still returned. Count and
  // marks are kept, but the page is emptied.
  info.status = kListFileClosed;
  info.handle = 0;
  if (OwnsPage(t)) EmptyCodeListPage(t);
  return err;
}

int Release(const CodeListStore& store, int16_t& table) {
  int t = table;
  // The back end goes first because it still needs the handle and path of the table entry. Its
  // answer is returned only after the slot has been freed, so a failure does not keep the number
  // taken.
  int answer = store.release(t);
  CodeListInfo& info = Table()[t];
  info.status = kListFree;
  info.handle = 0;
  info.count = 0;
  info.marked = 0;
  info.split = 0;
  info.descriptionWidth = 0;
  ClearPageOf(t);
  table = 0;
  return answer;
}

int Dispatch(const CodeListStore& store, int16_t op, std::string& code, std::string& mark,
             std::string& desc, int16_t& ele, int16_t& table) {
  // The opens come before the number check because table is only an output for them and may hold
  // anything.
  if (op == kListOpenMemory || op == kListOpenFile || op == kListOpenSorted)
    return Open(store, op, ele, table);
  // A release sets the caller's number to 0, so a second release of the same variable ends here
  // without an error.
  if (op == kListRelease && table == 0) return 0;
  if (!IsCodeListNumber(table)) return kListRefused;
  int t = table;
  CodeListInfo& info = Table()[t];
  switch (op) {
    case kListDeleteCode:
      return store.sorting ? store.deleteCode(t, code) : kListRefused;
    case kListReopen:
      return Reopen(store, t, ele);
    case kListAppend:
      return Append(store, t, code, mark, desc);
    case kListReplace:
      return Replace(store, t, ele, code, mark, desc);
    case kListLoadPage:
      return LoadCodeListPage(store, t, ele);
    case kListFlush:
      return Flush(store, t, ele);
    case kListClose:
      return Close(store, t);
    case kListRelease:
      return Release(store, table);
    case kListGet:
      return GetCodeListEntry(store, t, ele, code, mark, desc);
    case kListSetPageSize:
      // This changes only the size in the table. The current page keeps its bounds until a new
      // page is started.
      return PageRule(ele, store.minimumPage(), info.pageSize);
    case kListCount:
      ele = info.count;
      return 0;
    case kListMarked:
      ele = info.marked;
      return 0;
    case kListFind:
      return store.sorting ? store.find(t, code, mark, desc, ele) : kListRefused;
    case kListSplit:
      // An open clears this flag, so it has to be set after the open and before the first append;
      // entries already stored are not divided again.
      info.split = -1;
      return 0;
    default:
      return kListRefused;
  }
}

}  // namespace

// ---- Entries ------------------------------------------------------------------------------------

CodeListEntry BlankCodeListEntry() {
  CodeListEntry entry(kCodeListEntryLength, ' ');
  // The number is binary. Left as two blanks it would read as 8224 (hex 2020) instead of 0.
  SetEntryNumber(entry, 0);
  return entry;
}

std::string EntryText(std::string_view entry, std::size_t offset, std::size_t width) {
  // substr throws when the offset lies past the end, so a short entry gives blanks here instead.
  if (offset >= entry.size()) return std::string(width, ' ');
  std::string text(entry.substr(offset, width));
  text.resize(width, ' ');
  return text;
}

void SetEntryText(CodeListEntry& entry, std::size_t offset, std::size_t width,
                  std::string_view text) {
  if (entry.size() < kCodeListEntryLength) entry.resize(kCodeListEntryLength, ' ');
  std::string field(text.substr(0, width));
  // The field is brought to exactly width before the replace; a shorter or longer text would shift
  // all fields behind it.
  field.resize(width, ' ');
  entry.replace(offset, width, field);
}

int16_t EntryNumber(std::string_view entry) {
  return RecordWord(entry, kEntryNumberOffset);
}

void SetEntryNumber(CodeListEntry& entry, int16_t number) {
  SetRecordWord(entry, kEntryNumberOffset, number);
}

// ---- Table and page -----------------------------------------------------------------------------

bool IsCodeListNumber(int list) {
  return list >= 1 && list <= kCodeLists;
}

CodeListInfo& CodeListTable(int list) {
  static CodeListInfo scratch;
  if (!IsCodeListNumber(list)) {
    // The scratch entry is reset on each bad number, so values written through an earlier
    // reference do not show up in the next call.
    scratch = CodeListInfo{};
    return scratch;
  }
  return Table()[list];
}

CodeListPageState& CodeListPage() {
  static CodeListPageState page;
  return page;
}

const CodeListEntry& CodeListPageState::At(int n) const {
  static const CodeListEntry blank = BlankCodeListEntry();
  // The second test covers bounds that promise more entries than the vector has. On a page
  // starting at 643, entry 650 is index 7.
  if (!Holds(n) || static_cast<size_t>(n - first) >= entries.size()) return blank;
  return entries[static_cast<size_t>(n - first)];
}

CodeListEntry& CodeListPageState::At(int n) {
  static CodeListEntry scratch;
  if (!Holds(n) || static_cast<size_t>(n - first) >= entries.size()) {
    // Writing to an entry the page does not hold is lost: it lands in the scratch entry, which is
    // blanked at the next miss.
    scratch = BlankCodeListEntry();
    return scratch;
  }
  return entries[static_cast<size_t>(n - first)];
}

std::string CodeListFileName(int list, std::string_view extension) {
  // WSID keeps the files of different workstations apart in a shared directory; the list digit
  // does the same for lists of one workstation.
  return TempDir() + "WKSEL" + std::to_string(list % 10) + dos::GetEnv("WSID") +
         std::string(extension);
}

void StartCodeListPage(int list, int first) {
  CodeListPageState& page = CodeListPage();
  // At least one entry, so the page always holds its first one, even for a list without a page
  // size.
  int size = std::max<int>(CodeListTable(list).pageSize, 1);
  page.owner = static_cast<int16_t>(list);
  page.first = static_cast<int16_t>(std::max(first, 1));
  page.last = static_cast<int16_t>(page.first + size - 1);
  page.entries.assign(static_cast<size_t>(size), BlankCodeListEntry());
}

void EmptyCodeListPage(int owner) {
  CodeListPageState& page = CodeListPage();
  // The ready mark is not touched here; ClearPageOf removes it where that is wanted.
  page.owner = static_cast<int16_t>(owner);
  page.first = 0;
  page.last = 0;
  page.entries.clear();
}

int LoadCodeListPage(const CodeListStore& store, int list, int ele) {
  CodeListPageState& page = CodeListPage();
  int err = 0;
  if (CodeListTable(list).status == kListFileOpen) {
    err = store.loadPage(list, std::max(ele, 1));
  } else if (page.owner != list) {
    // A memory list that still owns the page needs no loading and keeps its entries.
    EmptyCodeListPage(list);  // a memory list's entries are gone once another list took the page
  }
  page.owner = static_cast<int16_t>(list);
  page.ready = static_cast<int16_t>(list);
  return err;
}

int GetCodeListEntry(const CodeListStore& store, int list, int ele, std::string& code,
                     std::string& mark, std::string& desc) {
  const CodeListInfo& info = CodeListTable(list);
  // Texts are cleared so that a loop reading up to -2 does not keep the last entry's values.
  if (ele < 1 || ele > info.count) {
    code.clear();
    mark.clear();
    desc.clear();
    return kListPastEnd;
  }
  if (int err = EnsurePage(store, list, ele)) return err;
  const CodeListEntry& entry = CodeListPage().At(ele);
  // Codes keep their padding, so a split code is always 24 characters with the display part at
  // position 13.
  code = EntryCode(entry);
  if (info.split) code += EntryDisplay(entry);
  mark = RTrimAll(std::string(1, EntryMark(entry)));
  desc = RTrimAll(EntryDescription(entry));
  return 0;
}

int16_t RunCodeListOp(const CodeListStore& store, int16_t op, std::string& code, std::string& mark,
                      std::string& desc, int16_t& ele, int16_t& table) {
  std::string procName = std::string(store.module) + "/SetCodeList%";
  SetTraceName(procName);
  if (TraceLevel() >= 1000) ModuleTrace();
  int16_t result = static_cast<int16_t>(Dispatch(store, op, code, mark, desc, ele, table));
  if (result != kListDone && result != kListPastEnd) {
    // The report shows table and ele as the operation left them: an open that finds no list
    // reports Table=10.
    FatalError("Error processing list: Table=" + NumText(table) + " Op=" + NumText(op) +
                   " ele=" + NumText(ele) + store.reportSuffix() + " Path=" + TempDir(),
               result, procName);
  }
  return result;
}
