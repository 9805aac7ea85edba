// Terminal input decoding and the key script notation: byte sequences and script tokens give the
// BIOS key codes and shift flags the suite's screens expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keys.h"

namespace {

using con::Key;
using con::detail::Decoded;
using con::detail::DecodeKey;
using con::detail::SequenceTable;

// The table rows combine these flags with |, as in S | C for Ctrl+Shift+Right.
constexpr uint8_t S = con::kLeftShift;
constexpr uint8_t C = con::kCtrl;
constexpr uint8_t A = con::kAlt;

// want lists character, scan code and shift flags in that order: {0, 101, C} is a key without a
// character, scan code 101, with Ctrl held.
struct DecodeCase {
  const char* what;
  std::string bytes;
  Key want;
};

// Folds the three fields into one text, so a single comparison covers them all and a failure
// prints readable numbers: {27, 1, 0} becomes "27/1/0". std::to_string has no overload for
// characters, so a control code shows as its number.
std::string Describe(const Key& key) {
  return std::to_string(key.ch) + "/" + std::to_string(key.scan) + "/" + std::to_string(key.shift);
}

TEST(TerminalKeys, SequencesGiveBiosCodes) {
  // The number after the semicolon is one plus a bit mask of 1 for Shift, 2 for Alt and 4 for
  // Ctrl: 5 is Ctrl, and 6 is Ctrl with Shift. The literals for Alt+1 and Alt+0 are split because
  // a hex escape takes in every hex digit that follows, so "\x1b1" would be read as one oversized
  // escape.
  const DecodeCase cases[] = {
      {"F1 (SS3)", "\x1bOP", {0, 59, 0}},
      {"F5", "\x1b[15~", {0, 63, 0}},
      {"F10", "\x1b[21~", {0, 68, 0}},
      {"Ctrl+F8", "\x1b[19;5~", {0, 101, C}},
      {"Esc alone", "\x1b", {27, 1, 0}},
      {"Enter", "\r", {13, 28, 0}},
      {"Ctrl+Enter as Ctrl+J", "\n", {10, 28, C}},
      {"Ctrl+Enter, CSI u", "\x1b[13;5u", {10, 28, C}},
      {"Ctrl+Enter, modifyOtherKeys", "\x1b[27;5;13~", {10, 28, C}},
      {"Backspace 127", "\x7f", {8, 14, 0}},
      {"Tab", "\t", {9, 15, 0}},
      {"Shift+Tab", "\x1b[Z", {0, 15, S}},
      {"Up, normal mode", "\x1b[A", {0, 72, 0}},
      {"Up, application mode", "\x1bOA", {0, 72, 0}},
      {"Shift+Right", "\x1b[1;2C", {0, 77, S}},
      {"Shift+Down", "\x1b[1;2B", {0, 80, S}},
      {"Shift+End", "\x1b[1;2F", {0, 79, S}},
      {"Ctrl+Home", "\x1b[1;5H", {0, 119, C}},
      {"Ctrl+End", "\x1b[1;5F", {0, 117, C}},
      {"Ctrl+PgUp", "\x1b[5;5~", {0, 132, C}},
      {"Ctrl+PgDn", "\x1b[6;5~", {0, 118, C}},
      {"Ctrl+Left", "\x1b[1;5D", {0, 115, C}},
      {"Ctrl+Shift+Right", "\x1b[1;6C", {0, 116, S | C}},
      {"Ins", "\x1b[2~", {0, 82, 0}},
      {"Del", "\x1b[3~", {0, 83, 0}},
      {"Shift+Ins", "\x1b[2;2~", {0, 82, S}},
      {"Ctrl+Ins", "\x1b[2;5~", {0, 146, C}},
      {"Ctrl+Y", "\x19", {25, 21, C}},
      {"Ctrl+S", "\x13", {19, 31, C}},
      {"Alt+Q", "\x1bq", {0, 16, A}},
      {"Alt+H", "\x1bh", {0, 35, A}},
      {"Alt+1",
       "\x1b"
       "1",
       {0, 120, A}},
      {"Alt+0",
       "\x1b"
       "0",
       {0, 129, A}},
      {"Alt+Up", "\x1b[1;3A", {0, 152, A}},
      {"letter", "a", {97, 30, 0}},
      {"capital", "Z", {90, 44, S}},
      {"u umlaut in UTF-8", "\xc3\xbc", {0x81, 0, 0}},
      {"alternative Shift+keypad 9", "\x1b(", {'9', 73, S}},
      {"alternative Shift+keypad 1", "\x1b!", {'1', 79, S}},
      {"alternative Shift+keypad 0", "\x1b)", {'0', 82, S}},
      {"alternative Shift+keypad .", "\x1b>", {'.', 83, S}},
      {"alternative Ctrl+Ins", "\x1b+", {0, 146, C}},
  };
  // With an empty table these sequences must decode without help from a terminal description.
  SequenceTable none;
  for (const DecodeCase& c : cases) {
    Key key;
    size_t used = 0;
    // Passing true says that no more bytes are coming. "Esc alone" needs this, since with false
    // the same byte gives kNeedMore.
    Decoded result = DecodeKey(c.bytes, true, none, key, used);
    EXPECT_EQ(result, Decoded::kKey) << c.what;
    // The whole sequence must be consumed: if only part of the 7 bytes of Ctrl+F8 were counted,
    // the rest would later be read as typed characters.
    EXPECT_EQ(used, c.bytes.size()) << c.what;
    EXPECT_EQ(Describe(key), Describe(c.want)) << c.what;
  }
}

TEST(TerminalKeys, IncompleteInputWaitsAndKeysAreTakenOneByOne) {
  SequenceTable none;
  Key key;
  size_t used = 0;
  // A lone Esc or a cut sequence waits for more bytes until the Esc timeout says none come.
  EXPECT_EQ(DecodeKey("\x1b", false, none, key, used), Decoded::kNeedMore);
  EXPECT_EQ(DecodeKey("\x1b[1;", false, none, key, used), Decoded::kNeedMore);
  // C3 opens a two-byte UTF-8 character, so it is no key by itself; followed by BC it is the u
  // umlaut of the table above.
  EXPECT_EQ(DecodeKey("\xc3", false, none, key, used), Decoded::kNeedMore);
  // Two keys in one read: the first is decoded and only its bytes are used.
  ASSERT_EQ(DecodeKey("\x1b[A\x1b[B", false, none, key, used), Decoded::kKey);
  // Esc [ A is three bytes long, which leaves the second arrow key for the next call.
  EXPECT_EQ(used, 3u);
  EXPECT_EQ(key.scan, 72);
  // Input that is no key (a focus report) is skipped whole.
  EXPECT_EQ(DecodeKey("\x1b[I", false, none, key, used), Decoded::kSkipped);
  // Skipped input must be counted too, or a caller that drops the used bytes would meet the same
  // report again.
  EXPECT_EQ(used, 3u);
}

TEST(TerminalKeys, TerminalDescriptionSequencesAreUsed) {
  SequenceTable linux = con::detail::TerminfoSequencesFor("linux");
  // The entry comes from the host's terminfo database, so its absence skips the test instead of
  // failing it.
  if (linux.empty()) GTEST_SKIP() << "no terminfo entry for the Linux console";
  Key key;
  size_t used = 0;
  ASSERT_EQ(DecodeKey("\x1b[[A", false, linux, key, used), Decoded::kKey);  // its F1
  EXPECT_EQ(Describe(key), Describe({0, 59, 0}));
  // Esc [ also begins the ordinary sequences, so the count of 4 shows that the match ran to the
  // final A and left no letter behind.
  EXPECT_EQ(used, 4u);
}

TEST(KeyScript, ReadableNotation) {
  std::vector<Key> keys;
  std::string error;
  ASSERT_TRUE(con::detail::ParseKeyScript(
      "# comment line\n"
      "F5 esc \"a \\\"Z\" Down*2 c-s-right S-KP. 0x2C1A A-- \"ab\"*2  # trailing comment\n",
      keys, error))
      << error;
  std::vector<std::string> got;
  for (const Key& key : keys) got.push_back(Describe(key));
  // Down*2 gives two entries and "ab"*2 repeats the whole text, giving a b a b. 0x2C1A splits into
  // scan code 0x2C and character 0x1A, and A-- is Alt with the minus key. Key names and modifiers
  // are accepted in lower case, as esc and c-s-right show.
  std::vector<std::string> want = {
      Describe({0, 63, 0}),   Describe({27, 1, 0}),      Describe({'a', 30, 0}),
      Describe({' ', 57, 0}), Describe({'"', 40, S}),    Describe({'Z', 44, S}),
      Describe({0, 80, 0}),   Describe({0, 80, 0}),      Describe({0, 116, S | C}),
      Describe({'.', 83, S}), Describe({0x1A, 0x2C, 0}), Describe({0, 130, A}),
      Describe({'a', 30, 0}), Describe({'b', 48, 0}),    Describe({'a', 30, 0}),
      Describe({'b', 48, 0})};
  // Comparing whole vectors checks the number of keys and their order as well as their values.
  EXPECT_EQ(got, want);
}

TEST(KeyScript, FaultsNameTheLineAndToken) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Lines count from 1. In the last script the first three tokens are valid, so the message must
  // name the fourth, with its modifier kept.
  const Case cases[] = {
      {"F5\nEnter Foo\n", "line 2: unknown key 'Foo'"},
      {"\"open text\n", "line 1: text without its closing quote"},
      {"Down*\n", "line 1: a repeat needs a count: *3"},
      {"A-Tab A-Ins C-KP5 A-KP5\n", "line 1: unknown key 'A-KP5'"},
  };
  for (const Case& c : cases) {
    // Fresh variables for each script keep the message of one case from satisfying the next.
    std::vector<Key> keys;
    std::string error;
    EXPECT_FALSE(con::detail::ParseKeyScript(c.script, keys, error)) << c.script;
    EXPECT_EQ(error, c.message) << c.script;
  }
}

}  // namespace
