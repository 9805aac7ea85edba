// The boot drive's CONFIG.SYS as the installer leaves it: the file handles and, for the tax-return
// family, the command interpreter's environment; the question, the rewrite or creation, the
// notices with UPDCONFG.SYS, and the boxes of a file or drive that cannot be written.
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/install/install_fixture.h"

namespace {

namespace fs = std::filesystem;

class InstallerConfigSys : public tbinst::InstallerTest {
 protected:
  // The tax-return product GX (family flag YK) with its two batch file templates.
  void TaxReturnProduct() {
    ReleaseProduct("VUZEVI", "GXTB", {{18, "GX"}, {51, "\\GXTB"}});
    PrepareDestination('C', "VUZEVI", "GXTB", "GX");
    tree.writeFile("A:\\GX97.BTP", "@ECHO OFF\r\n");
    tree.writeFile("A:\\YK.BTP", "@ECHO OFF\r\n");
  }
};

constexpr const char* kYes = " Enter";
constexpr const char* kNo = " Tab Enter Enter";  // "No", then the notice

TEST_F(InstallerConfigSys, ChangesAskedForAndMade) {
  struct Case {
    bool taxFamily;
    const char* before;  // nullptr: no CONFIG.SYS
    const char* answer;  // "" when nothing is asked
    const char* after;
    bool updateMarker;
    bool restartMarker;
  } cases[] = {
      {false, nullptr, kYes, "FILES=20\r\n", false, true},
      {true, nullptr, kYes, "FILES=20\r\nSHELL=C:\\COMMAND.COM /E:512 /P\r\n", false, true},
      // The largest FILES value counts; nothing to change, nothing written.
      {false, "FILES=30\r\nfiles=15\r\nBUFFERS=20\r\n", "",
       "FILES=30\r\nfiles=15\r\nBUFFERS=20\r\n", false, false},
      // Lines are kept trimmed in their order, a FILES line with leading blanks is not one, a
      // line of one character and empty lines are not written back, FILES= comes at the end.
      {false, "FILES=10\r\n  DEVICE=C:\\DOS\\HIMEM.SYS  \r\nX\r\n\r\n  FILES=5\r\nBREAK=ON\r\n",
       kYes, "DEVICE=C:\\DOS\\HIMEM.SYS\r\nFILES=5\r\nBREAK=ON\r\nFILES=20\r\n", false, true},
      // The environment raised in the SHELL line, which moves to the end.
      {true, "SHELL=C:\\COMMAND.COM C:\\ /E:256 /P\r\nFILES=30\r\n", kYes,
       "FILES=30\r\nSHELL=C:\\COMMAND.COM C:\\ /E:512 /P\r\n", false, true},
      // A SHELL line without /E: stays; a second one is added.
      {true, "SHELL=C:\\DOS6\\COMMAND.COM /P\r\nFILES=40\r\n", kYes,
       "SHELL=C:\\DOS6\\COMMAND.COM /P\r\nFILES=40\r\nSHELL=C:\\COMMAND.COM /E:512 /P\r\n", false,
       true},
      // A large enough environment is written back as it is when FILES forces a rewrite.
      {true, "shell=C:\\COMMAND.COM /e:1024 /P\r\nFILES=10\r\n", kYes,
       "FILES=20\r\nshell=C:\\COMMAND.COM /e:1024 /P\r\n", false, true},
      // Outside the tax and asset families SHELL lines are not looked at.
      {false, "SHELL=C:\\COMMAND.COM /E:256 /P\r\nFILES=10\r\n", kYes,
       "SHELL=C:\\COMMAND.COM /E:256 /P\r\nFILES=20\r\n", false, true},
      // "No": the file stays, the changes are noted, the computer is still to be restarted.
      {false, "FILES=10\r\n", kNo, "FILES=10\r\n", true, true},
  };
  for (const Case& c : cases) {
    fs::remove_all(tree.hostPath("C:\\VUZEVI"));
    PrepareDestination('C', "VUZEVI", "KVTB", "KV");
    InsertDiskette('A', "VOL001");
    if (c.taxFamily) TaxReturnProduct();
    fs::remove(tree.hostPath("C:\\CONFIG.SYS"));
    if (c.before) tree.writeFile("C:\\CONFIG.SYS", c.before);
    tree.writeFile("C:\\VUZEVI\\UPDCONFG.SYS", " \r\n");  // an earlier notice
    auto r = Run(std::string(tbinst::kNetworkAnswers) + c.answer + " Enter");
    std::string label = c.before ? c.before : "(none)";
    ASSERT_EQ(r.exitCode, 0) << label << ": " << r.err;
    EXPECT_EQ(File("C:\\CONFIG.SYS"), c.after) << label;
    EXPECT_FALSE(Exists("C:\\CONFIG.$$$"));
    // Only a created CONFIG.SYS removes the earlier notice; a notice writes it.
    bool marker = c.updateMarker || c.before != nullptr;
    EXPECT_EQ(Exists("C:\\VUZEVI\\UPDCONFG.SYS"), marker) << label;
    EXPECT_EQ(Exists("C:\\VUZEVI\\REBOOT.VOR"), c.restartMarker) << label;
  }
}

TEST_F(InstallerConfigSys, TheQuestionAndTheNoticeNameTheChanges) {
  TaxReturnProduct();
  tree.writeFile("C:\\CONFIG.SYS", "FILES=10\r\nSHELL=C:\\COMMAND.COM /E:1024\r\n");
  auto r = Run(tbinst::kNetworkAnswers);
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_TRUE(s.contains(" The CONFIG.SYS file on drive C requires")) << s.dump();
  EXPECT_TRUE(s.contains(" the following changes to run Pelmar")) << s.dump();
  EXPECT_TRUE(s.contains(" FILES=20")) << s.dump();
  EXPECT_FALSE(s.contains("SHELL=")) << s.dump();  // 1024 is enough
  EXPECT_TRUE(s.contains(" Do you want to update the CONFIG.SYS now? ")) << s.dump();
  EXPECT_TRUE(s.contains("<Yes>")) << s.dump();

  r = Run(std::string(tbinst::kNetworkAnswers) + " Tab Enter");
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen notice;
  EXPECT_TRUE(notice.contains(" the following changes before running Pelmar")) << notice.dump();
  EXPECT_TRUE(notice.contains(" FILES=20")) << notice.dump();
}

TEST_F(InstallerConfigSys, MoreLinesThanTheTableHoldsAreAllKept) {
  std::string before, after;
  for (int i = 1; i <= 45; ++i) before += "REM line " + std::to_string(i) + "\r\n";
  std::string longLine = "DEVICE=C:\\DRIVERS\\X.SYS " + std::string(150, 'p');
  before += longLine + "\r\n";
  after = before + "FILES=20\r\n";
  tree.writeFile("C:\\CONFIG.SYS", before);
  auto r = Run(std::string(tbinst::kNetworkAnswers) + kYes + " Enter");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(File("C:\\CONFIG.SYS"), after);
}

// CONFIG.SYS is put in place in one step: with that step failing, or the installer killed right
// after any change of the name, the old file or the new one is there, whole.
TEST_F(InstallerConfigSys, ConfigSysIsReplacedWhole) {
  const std::string notice = " Enter";  // the notice of a CONFIG.SYS that could not be changed
  struct Case {
    const char* what;
    const char* before;  // nullptr: no CONFIG.SYS
    const char* action;
    std::string keys;
    int exitCode;
    bool updateMarker;
  } cases[] = {
      {"rename refused", "FILES=10\r\n", "fail-rename", kYes + notice + " Enter", 0, true},
      {"killed", "FILES=10\r\n", "kill-after-change", kYes, 128 + SIGKILL, false},
      {"killed creating it", nullptr, "kill-after-change", kYes, 128 + SIGKILL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(tree.hostPath("C:\\CONFIG.SYS"));
    fs::remove(tree.hostPath("C:\\VUZEVI\\UPDCONFG.SYS"));
    if (c.before) tree.writeFile("C:\\CONFIG.SYS", c.before);
    tree.setEnv("LD_PRELOAD", FAULT_SHIM);
    tree.setEnv("TBTEST_FAULT_NAME", "CONFIG.SYS");
    tree.setEnv("TBTEST_FAULT_ACTION", c.action);
    auto r = Run(std::string(tbinst::kNetworkAnswers) + c.keys);
    tree.setEnv("LD_PRELOAD", "");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err << tbtest::Screen().dump();
    std::string after = Exists("C:\\CONFIG.SYS") ? File("C:\\CONFIG.SYS") : "(none)";
    if (c.exitCode == 0) {
      EXPECT_EQ(after, c.before) << "the old file stays";
    } else {
      EXPECT_TRUE(after == "FILES=20\r\n" || (c.before && after == c.before)) << after;
    }
    EXPECT_EQ(Exists("C:\\VUZEVI\\UPDCONFG.SYS"), c.updateMarker);
  }
}

TEST_F(InstallerConfigSys, AFileOrDriveThatCannotBeWritten) {
  tree.addDrive('R', "readonly");
  tree.writeFile("R:\\CONFIG.SYS", "FILES=10\r\n");
  const char* readOnlyDriveAnswers = "Y Enter N Enter R F5";
  const char* notice = " An Error was encountered while modifying";
  struct Case {
    const char* what;
    bool readOnlyFile;  // else the write-protected boot drive R
    const char* keys;
    int exitCode;
    const char* shown;  // when the run ends at a box
    bool updateMarker;
  } cases[] = {
      {"access box", true, "", 124, " The CONFIG.SYS File Cannot be Accessed.", false},
      {"cancel", true, "Tab Enter", 9, nullptr, false},
      {"esc", false, "Esc", 9, nullptr, false},
      // Continue: the question; "Yes" cannot change the file, so the changes are noted.
      {"file notice", true, "Enter Enter", 124, notice, false},
      {"file", true, "Enter Enter Enter Enter", 0, nullptr, true},
      {"drive notice", false, "Enter Enter", 124, notice, false},
      {"drive", false, "Enter Enter Enter Enter", 0, nullptr, true},
  };
  for (const Case& c : cases) {
    fs::remove(tree.hostPath("C:\\VUZEVI\\UPDCONFG.SYS"));
    std::string config = tree.hostPath("C:\\CONFIG.SYS");
    if (fs::exists(config)) fs::permissions(config, fs::perms::owner_write, fs::perm_options::add);
    tree.writeFile("C:\\CONFIG.SYS", "FILES=10\r\n");
    if (c.readOnlyFile) fs::permissions(config, fs::perms::owner_write, fs::perm_options::remove);
    std::string answers = c.readOnlyFile ? tbinst::kNetworkAnswers : readOnlyDriveAnswers;
    auto r = Run(answers + std::string(" ") + c.keys);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err;
    tbtest::Screen s;
    if (c.shown) {
      EXPECT_TRUE(s.contains(c.shown)) << c.what << "\n" << s.dump();
    }
    if (c.exitCode == 9) {
      EXPECT_FALSE(s.contains("Installation Cancelled")) << s.dump();
    }
    EXPECT_EQ(File("C:\\CONFIG.SYS"), "FILES=10\r\n") << c.what;
    EXPECT_EQ(File("R:\\CONFIG.SYS"), "FILES=10\r\n") << c.what;
    EXPECT_EQ(Exists("C:\\VUZEVI\\UPDCONFG.SYS"), c.updateMarker) << c.what;
    if (c.exitCode == 0) {
      EXPECT_TRUE(Exists("C:\\VUZEVI\\REBOOT.VOR")) << c.what;
    }
  }
  fs::permissions(tree.hostPath("C:\\CONFIG.SYS"), fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
