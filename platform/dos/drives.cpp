// The drive map (TB_DRIVES or the default drive C), the current drive and the current directory
// of every drive.
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {
namespace {

namespace fs = std::filesystem;

// Strips blanks and tabs only. Text that holds nothing else comes back empty, which ParseDriveMap
// relies on to skip blank entries.
std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

// Follows symbolic links. A failure of stat for whatever reason counts as "not a directory".
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A variable that is set but empty counts as unset. Without HOME the path starts with ".", and
// ParseEntry then refuses it as not absolute, so the map carries an error.
std::string DefaultDriveC() {
  if (const char* data = getenv("XDG_DATA_HOME"); data && *data)
    return std::string(data) + "/tallybook/C";
  const char* home = getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/tallybook/C";
}

// One entry "L=/dir[,option...]"; returns an error text, empty when sound.
std::string ParseEntry(const std::string& entry, DriveInfo& info) {
  size_t eq = entry.find('=');
  if (eq == std::string::npos)
    return "TB_DRIVES: entry \"" + entry + "\" is not of the form LETTER=DIRECTORY[,OPTIONS]";
  std::string letter = Trim(std::string_view(entry).substr(0, eq));
  if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])))
    return "TB_DRIVES: \"" + letter + "\" in entry \"" + entry + "\" is not a drive letter A to Z";
  info.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
  std::string rest = entry.substr(eq + 1);
  size_t comma = rest.find(',');
  // Without a comma the count is npos and the whole rest is the directory.
  info.hostDir = Trim(std::string_view(rest).substr(0, comma));
  while (comma != std::string::npos) {
    // Walks from comma to comma. For "/mnt/d,removable,readonly" the first comma is at 6 and the
    // next at 16, so 16 - 6 - 1 = 9 characters give "removable". On the last option next is npos,
    // the huge count is clipped to the end of the text, and the loop stops. An empty option, as
    // after a trailing comma, is refused as unknown.
    size_t next = rest.find(',', comma + 1);
    std::string option = Trim(std::string_view(rest).substr(comma + 1, next - comma - 1));
    if (option == "removable")
      info.removable = true;
    else if (option == "readonly")
      info.readOnly = true;
    else if (option == "remote")
      info.remote = true;
    else
      return "TB_DRIVES: unknown option \"" + option + "\" in entry \"" + entry +
             "\" (removable, readonly, remote)";
    comma = next;
  }
  if (info.hostDir.empty() || info.hostDir[0] != '/')
    return "TB_DRIVES: the directory of entry \"" + entry + "\" is not an absolute path";
  while (info.hostDir.size() > 1 && info.hostDir.back() == '/') info.hostDir.pop_back();
  // A removable drive may lack its directory here. UsableDrive tests for it at each use and
  // answers "not ready" instead.
  if (!info.removable && !IsDirectory(info.hostDir))
    return std::string("TB_DRIVES: drive ") + info.letter + ": maps to a missing directory " +
           info.hostDir;
  return {};
}

// Splits at ";" and skips blank entries, so a trailing ";" does no harm. A bad entry does not end
// the parse: the sound ones are still mapped, and only the first error text is kept. Of two
// entries for one letter the first stays in force.
DriveMap ParseDriveMap(const std::string& mapText) {
  DriveMap map;
  size_t start = 0;
  while (start <= mapText.size()) {
    size_t end = mapText.find(';', start);
    if (end == std::string::npos) end = mapText.size();
    std::string entry = Trim(std::string_view(mapText).substr(start, end - start));
    start = end + 1;
    if (entry.empty()) continue;
    DriveInfo info;
    std::string error = ParseEntry(entry, info);
    if (error.empty() && map.drives.count(info.letter))
      error = std::string("TB_DRIVES: drive ") + info.letter + ": is mapped twice";
    if (!error.empty()) {
      if (map.error.empty()) map.error = error;
      continue;
    }
    map.drives[info.letter] = info;
  }
  return map;
}

struct CurrentState {
  bool started = false;
  char drive = 'C';
  std::map<char, std::vector<std::string>> dirs;
};

// Callers must have run StartState before they read or change this, because StartState overwrites
// the drive and clears the directories the first time it runs.
CurrentState& State() {
  static CurrentState state;
  return state;
}

// Turns "\TB\DATA" into the parts TB and DATA. Empty pieces, such as the one before the leading
// backslash, and pieces that CutDosName refuses are dropped, so "\" gives an empty list, which
// stands for the root.
std::vector<std::string> SplitDosDir(std::string_view dir) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < dir.size()) {
    size_t end = dir.find('\\', start);
    if (end == std::string_view::npos) end = dir.size();
    std::string cut;
    if (end > start && CutDosName(dir.substr(start, end - start), false, cut)) parts.push_back(cut);
    start = end + 1;
  }
  return parts;
}

// The DOS directory of a host directory inside a drive's root, when every step is a DOS name.
bool DosDirOfHost(const std::string& root, const std::string& host,
                  std::vector<std::string>& parts) {
  std::error_code ec;
  // Both paths are resolved through their symbolic links first; otherwise a root reached by a link
  // would not match the directory getcwd reports.
  fs::path rootPath = fs::canonical(root, ec);
  if (ec) return false;
  fs::path hostPath = fs::canonical(host, ec);
  if (ec) return false;
  // With root /srv/c, the host directory /srv/c/tb/data gives the steps tb and data, stored as TB
  // and DATA. The root itself gives ".", which is skipped and leaves no parts. A directory
  // outside, such as /srv/d, gives "../d" and is refused at "..".
  auto rel = hostPath.lexically_relative(rootPath);
  if (rel.empty()) return false;
  parts.clear();
  for (const auto& step : rel) {
    std::string name = step.string();
    if (name == ".") continue;
    if (name == ".." || !VisibleHostName(name)) return false;
    parts.push_back(UpperAscii(name));
  }
  return true;
}

// A program starts in the DOS directory of its host directory when that lies in a mapped drive,
// else in C:\ (or the first mapped drive when C is not mapped). TB_CURDIRS, which the program
// execution service passes on, gives the other drives' current directories.
void StartState() {
  CurrentState& state = State();
  if (state.started) return;
  // Set before the work, so that the early return after a failed getcwd also counts as started and
  // the state is not built again.
  state.started = true;
  state.dirs.clear();
  const DriveMap& map = CurrentDriveMap(true);
  if (const char* dirs = getenv("TB_CURDIRS")) {
    std::string mapText(dirs);
    size_t start = 0;
    while (start < mapText.size()) {
      size_t end = mapText.find(';', start);
      if (end == std::string::npos) end = mapText.size();
      std::string entry = mapText.substr(start, end - start);
      start = end + 1;
      if (entry.size() >= 2 && entry[1] == '=' &&
          std::isalpha(static_cast<unsigned char>(entry[0]))) {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
        // Directories for unmapped letters are dropped. Whether the directory still exists is not
        // checked here.
        if (map.drives.count(letter)) state.dirs[letter] = SplitDosDir(entry.substr(2));
      }
    }
  }
  state.drive = map.drives.count('C') || map.drives.empty() ? 'C' : map.drives.begin()->first;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return;
  // The innermost drive root that holds the host directory wins.
  size_t bestLength = 0;
  bool found = false;
  for (const auto& [letter, info] : map.drives) {
    std::vector<std::string> parts;
    // With C=/srv and D=/srv/data, a start in /srv/data/x matches both roots; D wins because its
    // root has 9 characters against 4. The lengths are those of the paths as mapped, and on a tie
    // the later letter wins.
    if (info.hostDir.size() >= bestLength && DosDirOfHost(info.hostDir, cwd, parts)) {
      bestLength = info.hostDir.size();
      found = true;
      state.drive = letter;
      // The host directory takes precedence over what TB_CURDIRS gave for this drive.
      state.dirs[letter] = parts;
    }
  }
  // Outside every mapped root the program starts in the root of its drive, even if TB_CURDIRS
  // named another directory for it.
  if (!found) state.dirs[state.drive].clear();
}

}  // namespace

// Reads the environment on every call but parses again only when needed. The reference is to one
// static map that a later call may overwrite in place, so copy out what must outlast the next
// call, as LookupDrive does.
const DriveMap& CurrentDriveMap(bool createDefault) {
  static std::string cachedText;
  static bool cachedSet = false;
  static DriveMap cached;
  const char* env = getenv("TB_DRIVES");
  bool set = env && *env;
  std::string mapText = set ? std::string(env) : std::string();
  if (!set) {
    std::string dir = DefaultDriveC();
    mapText = "C=" + dir;
    // Must come before the parse, which reports a missing directory as an error. A failure to
    // create it is not reported here but shows up as that error.
    if (createDefault && !IsDirectory(dir)) {
      std::error_code ec;
      fs::create_directories(dir, ec);
    }
  }
  // A map with an error is never reused, so a directory made since the last call is noticed. A
  // sound map is kept while the text stays the same, even if a directory disappears meanwhile.
  if (mapText != cachedText || set != cachedSet || !cached.error.empty()) {
    cachedText = mapText;
    cachedSet = set;
    cached = ParseDriveMap(mapText);
  }
  return cached;
}

// The order of the tests decides the error: an unmapped letter first, then a missing directory,
// then write protection. A read-only drive whose directory is missing therefore answers "not
// ready" even for a write.
int UsableDrive(char letter, bool forWrite, DriveInfo& info) {
  int rc = LookupDrive(letter, info);
  if (rc != 0) return rc;
  if (!IsDirectory(info.hostDir)) return Fail(Failure::kNotReady);
  if (forWrite && info.readOnly) return Fail(Failure::kWriteProtected);
  return 0;
}

// Expects an upper-case letter, as the lookup is exact. A drive without an entry is in its root.
// Some callers ignore the result and call this only to have StartState run.
std::vector<std::string> CurrentComponents(char letter) {
  StartState();
  auto it = State().dirs.find(letter);
  return it == State().dirs.end() ? std::vector<std::string>() : it->second;
}

// Clears the started flag too, so the next use reads TB_CURDIRS and the host directory again. The
// cached drive map stays.
void ForgetCurrentDirectories() {
  State() = CurrentState();
}

// StartState has to run first; run later, it would clear the directory stored here.
void SetCurrentComponents(char letter, const std::vector<std::string>& parts) {
  StartState();
  State().dirs[letter] = parts;
}

// Keeps the host's current directory on the current DOS directory, so that children start there.
void FollowOnHost() {
  // The drive is read before CurrentComponents could start the state, so callers must have started
  // it already. If the path cannot be resolved, the host directory stays where it was.
  DosPath path;
  path.drive = State().drive;
  path.parts = CurrentComponents(path.drive);
  std::string host;
  if (HostPathOf(path, PathUse::kExisting, host) == 0) {
    if (chdir(host.c_str()) != 0) {
      // The directory vanished (a removed diskette); DOS keeps the name, so do we.
    }
  }
}

}  // namespace detail

// Any fault in the map gives 64, and the message names only the first one.
int CheckDriveMap(std::string& message) {
  // The default drive C is made on first use; a drive map of TB_DRIVES makes nothing.
  const char* mapText = getenv("TB_DRIVES");
  const detail::DriveMap& map = detail::CurrentDriveMap(!mapText || !*mapText);
  message = map.error;
  return message.empty() ? 0 : kBadFileName;
}

int LookupDrive(char letter, DriveInfo& info) {
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const detail::DriveMap& map = detail::CurrentDriveMap(true);
  auto it = map.drives.find(up);
  if (it == map.drives.end()) return detail::Fail(detail::Failure::kInvalidDrive);
  // Filled only on success. The directory is not tested here; UsableDrive does that.
  info = it->second;
  return 0;
}

bool IsNetworkDirectory(const std::string& hostDir) {
  struct statfs info = {};
  // A directory that cannot be queried counts as local.
  if (statfs(hostDir.c_str(), &info) != 0) return false;
  // The type of f_type differs between platforms, and some of these numbers, such as the CIFS one,
  // have the top bit of 32 set. Keeping the low 32 bits makes a sign-extended value compare equal.
  switch (static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case OCFS2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

bool IsRemoteDrive(const DriveInfo& drive) {
  // The mark is tested first, so a marked drive is remote even when its directory is missing.
  return drive.remote || IsNetworkDirectory(drive.hostDir);
}

std::string MappedDrives() {
  std::string letters;
  for (const auto& [letter, info] : detail::CurrentDriveMap(true).drives) letters += letter;
  return letters;
}

char CurrentDrive() {
  // Called only so that StartState has set the drive; the letter does not matter.
  detail::CurrentComponents('C');
  return detail::State().drive;
}

int SetCurrentDrive(char letter) {
  DriveInfo info;
  int rc = LookupDrive(letter, info);
  if (rc != 0) return rc;
  // Starts the state before the drive is assigned. On a first call the assignment would otherwise
  // be undone by the next StartState, which picks the drive from the host directory.
  detail::CurrentComponents(info.letter);
  detail::State().drive = info.letter;
  detail::FollowOnHost();
  return 0;
}

int CurrentDirectory(char letter, std::string& dir) {
  char drive =
      letter ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : CurrentDrive();
  DriveInfo info;
  int rc = LookupDrive(drive, info);
  if (rc != 0) return rc;
  dir.clear();
  // The parts TB and DATA give "\TB\DATA". No parts give an empty string, replaced by "\" below.
  for (const auto& part : detail::CurrentComponents(drive)) dir += "\\" + part;
  if (dir.empty()) dir = "\\";
  return 0;
}

std::string CurrentDriveAndDirectory() {
  std::string dir;
  char drive = CurrentDrive();
  // When the current drive is not mapped the answer is still well formed, for example "C:\".
  if (CurrentDirectory(drive, dir) != 0) dir = "\\";
  return std::string(1, drive) + ":" + dir;
}

int ChangeDirectory(std::string_view dosPath) {
  detail::DosPath path;
  int rc = detail::ParseDosPath(dosPath, false, path);
  if (rc != 0) return rc;
  std::string host;
  rc = detail::LocateDirectory(path, false, true, host);
  // Nothing has been stored up to here, so a failed change leaves the old directory in force.
  if (rc != 0) return rc;
  detail::SetCurrentComponents(path.drive, path.parts);
  // A change on another drive only updates that drive's stored directory; the host directory
  // follows the current drive alone.
  if (path.drive == CurrentDrive()) detail::FollowOnHost();
  return 0;
}

// Writes the form that StartState reads back from TB_CURDIRS. The current drive is not marked in
// it.
std::string CurrentDirectoriesForChild() {
  std::string mapText;
  for (char letter : MappedDrives()) {
    std::string dir;
    if (CurrentDirectory(letter, dir) != 0) continue;
    if (!mapText.empty()) mapText += ";";
    mapText += std::string(1, letter) + "=" + dir;
  }
  return mapText;
}

}  // namespace dos
