// printerfiles: turns the readable source of a printer control file into the binary file the
// print device reads (EXTRPRNT, EXTRUNSP).
//
//   printerfiles SOURCE OUTPUT
//
// The source lists printers by their directory entry number (the printer type in EXTRPRNT, the
// type - 28 in EXTRUNSP), each followed by its initialisation strings by number (1-12; a string
// not listed is empty). "#" starts a comment; texts are in double quotes with the escapes \e
// (ESC), \r, \n, \f, \xHH, \\ and \":
//
//   printer 11 "PCL Laser Printer"
//     1 "\eE\e(s10H\e&l6D"
//
// The output: directory entry n at byte 38 x n (entry 0 unused) with the 32-character name and
// the 6-character decimal position (1-based) of the printer's string list; the lists follow the
// directory, 12 strings each, a length byte before each string.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kEntryLength = 38;
constexpr int kNameLength = 32;
constexpr int kStrings = 12;
constexpr int kMaxEntry = 99;

struct Printer {
  std::string name;
  std::vector<std::string> strings = std::vector<std::string>(kStrings);
};

[[noreturn]] void Fail(int line, const std::string& message) {
  std::cerr << "printerfiles: line " << line << ": " << message << "\n";
  std::exit(1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The quoted text starting at `at` (on the opening quote), escapes resolved.
std::string QuotedText(const std::string& text, size_t& at, int line) {
  if (at >= text.size() || text[at] != '"') Fail(line, "a text in double quotes is expected");
  std::string out;
  for (++at; at < text.size(); ++at) {
    char c = text[at];
    if (c == '"') {
      ++at;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++at >= text.size()) break;
    switch (text[at]) {
      case 'e':
        out += '\x1b';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 'f':
        out += '\f';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'x': {
        int high = at + 1 < text.size() ? HexDigit(text[at + 1]) : -1;
        int low = at + 2 < text.size() ? HexDigit(text[at + 2]) : -1;
        if (high < 0 || low < 0) Fail(line, "\\x needs two hex digits");
        out += static_cast<char>(high * 16 + low);
        at += 2;
        break;
      }
      default:
        Fail(line, std::string("unknown escape \\") + text[at]);
    }
  }
  Fail(line, "the text has no closing quote");
}

std::map<int, Printer> ReadSource(std::istream& in) {
  std::map<int, Printer> printers;
  Printer* current = nullptr;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos || text[at] == '#') continue;
    std::istringstream words(text.substr(at));
    std::string word;
    words >> word;
    size_t rest = text.find_first_of('"', at);
    if (word == "printer") {
      int entry = 0;
      words >> entry;
      if (entry < 1 || entry > kMaxEntry) Fail(line, "entry number 1-99 expected");
      if (printers.count(entry)) Fail(line, "printer " + std::to_string(entry) + " twice");
      current = &printers[entry];
      current->name = QuotedText(text, rest, line);
      if (current->name.size() > kNameLength) Fail(line, "the name is longer than 32 characters");
    } else if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
      if (!current) Fail(line, "a string before the first printer");
      int k = std::stoi(word);
      if (k < 1 || k > kStrings) Fail(line, "string number 1-12 expected");
      std::string value = QuotedText(text, rest, line);
      if (value.size() > 255) Fail(line, "a string is longer than 255 bytes");
      current->strings[static_cast<size_t>(k - 1)] = value;
    } else {
      Fail(line, "\"printer\" or a string number expected, not \"" + word + "\"");
    }
  }
  return printers;
}

std::string Build(const std::map<int, Printer>& printers) {
  int entries = printers.empty() ? 1 : printers.rbegin()->first + 1;
  std::string out(static_cast<size_t>(entries * kEntryLength), ' ');
  for (const auto& [entry, printer] : printers) {
    std::string name = printer.name;
    name.resize(kNameLength, ' ');
    char position[8];
    std::snprintf(position, sizeof position, "%6zu", out.size() + 1);
    out.replace(static_cast<size_t>(entry * kEntryLength), kEntryLength, name + position);
    for (const std::string& s : printer.strings) {
      out += static_cast<char>(s.size());
      out += s;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: printerfiles SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "printerfiles: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string bytes = Build(ReadSource(in));
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "printerfiles: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
