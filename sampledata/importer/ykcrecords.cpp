// ykcrecords: writes the records of a YKC table from its readable source, as btutil loads them.
//
//   ykcrecords SOURCE RECORDS
//
// A source line is a YKC (5 characters), blanks and a description; "#" lines and blank lines
// are skipped. Each record is 128 bytes: a zero record id, "T", "A", the YKC, the description
// (35 characters) and blanks. The record file holds "128," + the record + CR LF per record.
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr std::size_t kRecordLength = 128;
constexpr std::size_t kYkcWidth = 5;
constexpr std::size_t kDescriptionWidth = 35;

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ykcrecords SOURCE RECORDS\n";
    return 1;
  }
  std::ifstream in(argv[1]);
  std::ofstream out(argv[2], std::ios::binary);
  if (!in || !out) {
    std::cerr << "ykcrecords: cannot read " << argv[1] << " or write " << argv[2] << "\n";
    return 2;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::size_t text = line.find_first_not_of(' ', kYkcWidth);
    if (line.size() < kYkcWidth || line[kYkcWidth] != ' ' || text == std::string::npos ||
        line.size() - text > kDescriptionWidth) {
      std::cerr << argv[1] << ":" << number << ": expected a 5-character YKC and a description"
                << " of at most 35 characters\n";
      return 2;
    }
    std::string record(4, '\0');
    record += "TA" + line.substr(0, kYkcWidth) + Padded(line.substr(text), kDescriptionWidth);
    record = Padded(record, kRecordLength);
    out << kRecordLength << ',' << record << "\r\n";
  }
  return out ? 0 : 2;
}
