// Shared set-up of the installer tests: a drive tree with release diskette 1 of the build in the
// removable drive A and drive C prepared as the release diskette's batch file leaves it (the
// program directory C:\VUZEVI\KVTB with the system control template, the logging program in
// C:\VUZEVI), the installer run on it with a key script, and the products' release data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbinst {

namespace fs = std::filesystem;

inline std::string ImageDir(const std::string& diskette) {
  return std::string(TB_SAMPLEDATA_DIR) + "/install/" + diskette;
}

// What a complete configuration of the KV product answers on the questions screen: not on a
// network, booting from the hard disk C.
inline constexpr const char* kHardDiskAnswers = "N Enter N Enter C F5";
// On a network, booting from C: no DOS programs are copied.
inline constexpr const char* kNetworkAnswers = "Y Enter N Enter C F5";

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.addDrive('A', "removable");
    InsertDiskette('A', "VOL001");
    PrepareDestination('C', "VUZEVI", "KVTB", "KV");
  }

  // Puts a diskette image of the build into a removable drive (its directory replaced).
  void InsertDiskette(char drive, const std::string& image) {
    fs::remove_all(tree.driveDir(drive));
    fs::copy(ImageDir(image), tree.driveDir(drive), fs::copy_options::recursive);
  }

  // What the release batch file did before it started the installer: the program directory with
  // the system control template (prefix + "YLSCTL") and the logging program in the family
  // directory.
  void PrepareDestination(char drive, const std::string& family, const std::string& subdirectory,
                          const std::string& prefix) {
    std::string d(1, drive);
    tree.makeDir(d + ":\\" + family + "\\" + subdirectory);
    tree.writeFile(d + ":\\" + family + "\\" + subdirectory + "\\" + prefix + "YLSCTL",
                   tree.readFile("A:\\KVYLSCTL"));
    tree.installProgram("DERIRODE", d + ":\\" + family + "\\DERIRODE.EXE");
  }

  // Release data of another product: INSTSPEC.DAT naming family and subdirectory, the network
  // template code + "YLSCNW" with the given fields, and the destination's system control
  // template under the prefix of field 18.
  void ReleaseProduct(const std::string& item2, const std::string& item3,
                      const tbtest::ControlFields& networkFields) {
    tree.writeFile("A:\\INSTSPEC.DAT",
                   "1,\"" + item2 + "\",\"" + item3 + "\",\"\",\"\",\"\",\"\"\r\n");
    std::string record = tree.readFile("A:\\KVYLSCNW");
    for (const auto& [field, value] : networkFields)
      record.replace(static_cast<size_t>(field - 1) * 10, 10,
                     (value + std::string(10, ' ')).substr(0, 10));
    tree.writeFile("A:\\" + item3.substr(0, 2) + "YLSCNW", record);
  }

  // Runs the installer with the command word and the key script ("" = no keys: the run ends
  // with 124 at the first wait for a key, leaving the screen as it was then).
  tbtest::RunResult Run(const std::string& keys, const std::string& word = "ACC") {
    tree.setKeys(keys);
    return tree.run("ZHYLRCFG", {word});
  }

  std::string File(const std::string& dosPath) const { return tree.readFile(dosPath); }
  bool Exists(const std::string& dosPath) const { return tree.exists(dosPath); }
  bool ReadOnly(const std::string& dosPath) const {
    return (fs::status(tree.hostPath(dosPath)).permissions() & fs::perms::owner_write) ==
           fs::perms::none;
  }

  tbtest::DosTree tree;
};

}  // namespace tbinst
