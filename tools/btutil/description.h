// btutil's description files: a short readable text for a record-manager file's create layout,
// read for "create" and written by "stat".
//
//   # comment (also after a line's words)
//   record 116                      record length (the fixed part of variable-length records)
//   variable                        optional: variable-length records
//   page 512                        optional: page size (default: the smallest multiple of 512
//                                   that holds the record, 6 bytes and 8 per extra key segment)
//   flags 8                         optional: further file flags, kept as given
//   key 1 4 autoincrement           a key: position (from 1), length, type, then any of
//   key 5 17 string duplicates modifiable     duplicates, modifiable, descending, extended
//   segment 22 2 integer            another segment of the key above (same flags; may add
//                                   descending or extended)
//
// Types: string, integer, unsigned, autoincrement, binary (unsigned binary without an extended
// type). "extended" marks a string key given by extended type.
#pragma once

#include <string>

namespace btutil {

// Reads a description into a create layout; false with a message naming the line on error.
bool ParseDescription(const std::string& text, std::string& spec, std::string& error);

// The description of a create layout (as statistics return it).
std::string DescribeSpec(const std::string& spec);

}  // namespace btutil
