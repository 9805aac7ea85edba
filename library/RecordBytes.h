// The one helper through which the suite reads and writes the bytes of its fixed-width records:
// named fields (offset and width), their texts, and little-endian integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One field of a record: its 0-based offset and its width in bytes.
struct RecordField {
  std::size_t offset;
  std::size_t width;
};

// The bytes of a field as stored; bytes outside the record read as blanks.
std::string FieldText(std::string_view record, RecordField field);
// Field := value cut or blank-padded to its width; nothing is written outside the record.
void SetFieldText(std::string& record, RecordField field, std::string_view value);
// Every byte of the field := byte.
void FillField(std::string& record, RecordField field, char byte);

// Little-endian integers at 0-based offsets; nothing is read (0) or written outside the buffer.
int16_t RecordWord(std::string_view bytes, std::size_t offset);
void SetRecordWord(std::string& bytes, std::size_t offset, int16_t value);
int32_t RecordLong(std::string_view bytes, std::size_t offset);
void SetRecordLong(std::string& bytes, std::size_t offset, int32_t value);
