// The table of the codes a run imported and the line that imported each.
#include "importer/ImportedLines.h"

#include <cstring>

namespace {

constexpr std::uint64_t kOddMultiplier = 0x9E3779B97F4A7C15ull;

// Eight bytes as one word, and four as half of one.
std::uint64_t Word(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint32_t HalfWord(const char* bytes) {
  std::uint32_t half;
  std::memcpy(&half, bytes, sizeof half);
  return half;
}

// The last 1 to 7 bytes of a code as one word: the first and last four bytes (overlapping when
// fewer than eight), or the first, middle and last byte of one to three, so that each byte of
// them counts without a loop.
std::uint64_t TailWord(const char* bytes, std::size_t count) {
  if (count >= 4) return HalfWord(bytes) | std::uint64_t{HalfWord(bytes + count - 4)} << 32;
  auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(bytes[i])}; };
  return byte(0) | byte(count / 2) << 8 | byte(count - 1) << 16;
}

std::uint64_t RotateLeft(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

// Spreads every input bit over the whole word, so that the low bits can choose the slot.
std::uint64_t FinalMix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

constexpr std::size_t kFirstSlotCount = 64;

}  // namespace

std::uint32_t HashCode(std::string_view code) {
  const char* bytes = code.data();
  std::size_t left = code.size();
  std::uint64_t h = (code.size() + 1) * kOddMultiplier;
  for (; left >= 8; bytes += 8, left -= 8) h = RotateLeft((h ^ Word(bytes)) * kOddMultiplier, 29);
  if (left > 0) h = RotateLeft((h ^ TailWord(bytes, left)) * kOddMultiplier, 29);
  return static_cast<std::uint32_t>(FinalMix(h));
}

std::string_view ImportedLines::CodeIn(const Entry& entry) const {
  if (entry.length != kLongCode) return std::string_view(entry.bytes, entry.length);
  return longCodes_[Word(entry.bytes)];
}

std::size_t ImportedLines::EntryOf(std::string_view code, std::uint32_t hash,
                                   std::size_t& at) const {
  std::size_t mask = index_.size() - 1;
  for (at = hash & mask;; at = (at + 1) & mask) {
    std::uint64_t slot = index_[at];
    if (slot == 0) return kNoEntry;
    if (static_cast<std::uint32_t>(slot >> 32) != hash) continue;
    std::size_t entry = static_cast<std::uint32_t>(slot) - 1;
    if (CodeIn(entries_[entry]) == code) return entry;
  }
}

long* ImportedLines::Find(std::string_view code) {
  return const_cast<long*>(static_cast<const ImportedLines&>(*this).Find(code));
}

const long* ImportedLines::Find(std::string_view code) const {
  if (entries_.empty()) return nullptr;
  std::size_t at = 0;
  std::size_t entry = EntryOf(code, HashCode(code), at);
  return entry == kNoEntry ? nullptr : &entries_[entry].line;
}

void ImportedLines::Prefetch(std::string_view code) const {
  if (index_.empty()) return;
  __builtin_prefetch(&index_[HashCode(code) & (index_.size() - 1)]);
}

void ImportedLines::Add(std::string_view code, std::uint32_t hash, long line, std::size_t at) {
  Entry entry{line, 0, {}};
  if (code.size() <= kInlineBytes) {
    entry.length = static_cast<std::uint32_t>(code.size());
    std::memcpy(entry.bytes, code.data(), code.size());
  } else {
    entry.length = kLongCode;
    std::uint64_t longIndex = longCodes_.size();
    longCodes_.emplace_back(code);
    std::memcpy(entry.bytes, &longIndex, sizeof longIndex);
  }
  index_[at] = SlotFor(hash, entries_.size());
  entries_.push_back(entry);
}

void ImportedLines::Set(std::string_view code, long line) {
  if ((entries_.size() + 1) * 2 > index_.size()) GrowIndex();
  std::uint32_t hash = HashCode(code);
  std::size_t at = 0;
  std::size_t entry = EntryOf(code, hash, at);
  if (entry != kNoEntry) {
    entries_[entry].line = line;
    return;
  }
  Add(code, hash, line, at);
}

// Twice the slots (the first ones when there are none); each code, all of them different, moves
// to the first free slot from its place among them by the hash its slot keeps.
void ImportedLines::GrowIndex() {
  std::vector<std::uint64_t> old(index_.empty() ? kFirstSlotCount : index_.size() * 2, 0);
  old.swap(index_);
  std::size_t mask = index_.size() - 1;
  for (std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t at = static_cast<std::uint32_t>(slot >> 32) & mask;
    while (index_[at] != 0) at = (at + 1) & mask;
    index_[at] = slot;
  }
}
