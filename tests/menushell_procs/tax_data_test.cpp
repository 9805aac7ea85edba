// The processes the shell lets run only when they apply: the tax-data export (111) and the
// calculation of automatic entries (208) on the way back and around a change of entity, asked by
// the tax-data questions, and the entity information (201) for a new entity; and the entity's
// in-use mark around a creation or selection that the user leaves.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/menushell_procs/procs_fixture.h"

namespace {

using tbprocs::kWaitsForAKey;
using tbprocs::MarkOf;
using tbprocs::ProcsTest;
using tbprocs::SetTaxDataFlag;
using tbprocs::TaxDataFlagOf;

using Names = std::vector<std::string>;

const char kExportQuestion[] = "Tax Data has changed. Export tax data for ACME ?";
const char kCalculateQuestion[] = "Tax Data has changed.  Calculate automatic entries for ACME ?";

// Esc leaves the menu; the stack goes back over 208 and 111 to the exit question, where the last
// Enter answers "OK". In between, Enter answers a question "Y" and Tab Enter "N".
TEST_F(ProcsTest, OnTheWayBackTheTaxDataFlagDecidesExportAndCalculation) {
  struct Case {
    std::string flag;
    std::string installed;  // control field 6
    std::string keys;
    Names programs;
    std::string flagAfter;
  } cases[] = {
      {"", "KV", "Esc Enter", {}, ""},
      // After an import: export "Y" marks the tax data, the calculation runs on "Y", and the
      // export follows because the flag is now "Y".
      {"Z", "KV", "Esc Enter Enter Enter", {"KVAUTOCL", "KVTXEXPT"}, "Y"},
      {"Z", "KV", "Esc Enter Tab Enter Enter", {"KVTXEXPT"}, "Y"},
      {"Z", "KV", "Esc Tab Enter Enter", {}, "Z"},
      {"X", "KV", "Esc Enter Enter", {"KVTXEXPT"}, "X"},
      {"X", "KV", "Esc Tab Enter Enter", {}, "X"},
      {"Y", "KV", "Esc Enter", {"KVTXEXPT"}, "Y"},
      {"Q", "KV", "Esc Enter", {"KVTXEXPT"}, "Q"},
      {"Z", "XQ", "Esc Enter", {}, "Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flag '" + c.flag + "' product " + c.installed + ": " + c.keys);
    SetTaxDataFlag(kEntity, c.flag);
    UseControl({{SysField::InstalledProduct, c.installed}});
    tbtest::RunResult run = RunShell(c.keys);
    EXPECT_EQ(run.exitCode, 0) << run.err << tbtest::Screen().dump();
    EXPECT_EQ(ProgramsRun(), c.programs);
    EXPECT_EQ(TaxDataFlagOf(kEntity), c.flagAfter);
  }
}

TEST_F(ProcsTest, TheTaxDataQuestionsReadAsTheUserSeesThem) {
  struct Case {
    std::string flag;
    std::string keys;  // the run waits at the question
    std::string question;
  } cases[] = {
      {"Z", "Esc", kExportQuestion},
      {"Z", "Esc Enter", kCalculateQuestion},
      {"X", "Esc", kExportQuestion},
      // Select Entity pushes 208 and 111 before the selection: an import's changes are offered
      // for export before the entity changes.
      {"Z", "A-E s", kExportQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flag " + c.flag + ": " + c.keys);
    SetTaxDataFlag(kEntity, c.flag);
    UseControl({});
    tbtest::RunResult run = RunShell(c.keys);
    ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
    EXPECT_TRUE(tbtest::Screen().contains(c.question)) << tbtest::Screen().dump();
  }
}

// An entity on a write-protected drive: marking its tax data fails, is reported, and the
// calculation is still asked for.
TEST_F(ProcsTest, AFailedMarkOfTheTaxDataIsReportedAndTheCalculationStillAsked) {
  SetTaxDataFlag(kEntity, "Z");
  tree.addDrive('D');
  tree.makeDir("D:\\DATA");
  std::filesystem::copy_file(tree.hostPath(tbprocs::EntityFile(kEntity)),
                             tree.hostPath("D:\\DATA\\KVACME.MST"));
  tree.addDrive('D', "readonly", false);
  UseControl({{SysField::EntityDataDrive, "D"}});
  ASSERT_EQ(RunShell("Esc Enter").exitCode, kWaitsForAKey);
  EXPECT_TRUE(tbtest::Screen().contains("Error writing to Entity File.  Recover Entity.ACME"))
      << tbtest::Screen().dump();
  EXPECT_TRUE(tbtest::Screen().contains("KVSYMENU-CheckSpecProcess"));

  UseControl({{SysField::EntityDataDrive, "D"}});
  ASSERT_EQ(RunShell("Esc Enter Enter").exitCode, kWaitsForAKey);
  EXPECT_TRUE(tbtest::Screen().contains(kCalculateQuestion)) << tbtest::Screen().dump();
}

// Chosen from the menu, the export and the calculation run without a question, though the flag
// asks on the way back (answered "N" here).
TEST_F(ProcsTest, ExportAndCalculationChosenFromTheMenuRunWithoutAQuestion) {
  struct Case {
    std::string flag;
    std::string keys;
    Names programs;
  } cases[] = {
      {"Z", "A-E a Esc Tab Enter Enter", {"KVAUTOCL"}},
      {"X", "A-E e Esc Tab Enter Enter", {"KVTXEXPT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetTaxDataFlag(kEntity, c.flag);
    UseControl({});
    tbtest::RunResult run = RunShell(c.keys);
    EXPECT_EQ(run.exitCode, 0) << run.err << tbtest::Screen().dump();
    EXPECT_EQ(ProgramsRun(), c.programs);
  }
}

// The entity information runs when the user chose it or for a new entity; after a creation that
// the user left it does not, and the entity that stays current keeps this workstation's mark.
TEST_F(ProcsTest, EntityInformationRunsForANewEntityOrWhenChosen) {
  struct Case {
    std::string keys;
    Names programs;
  } cases[] = {
      {"A-E i Esc Enter", {"KVENTINF"}},
      {"A-E c Esc Esc Enter", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    UseControl({});
    tbtest::RunResult run = RunShell(c.keys);
    EXPECT_EQ(run.exitCode, 0) << run.err << tbtest::Screen().dump();
    EXPECT_EQ(ProgramsRun(), c.programs);
    EXPECT_EQ(ControlField(SysField::EntityId), kEntity);
  }

  // A creation left with Esc: the current entity is marked again while the shell works on it.
  UseControl({});
  ASSERT_EQ(RunShell("A-E c Esc").exitCode, kWaitsForAKey);
  EXPECT_EQ(MarkOf(kEntity), "01DEM");
}

TEST_F(ProcsTest, CreatingAnEntityMakesItCurrentAndRunsItsInformation) {
  SetTaxDataFlag(kEntity, "Z");
  UseControl({});
  // Create New Entity: "N" to exporting the import's changes first, the drive accepted, the id
  // typed, F5. The information program runs; back in the shell, the new entity's federal id
  // being zeros, the selection is offered.
  tbtest::RunResult run = RunShell("A-E c Tab Enter Enter \"NEW001\" F5");
  ASSERT_EQ(run.exitCode, kWaitsForAKey) << run.err;
  EXPECT_TRUE(tree.exists(tbprocs::EntityFile("NEW001")));
  EXPECT_EQ(ProgramsRun(), Names{"KVENTINF"});
  EXPECT_EQ(ControlField(SysField::EntityId), "NEW001");
  EXPECT_EQ(ControlField(SysField::EntityEin), "000000000");
  EXPECT_EQ(ControlField(SysField::EntityFlag), "");
  EXPECT_EQ(MarkOf(kEntity), "     ");
  EXPECT_EQ(MarkOf("NEW001"), "01DEM");
  EXPECT_TRUE(tbtest::Screen().contains("Select Entity")) << tbtest::Screen().dump();
}

// Select Entity left with Esc: the entity stays current and keeps this workstation's mark.
TEST_F(ProcsTest, ASelectionLeftWithEscKeepsTheEntityMarked) {
  tbentityshell::InstallEntity("ACME01");
  tbentityshell::EntityMarks free;
  free.station = free.initials = "";
  tbentityshell::InstallEntity("OTHER1", free);
  UseControl({{SysField::EntityId, "ACME01"}});
  ASSERT_EQ(RunShell("A-E s Esc").exitCode, kWaitsForAKey);
  EXPECT_EQ(MarkOf("ACME01"), "01DEM");
  EXPECT_EQ(MarkOf("OTHER1"), "     ");

  // Choosing the other entity releases this one.
  UseControl({{SysField::EntityId, "ACME01"}});
  ASSERT_EQ(RunShell("A-E s Enter Down F5").exitCode, kWaitsForAKey);
  EXPECT_EQ(MarkOf("ACME01"), "     ");
  EXPECT_EQ(MarkOf("OTHER1"), "01DEM");
}

}  // namespace
