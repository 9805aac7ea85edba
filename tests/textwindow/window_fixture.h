// Shared set-up of the text window tests: the demo workstation with the shipped help library, a
// text file for the probe, the probe run with a key script, and its report read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbwin {

// What the probe reported: its fields by name, the keys handed back and the lines.
struct Outcome {
  int exitCode = -1;
  std::string err;
  std::map<std::string, std::string> fields;
  std::vector<std::string> lines;

  int operator[](const std::string& name) const {
    auto found = fields.find(name);
    return found == fields.end() ? -9999 : std::stoi(found->second);
  }
  std::string keys() const {
    auto found = fields.find("keys");
    return found == fields.end() ? "?" : found->second;
  }
  std::string line(int n) const {
    return n >= 1 && n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n) - 1]
                                                         : "<none>";
  }
};

// A text of eight lines and four empty ones, which most tests show in a framed window of five
// rows with its corner at row 3, column 1: text rows 4 to 8, text columns from screen column 2.
inline const std::vector<std::string> kText = {"  Alpha beta gamma",
                                               "",
                                               "abcdefghij",
                                               "0123456789",
                                               "one(two) three",
                                               "   indented word",
                                               "ab c",
                                               "last line",
                                               "",
                                               "",
                                               "",
                                               ""};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tbtest::InstallWorkstation(tree);
    std::filesystem::copy_file(std::string(TB_SAMPLEDATA_DIR) + "/KVFSHL1",
                               tree.hostPath("C:\\TB\\KVFSHL1"),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Runs the probe on the lines with the keys (F10 is added to end it unless `end` is false).
  Outcome Run(const std::vector<std::string>& lines, const std::string& keys,
              const std::vector<std::string>& options = {}, bool end = true) {
    std::string text;
    for (const std::string& line : lines) text += (line.empty() ? "\t" : line) + "\n";
    std::string path = tree.root() + "/text.txt";
    tbtest::WriteHostFile(path, text);
    std::filesystem::remove(SoundLog());
    tree.setKeys(keys + (end ? " F10" : "") + "\n");
    std::vector<std::string> args = {"text=" + path};
    args.insert(args.end(), options.begin(), options.end());
    tbtest::RunResult run = tree.run(WINDOWPROBE_PATH, args, "C:\\TB");
    Outcome o;
    o.exitCode = run.exitCode;
    o.err = run.err;
    std::istringstream out(run.out);
    for (std::string row; std::getline(out, row);) {
      size_t eq = row.find('=');
      if (row.rfind("line ", 0) == 0)
        o.lines.push_back(row.substr(eq + 2, row.size() - eq - 3));
      else if (eq != std::string::npos)
        o.fields[row.substr(0, eq)] = row.substr(eq + 1);
    }
    return o;
  }

  // The beeps of the last run (the headless console logs them).
  std::string SoundLog() const { return tree.soundLog(); }
  int Beeps() const { return tree.beeps(); }

  tbtest::DosTree tree;
};

}  // namespace tbwin
