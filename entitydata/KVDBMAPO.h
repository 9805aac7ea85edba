// YKC map files, write side: creating a map with its empty description, and writing the
// description and the entries.
#pragma once

#include <cstdint>

#include "entitydata/KVDBMAPI.h"

// Creates the map named in the handle and writes its description record (all-zero description).
// An existing file gives 19059; a name longer than 30 characters is refused. The first and third
// arguments are not read. The result is the status of the last step carried out (create, open,
// insert); the file is closed in every case.
int16_t CreateMap(int16_t first, DataFileHandle& handle, int16_t third);
// Inserts or updates the description record with the caller's description (offset 21, 30
// characters); an update keeps the record id.
int16_t PutMapDesc(DataFileHandle& handle, const MapDescRecord& record);
// Inserts or updates the entry of the record's translate key: an update keeps the file's record
// id; YKC and alt code come from the caller, bytes 29-50 are written as blanks.
int16_t PutMapEntry(DataFileHandle& handle, const MapEntryRecord& record);
