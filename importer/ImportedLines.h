// The codes a run imported (accounts, translate keys, references) and the line of the client file
// that imported each: an open-addressing table in one flat array of slots, a short code's bytes
// kept in its slot, so that looking a code up touches one slot in the common case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ImportedLines {
 public:
  ImportedLines() = default;

  // The line that imported code; null when no line did. Valid until the next Set.
  long* Find(std::string_view code);
  const long* Find(std::string_view code) const;
  // The line that imported code, in place of any line before it.
  void Set(std::string_view code, long line);
  std::size_t size() const { return count_; }

  // The codes kept in their slot; a longer code's slot holds its index in longCodes_.
  static constexpr std::size_t kInlineBytes = 16;

 private:
  struct Slot {
    long line;
    std::uint32_t hash;    // the low bits of the code's hash: its place, and compared first
    std::uint32_t length;  // the code's length, kLongCode or kFree
    char bytes[kInlineBytes];
  };
  static constexpr std::uint32_t kFree = 0xFFFFFFFF;
  static constexpr std::uint32_t kLongCode = 0xFFFFFFFE;

  // The slot that holds code, or the free slot where it would go (slots_ is not empty).
  std::size_t SlotOf(std::string_view code, std::uint32_t hash) const;
  bool Holds(const Slot& slot, std::string_view code, std::uint32_t hash) const;
  std::string_view CodeIn(const Slot& slot) const;
  void Fill(Slot& slot, std::string_view code, std::uint32_t hash, long line);
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half of them taken
  std::vector<std::string> longCodes_;
  std::size_t count_ = 0;
};

// The hash the table places a code by: every byte and the length count.
std::uint32_t HashCode(std::string_view code);
