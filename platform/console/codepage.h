// The code page of a client's text file and its text in code page 437, the suite's own: a file
// that is valid UTF-8 is read as UTF-8, any other as Windows-1252, or every file as code page 437
// when the environment setting TB_CLIENTCP says 437 (files that DOS programs wrote).
#pragma once

#include <string>
#include <string_view>

namespace con {

enum class TextCodePage { kCp437, kUtf8, kWindows1252 };

// The code page of a client file from all its bytes: code page 437 when TB_CLIENTCP is "437";
// otherwise UTF-8 when the bytes are valid UTF-8 (a byte-order mark allowed, plain ASCII
// included), else Windows-1252.
TextCodePage ClientCodePage(std::string_view bytes);
// The same for a DOS file, read whole; a file that cannot be read counts as Windows-1252.
TextCodePage ClientFileCodePage(const std::string& dosName);

// Text in the code page as code page 437: every character becomes its code-page-437 character,
// or "?" where code page 437 has none (a character outside ASCII never becomes a control code);
// a byte-order mark is dropped. Code page 437 and plain ASCII text come back unchanged.
std::string ToCp437(std::string_view text, TextCodePage codePage);
// The same into out (its room kept).
void ToCp437(std::string_view text, TextCodePage codePage, std::string& out);

}  // namespace con
