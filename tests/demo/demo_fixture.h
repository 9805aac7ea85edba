// Shared set-up of the demo tests: an empty drive tree on which ./run sets up the demo
// workstation (with the build directory given as an absolute path), the shell and the import
// programs run there, and the entity's records read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/importer/import_fixture.h"

namespace tbdemo {

inline constexpr char kDemoEntity[] = "C:\\TB\\DATA\\KVKETTLE.MST";
inline constexpr char kControlFile[] = "C:\\TB\\KVYLSC01";

// The project's root and its build directory (absolute).
std::string SourceDir();
std::string BuildDir();

// The import engine tests' record readers, on a tree that starts empty: nothing is installed
// until a test runs ./run.
class DemoTest : public tbimport::ImportTest {
 protected:
  void SetUp() override;

  // ./run with its arguments, started from outside the project root.
  tbtest::RunResult Run(const std::vector<std::string>& args = {"--setup"});
  // The start loop with a key script file (a host path); the whole run must end normally.
  void Session(const std::string& keyScript);

  // A field of the workstation's control file, right-trimmed.
  std::string ControlField(int field) const;
  // The demo entity's account of that number; fails the test when there is none.
  tbimport::Account DemoAccount(const std::string& number);
};

}  // namespace tbdemo
