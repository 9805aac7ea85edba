// The shell's current entity: opening at the first start, the in-use check and mark, selection,
// creation, deletion with the alternate-code set, and the pending code of an abnormal end.
#include "menushell/KVSYENTY.h"

#include <vector>

#include "entitydata/KVDBALTI.h"
#include "entitydata/KVDBEMIN.h"
#include "entitydata/KVDBEMOT.h"
#include "library/ZHMAKDIR.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUIFSCN.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIWIND.h"
#include "menushell/KVSYMENU.h"
#include "menushell/ZHGZSELG.h"
#include "menushell/ZHSYPCTL.h"
#include "platform/btrieve/btrieve.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr int kWindowColour = 4;
constexpr char kDrives[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int16_t kSelectSingle = 1;
constexpr int16_t kSelectMultiple = 2;
constexpr int16_t kOkButton = 2;  // of the "Cancel" / "OK" boxes

// The station id is forced to two characters, so "7" becomes "7 " and "ABC" becomes "AB".
// Comparisons trim it again, so the padding does not matter there.
std::string ThisStation() {
  std::string ws = dos::GetEnv("WSID");
  ws.resize(2, ' ');
  return ws;
}

std::string CurrentId() {
  return GetSysCtl(SysField::EntityId);
}

std::string DamagedText(const std::string& id, std::string_view tail) {
  return "The Entity File for " + id + " has been damaged." + std::string(tail) +
         "|Signon to another Entity and Select the Recover Entity" +
         "|option from the Utilities menu to restore the damaged file.";
}

std::string AccessErrorText(int16_t status, const std::string& id) {
  return "Error" + NumText(status) + " occurred accessing the Entity data file for " + id;
}

// The messages of a failed exclusive open of the entity file.
void ReportOpenFailure(int16_t status, const std::string& id, std::string_view damagedTail) {
  if (status == kEntityDamaged)
    MessageBox(DamagedText(id, damagedTail));
  else if (status == kEntityInUse)
    MessageBox("The Entity " + id + " is in use by another workstation.");
  else
    MessageBox(AccessErrorText(status, id));
}

// Slot 0 stands for a handle that holds no open file, so this may be called after a failed open as
// well.
void CloseEntity(DataFileHandle& handle) {
  if (handle.slot != 0) OpenCloseEntity(btr::kOpClose, handle, "", 0);
}

// Station and operator must both match. Trimming both sides makes a blank-filled field equal to
// empty text, which Unmarked relies on to recognise a free entity.
bool MarkedBy(const MiscRecord& misc, const std::string& station, const std::string& initials) {
  return RTrimAll(FieldText(misc, MiscRec::InUseStation)) == RTrimAll(station) &&
         RTrimAll(FieldText(misc, MiscRec::InUseOperator)) == RTrimAll(initials);
}

bool Unmarked(const MiscRecord& misc) {
  return MarkedBy(misc, "", "");
}

// The in-use check: a free entity or one the user takes over gets this workstation's mark.
int16_t CheckInUse(DataFileHandle& handle, MiscRecord& misc) {
  std::string initials = GetSysCtl(SysField::OperatorInitials);
  // An entity that already carries this station's and operator's mark passes without a question
  // and without a write.
  if (MarkedBy(misc, ThisStation(), initials)) return 0;
  if (!Unmarked(misc)) {
    std::string answer =
        AskQuestion("Entity file in use by workstation " + FieldText(misc, MiscRec::InUseStation) +
                        " and operator " + FieldText(misc, MiscRec::InUseOperator) + ", proceed?",
                    "YN", "N");
    // Any answer but "Y" leaves the other user's mark untouched. The status returned here is the
    // one OpenWithInUseCheck passes on without an error message, since the user made the choice.
    if (answer != "Y") return kEntityTakeOverDeclined;
  }
  // Reached for a free entity and for one taken over. The mark is stored in the file at once, so
  // it outlasts the exclusive open, which ends when OpenWithInUseCheck closes the handle.
  SetFieldText(misc, MiscRec::InUseStation, ThisStation());
  SetFieldText(misc, MiscRec::InUseOperator, initials);
  return PutEntityMP(handle, misc);
}

// Opens the entity of fields 8 and 55 with the in-use check and reads its federal id.
int16_t OpenWithInUseCheck(const std::string& id, std::string& federalId) {
  DataFileHandle handle;
  // The empty file name means the entity named by the control fields, so the caller must have set
  // those first; id serves only for the messages. The exclusive mode keeps other stations out
  // between reading the mark and writing it.
  int16_t status = OpenCloseEntity(btr::kOpOpen, handle, "", btr::kModeExclusive);
  if (status != 0) {
    ReportOpenFailure(status, id, "");
    return status;
  }
  MiscRecord misc;
  status = GetEntityMP(handle, misc);
  // Each step runs only while the status is 0, so federalId changes only when the record was read,
  // the mark settled and the name record read.
  if (status == 0) status = CheckInUse(handle, misc);
  if (status == 0) {
    NameRecord name;
    status = GetEntityNP(handle, name);
    if (status == 0) federalId = FieldText(name, NameRec::FederalId);
  }
  if (status != 0 && status != kEntityTakeOverDeclined) MessageBox(AccessErrorText(status, id));
  // The close is reached on success and on failure alike. CheckAbEnd opens the same file
  // exclusively right afterwards, so a handle left open here would stand in its way.
  CloseEntity(handle);
  return status;
}

// Opening an entity (first start, return, selection): the in-use check, then the pending code.
int16_t OpenEntity(const std::string& id, std::string& federalId, std::string& pendingCode) {
  // CheckAbEnd sets the code only when it could read the record. Clearing it first keeps a code
  // from an earlier entity from being taken for this one's.
  pendingCode.clear();
  int16_t status = OpenWithInUseCheck(id, federalId);
  if (status == 0) status = CheckAbEnd(pendingCode);
  pendingCode = RTrimAll(pendingCode);
  return status;
}

// Looks for the entity files of the entity data directory: a drive that does not exist or is not
// ready is reported. The run-time error of the search.
int TestDrive(const std::string& drive) {
  std::vector<dos::DirEntry> found;
  // The search serves as a probe of the drive; the names found are not used. Other errors go back
  // without a message, and CreateEntity lets them pass, since a drive without entity files is a
  // normal place for the first one.
  int err = dos::FindFiles(EntityDataDir() + "KV??????.MST", 0, found);
  if (err == dos::kDeviceUnavailable) MessageBox("Drive " + drive + ": is not a Valid Drive");
  if (err == dos::kDiskNotReady) MessageBox("Insert diskette in Drive " + drive + ":");
  return err;
}

void ReportCreateFailure(int16_t status, const std::string& id, const std::string& drive) {
  if (status == kEntityExists)
    MessageBox("Entity " + id + " Exists");
  else if (status == kEntityDiskFull)
    MessageBox("Insufficient disk space to create entity on drive " + drive + ":");
  else
    MessageBox("Error Creating Entity - " + NumText(status) + "|" + EntityDataDir() + "KV" + id +
               ".MST|Disk Full?");
}

// The entity data directory made and the entity's file created in it, with the messages.
int16_t MakeEntityFiles(const std::string& id, const std::string& drive) {
  ShowMessage("Creating Entity");
  int16_t show = 1;
  // The directory has to exist before the file can be created in it. Only the status of the file
  // creation decides the result.
  MakeDirectory(EntityDataDir(), show);
  int16_t status = CreateEntityFile(EntityDataDir(), id);
  if (status != 0) ReportCreateFailure(status, id, drive);
  return status;
}

// The creation field 241 asks for at the first start: 0, or -1 when it failed. Without an id
// there is nothing to create (no file "KV.MST").
int16_t CreateAtStart(const std::string& id, const std::string& drive) {
  // The request is used up before anything is tried, so a missing id or a failed creation does not
  // leave it set.
  SetSysCtl(SysField::CreateEntityAtStart, "", "W");
  if (RTrimAll(id).empty()) return -1;
  TestDrive(drive);
  return MakeEntityFiles(id, drive) == 0 ? 0 : -1;
}

// The entity opens that pass an empty file name work on these two fields, so both have to be set
// before OpenEntity or ClearLastEntity is called.
void SetCurrentEntity(const std::string& drive, const std::string& id) {
  SetSysCtl(SysField::EntityId, id, "");
  SetSysCtl(SysField::EntityDataDrive, drive, "");
}

// The entity left behind when another became current: this workstation's mark on it is cleared.
void ReleaseEntity(const std::string& drive, const std::string& id) {
  if (RTrimAll(id).empty()) return;
  // ClearLastEntity takes its entity from the control fields and not from its argument, so the old
  // entity is made current for the call. The caller has to set the new one again afterwards.
  SetCurrentEntity(drive, id);
  ClearLastEntity(id);
}

void QueuePendingCheck(const std::string& pendingCode) {
  ShowMessage(PendingCodeMessage(pendingCode));
  PushProcCtl({kBalanceCheckProcess, "F", "T"});
}

// ---- Deleting entities --------------------------------------------------------------------------

struct MarkedEntity {
  std::string id;
  std::string altCodeSet;  // the set to delete after the entity, or empty
};

// The count comes back through the element argument; the three texts are only there to fill the
// call.
int16_t ListCount(int16_t op, int16_t list) {
  std::string code, mark, desc;
  int16_t ele = 0;
  SetCodeList(op, code, mark, desc, ele, list);
  return ele;
}

std::vector<std::string> MarkedIds(int16_t list) {
  std::vector<std::string> ids;
  int16_t count = ListCount(kListCount, list);
  // List elements count from 1. A failed read ends the loop, and the ids gathered so far are still
  // returned.
  for (int16_t n = 1; n <= count; ++n) {
    std::string code, mark, desc;
    int16_t ele = n;
    if (SetCodeList(kListGet, code, mark, desc, ele, list) != 0) break;
    // The id is the first six characters of the entry, possibly with trailing blanks, which is why
    // the later steps trim it.
    if (mark == kMarkChosenText) ids.push_back(code.substr(0, 6));
  }
  return ids;
}

// The id is trimmed because a blank-filled one would put blanks in the file name: "AB    " gives
// KVAB.MST.
std::string EntityFileOf(const std::string& id) {
  return EntityDataDir() + "KV" + RTrimAll(id) + ".MST";
}

// The misc record of an entity (opened, read and closed); false when it cannot be read.
bool ReadMisc(const std::string& id, MiscRecord& misc) {
  DataFileHandle handle;
  if (OpenCloseEntity(btr::kOpOpen, handle, EntityFileOf(id), btr::kModeNormal) != 0) return false;
  int16_t status = GetEntityMP(handle, misc);
  CloseEntity(handle);
  return status == 0;
}

// An entity that another workstation has in use is deleted only when the user says so.
bool DeletionAllowed(const std::string& id, const MiscRecord& misc) {
  std::string station = RTrimAll(FieldText(misc, MiscRec::InUseStation));
  // No question is asked for a free entity or for one marked by this station, even under another
  // operator's initials.
  if (station.empty() || station == RTrimAll(ThisStation())) return true;
  std::string question = "Entity " + RTrimAll(id) + " in use by workstation " + station +
                         " and operator " + RTrimAll(FieldText(misc, MiscRec::InUseOperator)) +
                         ", delete it?";
  return AskQuestion(question, "YN", "N") == "Y";
}

// The set of a single entity, when it has one and the user wants it gone too.
std::string SetToDelete(const MiscRecord& misc) {
  std::string name = RTrimAll(FieldText(misc, MiscRec::AltCodeSet));
  // A set that is named in the record but has no file is not offered for deletion.
  if (name.empty() || !dos::FileExists(EntityDataDir() + "KF" + name + ".ALT")) return "";
  int16_t top = 8, bottom = 13, left = 23, right = 58;
  int16_t button = DialogBox("Delete Alt Code set " + name + "|for selected entity?",
                             DialogStyle{5, 0, ""}, top, bottom, left, right, "Cancel", "OK");
  return button == kOkButton ? name : "";
}

// Deletes one entity's file when nobody uses it; true when it went.
bool DeleteEntityFile(const std::string& id) {
  std::string file = EntityFileOf(id);
  ShowMessage("Deleting Entities");
  DataFileHandle handle;
  // The exclusive open is a test that nobody holds the file. It is closed again before the delete,
  // because the file must not be open when it is removed.
  int16_t status = OpenCloseEntity(btr::kOpOpen, handle, file, btr::kModeExclusive);
  if (status == kEntityInUse || status == kEntityNoAccess) {
    MessageBox("Entity " + RTrimAll(id) + " in use by another workstation");
    return false;
  }
  if (status != 0) {
    MessageBox("Error " + NumText(status) + " Opening Entity File:|" + file);
    return false;
  }
  CloseEntity(handle);
  ShowStatus(RTrimAll(id));
  // TrapShellError also keeps a nonzero error in the shell's state. A failure here returns false,
  // so the caller neither drops the current entity nor deletes the code set.
  if (int err = TrapShellError(dos::DeleteFile(file))) {
    MessageBox("Error " + NumText(err) + " occurred while deleting " + RTrimAll(id) + " Entity " +
               file);
    return false;
  }
  std::string previous = EntityDataDir() + "KV" + RTrimAll(id) + ".PRE";
  // The .PRE file goes only after the entity itself. Its own failure is trapped but does not
  // change the result, because the entity is already gone.
  if (dos::FileExists(previous)) TrapShellError(dos::DeleteFile(previous));
  return true;
}

// After the current entity went: a new one is selected, or the user leaves the shell.
void SelectAfterDeletion(std::string_view drive, std::string_view id) {
  for (;;) {
    // SelectEntity writes to both arguments, so each round starts from fresh copies of the values
    // the caller gave.
    std::string d(drive), i(id);
    if (SelectEntity(d, i, kSelectSingle) == 0) {
      // "X" says that SelectEntity created the entity. The flag is cleared as the process is
      // queued, so that ApplyLastResult does not queue it a second time.
      if (Shell().newEntityFlag == "X") {
        Shell().newEntityFlag.clear();
        PushProcCtl({kNewEntityProcess, "F", "T"});
      }
      return;
    }
    int16_t top = 8, bottom = 13, left = 26, right = 54;
    int16_t button = DialogBox("Exit Tallybook Program?", DialogStyle{4, 0, ""}, top, bottom, left,
                               right, "Cancel", "OK");
    if (button == kOkButton) {
      // A cancelled SelectEntity puts the id it was given back into the control field, and here
      // that is the deleted entity. Blanking it keeps the end of the run from trying to clear a
      // mark in a file that is gone.
      SetSysCtl(SysField::EntityId, "", "");
      SetSysCtl(SysField::StopRequest, "-1", "");
      return;
    }
  }
}

}  // namespace

// CheckAbEnd fills this text, and the start and the selection copy it to the control field once an
// entity has opened. The static lives as long as the program, so the reference stays valid.
std::string& TaxDataFlag() {
  static std::string flag;
  return flag;
}

// ---- Opening ------------------------------------------------------------------------------------

int16_t CheckAbEnd(std::string& pendingCode) {
  std::string id = CurrentId();
  DataFileHandle handle;
  // Relies on the control fields naming the entity and on no handle of this program still holding
  // it. When the open fails, pendingCode and the flag keep their former values.
  int16_t status = OpenCloseEntity(btr::kOpOpen, handle, "", btr::kModeExclusive);
  if (status != 0) {
    ReportOpenFailure(status, id, "Ab");
    return status;
  }
  MiscRecord misc;
  int16_t read = GetEntityMP(handle, misc);
  if (read != 0) {
    FatalError("Error occurred accessing the Entity data file for " + id, read,
               "KVSYMENU-CheckAbEnd");
  } else {
    pendingCode = RTrimAll(FieldText(misc, MiscRec::PendingCode));
    TaxDataFlag() = RTrimAll(FieldText(misc, MiscRec::TaxDataFlag));
  }
  return OpenCloseEntity(btr::kOpClose, handle, "", 0);
}

void OpenEntityAtStart() {
  MenuShellState& shell = Shell();
  std::string id = CurrentId();
  std::string drive = GetSysCtl(SysField::EntityDataDrive);
  int16_t status = 0;
  if (GetSysCtl(SysField::CreateEntityAtStart) == "X") {
    // A failed creation skips the open below and leaves field 3 empty, which makes InitProcQueue
    // push the entity selection.
    status = CreateAtStart(id, drive);
    if (status == 0) shell.newEntityFlag = "Y";
  }
  std::string federalId = kNewFederalId;
  if (status == 0) {
    std::string pendingCode;
    status = OpenEntity(id, federalId, pendingCode);
    // The code is only stored here. InitProcQueue reads it when it builds the stack and then
    // pushes the balance check in place of the selection.
    if (status == 0) shell.startPendingCode = pendingCode;
  }
  if (status == 0) {
    SetSysCtl(SysField::EntityEin, federalId, "");
    SetSysCtl(SysField::EntityFlag, TaxDataFlag(), "W");
  } else {
    SetSysCtl(SysField::EntityEin, "", "");
  }
  ShowContextLine("", "", "", "");
}

// ---- Selecting and creating ---------------------------------------------------------------------

int16_t SelectEntity(std::string& drive, std::string& id, int16_t mode) {
  // The entity current at the call is taken from the control fields, because the arguments may
  // name another one. After a deletion the id is empty, and ReleaseEntity then has nothing to do.
  const std::string enteredDrive = GetSysCtl(SysField::EntityDataDrive), enteredId = CurrentId();
  std::string previousDrive = drive, previousId = id, federalId;
  int16_t status = 0;
  do {
    // SelectGroup and CreateEntity both change drive and id, and CreateEntity blanks them on Esc,
    // so every round starts again from the last good pair.
    drive = previousDrive;
    id = previousId;
    status = SelectGroup("Select Entity", drive, id, mode);
    if (status == 0) {
      // Has to come before OpenEntity, which opens whatever entity these fields name.
      SetCurrentEntity(drive, id);
      std::string pendingCode, openedId;
      status = OpenEntity(id, openedId, pendingCode);
      if (status == 0) {
        previousDrive = drive;
        previousId = id;
        // openedId may already be filled when the pending-code check fails, so it is taken over
        // only after the whole opening succeeded.
        federalId = openedId;
        if (!pendingCode.empty()) QueuePendingCheck(pendingCode);
      }
    } else if (status == kGroupNewId) {
      status = CreateEntity("Create New Entity File", drive, id);
      if (status == 0) {
        previousDrive = drive;
        previousId = id;
        federalId = kNewFederalId;
        // CheckAbEnd does not run for a new entity, so the flag would otherwise still be that of
        // the entity opened before.
        TaxDataFlag().clear();
        Shell().newEntityFlag = "X";
      }
    }
    // A failed open or creation may have left the fields on the rejected entity; they go back to
    // the previous one before the list is shown again or the call ends.
    if (status != 0) SetCurrentEntity(previousDrive, previousId);
  } while (status != 0 && status != kGroupCancelled);
  drive = previousDrive;
  id = previousId;
  if (status == 0) {
    // The order matters. Going from AAA to BBB, ReleaseEntity makes AAA current to clear its mark,
    // and the next line makes BBB current again. Choosing the same entity skips the release, so
    // its fresh mark stays.
    if (drive != enteredDrive || id != enteredId) ReleaseEntity(enteredDrive, enteredId);
    SetCurrentEntity(drive, id);
    SetSysCtl(SysField::EntityEin, federalId, "");
    SetSysCtl(SysField::EntityFlag, TaxDataFlag(), "W");
  }
  ShowContextLine("", "", "", "");
  return status;
}

int16_t CreateEntity(std::string_view title, std::string& drive, std::string& id) {
  // The form changes the drive field while it tries out drives. The old value is put back on both
  // ways out, so making the new entity current is left to the caller.
  std::string savedDrive = GetSysCtl(SysField::EntityDataDrive);
  int16_t win = 0;
  WindowOp(win, kWindowColour, 8, 14, 24, 56, title);
  FormHeader header;
  header.top = 9;
  header.rows = 5;
  header.left = 25;
  header.width = 31;
  header.colour = kWindowColour;
  FormTexts prompts(6);
  prompts[2] = " Enter Drive";
  prompts[4] = " Enter New Entity";
  FormPositions pos = {{}, {2, 26, 1, 0}, {4, 21, 6, 0}};
  FormTexts types = {"", "V", "G"};
  FormTexts choices = {"", kDrives, ""};
  FormTexts values = {"", drive, id};
  const std::string formTitle(title);
  int16_t status = -1;
  int16_t field = 1;
  for (;;) {
    // The values stay in place between rounds, so after a bad drive or a failed creation the user
    // corrects what was typed. Keys other than Esc and Accept just show the form again.
    int16_t key = FullScreenInput(formTitle, header, prompts, field, pos, types, choices, values,
                                  ",,,,Accept");
    if (key == kCodeEsc) {
      drive.clear();
      id.clear();
      status = -1;
      break;
    }
    if (key != kFormAccepted) continue;
    std::string newDrive = RTrimAll(values[1]), newId = RTrimAll(values[2]);
    // The entity directory is asked for without naming a drive, so the typed one must be in the
    // field before the drive test and the creation.
    SetSysCtl(SysField::EntityDataDrive, newDrive, "");
    int err = TestDrive(newDrive);
    // Only these two errors send the user back to the form, and TestDrive has already reported
    // them.
    if (err == dos::kDeviceUnavailable || err == dos::kDiskNotReady) continue;
    status = MakeEntityFiles(newId, newDrive);
    if (status != 0) continue;
    drive = newDrive;
    id = newId;
    break;
  }
  WindowOp(win, 0, 0, 0, 0, 0, "");
  SetSysCtl(SysField::EntityDataDrive, savedDrive, "");
  return status;
}

// ---- The in-use mark ----------------------------------------------------------------------------

int16_t ClearLastEntity(std::string_view) {
  std::string id = CurrentId();
  // No current entity (a first start that could not open one): no mark to clear.
  if (RTrimAll(id).empty()) return 0;
  DataFileHandle handle;
  int16_t status = OpenCloseEntity(btr::kOpOpen, handle, "", btr::kModeExclusive);
  if (status == kEntityDamaged) {
    MessageBox(DamagedText(id, "Clear"));
  } else if (status == kEntityInUse) {
    // Another station holds the file, so the mark is left as it is and this does not count as a
    // failure.
    status = 0;
  } else if (status != 0) {
    FatalError("Error occurred accessing the Entity data file for " + id, status,
               "KVSYMENU-ClearLastEntity");
  } else {
    MiscRecord misc;
    int16_t read = GetEntityMP(handle, misc);
    // A declined take-over is passed over quietly; other read errors are fatal.
    if (read != 0 && read != kEntityTakeOverDeclined) {
      FatalError("Error occurred accessing the Entity data file for " + id, read,
                 "KVSYMENU-ClearLastEntity");
    } else if (read == 0 && MarkedBy(misc, ThisStation(), GetSysCtl(SysField::OperatorInitials))) {
      // Only a mark with this station and these initials is blanked. If someone else took the
      // entity over in the meantime, their mark stays.
      SetFieldText(misc, MiscRec::InUseStation, "");
      SetFieldText(misc, MiscRec::InUseOperator, "");
      status = PutEntityMP(handle, misc);
    }
    CloseEntity(handle);
  }
  ShowContextLine("", "", "", "");
  return status;
}

int16_t MarkCurrentEntity() {
  std::string id = CurrentId();
  if (RTrimAll(id).empty()) return 0;
  std::string federalId;
  // The federal id is read along the way and dropped, as field 3 already belongs to this entity.
  return OpenWithInUseCheck(id, federalId);
}

// ---- Deleting -----------------------------------------------------------------------------------

int16_t DeleteEntities(std::string_view drive, std::string_view id) {
  std::string chosenDrive(drive), noId;
  int16_t list = SelectGroup("Select Entities to Delete", chosenDrive, noId, kSelectMultiple);
  if (list <= 0) return 0;
  // File names are built from the entity directory, so the field has to name the chosen drive
  // until the last entity and code set are done. It is put back before a new selection starts.
  SetSysCtl(SysField::EntityDataDrive, chosenDrive, "");
  std::vector<std::string> ids = MarkedIds(list);
  con::Beep();
  int16_t top = 8, bottom = 16, left = 23, right = 58;
  int16_t button = DialogBox(" *********** WARNING ************ ||If you continue, the " +
                                 NumTextBare(ListCount(kListMarked, list)) +
                                 " Entities| you have selected|will be permanently deleted.",
                             DialogStyle{5, 0, ""}, top, bottom, left, right, "Cancel", "OK");
  bool currentDeleted = false;
  if (button == kOkButton) {
    for (const std::string& entityId : ids) {
      MiscRecord misc;
      bool haveMisc = ReadMisc(entityId, misc);
      if (haveMisc && !DeletionAllowed(entityId, misc)) continue;
      // The question about the set is asked only when one entity was marked, and before the
      // delete, while its record is at hand.
      std::string set = haveMisc && ids.size() == 1 ? SetToDelete(misc) : "";
      // The set goes only once its entity went, so that an entity in use keeps its set.
      if (!DeleteEntityFile(entityId)) continue;
      // The drive is compared too, because an entity with the same id may exist on another drive.
      if (RTrimAll(entityId) == RTrimAll(id) && chosenDrive == RTrimAll(drive)) {
        SetSysCtl(SysField::EntityId, "", "");
        ShowContextLine("", "", "", "");
        currentDeleted = true;
      }
      if (!set.empty()) DeleteAltCodeFile(chosenDrive, set);
    }
  }
  std::string code, mark, desc;
  int16_t ele = 0;
  // The list is released after "Cancel" as well as after the deletions.
  SetCodeList(kListRelease, code, mark, desc, ele, list);
  SetSysCtl(SysField::EntityDataDrive, drive, "");
  // The new selection waits until the loop is done and the drive field is restored, because
  // SelectEntity reads that field as its starting point.
  if (currentDeleted) SelectAfterDeletion(drive, id);
  return 0;
}

int16_t DeleteAltCodeFile(std::string_view, std::string_view name) {
  // At most six characters of the name are used, without trailing blanks. The directory comes from
  // the control field, so DeleteEntities calls this before it restores the drive.
  std::string set = RTrimAll(std::string(name.substr(0, 6)));
  std::string file = EntityDataDir() + "KF" + set + ".alt";
  DataFileHandle handle;
  int16_t status = SetHandleName(handle, file);
  // As with an entity, the exclusive open tests that nobody uses the set, and the file is closed
  // before it is deleted. Failures end in a message only, so the caller's loop goes on.
  if (status == 0) status = OpenCloseAltFile(btr::kOpOpen, handle, btr::kModeExclusive);
  if (status == 0) {
    ShowStatus("Deleting Alt Code File " + std::string(name));
    OpenCloseAltFile(btr::kOpClose, handle, 0);
    if (int err = TrapShellError(dos::DeleteFile(file)))
      MessageBox("Error " + NumText(err) + " occurred deleting " + file);
  } else if (status == kEntityInUse || status == kEntityNoAccess) {
    MessageBox("Alt Code file " + std::string(name) + " in use by another workstation");
  } else {
    MessageBox("Error Opening Alt Code file " + std::string(name) + ".  Error=" + NumText(status));
  }
  return 0;
}
