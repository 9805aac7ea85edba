// The codes a run imported (accounts, translate keys, references) and the line of the client file
// that imported each: the codes one after the other in a dense array, a short code's bytes kept
// in its entry, and an open-addressing index of eight bytes a slot over them, so that looking up
// a code not yet imported touches one slot of a small index.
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
  // Starts loading the slot where code's lookup begins, so that a Find or Set of it a while
  // later (after a record-manager call, say) does not wait for memory.
  void Prefetch(std::string_view code) const;
  std::size_t size() const { return entries_.size(); }

  // The codes kept in their entry; a longer code's entry holds its index in longCodes_.
  static constexpr std::size_t kInlineBytes = 16;

 private:
  struct Entry {
    long line;
    std::uint32_t length;  // the code's length, or kLongCode
    char bytes[kInlineBytes];
  };
  static constexpr std::uint32_t kLongCode = 0xFFFFFFFF;
  // An index slot: the code's hash in the high half, its entry's number + 1 in the low (0: free;
  // a run's codes never number 2^32).
  static std::uint64_t SlotFor(std::uint32_t hash, std::size_t entry) {
    return std::uint64_t{hash} << 32 | (entry + 1);
  }

  // The number of the entry that holds code, or kNoEntry; at, the index slot where it is or would
  // go (the index is not empty).
  static constexpr std::size_t kNoEntry = ~std::size_t{0};
  std::size_t EntryOf(std::string_view code, std::uint32_t hash, std::size_t& at) const;
  std::string_view CodeIn(const Entry& entry) const;
  void Add(std::string_view code, std::uint32_t hash, long line, std::size_t at);
  void GrowIndex();

  std::vector<Entry> entries_;
  std::vector<std::uint64_t> index_;  // a power of two of slots, at most half of them taken
  std::vector<std::string> longCodes_;
};

// The hash the table places a code by: every byte and the length count.
std::uint32_t HashCode(std::string_view code);
