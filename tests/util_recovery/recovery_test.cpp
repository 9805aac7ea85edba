// The recovery utility run as a process on a drive tree with key scripts: undamaged and damaged
// entity files copied through clones, the mandatory records recreated, the error limit, files in
// use elsewhere or missing, a copy back refused, the choice screen and its drive check, the
// totals of an entity left by an abnormal end, and the utility reached from the menu shell both
// as a menu option and as the recovery after an abnormal end, also after an import that was
// killed part way.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entitydata/KVDBALTI.h"
#include "entitydata/KVDBMAPI.h"
#include "library/ZHSTRING.h"
#include "tests/importer/import_fixture.h"
#include "tests/util_recovery/utility_fixture.h"

namespace {

using tbutil::kDataDir;

const std::string kEntityFile = std::string(kDataDir) + "KVACME01.MST";
const std::string kMapFile = std::string(kDataDir) + "KNACME01.MAP";
const std::string kAltSetFile = std::string(kDataDir) + "KFACME01.ALT";
const std::string kAuditFile = std::string(kDataDir) + "WKAUDT01.TMP";

// The recovery screen's keys: the id and drive as preset, the kinds marked, F5. A key that is no
// Esc follows F5, since writing the audit trail looks for a waiting Esc (the user stopping the
// printing); "Home" also leaves the audit trail's viewer on its first page.
std::string Choose(bool entity, bool map, bool altSet) {
  auto mark = [](bool on) { return std::string(on ? "\"X\" " : ""); };
  return "Enter Enter " + mark(entity) + "Enter " + mark(map) + "Enter " + mark(altSet) + "F5 Home";
}

// A federal id of its own for an entity reached from the shell (with field 3 set to it): an entity
// "applied for" (all zeros) is selected anew at the shell's start and on a return.
void GiveFederalId(const std::string& entityFile) {
  DataFileHandle entity;
  ASSERT_EQ(OpenCloseEntity(0, entity, entityFile, 0), 0);
  NameRecord np = NewEntityRecord(EntityKind::Name);
  ASSERT_EQ(GetEntityNP(entity, np), 0);
  SetFieldText(np, NameRec::FederalId, "123456789");
  ASSERT_EQ(PutEntityNP(entity, np), 0);
  OpenCloseEntity(1, entity, "", 0);
}

class RecoveryTest : public tbutil::UtilityTest {
 protected:
  void SetUp() override {
    Install({{SysField::EntityId, "ACME01"}, {SysField::EntityDataDrive, "C"}});
  }

  // An entity with its special records and `accounts` account records.
  void MakeEntityWithAccounts(int accounts, bool address = true) {
    MakeEntity("ACME01");
    std::vector<std::string> records;
    if (address) {
      AddressRecord vo = NewEntityRecord(EntityKind::Address);
      SetFieldText(vo, AddressRec::Line1, "1 Main Street");
      records.push_back(vo);
    }
    for (int i = 0; i < accounts; ++i) {
      AccountRecord ba = NewEntityRecord(EntityKind::Account, "A" + std::to_string(1000 + i));
      SetFieldText(ba, AccountRec::Description, "Account " + std::to_string(i) + " of the test");
      SetFieldText(ba, AccountRec::CurrentBalance, tbimport::Packed(i * 100, 0));
      records.push_back(ba);
    }
    InsertAccelerated(kEntityFile, records);
  }
  static void InsertAccelerated(const std::string& name, const std::vector<std::string>& records) {
    int16_t slot = 0, length = 0;
    std::string none, key = name + " ";
    ASSERT_EQ(BtrieveFar(btr::kOpOpen, slot, none, length, key, btr::kModeAccelerated), 0);
    for (std::string record : records) {
      length = static_cast<int16_t>(record.size());
      std::string scratch(64, ' ');
      ASSERT_EQ(BtrieveFar(btr::kOpInsert, slot, record, length, scratch, 0), 0);
    }
    std::string closeKey(64, ' ');
    BtrieveFar(btr::kOpClose, slot, none, length, closeKey, 0);
  }
  void MakeKeyedFile(const std::string& name, int16_t recordLength, int records) {
    ASSERT_EQ(KeyedDataFile::Create(name, recordLength, 0), 0);
    std::vector<std::string> data;
    for (int i = 0; i < records; ++i) {
      std::string record(static_cast<size_t>(recordLength), ' ');
      record.replace(0, 4, std::string(4, '\0'));
      record.replace(4, 17, KindKey("LA", "CODE" + std::to_string(i)));
      data.push_back(record);
    }
    Insert(name, data);
  }

  // Overwrites pages of a file's host copy, from `from` to `to` (fractions of the file).
  void Damage(const std::string& name, double from, double to) {
    std::string host = tree.hostPath(name);
    auto pages = std::filesystem::file_size(host) / 4096;
    int fd = open(host.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::string garbage(4096, 'Z');
    for (auto page = static_cast<off_t>(pages * from); page <= static_cast<off_t>(pages * to);
         ++page)
      ASSERT_EQ(pwrite(fd, garbage.data(), garbage.size(), page * 4096), 4096);
    close(fd);
  }
  // What a read-only walk of the file in physical order gets: the whole records and the errors.
  static std::vector<std::string> Readable(const std::string& name, int& errors) {
    std::vector<std::string> records;
    errors = 0;
    int16_t slot = 0, length = 0;
    std::string none, key = name + " ";
    if (BtrieveFar(btr::kOpOpen, slot, none, length, key, btr::kModeReadOnly) != 0) return records;
    for (int op = btr::kOpStepFirst;; op = btr::kOpStepNext) {
      std::string data(200, '\0');
      length = static_cast<int16_t>(data.size());
      std::string scratch(64, ' ');
      int16_t status = BtrieveFar(op, slot, data, length, scratch, 0);
      if (status == kBtrEndOfFile) break;
      if (status == 0)
        records.push_back(data.substr(0, static_cast<size_t>(length)));
      else
        ++errors;
    }
    std::string closeKey(64, ' ');
    BtrieveFar(btr::kOpClose, slot, none, length, closeKey, 0);
    return records;
  }
  static int16_t OpenForWriting(const std::string& name, int16_t& slot) {
    int16_t length = 0;
    std::string none, key = name + " ";
    return BtrieveFar(btr::kOpOpen, slot, none, length, key, btr::kModeNormal);
  }

  // Runs the recovery; the run ends in the audit trail's viewer (exit 124) unless keys leave it.
  tbtest::RunResult Recover(const std::string& keys) { return Run("KVULRECV", keys); }

  // The audit trail's text lines (the header, footer and empty lines left out).
  std::vector<std::string> AuditLines() const {
    std::vector<std::string> lines;
    for (std::string line : tbutil::Lines(tree.readFile(kAuditFile))) {
      std::string text = RTrimAll(line);
      bool header = text.find("Recovery Audit Trail") != std::string::npos ||
                    text.find("Page:") != std::string::npos ||
                    text.find("Tallybook Demo Practice") != std::string::npos ||
                    text.find(" WS01 ") != std::string::npos;
      if (!text.empty() && text != "\f" && !header) lines.push_back(text);
    }
    return lines;
  }
};

TEST_F(RecoveryTest, AnUndamagedEntityIsReplacedByAnIdenticalCopy) {
  MakeEntityWithAccounts(3);
  std::vector<std::string> before = Records(kEntityFile);
  ASSERT_EQ(before.size(), 7u);
  // Nothing to report: no audit trail is shown and the program ends.
  tbtest::RunResult run = Recover(Choose(true, false, false));
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_EQ(Records(kEntityFile), before);
  EXPECT_FALSE(tree.exists(std::string(kDataDir) + "K$ACME01.MST"));
  EXPECT_FALSE(tree.exists(kAuditFile));
}

TEST_F(RecoveryTest, MissingSpecialRecordsAreRecreatedAndTheAuditTrailSaysSo) {
  // An entity file with accounts only: no name, address or misc record.
  ASSERT_EQ(KeyedDataFile::Create(kEntityFile, kEntityRecordLength, 0), 0);
  InsertAccelerated(kEntityFile, {NewEntityRecord(EntityKind::Account, "A1000")});
  tbtest::RunResult run = Recover(Choose(true, false, false));
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("View Recovery Audit Trail")) << tbutil::ScreenText();
  EXPECT_EQ(AuditLines(),
            (std::vector<std::string>{
                "   Entity  ACME01  Name record recreated.  Update Entity Profile.",
                "   Entity  ACME01  Address record recreated.  Update Entity Profile.",
                "   Entity  ACME01  Misc record recreated.  Update Entity Profile."}));
  DataFileHandle entity;
  ASSERT_EQ(OpenCloseEntity(0, entity, kEntityFile, btr::kModeReadOnly), 0);
  NameRecord np = NewEntityRecord(EntityKind::Name);
  AddressRecord vo = NewEntityRecord(EntityKind::Address);
  MiscRecord mp = NewEntityRecord(EntityKind::Misc);
  ASSERT_EQ(GetEntityNP(entity, np), 0);
  ASSERT_EQ(GetEntityVO(entity, vo), 0);
  ASSERT_EQ(GetEntityMP(entity, mp), 0);
  EXPECT_EQ(FieldText(np, NameRec::FederalId), "000000000");
  EXPECT_EQ(FieldText(vo, AddressRec::Zip), "000000000");
  EXPECT_EQ(FieldText(mp, MiscRec::InUseStation), "01");  // field 32 of the workstation
  OpenCloseEntity(1, entity, "", 0);
}

TEST_F(RecoveryTest, ADamagedEntityIsRebuiltFromEveryRecordThatCanBeRead) {
  MakeEntityWithAccounts(3000);
  Damage(kEntityFile, 0.5, 0.5);
  int16_t slot = 0;
  ASSERT_EQ(OpenForWriting(kEntityFile, slot), 19042);
  int errors = 0;
  std::vector<std::string> readable = Readable(kEntityFile, errors);
  ASSERT_GT(errors, 0);
  ASSERT_LE(errors, 200);

  tbtest::RunResult run = Recover(Choose(true, false, false));
  EXPECT_EQ(run.exitCode, 124) << run.err;
  std::vector<std::string> audit = AuditLines();
  ASSERT_EQ(audit.size(), 3u) << ::testing::PrintToString(audit);
  EXPECT_EQ(audit[0], "Errors encountered in Recover Entity option:");
  EXPECT_EQ(audit[1], "  Records Recovered:" + NumText(static_cast<long>(readable.size())));
  EXPECT_EQ(audit[2], "             Errors:" + NumText(errors));
  // The file opens for writing again and holds every readable record as it was, ids included.
  ASSERT_EQ(OpenForWriting(kEntityFile, slot), 0);
  ResetRecordManager();
  std::vector<std::string> after = Records(kEntityFile);
  ASSERT_GE(after.size(), readable.size());
  after.resize(readable.size());
  EXPECT_EQ(after, readable);
}

TEST_F(RecoveryTest, TheCopyStopsAfter201ErrorsAndTheDamagedFileIsKept) {
  MakeEntityWithAccounts(3000);
  Damage(kEntityFile, 0.3, 0.7);
  std::string damaged = tbtest::ReadHostFile(tree.hostPath(kEntityFile));
  tbtest::RunResult run = Recover(Choose(true, false, false));
  EXPECT_EQ(run.exitCode, 124) << run.err;
  std::vector<std::string> audit = AuditLines();
  ASSERT_EQ(audit.size(), 4u) << ::testing::PrintToString(audit) << tbutil::ScreenText();
  EXPECT_EQ(audit[0], "Errors encountered in Recover Entity option:");
  EXPECT_EQ(audit[1].rfind("  Records Recovered:", 0), 0u);
  EXPECT_EQ(audit[2], "             Errors: 201");
  EXPECT_EQ(audit[3],
            "Entity File " + kEntityFile + " not replaced: the copy stopped after 201 errors.");
  EXPECT_EQ(tbtest::ReadHostFile(tree.hostPath(kEntityFile)), damaged);
  EXPECT_FALSE(tree.exists(std::string(kDataDir) + "K$ACME01.MST"));
}

// The sums of an entity's account balances as the import engine keeps them: debits and credits
// (a positive amount) of the current and the prior year, in the packed units of the file.
struct Totals {
  double currentDebits = 0, currentCredits = 0, priorDebits = 0, priorCredits = 0;
  bool operator==(const Totals&) const = default;
};
void PrintTo(const Totals& t, std::ostream* os) {
  *os << std::fixed << t.currentDebits << "/" << t.currentCredits << " prior " << t.priorDebits
      << "/" << t.priorCredits;
}
Totals AccountSums(const std::vector<std::string>& records) {
  Totals sums;
  for (const std::string& r : records) {
    if (FieldText(r, KeyedRec::Kind) != EntityKind::Account) continue;
    double current = tbimport::Unpacked(r, AccountRec::CurrentBalance.offset, 0);
    double prior = tbimport::Unpacked(r, AccountRec::PriorBalance.offset, 0);
    (current > 0 ? sums.currentDebits : sums.currentCredits) += std::abs(current);
    (prior > 0 ? sums.priorDebits : sums.priorCredits) += std::abs(prior);
  }
  return sums;
}
Totals MiscTotals(const std::string& misc) {
  auto amount = [&misc](RecordField f) { return tbimport::Unpacked(misc, f.offset, 0); };
  return {amount(MiscRec::CurrentDebits), amount(MiscRec::CurrentCredits),
          amount(MiscRec::PriorDebits), amount(MiscRec::PriorCredits)};
}
std::string KindRecord(const std::vector<std::string>& records, const char* kind) {
  for (const std::string& r : records)
    if (FieldText(r, KeyedRec::Kind) == kind) return r;
  return "";
}

// After an abnormal end the totals are computed again from the accounts, with a year whose totals
// are too large for the record kept at 0 and flagged "*" in the name record; an entity without a
// pending code keeps its totals and flags as they are.
TEST_F(RecoveryTest, AfterAnAbnormalEndTheTotalsAreComputedFromTheAccounts) {
  constexpr double kLargest = 999999999999;  // the largest balance the engine keeps
  struct Case {
    const char* pending;
    std::vector<std::pair<double, double>> balances;  // current, prior, in packed units
    Totals want;                                      // with the file's totals 1, 2, 3, 4
    std::string flags;                                // name record bytes 96-97 after
    std::vector<std::string> audit;
  } cases[] = {
      {"1",
       {{15000, -500}, {-4000, 700}, {1000, 0}},
       {16000, 4000, 700, 500},
       std::string(2, '\0'),
       {"   Entity  ACME01  Total Account Balances computed again from 3 accounts.",
        "   Entity  ACME01  Abnormal exit mark cleared."}},
      {"C",
       {{kLargest, 2}, {1, -3}, {-5, 0}},
       {0, 0, 2, 3},
       std::string("*") + '\0',
       {"   Entity  ACME01  Total Account Balances computed again from 3 accounts.",
        "   Entity  ACME01  Current Year Total Account Balances too high to maintain.",
        "   Entity  ACME01  Abnormal exit mark cleared."}},
      {" ", {{15000, -500}}, {1, 2, 3, 4}, "**", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    dos::DeleteFile(kEntityFile);
    MakeEntity("ACME01");
    std::vector<std::string> accounts = {NewEntityRecord(EntityKind::Address)};
    for (size_t i = 0; i < c.balances.size(); ++i) {
      AccountRecord ba = NewEntityRecord(EntityKind::Account, "A" + std::to_string(1000 + i));
      SetFieldText(ba, AccountRec::CurrentBalance, tbimport::Packed(c.balances[i].first, 0));
      SetFieldText(ba, AccountRec::PriorBalance, tbimport::Packed(c.balances[i].second, 0));
      accounts.push_back(ba);
    }
    InsertAccelerated(kEntityFile, accounts);
    // Totals that do not match, both flags set (the prior one wrongly), and the pending code.
    DataFileHandle entity;
    ASSERT_EQ(OpenCloseEntity(0, entity, kEntityFile, 0), 0);
    MiscRecord mp = NewEntityRecord(EntityKind::Misc);
    ASSERT_EQ(GetEntityMP(entity, mp), 0);
    SetFieldText(mp, MiscRec::PendingCode, c.pending);
    SetFieldText(mp, MiscRec::CurrentDebits, tbimport::Packed(1, 0));
    SetFieldText(mp, MiscRec::CurrentCredits, tbimport::Packed(2, 0));
    SetFieldText(mp, MiscRec::PriorDebits, tbimport::Packed(3, 0));
    SetFieldText(mp, MiscRec::PriorCredits, tbimport::Packed(4, 0));
    ASSERT_EQ(WriteDataRecord(entity, btr::kOpUpdate, mp), 0);
    std::string np = KindRecord(Records(kEntityFile), EntityKind::Name);
    std::string key = FieldText(np, KeyedRec::Key);
    std::string read(kEntityRecordLength, '\0');
    ASSERT_EQ(ReadDataRecord(entity, btr::kOpGetEqual, key, read, kEntityRecordLength), 0);
    SetFieldText(np, NameRec::CurrentTooLarge, "*");
    SetFieldText(np, NameRec::PriorTooLarge, "*");
    ASSERT_EQ(WriteDataRecord(entity, btr::kOpUpdate, np), 0);
    OpenCloseEntity(1, entity, "", 0);
    std::string miscBefore = KindRecord(Records(kEntityFile), EntityKind::Misc);

    tbtest::RunResult run = Recover(Choose(true, false, false));
    std::vector<std::string> after = Records(kEntityFile);
    std::string misc = KindRecord(after, EntityKind::Misc);
    EXPECT_EQ(MiscTotals(misc), c.want);
    EXPECT_EQ(FieldText(KindRecord(after, EntityKind::Name), {96, 2}), c.flags);
    EXPECT_EQ(FieldText(misc, MiscRec::PendingCode), " ");
    if (c.audit.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(misc, miscBefore);  // every byte as it was
    } else {
      EXPECT_EQ(run.exitCode, 124) << run.err;
      EXPECT_EQ(AuditLines(), c.audit);
    }
  }
}

TEST_F(RecoveryTest, FilesInUseOrMissingAreSkippedAndTheOthersStillRecovered) {
  MakeEntityWithAccounts(2);
  MakeKeyedFile(kMapFile, kMapRecordLength, 3);
  std::vector<std::string> entity = Records(kEntityFile);
  std::vector<std::string> map = Records(kMapFile);
  // This process keeps the map open for writing, as another workstation would.
  int16_t slot = 0;
  ASSERT_EQ(OpenForWriting(kMapFile, slot), 0);
  tree.setKeys(Choose(true, true, true) + "\n");
  tbtest::RunResult run = tree.run("KVULRECV", {}, "C:\\TB", 120);
  EXPECT_EQ(run.exitCode, 124) << run.err;
  EXPECT_EQ(
      AuditLines(),
      (std::vector<std::string>{
          "Map File " + kMapFile + " in use by another workstation.", "Recovery of Map Cancelled.",
          "No Alt Set File found.  " + kAltSetFile, "Recovery of Alt Set File Cancelled."}));
  ResetRecordManager();
  EXPECT_EQ(Records(kEntityFile), entity);
  EXPECT_EQ(Records(kMapFile), map);
}

// A workstation that has the map open to read lets the recovery read it too, but not copy its
// clone back: the exception screen says so (86), the map stays as it was and so does the clone,
// as the recovery's steps leave it when the copy back fails. The next run, once the map is free,
// makes the clone again over the one left, recovers the map and leaves no clone.
TEST_F(RecoveryTest, ACopyBackRefusedLeavesTheFileAndItsCloneForTheNextRun) {
  MakeKeyedFile(kMapFile, kMapRecordLength, 3);
  std::vector<std::string> map = Records(kMapFile);
  const std::string clone = std::string(kDataDir) + "K$ACME01.MAP";
  int16_t slot = 0, length = 0;
  std::string none, key = kMapFile + " ";
  ASSERT_EQ(BtrieveFar(btr::kOpOpen, slot, none, length, key, btr::kModeReadOnly), 0);
  tree.setKeys(Choose(false, true, false) + "\n");
  tbtest::RunResult run = tree.run("KVULRECV", {}, "C:\\TB", 120);
  EXPECT_EQ(run.exitCode, 124) << run.err;
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("Error copying New Map (86) " + clone)) << screen.dump();
  EXPECT_TRUE(tree.exists(clone));
  ResetRecordManager();
  EXPECT_EQ(Records(kMapFile), map);
  run = Recover(Choose(false, true, false));
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_EQ(Records(kMapFile), map);
  EXPECT_FALSE(tree.exists(clone));
}

TEST_F(RecoveryTest, AMapAndAnEmptyAltSetAreCopiedInTheEntityDataDirectory) {
  MakeKeyedFile(kMapFile, kMapRecordLength, 3);
  MakeKeyedFile(kAltSetFile, kAltRecordLength, 0);  // a file without records
  std::vector<std::string> map = Records(kMapFile);
  tbtest::RunResult run = Recover(Choose(false, true, true));
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_EQ(Records(kMapFile), map);
  EXPECT_TRUE(Records(kAltSetFile).empty());
  int16_t slot = 0;
  EXPECT_EQ(OpenForWriting(kAltSetFile, slot), 0);
  for (const char* clone : {"K$ACME01.MAP", "K$ACME01.ALT"})
    EXPECT_FALSE(tree.exists(std::string(kDataDir) + clone)) << clone;
}

TEST_F(RecoveryTest, AFileThatIsNoRecordManagerFileGoesToTheExceptionScreenUntouched) {
  tree.writeFile(kEntityFile, "not a record manager file at all");
  tbtest::RunResult run = Recover(Choose(true, false, false));
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("Error opening Entity File " + kEntityFile)) << screen.dump();
  EXPECT_TRUE(screen.contains("19030"));
  // Enter leaves the exception screen, and once more the report of the program's end.
  run = Recover(Choose(true, false, false) + " Enter Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_EQ(tree.readFile(kEntityFile), "not a record manager file at all");
  EXPECT_FALSE(tree.exists(std::string(kDataDir) + "K$ACME01.MST"));
}

TEST_F(RecoveryTest, NothingIsDoneWithoutAMarkedKind) {
  MakeEntityWithAccounts(1, false);
  std::string before = tbtest::ReadHostFile(tree.hostPath(kEntityFile));
  for (const std::string& keys : {Choose(false, false, false), std::string("Esc")}) {
    SCOPED_TRACE(keys);
    tbtest::RunResult run = Recover(keys);
    EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
    EXPECT_EQ(tbtest::ReadHostFile(tree.hostPath(kEntityFile)), before);
    EXPECT_FALSE(tree.exists(kAuditFile));
  }
}

TEST_F(RecoveryTest, ADriveThatCannotBeReadIsReportedAndTheCursorReturnsToIt) {
  tree.addDrive('A', "removable", false);  // a diskette drive without a diskette
  struct Case {
    std::string drive;
    std::string message;
  };
  const std::vector<Case> cases = {{"Q", "Drive Q: is not a Valid Drive"},
                                   {"A", "Insert diskette in Drive A:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive);
    std::string keys = "Enter \"" + c.drive + "\" Enter \"X\" F5";
    tbtest::RunResult run = Recover(keys);
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_TRUE(tbtest::Screen().contains(c.message)) << tbutil::ScreenText();
    // After OK the drive field is edited again (form row 6, column 50 of the form at 4, 8).
    run = Recover(keys + " Enter");
    tbtest::Screen screen;
    EXPECT_EQ(screen.cursorRow(), 9) << screen.dump();
    EXPECT_EQ(screen.cursorColumn(), 57);
  }
}

TEST_F(RecoveryTest, TheScreenShowsTheChoiceAndItsHelp) {
  InstallHelp();
  tbtest::RunResult run = Recover("");
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen screen;
  for (const char* text : {"Recover Data", "Identify the Entity or File to Recover:", "ACME01",
                           "Select each File Type to Recover:", "Recover Alt Code Set"})
    EXPECT_TRUE(screen.contains(text)) << text << "\n" << screen.dump();
  run = Recover("F1");
  EXPECT_TRUE(tbtest::Screen().contains("Recovering entity files")) << tbutil::ScreenText();
}

// ---- Reached from the menu shell ----------------------------------------------------------------

class RecoveryFromShellTest : public RecoveryTest {
 protected:
  void SetUp() override {
    Install({{SysField::EntityEin, "123456789"},
             {SysField::EntityId, "ACME01"},
             {SysField::EntityDataDrive, "C"}});
    MakeEntityWithAccounts(2);
    GiveFederalId(kEntityFile);
    tbtest::InstallPrograms(tree, {"KVSYMENU", "ZHSYCALL", "KVULRECV"});
  }
  tbtest::RunResult RunShell(const std::string& keys) {
    ResetRecordManager();
    tree.setEnv("TESTFLAG", "1504");
    tree.setEnv("TB_PROGDIR", "C:\\TB");
    tree.setKeys(keys + "\n");
    return tree.run(tbtest::BinPath("tallybook"));
  }
  std::string PendingCode() {
    DataFileHandle entity;
    MiscRecord mp = NewEntityRecord(EntityKind::Misc);
    if (OpenCloseEntity(0, entity, kEntityFile, btr::kModeReadOnly) != 0) return "?";
    GetEntityMP(entity, mp);
    OpenCloseEntity(1, entity, "", 0);
    return FieldText(mp, MiscRec::PendingCode);
  }
  std::string Trace() const { return tree.readFile("C:\\TB\\DATA\\WKDSPM01.TMP"); }
};

TEST_F(RecoveryFromShellTest, TheMenuOptionChainsBackToTheShell) {
  // Utilities > Recover Entity; the entity rebuilt; the audit trail left with Esc; then the menu.
  DataFileHandle entity;
  ASSERT_EQ(OpenCloseEntity(0, entity, kEntityFile, 0), 0);
  AddressRecord vo = NewEntityRecord(EntityKind::Address);
  ASSERT_EQ(GetEntityVO(entity, vo), 0);
  ASSERT_EQ(WriteDataRecord(entity, btr::kOpDelete, vo), 0);
  OpenCloseEntity(1, entity, "", 0);
  tbtest::RunResult run = RunShell("A-U e " + Choose(true, false, false) + " Esc Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  std::string trace = Trace();
  EXPECT_NE(trace.find("GX:Recovering Entity ACME01"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Last Proc/ZRETCODE 1CP/-1"), std::string::npos) << trace;
  ASSERT_EQ(OpenCloseEntity(0, entity, kEntityFile, btr::kModeReadOnly), 0);
  EXPECT_EQ(GetEntityVO(entity, vo), 0);
  OpenCloseEntity(1, entity, "", 0);
  EXPECT_FALSE(tree.exists(kAuditFile));
}

TEST_F(RecoveryFromShellTest, AfterAnAbnormalEndTheRecoveryRunsOnceAndClearsTheMark) {
  DataFileHandle entity;
  ASSERT_EQ(OpenCloseEntity(0, entity, kEntityFile, 0), 0);
  MiscRecord mp = NewEntityRecord(EntityKind::Misc);
  ASSERT_EQ(GetEntityMP(entity, mp), 0);
  SetFieldText(mp, MiscRec::PendingCode, "1");  // an import that never ended
  ASSERT_EQ(PutEntityMP(entity, mp), 0);
  OpenCloseEntity(1, entity, "", 0);
  // The shell's first start queues the recovery; after it the menu, Esc, and the exit question.
  tbtest::RunResult run = RunShell(Choose(true, false, false) + " Esc Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  std::string trace = Trace();
  EXPECT_NE(trace.find("Recovering Entity Data following Abnormal Exit"), std::string::npos)
      << trace;
  EXPECT_EQ(PendingCode(), " ");
  EXPECT_NE(trace.find("Last Proc/ZRETCODE 1CP/-1"), std::string::npos) << trace;
}

// ---- After an import that was killed part way ---------------------------------------------------

// The import tests' entity is ACME; the entity here is ACME01, as the entity selection (which
// fills an id on the left with "_") and the recovery's id field name entities of six characters.
const std::string kImportedEntity = std::string(kDataDir) + "KVACME01.MST";

class InterruptedImportTest : public tbimport::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    tbtest::InstallWorkstation(tree, {{SysField::EntityId, "ACME01"},
                                      {SysField::MapName, tbimport::kMapName},
                                      {SysField::EntityEin, "123456789"}});
  }
  void MakeImportedEntity(const tbimport::Entity& entity) {
    CreateEntity(entity);
    ASSERT_EQ(dos::RenameFile(tbimport::kEntityFile, kImportedEntity), 0);
    GiveFederalId(kImportedEntity);
  }
  // Every record of the entity, read in this process; opened for writing, as a read-only open is
  // refused while the import has the file open.
  static std::vector<std::string> EntityNow() {
    return tbutil::ReadRecords(kImportedEntity, btr::kModeNormal);
  }
};

// The import writes the totals only at its start and its end: killed in between it leaves them
// short of the accounts it wrote. The shell's next start runs the recovery, which makes the
// totals the sums of the accounts again.
TEST_F(InterruptedImportTest, TheRecoveryAfterAKilledImportLeavesTotalsThatEqualTheAccounts) {
  tbimport::Entity entity;
  entity.accounts = {{"0001", "OLD CASH", "", "", "", 500.25, 100},
                     {"0002", "OLD LOAN", "", "", "", -300, -50.5}};
  entity.currentDebits = 500.25;
  entity.currentCredits = 300;
  entity.priorDebits = 100;
  entity.priorCredits = 50.5;
  MakeImportedEntity(entity);
  WriteOptions({});
  WriteFormat(kKindAccounts, 'F',
              {{1, 1, 10, -99, -99}, {2, 12, 41, -99, -99}, {4, 49, 60, 62, 73}});
  constexpr int kLines = 40000;
  std::vector<std::string> lines;
  for (int i = 1; i <= kLines; ++i) {
    std::string amount = std::to_string(i % 997) + "." + std::to_string(10 + i % 90);
    lines.push_back(tbimport::Columns({{1, std::to_string(100000 + i)},
                                       {12, "Account " + std::to_string(i)},
                                       {49, i % 3 ? amount : "-" + amount},
                                       {62, i % 5 ? "-" + amount : amount}}));
  }
  WriteClient(lines);

  // Killed once a few hundred accounts are in, well before the end of the chart.
  constexpr size_t kSpecialRecords = 3;
  tbtest::RunResult run = tree.runKilledWhen(
      "importer", [] { return EntityNow().size() > kSpecialRecords + 2 + 300; }, {}, "C:\\TB");
  ASSERT_EQ(run.exitCode, 128 + SIGKILL) << run.err;
  std::vector<std::string> cut = EntityNow();
  ASSERT_LT(cut.size(), kSpecialRecords + 2 + kLines) << "the import ended before the kill";
  std::string misc = KindRecord(cut, EntityKind::Misc);
  ASSERT_EQ(FieldText(misc, MiscRec::PendingCode), "1");
  ASSERT_NE(MiscTotals(misc), AccountSums(cut));

  // The shell's next start runs the recovery of the entity (the audit trail's lines are those of
  // the recovery's own tests).
  tbtest::InstallPrograms(tree, {"KVSYMENU", "ZHSYCALL", "KVULRECV"});
  tree.setEnv("TB_PROGDIR", "C:\\TB");
  tree.setKeys(Choose(true, false, false) + "\n");
  run = tree.run(tbtest::BinPath("tallybook"));
  EXPECT_EQ(run.exitCode, 124) << run.err;
  std::vector<std::string> recovered = EntityNow();
  misc = KindRecord(recovered, EntityKind::Misc);
  EXPECT_EQ(MiscTotals(misc), AccountSums(recovered));
  EXPECT_EQ(FieldText(misc, MiscRec::PendingCode), " ");
}

}  // namespace
