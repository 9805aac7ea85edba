// Shared set-up of the shell's entity tests: two workstations (01 operator DEM, 02 operator BOB)
// with one program directory C:\TB and one entity data directory C:\TB\DATA, the shell run
// through the start loop with a key script, and what the runs leave.
#pragma once

#include <string>

#include "library/SysCtlFields.h"
#include "tests/menushell_entity/entity_setup.h"
#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbentityshell {

class ShellEntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tbtest::InstallWorkstation(tree, {}, "01");
    Control("02", {});
    tbtest::InstallPrograms(tree, {"KVSYMENU", "ZHSYCALL"});
    tree.installProgram("notinstalled", "C:\\TB\\ZHSYMENU.EXE");
    tree.setEnv("TB_PROGDIR", "C:\\TB");
  }

  // The workstation's control file afresh: the demo's, operator BOB on 02, the fields given.
  void Control(const std::string& ws, tbtest::ControlFields fields) {
    if (ws == "02" && !fields.count(SysField::OperatorInitials))
      fields[SysField::OperatorInitials] = "BOB";
    tree.writeFile("C:\\TB\\KVYLSC" + ws, tbtest::ControlRecord(fields));
  }
  std::string ControlField(const std::string& ws, int field) const {
    return tbtest::Field(tree.readFile("C:\\TB\\KVYLSC" + ws), field);
  }

  // Runs the start loop for a workstation with the process trace on.
  tbtest::RunResult Run(const std::string& ws, const std::string& keys, int timeoutSeconds = 60) {
    tree.setEnv("WSID", ws);
    tree.setEnv("TESTFLAG", "1504");
    tree.setKeys(keys + "\n");
    return tree.run(tbtest::BinPath("tallybook"), {}, "C:\\", timeoutSeconds);
  }
  std::string Trace(const std::string& ws) const {
    std::string name = "C:\\TB\\DATA\\WKDSPM" + ws + ".TMP";
    return tree.exists(name) ? tree.readFile(name) : "";
  }
  bool EntityExists(const std::string& id) const {
    return tree.exists("C:\\TB\\DATA\\KV" + id + ".MST");
  }

  tbtest::DosTree tree;
};

// 124: the run ended because its key script was used up while a program waited for a key.
inline constexpr int kWaitsForAKey = 124;

}  // namespace tbentityshell
