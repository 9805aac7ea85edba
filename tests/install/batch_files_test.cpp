// Batch files made from their templates as the installer leaves them: the drive letters, the
// version rule for existing batch files, the message of a failed copy, a full disk, the batch
// files of each product and the system control template of each family.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/install_fixture.h"

namespace {

namespace fs = std::filesystem;

class InstallerBatchFiles : public tbinst::InstallerTest {
 protected:
  // The family product ZH: no questions, only its batch files (VORNA and VO) and the clean-up.
  void SetUp() override {
    InstallerTest::SetUp();
    ReleaseProduct("VUZEVI", "ZHSYS", {});
    PrepareDestination('C', "VUZEVI", "ZHSYS", "ZH");
  }
  static constexpr const char* kBatch = "C:\\VUZEVI\\ZHSYS\\VORNA.BAT";
};

TEST_F(InstallerBatchFiles, TemplatesExistingFilesAndFailedCopies) {
  const std::string missing =
      "Error  53 1 Installing Drive Letters in C:\\VUZEVI\\ZHSYS\\VORNA.BAT";
  struct Case {
    const char* what;
    const char* batchTemplate;  // nullptr: not on the diskette
    const char* existing;       // nullptr: no batch file yet
    std::string message;        // the message box, when one is shown
    const char* after;          // nullptr: no batch file
    bool rootCopy;
  } cases[] = {
      {"letters", "&:&:X&&:Y\r\nREM &\r\n:&\r\n", nullptr, "", "C:C:X&C:Y\r\nREM &\r\n:&\r\n",
       true},
      {"no letters", "@ECHO OFF\r\nREM none\r\n", nullptr, "", "@ECHO OFF\r\nREM none\r\n", true},
      {"newer version replaced", "REM VERSION 1.00\r\n&:\r\n", "REM VERSION 9.99\r\nold\r\n", "",
       "REM VERSION 1.00\r\nC:\r\n", true},
      {"older version replaced", "REM VERSION 2.00\r\n&:\r\n", "REM VERSION 1.50\r\nold\r\n", "",
       "REM VERSION 2.00\r\nC:\r\n", true},
      {"template missing, batch file kept", nullptr, "old\r\n", "", "old\r\n", false},
      {"nothing to copy", nullptr, nullptr, missing, nullptr, false},
  };
  for (const Case& c : cases) {
    InsertDiskette('A', "VOL001");
    ReleaseProduct("VUZEVI", "ZHSYS", {});
    if (c.batchTemplate)
      tree.writeFile("A:\\VORNA.BTP", c.batchTemplate);
    else
      fs::remove(tree.hostPath("A:\\VORNA.BTP"));
    fs::remove(tree.hostPath(kBatch));
    if (c.existing) tree.writeFile(kBatch, c.existing);
    if (Exists("C:\\VORNA.BAT"))
      fs::permissions(tree.hostPath("C:\\VORNA.BAT"), fs::perms::owner_all);
    tree.writeFile("C:\\VORNA.BAT", "an older read-only copy");
    fs::permissions(tree.hostPath("C:\\VORNA.BAT"), fs::perms::owner_read);
    fs::remove(tree.hostPath("C:\\VUZEVI\\VO.BAT"));

    if (!c.message.empty()) {
      auto shown = Run("");
      ASSERT_EQ(shown.exitCode, 124) << c.what << ": " << shown.err;
      tbtest::Screen s;
      EXPECT_TRUE(s.contains(c.message)) << c.what << "\n" << s.dump();
    }
    auto r = Run(c.message.empty() ? "Enter" : "Enter Enter");
    ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.err;
    if (c.after)
      EXPECT_EQ(File(kBatch), c.after) << c.what;
    else
      EXPECT_FALSE(Exists(kBatch)) << c.what;
    EXPECT_EQ(File("C:\\VORNA.BAT"), c.rootCopy ? c.after : "an older read-only copy") << c.what;
    EXPECT_TRUE(ReadOnly("C:\\VORNA.BAT")) << c.what;
    if (c.rootCopy) {
      EXPECT_EQ(File("C:\\VUZEVI\\VORNA.BAT"), c.after) << c.what;
    }
    // The second batch file is installed whatever became of the first.
    EXPECT_NE(File("C:\\VUZEVI\\VO.BAT").find("C:\\VUZEVI\\VORNA.BAT"), std::string::npos)
        << c.what;
  }
}

TEST_F(InstallerBatchFiles, AFullDiskLeavesNoPartialBatchFile) {
  tree.writeFile("A:\\VORNA.BTP", std::string(200000, 'x') + "&:\r\n");
  ASSERT_EQ(Run("", "AC").exitCode, 0);  // the workstation's screen exists before the disk fills
  // The destination fills after 64 KiB written to a file.
  auto limited = [&](const std::string& keys) {
    tree.setKeys(keys);
    return tree.run("/bin/bash", {"-c", "trap '' XFSZ; ulimit -f 64; exec " +
                                            tbtest::BinPath("ZHYLRCFG") + " ACC"});
  };
  auto r = limited("");
  ASSERT_EQ(r.exitCode, 124) << r.err;
  tbtest::Screen s;
  EXPECT_TRUE(s.contains("Error  61 2 Installing Drive Letters in C:\\VUZEVI\\ZHSYS\\VORNA.BAT"))
      << s.dump();
  EXPECT_FALSE(Exists(kBatch));

  r = limited("Enter Enter");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Exists(kBatch));
  EXPECT_FALSE(Exists("C:\\VORNA.BAT"));
  EXPECT_TRUE(Exists("C:\\VUZEVI\\VO.BAT"));
}

TEST_F(InstallerBatchFiles, EachProductGetsItsBatchFilesAndTemplateFields) {
  struct Case {
    const char* code;
    const char* subdirectoryField;  // field 51 of the network template
    const char* subdirectory;       // the program subdirectory it gives
    std::vector<std::string> templates;
    std::vector<std::string> present, absent;
    const char* priorYearDrive;  // field 58 of the system control template
  } cases[] = {
      {"GX",
       "\\GXTB",
       "GXTB",
       {"GX97", "YK"},
       {"C:\\VUZEVI\\GXTB\\GX97.BAT", "C:\\VUZEVI\\GXTB\\YK.BAT", "C:\\GX97.BAT",
        "C:\\VUZEVI\\GX97.BAT"},
       {"C:\\YK.BAT", "C:\\VUZEVI\\YK.BAT"},
       "C"},
      {"JV",
       "\\JVTB",
       "JVTB",
       {"JV97"},
       {"C:\\VUZEVI\\JVTB\\JV97.BAT"},
       {"C:\\JV97.BAT", "C:\\VUZEVI\\JV97.BAT"},
       "C"},
      {"QJ",
       "\\QJTB",
       "QJTB",
       {"QJ97"},
       {"C:\\VUZEVI\\QJTB\\QJ97.BAT"},
       {"C:\\QJ97.BAT", "C:\\VUZEVI\\QJ97.BAT"},
       "C"},
      {"JY",
       "\\JYTB",
       "JYTB",
       {"JY97"},
       {"C:\\VUZEVI\\JYTB\\JY97.BAT", "C:\\JY97.BAT", "C:\\VUZEVI\\JY97.BAT"},
       {},
       "C"},
      // The fixed-asset product keeps the directories of INSTSPEC.DAT.
      {"CZ", "\\OTHER", "CZTB", {}, {"C:\\VUZEVI\\CZTB\\VORNA.BAT", "C:\\VORNA.BAT"}, {}, "C"},
      // For VD the program subdirectory starts at character 1; other products get none.
      {"VD", "VDPROG", "VDPROG", {}, {}, {"C:\\VUZEVI\\VDPROG\\VORNA.BAT", "C:\\VORNA.BAT"}, ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(tree.hostPath("C:\\VUZEVI"));
    fs::remove(tree.hostPath("C:\\VORNA.BAT"));
    InsertDiskette('A', "VOL001");
    std::string code = c.code;
    ReleaseProduct("VUZEVI", code + "TB", {{18, code}, {51, c.subdirectoryField}});
    PrepareDestination('C', "VUZEVI", c.subdirectory, code);
    for (const std::string& name : c.templates) tree.writeFile("A:\\" + name + ".BTP", "&:\r\n");
    tree.writeFile("C:\\CONFIG.SYS", "FILES=20\r\nSHELL=C:\\COMMAND.COM /E:512 /P\r\n");
    auto r = Run(std::string(tbinst::kNetworkAnswers) + " Enter");
    ASSERT_EQ(r.exitCode, 0) << code << ": " << r.err;
    for (const std::string& f : c.present) EXPECT_TRUE(Exists(f)) << code << " " << f;
    for (const std::string& f : c.absent) EXPECT_FALSE(Exists(f)) << code << " " << f;
    std::string control =
        File("C:\\VUZEVI\\" + std::string(c.subdirectory) + "\\" + code + "YLSCTL");
    EXPECT_EQ(tbtest::Field(control, 52), "C") << code;
    EXPECT_EQ(tbtest::Field(control, 58), c.priorYearDrive) << code;
  }
}

}  // namespace
