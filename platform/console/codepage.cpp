// Client text files in code page 437: which code page a file is in, and its text converted.
#include "platform/console/codepage.h"

#include <cstdint>
#include <cstring>

#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace con {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char kNoCharacter = '?';
constexpr std::size_t kReadChunk = 64 * 1024;

// Windows-1252 codes 80h-9Fh; 0 where the code page leaves the code undefined.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

bool Continuation(std::string_view text, std::size_t at, uint8_t low = 0x80, uint8_t high = 0xBF) {
  if (at >= text.size()) return false;
  auto byte = static_cast<uint8_t>(text[at]);
  return byte >= low && byte <= high;
}

// The character of the UTF-8 sequence at text[at] and the bytes it takes; -1 when the bytes
// there are no well-formed sequence (overlong forms, surrogates and values past U+10FFFF are
// not).
long DecodeUtf8(std::string_view text, std::size_t at, std::size_t& length) {
  auto lead = static_cast<uint8_t>(text[at]);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t tail = 0;
  uint8_t low = 0x80, high = 0xBF;
  long value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    tail = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    tail = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    tail = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (std::size_t i = 1; i <= tail; ++i) {
    bool ok = i == 1 ? Continuation(text, at + i, low, high) : Continuation(text, at + i);
    if (!ok) return -1;
    value = value << 6 | (static_cast<uint8_t>(text[at + i]) & 0x3F);
  }
  length = tail + 1;
  return value;
}

// Where the first byte from `at` on that is not ASCII lies (the size when none is): eight bytes are
// looked at together while they are all ASCII, the most of most files.
std::size_t PastAscii(std::string_view bytes, std::size_t at) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  for (; at + sizeof(uint64_t) <= bytes.size(); at += sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (word & kHighBits) break;
  }
  while (at < bytes.size() && static_cast<uint8_t>(bytes[at]) < 0x80) ++at;
  return at;
}

bool ValidUtf8(std::string_view bytes) {
  std::size_t length = 0;
  for (std::size_t at = PastAscii(bytes, 0); at < bytes.size(); at = PastAscii(bytes, at + length))
    if (DecodeUtf8(bytes, at, length) < 0) return false;
  return true;
}

bool PlainAscii(std::string_view text) {
  return PastAscii(text, 0) == text.size();
}

// A character as code page 437 has it; "?" when it has none, also for the characters that code
// page 437 shows for its control codes, which are no text.
char Cp437Character(char32_t ch) {
  if (ch < 0x80) return static_cast<char>(ch);
  int code = UnicodeToCp437(ch);
  return code >= 0x80 ? static_cast<char>(code) : kNoCharacter;
}

// The character of a Windows-1252 byte; -1 for the codes it leaves undefined.
long Windows1252Character(uint8_t byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  char16_t ch = kWindows1252High[byte - 0x80];
  return ch != 0 ? ch : -1;
}

}  // namespace

TextCodePage ClientCodePage(std::string_view bytes) {
  if (dos::GetEnv("TB_CLIENTCP") == "437") return TextCodePage::kCp437;
  return ValidUtf8(bytes) ? TextCodePage::kUtf8 : TextCodePage::kWindows1252;
}

TextCodePage ClientFileCodePage(const std::string& dosName) {
  if (dos::GetEnv("TB_CLIENTCP") == "437") return TextCodePage::kCp437;
  int fileNo = dos::FreeFile();
  if (fileNo == 0 || dos::Open(fileNo, dosName, dos::kModeBinary, dos::Access::kRead) != 0)
    return TextCodePage::kWindows1252;
  std::string bytes;
  std::string chunk(kReadChunk, '\0');
  std::size_t got = 0;
  int err = 0;
  do {
    err = dos::GetBytes(fileNo, static_cast<long>(bytes.size()) + 1, chunk.data(), chunk.size(),
                        &got);
    bytes.append(chunk, 0, got);
  } while (err == 0 && got == chunk.size());
  dos::Close(fileNo);
  return err == 0 ? ClientCodePage(bytes) : TextCodePage::kWindows1252;
}

std::string ToCp437(std::string_view text, TextCodePage codePage) {
  std::string out;
  ToCp437(text, codePage, out);
  return out;
}

void ToCp437(std::string_view text, TextCodePage codePage, std::string& out) {
  if (codePage == TextCodePage::kCp437 || PlainAscii(text)) {
    out.assign(text);
    return;
  }
  out.clear();
  out.reserve(text.size());
  std::size_t length = 1;
  for (std::size_t at = 0; at < text.size(); at += length) {
    long ch = 0;
    if (codePage == TextCodePage::kUtf8) {
      ch = DecodeUtf8(text, at, length);
    } else {
      length = 1;
      ch = Windows1252Character(static_cast<uint8_t>(text[at]));
    }
    if (ch == kByteOrderMark) continue;
    out += ch < 0 ? kNoCharacter : Cp437Character(static_cast<char32_t>(ch));
  }
}

}  // namespace con
