// Alternate-code set files, write side: creating a set with its header, and writing its lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "entitydata/KVDBALTI.h"

// Creates the set named in the handle and writes its "HA" header (flag "0", empty description).
// A missing directory is made (every missing level, "Creating Sub-directories" on the message
// line) and the create tried again. An existing file gives 19059; a name longer than 30
// characters is refused. The first and third arguments are not read. The result is the status of
// the first failing step, else of the close.
int16_t CreateAltFile(int16_t first, DataFileHandle& handle, int16_t third);

// Writes one line: the record of lookupKey (kind 2, code A 5, code B 5, code C 3) is updated
// when the set has it, keeping its record id, else the record is inserted with a new id. The key
// (with its two blanks), description and flag come from the caller's record.
int16_t WriteAltRecord(DataFileHandle& handle, const AltCodeRecord& record,
                       std::string_view lookupKey);
