// The system control record: how values are stored, when the file is written, which control
// file is found, life without one, and the failure screen of an unreadable file.
#include <vector>

#include "library/ZHSYSCTL.h"
#include "platform/console/console.h"
#include "tests/library_sysctl/sysctl_fixture.h"
#include "tests/support/screen.h"

namespace {

struct StoreCase {
  const char* what;
  std::string value;
  std::string mode;
  std::string expectedGet;
  std::string expectedInFile;  // field 8 of the file afterwards
};

TEST_F(SysCtlTest, StoresValuesAndWritesTheFileOnlyInModeW) {
  const std::string untouched(10, ' ');  // field 8 of the template is blank
  const std::vector<StoreCase> cases = {
      {"13 letters keep their first 10", "ABCDEFGHIJKLM", "W", "ABCDEFGHIJ", "ABCDEFGHIJ"},
      {"an empty value stores blanks", "", "W", "", "          "},
      {"leading blanks survive", "  AB", "W", "  AB", "  AB      "},
      {"\"w\" writes like \"W\"", "lower", "w", "lower", "lower     "},
      {"an empty mode changes memory only", "MEMONLY", "", "MEMONLY", untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install();
    Common() = ChainCommon{};
    SetSysCtl(SysField::EntityId, c.value, c.mode);
    EXPECT_EQ(GetSysCtl(SysField::EntityId), c.expectedGet);
    std::string file = ControlFile();
    EXPECT_EQ(file.size(), 3000u);
    EXPECT_EQ(tbtest::FieldText(file, SysField::EntityId), c.expectedInFile);
    EXPECT_EQ(file.substr(0, 70), tbtest::ControlFileTemplate().substr(0, 70));
    EXPECT_NE(Common().sysCtl.loadedFlag, 0);
    EXPECT_EQ(Common().sysCtl.fileName, "KVYLSC01");
  }
}

struct SearchCase {
  const char* what;
  std::vector<std::string> files;  // in the program directory, each with its name in field 18
  std::string wsid;
  std::string expectedFile;
};

TEST_F(SysCtlTest, TakesTheFirstMatchingFileInDirectoryOrder) {
  const std::vector<SearchCase> cases = {
      {"one file", {"KVYLSC01"}, "01", "KVYLSC01"},
      {"two products on one workstation", {"KVYLSC01", "AAYLSC01"}, "01", "AAYLSC01"},
      {"another workstation's file is not taken", {"KVYLSC02", "KVYLSC01"}, "01", "KVYLSC01"},
      {"an empty WSID finds the name without extension", {"KVYLSC01", "KVYLSC"}, "", "KVYLSC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : c.files) {
      tree_.writeFile("C:\\TB\\" + name, tbtest::ControlRecord({{SysField::ProductCode, name}}));
    }
    tree_.setEnv("WSID", c.wsid.empty() ? "" : c.wsid);
    Common() = ChainCommon{};
    EXPECT_EQ(GetSysCtl(SysField::ProductCode), c.expectedFile.substr(0, 10));
    SetSysCtl(SysField::EntityId, "WRITTEN", "W");
    for (const auto& name : c.files) {
      std::string file = tree_.readFile("C:\\TB\\" + name);
      EXPECT_EQ(tbtest::Field(file, SysField::EntityId), name == c.expectedFile ? "WRITTEN" : "")
          << name;
    }
    for (const auto& name : c.files) dos::DeleteFile("C:\\TB\\" + name);
  }
}

TEST_F(SysCtlTest, WithoutAControlFileFieldsAreNulsAndWritesAreDropped) {
  EXPECT_EQ(GetSysCtl(SysField::EntityId), std::string(10, '\0'));
  SetSysCtl(SysField::EntityId, "LOST", "");
  EXPECT_EQ(GetSysCtl(SysField::EntityId), std::string(10, '\0'));
  SetSysCtl(SysField::EntityId, "LOST", "W");
  EXPECT_EQ(GetSysCtl(SysField::EntityId), std::string(10, '\0'));
  EXPECT_EQ(Common().sysCtl.loadedFlag, 0);
  std::vector<dos::DirEntry> found;
  EXPECT_EQ(dos::FindFiles("C:\\TB\\*.*", 0, found), dos::kFileNotFound);
  // A control file that turns up later is found at the next access.
  Install({{SysField::EntityId, "LATER"}});
  EXPECT_EQ(GetSysCtl(SysField::EntityId), "LATER");
}

// The failure screen: a control file that cannot be opened (another program holds it with
// deny-all) ends the program after the screen and a key; without a key it keeps waiting.
TEST_F(SysCtlTest, AnUnreadableControlFileShowsTheFailureScreenAndWaitsForAKey) {
  Install();
  tree_.setEnv("TB_STDOUT", "");
  ASSERT_EQ(dos::Open(200, "C:\\TB\\KVYLSC01", dos::kModeBinary, dos::Access::kReadWrite,
                      dos::Share::kDenyAll),
            0);
  struct KeyCase {
    std::string keys;
    int exitCode;
  };
  for (const KeyCase& c : {KeyCase{"", 124}, KeyCase{"Enter", 1}}) {
    SCOPED_TRACE("keys: " + c.keys);
    tree_.setKeys(c.keys.empty() ? "\n" : c.keys + "\n");
    tbtest::RunResult run = tree_.run("KVSYMENU", {}, "C:\\TB");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    tbtest::Screen screen("01");
    ASSERT_TRUE(screen.ok());
    EXPECT_EQ(screen.line(1).substr(0, 37), "PROGRAM EXCEPTION OCCURED IN ZHSYSCIO")
        << screen.dump();
    std::string numbers = "ERROR PROCESSING SYSTEM CONTROL KVYLSC01/ 1 " + std::string(12, ' ') +
                          " 75 " + std::string(10, ' ') + " 30";
    EXPECT_EQ(screen.line(2).substr(0, numbers.size()), numbers) << screen.dump();
    EXPECT_EQ(screen.line(3).substr(0, 21), "Press any Key to Exit") << screen.dump();
  }
  std::string sounds = tbtest::ReadHostFile(con::SoundLogPath("01"));
  EXPECT_EQ(sounds, "beep\nbeep\nbeep\nbeep\n");  // two beeps a run
  dos::Close(200);
  EXPECT_EQ(ControlFile(), tbtest::ControlFileTemplate());
}

}  // namespace
