// Shared set-up of the shell procedure tests: the demo workstation with its current entity ACME,
// the shell run through the start loop with the help libraries installed, stand-ins for the
// tax-data export (KVTXEXPT), the calculation of automatic entries (KVAUTOCL) and the entity
// information (KVENTINF), and the entity's tax-data flag set and read back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "entitydata/KVDBEMIN.h"
#include "entitydata/KVDBEMOT.h"
#include "library/ZHSTRING.h"
#include "tests/menu/menu_fixture.h"
#include "tests/menushell_entity/entity_setup.h"
#include "tests/support/screen.h"

namespace tbprocs {

// 124: the run ended because its key script was used up while a program waited for a key.
inline constexpr int kWaitsForAKey = 124;

inline std::string EntityFile(const std::string& id) {
  return "C:\\TB\\DATA\\KV" + id + ".MST";
}

// The tax-data flag of an entity's misc record, set and read back ("" for a blank or NUL flag).
inline void SetTaxDataFlag(const std::string& id, const std::string& flag) {
  tbentityshell::detail::Begin();
  DataFileHandle handle;
  ASSERT_EQ(OpenCloseEntity(btr::kOpOpen, handle, EntityFile(id), 0), 0) << id;
  MiscRecord misc;
  ASSERT_EQ(GetEntityMP(handle, misc), 0);
  SetFieldText(misc, MiscRec::TaxDataFlag, flag);
  ASSERT_EQ(PutEntityMP(handle, misc), 0);
  OpenCloseEntity(btr::kOpClose, handle, "", 0);
  tbentityshell::detail::End();
}

inline std::string TaxDataFlagOf(const std::string& id) {
  tbentityshell::detail::Begin();
  DataFileHandle handle;
  MiscRecord misc;
  std::string flag = "?";
  if (OpenCloseEntity(btr::kOpOpen, handle, EntityFile(id), btr::kModeReadOnly) == 0 &&
      GetEntityMP(handle, misc) == 0) {
    flag = RTrimAll(FieldText(misc, MiscRec::TaxDataFlag));
  }
  if (handle.slot != 0) OpenCloseEntity(btr::kOpClose, handle, "", 0);
  tbentityshell::detail::End();
  return flag;
}

// The in-use mark of an entity: workstation and operator ("     " when free).
inline std::string MarkOf(const std::string& id) {
  tbentityshell::MiscView misc = tbentityshell::ReadMisc(id);
  return misc.station + misc.initials;
}

class ProcsTest : public tbmenu::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    InstallShell({"KVTXEXPT", "KVAUTOCL", "KVENTINF"});
    for (const char* library : {"KVMNHL1", "KVFSHL1"}) {
      std::filesystem::copy_file(std::string(TB_SAMPLEDATA_DIR) + "/" + library,
                                 tree.hostPath(std::string("C:\\TB\\") + library),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    UseControl({});
  }

  // The control file afresh: entity ACME (federal id set, so a return asks for no entity) and
  // the fields given.
  void UseControl(tbtest::ControlFields fields) {
    fields.emplace(SysField::EntityEin, "123456789");
    Control(fields);
  }

  // One run of the start loop with the keys, from an empty trace and child log.
  tbtest::RunResult RunShell(const std::string& keys) {
    tree.writeFile(tbmenu::kTraceFile, "");
    tree.writeFile(tbmenu::kChildLog, "");
    return RunLoop(keys);
  }

  // The programs the menu's processes ran, by name, in order.
  std::vector<std::string> ProgramsRun() const {
    std::vector<std::string> names;
    for (const std::string& line : ChildLog()) names.push_back(line.substr(0, line.find('|')));
    return names;
  }

  std::string ControlField(int field) const {
    return tbtest::Field(tree.readFile("C:\\TB\\KVYLSC01"), field);
  }
  std::string ControlFieldText(int field) const {
    return tbtest::FieldText(tree.readFile("C:\\TB\\KVYLSC01"), field);
  }
};

}  // namespace tbprocs
