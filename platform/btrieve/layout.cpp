// The create layout read into key definitions, and the order-preserving key column values.
#include "platform/btrieve/layout.h"

#include <cstring>

#include "platform/btrieve/btrieve.h"

namespace btr::detail {
namespace {

// Counts keys, not segments: a key made of three segments uses up one of these.
constexpr std::size_t kMaxKeys = 24;
constexpr std::size_t kMaxKeyLength = 255;
constexpr uint16_t kKnownKeyFlags = kKeyDuplicates | kKeyModifiable | kKeyBinary | kKeySegmented |
                                    kKeyDescending | kKeyExtendedType;

// The signed types, whose top bit needs special care; kTypeUnsigned is left out on purpose.
bool IsIntegerType(uint8_t type) {
  return type == kTypeInteger || type == kTypeAutoIncrement;
}

bool ValidLength(uint8_t type, uint16_t length) {
  switch (type) {
    case kTypeString:
      return length >= 1;
    case kTypeInteger:
      return length == 1 || length == 2 || length == 4 || length == 8;
    case kTypeAutoIncrement:
      return length == 2 || length == 4 || length == 8;
    case kTypeUnsigned:
      return length >= 1 && length <= 8;
    default:
      return false;
  }
}

// One 16-byte key segment specification; 0 or the create's status.
int ParseSegment(const char* spec, uint16_t recordLength, Segment& segment) {
  uint16_t position = ReadU16(spec);
  segment.length = ReadU16(spec + 2);
  segment.flags = ReadU16(spec + 4);
  if (segment.flags & kKeyExtendedType) {
    // The extended type wins over the binary flag, which counts only when no extended type is
    // given.
    segment.type = static_cast<uint8_t>(spec[10]);
  } else {
    segment.type = (segment.flags & kKeyBinary) ? kTypeUnsigned : kTypeString;
  }
  if (segment.flags & ~kKnownKeyFlags) return kKeyLengthError;
  // Position counts from 1. With a 20-byte record, a 4-byte segment may start at 17 (16 + 4 = 20)
  // but not at 18. The sum is computed as int, so large 16-bit values cannot wrap past the test.
  if (position < 1 || segment.length < 1 || position - 1 + segment.length > recordLength) {
    return kKeyPositionError;
  }
  if (!ValidLength(segment.type, segment.length)) return kKeyLengthError;
  segment.offset = static_cast<uint16_t>(position - 1);
  return kOk;
}

// Bytes of one segment that compare, as unsigned bytes, in the segment's order.
void AppendOrderedSegment(const Segment& segment, const char* raw, std::string& out) {
  // Earlier segments of the key may already be in `out`, so the sign flip and the complement below
  // must begin here.
  std::size_t start = out.size();
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(raw);
  if (segment.type == kTypeString) {
    out.append(raw, segment.length);
  } else {
    // Little-endian binary: most significant byte first; signed types flip the sign bit.
    for (int i = segment.length - 1; i >= 0; --i) out.push_back(static_cast<char>(bytes[i]));
    // As 2-byte integers, -1 becomes 7F FF and 1 becomes 80 01, so negatives sort before
    // positives.
    if (IsIntegerType(segment.type)) out[start] = static_cast<char>(out[start] ^ 0x80);
  }
  if (segment.flags & kKeyDescending) {
    // Complementing every byte reverses the order: 1 becomes 7F FE and now sorts before -1, which
    // becomes 80 00.
    for (std::size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~out[i]);
  }
}

}  // namespace

uint16_t ReadU16(const char* bytes) {
  // Plain char may be signed; without the cast a byte of 0x80 or more would spread ones over the
  // high byte.
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int64_t ReadSigned(const char* bytes, int length) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
  uint64_t value = 0;
  for (int i = length - 1; i >= 0; --i) value = (value << 8) | b[i];
  // Extends the sign: FE FF reads as 0xFFFE and becomes -2. Eight bytes need no extension, and a
  // shift by 64 would be undefined.
  if (length < 8 && (b[length - 1] & 0x80)) value |= ~uint64_t{0} << (8 * length);
  return static_cast<int64_t>(value);
}

void WriteSigned(char* bytes, int length, int64_t value) {
  uint64_t v = static_cast<uint64_t>(value);
  for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Stops at the first fault, which decides the status; `layout` is then only partly filled and is
// usable only after kOk.
int ParseLayout(std::string_view spec, Layout& layout) {
  if (spec.size() < kSpecSize) return kDataBufferTooShort;
  layout = Layout{};
  layout.recordLength = ReadU16(spec.data());
  layout.pageSize = ReadU16(spec.data() + 2);
  uint16_t keyCount = ReadU16(spec.data() + 4);
  uint16_t fileFlags = ReadU16(spec.data() + 10);
  layout.variableLength = (fileFlags & kFileVariableLength) != 0;
  if (layout.pageSize < 512 || layout.pageSize > 4096 || layout.pageSize % 512 != 0) {
    return kPageSizeError;
  }
  if (layout.recordLength < 1 || layout.recordLength > layout.pageSize - 6) {
    return kRecordLengthError;
  }
  if (keyCount > kMaxKeys) return kKeyCountError;
  std::size_t at = kSpecSize;
  for (uint16_t k = 0; k < keyCount; ++k) {
    KeyDef key;
    bool more = true;
    while (more) {
      // Checked before each segment, so a last segment still flagged as segmented runs off the
      // buffer and answers 22.
      if (spec.size() < at + kSpecSize) return kDataBufferTooShort;
      Segment segment;
      if (int status = ParseSegment(spec.data() + at, layout.recordLength, segment)) return status;
      at += kSpecSize;
      more = (segment.flags & kKeySegmented) != 0;
      // The first segment's flags decide these two for the whole key; later segments' copies are
      // not consulted.
      if (key.segments.empty()) {
        key.duplicates = segment.flags & kKeyDuplicates;
        key.modifiable = segment.flags & kKeyModifiable;
      }
      if (segment.type == kTypeAutoIncrement) key.autoIncrement = true;
      key.length = static_cast<uint16_t>(key.length + segment.length);
      key.segments.push_back(segment);
    }
    if (key.length > kMaxKeyLength) return kKeyLengthError;
    if (key.autoIncrement && (key.segments.size() != 1 || key.duplicates)) return kKeyLengthError;
    const Segment& first = key.segments.front();
    // A descending integer must take the byte form, since an SQL integer sorts ascending; unsigned
    // keys take it too, as 8-byte values can exceed int64_t.
    key.integerColumn =
        key.segments.size() == 1 && IsIntegerType(first.type) && !(first.flags & kKeyDescending);
    layout.keys.push_back(std::move(key));
  }
  // `at` is now just past the last segment, so surplus caller bytes are dropped. Zeroing the count
  // field keeps a layout taken from stat equal to the one first created.
  layout.spec.assign(spec.data(), at);
  std::memset(layout.spec.data() + 6, 0, 4);
  return kOk;
}

// `raw` needs room for key.length bytes, and `record` must reach the end of the furthest segment.
void RawKeyFromRecord(const KeyDef& key, const char* record, char* raw) {
  for (const Segment& segment : key.segments) {
    std::memcpy(raw, record + segment.offset, segment.length);
    raw += segment.length;
  }
}

// Must yield the same value as ValueFromRecord for the same key, or lookups would miss stored
// records. Here segments lie back to back, so `raw` advances by each length instead of using
// record offsets.
void ValueFromRawKey(const KeyDef& key, const char* raw, KeyValue& value) {
  value.isInteger = key.integerColumn;
  value.bytes.clear();
  if (key.integerColumn) {
    value.integer = ReadSigned(raw, key.segments.front().length);
    return;
  }
  for (const Segment& segment : key.segments) {
    AppendOrderedSegment(segment, raw, value.bytes);
    raw += segment.length;
  }
}

void ValueFromRecord(const KeyDef& key, const char* record, KeyValue& value) {
  value.isInteger = key.integerColumn;
  // AppendOrderedSegment only appends, so a reused value must be emptied first.
  value.bytes.clear();
  if (key.integerColumn) {
    const Segment& segment = key.segments.front();
    value.integer = ReadSigned(record + segment.offset, segment.length);
    return;
  }
  for (const Segment& segment : key.segments) {
    AppendOrderedSegment(segment, record + segment.offset, value.bytes);
  }
}

}  // namespace btr::detail
