// Shared set-up of the printing and viewer tests: the demo workstation in C:\TB with the shipped
// printer control files, every port pointed at a file of the test's own tree, and the probe
// program run there with a key script, its output, screen, beeps and print targets read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbprint {

inline constexpr const char* kPorts[] = {"LPT1", "LPT2", "PRN", "COM1", "COM2"};

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Workstation({});
    std::filesystem::create_directories(OutDir());
    for (const char* port : kPorts) tree.setEnv(std::string("TB_") + port, Port(port));
  }

  // The demo workstation with some control fields replaced, and the shipped printer files.
  void Workstation(const tbtest::ControlFields& fields, const std::string& wsid = "01") {
    tbtest::InstallWorkstation(tree, fields, wsid);
    for (const char* name : {"EXTRPRNT", "EXTRUNSP"})
      std::filesystem::copy_file(std::string(TB_SAMPLEDATA_DIR) + "/" + name,
                                 tree.hostPath(std::string("C:\\TB\\") + name),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // The printer slots with slot 1 the default: its text ("HP11P1 *10").
  void DefaultSlot(const std::string& slot, tbtest::ControlFields more = {}) {
    more[36] = slot;
    Workstation(more);
  }

  std::string OutDir() const { return tree.root() + "/out"; }
  // The host file a port writes to in these tests.
  std::string Port(const std::string& name) const { return OutDir() + "/" + name + ".OUT"; }
  std::string Printed(const std::string& name) const { return tbtest::ReadHostFile(Port(name)); }

  // Runs the probe in C:\TB with the keys ("" = none: it ends at its first wait for a key with
  // exit code 124, leaving the screen as it was then).
  tbtest::RunResult Probe(const std::string& keys, const std::vector<std::string>& steps) {
    std::filesystem::remove(SoundLog());
    tree.setKeys(keys.empty() ? "" : keys + "\n");
    last_ = tree.run(PRINTPROBE_PATH, steps, "C:\\TB");
    return last_;
  }
  // The last output line of the last run that starts with prefix.
  std::string Result(const std::string& prefix) const {
    std::string found;
    std::istringstream in(last_.out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) found = line;
    return found;
  }

  // The first output line of the last run that starts with prefix.
  std::string First(const std::string& prefix) const {
    std::istringstream in(last_.out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) return line;
    return "";
  }

  std::string SoundLog() const { return tree.soundLog(); }
  int Beeps() const { return tree.beeps(); }
  // The control file's field as the programs left it.
  std::string ControlField(int field, const std::string& wsid = "01") const {
    return tbtest::FieldText(tree.readFile("C:\\TB\\KVYLSC" + wsid), field);
  }

  tbtest::DosTree tree;
  tbtest::RunResult last_;
};

// The lines of a print file split at CR LF (a trailing piece without line end is kept).
inline std::vector<std::string> PrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, at - start));
    start = at + 2;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

}  // namespace tbprint
