// Reading the printer control files (names and initialisation strings) and the network print
// command file.
#include "library/ZHDBPRIN.h"

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "platform/dos/dos.h"

namespace {

// Turns a printer type and print settings into a name and an initialisation string, and a printer
// letter into its network commands. Both public readers go through ReadWholeFile, which takes an
// entry of the shared DOS file table and gives it back before returning. GetPrinterControl keeps
// the last control file in one cache and cuts name and string out of it; the network file is read
// afresh on each call.
constexpr ErrorModule kModule{"ZHDBPRIN"};

constexpr int kOutOfStringSpace = 14;
constexpr long kLargestControlFile = 1L << 20;
constexpr const char* kCustomisableName = "CUSTOMIZABLE";

// The contents of one printer control file, read whole.
struct ControlFileCache {
  // Set only after a successful read, so a failed load is never taken for cached contents.
  std::string fileName;  // empty = nothing cached
  std::string bytes;
};

ControlFileCache& Cache() {
  static ControlFileCache cache;
  return cache;
}

// Reads a whole file of SystemDir through the DOS file table (binary, shared read, must exist).
int ReadWholeFile(const std::string& fileName, long limit, std::string& bytes, ErrorTrap& trap) {
  int16_t number = 0, mode = kDosModeBinarySharedRead, recordLength = 0;
  std::string name = fileName;
  if (int err = OpenCloseDOSFile(kDosFileOpen, number, name, mode, recordLength, kDosFileMustExist))
    return trap.Trap(err);
  long length = 0;
  int err = trap.Trap(dos::Length(number, length));
  // Tested before the buffer is sized, so an oversized file costs no memory; a file of exactly the
  // limit still passes.
  if (err == 0 && length > limit) err = trap.Trap(kOutOfStringSpace);
  if (err == 0) {
    bytes.assign(static_cast<size_t>(length), '\0');
    err = trap.Trap(dos::GetBytes(number, 1, bytes.data(), bytes.size()));
  }
  // Runs after a failed length or read too, or the file would keep its table entry. The earlier
  // error wins; a close error is returned only when all else worked.
  int closeErr = OpenCloseDOSFile(kDosFileClose, number, name, mode, recordLength, 0);
  return err ? err : trap.Trap(closeErr);
}

// `length` bytes from 0-based offset, cut where the text ends.
std::string Piece(const std::string& bytes, size_t offset, size_t length) {
  // substr throws when the offset lies beyond the end, hence this test; a length that runs too far
  // is simply cut.
  if (offset >= bytes.size()) return {};
  return bytes.substr(offset, length);
}

// String k (1-based) of the list at 1-based position; empty when the list ends first.
std::string ControlString(const std::string& bytes, long listPosition, int k) {
  if (listPosition < 1) return {};
  size_t at = static_cast<size_t>(listPosition - 1);
  for (int n = 1; at < bytes.size(); ++n) {
    // Without the unsigned cast a length byte above 127 could turn negative and become a huge
    // size. With the bytes 2 'a' 'b' 0 1 'c', string 1 is "ab", string 2 is empty and string 3, at
    // offset 4, is "c".
    size_t length = static_cast<unsigned char>(bytes[at]);
    if (n == k) return Piece(bytes, at + 1, length);
    at += 1 + length;
  }
  return {};
}

}  // namespace

// The parts never collide, as each pitch owns four successive numbers: pitch 12 with 8 lines and
// "q" gives 5 + 2 + 1 = 8, and pitch 15 with 8 lines and "Q" gives 12, the highest.
int ControlStringNumber(int16_t pitch, int16_t linesPerInch, std::string_view quality) {
  int pitchPart = pitch == 12 ? 5 : pitch == 15 ? 9 : 1;
  int linesPart = linesPerInch == 8 ? 2 : 0;
  int qualityPart = UpperCase(quality) == "Q" ? 1 : 0;
  return pitchPart + linesPart + qualityPart;
}

int16_t GetPrinterControl(int16_t type, int16_t pitch, int16_t linesPerInch,
                          std::string_view quality, std::string& name, std::string& control,
                          int16_t release) {
  ErrorTrap trap(kModule, "");
  if (type < 1 || type > kLastPrinterType) return 0;
  bool custom = type >= kFirstCustomPrinterType;
  std::string fileName = SystemDir() + (custom ? kCustomPrinterFile : kPrinterControlFile);
  ControlFileCache& cache = Cache();
  int err = 0;
  if (cache.fileName != fileName) {
    cache = ControlFileCache{};
    if (custom && !dos::FileExists(fileName)) {
      name = kCustomisableName;
      control.clear();
      return 0;
    }
    err = ReadWholeFile(fileName, kLargestControlFile, cache.bytes, trap);
    if (err == 0) cache.fileName = fileName;
  }
  if (err == 0) {
    // Type 29 becomes entry 1, whose bytes start at offset 38.
    int entry = custom ? type - (kFirstCustomPrinterType - 1) : type;
    size_t at = static_cast<size_t>(kPrinterEntryLength * entry);
    name = Piece(cache.bytes, at, kPrinterNameLength);
    name.resize(kPrinterNameLength, ' ');
    long listPosition = StrToLong(
        Piece(cache.bytes, at + kPrinterNameLength, kPrinterEntryLength - kPrinterNameLength));
    control =
        ControlString(cache.bytes, listPosition, ControlStringNumber(pitch, linesPerInch, quality));
  }
  // An error empties the cache as well, so the next call reads the file again.
  if (release != 0 || err != 0) cache = ControlFileCache{};
  return static_cast<int16_t>(err);
}

int16_t ReadNetworkPrintCommands(int letter, std::string& start, std::string& end) {
  ErrorTrap trap(kModule, "");
  start.clear();
  end.clear();
  std::string bytes;
  constexpr long kStartCommandsLength = long{kNetworkPrinters} * kNetworkCommandLength;
  if (int err = ReadWholeFile(SystemDir() + kNetworkPrintFile, kLargestControlFile, bytes, trap))
    return static_cast<int16_t>(err);
  // Tested after the read, so a missing file is reported even for a letter out of range, which
  // otherwise returns 0 with both texts empty.
  if (letter < 0 || letter >= kNetworkPrinters) return 0;
  // Letter 2 (C) takes its start command at offset 150 and its end command at (2 + 15) x 75 =
  // 1275.
  start = Piece(bytes, static_cast<size_t>(letter) * kNetworkCommandLength, kNetworkCommandLength);
  if (static_cast<long>(bytes.size()) > kStartCommandsLength)
    end = Piece(bytes, static_cast<size_t>(letter + kNetworkPrinters) * kNetworkCommandLength,
                kNetworkCommandLength);
  return 0;
}
