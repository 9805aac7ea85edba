// Client text in code page 437: which code page a file's bytes are read in, and each
// character's code-page-437 character or "?".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/codepage.h"
#include "tests/support/dos_tree.h"

namespace {

using con::TextCodePage;

// Checks how the code page of client text is found and how its characters turn into code page 437.
// The first test gives the same bytes to the in-memory and the file function, which must agree,
// then lets TB_CLIENTCP overrule both. The second passes the page to ToCp437 itself, so conversion
// is tested apart from detection.
TEST(ClientCodePage, ValidUtf8IsUtf8AndAnythingElseWindows1252) {
  tbtest::DosTree tree;
  struct Case {
    std::string bytes;
    TextCodePage page;
  };
  // One bad sequence, even at the very end, makes the whole text Windows-1252. Literals are split
  // before "fts" because the f would be read as another hexadecimal digit of the escape.
  const std::vector<Case> cases = {
      {"plain ASCII, 1,000.00-\r\n", TextCodePage::kUtf8},
      {"\xEF\xBB\xBF"
       "Gesch\xC3\xA4"
       "fts",
       TextCodePage::kUtf8},
      {"\xE7\x8F\xBE\xE9\x87\x91 \xF0\x9F\x98\x80", TextCodePage::kUtf8},
      {"Gesch\xE4"
       "fts",
       TextCodePage::kWindows1252},
      {"\xC0\xAF overlong", TextCodePage::kWindows1252},
      {"\xED\xA0\x80 surrogate", TextCodePage::kWindows1252},
      {"cut \xC3", TextCodePage::kWindows1252},
      {"\xF4\x90\x80\x80 past U+10FFFF", TextCodePage::kWindows1252},
      // Past runs of ASCII longer and shorter than eight bytes (looked at eight at a time).
      {"0123456789abcdef\xC3\xA4", TextCodePage::kUtf8},
      {"0123456789abcdefg\xE4", TextCodePage::kWindows1252},
      {"01234567\xC3\xA4"
       "0123456\xE4",
       TextCodePage::kWindows1252},
      {"0123456\xC3\xA4"
       "01234567\xC3",
       TextCodePage::kWindows1252},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(con::ClientCodePage(c.bytes), c.page) << c.bytes;
    tree.writeFile("C:\\CLIENT.TXT", c.bytes);
    EXPECT_EQ(con::ClientFileCodePage("C:\\CLIENT.TXT"), c.page) << c.bytes;
  }
  // Set only after the loop, as it overrules what the bytes say: valid UTF-8 now counts as 437,
  // and so does CLIENT.TXT, which still holds the last row's bytes.
  tree.setEnv("TB_CLIENTCP", "437");
  EXPECT_EQ(con::ClientCodePage("Gesch\xC3\xA4"
                                "fts"),
            TextCodePage::kCp437);
  EXPECT_EQ(con::ClientFileCodePage("C:\\CLIENT.TXT"), TextCodePage::kCp437);
}

TEST(ClientCodePage, CharactersBecomeCodePage437OrAQuestionMark) {
  struct Case {
    std::string text;
    TextCodePage page;
    std::string cp437;
  };
  // A character without a counterpart gives one "?" however many bytes it has: the three-byte euro
  // sign and the four-byte emoji give one each. A leading byte order mark gives nothing.
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBF"
       "Gesch\xC3\xA4"
       "fts",
       TextCodePage::kUtf8,
       "Gesch\x84"
       "fts"},
      {"\xC3\x9F \xC3\xA9 \xC2\xA0", TextCodePage::kUtf8, "\xE1 \x82 \xFF"},
      {"\xE2\x82\xAC \xE7\x8F\xBE \xF0\x9F\x98\x80", TextCodePage::kUtf8, "? ? ?"},
      {"\xE2\x98\xBA \xE2\x80\xA2", TextCodePage::kUtf8, "? ?"},  // no control codes
      {"\xE4\xDF\x83\x80\x81\x95", TextCodePage::kWindows1252, "\x84\xE1\x9F???"},
      {"\x84\xE1\x9F", TextCodePage::kCp437, "\x84\xE1\x9F"},
      {"01234567\xC3\xA4", TextCodePage::kUtf8, "01234567\x84"},
      {"0123456789abcde\xE4", TextCodePage::kWindows1252, "0123456789abcde\x84"},
  };
  for (const Case& c : cases) EXPECT_EQ(con::ToCp437(c.text, c.page), c.cp437) << c.text;
  std::string ascii;
  // Appended one by one so that code 0 is part of the text too.
  for (int code = 0; code < 0x80; ++code) ascii += static_cast<char>(code);
  for (TextCodePage page : {TextCodePage::kUtf8, TextCodePage::kWindows1252, TextCodePage::kCp437})
    EXPECT_EQ(con::ToCp437(ascii, page), ascii) << "plain ASCII stays as it is";
}

}  // namespace
