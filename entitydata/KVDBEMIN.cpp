// The entity master file's read side: the file name, open and close, and the record reads.
#include "entitydata/KVDBEMIN.h"

#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "platform/btrieve/btrieve.h"

namespace {

// Entity master records are read by key 1 into a scratch buffer, which replaces the caller's
// record only when the read succeeds. The special records go through ReadSpecial with a fixed kind
// and a wait lock, while legs, entry headers and accounts go through ReadByRelation with the key
// and lock mode the caller supplies. An open stores the file name in the handle, and the reads
// then work on that handle.
constexpr std::size_t kFederalIdWidth = 9;

// Get-equal with a wait lock of the special record of kind into record.
int16_t ReadSpecial(DataFileHandle& handle, const char* kind, EntityRecord& record) {
  std::string key = KindKey(kind, "");
  std::string buffer(kEntityRecordLength, '\0');
  int16_t status = ReadDataRecord(handle, btr::kOpGetEqual + btr::kLockWaitBias, key, buffer,
                                  kEntityRecordLength);
  if (status == 0) record = buffer;
  return status;
}

int16_t ReadByRelation(DataFileHandle& handle, EntityRecord& record, std::string_view relation,
                       int lockMode) {
  int16_t status = 0;
  int op = RelationOp(relation, lockMode, status);
  // The operation is negative for an unknown relation and must not reach the record manager.
  if (status != 0) return status;
  std::string key = FieldText(record, KeyedRec::Key);
  std::string buffer(kEntityRecordLength, '\0');
  status = ReadDataRecord(handle, op, key, buffer, kEntityRecordLength);
  if (status == 0) record = buffer;
  return status;
}

}  // namespace

EntityRecord NewEntityRecord(std::string_view kind, std::string_view id) {
  EntityRecord record(kEntityRecordLength, '\0');
  SetFieldText(record, KeyedRec::Key, KindKey(kind, id));
  return record;
}

std::string EntityFileName(std::string_view id) {
  std::string entity = id.empty() ? GetSysCtl(SysField::EntityId) : std::string(id);
  // The suffix is added to an id passed by the caller as well as to the current entity's.
  if (GetSysCtl(SysField::ProductCode) == "JV") entity += GetSysCtl(SysField::EntitySuffix);
  return EntityDataDir() + "KV" + entity + ".MST";
}

int16_t OpenCloseEntity(int op, DataFileHandle& handle, std::string_view fileName, int mode) {
  // A close ignores fileName and uses the name stored by the open.
  if (op != btr::kOpClose) {
    std::string name = fileName.empty() ? EntityFileName() : std::string(fileName);
    if (int16_t status = SetHandleName(handle, name)) return status;
  }
  return OpenCloseDataFile(op, handle, mode, 0);
}

int16_t GetEntityVO(DataFileHandle& handle, AddressRecord& record) {
  return ReadSpecial(handle, EntityKind::Address, record);
}

// The wait lock is taken even if the caller only wants to look, so a successful read can hold up
// other stations that want to lock this record.
int16_t GetEntityMP(DataFileHandle& handle, MiscRecord& record) {
  return ReadSpecial(handle, EntityKind::Misc, record);
}

int16_t GetEntityNP(DataFileHandle& handle, NameRecord& record) {
  // A local record is used so that the caller never sees the raw flags or an unpadded federal id.
  NameRecord read;
  int16_t status = ReadSpecial(handle, EntityKind::Name, read);
  if (status != 0) return status;
  FillField(read, NameRec::EngineFlags, '\0');
  SetFieldText(read, NameRec::FederalId, NormalFederalId(FieldText(read, NameRec::FederalId)));
  record = read;
  return 0;
}

std::string NormalFederalId(std::string_view id) {
  // Blanks or NULs on either side are no digits (a new file holds NULs, a typed id blanks).
  std::string digits = TrimAll(id);
  // Longer ids keep their last nine characters: "00123456789" gives "123456789".
  if (digits.size() >= kFederalIdWidth) return digits.substr(digits.size() - kFederalIdWidth);
  // Fewer than nine characters remain here, so the unsigned subtraction cannot wrap.
  return std::string(kFederalIdWidth - digits.size(), '0') + digits;
}

int16_t GetEntityRecA(DataFileHandle& handle, EntryLegRecord& record, std::string_view relation,
                      int lockMode) {
  // The kind is not checked, here or in the two reads below. All kinds share key 1, so a relation
  // other than "=" can run into another kind: ">" from the last "BA" account can return a "CC"
  // leg. Callers that walk one kind must compare the kind of each record they get.
  return ReadByRelation(handle, record, relation, lockMode);
}

int16_t GetEntityRecB(DataFileHandle& handle, EntryHeaderRecord& record, std::string_view relation,
                      int lockMode) {
  return ReadByRelation(handle, record, relation, lockMode);
}

int16_t GetEntityRecC(DataFileHandle& handle, AccountRecord& record, std::string_view relation,
                      int lockMode) {
  return ReadByRelation(handle, record, relation, lockMode);
}
