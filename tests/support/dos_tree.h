// Test fixture: a temporary tree of DOS drives, a workstation environment, and programs run as
// processes on it, so that tests never touch the user's own drive C.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tbtest {

// What a program run as a process left behind.
struct RunResult {
  int exitCode = -1;  // exit status, or 128 + signal number
  std::string out;    // standard output
  std::string err;    // standard error
};

// A temporary drive tree. Creating one sets, for this process and the programs it starts:
// TB_DRIVES (drive C, plus any added), WSID=01, TB_CONSOLE=headless, TB_STDOUT=host,
// XDG_RUNTIME_DIR and XDG_DATA_HOME inside the tree, and clears TB_KEYS, TESTFLAG, TESTFILT,
// BIO, WK, LZ, TMP, TEMP, VORNARAM and the host layer's own variables (TB_CHAIN_FD, TB_CURDIRS,
// TB_PROGDIR ...). The destructor removes the tree and restores the environment.
class DosTree {
 public:
  DosTree();
  ~DosTree();
  DosTree(const DosTree&) = delete;
  DosTree& operator=(const DosTree&) = delete;

  const std::string& root() const { return root_; }
  // Host directory of a drive's root (created for drives added with a directory).
  std::string driveDir(char letter) const;
  // Maps another drive; options as in TB_DRIVES ("removable", "readonly", "remote", joined by
  // ","). With makeDir false the directory is not created (a removable drive without a disk).
  void addDrive(char letter, std::string_view options = "", bool makeDir = true);
  void removeDrive(char letter);

  // Host path for a DOS path of the form "C:\DIR\FILE" (upper case components, no resolution).
  std::string hostPath(std::string_view dosPath) const;
  void writeFile(std::string_view dosPath, std::string_view contents) const;  // makes dirs
  std::string readFile(std::string_view dosPath) const;
  bool exists(std::string_view dosPath) const;
  void makeDir(std::string_view dosPath) const;

  // Copies a program of build/bin (a bare name) or a host executable into the tree as a DOS
  // program ("C:\TB\KVSYMENU.EXE"), as setting up a workstation does.
  void installProgram(const std::string& program, std::string_view dosPath) const;

  // Sets (or with an empty value, unsets) an environment variable for later programs.
  void setEnv(const std::string& name, const std::string& value);

  // The headless console's log of beeps and tones of a workstation, and the beeps in it.
  std::string soundLog(std::string_view wsid = "01") const;
  int beeps(std::string_view wsid = "01") const;

  // Writes a key script and points TB_KEYS at it ("" clears it).
  void setKeys(std::string_view script);

  // Runs a program of build/bin (a bare name such as "KVSYMENU") or a host path, with the
  // current directory at the host directory of cwdDos (default C:\; a host directory when it
  // starts with "/"), and waits for it.
  RunResult run(const std::string& program, const std::vector<std::string>& args = {},
                std::string_view cwdDos = "C:\\", int timeoutSeconds = 60) const;

 private:
  void applyDrives();
  std::string root_;
  std::map<char, std::string> driveOptions_;
  std::map<std::string, std::string> savedEnv_;
  std::vector<std::string> touchedEnv_;
};

// Host path of a program in build/bin.
std::string BinPath(const std::string& name);

// The lines of a text (CR LF or LF line ends; a last line without its end counts too).
std::vector<std::string> TextLines(std::string_view text);

// Reads a whole host file (empty when missing) / writes one.
std::string ReadHostFile(const std::string& path);
void WriteHostFile(const std::string& path, std::string_view contents);

}  // namespace tbtest
