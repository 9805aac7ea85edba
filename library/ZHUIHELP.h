// The help viewer and the help libraries: a topic page of a help library shown in a window titled
// "HELP", scrolled with the arrow keys, PgUp, PgDn, Home and End, left with Esc.
//
// A help library is a record-manager file of 83-byte records with key 0 over bytes 0-6 (topic,
// page, line), unique and ascending:
//   0  5  topic code, left-justified, blank-padded
//   5  1  page number (one byte, 0-255): the page argument of ShowHelp, not a screen page
//   6  1  line number (one byte); 0 = the topic header
//   7 76  text; in the header the first four bytes are one-byte numbers: text width, lines per
//         screen page, number of screen pages and the screen column of the text's left edge
// A header must keep the window on the screen: width at most 76, lines per page 1 to
// ScreenRows() - 4, left column at least 2 and width + left column + 3 at most 80; a topic whose
// header does not is not shown (status kHelpHeaderDamaged).
//
// The layout helpers below are inline so that the build tool that writes the libraries shares
// them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- Record layout ------------------------------------------------------------------------------
inline constexpr int kHelpRecordLength = 83;
inline constexpr int kHelpTopicWidth = 5;
inline constexpr int kHelpPageOffset = 5;
inline constexpr int kHelpLineOffset = 6;
inline constexpr int kHelpTextOffset = 7;
inline constexpr int kHelpTextWidth = 76;
inline constexpr int kHelpKeyLength = 7;
// Bytes of the header's text.
inline constexpr int kHelpHeaderWidth = 0;
inline constexpr int kHelpHeaderLines = 1;
inline constexpr int kHelpHeaderPages = 2;
inline constexpr int kHelpHeaderLeft = 3;

// The 7-byte key: topic blank-padded to 5, page and line as one byte each.
inline std::string HelpKey(std::string_view topic, int page, int line) {
  std::string key(topic.substr(0, kHelpTopicWidth));
  key.resize(kHelpTopicWidth, ' ');
  key += static_cast<char>(page & 0xFF);
  key += static_cast<char>(line & 0xFF);
  return key;
}

// A whole record: the key and the text blank-padded (or cut) to 76 characters.
inline std::string HelpRecordBytes(std::string_view topic, int page, int line,
                                   std::string_view text) {
  std::string record = HelpKey(topic, page, line);
  std::string body(text.substr(0, kHelpTextWidth));
  body.resize(kHelpTextWidth, ' ');
  return record + body;
}

// ---- Library names ------------------------------------------------------------------------------
// Default (dialogs, lists, menu items): the system directory + "ZHFSHL" + level when control field
// 139 is set, else the table directory + product code (field 18) + "FSHL" + level (field 7), or
// + field 126 for product VD.
std::string DefaultHelpLibrary();
std::string ProgramHelpLibrary();  // table directory + "KVFSHL" + level: the programs' forms
std::string MenuHelpLibrary();     // table directory + "KVMNHL" + level: the shell's help options
std::string StatusHelpLibrary();   // system directory + "ZHFSEH" + level: status codes as topics

// ---- The viewer ---------------------------------------------------------------------------------
// A header that would put the window off the screen.
inline constexpr int16_t kHelpHeaderDamaged = 19042;

// Shows page `page` of topic from library ("" = the default library) until the user presses Esc;
// the screen and the key labels are as before afterwards. When the topic cannot be shown, page
// receives the status (19000 + the record manager's status, or kHelpHeaderDamaged) and, for a
// library whose name contains "FSHL", "Help is not available (topic/page/status)" is shown in a
// message box; other libraries stay silent.
void ShowHelp(std::string_view topic, int16_t& page, std::string_view library);

// 0 when library ("" = the default library) holds a header for the topic page that ShowHelp
// can show, else the status ShowHelp would give. Shows nothing.
int16_t HelpTopicStatus(std::string_view topic, int16_t page, std::string_view library);
