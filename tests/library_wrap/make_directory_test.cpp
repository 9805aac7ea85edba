// MakeDirectory: every missing level made, existing levels passed by the write test without a
// test file left, failures by run-time error, the message boxes and the drive-not-ready question.
#include <filesystem>
#include <string>

#include "library/ZHERRTRC.h"
#include "library/ZHMAKDIR.h"
#include "tests/library_core/core_fixture.h"
#include "tests/support/screen.h"

namespace {

class MakeDir : public tbcore::CoreTest {
 protected:
  int16_t Make(const std::string& path) {
    int16_t show = 0;
    return MakeDirectory(path, show);
  }
  // True when a test file WKMDIR*.TMP is left anywhere on drive C.
  bool TestFileLeft() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.driveDir('C')))
      if (entry.path().filename().string().rfind("WKMDIR", 0) == 0) return true;
    return false;
  }
};

TEST_F(MakeDir, MakesEveryLevelAndPassesExistingOnes) {
  tree.makeDir("C:\\EMPTY");
  tree.writeFile("C:\\FULL\\A.TXT", "a");
  struct Case {
    std::string path;
    int16_t want;
    std::vector<std::string> made;
  } cases[] = {
      {"C:\\A\\B\\", 0, {"C:\\A", "C:\\A\\B"}},
      {"C:\\A\\B\\C\\D", 0, {"C:\\A\\B\\C", "C:\\A\\B\\C\\D"}},  // existing levels pass
      {"C:\\EMPTY", 0, {"C:\\EMPTY"}},                           // the write test passes
      {"C:\\FULL\\", 0, {"C:\\FULL"}},
      {"c:\\low\\case", 0, {"C:\\LOW\\CASE"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.path), c.want) << c.path;
    for (const std::string& dir : c.made) EXPECT_TRUE(dos::DirectoryExists(dir)) << dir;
    EXPECT_FALSE(TestFileLeft()) << c.path;
  }
}

TEST_F(MakeDir, FailuresGiveTheErrorOfTheLevel) {
  tree.writeFile("C:\\PLAIN", "a file where a directory should be");
  tree.addDrive('R', "readonly");
  struct Case {
    std::string path;
    int16_t want;
  } cases[] = {
      {"C:\\PLAIN\\SUB", 76},  // the level exists as a file: the write test fails
      {"R:\\NEW", 70},
      {"E:\\NEW", 68},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.path), c.want) << c.path;
    EXPECT_EQ(Common().trace.lastErrorProc, "ZHMAKDIR") << c.path;
  }
  EXPECT_FALSE(dos::DirectoryExists("C:\\PLAIN\\SUB"));
}

class MakeDirProgram : public tbcore::CoreTest {
 protected:
  tbtest::RunResult Run(const std::string& step, const std::string& keys) {
    tree.setKeys(keys);
    return tree.run(WRAPPROBE_PATH, {step});
  }
};

TEST_F(MakeDirProgram, MessagesOnlyWhenAsked) {
  tree.addDrive('R', "readonly");
  // show 0: no box, the program goes on without a key.
  tbtest::RunResult quiet = Run("mkdir:R:\\NEW|0", "");
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_NE(quiet.out.find("mkdir=70"), std::string::npos);
  // show 1: the box waits for Enter.
  tbtest::RunResult shown = Run("mkdir:R:\\NEW|1", "");
  EXPECT_EQ(shown.exitCode, 124);
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("Disk Write-protected or Insufficient Rights to create directory:"))
      << screen.dump();
  EXPECT_TRUE(screen.contains("R:\\NEW"));
}

TEST_F(MakeDirProgram, DriveNotReadyIsAskedEvenWithoutMessages) {
  tree.addDrive('A', "removable", false);
  tbtest::RunResult asked = Run("mkdir:A:\\NEW|0", "");
  EXPECT_EQ(asked.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("Drive A not ready when making directory.  Retry?"));
  // OK tries again (and asks again), Cancel gives up with 71.
  EXPECT_EQ(Run("mkdir:A:\\NEW|0", "Enter").exitCode, 124);
  tbtest::RunResult given = Run("mkdir:A:\\NEW|0", "Enter Esc");
  EXPECT_EQ(given.exitCode, 0) << given.err;
  EXPECT_NE(given.out.find("mkdir=71"), std::string::npos);
}

}  // namespace
