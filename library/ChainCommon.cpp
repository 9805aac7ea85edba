// The state that travels with a chain, its one instance and its hand-over text.
#include "library/ChainCommon.h"

#include "platform/exec/exec.h"

namespace {

// Turns the program's shared state into one text and back, so that it survives a chain to the next
// program. ChainWithCommon serializes the single instance and hands it to exec::Chain;
// TakeChainCommon fetches such a text and loads it into the new program's instance. The fields
// carry no names, only lengths, so the writer and the reader must list them in exactly the same
// order. A change to one needs the same change in the other.
constexpr std::string_view kMagic = "TBCC1\n";

// Length-prefixed fields: a decimal length, ':' and the bytes.
void PutText(std::string& out, std::string_view text) {
  // The length goes first, so a value may itself hold ':' or zero bytes. "MODE" becomes 4:MODE,
  // and an empty text 0:.
  out += std::to_string(text.size());
  out += ':';
  out += text;
}

void PutNumber(std::string& out, long value) { PutText(out, std::to_string(value)); }

// Walks through the text without owning it, so the text must outlive the reader. A failure stays
// recorded in ok_, which lets the caller read all fields and ask once at the end.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool text(std::string& value) {
    size_t colon = text_.find(':', pos_);
    // A missing colon, or one with no digits before it, is refused.
    if (colon == std::string_view::npos || colon == pos_) return fail();
    size_t length = 0;
    for (size_t i = pos_; i < colon; ++i) {
      if (text_[i] < '0' || text_[i] > '9') return fail();
      length = length * 10 + static_cast<size_t>(text_[i] - '0');
    }
    // The value must lie wholly within the text. For 4:MODE the colon is at 1, so 1 + 1 + 4 = 6
    // characters are needed, and the next field starts at 6.
    if (colon + 1 + length > text_.size()) return fail();
    value.assign(text_.substr(colon + 1, length));
    pos_ = colon + 1 + length;
    return true;
  }
  template <typename T>
  bool number(T& value) {
    std::string digits;
    if (!text(digits)) return false;
    try {
      // Conversion exceptions end here as an ordinary failure, so none reaches the caller.
      value = static_cast<T>(std::stol(digits));
    } catch (...) {
      return fail();
    }
    return true;
  }
  bool real(double& value) {
    std::string digits;
    if (!text(digits)) return false;
    try {
      value = std::stod(digits);
    } catch (...) {
      return fail();
    }
    return true;
  }
  bool ok() const { return ok_; }

 private:
  bool fail() { return ok_ = false; }
  std::string_view text_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

ChainCommon& Common() {
  static ChainCommon common;
  return common;
}

std::string SerializeChainCommon(const ChainCommon& c) {
  std::string out(kMagic);
  PutText(out, c.sysCtl.record);
  PutNumber(out, c.sysCtl.loadedFlag);
  PutText(out, c.sysCtl.fileName);
  PutText(out, c.callCommand);
  PutText(out, c.returnProgram);
  PutText(out, c.startParameter);
  PutNumber(out, c.trace.traceLevel);
  PutNumber(out, c.trace.lastError);
  PutNumber(out, c.trace.lastErrorLine);
  PutText(out, c.trace.lastErrorProc);
  PutText(out, c.trace.currentTraceName);
  PutText(out, c.trace.procTraceName);
  PutText(out, c.trace.traceFilter);
  // PutNumber takes a long and would drop the fraction; to_string keeps six decimals, so 1.5
  // travels as 1.500000.
  PutText(out, std::to_string(c.trace.lastTraceTime));
  PutNumber(out, c.trace.procTraceCode);
  PutNumber(out, c.trace.moduleTraceCode);
  PutNumber(out, c.trace.deviceError);
  PutText(out, c.trace.deviceName);
  // The bound is inclusive because slot 0 travels too: 21 pairs, free slots included.
  for (int i = 0; i <= BtrieveSlotTable::kSlots; ++i) {
    PutText(out, c.btrieve.name[i]);
    PutText(out, c.btrieve.positionBlock[i]);
  }
  PutNumber(out, c.btrieve.lastFailureStatus);
  PutText(out, c.btrieve.lastFailureName);
  for (const auto& e : c.dosFiles.entries) {
    PutText(out, e.name);
    PutNumber(out, e.fileNumber);
    PutNumber(out, e.mode);
    PutNumber(out, e.recordLength);
  }
  PutNumber(out, c.dosFiles.lastError);
  PutText(out, c.dosFiles.lastErrorName);
  return out;
}

bool DeserializeChainCommon(std::string_view text, ChainCommon& common) {
  if (text.substr(0, kMagic.size()) != kMagic) return false;
  Reader r(text.substr(kMagic.size()));
  // Reading fills a local copy, so a text that fails halfway leaves the caller's state untouched.
  ChainCommon c;
  r.text(c.sysCtl.record);
  r.number(c.sysCtl.loadedFlag);
  r.text(c.sysCtl.fileName);
  r.text(c.callCommand);
  r.text(c.returnProgram);
  r.text(c.startParameter);
  r.number(c.trace.traceLevel);
  r.number(c.trace.lastError);
  r.number(c.trace.lastErrorLine);
  r.text(c.trace.lastErrorProc);
  r.text(c.trace.currentTraceName);
  r.text(c.trace.procTraceName);
  r.text(c.trace.traceFilter);
  r.real(c.trace.lastTraceTime);
  r.number(c.trace.procTraceCode);
  r.number(c.trace.moduleTraceCode);
  r.number(c.trace.deviceError);
  r.text(c.trace.deviceName);
  for (int i = 0; i <= BtrieveSlotTable::kSlots; ++i) {
    r.text(c.btrieve.name[i]);
    r.text(c.btrieve.positionBlock[i]);
  }
  r.number(c.btrieve.lastFailureStatus);
  r.text(c.btrieve.lastFailureName);
  for (auto& e : c.dosFiles.entries) {
    r.text(e.name);
    r.number(e.fileNumber);
    r.number(e.mode);
    r.number(e.recordLength);
  }
  r.number(c.dosFiles.lastError);
  r.text(c.dosFiles.lastErrorName);
  // The control record must have its full 3000 characters, 300 fields of 10, or the whole text is
  // refused.
  if (!r.ok() || c.sysCtl.record.size() != 3000) return false;
  common = std::move(c);
  return true;
}

bool TakeChainCommon() {
  std::string handOver;
  // Without a hand-over, the state keeps its initial values.
  if (!exec::TakeHandOver(handOver)) return false;
  return DeserializeChainCommon(handOver, Common());
}

int ChainWithCommon(std::string_view commandLine) {
  return exec::Chain(commandLine, SerializeChainCommon(Common()));
}
