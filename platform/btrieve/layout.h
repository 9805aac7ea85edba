// Internal to the record manager: the create layout read into key definitions, and the
// order-preserving key values that the database's key columns hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace btr::detail {

struct Segment {
  uint16_t offset = 0;  // 0-based byte offset in the record
  uint16_t length = 0;
  uint16_t flags = 0;
  uint8_t type = 0;  // KeyType; binary flag without extended type is kTypeUnsigned
};

struct KeyDef {
  std::vector<Segment> segments;
  uint16_t length = 0;  // sum of the segment lengths: the key's size in the key buffer
  bool duplicates = false;
  bool modifiable = false;
  bool autoIncrement = false;
  bool integerColumn = false;  // one signed integer segment, ascending: kept as an SQL integer
};

struct Layout {
  std::string spec;  // the create layout as stored (record count bytes zeroed)
  uint16_t recordLength = 0;
  uint16_t pageSize = 0;
  bool variableLength = false;
  std::vector<KeyDef> keys;
};

// Reads and checks a create layout of `length` bytes; returns 0 or the create's status.
int ParseLayout(std::string_view spec, Layout& layout);

// A key's value as its column holds it: an integer, or bytes that compare as unsigned bytes.
struct KeyValue {
  bool isInteger = false;
  int64_t integer = 0;
  std::string bytes;
  bool operator==(const KeyValue& other) const {
    return isInteger == other.isInteger &&
           (isInteger ? integer == other.integer : bytes == other.bytes);
  }
};

// The key's raw bytes (segments in order, as the key buffer carries them) taken from a record.
void RawKeyFromRecord(const KeyDef& key, const char* record, char* raw);
// The column value for raw key bytes.
void ValueFromRawKey(const KeyDef& key, const char* raw, KeyValue& value);
// The column value of a record's key.
void ValueFromRecord(const KeyDef& key, const char* record, KeyValue& value);

// Signed little-endian integer of 1, 2, 4 or 8 bytes, and back.
int64_t ReadSigned(const char* bytes, int length);
void WriteSigned(char* bytes, int length, int64_t value);
uint16_t ReadU16(const char* bytes);

}  // namespace btr::detail
