// Decoding raw terminal input into BIOS keys: the terminal description's key sequences, xterm
// sequences with their Shift/Alt/Ctrl parameter, Alt as an Esc prefix, control characters, UTF-8,
// and the Alt+Shift alternatives for keypad keys that a terminal cannot send.
#include <curses.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/console/keys.h"

namespace con::detail {
namespace {

constexpr char kEsc = '\x1b';

Key Named(const char* name, unsigned modifiers) {
  std::optional<Key> key = NamedKey(name, modifiers);
  return key ? *key : Key{};
}

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 8, taken as Alt).
unsigned ModifiersOfParameter(int parameter) {
  if (parameter < 2) return 0;
  unsigned bits = static_cast<unsigned>(parameter - 1);
  unsigned modifiers = bits & (kModShift | kModAlt | kModCtrl);
  if (bits & 8) modifiers |= kModAlt;
  return modifiers;
}

// Keys of "CSI n ~" by n.
const char* TildeKeyName(int n) {
  switch (n) {
    case 1:
    case 7:
      return "Home";
    case 2:
      return "Ins";
    case 3:
      return "Del";
    case 4:
    case 8:
      return "End";
    case 5:
      return "PgUp";
    case 6:
      return "PgDn";
    case 11:
      return "F1";
    case 12:
      return "F2";
    case 13:
      return "F3";
    case 14:
      return "F4";
    case 15:
      return "F5";
    case 17:
      return "F6";
    case 18:
      return "F7";
    case 19:
      return "F8";
    case 20:
      return "F9";
    case 21:
      return "F10";
    case 23:
      return "F11";
    case 24:
      return "F12";
    default:
      return nullptr;
  }
}

// Keys of "CSI 1;m X" and "SS3 X" by the final character X.
const char* LetterKeyName(char final) {
  switch (final) {
    case 'A':
      return "Up";
    case 'B':
      return "Down";
    case 'C':
      return "Right";
    case 'D':
      return "Left";
    case 'H':
      return "Home";
    case 'F':
      return "End";
    case 'P':
      return "F1";
    case 'Q':
      return "F2";
    case 'R':
      return "F3";
    case 'S':
      return "F4";
    default:
      return nullptr;
  }
}

// A character code from a keyboard protocol (CSI u, modifyOtherKeys) with modifiers.
std::optional<Key> CodeKey(int code, unsigned modifiers) {
  switch (code) {
    case 9:
      return NamedKey("Tab", modifiers);
    case 13:
      return NamedKey("Enter", modifiers);
    case 27:
      return NamedKey("Esc", modifiers);
    case 127:
    case 8:
      return NamedKey("Bksp", modifiers);
    default:
      if (code > 0 && code < 256) return CharKey(static_cast<uint8_t>(code), modifiers);
      return std::nullopt;
  }
}

// Alternatives for keys a terminal cannot send: Alt with the shifted digit row gives Shift with
// the keypad digit (Num Lock off), Alt+Shift+. Shift with keypad ".", Alt+Shift+= Ctrl+Ins.
std::optional<Key> AltShiftAlternative(char c) {
  static const char kShiftedDigits[] = ")!@#$%^&*(";  // 0 to 9
  for (int digit = 0; digit < 10; ++digit)
    if (c == kShiftedDigits[digit]) {
      char name[4] = {'K', 'P', static_cast<char>('0' + digit), '\0'};
      return NamedKey(name, kModShift);
    }
  if (c == '>') return NamedKey("KP.", kModShift);
  if (c == '+') return NamedKey("Ins", kModCtrl);
  return std::nullopt;
}

// A byte that is not part of a sequence.
std::optional<Key> ByteKey(uint8_t byte, unsigned modifiers) {
  switch (byte) {
    case 0x7F:
    case 0x08:
      return NamedKey("Bksp", modifiers);
    case 0x0D:
      return NamedKey("Enter", modifiers);
    case 0x0A:
      return NamedKey("Enter", modifiers | kModCtrl);  // Ctrl+J: Ctrl+Enter
    case 0x09:
      return NamedKey("Tab", modifiers);
    case 0x00:
      return CharKey('2', modifiers | kModCtrl);
    case 0x1C:
      return CharKey('\\', modifiers | kModCtrl);
    case 0x1D:
      return CharKey(']', modifiers | kModCtrl);
    case 0x1E:
      return CharKey('6', modifiers | kModCtrl);
    case 0x1F:
      return CharKey('-', modifiers | kModCtrl);
    default:
      if (byte >= 1 && byte <= 26)
        return CharKey(static_cast<uint8_t>('a' + byte - 1), modifiers | kModCtrl);
      if (byte >= 0x80) return std::nullopt;  // a stray byte of a broken UTF-8 sequence
      return CharKey(byte, modifiers);
  }
}

struct Csi {
  std::vector<int> params;
  char final = 0;
  size_t length = 0;  // bytes including ESC [
};

// Parses "ESC [ params final"; false while it is incomplete.
bool ParseCsi(std::string_view bytes, Csi& csi) {
  size_t i = 2;
  int value = -1;
  while (i < bytes.size()) {
    char c = bytes[i++];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 100000) value = 100000;
    } else if (c == ';' || c == ':') {
      csi.params.push_back(value);
      value = -1;
    } else if (c == '?' || c == '<' || c == '>' || c == '=' || c == ' ') {
      // private markers and intermediates carry no key meaning here
    } else {
      if (value >= 0 || !csi.params.empty()) csi.params.push_back(value);
      csi.final = c;
      csi.length = i;
      return true;
    }
  }
  return false;
}

int Param(const Csi& csi, size_t index, int fallback) {
  return index < csi.params.size() && csi.params[index] >= 0 ? csi.params[index] : fallback;
}

std::optional<Key> CsiKey(const Csi& csi, unsigned extra) {
  unsigned modifiers = ModifiersOfParameter(Param(csi, 1, 1)) | extra;
  char f = csi.final;
  if (f == '~' && Param(csi, 0, 0) == 27)  // modifyOtherKeys: CSI 27 ; m ; code ~
    return CodeKey(Param(csi, 2, 0), ModifiersOfParameter(Param(csi, 1, 1)) | extra);
  if (f == '~' || f == '^' || f == '$' || f == '@') {  // xterm, and rxvt's ^ Ctrl, $ Shift
    if (f == '^') modifiers |= kModCtrl;
    if (f == '$') modifiers |= kModShift;
    if (f == '@') modifiers |= kModCtrl | kModShift;
    const char* name = TildeKeyName(Param(csi, 0, 0));
    return name ? NamedKey(name, modifiers) : std::nullopt;
  }
  if (f == 'u') return CodeKey(Param(csi, 0, 0), modifiers);
  if (f == 'Z') return NamedKey("Tab", modifiers | kModShift);
  if (f >= 'a' && f <= 'd' && csi.params.empty())  // rxvt Shift+arrows
    return NamedKey(LetterKeyName(static_cast<char>(f - 'a' + 'A')), modifiers | kModShift);
  if (const char* name = LetterKeyName(f)) return NamedKey(name, modifiers);
  return std::nullopt;
}

// "ESC O X": cursor and F1-F4 keys, rxvt Ctrl+arrows, and the keypad in application mode.
std::optional<Key> Ss3Key(char c, unsigned modifiers) {
  if (const char* name = LetterKeyName(c)) return NamedKey(name, modifiers);
  if (c >= 'a' && c <= 'd')
    return NamedKey(LetterKeyName(static_cast<char>(c - 'a' + 'A')), modifiers | kModCtrl);
  if (c >= 'p' && c <= 'y') {
    char name[4] = {'K', 'P', static_cast<char>('0' + (c - 'p')), '\0'};
    return NamedKey(name, modifiers | kModShift);  // a digit as Shift with the keypad gives it
  }
  switch (c) {
    case 'M':
      return NamedKey("Enter", modifiers);
    case 'n':
      return NamedKey("KP.", modifiers | kModShift);
    case 'j':
      return CharKey('*', modifiers);
    case 'k':
      return CharKey('+', modifiers);
    case 'm':
      return CharKey('-', modifiers);
    case 'o':
      return CharKey('/', modifiers);
    default:
      return std::nullopt;
  }
}

}  // namespace

char32_t DecodeUtf8(std::string_view bytes, size_t& length) {
  uint8_t lead = static_cast<uint8_t>(bytes[0]);
  length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1) return lead;
  if (bytes.size() < length) {
    length = 0;
    return 0;
  }
  char32_t ch = lead & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) ch = ch << 6 | (static_cast<uint8_t>(bytes[i]) & 0x3F);
  return ch;
}

SequenceTable TerminfoSequences() {
  struct Cap {
    const char* cap;
    const char* key;
    unsigned modifiers;
  };
  static const Cap kCaps[] = {
      {"kf1", "F1", 0},     {"kf2", "F2", 0},     {"kf3", "F3", 0},           {"kf4", "F4", 0},
      {"kf5", "F5", 0},     {"kf6", "F6", 0},     {"kf7", "F7", 0},           {"kf8", "F8", 0},
      {"kf9", "F9", 0},     {"kf10", "F10", 0},   {"kf11", "F11", 0},         {"kf12", "F12", 0},
      {"kcuu1", "Up", 0},   {"kcud1", "Down", 0}, {"kcub1", "Left", 0},       {"kcuf1", "Right", 0},
      {"khome", "Home", 0}, {"kend", "End", 0},   {"kich1", "Ins", 0},        {"kdch1", "Del", 0},
      {"kpp", "PgUp", 0},   {"knp", "PgDn", 0},   {"kcbt", "Tab", kModShift}, {"kent", "Enter", 0},
  };
  // Extended names of modified keys: kUP5 is Ctrl+Up (suffix 2 Shift, 3 Alt, 5 Ctrl ...).
  static const Cap kModified[] = {
      {"kUP", "Up", 0},    {"kDN", "Down", 0},  {"kLFT", "Left", 0}, {"kRIT", "Right", 0},
      {"kHOM", "Home", 0}, {"kEND", "End", 0},  {"kIC", "Ins", 0},   {"kDC", "Del", 0},
      {"kPRV", "PgUp", 0}, {"kNXT", "PgDn", 0},
  };
  SequenceTable table;
  auto add = [&table](const std::string& cap, const char* key, unsigned modifiers) {
    char* value = tigetstr(cap.c_str());
    if (value == nullptr || value == reinterpret_cast<char*>(-1) || std::strlen(value) < 2) return;
    if (std::optional<Key> k = NamedKey(key, modifiers)) table.emplace_back(value, *k);
  };
  for (const Cap& cap : kCaps) add(cap.cap, cap.key, cap.modifiers);
  for (const Cap& cap : kModified)
    for (int suffix = 2; suffix <= 7; ++suffix)
      add(cap.cap + std::to_string(suffix), cap.key, ModifiersOfParameter(suffix));
  return table;
}

Decoded DecodeKey(std::string_view bytes, bool final, const SequenceTable& table, Key& key,
                  size_t& used) {
  used = 0;
  if (bytes.empty()) return Decoded::kNeedMore;
  auto give = [&](std::optional<Key> k, size_t length) {
    used = length;
    if (!k) return Decoded::kSkipped;
    key = *k;
    return Decoded::kKey;
  };
  // The terminal description first: the longest sequence that matches wins.
  size_t best = 0;
  bool longerPossible = false;
  for (const auto& [sequence, k] : table) {
    if (bytes.substr(0, sequence.size()) == sequence && sequence.size() > best) {
      best = sequence.size();
      key = k;
    } else if (sequence.size() > bytes.size() && sequence.compare(0, bytes.size(), bytes) == 0) {
      longerPossible = true;
    }
  }
  if (longerPossible && !final) return Decoded::kNeedMore;
  if (best > 0) {
    used = best;
    return Decoded::kKey;
  }

  uint8_t first = static_cast<uint8_t>(bytes[0]);
  if (first != kEsc) {
    size_t length = 0;
    char32_t ch = DecodeUtf8(bytes, length);
    if (length == 1) return give(ByteKey(first, 0), 1);
    if (length == 0) return final ? give(std::nullopt, bytes.size()) : Decoded::kNeedMore;
    int code = UnicodeToCp437(ch);
    return give(code < 0 ? std::nullopt : CharKey(static_cast<uint8_t>(code), 0), length);
  }

  // Esc alone, or the start of a sequence, or Alt with the next key.
  if (bytes.size() == 1) return final ? give(Named("Esc", 0), 1) : Decoded::kNeedMore;
  char second = bytes[1];
  if (second == '[') {
    Csi csi;
    if (ParseCsi(bytes, csi)) return give(CsiKey(csi, 0), csi.length);
    return final ? give(CharKey('[', kModAlt), 2) : Decoded::kNeedMore;
  }
  if (second == 'O') {
    if (bytes.size() < 3) return final ? give(CharKey('o', kModAlt), 2) : Decoded::kNeedMore;
    size_t at = 2;
    unsigned modifiers = 0;
    if (std::isdigit(static_cast<unsigned char>(bytes[at]))) {
      if (bytes.size() == 3) return final ? give(std::nullopt, 3) : Decoded::kNeedMore;
      modifiers = ModifiersOfParameter(bytes[at] - '0');
      ++at;
    }
    return give(Ss3Key(bytes[at], modifiers), at + 1);
  }
  if (second == kEsc) {  // Esc Esc: Alt with a sequence (some terminals), or Esc twice
    if (bytes.size() == 2) return final ? give(Named("Esc", 0), 1) : Decoded::kNeedMore;
    if (bytes[2] == '[') {
      Csi csi;
      if (ParseCsi(bytes.substr(1), csi)) return give(CsiKey(csi, kModAlt), csi.length + 1);
      if (!final) return Decoded::kNeedMore;
    } else if (bytes[2] == 'O') {
      if (bytes.size() > 3) return give(Ss3Key(bytes[3], kModAlt), 4);
      if (!final) return Decoded::kNeedMore;
    }
    return give(Named("Esc", 0), 1);
  }
  if (std::optional<Key> alternative = AltShiftAlternative(second)) return give(alternative, 2);
  return give(ByteKey(static_cast<uint8_t>(second), kModAlt), 2);
}

}  // namespace con::detail
