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

std::string_view ImportedLines::CodeIn(const Slot& slot) const {
  if (slot.length != kLongCode) return std::string_view(slot.bytes, slot.length);
  return longCodes_[Word(slot.bytes)];
}

bool ImportedLines::Holds(const Slot& slot, std::string_view code, std::uint32_t hash) const {
  if (slot.hash != hash) return false;
  if (code.size() > kInlineBytes) return slot.length == kLongCode && CodeIn(slot) == code;
  return slot.length == code.size() && std::memcmp(slot.bytes, code.data(), code.size()) == 0;
}

std::size_t ImportedLines::SlotOf(std::string_view code, std::uint32_t hash) const {
  std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.length == kFree || Holds(slot, code, hash)) return i;
  }
}

long* ImportedLines::Find(std::string_view code) {
  return const_cast<long*>(static_cast<const ImportedLines&>(*this).Find(code));
}

const long* ImportedLines::Find(std::string_view code) const {
  if (count_ == 0) return nullptr;
  const Slot& slot = slots_[SlotOf(code, HashCode(code))];
  return slot.length == kFree ? nullptr : &slot.line;
}

void ImportedLines::Fill(Slot& slot, std::string_view code, std::uint32_t hash, long line) {
  slot.line = line;
  slot.hash = hash;
  if (code.size() <= kInlineBytes) {
    slot.length = static_cast<std::uint32_t>(code.size());
    std::memcpy(slot.bytes, code.data(), code.size());
    return;
  }
  slot.length = kLongCode;
  std::uint64_t index = longCodes_.size();
  longCodes_.emplace_back(code);
  std::memcpy(slot.bytes, &index, sizeof index);
}

void ImportedLines::Set(std::string_view code, long line) {
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  std::uint32_t hash = HashCode(code);
  Slot& slot = slots_[SlotOf(code, hash)];
  if (slot.length != kFree) {
    slot.line = line;
    return;
  }
  Fill(slot, code, hash, line);
  ++count_;
}

// Twice the slots (the first ones when there are none); each code, all of them different, moves
// to the first free slot from its place among them by the hash its slot keeps.
void ImportedLines::Grow() {
  std::vector<Slot> old(slots_.empty() ? kFirstSlotCount : slots_.size() * 2);
  old.swap(slots_);
  for (Slot& slot : slots_) slot.length = kFree;
  std::size_t mask = slots_.size() - 1;
  for (const Slot& moved : old) {
    if (moved.length == kFree) continue;
    std::size_t i = moved.hash & mask;
    while (slots_[i].length != kFree) i = (i + 1) & mask;
    slots_[i] = moved;
  }
}
