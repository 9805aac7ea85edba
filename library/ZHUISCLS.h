// Code lists: up to nine numbered lists of 102-byte entries behind the one operation SetCodeList,
// kept in one memory page shared by the nine lists and, when a list outgrows the page, in a
// per-workstation work file in TempDir.
//
// Two implementations share this header and the state below; a program links exactly one:
//   tb_codelist_file     (ZHUISCLR) overflow in a binary file of entries, WKSEL<n><WSID>.TMP
//   tb_codelist_btrieve  (ZHUISCLB) overflow in a record-manager file, WKSEL<n><WSID>.BTV, which
//                        can also keep a list sorted by code (operations 0, 3 and 16)
// Both are object libraries, linked by the program's executable target itself (not by a static
// library): their objects then go into the program whatever the order of its libraries, so the
// library's own callers of SetCodeList always find it.
//
// The selection list reads the list table and the page directly (CodeListTable, CodeListPage).
//
// Calling pattern: open (1, 2 or 3), append every entry (5), flush (8), show the list, read the
// marks or the chosen entries (11, 14, 15), release (10). The page belongs to one list at a time;
// a program flushes a list before it works on another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- CodeListEntry: 102 bytes, the same in memory and in both work files -----------------------
inline constexpr std::size_t kCodeListEntryLength = 102;
inline constexpr std::size_t kEntryCodeOffset = 0;  // 12 characters, blank-padded
inline constexpr std::size_t kEntryCodeWidth = 12;
inline constexpr std::size_t kEntryNumberOffset = 12;   // 16-bit little-endian
inline constexpr std::size_t kEntryDisplayOffset = 14;  // 12 characters: what the list shows
inline constexpr std::size_t kEntryMarkOffset = 26;     // 1 character
inline constexpr std::size_t kEntryDescriptionOffset = 27;
inline constexpr std::size_t kEntryDescriptionWidth = 75;

inline constexpr char kMarkChosen = '\xAF';  // » marked
inline constexpr char kMarkLocked = '\xFE';  // ■ not selectable
inline constexpr const char* kMarkChosenText = "\xAF";

// An entry is a byte buffer of kCodeListEntryLength bytes.
using CodeListEntry = std::string;

// A blank entry (entry number 0).
CodeListEntry BlankCodeListEntry();
// A text field of an entry as stored (blank-padded) and its replacement (cut or padded).
std::string EntryText(std::string_view entry, std::size_t offset, std::size_t width);
void SetEntryText(CodeListEntry& entry, std::size_t offset, std::size_t width,
                  std::string_view text);
int16_t EntryNumber(std::string_view entry);
void SetEntryNumber(CodeListEntry& entry, int16_t number);
inline std::string EntryCode(std::string_view e) {
  return EntryText(e, kEntryCodeOffset, kEntryCodeWidth);
}
inline std::string EntryDisplay(std::string_view e) {
  return EntryText(e, kEntryDisplayOffset, kEntryCodeWidth);
}
inline char EntryMark(std::string_view e) {
  return e.size() > kEntryMarkOffset ? e[kEntryMarkOffset] : ' ';
}
inline std::string EntryDescription(std::string_view e) {
  return EntryText(e, kEntryDescriptionOffset, kEntryDescriptionWidth);
}

// ---- The list table --------------------------------------------------------------------------
inline constexpr int kCodeLists = 9;

enum CodeListStatus : int16_t {
  kListFree = 0,
  kListInMemory = 1,
  kListFileOpen = 2,
  kListFileClosed = 3,
};
enum CodeListKind : int16_t {
  kListSorted = 0,  // record-manager lists opened with operation 3
  kListEntryOrder = 1,
};

struct CodeListInfo {
  std::string filePath;  // the list's work file, kept whole however long TempDir is
  int16_t handle = 0;    // DOS file number or record-manager slot while the file is open
  int16_t status = kListFree;
  int16_t kind = kListEntryOrder;
  int16_t count = 0;             // entries
  int16_t marked = 0;            // entries marked »
  int16_t pageSize = 0;          // entries the page holds for this list
  int16_t split = 0;             // -1: codes of up to 24 characters (operation 17)
  int16_t descriptionWidth = 0;  // 75 for an open list, 0 after release
};

// List n (1 to 9); any other number gives a scratch entry that belongs to no list.
CodeListInfo& CodeListTable(int list);
bool IsCodeListNumber(int list);

// ---- The page --------------------------------------------------------------------------------
// Entries first to last of the owner's list (bounds 0 to 0: empty). The page-ready mark names the
// list whose page has been loaded or flushed and may be read by the selection list.
struct CodeListPageState {
  std::vector<CodeListEntry> entries;  // entries[n - first]
  int16_t first = 0;
  int16_t last = 0;
  int16_t owner = 0;
  int16_t ready = 0;

  bool Holds(int n) const { return first > 0 && n >= first && n <= last; }
  // Entry n of the page; a blank entry when the page does not hold it.
  const CodeListEntry& At(int n) const;
  CodeListEntry& At(int n);
  // The last entry of the page that the list has (the page's upper bound or the count).
  int LastUsed(int count) const { return last < count ? last : count; }
};
CodeListPageState& CodeListPage();

// ---- SetCodeList ------------------------------------------------------------------------------
enum CodeListOp : int16_t {
  kListDeleteCode = 0,  // record-manager lists: delete the entry of a code
  kListOpenMemory = 1,
  kListOpenFile = 2,
  kListOpenSorted = 3,  // record-manager lists
  kListReopen = 4,
  kListAppend = 5,
  kListReplace = 6,
  kListLoadPage = 7,
  kListFlush = 8,
  kListClose = 9,
  kListRelease = 10,
  kListGet = 11,
  kListSetPageSize = 13,
  kListCount = 14,
  kListMarked = 15,
  kListFind = 16,  // record-manager lists
  kListSplit = 17,
};
enum CodeListResult : int16_t {
  kListDone = 0,
  kListPastEnd = -2,  // get beyond the last entry
  kListRefused = -4,  // an unknown operation or a list number outside 1 to 9
  kListNoRoom = 14,   // the page cannot get its minimum size
};

// The one operation on code lists (see the implementations for the back-end details):
//   op     operation (CodeListOp)
//   code   entry code (12 characters; 24 for split lists), mark (1) and desc (75), in or out
//   ele    entry number, page size wanted, or a count out
//   table  list number; the opens return the number taken (10 when none is free)
// Results: CodeListResult, a run-time error number (binary work file) or 19000 + a
// record-manager status. Every result other than 0 and -2 is reported through FatalError first.
int16_t SetCodeList(int16_t op, std::string& code, std::string& mark, std::string& desc,
                    int16_t& ele, int16_t& table);

// ---- Shared by the two implementations ----------------------------------------------------------
// What each back end does with its work file. Every function returns 0 or a status.
struct CodeListStore {
  const char* module;       // "ZHUISCLR" or "ZHUISCLB"
  const char* extension;    // ".TMP" or ".BTV"
  int (*minimumPage)();     // the smallest page a list gets
  bool entryNumbers;        // entries carry their number (record-manager lists)
  bool spillsOnlyFromTail;  // the page is written on a spill only when it ends at the count
  bool sorting;             // operations 0, 3 and 16 exist
  // Opens 1 to 3 after the list was reset: the work file a new list starts with (or none).
  int (*open)(int op, int list);
  // Operation 4: takes up the existing work file (handle, count, kind; status 2).
  int (*reopen)(int list);
  // A memory list that outgrows the page gets its work file (status 2).
  int (*spill)(int list);
  // Page entries first to last into the file (entries already there skipped or overwritten).
  int (*writePage)(int list, int first, int last);
  // Replace: the stored form of entry n (was `before`, now `after`) follows.
  int (*writeEntry)(int list, int n, const CodeListEntry& before, const CodeListEntry& after);
  // Fills the page from entry ele on (status 2 lists only).
  int (*loadPage)(int list, int ele);
  // After a flush wrote the page (sorted lists reload it in code order); may be null.
  int (*afterFlush)(int list);
  // Closes the work file (status 2 lists only).
  int (*close)(int list);
  // Release: closes and deletes the work file as the back end does; the result is the answer.
  int (*release)(int list);
  // Operations 0 and 16 (sorting back ends only).
  int (*deleteCode)(int list, const std::string& code);
  int (*find)(int list, std::string& code, std::string& mark, std::string& desc, int16_t& ele);
  // Text added to the failure report after the entry number (" key=" + the last key).
  std::string (*reportSuffix)();
};

// The whole of SetCodeList over a back end: trace name, the operation, and the FatalError
// report of every result other than 0 and -2.
int16_t RunCodeListOp(const CodeListStore& store, int16_t op, std::string& code, std::string& mark,
                      std::string& desc, int16_t& ele, int16_t& table);

// The work file of list n: TempDir + "WKSEL" + the last digit of n + WSID + extension.
std::string CodeListFileName(int list, std::string_view extension);
// Makes the page list's page over entries first to first + page size - 1, all blank.
void StartCodeListPage(int list, int first);
// Empties the page (bounds 0 to 0) and gives it to owner.
void EmptyCodeListPage(int owner);
// Loads list's page from entry ele (the back end's loader for status 2 lists) and makes the list
// the page owner and the page-ready list.
int LoadCodeListPage(const CodeListStore& store, int list, int ele);
// Operation 11 for a back end's own use: entry ele into code (12 characters, 24 for split
// lists), mark and desc (both right-trimmed); -2 and empty texts beyond the count.
int GetCodeListEntry(const CodeListStore& store, int list, int ele, std::string& code,
                     std::string& mark, std::string& desc);
