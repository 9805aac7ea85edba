// mkhelp: turns the readable text source of a help library into the record file that
// "btutil load" inserts into the library (one "length,bytes" CR LF per record).
//
//   mkhelp SOURCE RECORDS
//
// The source, line by line:
//   # ...                                   a comment (a "#" in column 1), anywhere
//   @topic NAME PAGE width W lines N left C [pages P]
//                                           starts a topic page: NAME 1-5 characters, PAGE 0-255;
//                                           W columns shown per line, N lines per screen page, the
//                                           text's left edge at screen column C; P screen pages
//                                           (default: as many as the lines need)
//   any other line                          the next line of the topic page's text, as it stands
//                                           (trailing blanks dropped; blank lines count, except
//                                           at the end of a topic page)
// The header must keep the help window on a 25-row screen: W at most 76, N 1 to 21, C at least 2,
// W + C + 3 at most 80; a line may not be longer than W, a topic page holds at most 255 lines, and
// the text is plain ASCII. Any fault stops with a message naming the source line.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "library/ZHUIHELP.h"

namespace {

constexpr int kScreenRows = 25;
constexpr int kMaxLines = 255;

struct Topic {
  std::string name;
  int page = 0, width = 0, lines = 0, left = 0, pages = 0;  // pages 0 = as the text needs
  int sourceLine = 0;
  std::vector<std::string> text;
};

struct Fault {
  int line;
  std::string message;
};

std::string RightTrimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

bool ReadNumber(std::istringstream& words, int low, int high, int& value) {
  std::string word;
  if (!(words >> word) || word.find_first_not_of("0123456789") != std::string::npos ||
      word.size() > 3)
    return false;
  value = std::stoi(word);
  return value >= low && value <= high;
}

// "@topic NAME PAGE width W lines N left C [pages P]"
Topic ParseTopicLine(const std::string& line, int number) {
  Topic t;
  t.sourceLine = number;
  std::istringstream words(line.substr(6));
  if (!(words >> t.name) || t.name.size() > static_cast<size_t>(kHelpTopicWidth))
    throw Fault{number, "a topic name of 1 to 5 characters must follow @topic"};
  if (!ReadNumber(words, 0, 255, t.page)) throw Fault{number, "the page must be 0 to 255"};
  std::string word;
  while (words >> word) {
    int* target = word == "width"   ? &t.width
                  : word == "lines" ? &t.lines
                  : word == "left"  ? &t.left
                  : word == "pages" ? &t.pages
                                    : nullptr;
    if (!target || !ReadNumber(words, 1, 255, *target))
      throw Fault{number,
                  "expected width, lines, left or pages with a number, not \"" + word + "\""};
  }
  if (t.width < 1 || t.width > kHelpTextWidth) throw Fault{number, "width must be 1 to 76"};
  if (t.lines < 1 || t.lines > kScreenRows - 4) throw Fault{number, "lines must be 1 to 21"};
  if (t.left < 2 || t.width + t.left + 3 > 80)
    throw Fault{number, "left must be at least 2 and width + left + 3 at most 80"};
  return t;
}

void AddText(Topic& t, const std::string& raw, int number) {
  std::string text = RightTrimmed(raw);
  for (unsigned char c : text)
    if (c < ' ' || c > '~') throw Fault{number, "the text must be plain ASCII without tabs"};
  if (static_cast<int>(text.size()) > t.width)
    throw Fault{number, "the line is longer than the topic's width of " + std::to_string(t.width)};
  t.text.push_back(text);
}

void FinishTopic(Topic& t, std::set<std::string>& seen) {
  while (!t.text.empty() && t.text.back().empty()) t.text.pop_back();
  if (static_cast<int>(t.text.size()) > kMaxLines)
    throw Fault{t.sourceLine, "a topic page holds at most 255 lines"};
  int needed = std::max(1, (static_cast<int>(t.text.size()) + t.lines - 1) / t.lines);
  if (t.pages == 0) t.pages = needed;
  if (t.pages < needed) throw Fault{t.sourceLine, "pages leaves lines of the text unreachable"};
  if (!seen.insert(HelpKey(t.name, t.page, 0)).second)
    throw Fault{t.sourceLine, "topic " + t.name + " page " + std::to_string(t.page) + " twice"};
}

std::vector<Topic> ParseSource(std::istream& in) {
  std::vector<Topic> topics;
  std::set<std::string> seen;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.starts_with('#')) continue;
    if (line.starts_with("@topic")) {
      if (!topics.empty()) FinishTopic(topics.back(), seen);
      topics.push_back(ParseTopicLine(line, number));
    } else if (!topics.empty()) {
      AddText(topics.back(), line, number);
    } else if (!RightTrimmed(line).empty()) {
      throw Fault{number, "text before the first @topic"};
    }
  }
  if (!topics.empty()) FinishTopic(topics.back(), seen);
  return topics;
}

void WriteRecord(std::ostream& out, const std::string& record) {
  out << record.size() << ',' << record << "\r\n";
}

void WriteTopic(std::ostream& out, const Topic& t) {
  std::string header{static_cast<char>(t.width), static_cast<char>(t.lines),
                     static_cast<char>(t.pages), static_cast<char>(t.left)};
  WriteRecord(out, HelpRecordBytes(t.name, t.page, 0, header));
  for (size_t i = 0; i < t.text.size(); ++i)
    WriteRecord(out, HelpRecordBytes(t.name, t.page, static_cast<int>(i) + 1, t.text[i]));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkhelp SOURCE RECORDS\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "mkhelp: " << argv[1] << ": cannot read\n";
    return 2;
  }
  std::vector<Topic> topics;
  try {
    topics = ParseSource(in);
  } catch (const Fault& fault) {
    std::cerr << argv[1] << ":" << fault.line << ": " << fault.message << "\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (const Topic& t : topics) WriteTopic(out, t);
  out.close();
  if (!out) {
    std::cerr << "mkhelp: " << argv[2] << ": cannot write\n";
    return 2;
  }
  return 0;
}
