// The workstation's shared video memory file: where it lives, mapping and creating it, and reading
// a copy of it for tests and tbscreen.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/console/state.h"

namespace con {
namespace detail {

// An unset variable and an empty one look the same to callers, and both lead to their defaults.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Only the exact texts "43" and "50" count; anything else, including an unset variable, gives 25.
int RowsFromEnvironment() {
  std::string rows = Env("TB_ROWS");
  if (rows == "43") return 43;
  if (rows == "50") return 50;
  return 25;
}

namespace {

// A workstation id as a file name part: letters, digits, '-' and '_' only.
std::string SafeId(std::string_view wsid) {
  // Each other byte becomes '_', so an id cannot add a directory to the path: "a/b" gives "a_b".
  // Different ids can thus end up with the same file name.
  std::string id;
  for (char c : wsid) {
    bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                 c == '-' || c == '_';
    id += plain ? c : '_';
  }
  return id.empty() ? "01" : id;
}

std::string IdOrCurrent(std::string_view wsid) {
  // The string from WorkstationId lives until the end of this full expression, which covers the
  // call of SafeId. Keeping the view in a variable first would leave it dangling.
  return SafeId(wsid.empty() ? std::string_view(WorkstationId()) : wsid);
}

void FillBlank(SharedState& s) {
  // Covers the whole video array, so every page is blanked and not just the active one.
  for (Cell& cell : s.video) cell = Cell{' ', 0x07};
}

}  // namespace

// Resets everything, then writes the magic and size that StateValid checks. MapState calls it
// while holding the file lock, so that two programs starting together do not both initialise the
// state.
void InitialiseState(SharedState& s) {
  s = SharedState{};
  std::memcpy(s.magic, kStateMagic, sizeof s.magic);
  s.size = sizeof s;
  s.rows = static_cast<uint8_t>(RowsFromEnvironment());
  ResetForMode(s, StartMode());
}

int StartMode() {
  return DisplayAdapterKind() == Adapter::kMda ? 7 : 3;
}

namespace {

// The size is compared as well as the magic, so a state written with a SharedState of another size
// is not accepted.
bool StateValid(const SharedState& s) {
  return std::memcmp(s.magic, kStateMagic, sizeof s.magic) == 0 && s.size == sizeof s;
}

}  // namespace

// Sets the mode, homes the cursor of every page and blanks the video memory. The row count,
// border, magic and size stay as they are, so on a new state InitialiseState has to set them
// itself.
void ResetForMode(SharedState& s, int mode) {
  s.mode = static_cast<uint8_t>(mode);
  s.activePage = 0;
  std::memset(s.cursorRow, 0, sizeof s.cursorRow);
  std::memset(s.cursorColumn, 0, sizeof s.cursorColumn);
  s.cursorStart = mode == 7 ? 11 : 6;
  s.cursorEnd = mode == 7 ? 12 : 7;
  FillBlank(s);
}

// With create, opens or makes the file and maps it for writing; without it, maps an existing file
// read-only, and a write through the pointer would fault. The caller owns the mapping and must
// munmap it with sizeof(SharedState). On failure the result is null and error, if given, receives
// an errno value; on success error is not touched.
SharedState* MapState(std::string_view wsid, bool create, int* error) {
  std::string path = VideoMemoryPath(wsid);
  int fd =
      ::open(path.c_str(), create ? (O_RDWR | O_CREAT | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC), 0600);
  if (fd < 0) {
    if (error) *error = errno;
    return nullptr;
  }
  // The lock spans the size check, the resizing and the initialisation. A second creator waits
  // here and then finds a finished state instead of resetting it.
  if (create) ::flock(fd, LOCK_EX);
  struct stat st {};
  ::fstat(fd, &st);
  bool fresh = static_cast<size_t>(st.st_size) != sizeof(SharedState);
  if (fresh && !create) {
    ::close(fd);
    if (error) *error = EINVAL;
    return nullptr;
  }
  if (fresh && ::ftruncate(fd, sizeof(SharedState)) != 0) {
    if (error) *error = errno;
    ::close(fd);
    return nullptr;
  }
  void* map = ::mmap(nullptr, sizeof(SharedState), create ? (PROT_READ | PROT_WRITE) : PROT_READ,
                     MAP_SHARED, fd, 0);
  // Saved at once because the close below may change errno.
  int mapError = errno;
  if (map == MAP_FAILED) {
    ::close(fd);
    if (error) *error = mapError;
    return nullptr;
  }
  auto* state = static_cast<SharedState*>(map);
  if (create && (fresh || !StateValid(*state))) InitialiseState(*state);
  // The mapping keeps the open file (and with it a flock) alive after close: unlock first.
  if (create) ::flock(fd, LOCK_UN);
  ::close(fd);  // the mapping stays; the lock ends here
  // Mainly for readers, which take no lock and do not initialise: a file that already has its full
  // size but no valid header yet is refused with EINVAL.
  if (!StateValid(*state)) {
    ::munmap(map, sizeof(SharedState));
    if (error) *error = EINVAL;
    return nullptr;
  }
  return state;
}

}  // namespace detail

std::string WorkstationId() {
  std::string id = detail::Env("WSID");
  return id.empty() ? "01" : id;
}

// Creates the directory on every call, so the paths built from it can be opened straight away.
// Failures are not reported here; they show up when a file in it is opened. In the common
// temporary directory the user id in the name keeps users apart.
std::string WorkstationDir() {
  namespace fs = std::filesystem;
  std::string runtime = detail::Env("XDG_RUNTIME_DIR");
  fs::path dir;
  if (!runtime.empty()) {
    dir = fs::path(runtime) / "tallybook";
  } else {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    dir = temp / ("tallybook-" + std::to_string(::getuid()));
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  ::chmod(dir.c_str(), 0700);
  return dir.string();
}

std::string VideoMemoryPath(std::string_view wsid) {
  return WorkstationDir() + "/video-" + detail::IdOrCurrent(wsid) + ".mem";
}

std::string SoundLogPath(std::string_view wsid) {
  return WorkstationDir() + "/sound-" + detail::IdOrCurrent(wsid) + ".log";
}

// Returns 0 or an errno value. The cells of all pages are copied, so the image stays usable after
// the mapping is gone.
int ReadScreenImage(std::string_view wsid, ScreenImage& image) {
  int error = 0;
  detail::SharedState* s = detail::MapState(wsid, false, &error);
  if (!s) return error ? error : ENOENT;
  image.mode = s->mode;
  image.columns = (s->mode == 0 || s->mode == 1) ? 40 : 80;
  image.rows = s->rows;
  image.activePage = s->activePage;
  image.border = s->border;
  image.cursorStart = s->cursorStart;
  image.cursorEnd = s->cursorEnd;
  // Bit 0x20 of the start line hides the cursor: 6, as ResetForMode sets it, is visible, and 0x26
  // is hidden.
  image.cursorVisible = (s->cursorStart & 0x20) == 0;
  for (int p = 0; p < kPages; ++p) {
    image.cursorRow[p] = s->cursorRow[p];
    image.cursorColumn[p] = s->cursorColumn[p];
  }
  image.cells.assign(s->video, s->video + kPages * kPageCells);
  ::munmap(s, sizeof(detail::SharedState));
  return 0;
}

int ClearScreenImage(std::string_view wsid) {
  int error = 0;
  detail::SharedState* s = detail::MapState(wsid, true, &error);
  if (!s) return error ? error : ENOENT;
  // MapState initialises only a new or invalid file, so for an existing one the rows are taken
  // from the environment again here, before the reset.
  s->rows = static_cast<uint8_t>(detail::RowsFromEnvironment());
  detail::ResetForMode(*s, detail::StartMode());
  ::munmap(s, sizeof(detail::SharedState));
  return 0;
}

// A negative page means the active one. Positions outside the image, and an image never filled,
// give a default Cell.
Cell ScreenImage::At(int row, int column, int page) const {
  if (page < 0) page = activePage;
  if (page >= kPages || row < 0 || row >= rows || column < 0 || column >= columns || cells.empty())
    return Cell{};
  // Rows are packed by the current width: at 80 columns, row 2 column 5 is cell 165 of its page;
  // at 40 columns it is cell 85.
  return cells[static_cast<size_t>(page) * kPageCells + row * columns + column];
}

// The result is always columns bytes long, trailing blanks included; a row outside the image gives
// that many default characters.
std::string ScreenImage::RowBytes(int row, int page) const {
  std::string bytes;
  for (int c = 0; c < columns; ++c) bytes += static_cast<char>(At(row, c, page).ch);
  return bytes;
}

std::string ScreenImage::RowText(int row, int page) const {
  return Cp437ToUtf8(RowBytes(row, page));
}

}  // namespace con
