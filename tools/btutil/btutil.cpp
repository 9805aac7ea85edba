// btutil: the record manager's maintenance tool. Makes record-manager files from text sources at
// build time and shows or saves what they hold. Paths are host paths.
//
//   btutil create FILE DESCRIPTION   a new empty file (an existing one is replaced)
//   btutil load FILE INPUT           inserts the records of INPUT, in order
//   btutil save FILE OUTPUT          writes every record, in physical order
//   btutil stat FILE                 prints the file's description and record count
//
// Record files (load and save) hold one "length,bytes" CR LF per record.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/btrieve/btrieve.h"
#include "tools/btutil/description.h"

namespace {

// Runs one maintenance command per call: main picks it from the first word and the argument count,
// and its result is the exit code, 0 for success, 1 for wrong usage, 2 for a failure reported on
// stderr. Load, Save and Stat each own an OpenFile, whose position block carries the open file
// from one record-manager call to the next, so Open must come first. Save writes the text form
// that NextRecord parses for Load.
constexpr std::size_t kMaxRecord = 65535;

const char* StatusText(int status) {
  switch (status) {
    case btr::kFileNotFound:
      return "file not found";
    case btr::kNotRecordManagerFile:
      return "not a record-manager file";
    case btr::kFileDamaged:
      return "the file is damaged";
    case btr::kDuplicateKey:
      return "duplicate key";
    case btr::kDataBufferTooShort:
      return "record shorter than the record length";
    case btr::kCreateError:
      return "cannot create the file (does its directory exist?)";
    case btr::kFileLocked:
      return "the file is in use";
    case btr::kDiskFull:
      return "disk full";
    default:
      return "record manager error";
  }
}

int Fail(const std::string& what, int status) {
  std::cerr << "btutil: " << what << ": status " << status << " (" << StatusText(status) << ")\n";
  return 2;
}

int FailText(const std::string& what) {
  std::cerr << "btutil: " << what << "\n";
  return 2;
}

// Binary mode keeps each CR LF as two bytes, so the byte counts in record files stay right. An
// empty file gives empty text and still returns true.
bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// One file open on its own position block.
struct OpenFile {
  std::string block = std::string(btr::kPositionBlockSize, ' ');
  std::string key = std::string(255, ' ');

  int Open(const std::string& path, int mode) {
    // Open passes the path, ended by a blank, where later calls pass the key, and the mode where
    // they pass the key number.
    std::string name = path + " ";
    uint16_t length = 0;
    return btr::Call(btr::kOpOpen, block, nullptr, 0, length, name, mode);
  }
  int Call(int op, std::string& data, uint16_t& length, int keyNumber = 0) {
    return btr::Call(op, block, data.data(), data.size(), length, key, keyNumber);
  }
  // The file's create layout with its record count (at byte 6).
  int Stat(std::string& stat) {
    // Room for the file's own spec and 119 key segments. The call sets length to what it returned,
    // and the resize cuts the unused rest so DescribeSpec doesn't list it as keys.
    stat.assign(btr::kSpecSize * 120, '\0');
    auto length = static_cast<uint16_t>(stat.size());
    int status = Call(btr::kOpStat, stat, length);
    stat.resize(length);
    return status;
  }
  ~OpenFile() {
    // Closes the file on each way out of a command, including Load's early returns.
    std::string none;
    uint16_t length = 0;
    btr::Call(btr::kOpClose, block, none, length, key, 0);
  }
};

int Create(const std::string& file, const std::string& descriptionPath) {
  std::string text, spec, error;
  if (!ReadWhole(descriptionPath, text)) return FailText(descriptionPath + ": cannot read");
  // The description is parsed completely before the create call, so a faulty one leaves an
  // existing file as it was.
  if (!btutil::ParseDescription(text, spec, error)) return FailText(descriptionPath + ": " + error);
  std::string block(btr::kPositionBlockSize, ' ');
  std::string name = file + " ";
  auto length = static_cast<uint16_t>(spec.size());
  int status = btr::Call(btr::kOpCreate, block, spec, length, name, 0);
  return status == btr::kOk ? 0 : Fail(file, status);
}

// The next record of a "length,bytes" CR LF file; false at its end or on an error (message set).
bool NextRecord(const std::string& input, std::size_t& at, std::string& record,
                std::string& error) {
  // The end mark 0x1A counts only between records; inside one it is data, because the length says
  // how many bytes to take.
  if (at >= input.size() || input[at] == '\x1A') return false;
  std::size_t comma = input.find(',', at);
  std::string digits =
      input.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
  // At most five digits keeps std::stoul from overflowing; 99999 still gets through here and is
  // refused by the kMaxRecord test.
  if (comma == std::string::npos || digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    error = "expected \"length,\" at byte " + std::to_string(at);
    return false;
  }
  std::size_t length = std::stoul(digits);
  std::size_t start = comma + 1;
  if (length > kMaxRecord || start + length > input.size()) {
    error = "a record of " + digits + " bytes runs past the end at byte " + std::to_string(at);
    return false;
  }
  record = input.substr(start, length);
  at = start + length;
  // For "3,abc" CR LF at 0, start is 2 and at goes to 5, then to 7. The last record may lack its
  // line end.
  if (input.compare(at, 2, "\r\n") == 0) {
    at += 2;
  } else if (input.compare(at, 1, "\n") == 0) {
    at += 1;
  } else if (at < input.size() && input[at] != '\x1A') {
    // at has already moved past the record, so its first byte is worked out again from start: less
    // the digits and the comma.
    error = "expected CR LF after the record at byte " + std::to_string(start - digits.size() - 1);
    return false;
  }
  return true;
}

int Load(const std::string& file, const std::string& inputPath) {
  std::string input;
  if (!ReadWhole(inputPath, input)) return FailText(inputPath + ": cannot read");
  OpenFile target;
  if (int status = target.Open(file, btr::kModeAccelerated)) return Fail(file, status);
  std::string stat;
  if (int status = target.Stat(stat)) return Fail(file, status);
  // Low byte first: 0x2C, 0x01 gives 300. Without the unsigned casts a byte from 0x80 up would
  // turn negative and spoil the result.
  std::size_t recordLength =
      static_cast<unsigned char>(stat[0]) | (static_cast<unsigned char>(stat[1]) << 8);
  bool variable = stat[10] & btr::kFileVariableLength;
  std::size_t at = 0;
  std::string record, error;
  for (int number = 1; NextRecord(input, at, record, error); ++number) {
    if (!variable && record.size() != recordLength) {
      return FailText(inputPath + ": record " + std::to_string(number) + " has " +
                      std::to_string(record.size()) + " bytes, the file's records " +
                      std::to_string(recordLength));
    }
    auto length = static_cast<uint16_t>(record.size());
    // Any nonzero status stops the load; the records before this one are already inserted.
    if (int status = target.Call(btr::kOpInsert, record, length)) {
      return Fail(file + ": record " + std::to_string(number), status);
    }
  }
  // NextRecord returns false both at the end and on a fault; only the message tells them apart.
  if (!error.empty()) return FailText(inputPath + ": " + error);
  return 0;
}

int Save(const std::string& file, const std::string& outputPath) {
  OpenFile source;
  if (int status = source.Open(file, btr::kModeReadOnly)) return Fail(file, status);
  // Opened after the source, so a source that can't be opened doesn't empty an existing output
  // file.
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  if (!out) return FailText(outputPath + ": cannot write");
  std::string buffer(kMaxRecord, '\0');
  int op = btr::kOpStepFirst;
  for (;;) {
    // Each call overwrites length with the record's size, so it must be set back to the full
    // buffer before the next one.
    auto length = static_cast<uint16_t>(buffer.size());
    int status = source.Call(op, buffer, length);
    if (status == btr::kEndOfFile) break;
    if (status != btr::kOk) return Fail(file, status);
    out << length << ',';
    out.write(buffer.data(), length);
    out << "\r\n";
    op = btr::kOpStepNext;
  }
  // Closing flushes the last buffered bytes, so a write error there still shows in the test below.
  out.close();
  return out ? 0 : FailText(outputPath + ": cannot write");
}

int Stat(const std::string& file) {
  OpenFile source;
  if (int status = source.Open(file, btr::kModeReadOnly)) return Fail(file, status);
  std::string stat;
  if (int status = source.Stat(stat)) return Fail(file, status);
  uint32_t records = 0;
  // Bytes 6 to 9 hold the count low byte first, so the loop starts at the highest: 2C 01 00 00
  // gives 300.
  for (int i = 3; i >= 0; --i) records = (records << 8) | static_cast<unsigned char>(stat[6 + i]);
  std::cout << btutil::DescribeSpec(stat) << "# records " << records << "\n";
  return 0;
}

int Usage() {
  std::cerr << "usage: btutil create FILE DESCRIPTION | load FILE INPUT | save FILE OUTPUT | "
               "stat FILE\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  btr::SetNameMode(btr::NameMode::kHost);
  if (args.size() == 3 && args[0] == "create") return Create(args[1], args[2]);
  if (args.size() == 3 && args[0] == "load") return Load(args[1], args[2]);
  if (args.size() == 3 && args[0] == "save") return Save(args[1], args[2]);
  if (args.size() == 2 && args[0] == "stat") return Stat(args[1]);
  return Usage();
}
