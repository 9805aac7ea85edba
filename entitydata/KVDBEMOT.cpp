// The entity master file's write side: creation and the writes of every record kind.
#include "entitydata/KVDBEMOT.h"

#include <initializer_list>

#include "library/ZHERRTRC.h"
#include "library/ZHPDPACK.h"
#include "library/ZHSYSCTL.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"

namespace {

// Stores records in an entity master file, each write being an insert or an update decided by a
// read just before it. Status 0 from the matching read leads to an update, a missing-record status
// to an insert, and any other status ends the call unwritten. A Btrieve update acts on the record
// the handle is positioned on, so nothing else may use the handle between the read and the write.
// Special records are rebuilt from zero bytes by a filler, while legs, headers and accounts are
// copied from the caller. File creation uses the same writers for its misc and name records.
constexpr ErrorModule kModule{"KVDBEMOT"};

constexpr RecordField kMiscCallerBytes{21, 43};  // offsets 21-63: everything before the totals
constexpr RecordField kMiscTotals[] = {MiscRec::Total64,        MiscRec::Total71,
                                       MiscRec::CurrentDebits,  MiscRec::PriorDebits,
                                       MiscRec::CurrentCredits, MiscRec::PriorCredits};
constexpr RecordField kAddressFields[] = {AddressRec::Line1, AddressRec::Line2, AddressRec::City,
                                          AddressRec::State, AddressRec::Zip};
constexpr RecordField kNameFields[] = {NameRec::Line1,   NameRec::Line2,   NameRec::Field81,
                                       NameRec::Field82, NameRec::Field95, NameRec::FederalId};
constexpr char kNewFederalId[] = "000000000";

// Thirteen digits and the sign half-byte make seven bytes in packed decimal. Plain zero bytes
// carry no valid sign, so new totals need this value instead.
std::string PackedZero() {
  std::string digits(13, '0'), packed;
  PackDecimal(digits, packed);
  return packed;
}

void CopyField(std::string& to, const std::string& from, RecordField field) {
  SetFieldText(to, field, FieldText(from, field));
}

using SpecialReader = int16_t (*)(DataFileHandle&, EntityRecord&);
using SpecialFiller = void (*)(EntityRecord& buffer, const EntityRecord& fileRecord, bool found,
                               const EntityRecord& caller);

// The shared insert-or-update of a special record: the lookup, the operation, the id and key,
// then the kind's own fields (filler), then the call.
int16_t PutSpecial(DataFileHandle& handle, const char* kind, SpecialReader read, SpecialFiller fill,
                   const EntityRecord& caller) {
  // Whatever neither this function nor the filler sets is written as zero bytes, on an update too,
  // where it replaces what the file held there.
  EntityRecord buffer(kEntityRecordLength, '\0');
  // The read works on a copy, because the filler needs the caller's record and the file's record
  // side by side.
  EntityRecord fileRecord = caller;
  int16_t status = read(handle, fileRecord);
  bool found = status == 0;
  // Treating a lock or I/O failure as a missing record would attempt an insert although the record
  // may well exist.
  if (!found && !RecordMissing(status)) return status;
  if (found) {
    // The id must be the file's own for the update. On an insert it stays zero, which lets the
    // record manager assign one.
    CopyField(buffer, fileRecord, KeyedRec::Id);
    CopyField(buffer, fileRecord, KeyedRec::Key);
  } else {
    SetFieldText(buffer, KeyedRec::Key, KindKey(kind, ""));
  }
  fill(buffer, fileRecord, found, caller);
  return WriteDataRecord(handle, found ? btr::kOpUpdate : btr::kOpInsert, buffer);
}

void FillAddress(EntityRecord& buffer, const EntityRecord&, bool, const EntityRecord& caller) {
  for (RecordField f : kAddressFields) CopyField(buffer, caller, f);
}

void FillMisc(EntityRecord& buffer, const EntityRecord& fileRecord, bool found,
              const EntityRecord& caller) {
  CopyField(buffer, caller, kMiscCallerBytes);
  if (found) {
    // The totals come from the record just read, so a caller holding old totals cannot undo
    // changes stored since.
    CopyField(buffer, fileRecord, MiscRec::FileOwned);
  } else {
    for (RecordField f : kMiscTotals) SetFieldText(buffer, f, PackedZero());
  }
}

void FillName(EntityRecord& buffer, const EntityRecord&, bool, const EntityRecord& caller) {
  for (RecordField f : kNameFields) CopyField(buffer, caller, f);
}

// The records of a new file after its header: misc record with this workstation's in-use mark,
// name record with a zero federal id.
int16_t WriteFirstRecords(DataFileHandle& handle) {
  // The header goes in by a direct insert without a lookup, since the file was created a moment
  // ago and holds no records.
  EntityRecord header(kEntityRecordLength, '\0');
  SetFieldText(header, KeyedRec::Key, HeaderKey());
  if (int16_t status = WriteDataRecord(handle, btr::kOpInsert, header)) return status;
  // No key is set here or for the name record below: PutSpecial finds no such record yet and
  // builds the key from the kind.
  MiscRecord misc(kEntityRecordLength, '\0');
  SetFieldText(misc, MiscRec::InUseStation, dos::GetEnv("WSID"));
  SetFieldText(misc, MiscRec::InUseOperator, GetSysCtl(SysField::OperatorInitials));
  SetFieldText(misc, MiscRec::EntityType, "");
  SetFieldText(misc, MiscRec::AltCodeSet, "");
  if (int16_t status = PutEntityMP(handle, misc)) return status;
  NameRecord name(kEntityRecordLength, '\0');
  SetFieldText(name, NameRec::FederalId, kNewFederalId);
  return PutEntityNP(handle, name);
}

using KeyedReader = int16_t (*)(DataFileHandle&, EntityRecord&, std::string_view, int);

// The record of the caller's key: updated keeping the file's id when found, else inserted.
int16_t PutKeyed(DataFileHandle& handle, KeyedReader read, const EntityRecord& record) {
  // The copy carries the key into the read and takes the file's record, so the caller's data stays
  // intact for the write.
  EntityRecord fileRecord = record;
  int16_t status = read(handle, fileRecord, "=", 0);
  bool found = status == 0;
  if (!found && !RecordMissing(status)) return status;
  EntityRecord buffer = record;
  // A shorter record is filled up with zero bytes and a longer one is cut, so the write gets
  // exactly the file's record length.
  buffer.resize(kEntityRecordLength, '\0');
  if (found) {
    // The caller's id may be stale or empty; the update must carry the id stored in the file.
    CopyField(buffer, fileRecord, KeyedRec::Id);
  } else {
    // An id left over from a record that was read and given a new key would otherwise be inserted
    // again and could collide with its first owner.
    FillField(buffer, KeyedRec::Id, '\0');
  }
  return WriteDataRecord(handle, found ? btr::kOpUpdate : btr::kOpInsert, buffer);
}

}  // namespace

int16_t CreateEntityFile(std::string_view directory, std::string_view entityId) {
  ErrorTrap trap(kModule, "/CreateEntityFile%");
  // The directory must end with its separator, as none is added: "D:\DATA\" and "12" give
  // "D:\DATA\KV12.MST".
  std::string name = std::string(directory) + "KV" + std::string(entityId) + ".MST";
  // This return comes before the cleanup on purpose: when the create is refused because the file
  // exists, the deletion below would destroy a live entity.
  if (int16_t status = CreateDataFile(name, kEntityRecordLength)) return status;
  DataFileHandle handle;
  int16_t status = OpenCloseEntity(btr::kOpOpen, handle, name, btr::kModeNormal);
  if (status == 0) status = WriteFirstRecords(handle);
  // The file is closed after a failed write as well, and before the deletion, which needs it
  // closed.
  if (handle.slot != 0) {
    int16_t closed = OpenCloseEntity(btr::kOpClose, handle, "", 0);
    // The first failure is kept. A failing close counts only when everything before it worked, and
    // then the file is removed too.
    if (status == 0) status = closed;
  }
  // A file without all its first records would be found as an existing entity by every later
  // attempt; it goes again.
  if (status != 0) trap.Trap(dos::DeleteFile(name));
  return status;
}

int16_t PutEntityVO(DataFileHandle& handle, const AddressRecord& record) {
  return PutSpecial(handle, EntityKind::Address, GetEntityVO, FillAddress, record);
}

int16_t PutEntityMP(DataFileHandle& handle, const MiscRecord& record) {
  return PutSpecial(handle, EntityKind::Misc, GetEntityMP, FillMisc, record);
}

int16_t PutEntityNP(DataFileHandle& handle, const NameRecord& record) {
  return PutSpecial(handle, EntityKind::Name, GetEntityNP, FillName, record);
}

int16_t PutEntityRecA(DataFileHandle& handle, const EntryLegRecord& record) {
  return PutKeyed(handle, GetEntityRecA, record);
}

int16_t PutEntityRecB(DataFileHandle& handle, const EntryHeaderRecord& record) {
  return PutKeyed(handle, GetEntityRecB, record);
}

int16_t PutEntityRecC(DataFileHandle& handle, const AccountRecord& record) {
  return PutKeyed(handle, GetEntityRecC, record);
}
