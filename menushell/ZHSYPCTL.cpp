// The menu shell's process stack in control fields 168 to 192: push, current entry and the
// forward and backward moves after each process.
#include "menushell/ZHSYPCTL.h"

#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"

namespace {

constexpr int kEntryWidth = 6;
constexpr size_t kPositionOffset = 6;
constexpr size_t kCountOffset = 8;

struct StackHeader {
  int position = 0;
  int count = 0;
};

// Field k of the stack area holds entry k (field 168 holds entry 1 and the header).
int16_t EntryField(int k) {
  return static_cast<int16_t>(SysField::ProcessStack + k - 1);
}

std::string HeaderField() {
  return PadString(GetSysCtl(SysField::ProcessStack), " ", "R", 10);
}

// A number in two characters: the last two of its text with the sign position (" 5", "25").
std::string TwoCharacters(int value) {
  std::string text = NumText(value);
  return text.substr(text.size() - 2);
}

StackHeader ReadHeader() {
  std::string field = HeaderField();
  return {static_cast<int>(StrToLong(field.substr(kPositionOffset, 2))),
          static_cast<int>(StrToLong(field.substr(kCountOffset, 2)))};
}

void WriteHeader(const StackHeader& header) {
  SetSysCtl(SysField::ProcessStack,
            HeaderField().substr(0, kEntryWidth) + TwoCharacters(header.position) +
                TwoCharacters(header.count),
            "");
}

std::string EntryText(int k) {
  return PadString(GetSysCtl(EntryField(k)), " ", "R", 10).substr(0, kEntryWidth);
}

// Entry k := text; entry 1 keeps the header that shares its field.
void WriteEntryText(int k, const std::string& text) {
  if (k == 1) {
    SetSysCtl(SysField::ProcessStack, text + HeaderField().substr(kEntryWidth), "");
  } else {
    SetSysCtl(EntryField(k), text, "");
  }
}

std::string FormatEntry(const ProcEntry& entry) {
  std::string number = std::to_string(entry.proc);
  std::string text = PadString(number, " ", "L", 4);
  text += (entry.flag + " ").substr(0, 1);
  text += (entry.method + " ").substr(0, 1);
  return text;
}

ProcEntry ParseEntry(const std::string& text) {
  ProcEntry entry;
  entry.proc = static_cast<int16_t>(StrToLong(text.substr(0, 4)));
  entry.flag = text.substr(4, 1);
  entry.method = text.substr(5, 1);
  return entry;
}

// Entries above k move down one place; the count goes down by one.
void RemoveEntryAt(int k, StackHeader& header) {
  for (int i = k; i < header.count; ++i) WriteEntryText(i, EntryText(i + 1));
  --header.count;
}

// Back: drops the current entry and every entry above it, then every "F" entry below, stopping
// on the first "B" or "C" entry or at the empty stack.
void ProcCtlBack(ProcEntry& entry) {
  StackHeader header = ReadHeader();
  do {
    header.position = header.position > 0 ? header.position - 1 : 0;
    header.count = header.position;
    WriteHeader(header);
    GetProcCtl(entry);
  } while (entry.flag == "F");
}

// Forward: an "F" entry in hand is removed (the one above becomes current), any other is left
// behind; "B" entries are passed over unless one lies at the top.
void ProcCtlForward(ProcEntry& entry) {
  StackHeader header = ReadHeader();
  do {
    if (entry.flag == "F") {
      RemoveEntryAt(header.position, header);
    } else {
      ++header.position;
    }
    WriteHeader(header);
    GetProcCtl(entry);
  } while (header.count > header.position && entry.flag == "B");
}

}  // namespace

int16_t PushProcCtl(const ProcEntry& entry) {
  StackHeader header = ReadHeader();
  if (header.count >= kProcStackEntries) return kStackFull;
  ++header.count;
  WriteEntryText(header.count, FormatEntry(entry));
  WriteHeader(header);
  return 0;
}

int16_t GetProcCtl(ProcEntry& entry) {
  StackHeader header = ReadHeader();
  if (header.position == 0) {
    entry = ProcEntry{};
    return header.count == 0 ? kStackEmpty : kStackNoCurrent;
  }
  entry = ParseEntry(EntryText(header.position));
  return 0;
}

int16_t AdvanceProcCtl(int16_t status, ProcEntry& entry) {
  GetProcCtl(entry);
  StackHeader header = ReadHeader();
  if (status != 0 || header.position >= header.count || entry.flag == "B") {
    ProcCtlBack(entry);
  } else {
    ProcCtlForward(entry);
  }
  return GetProcCtl(entry);
}

int16_t RemoveProcCtl(int16_t proc) {
  StackHeader header = ReadHeader();
  int16_t result = -1;
  for (int k = 1; k <= header.count;) {
    if (ParseEntry(EntryText(k)).proc != proc) {
      ++k;
      continue;
    }
    if (k == header.position) return -2;
    RemoveEntryAt(k, header);
    if (k < header.position) --header.position;
    WriteHeader(header);
    result = 0;
  }
  return result;
}
