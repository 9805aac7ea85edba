// Internal to the console: BIOS key codes of named keys and characters with Shift, Ctrl and Alt,
// the key script notation, and the decoder of terminal input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/console.h"

namespace con::detail {

enum Modifier : unsigned { kModShift = 1, kModAlt = 2, kModCtrl = 4 };

// The BIOS key of a named key ("F5", "Right", "KP9", "Enter" ...; case does not matter) with
// modifiers; nothing when the name is unknown or the combination gives no key on a PC keyboard.
std::optional<Key> NamedKey(std::string_view name, unsigned modifiers);
// The BIOS key of a character (CP437 code) typed with modifiers: Shift gives the shifted letter,
// Ctrl the control code, Alt the extended Alt code. Nothing when the combination has no code.
std::optional<Key> CharKey(uint8_t ch, unsigned modifiers);

// Parses a key script. On a fault returns false with a message naming the line and the token.
bool ParseKeyScript(std::string_view text, std::vector<Key>& keys, std::string& error);

// Terminal key sequences of the terminal description (terminfo) with the keys they stand for.
using SequenceTable = std::vector<std::pair<std::string, Key>>;
SequenceTable TerminfoSequences();                     // of the current terminal
SequenceTable TerminfoSequencesFor(const char* term);  // of a named one (empty when unknown)

// The character a UTF-8 sequence at the start of bytes stands for, and the sequence's length
// (1 for a stray byte); length is 0 while the sequence is cut short.
char32_t DecodeUtf8(std::string_view bytes, size_t& length);

enum class Decoded { kKey, kSkipped, kNeedMore };
// Decodes the first key of terminal input. `final` says no more bytes are coming soon (the Esc
// timeout passed), so a lone Esc or a cut sequence is taken as it stands. `used` receives the
// bytes consumed (also for kSkipped: input that is no key).
Decoded DecodeKey(std::string_view bytes, bool final, const SequenceTable& table, Key& key,
                  size_t& used);

}  // namespace con::detail
