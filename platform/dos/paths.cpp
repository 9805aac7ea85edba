// DOS names: parsing against the current drive and directories, 8.3 cutting, and the
// case-insensitive resolution of each component to the host entry that stands for it.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos::detail {
namespace {

// Wildcards and the dot are absent from the list because the callers deal with them. The range
// test must come first: strchr also matches the terminating zero, though here a zero byte is
// already refused as below 0x20.
bool InvalidNameChar(unsigned char c) {
  return c < 0x20 || std::strchr("\"+,/:;<=>[\\]| ", c) != nullptr;
}

std::string LowerAscii(std::string_view text) {
  std::string low(text);
  for (char& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return low;
}

// True for a host name with a side file's suffix (in the case the record manager gives it).
bool EndsWithSideSuffix(std::string_view name) {
  for (const char* suffix : kSideFileSuffixes) {
    std::string_view s(suffix);
    // The comparison is case-sensitive, so callers holding an upper-case DOS name pass it through
    // LowerAscii first. The strict size test means a name that is nothing but a suffix does not
    // count.
    if (name.size() > s.size() && name.substr(name.size() - s.size()) == s) return true;
  }
  return false;
}

// Splits a component into name and extension; false when it has a second dot.
bool SplitNameExt(std::string_view component, std::string_view& name, std::string_view& ext) {
  size_t dot = component.find('.');
  // Without a dot, find gives npos and substr takes the whole component as the name. "A.B.C"
  // splits into "A" and "B.C", and the dot left in the extension makes the result false.
  name = component.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
  return ext.find('.') == std::string_view::npos;
}

bool ValidPart(std::string_view part, bool allowWildcards) {
  for (unsigned char c : part) {
    if (InvalidNameChar(c)) return false;
    if ((c == '*' || c == '?') && !allowWildcards) return false;
  }
  return true;
}

bool IsDir(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a directory can serve as a path component.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string up(text);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return up;
}

// Both parts are checked in full before they are cut, so a bad character past the eighth position
// still refuses the name. "longfilename.text" becomes "LONGFILE.TEX", and "AB." becomes "AB". On
// failure, cut is left untouched.
bool CutDosName(std::string_view component, bool allowWildcards, std::string& cut) {
  std::string_view name, ext;
  if (!SplitNameExt(component, name, ext) || name.empty()) return false;
  if (!ValidPart(name, allowWildcards) || !ValidPart(ext, allowWildcards)) return false;
  cut = UpperAscii(name.substr(0, 8));
  if (!ext.empty()) cut += "." + UpperAscii(ext.substr(0, 3));
  return true;
}

// Nothing is cut here: a host name too long for 8.3 is hidden, so two long names can't fall
// together under one DOS name. A trailing dot is refused because CutDosName drops it, and no
// parsed component could match such an entry.
bool VisibleHostName(std::string_view name) {
  std::string_view base, ext;
  if (!SplitNameExt(name, base, ext)) return false;
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (name.back() == '.') return false;
  if (!ValidPart(base, false) || !ValidPart(ext, false)) return false;
  return !EndsWithSideSuffix(name);
}

int ParseDosPath(std::string_view text, bool allowWildcards, DosPath& path) {
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  path = DosPath();
  if (text.empty()) return Fail(Failure::kBadName);
  if (text.size() >= 2 && text[1] == ':') {
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return Fail(Failure::kBadName);
    path.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    text.remove_prefix(2);
  } else {
    path.drive = CurrentDrive();
  }
  DriveInfo info;
  int rc = LookupDrive(path.drive, info);
  if (rc != 0) return rc;
  bool absolute = !text.empty() && (text[0] == '\\' || text[0] == '/');
  // A relative name starts from the drive's current directory, even after a drive letter. With
  // C:\TB\DATA current, "C:..\X.TXT" starts as TB, DATA; ".." removes DATA and the result is
  // C:\TB\X.TXT.
  if (!absolute) path.parts = CurrentComponents(path.drive);
  size_t start = absolute ? 1 : 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view component = text.substr(start, end - start);
    // One trailing separator still leaves the component last: in "\TB\" the size is 4 and TB ends
    // at 3, so 3 >= 3 holds.
    bool last = end >= text.size() - 1;
    start = end + 1;
    if (component.empty()) continue;  // "C:\\TB\" as the directory builders make it: one separator
    if (component == ".") continue;
    if (component == "..") {
      if (path.parts.empty()) return Fail(Failure::kPathNotFound);
      path.parts.pop_back();
      continue;
    }
    std::string cut;
    if (!CutDosName(component, allowWildcards && last, cut)) return Fail(Failure::kBadName);
    if (cut.find_first_of("*?") != std::string::npos) path.wildcard = true;
    path.parts.push_back(cut);
  }
  return 0;
}

std::string FormatDosPath(const DosPath& path) {
  std::string text(1, path.drive);
  text += ":";
  for (const auto& part : path.parts) text += "\\" + part;
  // Only the root ends in a backslash.
  if (path.parts.empty()) text += "\\";
  return text;
}

std::string FindHostEntry(const std::string& hostDir, const std::string& dosName) {
  // A name that may be a side file's is looked for among the visible entries only: on a file
  // system that matches names without regard to case, the host would find the side file itself.
  struct stat st;
  if (!EndsWithSideSuffix(LowerAscii(dosName)) &&
      lstat((hostDir + "/" + dosName).c_str(), &st) == 0)
    return dosName;
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (!VisibleHostName(name) || UpperAscii(name) != dosName) continue;
    // When several entries differ only in case, the smallest in byte order wins, so the answer
    // does not depend on the order readdir gives. Of "ab" and "Ab", "Ab" is taken.
    if (found.empty() || name < found) found = std::string(name);
  }
  closedir(dir);
  return found;
}

bool NamesSideFile(const std::string& hostDir, const std::string& dosName) {
  if (!EndsWithSideSuffix(LowerAscii(dosName))) return false;
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (EndsWithSideSuffix(name) && UpperAscii(name) == dosName) found = true;
  }
  closedir(dir);
  return found;
}

// Each component is looked up separately because its host spelling may differ from the DOS one. On
// failure hostDir holds the part resolved so far, so callers must use it only after 0.
int ResolveDirectory(const DriveInfo& drive, const DosPath& path, bool wholePath,
                     std::string& hostDir) {
  hostDir = drive.hostDir;
  size_t count = path.parts.size();
  // For C:\TB\X.TXT only TB is resolved. The count test keeps the unsigned value from wrapping at
  // the root.
  if (!wholePath && count > 0) --count;
  for (size_t i = 0; i < count; ++i) {
    std::string entry = FindHostEntry(hostDir, path.parts[i]);
    if (entry.empty() || !IsDir(hostDir + "/" + entry)) return Fail(Failure::kPathNotFound);
    hostDir += "/" + entry;
  }
  return 0;
}

int LocateDirectory(const DosPath& path, bool forWrite, bool wholePath, std::string& hostDir,
                    DriveInfo* drive) {
  DriveInfo info;
  int rc = UsableDrive(path.drive, forWrite, info);
  if (rc != 0) return rc;
  // Filled in before the directories are resolved, so the caller has the drive even when a
  // directory turns out missing.
  if (drive) *drive = info;
  return ResolveDirectory(info, path, wholePath, hostDir);
}

int HostPathOf(const DosPath& path, PathUse use, std::string& hostPath) {
  // Needed for callers that parsed the path with wildcards allowed; HostPath already refuses them
  // while parsing.
  if (path.wildcard) return Fail(Failure::kBadName);
  std::string dir;
  // Only kCreate asks for a writable drive.
  int rc = LocateDirectory(path, use == PathUse::kCreate, false, dir);
  if (rc != 0) return rc;
  if (path.parts.empty()) {
    hostPath = dir;
    return 0;
  }
  std::string entry = FindHostEntry(dir, path.parts.back());
  if (entry.empty()) {
    if (use == PathUse::kExisting) return Fail(Failure::kFileNotFound);
    // FindHostEntry passes over side files, so an empty answer does not prove the name is free. A
    // new file gets the upper-case DOS name as its host name.
    if (NamesSideFile(dir, path.parts.back())) return Fail(Failure::kAccessDenied);
    entry = path.parts.back();
  }
  hostPath = dir + "/" + entry;
  return 0;
}

}  // namespace dos::detail

namespace dos {

// Works on the text and the drive state alone: the named file and directories need not exist, and
// the last component may hold wildcards. full changes only on success.
int FullDosPath(std::string_view dosPath, std::string& full) {
  detail::DosPath path;
  int rc = detail::ParseDosPath(dosPath, true, path);
  if (rc != 0) return rc;
  full = detail::FormatDosPath(path);
  return 0;
}

int HostPath(std::string_view dosPath, PathUse use, std::string& hostPath) {
  detail::DosPath path;
  int rc = detail::ParseDosPath(dosPath, false, path);
  if (rc != 0) return rc;
  return detail::HostPathOf(path, use, hostPath);
}

}  // namespace dos
