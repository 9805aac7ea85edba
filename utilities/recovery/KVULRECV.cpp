// The recovery utility: the recovery screen, the record copy into a clone of each chosen file, the
// copy back, the recreation of the entity's mandatory records, the audit trail, and the form
// hooks.
#include "utilities/recovery/KVULRECV.h"

#include <utility>
#include <vector>

#include "entitydata/KVDBEMIN.h"
#include "entitydata/KVDBEMOT.h"
#include "entitydata/KVSYDELF.h"
#include "library/ChainCommon.h"
#include "library/SysCtlFields.h"
#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHFILCPY.h"
#include "library/ZHPRAUDT.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUIFSCN.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIVIEW.h"
#include "library/ZHUIWIND.h"
#include "library/machine/ZHCRITER.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"
#include "utilities/recovery/KVULTOTS.h"

namespace {

constexpr ErrorModule kModule{"KVULRECV"};
constexpr const char* kFormTitle = "Recovery";
constexpr const char* kProcName = "KVULRECV(RecoverFiles)";
constexpr std::size_t kRecordBuffer = 10000;
constexpr std::size_t kCopyBuffer = 4096;
constexpr int32_t kErrorLimit = 200;
constexpr int16_t kInvalidDrive = 68;
constexpr int16_t kDriveNotReady = 71;
constexpr int kFormColour = 4;

// ---- The kinds of file --------------------------------------------------------------------------

// The texts and names that differ between the three kinds.
struct RecoveryKind {
  const char* prefix;     // file name prefix
  const char* extension;  // with its dot
  const char* recovering;
  const char* inUse;
  const char* cancelledInUse;
  const char* notFound;
  const char* cancelledNotFound;
  const char* openError;
  const char* copyErrors;
  const char* copyBack;
};

const RecoveryKind kEntityKind{"KV",
                               ".MST",
                               "Recovering Entity ",
                               "Entity File ",
                               "Recovery of Entity Cancelled.",
                               "No Entity File found.  ",
                               "Recovery of Entity Cancelled.",
                               "Error opening Entity File ",
                               "Errors encountered in Recover Entity option:|  Records Recovered:",
                               "Error copying New Entity ("};
const RecoveryKind kMapKind{"KN",
                            ".MAP",
                            "Recovering Map ",
                            "Map File ",
                            "Recovery of Map Cancelled.",
                            "No Map File found.  ",
                            "Recovery of Map File Cancelled.",
                            "Error opening Map File ",
                            "Errors encountered in Recover Map option:|  Records Recovered:",
                            "Error copying New Map ("};
const RecoveryKind kAltSetKind{
    "KF",
    ".ALT",
    "Recovering Alt Code Set ",
    "Alt Set File ",
    "Recovery of Alt Set Cancelled.",
    "No Alt Set File found.  ",
    "Recovery of Alt Set File Cancelled.",
    "Error opening Alt Set File ",
    "Errors encountered in Recover Alt Code option:|  Records Recovered:",
    "Error copying Alt Set ("};

// ---- Directories --------------------------------------------------------------------------------

// The entity data directory (fields 53 and 54) on a drive, by the rule of the directory builders;
// field 55 is lent for the build and given back.
std::string EntityDataDirOn(const std::string& drive) {
  std::string kept = GetSysCtl(SysField::EntityDataDrive);
  SetSysCtl(SysField::EntityDataDrive, drive, "");
  std::string dir = EntityDataDir();
  SetSysCtl(SysField::EntityDataDrive, kept, "");
  return dir;
}

std::string RecoveryDir(const RecoveryChoice& choice) {
  return EntityDataDirOn(choice.drive);
}

std::string CloneDir() {
  return EntityDataDirOn(GetSysCtl(SysField::TableDirDrive));
}

// ---- The audit trail ----------------------------------------------------------------------------

// The audit trail's first failure, so that the user hears of a trail that could not be written.
int16_t& AuditFailure() {
  static int16_t status = 0;
  return status;
}

void Audit(const std::string& message) {
  WriteAuditLine(message);
  if (AuditFailure() == 0) AuditFailure() = AuditTrailStatus();
}

std::string AuditHeader(const std::string& id) {
  std::string header = BlankReportHeader();
  SetReportHeaderText(header, ReportHeaderField::Left1, "Entity/File: " + id);
  SetReportHeaderText(header, ReportHeaderField::Centre2, " Recovery Audit Trail");
  return header;
}

// The trail shown and deleted, when it holds anything.
void ShowAuditTrail(const std::string& auditFile, int16_t count) {
  if (AuditFailure() != 0)
    MessageBox("Unable to write the recovery audit trail " + auditFile +
               "|Error=" + NumText(AuditFailure()));
  if (count <= 0) return;
  std::string file = auditFile;
  std::string viewFile = auditFile;
  size_t dot = viewFile.rfind(".TMP");
  if (dot != std::string::npos) viewFile.replace(dot, 4, ".REL");
  std::string title = "View Recovery Audit Trail";
  int16_t width = 80;
  int16_t mode = kViewDeleteAfter;
  ViewFile(file, viewFile, width, mode, title);
  kModule.Trap(dos::DeleteFile(auditFile));
}

// ---- The record manager -------------------------------------------------------------------------

int16_t StepRecord(int op, RecoveryFile& file, std::string& buffer, int16_t& length) {
  buffer.assign(kRecordBuffer, '\0');
  length = static_cast<int16_t>(kRecordBuffer);
  std::string key(255, '\0');
  return BtrieveFar(op, file.slot, buffer, length, key, 0);
}

int16_t InsertRecord(RecoveryFile& clone, std::string& buffer, int16_t length) {
  std::string key(255, '\0');
  int16_t dataLength = length;
  return BtrieveFar(btr::kOpInsert, clone.slot, buffer.data(), static_cast<std::size_t>(length),
                    dataLength, key, 0);
}

void ReportShortBuffer(bool first) {
  bool show = first ? TraceLevel() == 1001 : TraceLevel() > 1000;
  if (show)
    PutField(22, 1, 23, 1, kFieldWrite, "",
             first ? "Record Buffer Too Short" : "Record Buffer too Short");
}

int16_t ResetRecordManager() {
  int16_t slot = 0, length = 0;
  std::string data, key(64, ' ');
  return BtrieveFar(btr::kOpReset, slot, data, length, key, 0);
}

// ---- One kind -----------------------------------------------------------------------------------

// The copy back of the clone over the recovered file, keeping its date and time; the error code of
// a failed copy (0 when it worked).
int16_t CopyBack(const std::string& clone, const std::string& name) {
  std::string buffer(kCopyBuffer, ' ');
  int16_t stage = 0;
  CopyFileBuffered(clone, name, buffer, stage);
  return CriticalErrorPending() ? CriticalErrorCode() : 0;
}

struct SpecialRecord {
  const char* kind;
  const char* recreated;
  const char* failed;
};

// The name record's too-large marks set by the totals; the audit line of a failure.
void WriteTooLargeMarks(DataFileHandle& entity, const EntityTotals& totals) {
  std::string key = KindKey(EntityKind::Name, "");
  NameRecord name(kEntityRecordLength, '\0');
  int16_t status =
      ReadDataRecord(entity, btr::kOpGetEqual + btr::kLockWaitBias, key, name, kEntityRecordLength);
  if (status == 0 && !SetTooLargeMarks(name, totals)) return;
  if (status == 0) status = WriteDataRecord(entity, btr::kOpUpdate, name);
  if (status != 0)
    Audit("Unable to mark the Name record's totals.  Error (" + NumTextBare(status) + ")");
}

// An abnormal end can cut an import off between its writes of the totals (before and after the
// accounts): the totals are computed again from the accounts, the name record's too-large marks
// set by them, and the totals written together with the blanked pending code.
bool RecomputeTotals(DataFileHandle& entity, const std::string& id, EntityTotals& totals) {
  int16_t status = SumAccountBalances(entity, totals);
  if (status != 0) {
    Audit("Unable to compute the Total Account Balances.  Error (" + NumTextBare(status) + ")");
    return false;
  }
  Audit("   Entity  " + id + "  Total Account Balances computed again from " +
        NumTextBare(totals.accounts) + " accounts.");
  if (totals.currentTooLarge)
    Audit("   Entity  " + id + "  Current Year Total Account Balances too high to maintain.");
  if (totals.priorTooLarge)
    Audit("   Entity  " + id + "  Prior Year Total Account Balances too high to maintain.");
  WriteTooLargeMarks(entity, totals);
  return true;
}

// A rebuilt entity is no longer in an abnormal-end state: its totals are made those of its
// accounts and its pending code is blanked, so that the menu shell, which queues this recovery
// for any entity whose code is set, does not queue it again on every return. An entity without a
// pending code keeps its totals as they are. When the totals cannot be computed the code stays,
// and the recovery runs again at the next start.
void EndAbnormalExit(DataFileHandle& entity, const std::string& id) {
  MiscRecord misc = NewEntityRecord(EntityKind::Misc);
  if (GetEntityMP(entity, misc) != 0 || RTrimAll(FieldText(misc, MiscRec::PendingCode)).empty())
    return;
  EntityTotals totals;
  if (!RecomputeTotals(entity, id, totals)) return;
  int16_t put = GetEntityMP(entity, misc);  // positioned on the misc record again, and locked
  if (put == 0) {
    SetMiscTotals(misc, totals);
    SetFieldText(misc, MiscRec::PendingCode, " ");
    put = WriteDataRecord(entity, btr::kOpUpdate, misc);
  }
  Audit(put == 0 ? "   Entity  " + id + "  Abnormal exit mark cleared."
                 : "Unable to clear the abnormal exit mark.  Error (" + NumTextBare(put) + ")");
}

// The name, address and misc records, each recreated when it cannot be read.
void RecreateEntityRecords(const std::string& id, const std::string& name) {
  DataFileHandle entity;
  int16_t status = OpenCloseEntity(0, entity, name, 0);
  if (status != 0) {
    Audit("Could not open file.  Error (" + NumTextBare(status) + ")");
    return;
  }
  const SpecialRecord records[] = {
      {EntityKind::Name, "  Name record recreated.  Update Entity Profile.",
       "Unable to recreate Name record.  Error ("},
      {EntityKind::Address, "  Address record recreated.  Update Entity Profile.",
       "Unable to recreate Address record.  Error ("},
      {EntityKind::Misc, "  Misc record recreated.  Update Entity Profile.",
       "Unable to recreate Misc record.  Error ("},
  };
  for (const SpecialRecord& special : records) {
    std::string kind = special.kind;
    EntityRecord record = NewEntityRecord(kind);
    int16_t read = kind == EntityKind::Name      ? GetEntityNP(entity, record)
                   : kind == EntityKind::Address ? GetEntityVO(entity, record)
                                                 : GetEntityMP(entity, record);
    if (read == 0) continue;
    record = NewEntityRecord(kind);
    int16_t put = 0;
    if (kind == EntityKind::Name) {
      SetFieldText(record, NameRec::FederalId, "000000000");
      put = PutEntityNP(entity, record);
    } else if (kind == EntityKind::Address) {
      SetFieldText(record, AddressRec::Zip, "000000000");
      put = PutEntityVO(entity, record);
    } else {
      SetFieldText(record, MiscRec::InUseStation, GetSysCtl(SysField::StationCode).substr(0, 2));
      put = PutEntityMP(entity, record);
    }
    Audit(put == 0 ? "   Entity  " + id + special.recreated
                   : special.failed + NumTextBare(put) + ")");
  }
  EndAbnormalExit(entity, id);
  status = OpenCloseEntity(1, entity, "", 0);
  if (status != 0) Audit("Unable to Recreate Entity.    Error (" + NumTextBare(status) + ")");
}

// Recovers one kind; the status of a failure that went to the fatal-error screen, else 0.
int16_t RecoverKind(const RecoveryKind& kind, const RecoveryChoice& choice) {
  ShowMessage(std::string(kind.recovering) + choice.id);
  RecoveryFile source{0, RecoveryDir(choice) + kind.prefix + choice.id + kind.extension};
  RecoveryFile clone{0, CloneDir() + "K$" + choice.id + kind.extension};
  int16_t status = OpenCloseRecoveryFile(0, source, btr::kModeReadOnly);
  if (status == kBtrFileLocked || status == kBtrPermissionError) {
    Audit(std::string(kind.inUse) + source.name + " in use by another workstation.");
    Audit(kind.cancelledInUse);
    return 0;
  }
  if (status == kBtrFileNotFound) {
    Audit(std::string(kind.notFound) + source.name);
    Audit(kind.cancelledNotFound);
    return 0;
  }
  if (status != 0) {
    FatalError(std::string(kind.openError) + source.name, status, kProcName);
    return status;
  }
  status = CloneBtrieveFile(source.slot, clone.name);
  if (status != 0) {
    FatalError("Error Creating Temp File " + clone.name, status, kProcName);
    OpenCloseRecoveryFile(1, source, 0);
    return status;
  }
  status = OpenCloseRecoveryFile(0, clone, btr::kModeNormal);
  if (status != 0) {
    FatalError("Error Opening Temp File " + clone.name, status, kProcName);
    OpenCloseRecoveryFile(1, source, 0);
    kModule.Trap(dos::DeleteFile(clone.name));
    return status;
  }
  int32_t recovered = 0, errors = 0;
  bool complete = CopyRecords(source, clone, recovered, errors);
  if (errors > 0)
    Audit(std::string(kind.copyErrors) + NumText(recovered) +
          "|             Errors:" + NumText(errors));
  OpenCloseRecoveryFile(1, source, 0);
  OpenCloseRecoveryFile(1, clone, 0);
  if (!complete) {
    // The copy stopped at the error limit: records beyond that point may still be readable in
    // the damaged file, so it is kept as it is rather than replaced by a partial copy.
    Audit(std::string(kind.inUse) + source.name + " not replaced: the copy stopped after" +
          NumText(errors) + " errors.");
    kModule.Trap(dos::DeleteFile(clone.name));
    return 0;
  }
  if (int16_t error = CopyBack(clone.name, source.name)) {
    FatalError(
        std::string(kind.copyBack) + NumTextBare(error) + ") " + clone.name + " to " + source.name,
        error, kProcName);
    return error;
  }
  kModule.Trap(dos::DeleteFile(clone.name));
  if (&kind == &kEntityKind) RecreateEntityRecords(choice.id, source.name);
  return 0;
}

// ---- The recovery screen ------------------------------------------------------------------------

struct RecoveryForm {
  bool defined = false;
  FormHeader header;
  FormTexts prompts, types, choices, values;
  FormPositions pos;
};

RecoveryForm& Form() {
  static RecoveryForm form;
  return form;
}

enum RecoveryField : int16_t { kFieldId = 1, kFieldDrive, kFieldEntity, kFieldMap, kFieldAltSet };

void DefineRecoveryFields() {
  RecoveryForm& f = Form();
  if (f.defined) return;
  f.defined = true;
  f.header.top = 4;
  f.header.rows = 17;
  f.header.left = 8;
  f.header.width = 70;
  f.header.colour = kFormColour;
  f.prompts.assign(15, "");
  f.prompts[3] = "         Identify the Entity or File to Recover:      ";
  f.prompts[5] = "                Entity/File    ";
  f.prompts[6] = "                Drive          ";
  f.prompts[10] = "         Select each File Type to Recover:";
  f.prompts[12] = "                Recover Entity     ";
  f.prompts[13] = "                Recover Map        ";
  f.prompts[14] = "                Recover Alt Code Set";
  f.pos = {{}, {5, 50, 6, 0}, {6, 50, 1, 0}, {12, 50, 1, 0}, {13, 50, 1, 0}, {14, 50, 1, 0}};
  f.types = {"", "GU", "GUV", "T", "T", "T"};
  f.choices = {"", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "", ""};
}

// The recovery directory can be listed: 0, or the error of a drive that does not exist or is not
// ready (after its message).
int16_t CheckRecoveryDrive(const RecoveryChoice& choice) {
  std::vector<dos::DirEntry> found;
  int error = dos::FindFiles(RecoveryDir(choice) + "*.*", 0, found);
  if (error == kInvalidDrive) {
    MessageBox("Drive " + choice.drive + ": is not a Valid Drive");
    return kInvalidDrive;
  }
  if (error == kDriveNotReady) {
    MessageBox("Insert diskette in Drive " + choice.drive + ":");
    return kDriveNotReady;
  }
  return 0;
}

bool Marked(const std::string& toggle) {
  return toggle == "X";
}

}  // namespace

// ---- The program --------------------------------------------------------------------------------

void RecoverDataMain() {
  StartProgramTrace(kModule);
  InitScreen();
  int16_t status = ResetRecordManager();
  if (status != 0)
    FatalError("Error releasing resources, status=", status, "KVULRECV");
  else
    status = RecoverFiles();
  Cleanup(status);
  if (!Common().returnProgram.empty()) ChainWithCommon(Common().returnProgram);
}

RecoveryChoice RecoveryScreen() {
  DefineRecoveryFields();
  RecoveryForm& f = Form();
  f.values = {"", GetSysCtl(SysField::EntityId), GetSysCtl(SysField::EntityDataDrive), "", "", ""};
  RecoveryChoice choice;
  int16_t window = 0;
  WindowOp(window, kFormColour, 3, 21, 6, 78, "Recover Data");
  int16_t field = kFieldId;
  for (;;) {
    int16_t result = FullScreenInput(kFormTitle, f.header, f.prompts, field, f.pos, f.types,
                                     f.choices, f.values, "Help,,,,Accept");
    if (result != kFormAccepted) break;
    choice.id = RTrimAll(f.values[kFieldId]);
    choice.drive = RTrimAll(f.values[kFieldDrive]);
    DeleteWorkFiles();
    if (CheckRecoveryDrive(choice) != 0) {
      field = kFieldDrive;
      continue;
    }
    choice.accepted = true;
    choice.entity = Marked(f.values[kFieldEntity]);
    choice.map = Marked(f.values[kFieldMap]);
    choice.altSet = Marked(f.values[kFieldAltSet]);
    break;
  }
  WindowOp(window, 0, 0, 0, 0, 0, "");
  return choice;
}

int16_t RecoverFiles() {
  RecoveryChoice choice = RecoveryScreen();
  if (!choice.accepted || !(choice.entity || choice.map || choice.altSet)) return 0;
  std::string auditFile;
  int16_t count = 0;
  AuditFailure() = 0;
  OpenCloseAuditTrail(0, 0, 10, AuditHeader(choice.id), auditFile, count);
  int16_t status = 0;
  const std::pair<bool, const RecoveryKind*> kinds[] = {
      {choice.entity, &kEntityKind}, {choice.map, &kMapKind}, {choice.altSet, &kAltSetKind}};
  for (const auto& [chosen, kind] : kinds) {
    if (!chosen) continue;
    if (int16_t result = RecoverKind(*kind, choice)) status = result;
  }
  OpenCloseAuditTrail(1, 0, 10, AuditHeader(choice.id), auditFile, count);
  ShowAuditTrail(auditFile, count);
  return status;
}

bool CopyRecords(RecoveryFile& source, RecoveryFile& clone, int32_t& recovered, int32_t& errors) {
  recovered = 0;
  errors = 0;
  std::string buffer;
  int16_t length = 0;
  int16_t status = StepRecord(btr::kOpStepFirst, source, buffer, length);
  for (bool first = true;; first = false) {
    if (status == kBtrEndOfFile) return true;
    if (status == 0) {
      ShowStatus("Record " + NumTextBare(recovered + 1));
      if (InsertRecord(clone, buffer, length) == 0)
        ++recovered;
      else
        ++errors;
    } else {
      ++errors;
      if (status == kBtrDataBufferTooShort) ReportShortBuffer(first);
    }
    if (errors > kErrorLimit) return false;
    status = StepRecord(btr::kOpStepNext, source, buffer, length);
  }
}

int16_t OpenCloseRecoveryFile(int op, RecoveryFile& file, int mode) {
  std::string data;
  int16_t length = 0;
  if (op == btr::kOpOpen) {
    std::string key = RTrimAll(file.name) + " ";
    return BtrieveFar(btr::kOpOpen, file.slot, data, length, key, mode);
  }
  if (file.slot == 0) return 0;
  std::string key(64, ' ');
  return BtrieveFar(btr::kOpClose, file.slot, data, length, key, 0);
}

void Cleanup(int16_t status) {
  ShowMessage("Returning to Menu");
  if (TraceLevel() >= 1000) ShowStatus("Unused Stack=" + NumText(FreeStackBytes()));
  if (status == -1) status = 0;
  if (status != 0) FatalError("Unexpected error in Cleanup", status, "KVULRECV");
  int16_t number = 0, mode = 0, recordLength = 0;
  std::string name;
  OpenCloseDOSFile(kDosFileCloseAll, number, name, mode, recordLength, 0);
}

// ---- The program's form hooks -------------------------------------------------------------------

void ScreenBegin(const std::string& title, FormPositions&, FormTexts&, FormTexts&, int16_t&,
                 int16_t&, int16_t&) {
  if (title == kFormTitle) {
    DefineHotKey(ExtendedKey(kCodeF1), kCodeF1, "Help");
    ShowKeyLabels();
  }
}

void FieldBegin(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                int16_t&) {}

void FieldEnd(const std::string& title, FormPositions&, FormTexts&, FormTexts&, int16_t& exitCode,
              int16_t&, int16_t&) {
  if (title != kFormTitle || exitCode != kCodeF1) return;
  int16_t page = 0;
  ShowHelp("RECV", page, TableDir() + "KVFSHL" + GetSysCtl(SysField::LevelCode));
}

void ScreenAccept(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                  int16_t&) {}
