// The bytes of fixed-width records: field texts and little-endian integers.
#include "library/RecordBytes.h"

std::string FieldText(std::string_view record, RecordField field) {
  std::string text(field.width, ' ');
  for (std::size_t i = 0; i < field.width && field.offset + i < record.size(); ++i)
    text[i] = record[field.offset + i];
  return text;
}

void SetFieldText(std::string& record, RecordField field, std::string_view value) {
  for (std::size_t i = 0; i < field.width && field.offset + i < record.size(); ++i)
    record[field.offset + i] = i < value.size() ? value[i] : ' ';
}

void FillField(std::string& record, RecordField field, char byte) {
  SetFieldText(record, field, std::string(field.width, byte));
}

int16_t RecordWord(std::string_view bytes, std::size_t offset) {
  if (offset + 2 > bytes.size()) return 0;
  auto b = [&](std::size_t i) { return static_cast<uint16_t>(static_cast<uint8_t>(bytes[i])); };
  return static_cast<int16_t>(b(offset) | b(offset + 1) << 8);
}

void SetRecordWord(std::string& bytes, std::size_t offset, int16_t value) {
  if (offset + 2 > bytes.size()) return;
  auto v = static_cast<uint16_t>(value);
  bytes[offset] = static_cast<char>(v & 0xFF);
  bytes[offset + 1] = static_cast<char>(v >> 8);
}

int32_t RecordLong(std::string_view bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return 0;
  auto low = static_cast<uint16_t>(RecordWord(bytes, offset));
  auto high = static_cast<uint16_t>(RecordWord(bytes, offset + 2));
  return static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | low);
}

void SetRecordLong(std::string& bytes, std::size_t offset, int32_t value) {
  if (offset + 4 > bytes.size()) return;
  auto v = static_cast<uint32_t>(value);
  SetRecordWord(bytes, offset, static_cast<int16_t>(v & 0xFFFF));
  SetRecordWord(bytes, offset + 2, static_cast<int16_t>(v >> 16));
}
