// Directory search: DOS mask matching (name and extension apart, as the 11-character directory
// form compares them) and the attribute rules of the DOS search calls.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/dos/internal.h"

namespace dos {
namespace {

// The 11-character directory form of a name or mask: name blank-padded to 8, extension to 3,
// "*" filling the rest of its part with "?".
std::string DirectoryForm(std::string_view component) {
  if (component == "." || component == "..") {
    std::string form(component);
    form.resize(11, ' ');
    return form;
  }
  size_t dot = component.find('.');
  std::string_view name = component.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
  std::string form;
  auto put = [&form](std::string_view part, size_t width) {
    size_t start = form.size();
    for (char c : part) {
      if (form.size() - start == width) break;
      if (c == '*') break;
      form += c;
    }
    bool star = part.find('*') != std::string_view::npos &&
                part.find('*') < width;  // a star within the part's width
    form.append(width - (form.size() - start), star ? '?' : ' ');
  };
  put(detail::UpperAscii(name), 8);
  put(detail::UpperAscii(ext), 3);
  return form;
}

std::string_view LastComponent(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool MaskMatches(std::string_view mask, std::string_view name) {
  std::string_view maskPart = LastComponent(mask);
  std::string_view namePart = LastComponent(name);
  std::string cutMask, cutName;
  if (maskPart != "." && maskPart != ".." && !detail::CutDosName(maskPart, true, cutMask))
    return false;
  if (namePart != "." && namePart != ".." && !detail::CutDosName(namePart, false, cutName))
    return false;
  std::string m = DirectoryForm(cutMask.empty() ? std::string(maskPart) : cutMask);
  std::string n = DirectoryForm(cutName.empty() ? std::string(namePart) : cutName);
  for (size_t i = 0; i < 11; ++i)
    if (m[i] != '?' && m[i] != n[i]) return false;
  return true;
}

int FindFiles(std::string_view mask, uint8_t attributeMask, std::vector<DirEntry>& found) {
  found.clear();
  detail::DosPath path;
  int rc = detail::ParseDosPath(mask, true, path);
  if (rc != 0) return rc;
  std::string dir;
  rc = detail::LocateDirectory(path, false, false, dir);
  if (rc != 0) return rc;
  if (path.parts.empty()) return detail::Fail(detail::Failure::kFileNotFound);
  const std::string& pattern = path.parts.back();
  bool inRoot = path.parts.size() == 1;
  DIR* handle = opendir(dir.c_str());
  if (!handle) return detail::FailErrno(errno);
  const uint8_t shownOnlyWhenAsked = kAttrHidden | kAttrSystem | kAttrDirectory;
  while (dirent* entry = readdir(handle)) {
    std::string hostName(entry->d_name);
    bool dotEntry = hostName == "." || hostName == "..";
    if (dotEntry ? inRoot : !detail::VisibleHostName(hostName)) continue;
    std::string dosName = dotEntry ? hostName : detail::UpperAscii(hostName);
    if (!MaskMatches(pattern, dosName)) continue;
    std::string host = dir + "/" + hostName;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    DirEntry e;
    e.name = dosName;
    e.attributes = detail::HostAttributes(host, st);
    if (e.attributes & shownOnlyWhenAsked & ~attributeMask) continue;
    e.size =
        S_ISDIR(st.st_mode) ? 0 : static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX));
    detail::PackDateTime(st.st_mtime, e.date, e.time);
    found.push_back(e);
  }
  closedir(handle);
  std::sort(found.begin(), found.end(), [](const DirEntry& a, const DirEntry& b) {
    bool aDot = a.name[0] == '.', bDot = b.name[0] == '.';
    if (aDot != bDot) return aDot;
    return a.name < b.name;
  });
  if (found.empty()) return detail::Fail(detail::Failure::kFileNotFound);
  return 0;
}

}  // namespace dos
