// A drive tree with the test program installed as C:\TB\PROBE.EXE and the DOS state of a freshly
// started program, and a look at what a directory holds.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "tests/support/dos_tree.h"

// Every host entry of a directory with the length and a hash of its contents (directories as
// "<dir>"): what a test compares to see that nothing there changed.
inline std::map<std::string, std::string> Entries(const std::string& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string contents = tbtest::ReadHostFile(entry.path().string());
    entries[entry.path().filename().string()] =
        entry.is_directory() ? "<dir>"
                             : std::to_string(contents.size()) + " bytes, hash " +
                                   std::to_string(std::hash<std::string>()(contents));
  }
  return entries;
}

class ExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::ResetProcessState();
    tree.installProgram(TB_PROBE, "C:\\TB\\PROBE.EXE");
  }
  void TearDown() override { dos::ResetProcessState(); }
  tbtest::RunResult probe(const std::vector<std::string>& args, std::string_view cwd = "C:\\TB") {
    return tree.run(tree.hostPath("C:\\TB\\PROBE.EXE"), args, cwd);
  }
  tbtest::DosTree tree;
};
