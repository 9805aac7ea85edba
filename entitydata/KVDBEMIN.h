// The entity master file, read side: its name, every record kind byte by byte, and the open,
// close and reads.
//
// One keyed file per entity, KV<id>.MST in the entity data directory (KV<id><suffix>.MST for
// product JV), of 116-byte records; every access goes by key 1, the 17 bytes at offset 4: a
// two-character record kind and a 15-character id. The special records are the header (key of 17
// bytes of value 1), "VO" address, "MP" miscellaneous (in-use and pending marks, totals) and "NP"
// name; accounts "BA", entry headers "HC"/"HP" and legs "CC"/"CP" (duplicates) are the import
// engine's. Every in-memory record here is the file record itself, a 116-byte buffer read and
// written through FieldText / SetFieldText with the field names below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "entitydata/DataFile.h"

inline constexpr int16_t kEntityRecordLength = 116;
using EntityRecord = std::string;  // 116 bytes
using AddressRecord = EntityRecord;
using MiscRecord = EntityRecord;
using NameRecord = EntityRecord;
using AccountRecord = EntityRecord;
using EntryHeaderRecord = EntityRecord;
using EntryLegRecord = EntityRecord;

// Record kinds (bytes 4-5).
namespace EntityKind {
inline constexpr const char* Address = "VO";
inline constexpr const char* Misc = "MP";
inline constexpr const char* Name = "NP";
inline constexpr const char* Account = "BA";
inline constexpr const char* HeaderCurrent = "HC";
inline constexpr const char* HeaderPrior = "HP";
inline constexpr const char* LegCurrent = "CC";
inline constexpr const char* LegPrior = "CP";
}  // namespace EntityKind

// "packed" fields are packed decimal of 7 bytes (13 digits and a sign).
inline constexpr std::size_t kEntityPackedWidth = 7;

namespace AddressRec {
inline constexpr RecordField Line1{21, 30};
inline constexpr RecordField Line2{51, 30};
inline constexpr RecordField City{81, 24};
inline constexpr RecordField State{105, 2};
inline constexpr RecordField Zip{107, 9};
}  // namespace AddressRec

namespace MiscRec {
inline constexpr RecordField Reserved21{21, 12};
inline constexpr RecordField EntityType{33, 2};     // family product code; selects the YKC table
inline constexpr RecordField PendingCode{35, 1};    // blank, "1" import running, "C", "P" ...
inline constexpr RecordField DollarRounded{36, 1};  // "Y": amounts in whole units
inline constexpr RecordField InUseStation{37, 2};   // workstation that has the entity in use
inline constexpr RecordField InUseOperator{39, 3};  // its operator initials
inline constexpr RecordField Reserved42{42, 15};
inline constexpr RecordField TaxDataFlag{57, 1};
inline constexpr RecordField AltCodeSet{58, 6};  // KF<name>.ALT of the entity
inline constexpr RecordField Total64{64, 7};     // six packed totals, never taken from a caller
inline constexpr RecordField Total71{71, 7};
inline constexpr RecordField CurrentDebits{78, 7};
inline constexpr RecordField PriorDebits{85, 7};
inline constexpr RecordField CurrentCredits{92, 7};
inline constexpr RecordField PriorCredits{99, 7};
inline constexpr RecordField FileOwned{64, 52};  // bytes 64-115: totals and the unused tail
}  // namespace MiscRec

namespace NameRec {
inline constexpr RecordField Line1{21, 30};
inline constexpr RecordField Line2{51, 30};
inline constexpr RecordField Field81{81, 1};
inline constexpr RecordField Field82{82, 13};
inline constexpr RecordField Field95{95, 1};
inline constexpr RecordField CurrentTooLarge{96, 1};  // "*" set by the import engine
inline constexpr RecordField PriorTooLarge{97, 1};
inline constexpr RecordField EngineFlags{96, 11};  // bytes 96-106, never kept by PutEntityNP
inline constexpr RecordField FederalId{107, 9};
}  // namespace NameRec

namespace AccountRec {
inline constexpr RecordField Description{21, 35};
inline constexpr RecordField Ykc{56, 5};
inline constexpr RecordField Field61{61, 2};
inline constexpr RecordField AltCurrent{63, 3};
inline constexpr RecordField AltPrior{66, 3};
inline constexpr RecordField CurrentBalance{69, 7};
inline constexpr RecordField PriorBalance{76, 7};
inline constexpr RecordField CurrentAdjustments{83, 7};
inline constexpr RecordField PriorAdjustments{90, 7};
inline constexpr RecordField LegCount{97, 7};
}  // namespace AccountRec

namespace EntryHeaderRec {
inline constexpr RecordField Description{21, 35};
inline constexpr RecordField EntryType{56, 1};  // "B", "T", "M" or "R"
inline constexpr RecordField OutOfBalance{57, 1};
inline constexpr RecordField EntryMark{58, 1};
inline constexpr RecordField Operator{59, 3};
inline constexpr RecordField ImportDate{62, 8};
inline constexpr RecordField DebitTotal{70, 7};
inline constexpr RecordField CreditTotal{77, 7};
}  // namespace EntryHeaderRec

namespace EntryLegRec {
inline constexpr RecordField EntryReference{6, 6};
inline constexpr RecordField Account{21, 15};
inline constexpr RecordField LegKind{36, 1};   // "A" account leg, "T" YKC leg
inline constexpr RecordField TypeCode{37, 1};  // "1" B, "2" T, "3" M, "4" R
inline constexpr RecordField EntryMark{38, 1};
inline constexpr RecordField AltCode{39, 3};
inline constexpr RecordField Amount{42, 7};
inline constexpr RecordField Description{49, 35};
}  // namespace EntryLegRec

// A record of the kind: 116 zero bytes with key kind + id (blank-padded).
EntityRecord NewEntityRecord(std::string_view kind, std::string_view id = "");

// The entity master file's name for an entity: EntityDataDir + "KV" + id + ".MST", with the
// entity suffix (field 4) after the id when the product code (field 18) is JV. An empty id is the
// current entity (field 8).
std::string EntityFileName(std::string_view id = "");

// Op 200 (or 0) opens, op 1 closes. An open with an empty fileName opens the current entity's
// file (EntityFileName); the key number is mode (an open mode, -4 exclusive). After an open the
// name is in the handle; after a close its slot is 0. A name longer than 30 characters is refused
// (kDataFileNameTooLong).
int16_t OpenCloseEntity(int op, DataFileHandle& handle, std::string_view fileName, int mode);

// The special records: get-equal with a wait lock on kind + 15 blanks. On success the caller's
// record is the file's. GetEntityNP leaves bytes 96-106 zero (they have no place in the name
// record of a caller) and gives the federal id trimmed and right-aligned in zeros to 9 digits.
int16_t GetEntityVO(DataFileHandle& handle, AddressRecord& record);
int16_t GetEntityMP(DataFileHandle& handle, MiscRecord& record);
int16_t GetEntityNP(DataFileHandle& handle, NameRecord& record);
// A federal id as GetEntityNP gives it: "" -> "000000000", "12345" -> "000012345".
std::string NormalFederalId(std::string_view id);

// Legs (A), entry headers (B) and accounts (C) read by relation ("=", "<", ">", "<=", ">=", "+",
// "-") and lock mode (1 wait, 2 no wait); the key is the record's own kind and id. On success the
// record is the file's.
int16_t GetEntityRecA(DataFileHandle& handle, EntryLegRecord& record, std::string_view relation,
                      int lockMode);
int16_t GetEntityRecB(DataFileHandle& handle, EntryHeaderRecord& record, std::string_view relation,
                      int lockMode);
int16_t GetEntityRecC(DataFileHandle& handle, AccountRecord& record, std::string_view relation,
                      int lockMode);
