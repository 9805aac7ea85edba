// Shared set-up of the utility program tests: the demo workstation on a drive tree, the program run
// there as a process with a key script, and the test process itself working on the same files
// through the suite's own library (as another workstation would), to prepare entities, lists and
// tables and to read back what the program left.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entitydata/KVDBEMIN.h"
#include "entitydata/KVDBEMOT.h"
#include "library/ChainCommon.h"
#include "library/SysCtlFields.h"
#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHSYSCTL.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"
#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbutil {

inline constexpr const char* kControlFile = "C:\\TB\\KVYLSC01";
inline constexpr const char* kDataDir = "C:\\TB\\DATA\\";

// Every record of a record-manager file in physical order, read by this process; empty when it
// cannot be opened.
inline std::vector<std::string> ReadRecords(const std::string& name,
                                            int mode = btr::kModeReadOnly) {
  std::vector<std::string> records;
  int16_t slot = 0, length = 0;
  std::string none, key = name + " ";
  if (BtrieveFar(btr::kOpOpen, slot, none, length, key, mode) != 0) return records;
  for (int op = btr::kOpStepFirst;; op = btr::kOpStepNext) {
    std::string data(4096, '\0');
    length = static_cast<int16_t>(data.size());
    std::string scratch(64, ' ');
    if (BtrieveFar(op, slot, data, length, scratch, 0) != 0) break;
    records.push_back(data.substr(0, static_cast<std::size_t>(length)));
  }
  std::string closeKey(64, ' ');
  BtrieveFar(btr::kOpClose, slot, none, length, closeKey, 0);
  return records;
}

class UtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { Install({}); }
  void TearDown() override {
    ResetRecordManager();
    dos::CloseAll();
  }

  // The demo workstation with fields replaced; the test process works in C:\TB on it.
  void Install(const tbtest::ControlFields& fields) {
    tbtest::InstallWorkstation(tree, fields);
    Common() = ChainCommon{};
    dos::ResetProcessState();
    dos::ChangeDirectory("C:\\TB");
    ForgetSysCtl();
  }
  // The shipped help library of the programs' forms, into the program directory.
  void InstallHelp() {
    std::filesystem::copy_file(std::string(TB_SAMPLEDATA_DIR) + "/KVFSHL1",
                               tree.hostPath("C:\\TB\\KVFSHL1"),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Runs a program of build/bin in C:\TB with the keys (every file of this process closed first).
  tbtest::RunResult Run(const std::string& program, const std::string& keys, int timeout = 60) {
    ResetRecordManager();
    tree.setKeys(keys + "\n");
    return tree.run(program, {}, "C:\\TB", timeout);
  }

  std::string FileField(int field) const {
    return tbtest::Field(tree.readFile(kControlFile), field);
  }

  static void ResetRecordManager() {
    int16_t slot = 0, length = 0;
    std::string data, key(64, ' ');
    BtrieveFar(btr::kOpReset, slot, data, length, key, 0);
  }

  // Every record of a record-manager file in physical order; empty when it cannot be opened.
  static std::vector<std::string> Records(const std::string& name, int mode = btr::kModeReadOnly) {
    return ReadRecords(name, mode);
  }

  // Inserts records into a record-manager file (each record as it stands, its id included).
  static void Insert(const std::string& name, const std::vector<std::string>& records) {
    int16_t slot = 0, length = 0;
    std::string none, key = name + " ";
    ASSERT_EQ(BtrieveFar(btr::kOpOpen, slot, none, length, key, btr::kModeNormal), 0) << name;
    for (std::string record : records) {
      length = static_cast<int16_t>(record.size());
      std::string scratch(64, ' ');
      ASSERT_EQ(BtrieveFar(btr::kOpInsert, slot, record, length, scratch, 0), 0) << name;
    }
    std::string closeKey(64, ' ');
    BtrieveFar(btr::kOpClose, slot, none, length, closeKey, 0);
  }

  // Creates the entity's master file (header, misc and name records) with an entity type.
  void MakeEntity(const std::string& id, const std::string& type = "") {
    ASSERT_EQ(CreateEntityFile(EntityDataDir(), id), 0);
    if (type.empty()) return;
    DataFileHandle entity;
    ASSERT_EQ(OpenCloseEntity(0, entity, EntityFileName(id), 0), 0);
    MiscRecord misc = NewEntityRecord(EntityKind::Misc);
    ASSERT_EQ(GetEntityMP(entity, misc), 0);
    SetFieldText(misc, MiscRec::EntityType, type);
    ASSERT_EQ(PutEntityMP(entity, misc), 0);
    OpenCloseEntity(1, entity, "", 0);
  }

  tbtest::DosTree tree;
};

// The lines of a text file (CR LF or LF).
inline std::vector<std::string> Lines(const std::string& text) {
  return tbtest::TextLines(text);
}

// The text of the workstation's screen as one string of rows, for messages and searches.
inline std::string ScreenText() {
  tbtest::Screen screen;
  return screen.dump();
}

}  // namespace tbutil
