// Shared set-up of the utility programs' tests: the demo workstation on a temporary drive tree,
// a utility run as a process in the program directory with a key script, the control file and
// the screen read back, the shell run through the start loop, and keyed data files made in
// place through the entity data modules.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "entitydata/KVDBALTO.h"
#include "entitydata/KVDBEMOT.h"
#include "library/ChainCommon.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHSYSCTL.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"
#include "tests/support/dos_tree.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace tbutil {

inline const char kControlFile[] = "C:\\TB\\KVYLSC01";
inline const char kTraceFile[] = "C:\\TB\\DATA\\WKDSPM01.TMP";

inline std::vector<std::string> Lines(const std::string& text) {
  return tbtest::TextLines(text);
}

class UtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Common() = ChainCommon{};
    dos::ResetProcessState();
  }
  void TearDown() override {
    int16_t slot = 0, length = 0;
    std::string data, key;
    BtrieveFar(btr::kOpReset, slot, data, length, key, 0);
    dos::CloseAll();
  }

  // The demo workstation with fields replaced (its control file C:\TB\KVYLSC01).
  void Install(const tbtest::ControlFields& fields = {}) {
    tbtest::InstallWorkstation(tree, fields);
  }
  // Shipped files of the build (help libraries) copied into the program directory.
  void InstallShipped(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      std::filesystem::copy_file(std::string(TB_SAMPLEDATA_DIR) + "/" + name,
                                 tree.hostPath("C:\\TB\\" + name),
                                 std::filesystem::copy_options::overwrite_existing);
  }

  // Runs a program of build/bin in the program directory with the keys (a script that runs out
  // ends the program with exit code 124, leaving its screen as it stood).
  tbtest::RunResult Run(const std::string& program, const std::string& keys,
                        const std::vector<std::string>& args = {}) {
    tree.setKeys(keys + "\n");
    return tree.run(program, args, "C:\\TB");
  }

  // The shell through the start loop with the process trace on.
  tbtest::RunResult RunShell(const std::vector<std::string>& programs, const std::string& keys) {
    tbtest::InstallPrograms(tree, programs);
    tree.setEnv("TESTFLAG", "1504");
    tree.setEnv("TB_PROGDIR", "C:\\TB");
    tree.setKeys(keys + "\n");
    return tree.run(tbtest::BinPath("tallybook"));
  }
  // The processes the shell ran, in order: " 1CP/-1" (entry, then its result).
  std::vector<std::string> ProcessesRun() const {
    std::vector<std::string> runs;
    const std::string marker = ":Last Proc/ZRETCODE";
    for (const std::string& line : Lines(tree.readFile(kTraceFile))) {
      size_t at = line.find(marker);
      if (at != std::string::npos) runs.push_back(line.substr(at + marker.size()));
    }
    return runs;
  }

  std::string ControlFile() const { return tree.readFile(kControlFile); }
  // Field n of the control file as stored (10 characters).
  std::string FileField(int field) const { return tbtest::FieldText(ControlFile(), field); }

  // An entity master C:\TB\DATA\KV<id>.MST whose misc record has the entity type, not in use,
  // with the federal id 123456789.
  void MakeEntity(const std::string& id, const std::string& entityType) {
    ASSERT_EQ(CreateEntityFile("C:\\TB\\DATA\\", id), 0);
    DataFileHandle handle;
    ASSERT_EQ(OpenCloseEntity(btr::kOpOpen, handle, "C:\\TB\\DATA\\KV" + id + ".MST", 0), 0);
    MiscRecord misc = NewEntityRecord(EntityKind::Misc);
    ASSERT_EQ(GetEntityMP(handle, misc), 0);
    SetFieldText(misc, MiscRec::EntityType, entityType);
    SetFieldText(misc, MiscRec::InUseStation, "");
    SetFieldText(misc, MiscRec::InUseOperator, "");
    ASSERT_EQ(PutEntityMP(handle, misc), 0);
    NameRecord name = NewEntityRecord(EntityKind::Name);
    ASSERT_EQ(GetEntityNP(handle, name), 0);
    SetFieldText(name, NameRec::FederalId, "123456789");
    ASSERT_EQ(PutEntityNP(handle, name), 0);
    ASSERT_EQ(OpenCloseEntity(btr::kOpClose, handle, "", 0), 0);
  }

  // An alternate-code set with its header and the given line records.
  void MakeAltSet(const std::string& name, const std::vector<AltCodeRecord>& lines) {
    DataFileHandle handle;
    ASSERT_EQ(SetHandleName(handle, name), 0);
    ASSERT_EQ(CreateAltFile(0, handle, 0), 0);
    ASSERT_EQ(OpenCloseAltFile(btr::kOpOpen, handle, 0), 0);
    for (const AltCodeRecord& line : lines)
      ASSERT_EQ(WriteAltRecord(handle, line, FieldText(line, AltRec::LookupKey)), 0);
    ASSERT_EQ(OpenCloseAltFile(btr::kOpClose, handle, 0), 0);
  }

  // Every record of a keyed file in physical order; empty when it cannot be opened.
  static std::vector<std::string> Records(const std::string& name, std::size_t recordLength) {
    std::vector<std::string> records;
    int16_t slot = 0, length = 0;
    std::string none, key = name + " ";
    if (BtrieveFar(btr::kOpOpen, slot, none, length, key, btr::kModeReadOnly) != 0) return records;
    for (int op = btr::kOpStepFirst;; op = btr::kOpStepNext) {
      std::string data(recordLength, '\0'), scratch(64, ' ');
      length = static_cast<int16_t>(recordLength);
      if (BtrieveFar(op, slot, data, length, scratch, 0) != 0) break;
      records.push_back(data.substr(0, static_cast<std::size_t>(length)));
    }
    std::string closeKey(64, ' ');
    BtrieveFar(btr::kOpClose, slot, none, length, closeKey, 0);
    return records;
  }

  tbtest::DosTree tree;
};

}  // namespace tbutil
