// Program resolution from DOS names to host executables, and the parsing of command lines
// (first word, tail, redirections).
#include <sys/stat.h>

#include <cctype>

#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "platform/exec/internal.h"

namespace exec {
namespace detail {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A drive colon cuts like a slash, so "C:\TOOLS\SORT.EXE" gives "SORT.EXE" and "C:SORT" gives
// "SORT". A path that ends in a separator gives an empty string, which FindProgram answers with
// kFileNotFound.
std::string LastComponent(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool IsRegularFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The DOS directories of PATH; host entries ("/usr/bin") are left aside.
std::vector<std::string> DosPathEntries() {
  std::vector<std::string> dirs;
  std::string path = dos::GetEnv("PATH");
  size_t start = 0;
  // The bound is inclusive so that the text after the last semicolon is still taken; start then
  // becomes size + 1 and ends the loop.
  while (start <= path.size()) {
    size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string entry = Trim(std::string_view(path).substr(start, end - start));
    start = end + 1;
    // A colon from the third character on cannot belong to a drive letter, so such an entry is
    // taken for a host list and skipped.
    if (entry.empty() || entry[0] == '/' || entry.find(':', 2) != std::string::npos) continue;
    if (entry.size() >= 2 && entry[1] == ':' && !std::isalpha(static_cast<unsigned char>(entry[0])))
      continue;
    // FindProgram appends the program's word directly to the entry, so "C:\DOS" has to become
    // "C:\DOS\".
    if (entry.back() != '\\') entry += '\\';
    dirs.push_back(entry);
  }
  return dirs;
}

// Expects upper case. Only the part before the first dot or colon counts, so "NUL.TXT" is a device
// too.
bool IsDeviceName(const std::string& upperName) {
  std::string base = upperName.substr(0, upperName.find_first_of(".:"));
  for (const char* device :
       {"NUL", "PRN", "AUX", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4", "CON"})
    if (base == device) return true;
  return false;
}

}  // namespace

// A carriage return is dropped only at the end, where it may be mixed with blanks.
std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && (IsBlank(text[end - 1]) || text[end - 1] == '\r')) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string Upper(std::string_view text) {
  std::string up(text);
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return up;
}

// Blanks are the only separators and quotes have no meaning; runs of blanks yield no empty words.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

int FindProgram(std::string_view word, Program& program) {
  program = Program();
  std::string name = Upper(LastComponent(word));
  if (name.empty()) return dos::kFileNotFound;
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot),
              ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // Matched by name alone, before any search: directory and extension play no part, no file need
  // exist, and program.host stays empty.
  if (base == "BTRIEVE" || base == "BREQUEST") {
    program.kind = ProgramKind::kLoader;
    program.dosName = name;
    return 0;
  }
  std::vector<std::string> extensions;
  if (ext.empty())
    extensions = {".COM", ".EXE", ".BAT"};
  else if (ext == "COM" || ext == "EXE" || ext == "BAT")
    extensions = {""};
  else
    return dos::kFileNotFound;
  // The empty prefix tries the word as typed, ahead of PATH. A word with a drive or directory is
  // tried only there.
  std::vector<std::string> dirs = {""};
  if (word.find_first_of("\\/:") == std::string_view::npos)
    for (const auto& dir : DosPathEntries()) dirs.push_back(dir);
  // Directories are the outer loop, so a .BAT beside the caller wins over a .COM in a later PATH
  // directory; .COM, .EXE, .BAT order decides only within one directory.
  for (const auto& dir : dirs) {
    for (const auto& extension : extensions) {
      std::string candidate = dir + std::string(word) + extension;
      std::string host;
      if (dos::HostPath(candidate, dos::PathUse::kExisting, host) != 0 || !IsRegularFile(host))
        continue;
      program.host = host;
      dos::FullDosPath(candidate, program.dosName);
      program.kind =
          Upper(program.dosName).ends_with(".BAT") ? ProgramKind::kBatch : ProgramKind::kExecutable;
      return 0;
    }
  }
  return dos::kFileNotFound;
}

// Redirections are lifted out wherever they stand: "SORT <IN.TXT /R >OUT.TXT" leaves the word
// "SORT", the tail "/R" and two redirections. A blank line returns 0 with an empty word, which
// FindProgram then refuses.
int ParseCommand(std::string_view line, Command& command) {
  command = Command();
  std::string rest;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c != '>' && c != '<') {
      rest += c;
      ++i;
      continue;
    }
    Redirection redirection;
    redirection.fd = c == '<' ? 0 : 1;
    ++i;
    if (c == '>' && i < line.size() && line[i] == '>') {
      redirection.append = true;
      ++i;
    }
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i]) && line[i] != '<' && line[i] != '>') ++i;
    std::string target(line.substr(start, i - start));
    if (target.empty()) return dos::kBadFileName;
    // The final colon goes first, since LastComponent would otherwise turn "PRN:" into an empty
    // name.
    std::string name =
        Upper(LastComponent(target.back() == ':' ? target.substr(0, target.size() - 1) : target));
    if (IsDeviceName(name)) {
      if (name.rfind("CON", 0) == 0) continue;  // the console is where output goes anyway
      // Both names are set because RedirectedFiles opens input by hostPath and output by dosName.
      redirection.dosName = "NUL";
      redirection.hostPath = "/dev/null";
    } else if (redirection.fd == 0) {
      // Input is resolved during parsing, so an error here stops the line before any program or
      // output file is opened.
      int rc = dos::HostPath(target, dos::PathUse::kExisting, redirection.hostPath);
      if (rc != 0) return rc;
    } else {
      redirection.dosName = target;  // opened, and refused, as the DOS services open it
    }
    command.redirections.push_back(redirection);
  }
  std::string text = Trim(rest);
  size_t blank = 0;
  while (blank < text.size() && !IsBlank(text[blank])) ++blank;
  command.word = text.substr(0, blank);
  command.tail = Trim(std::string_view(text).substr(blank));
  return 0;
}

}  // namespace detail

int ResolveProgram(std::string_view dosProgram, std::string& hostPath) {
  std::vector<std::string> words = detail::SplitWords(dosProgram);
  if (words.empty()) return dos::kFileNotFound;
  detail::Program program;
  int rc = detail::FindProgram(words[0], program);
  if (rc != 0) return rc;
  // A loader also resolves with 0, and hostPath is then empty.
  hostPath = program.host;
  return 0;
}

}  // namespace exec
