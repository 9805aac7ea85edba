// The expanded memory manager stand-in: the workstation's handle registry file, read and
// rewritten whole under a file lock by every call.
#include "platform/ems/ems.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/console/console.h"

namespace ems {
namespace {

constexpr std::string_view kMagic = "TBEMS1";

struct HandleEntry {
  int pages = 0;
  std::string name;  // 8 bytes, NUL-padded; all NULs = no name
};
using Registry = std::map<int, HandleEntry>;

std::string RegistryPath() {
  return con::WorkstationDir() + "/ems-" + con::WorkstationId();
}

std::string PaddedName(std::string_view name) {
  std::string padded(name.substr(0, kNameLength));
  padded.resize(kNameLength, '\0');
  return padded;
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::string Unhex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16));
  return PaddedName(out);
}

// The registry file, locked for as long as one call runs.
class LockedRegistry {
 public:
  LockedRegistry() {
    fd_ = ::open(RegistryPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) return;
    ok_ = true;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::pread(fd_, buffer, sizeof buffer, text.size())) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    Parse(text);
  }
  ~LockedRegistry() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  bool ok() const { return ok_; }
  Registry& handles() { return handles_; }
  int FreePages() const {
    int used = 0;
    for (const auto& [handle, entry] : handles_) used += entry.pages;
    return kTotalPages - used;
  }
  int Save() {
    std::ostringstream out;
    out << kMagic << '\n';
    for (const auto& [handle, entry] : handles_)
      out << handle << ' ' << entry.pages << ' ' << Hex(entry.name) << '\n';
    std::string text = out.str();
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
      return kNoManager;
    return kOk;
  }

 private:
  void Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return;  // empty or foreign: no handles
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      int handle = 0;
      HandleEntry entry;
      std::string name;
      if (fields >> handle >> entry.pages >> name && handle >= 1 && handle <= kMaxHandle &&
          entry.pages >= 0) {
        entry.name = Unhex(name);
        handles_[handle] = entry;
      }
    }
  }
  int fd_ = -1;
  bool ok_ = false;
  Registry handles_;
};

}  // namespace

bool Present() {
  const char* setting = std::getenv("TB_EMS");
  return !(setting && std::string_view(setting) == "off");
}

int FreePages(int& pages) {
  if (!Present()) return kNoManager;
  LockedRegistry registry;
  if (!registry.ok()) return kNoManager;
  pages = registry.FreePages();
  return kOk;
}

int Allocate(int pages, int& handle) {
  if (!Present()) return kNoManager;
  if (pages <= 0) return kZeroPages;
  if (pages > kTotalPages) return kMorePagesThanExist;
  LockedRegistry registry;
  if (!registry.ok()) return kNoManager;
  if (pages > registry.FreePages()) return kMorePagesThanFree;
  for (int h = 1; h <= kMaxHandle; ++h) {
    if (registry.handles().count(h)) continue;
    registry.handles()[h] = HandleEntry{pages, std::string(kNameLength, '\0')};
    if (int status = registry.Save()) return status;
    handle = h;
    return kOk;
  }
  return kNoMoreHandles;
}

int Release(int handle) {
  if (!Present()) return kNoManager;
  LockedRegistry registry;
  if (!registry.ok()) return kNoManager;
  if (!registry.handles().erase(handle)) return kInvalidHandle;
  return registry.Save();
}

int SetHandleName(int handle, std::string_view name) {
  if (!Present()) return kNoManager;
  LockedRegistry registry;
  if (!registry.ok()) return kNoManager;
  auto it = registry.handles().find(handle);
  if (it == registry.handles().end()) return kInvalidHandle;
  std::string padded = PaddedName(name);
  if (padded != std::string(kNameLength, '\0')) {
    for (const auto& [other, entry] : registry.handles())
      if (other != handle && entry.name == padded) return kNameExists;
  }
  it->second.name = padded;
  return registry.Save();
}

int FindNamedHandle(std::string_view name, int& handle) {
  if (!Present()) return kNoManager;
  LockedRegistry registry;
  if (!registry.ok()) return kNoManager;
  std::string padded = PaddedName(name);
  if (padded == std::string(kNameLength, '\0')) return kNameExists;  // the null name: refused
  for (const auto& [h, entry] : registry.handles()) {
    if (entry.name == padded) {
      handle = h;
      return kOk;
    }
  }
  return kNameNotFound;
}

}  // namespace ems
