// Hot keys: the table of active keys, the function-key labels and the key-label line.
#include "library/ZHUIHKEY.h"

#include <algorithm>

#include "library/ZHSTRING.h"
#include "library/ZHUISCRN.h"

namespace {

// A function-local static holds the one table, value-initialized on the first call, so entries
// start with code 0 and a key of two NULs. The functions below reach it through Slot or directly:
// DefineHotKey picks a slot, writes it and closes the gap a removal leaves, while saving and
// restoring copy the whole array.
HotKeyTable& Table() {
  static HotKeyTable table{};
  return table;
}

// Precondition: slot is 1 to 35. Nothing is checked here, and a slot of 0 would become a huge
// index after the cast.
HotKeyRec& Slot(int slot) {
  return Table()[static_cast<size_t>(slot - 1)];
}

std::array<char, 2> KeyBytes(std::string_view key) {
  std::string text = HotKeyText(key);
  return {text[0], text[1]};
}

std::array<char, kHotKeyLabelWidth> LabelBytes(std::string_view label) {
  std::array<char, kHotKeyLabelWidth> bytes;
  // The blanks go in first, so a short label ends up padded. The array has no terminator and must
  // be read with its size.
  bytes.fill(' ');
  std::copy_n(label.begin(), std::min(label.size(), bytes.size()), bytes.begin());
  return bytes;
}

void SwitchOff(HotKeyRec& entry) {
  entry.code = 0;
  // Clearing the key as well as the code keeps a later search by key from matching the entry.
  entry.key = {'\0', '\0'};
}

// Enter, Esc and F1-F10 have fixed slots; 0 for any other key.
int FixedSlot(const std::array<char, 2>& key) {
  if (key[0] == '\r') return kEnterSlot;
  if (key[0] == '\x1b') return kEscSlot;
  // Read as unsigned, a code above 127 does not turn negative.
  int scan = static_cast<unsigned char>(key[1]);
  // F5 has code 63, and 63 - 59 + 1 gives slot 5.
  if (key[0] == '\0' && scan >= kCodeF1 && scan <= kCodeF10) return scan - kCodeF1 + 1;
  return 0;
}

bool IsMovementKey(const std::array<char, 2>& key) {
  // Tab is an ordinary key and so carries a blank; Shift+Tab is an extended one and is found by
  // its scan code below.
  if (key[0] == '\t' && key[1] == ' ') return true;
  if (key[0] != '\0') return false;
  switch (static_cast<unsigned char>(key[1])) {
    case kCodeUp:
    case kCodeDown:
    case kCodeLeft:
    case kCodeRight:
    case kCodePgUp:
    case kCodePgDn:
    case kCodeHome:
    case kCodeEnd:
    case kCodeShiftTab:
      return true;
    default:
      return false;
  }
}

int OtherSlotHolding(const std::array<char, 2>& key) {
  for (int slot = kFirstOtherSlot; slot <= kHotKeySlots; ++slot)
    if (Slot(slot).code != 0 && Slot(slot).key == key) return slot;
  return 0;
}

// The slot a key with a nonzero code goes to among 13-35: the one holding it, else the first
// free one, else (a full table) the last one that does not hold a movement key.
int OtherSlotFor(const std::array<char, 2>& key) {
  // Looking for the key first keeps it from occupying two slots when it is defined again.
  if (int held = OtherSlotHolding(key)) return held;
  for (int slot = kFirstOtherSlot; slot <= kHotKeySlots; ++slot)
    if (Slot(slot).code == 0) return slot;
  for (int slot = kHotKeySlots; slot > kFirstOtherSlot; --slot)
    if (!IsMovementKey(Slot(slot).key)) return slot;
  // Reached when slots 14 to 35 all hold movement keys.
  return kFirstOtherSlot;
}

// An emptied entry among 13-35 moves behind the used ones, which keep their order.
void CloseUp(int slot) {
  // With 13 to 16 in use and 14 emptied, the hole swaps with 15 and then 16, and stops there
  // because 17 has code 0.
  for (; slot < kHotKeySlots && Slot(slot + 1).code != 0; ++slot)
    std::swap(Slot(slot), Slot(slot + 1));
}

bool Shown(const HotKeyRec& entry) {
  return entry.code != 0 && entry.label[0] != ' ' && entry.label[0] != '\0';
}

}  // namespace

std::string ExtendedKey(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

std::string CharacterKey(char ch) {
  return std::string(1, ch);
}

std::string KeyValue(const con::Key& key) {
  return key.Text();
}

std::string HotKeyText(std::string_view key) {
  std::string text(key.substr(0, 2));
  text.resize(2, ' ');
  return text;
}

std::string HotKeyRec::labelText() const {
  return RTrimAll(std::string_view(label.data(), label.size()));
}

const HotKeyTable& HotKeys() {
  return Table();
}

const HotKeyRec& HotKeySlot(int slot) {
  return Slot(std::clamp(slot, 1, kHotKeySlots));
}

void DefineHotKey(std::string_view key, int16_t code, std::string_view label) {
  std::array<char, 2> bytes = KeyBytes(key);
  int slot = FixedSlot(bytes);
  // A removal only searches, so an unknown key never claims a free slot.
  if (slot == 0) slot = code != 0 ? OtherSlotFor(bytes) : OtherSlotHolding(bytes);
  if (slot == 0) return;  // removing a key that is not registered
  HotKeyRec& entry = Slot(slot);
  entry.code = code;
  entry.label = LabelBytes(label);
  if (code != 0) {
    entry.key = bytes;
    return;
  }
  SwitchOff(entry);
  // Slots 1 to 12 belong to fixed keys and must not shift.
  if (slot >= kFirstOtherSlot) CloseUp(slot);
}

int16_t HotKeyCode(std::string_view key) {
  std::array<char, 2> bytes = KeyBytes(key);
  for (const HotKeyRec& entry : Table())
    if (entry.key == bytes) return entry.code;
  return 0;
}

void SetFunctionKeys(std::string_view labels) {
  size_t at = 0;
  bool listed = true;  // the list still has an item for this key
  for (int n = 1; n <= 10; ++n) {
    HotKeyRec& entry = Slot(n);
    std::string_view item;
    if (listed) {
      size_t comma = labels.find(',', at);
      item =
          labels.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
      listed = comma != std::string_view::npos;
      // Without a comma this wraps to 0, but listed is then false and the value is not used again.
      at = comma + 1;
    }
    if (item.empty()) {
      SwitchOff(entry);  // the old label stays, unshown
      continue;
    }
    entry.code = static_cast<int16_t>(kCodeF1 - 1 + n);
    entry.key = {'\0', static_cast<char>(kCodeF1 - 1 + n)};
    entry.label = LabelBytes(item);
  }
}

std::string KeyLabelLine() {
  std::string line;
  for (int slot : {kEnterSlot, kEscSlot})
    if (Shown(Slot(slot))) line += " " + Slot(slot).labelText();
  for (int n = 1; n <= 10; ++n)
    if (Shown(Slot(n))) line += " F" + NumTextBare(n) + "=" + Slot(n).labelText();
  // Stopping at the first code 0 relies on CloseUp having kept the used entries together.
  for (int slot = kFirstOtherSlot; slot <= kHotKeySlots && Slot(slot).code != 0; ++slot)
    if (Shown(Slot(slot))) line += " " + Slot(slot).labelText();
  return line.substr(0, 80);
}

void ShowKeyLabels() {
  int rows = ScreenRows();
  PutField(rows, 1, 80, 0, kFieldWrite, "", KeyLabelLine());
  PutField(rows - 1, 1, 80, 1, kFieldWrite, "", "");
}

void SaveHotKeys(HotKeyTable& saved, int16_t clear) {
  // The copy must come before the clearing, or the caller would get an empty table.
  saved = Table();
  if (clear != 0) Table() = HotKeyTable{};
}

void RestoreHotKeys(const HotKeyTable& saved) {
  Table() = saved;
  ShowKeyLabels();
}
