// MakeDirectory: the walk over the levels of a path, the write test of existing levels and the
// messages of each failure.
#include "library/ZHMAKDIR.h"

#include <string>
#include <vector>

#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"ZHMAKDIR"};

// The levels of a path: each "\" after the third character ends one; the last is the path.
std::vector<std::string> Levels(const std::string& path) {
  std::vector<std::string> levels;
  for (std::size_t i = 3; i < path.size(); ++i)
    if (path[i] == '\\') levels.push_back(path.substr(0, i));
  levels.push_back(path);
  return levels;
}

bool AnyFileIn(const std::string& path) {
  std::vector<dos::DirEntry> found;
  return dos::FindFiles(path + "\\*.*", 0, found) == 0 && !found.empty();
}

// The message of a level that could not be made (the errors with a question or a write test
// are handled apart).
std::string FailureMessage(int err, const std::string& level) {
  struct Failure {
    int error;
    const char* text;
  };
  static constexpr Failure kFailures[] = {
      {25, "Device Fault Error (25) creating directory:|"},
      {57, "Device I/O Error (57) creating directory:|"},
      {61, "Disk full Error (61) creating directory:|"},
      {68, "Invalid Drive Error (68) creating directory:|"},
      {70, "Disk Write-protected or Insufficient Rights to create directory:|"},
      {72, "Disk Media Error (72) creating directory:|"},
  };
  for (const Failure& f : kFailures)
    if (f.error == err) return f.text + level;
  return "Error (" + NumText(err) + ") creating directory:|" + level;
}

void Report(int16_t show, const std::string& message) {
  if (show != 0) MessageBox(message);
}

// A level that exists (or cannot be made as a directory): a test file is created and deleted in
// it. Returns 0 or the error that stands.
int WriteTest(const std::string& level, int16_t show) {
  std::string testFile = level + "\\WKMDIR" + dos::GetEnv("WSID") + ".TMP";
  int number = dos::FreeFile();
  int err = kModule.Trap(number == 0 ? static_cast<int>(dos::kTooManyFiles)
                                     : dos::Open(number, testFile, dos::kModeBinary));
  if (err) {
    Report(show, "Error " + NumTextBare(err) + " checking directory:|" + level + "|Disk Full?");
    return err;
  }
  dos::Close(number);
  std::vector<dos::DirEntry> found;
  int searchErr = kModule.Trap(dos::FindFiles(testFile, 0, found));
  if (searchErr == 0 && !found.empty()) {
    kModule.Trap(dos::DeleteFile(testFile));
  } else {
    Report(show, "Error" + NumText(searchErr ? searchErr : dos::kFileNotFound) +
                     " finding dir check file:|" + testFile + "|Disk Full?");
  }
  return 0;
}

// Makes one level; returns 0 or the error that stands.
int MakeLevel(const std::string& level, int16_t show) {
  for (;;) {
    int err = kModule.Trap(dos::MakeDir(level));
    switch (err) {
      case 0:
        return 0;
      case dos::kDiskNotReady: {
        std::string question =
            "Drive " + level.substr(0, 1) + " not ready when making directory.  Retry?";
        if (AskQuestion(question, "YN", "Y") == "Y") continue;
        return err;
      }
      case dos::kPathFileAccessError:
      case dos::kPathNotFound:
        return WriteTest(level, show);
      default:
        Report(show, FailureMessage(err, level));
        return err;
    }
  }
}

}  // namespace

int16_t MakeDirectory(std::string_view pathIn, int16_t& show) {
  std::string path(pathIn);
  if (!path.empty() && path.back() == '\\') path.pop_back();
  if (AnyFileIn(path)) return 0;
  for (const std::string& level : Levels(path)) {
    if (int err = MakeLevel(level, show)) return static_cast<int16_t>(err);
  }
  return 0;
}
