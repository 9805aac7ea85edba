// BIOS key codes of named keys and of characters with Shift, Ctrl and Alt, and the key script
// notation: F5 Esc Enter Tab S-Tab S-Right C-Home A-Q "text" Down*3 0x4800, # comments.
#include "platform/console/keys.h"

#include <strings.h>
#include <cctype>
#include <cstring>

namespace con::detail {
namespace {

// A key of the PC keyboard by name, with its BIOS words (scan x 256 + character) alone and with
// Shift, Ctrl and Alt; 0 where the combination gives nothing.
struct NamedKeyDef {
  const char* names;  // alternatives separated by '|'
  // Combinations have no column of their own: NamedKey picks one of these four words, and the
  // other modifiers held show only in the key's flags.
  uint16_t plain, shift, ctrl, alt;
};

// NamedKey scans from the top and takes the first entry whose name fits, so a name must not appear
// in two entries. In Enter's 0x1C0D the scan code is 0x1C and the character 0x0D. Editing and
// function keys have 00 as the low byte, so only the scan code tells them apart.
constexpr NamedKeyDef kNamedKeys[] = {
    {"Esc|Escape", 0x011B, 0x011B, 0x011B, 0x0100},
    {"Enter|Return|CR", 0x1C0D, 0x1C0D, 0x1C0A, 0xA600},
    {"Tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    {"Bksp|Backspace|BS", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {"Space|Spc", 0x3920, 0x3920, 0x3920, 0x3920},
    {"Ins|Insert", 0x5200, 0x5200, 0x9200, 0xA200},
    {"Del|Delete", 0x5300, 0x5300, 0x9300, 0xA300},
    {"Home", 0x4700, 0x4700, 0x7700, 0x9700},
    {"End", 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {"PgUp|PageUp", 0x4900, 0x4900, 0x8400, 0x9900},
    {"PgDn|PageDown", 0x5100, 0x5100, 0x7600, 0xA100},
    {"Up", 0x4800, 0x4800, 0x8D00, 0x9800},
    {"Down", 0x5000, 0x5000, 0x9100, 0xA000},
    {"Left", 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {"Right", 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {"F1", 0x3B00, 0x5400, 0x5E00, 0x6800},
    {"F2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"F3", 0x3D00, 0x5600, 0x6000, 0x6A00},
    {"F4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"F5", 0x3F00, 0x5800, 0x6200, 0x6C00},
    {"F6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {"F7", 0x4100, 0x5A00, 0x6400, 0x6E00},
    {"F8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"F9", 0x4300, 0x5C00, 0x6600, 0x7000},
    {"F10", 0x4400, 0x5D00, 0x6700, 0x7100},
    {"F11", 0x8500, 0x8700, 0x8900, 0x8B00},
    {"F12", 0x8600, 0x8800, 0x8A00, 0x8C00},
    // The numeric keypad with Num Lock off: alone an editing key, with Shift its digit.
    {"KP0", 0x5200, 0x5230, 0x9200, 0},
    {"KP1", 0x4F00, 0x4F31, 0x7500, 0},
    {"KP2", 0x5000, 0x5032, 0x9100, 0},
    {"KP3", 0x5100, 0x5133, 0x7600, 0},
    {"KP4", 0x4B00, 0x4B34, 0x7300, 0},
    {"KP5", 0x4C00, 0x4C35, 0x8F00, 0},
    {"KP6", 0x4D00, 0x4D36, 0x7400, 0},
    {"KP7", 0x4700, 0x4737, 0x7700, 0},
    {"KP8", 0x4800, 0x4838, 0x8D00, 0},
    {"KP9", 0x4900, 0x4939, 0x8400, 0},
    {"KP.|KPDot|KPDel", 0x5300, 0x532E, 0x9300, 0},
};

// Compares name with each alternative in turn, ignoring case. The lengths must be equal before the
// characters are compared, so "F1" does not match "F10", and an empty name matches nothing. The
// length passed to strncasecmp also matters because name is a view that need not end in a NUL.
bool NameMatches(const char* names, std::string_view name) {
  while (*names) {
    const char* bar = std::strchr(names, '|');
    size_t length = bar ? static_cast<size_t>(bar - names) : std::strlen(names);
    if (length == name.size() && ::strncasecmp(names, name.data(), length) == 0) return true;
    if (!bar) break;
    names = bar + 1;
  }
  return false;
}

// Translates the Modifier bits of callers into the flag bits a Key carries. A script or a terminal
// does not say which Shift key was held, so Shift is reported as the left one.
uint8_t FlagsOf(unsigned modifiers) {
  uint8_t flags = 0;
  if (modifiers & kModShift) flags |= kLeftShift;
  if (modifiers & kModCtrl) flags |= kCtrl;
  if (modifiers & kModAlt) flags |= kAlt;
  return flags;
}

// Splits a BIOS word: the low byte is the character and the high byte the scan code, so 0x4800
// gives character 0 with scan 0x48. The flags are stored as given and are not checked against the
// word.
Key FromWord(uint16_t word, uint8_t flags) {
  return Key{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8), flags};
}

// US layout: the scan code of the key that types an ASCII character, and whether it needs Shift.
struct KeyOfChar {
  // Scan 0 means that no key of the layout types the character; AltCharKey relies on this to
  // refuse it.
  uint8_t scan = 0;
  bool shifted = false;
};

// Finds the character by its place in a keyboard row: the scan code is the row's first code plus
// the offset. For 'w' that is 0x10 + 1 = 0x11, and for '~' it is 0x1E + 11 = 0x29 with Shift. Both
// tables must keep the same order, since a character and its shifted form share one offset.
KeyOfChar KeyFor(uint8_t ch) {
  static const char* const kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                      "\\zxcvbnm,./"};
  static const char* const kShiftedRows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                             "|ZXCVBNM<>?"};
  // One entry for each row string, in the same order. The last row starts at the backslash, 0x2B,
  // which puts 'z' at 0x2C.
  static const uint8_t kFirstScan[] = {0x02, 0x10, 0x1E, 0x2B};
  if (ch == ' ') return {0x39, false};
  for (int row = 0; row < 4; ++row) {
    // strchr also finds the terminating NUL, so without the test of ch a zero character would get
    // the scan code just past the end of the row.
    if (const char* at = std::strchr(kRows[row], ch); at && ch)
      return {static_cast<uint8_t>(kFirstScan[row] + (at - kRows[row])), false};
    if (const char* at = std::strchr(kShiftedRows[row], ch); at && ch)
      return {static_cast<uint8_t>(kFirstScan[row] + (at - kShiftedRows[row])), true};
  }
  return {};
}

// Letters become control codes 1 to 26 whatever their case: 'c' gives character 3 with the scan
// code of the C key. Of the rest, only the characters listed below have a Ctrl code; Ctrl with
// '5', for instance, gives nothing.
std::optional<Key> CtrlCharKey(uint8_t ch, uint8_t flags) {
  uint8_t lower = static_cast<uint8_t>(std::tolower(ch));
  if (lower >= 'a' && lower <= 'z')
    return Key{static_cast<uint8_t>(lower - 'a' + 1), KeyFor(lower).scan, flags};
  switch (ch) {
    case '2':
    case '@':
      // The character of Ctrl+2 is 0, so only scan code 0x03 identifies this key.
      return FromWord(0x0300, flags);
    case '6':
    case '^':
      return FromWord(0x071E, flags);
    case '-':
    case '_':
      return FromWord(0x0C1F, flags);
    case '[':
      return FromWord(0x1A1B, flags);
    case ']':
      return FromWord(0x1B1D, flags);
    case '\\':
      return FromWord(0x2B1C, flags);
    case ' ':
      return FromWord(0x3920, flags);
    default:
      return std::nullopt;
  }
}

// Alt keys carry character 0 and are known by scan code alone. Since KeyFor gives a character and
// its shifted form the same scan, Alt with '1' and with '!' differ only in the flags.
std::optional<Key> AltCharKey(uint8_t ch, uint8_t flags) {
  KeyOfChar key = KeyFor(ch);
  if (key.scan == 0) return std::nullopt;
  if (key.scan >= 0x02 && key.scan <= 0x0D)  // the digit row: Alt+1 120 ... Alt+= 131
    return Key{0, static_cast<uint8_t>(key.scan - 0x02 + kScanAlt1), flags};
  return Key{0, key.scan, flags};
}

}  // namespace

// When several modifiers are held, Alt decides before Ctrl and Ctrl before Shift. Ctrl+Shift+F5
// therefore gives the Ctrl word 0x6200, while the flags still show both keys.
std::optional<Key> NamedKey(std::string_view name, unsigned modifiers) {
  for (const NamedKeyDef& def : kNamedKeys) {
    if (!NameMatches(def.names, name)) continue;
    uint16_t word = (modifiers & kModAlt)     ? def.alt
                    : (modifiers & kModCtrl)  ? def.ctrl
                    : (modifiers & kModShift) ? def.shift
                                              : def.plain;
    // A zero word marks a combination without a key, such as Alt with KP5. It must not reach
    // FromWord, which would turn it into a key with scan 0 and character 0.
    if (word == 0) return std::nullopt;
    return FromWord(word, FlagsOf(modifiers));
  }
  return std::nullopt;
}

// Works out the Shift state first, because the flags and the choice of code depend on it. A
// character outside the US layout, typed without Ctrl or Alt, still gives a key, with scan code 0.
std::optional<Key> CharKey(uint8_t ch, unsigned modifiers) {
  KeyOfChar typed = KeyFor(ch);
  // A character that needs Shift brings it along: '!' with no modifiers yields the left Shift
  // flag, as if it were typed on the keyboard.
  if (typed.shifted) modifiers |= kModShift;
  uint8_t flags = FlagsOf(modifiers);
  if (modifiers & kModAlt) return AltCharKey(ch, flags);
  if (modifiers & kModCtrl) return CtrlCharKey(ch, flags);
  // Only letters are changed by an explicit Shift: 'a' becomes 'A', but '1' stays '1' and merely
  // gets the flag.
  if ((modifiers & kModShift) && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
  return Key{ch, KeyFor(ch).scan, flags};
}

// ---- Key scripts ------------------------------------------------------------------------------
namespace {

class ScriptParser {
 public:
  // Keeps references to keys and error and a view of the text, so all three must outlive the
  // parser.
  ScriptParser(std::string_view text, std::vector<Key>& keys, std::string& error)
      : text_(text), keys_(keys), error_(error) {}

  // Each round reads one item and its optional repeat. ReadItem and ReadRepeat stop exactly where
  // their part ends, so no blank is needed after a quoted text or a count: "ab"Enter is two items.
  // When a later item fails, the keys of the earlier ones are already in keys_.
  bool Run() {
    while (SkipBlanksAndComments()) {
      std::vector<Key> group;
      if (!ReadItem(group) || !ReadRepeat(group)) return false;
    }
    return true;
  }

 private:
  // Returns true with at_ on the first character of an item, and false at the end of the text.
  // ReadItem reads text_[at_] without a bounds check and depends on this.
  bool SkipBlanksAndComments() {
    while (at_ < text_.size()) {
      char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++at_;
      } else if (c == '#') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else {
        return true;
      }
    }
    return false;
  }

  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  // A token runs to the next blank or to a '*' that is not its first character. So "**3" is the
  // star key three times. A '#' starts a comment only between items, which lets "C-#" arrive whole
  // as a token.
  bool ReadItem(std::vector<Key>& group) {
    if (text_[at_] == '"') return ReadQuoted(group);
    size_t start = at_;
    while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) &&
           !(text_[at_] == '*' && at_ > start))
      ++at_;
    std::string_view token = text_.substr(start, at_ - start);
    std::optional<Key> key = KeyOfToken(token);
    if (!key) return Fail("unknown key '" + std::string(token) + "'");
    group.push_back(*key);
    return true;
  }

  bool ReadQuoted(std::vector<Key>& group) {
    size_t start = at_++;
    std::string bytes;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\n') return Fail("text without its closing quote");
      if (c == '\\' && at_ < text_.size()) c = text_[at_++];
      bytes += c;
    }
    if (at_ >= text_.size()) return Fail("text without its closing quote");
    ++at_;
    for (uint8_t ch : Cp437OfUtf8(bytes)) {
      std::optional<Key> key = CharKey(ch, 0);
      if (!key) return Fail("no key types " + std::string(text_.substr(start, at_ - start)));
      group.push_back(*key);
    }
    return true;
  }

  // Appends the group once, or as often as the count says. After a quoted text the whole text is
  // repeated: "ab"*2 types abab. A count of 0 is accepted and adds nothing.
  bool ReadRepeat(const std::vector<Key>& group) {
    int times = 1;
    if (at_ < text_.size() && text_[at_] == '*') {
      size_t start = ++at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      // At most five digits keeps the value within 99999, so std::stoi cannot overflow and throw.
      if (at_ == start || at_ - start > 5) return Fail("a repeat needs a count: *3");
      times = std::stoi(std::string(text_.substr(start, at_ - start)));
    }
    for (int i = 0; i < times; ++i) keys_.insert(keys_.end(), group.begin(), group.end());
    return true;
  }

  // S-, C- and A- prefixes, then a key name, one character, or a BIOS word 0xHHHH.
  static std::optional<Key> KeyOfToken(std::string_view token) {
    unsigned modifiers = 0;
    // Prefixes may be stacked, as in C-S-F5. Requiring more than two characters always leaves
    // something to name the key: "C--" is Ctrl with '-'.
    while (token.size() > 2 && token[1] == '-') {
      char m = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
      if (m == 'S')
        modifiers |= kModShift;
      else if (m == 'C')
        modifiers |= kModCtrl;
      else if (m == 'A')
        modifiers |= kModAlt;
      else
        break;
      token.remove_prefix(2);
    }
    if (token.size() == 6 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
      char* end = nullptr;
      std::string digits(token.substr(2));
      unsigned long word = std::strtoul(digits.c_str(), &end, 16);
      // All four digits must be hexadecimal; otherwise the token goes on to NamedKey. Prefixes
      // before a word change only the flags, not the word.
      if (end && *end == '\0') return FromWord(static_cast<uint16_t>(word), FlagsOf(modifiers));
    }
    if (token.size() == 1) {
      // A letter names its key: C-Y and A-Q are Ctrl+Y and Alt+Q without Shift.
      uint8_t ch = static_cast<uint8_t>(token[0]);
      // Without this, the capital in C-Y would make CharKey add Shift to the flags.
      if (modifiers & (kModCtrl | kModAlt)) ch = static_cast<uint8_t>(std::tolower(ch));
      return CharKey(ch, modifiers);
    }
    // Tokens are measured in bytes, so a character outside ASCII ends up here and is not found as
    // a name; it has to be written in quotes.
    return NamedKey(token, modifiers);
  }

  // Characters without a CP437 code become '?'. A byte that DecodeUtf8 reports with length 1 is
  // passed on unchanged as a CP437 code.
  static std::string Cp437OfUtf8(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
      size_t length = 0;
      char32_t ch = DecodeUtf8(utf8, length);
      if (length == 0) length = utf8.size();
      utf8.remove_prefix(length);
      int code = length == 1 ? static_cast<int>(ch) : UnicodeToCp437(ch);
      out += static_cast<char>(code < 0 ? '?' : code);
    }
    return out;
  }

  std::string_view text_;
  std::vector<Key>& keys_;
  std::string& error_;
  size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

// Clears keys first, so nothing from an earlier call remains. On success error is left as it was;
// callers should go by the result and not by an empty message.
bool ParseKeyScript(std::string_view text, std::vector<Key>& keys, std::string& error) {
  keys.clear();
  ScriptParser parser(text, keys, error);
  return parser.Run();
}

}  // namespace con::detail
