// Expanded memory handles: handle names of the two families, the release loops and the calls on
// the expanded memory manager.
#include "library/ZHEMSHND.h"

#include "platform/dos/dos.h"
#include "platform/ems/ems.h"

namespace {

constexpr std::size_t kPrefixLength = 7;

// The 7-character prefix of a family, built once per program.
std::string BuildPrefix(std::string_view family) {
  std::string prefix = std::string(family) + dos::GetEnv("WSID");
  prefix.resize(kPrefixLength, ' ');
  return prefix;
}

const std::string& PrefixA() {
  static const std::string prefix = BuildPrefix("ZHGZW");
  return prefix;
}

const std::string& PrefixB() {
  static const std::string prefix = BuildPrefix("ZHQZF");
  return prefix;
}

int16_t FreeFamily(std::string (*name)(int16_t)) {
  int16_t n = 0;
  for (;; ++n) {
    int16_t handle = EmsFindHandle(name(n));
    if (handle == -1 || EmsFreeHandle(handle) != 0) break;
  }
  return n;
}

}  // namespace

std::string EmsNameA(int16_t n) {
  return PrefixA() + static_cast<char>(n);
}

std::string EmsNameB(int16_t n) {
  return PrefixB() + static_cast<char>(n);
}

int16_t FreeEmsHandlesA() {
  return FreeFamily(EmsNameA);
}

int16_t FreeEmsHandlesB() {
  return FreeFamily(EmsNameB);
}

int16_t EmsFindHandle(std::string_view name) {
  int handle = 0;
  if (ems::FindNamedHandle(name, handle) != ems::kOk) return -1;
  return static_cast<int16_t>(handle);
}

int16_t EmsFreeHandle(int16_t handle) {
  return ems::Release(handle) == ems::kOk ? 0 : -1;
}

int16_t EmsPresent() {
  return ems::Present() ? -1 : 0;
}

int16_t EmsFreePages() {
  int pages = 0;
  int status = ems::FreePages(pages);
  if (status != ems::kOk) return static_cast<int16_t>(status * 256);
  return static_cast<int16_t>(pages);
}
