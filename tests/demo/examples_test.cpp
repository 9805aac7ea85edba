// The examples of README.md and docs/ run as they are printed. A fenced block after the comment
// "<!-- example -->" is a shell example: the blocks of one file run in order in one shell, in a
// copy of the project root made of links (with the real build directory as build/ and a docs/
// whose images/ is the tree's own), with HOME, TMPDIR and the drives in a temporary tree.
// "<!-- example: btutil-description -->" marks a description that btutil must take, and
// "<!-- example: file PATH -->" a text that must equal the file at PATH.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>

#include "tests/demo/demo_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Example {
  std::string kind;      // "sh", "btutil-description" or "file"
  std::string argument;  // the file of a "file" example
  std::string text;      // the block, with its line ends
  int line = 0;          // of the marker
};

// The marked examples of a Markdown text; a marker without a fenced block right after it is
// reported as a failure.
std::vector<Example> ExamplesOf(const std::string& markdown, const std::string& name) {
  std::vector<Example> examples;
  std::istringstream in(markdown);
  std::string line;
  const std::string marker = "<!-- example";
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.rfind(marker, 0) != 0) continue;
    Example example;
    example.line = number;
    std::string words = line.substr(marker.size(), line.find("-->") - marker.size());
    std::istringstream kind(words.empty() || words[0] != ':' ? "sh" : words.substr(1));
    kind >> example.kind >> example.argument;
    std::string fence;
    if (!std::getline(in, fence) || fence.rfind("```", 0) != 0) {
      ADD_FAILURE() << name << ":" << number << ": no fenced block after the marker";
      continue;
    }
    ++number;
    while (std::getline(in, line) && line.rfind("```", 0) != 0) {
      ++number;
      example.text += line + "\n";
    }
    ++number;
    examples.push_back(example);
  }
  return examples;
}

std::vector<std::string> MarkdownFiles() {
  std::vector<std::string> files = {"README.md"};
  for (const auto& entry : fs::directory_iterator(tbdemo::SourceDir() + "/docs"))
    if (entry.path().extension() == ".md")
      files.push_back("docs/" + entry.path().filename().string());
  return files;
}

// The files with shell examples, the environment their commands expect beyond the tree's (paths
// in the project root), and what the run must have printed.
struct ExampleFile {
  std::string name;
  std::map<std::string, std::string> environment;
  std::vector<std::string> output;  // texts the commands print
};

const std::vector<ExampleFile> kExampleFiles = {
    {"README.md", {}, {"Workstation 99 is set up.", "Entity: C:KETTLE 47-2839156"}},
    {"docs/running.md", {}, {"tools:             "}},
    {"docs/record-manager.md", {}, {"key 5 17 string duplicates modifiable\n# records 8"}},
    {"docs/programs.md", {}, {"h   e   l   l   o  \\r  \\n"}},
    {"docs/import-engine.md",
     {},
     {"Line #22:  1200 ", "* * Account 1200 also on line 4: its values replace that line's"}},
    {"docs/installation.md", {{"TB_KEYS", "/docs/install.keys"}}, {"FILES=20", "REBOOT.VOR"}},
};

void PrintTo(const ExampleFile& file, std::ostream* out) {
  *out << file.name;
}

class ExamplesTest : public tbdemo::DemoTest, public ::testing::WithParamInterface<ExampleFile> {
 protected:
  void SetUp() override {
    tree.setEnv("TB_BUILD_DIR", "");
    project_ = tree.root() + "/project";
    fs::create_directories(project_ + "/docs/images");
    for (const auto& entry : fs::directory_iterator(tbdemo::SourceDir())) {
      std::string leaf = entry.path().filename().string();
      if (leaf != "build" && leaf != "docs" && leaf != ".git")
        fs::create_symlink(entry.path(), project_ + "/" + leaf);
    }
    fs::create_directory_symlink(tbdemo::BuildDir(), project_ + "/build");
    for (const auto& entry : fs::directory_iterator(tbdemo::SourceDir() + "/docs"))
      if (entry.path().filename() != "images")
        fs::create_symlink(entry.path(), project_ + "/docs/" + entry.path().filename().string());
    fs::create_directories(tree.root() + "/home");
    fs::create_directories(tree.root() + "/tmp");
    tree.setEnv("HOME", tree.root() + "/home");
    tree.setEnv("TMPDIR", tree.root() + "/tmp");
  }

  std::string project_;
};

TEST_F(ExamplesTest, EveryMarkedExampleIsOfAKnownKindAndEveryShellExampleIsRun) {
  for (const std::string& name : MarkdownFiles()) {
    for (const Example& e :
         ExamplesOf(tbtest::ReadHostFile(tbdemo::SourceDir() + "/" + name), name)) {
      EXPECT_TRUE(e.kind == "sh" || e.kind == "btutil-description" || e.kind == "file")
          << name << ":" << e.line << ": " << e.kind;
      bool listed = false;
      for (const ExampleFile& file : kExampleFiles) listed = listed || file.name == name;
      EXPECT_TRUE(e.kind != "sh" || listed) << name << " has shell examples: list it here";
    }
  }
}

TEST_F(ExamplesTest, KeyScriptsAndDescriptionsAreTheFilesAndLayoutsTheyShow) {
  int checked = 0;
  for (const std::string& name : MarkdownFiles()) {
    for (const Example& e :
         ExamplesOf(tbtest::ReadHostFile(tbdemo::SourceDir() + "/" + name), name)) {
      SCOPED_TRACE(name + ":" + std::to_string(e.line));
      if (e.kind == "file") {
        ++checked;
        EXPECT_EQ(e.text, tbtest::ReadHostFile(tbdemo::SourceDir() + "/" + e.argument));
      } else if (e.kind == "btutil-description") {
        ++checked;
        std::string description = tree.root() + "/example.desc", file = tree.root() + "/x.btv";
        tbtest::WriteHostFile(description, e.text);
        tbtest::RunResult create = tree.run("btutil", {"create", file, description}, tree.root());
        EXPECT_EQ(create.exitCode, 0) << create.err;
        tbtest::RunResult stat = tree.run("btutil", {"stat", file}, tree.root());
        EXPECT_EQ(stat.exitCode, 0) << stat.err;
        EXPECT_NE(stat.out.find("key 5 17 string duplicates modifiable"), std::string::npos)
            << stat.out;
      }
    }
  }
  EXPECT_GT(checked, 0) << "the README shows its key script";
}

TEST_P(ExamplesTest, ShellExamplesRunAsPrinted) {
  const ExampleFile& file = GetParam();
  std::string script;
  for (const Example& e :
       ExamplesOf(tbtest::ReadHostFile(tbdemo::SourceDir() + "/" + file.name), file.name))
    if (e.kind == "sh") script += "# " + file.name + ":" + std::to_string(e.line) + "\n" + e.text;
  ASSERT_FALSE(script.empty()) << file.name << " shows no shell example";
  for (const auto& [name, path] : file.environment) tree.setEnv(name, project_ + path);
  tbtest::RunResult run = tree.run("/bin/bash", {"-euo", "pipefail", "-c", script}, project_, 600);
  ASSERT_EQ(run.exitCode, 0) << script << "\n" << run.out << run.err;
  for (const std::string& text : file.output)
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;

  if (file.name == "README.md") {
    std::string picture = tbtest::ReadHostFile(project_ + "/docs/images/main-screen.svg");
    EXPECT_NE(picture.find(">Accounts<"), std::string::npos) << picture.substr(0, 400);
  }
  if (file.name == "docs/installation.md") {
    const std::string c = tree.root() + "/home/tally/c";
    auto writable = [](const std::string& path) {
      return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
    };
    EXPECT_FALSE(writable(c + "/VORNA.BAT")) << "read-only in the root";
    EXPECT_TRUE(writable(c + "/VUZEVI/VORNA.BAT"));
    EXPECT_TRUE(fs::exists(c + "/VUZEVI/KVTB/MODE.COM"));
  }
}

INSTANTIATE_TEST_SUITE_P(Docs, ExamplesTest, ::testing::ValuesIn(kExampleFiles),
                         [](const ::testing::TestParamInfo<ExampleFile>& info) {
                           std::string name;
                           for (char c : info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
