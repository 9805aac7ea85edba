// The demo tests' set-up: ./run on an empty drive tree, the shell run with a key script, records.
#include "tests/demo/demo_fixture.h"

#include <filesystem>

#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbdemo {

std::string SourceDir() {
  return TB_SOURCE_DIR;
}

// The parent of the directory that holds the built programs: a TB_BIN_DIR of /b/bin gives /b.
std::string BuildDir() {
  return std::filesystem::path(TB_BIN_DIR).parent_path().string();
}

void DemoTest::SetUp() {
  tree.setEnv("TB_BUILD_DIR", BuildDir());
}

tbtest::RunResult DemoTest::Run(const std::vector<std::string>& args) {
  return tree.run(SourceDir() + "/run", args, tree.root(), 300);
}

// TB_KEYS is emptied before the exit code is checked, so that programs run later in the test don't
// inherit the script. A failed ASSERT_EQ leaves this function alone; the calling test goes on.
void DemoTest::Session(const std::string& keyScript) {
  tree.setEnv("TB_KEYS", keyScript);
  tbtest::RunResult run = tree.run(tbtest::BinPath("tallybook"), {}, tree.root(), 120);
  tree.setEnv("TB_KEYS", "");
  ASSERT_EQ(run.exitCode, 0) << run.err << tbtest::Screen().dump();
}

std::string DemoTest::ControlField(int field) const {
  return tbtest::Field(tree.readFile(kControlFile), field);
}

// With no match the failure is recorded but not fatal, and the caller goes on comparing an empty
// account.
tbimport::Account DemoTest::DemoAccount(const std::string& number) {
  for (const std::string& record : Records(kDemoEntity)) {
    tbimport::Account account = tbimport::ReadAccount(record);
    if (record.compare(4, 2, "BA") == 0 && account.number == number) return account;
  }
  ADD_FAILURE() << "no account " << number;
  return {};
}

}  // namespace tbdemo
