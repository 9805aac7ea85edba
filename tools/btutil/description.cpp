// btutil's description files, read into a create layout and written back from one.
#include "tools/btutil/description.h"

#include <sstream>
#include <vector>

#include "platform/btrieve/btrieve.h"

namespace btutil {
namespace {

// Turns description text into the binary create layout and back. ParseDescription collects the
// lines through ReadLine and ReadSegment into a Description, then writes one block of kSpecSize
// bytes for the file and one for each key segment, in order. DescribeSpec walks the same blocks,
// so both directions must agree on the byte offsets, and both use the kTypes and kFlags tables.
// Parsing functions return false with a message, to which ParseDescription adds the line number.
struct SegmentLine {
  long position = 0;
  long length = 0;
  uint16_t flags = 0;
  uint8_t type = 0;
};

struct TypeWord {
  const char* word;
  uint16_t flags;
  uint8_t type;
};
// An extended type added here can be both read and printed, as TypeName searches this table too.
// For string and binary the flags alone decide, not the type byte.
constexpr TypeWord kTypes[] = {
    {"string", 0, btr::kTypeString},
    {"integer", btr::kKeyExtendedType, btr::kTypeInteger},
    {"unsigned", btr::kKeyExtendedType, btr::kTypeUnsigned},
    {"autoincrement", btr::kKeyExtendedType, btr::kTypeAutoIncrement},
    {"binary", btr::kKeyBinary, 0},
};

struct FlagWord {
  const char* word;
  uint16_t flag;
};
constexpr FlagWord kFlags[] = {
    {"duplicates", btr::kKeyDuplicates},
    {"modifiable", btr::kKeyModifiable},
    {"descending", btr::kKeyDescending},
    {"extended", btr::kKeyExtendedType},
};

// Stores the low byte first and drops anything above 16 bits: 300 becomes 2C 01.
void PutU16(std::string& bytes, std::size_t at, long value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
uint16_t GetU16(const std::string& bytes, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

bool ReadNumber(std::istringstream& words, long& value) {
  std::string word;
  if (!(words >> word)) return false;
  std::size_t used = 0;
  try {
    // Base 0 also takes hex and octal: 0x74 is 116, but 010 is 8. std::stol throws on a word
    // without digits or out of range; "12a" is caught by comparing used with the word's size.
    value = std::stol(word, &used, 0);
  } catch (...) {
    return false;
  }
  return used == word.size() && value >= 0 && value <= 65535;
}

// "position length type [flag words]" of a key or segment line.
bool ReadSegment(std::istringstream& words, SegmentLine& segment, std::string& error) {
  std::string type;
  if (!ReadNumber(words, segment.position) || !ReadNumber(words, segment.length) ||
      !(words >> type)) {
    error = "a key needs a position, a length and a type";
    return false;
  }
  bool known = false;
  for (const TypeWord& t : kTypes) {
    if (type == t.word) {
      // Added with OR, so flags a segment took over from its key survive.
      segment.flags |= t.flags;
      segment.type = t.type;
      known = true;
    }
  }
  if (!known) {
    error = "unknown key type \"" + type + "\"";
    return false;
  }
  for (std::string word; words >> word;) {
    bool found = false;
    for (const FlagWord& f : kFlags) {
      if (word == f.word) {
        segment.flags |= f.flag;
        found = true;
      }
    }
    if (!found) {
      error = "unknown key flag \"" + word + "\"";
      return false;
    }
  }
  return true;
}

// A record length of -1 means none was given, since 0 is a number ReadNumber accepts; a page size
// of 0 asks for the default. Each inner vector is one key with its segments in order and is never
// empty, which ReadLine relies on when it calls front().
struct Description {
  long recordLength = -1;
  long pageSize = 0;
  long fileFlags = 0;
  std::vector<std::vector<SegmentLine>> keys;
};

bool Require(bool ok, const char* message, std::string& error) {
  if (!ok) error = message;
  return ok;
}

bool ReadLine(const std::string& line, Description& description, std::string& error) {
  // Cutting at "#" leaves a comment line without words, so it passes like a blank one.
  std::istringstream words(line.substr(0, line.find('#')));
  std::string word;
  if (!(words >> word)) return true;
  if (word == "record")
    return Require(ReadNumber(words, description.recordLength), "record needs a length", error);
  if (word == "page")
    return Require(ReadNumber(words, description.pageSize), "page needs a size", error);
  if (word == "flags")
    return Require(ReadNumber(words, description.fileFlags), "flags needs a number", error);
  if (word == "variable") {
    description.fileFlags |= btr::kFileVariableLength;
    return true;
  }
  if (word == "key" || word == "segment") {
    if (word == "segment" && description.keys.empty()) {
      error = "a segment must follow a key";
      return false;
    }
    SegmentLine segment;
    if (word == "segment") {
      // Duplicates and modifiable hold for the whole key and are copied from its first segment;
      // descending and extended belong to a single segment and must be given again.
      segment.flags =
          description.keys.back().front().flags & (btr::kKeyDuplicates | btr::kKeyModifiable);
    }
    if (!ReadSegment(words, segment, error)) return false;
    // The key is added only after its line has parsed, so a segment always finds a key with a
    // first segment.
    if (word == "key") description.keys.emplace_back();
    description.keys.back().push_back(segment);
    return true;
  }
  error = "unknown word \"" + word + "\"";
  return false;
}

long DefaultPageSize(const Description& description, std::size_t segments) {
  // Counts the segments beyond the first of each key. Two keys with three segments and a fixed
  // record of 116 need 8 + 116 + 6 = 130 bytes, rounded up to 512; a need of 513 would give 1024.
  long extra = static_cast<long>(segments - description.keys.size());
  long size = 8 * extra + description.recordLength + 6 +
              ((description.fileFlags & btr::kFileVariableLength) ? 4 : 0);
  return (size + 511) / 512 * 512;
}

const char* TypeName(uint16_t flags, uint8_t type) {
  if (!(flags & btr::kKeyExtendedType)) return (flags & btr::kKeyBinary) ? "binary" : "string";
  for (const TypeWord& t : kTypes) {
    if (t.flags == btr::kKeyExtendedType && t.type == type) return t.word;
  }
  // The table lists string without the extended bit, so an extended string is matched here.
  return type == btr::kTypeString ? "string" : nullptr;
}

std::string DescribeSegment(const std::string& spec, std::size_t at, bool first) {
  uint16_t flags = GetU16(spec, at + 4);
  auto type = static_cast<uint8_t>(spec[at + 10]);
  std::ostringstream line;
  line << (first ? "key " : "segment ") << GetU16(spec, at) << " " << GetU16(spec, at + 2) << " ";
  const char* name = TypeName(flags, type);
  if (name) {
    line << name;
  } else {
    line << "type" << static_cast<int>(type);  // not one btutil makes: shown, not re-creatable
  }
  for (const FlagWord& f : kFlags) {
    bool shown = (flags & f.flag) && (first || f.flag == btr::kKeyDescending);
    // Replaces the rule above for "extended": it is printed only for strings, since words such as
    // "integer" already imply the bit.
    if (f.flag == btr::kKeyExtendedType) shown = (flags & f.flag) && type == btr::kTypeString;
    if (shown) line << " " << f.word;
  }
  return line.str() + "\n";
}

}  // namespace

bool ParseDescription(const std::string& text, std::string& spec, std::string& error) {
  Description description;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ReadLine(line, description, error)) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
  }
  // Checked after the loop because the record line may stand anywhere in the text.
  if (description.recordLength < 0) {
    error = "no record length (a line \"record <length>\")";
    return false;
  }
  std::size_t segments = 0;
  for (const auto& key : description.keys) segments += key.size();
  // Two keys with three segments take four blocks. Filling with zeros leaves each field not set
  // below at 0.
  spec.assign(btr::kSpecSize * (1 + segments), '\0');
  PutU16(spec, 0, description.recordLength);
  PutU16(spec, 2,
         description.pageSize ? description.pageSize : DefaultPageSize(description, segments));
  // Counts keys, not segments.
  PutU16(spec, 4, static_cast<long>(description.keys.size()));
  PutU16(spec, 10, description.fileFlags);
  std::size_t at = btr::kSpecSize;
  for (const auto& key : description.keys) {
    for (std::size_t s = 0; s < key.size(); ++s, at += btr::kSpecSize) {
      PutU16(spec, at, key[s].position);
      PutU16(spec, at + 2, key[s].length);
      // Every segment but a key's last carries kKeySegmented: three segments get set, set, clear,
      // and a single one gets clear.
      PutU16(spec, at + 4, key[s].flags | (s + 1 < key.size() ? btr::kKeySegmented : 0));
      spec[at + 10] = static_cast<char>(key[s].type);
    }
  }
  return true;
}

std::string DescribeSpec(const std::string& spec) {
  if (spec.size() < btr::kSpecSize) return "";
  std::ostringstream text;
  uint16_t fileFlags = GetU16(spec, 10);
  text << "record " << GetU16(spec, 0) << "\n";
  if (fileFlags & btr::kFileVariableLength) text << "variable\n";
  text << "page " << GetU16(spec, 2) << "\n";
  if (fileFlags & ~btr::kFileVariableLength)
    text << "flags " << (fileFlags & ~btr::kFileVariableLength) << "\n";
  bool first = true;
  // Stops before an incomplete block at the end. The key count in the file block is not used.
  for (std::size_t at = btr::kSpecSize; at + btr::kSpecSize <= spec.size(); at += btr::kSpecSize) {
    text << DescribeSegment(spec, at, first);
    // A block without kKeySegmented ends its key, so the next one is printed as "key" rather than
    // "segment".
    first = !(GetU16(spec, at + 4) & btr::kKeySegmented);
  }
  return text.str();
}

}  // namespace btutil
