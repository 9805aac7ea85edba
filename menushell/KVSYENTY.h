// The shell's current entity: opening it at the first start (creating it first when the
// installation asked for it), selecting, creating and deleting entities, the in-use mark of this
// workstation and operator in the entity's misc record, and the pending code an abnormal end left.
//
// Statuses: 0, -1 the user cancelled, or 19000 + the record manager's status, of which the shell
// gives these meanings: 19042 the entity file is damaged, 19085 and 19094 it is in use, 19084
// the user declined to take over an entity in use, 19059 the entity exists, 19018 the disk is
// full.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int16_t kEntityDamaged = 19042;
inline constexpr int16_t kEntityInUse = 19085;
inline constexpr int16_t kEntityNoAccess = 19094;
inline constexpr int16_t kEntityTakeOverDeclined = 19084;
inline constexpr int16_t kEntityExists = 19059;
inline constexpr int16_t kEntityDiskFull = 19018;

// The federal id of a new entity (control field 3) until its information is entered.
inline constexpr char kNewFederalId[] = "000000000";

// The tax-data flag of the current entity's misc record as CheckAbEnd last read it.
std::string& TaxDataFlag();

// First start: opens the entity of fields 8 and 55 with the in-use check (creating it first when
// field 241 is "X"); keeps a pending code in the shell's StartPendingCode; field 3 gets the
// federal id, or empty text when no entity could be opened (the start then queues the selection).
void OpenEntityAtStart();
// Reads the current entity's pending code and tax-data flag (TaxDataFlag); the status of the
// open or of the close.
int16_t CheckAbEnd(std::string& pendingCode);
// Offers the selection until an entity opens for this workstation (0) or the user cancels (-1);
// a new id is created. drive and id are the previous entity in and the current one out. When
// another entity than the one current at the call (fields 8 and 55) becomes current, that one's
// in-use mark of this workstation is cleared, so that only the current entity carries it.
int16_t SelectEntity(std::string& drive, std::string& id, int16_t mode);
// The form for a new entity's drive and id; 0 with them, -1 on Esc.
int16_t CreateEntity(std::string_view title, std::string& drive, std::string& id);
// Blanks the current entity's in-use mark when it is this workstation's and operator's.
int16_t ClearLastEntity(std::string_view id);
// Opens the current entity (fields 8 and 55) with the in-use check again, so that it carries this
// workstation's mark once more (after a selection or creation that the user cancelled); nothing
// when no entity is current. The status of the open.
int16_t MarkCurrentEntity();
// The deletion of the entities the user marks on a drive, with the alternate-code set of a single
// one; a new selection when the current entity went. Returns 0.
int16_t DeleteEntities(std::string_view drive, std::string_view id);
// Deletes the alternate-code set KF<name>.ALT of the entity data directory when nobody uses it.
// Returns 0.
int16_t DeleteAltCodeFile(std::string_view drive, std::string_view name);
