// The installer as the release diskette's batch file starts it: the command line and INSTSPEC.DAT,
// a whole configuration from the hard disk and one on a network, the family product without
// questions, the error screen and the cancel path, and what it leaves on the drives.
#include <filesystem>
#include <string>

#include "tests/install/install_fixture.h"

namespace {

namespace fs = std::filesystem;

using tbinst::InstallerTest;
using tbinst::kNetworkAnswers;

using Installer = InstallerTest;

TEST_F(Installer, CommandLineAndTheSpecificationFile) {
  tree.addDrive('B', "removable", false);  // a diskette drive without a diskette
  struct Case {
    const char* word;
    const char* keys;
    int exitCode;
    const char* shown;  // at the message box, when the run ends there
  } cases[] = {
      {"", "", 124, ":\\INSTSPEC.DAT File Not Found"},
      {"", "Enter", 9, nullptr},
      {"BCC", "", 124, "B:\\INSTSPEC.DAT File Not Found"},  // no prompt for the empty drive
      {"BCC", "Enter", 9, nullptr},
      {"AC", "", 0, nullptr},   // no mode: INSTSPEC.DAT is checked, nothing configured
      {"ACX", "", 0, nullptr},  // a mode other than C
  };
  for (const Case& c : cases) {
    auto r = Run(c.keys, c.word);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.word << " " << c.keys << ": " << r.err;
    tbtest::Screen s;
    EXPECT_NE(s.line(1).find(" Vornalis Installation "), std::string::npos) << s.dump();
    if (c.shown) {
      EXPECT_TRUE(s.contains(c.shown)) << s.dump();
      EXPECT_TRUE(s.contains("The Installation Program Must Be Run from the Drive")) << s.dump();
      EXPECT_TRUE(s.contains("Containing the Release Diskette.")) << s.dump();
      EXPECT_TRUE(s.contains("Installation Canceled.")) << s.dump();
    }
    EXPECT_FALSE(Exists("C:\\VUZEVI\\KVTB\\VORNA.BAT")) << c.word;
    EXPECT_FALSE(Exists("C:\\VUZEVI\\DERIRODE.LOG")) << c.word;
  }
}

TEST_F(Installer, ConfiguresAWorkstationThatBootsFromItsHardDisk) {
  tree.writeFile("C:\\COMMAND.COM", "the command interpreter");
  tree.writeFile("C:\\DOS\\MODE.COM", "mode program");
  tree.writeFile("C:\\DOS\\MODE.EXE", "mode program, exe");
  // The control files of an earlier installation, the templates and a file with an extension.
  for (const char* name : {"KVYLSC01", "KVYLSCAB", "KVYLSC", "KVYLSCNW", "KVYLSC01.BAK"})
    tree.writeFile(std::string("C:\\VUZEVI\\KVTB\\") + name, "old");
  std::string templateBefore = File("C:\\VUZEVI\\KVTB\\KVYLSCTL");

  // The boot drive and the DOS path are typed in lower case.
  auto r = Run("N Enter N Enter c F5 Enter \"c:\\\\dos\" F5 Enter");
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // CONFIG.SYS did not exist: it is created with the file handles the product needs, and the
  // restart marker tells the release batch file to restart the computer.
  EXPECT_EQ(File("C:\\CONFIG.SYS"), "FILES=20\r\n");
  EXPECT_EQ(File("C:\\VUZEVI\\REBOOT.VOR"), " \r\n");
  EXPECT_FALSE(Exists("C:\\VUZEVI\\UPDCONFG.SYS"));

  // COMMAND.COM (not onto itself in the root) and MODE.COM alone from the DOS directory.
  for (const char* dir : {"C:\\VUZEVI\\KVTB\\", "C:\\VUZEVI\\"}) {
    EXPECT_EQ(File(std::string(dir) + "COMMAND.COM"), "the command interpreter") << dir;
    EXPECT_EQ(File(std::string(dir) + "MODE.COM"), "mode program") << dir;
    EXPECT_FALSE(Exists(std::string(dir) + "MODE.EXE")) << dir;
  }
  EXPECT_EQ(File("C:\\COMMAND.COM"), "the command interpreter");

  // The batch files from their templates with the destination drive; the start batch file also
  // in the root (read-only) and the family directory.
  std::string vorna = File("C:\\VUZEVI\\KVTB\\VORNA.BAT");
  EXPECT_NE(vorna.find("\r\nC:\r\nCD C:\\VUZEVI\\KVTB\r\n"), std::string::npos) << vorna;
  EXPECT_EQ(vorna.find("&:"), std::string::npos);
  EXPECT_EQ(File("C:\\VORNA.BAT"), vorna);
  EXPECT_TRUE(ReadOnly("C:\\VORNA.BAT"));
  EXPECT_EQ(File("C:\\VUZEVI\\VORNA.BAT"), vorna);
  EXPECT_NE(File("C:\\VUZEVI\\VO.BAT").find("\r\nC:\\VUZEVI\\VORNA.BAT\r\n"), std::string::npos);

  // The destination drive in the system control template; nothing else of it changed.
  std::string after = File("C:\\VUZEVI\\KVTB\\KVYLSCTL");
  ASSERT_EQ(after.size(), 3000u);
  for (int field : {52, 61, 64, 67, 71, 74, 77, 83, 89})
    EXPECT_EQ(tbtest::Field(after, field), "C");
  for (int field : {55, 58, 70}) EXPECT_EQ(tbtest::Field(after, field), "") << field;
  EXPECT_EQ(tbtest::Field(after, 19), "000");
  std::string expected = templateBefore;
  for (int field : {55, 58, 70}) expected.replace((field - 1) * 10, 10, std::string(10, ' '));
  expected.replace(18 * 10, 10, "000       ");
  EXPECT_EQ(after, expected);

  // The per-workstation control files are gone; the templates and the file with an extension stay.
  for (const char* gone : {"KVYLSC01", "KVYLSCAB", "KVYLSC"})
    EXPECT_FALSE(Exists(std::string("C:\\VUZEVI\\KVTB\\") + gone)) << gone;
  for (const char* kept : {"KVYLSCTL", "KVYLSCNW", "KVYLSC01.BAK"})
    EXPECT_TRUE(Exists(std::string("C:\\VUZEVI\\KVTB\\") + kept)) << kept;

  // The logging program ran once; the completion box was answered and the title cleared.
  std::string log = File("C:\\VUZEVI\\DERIRODE.LOG");
  EXPECT_NE(log.find("WSID=01\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("\r\n"), log.size() - 2) << log;
  tbtest::Screen s;
  EXPECT_EQ(s.line(1).find("Installation"), std::string::npos) << s.dump();
}

TEST_F(Installer, TheCompletionBox) {
  tree.writeFile("C:\\CONFIG.SYS", "FILES=30\r\n");
  auto r = Run(kNetworkAnswers);
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(10, 27, 27), "╓─────────────────────────╖") << s.dump();
  EXPECT_EQ(s.text(11, 27, 27), "║ Configuration Completed ║");
  EXPECT_EQ(s.text(12, 27, 27), "║          <OK>           ║");
  EXPECT_EQ(s.text(13, 27, 27), "╙─────────────────────────╜");
}

TEST_F(Installer, ANetworkWorkstationOnAnotherDestinationDrive) {
  tree.addDrive('D');
  PrepareDestination('D', "VUZEVI", "KVTB", "KV");
  tree.writeFile("C:\\CONFIG.SYS", "FILES=30\r\n");  // nothing to change
  tree.writeFile("C:\\COMMAND.COM", "the command interpreter");
  tree.writeFile("D:\\VUZEVI\\REBOOT.VOR", " \r\n");  // from an earlier installation
  auto r = Run(std::string(kNetworkAnswers) + " Enter", "ADC");
  ASSERT_EQ(r.exitCode, 0) << r.err;

  EXPECT_EQ(File("C:\\CONFIG.SYS"), "FILES=30\r\n");
  EXPECT_FALSE(Exists("D:\\VUZEVI\\REBOOT.VOR"));
  for (const char* none : {"D:\\COMMAND.COM", "D:\\VUZEVI\\COMMAND.COM",
                           "D:\\VUZEVI\\KVTB\\COMMAND.COM", "D:\\VUZEVI\\KVTB\\MODE.COM"})
    EXPECT_FALSE(Exists(none)) << none;
  std::string vorna = File("D:\\VUZEVI\\KVTB\\VORNA.BAT");
  EXPECT_NE(vorna.find("\r\nD:\r\nCD D:\\VUZEVI\\KVTB\r\n"), std::string::npos) << vorna;
  EXPECT_TRUE(ReadOnly("D:\\VORNA.BAT"));
  std::string control = File("D:\\VUZEVI\\KVTB\\KVYLSCTL");
  for (int field : {52, 61, 64, 67, 71, 74, 77, 83, 89})
    EXPECT_EQ(tbtest::Field(control, field), "D");
  EXPECT_EQ(tbtest::Field(control, 19), "100");
  EXPECT_EQ(tbtest::Field(control, 50), "VUZEVI");
  EXPECT_TRUE(Exists("D:\\VUZEVI\\DERIRODE.LOG"));
}

TEST_F(Installer, TheFamilyProductAsksNothing) {
  // An empty family directory in INSTSPEC.DAT is VUZEVI, at the second reading too.
  ReleaseProduct("", "ZHSYS", {});
  PrepareDestination('C', "VUZEVI", "ZHSYS", "ZH");
  tree.writeFile("C:\\VUZEVI\\ZHSYS\\ZHYLSC01", "old");
  tree.writeFile("C:\\VUZEVI\\REBOOT.VOR", " \r\n");
  std::string templateBefore = File("C:\\VUZEVI\\ZHSYS\\ZHYLSCTL");
  auto r = Run("Enter");  // the completion box
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(File("C:\\VUZEVI\\ZHSYS\\VORNA.BAT").find("CD C:\\VUZEVI\\KVTB"), std::string::npos);
  EXPECT_TRUE(Exists("C:\\VUZEVI\\VO.BAT"));
  EXPECT_TRUE(Exists("C:\\VORNA.BAT"));
  EXPECT_FALSE(Exists("C:\\VUZEVI\\ZHSYS\\ZHYLSC01"));
  EXPECT_EQ(File("C:\\VUZEVI\\ZHSYS\\ZHYLSCTL"), templateBefore);  // no template update
  EXPECT_FALSE(Exists("C:\\CONFIG.SYS"));                          // no CONFIG.SYS check
  EXPECT_TRUE(Exists("C:\\VUZEVI\\REBOOT.VOR"));                   // no restart marker
  EXPECT_TRUE(Exists("C:\\VUZEVI\\DERIRODE.LOG"));
}

TEST_F(Installer, ErrorScreenOfAMissingTemplate) {
  tree.writeFile("C:\\CONFIG.SYS", "FILES=20\r\n");
  struct Case {
    const char* removed;
    const char* keys;
    const char* line;
  } cases[] = {
      {"A:\\KVYLSCNW", "", "920"},                             // before the questions
      {"C:\\VUZEVI\\KVTB\\KVYLSCTL", kNetworkAnswers, "960"},  // after the batch files
  };
  for (const Case& c : cases) {
    InsertDiskette('A', "VOL001");
    PrepareDestination('C', "VUZEVI", "KVTB", "KV");
    fs::remove(tree.hostPath(c.removed));
    auto r = Run(c.keys);
    EXPECT_EQ(r.exitCode, 9) << c.removed << ": " << r.err;
    tbtest::Screen s;
    EXPECT_NE(s.line(1).find("Vornalis Installation Program - Error"), std::string::npos)
        << s.dump();
    std::string error =
        "Program Error 53 Occurred at Line " + std::string(c.line) + " in Program ZHYLRCFG";
    error.resize(75, ' ');
    EXPECT_EQ(s.text(3, 5, 75), error) << s.dump();
    const char* rows[][2] = {{"Source Drive: ", "A"},
                             {"Destination Drive: ", "C"},
                             {"Vornalis Directory: ", "VUZEVI"},
                             {"Program Subdirectory: ", "KVTB"}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(s.text(8 + i, 24, 22), (rows[i][0] + std::string(22, ' ')).substr(0, 22));
      EXPECT_EQ(s.text(8 + i, 50, 6), (rows[i][1] + std::string(6, ' ')).substr(0, 6));
    }
    EXPECT_EQ(s.text(21, 29, 23), "Configuration Cancelled");
    EXPECT_FALSE(Exists("C:\\VUZEVI\\DERIRODE.LOG"));
  }
}

TEST_F(Installer, ErrorScreenOfAShortSpecificationFile) {
  tree.writeFile("A:\\INSTSPEC.DAT", "1,\"VUZEVI\",\"KVTB\"\r\n");  // three items of seven
  auto r = Run("");
  EXPECT_EQ(r.exitCode, 9) << r.err;
  tbtest::Screen s;
  EXPECT_EQ(s.text(3, 5, 57), "Program Error 62 Occurred at Line 500 in Program ZHYLRCFG")
      << s.dump();
}

TEST_F(Installer, EscCancelsUnderTheFamilyTitle) {
  struct Case {
    const char* code;
    const char* title;
    const char* keys;
  } cases[] = {
      {"KV", " Vornalis Installation ", "Esc"},
      {"GX", " Pelmar Installation ", "Esc"},
      {"CZ", "  Installation ", "Esc"},
      {"KV", " Vornalis Installation ", "N Enter N Enter C F5 Enter Esc"},  // the DOS path
  };
  for (const Case& c : cases) {
    ReleaseProduct("VUZEVI", std::string(c.code) + "TB", {{18, c.code}});
    auto r = Run(c.keys);
    EXPECT_EQ(r.exitCode, 9) << c.code << " " << c.keys << ": " << r.err;
    tbtest::Screen s;
    EXPECT_NE(s.line(1).find(c.title), std::string::npos) << s.dump();
    EXPECT_EQ(s.text(12, 29, 22), "Installation Cancelled") << s.dump();
    EXPECT_FALSE(Exists("C:\\VUZEVI\\DERIRODE.LOG"));
  }
}

}  // namespace
