// Automatic report list files, write side: creating an empty list, and writing and deleting its
// records.
#pragma once

#include <cstdint>
#include <string_view>

#include "entitydata/KVDBATOI.h"

// Stores a non-empty fileName in the handle, then creates the file named there, empty (it is
// neither opened nor given a record). An existing file gives 19059; a name longer than 30
// characters is refused. The first and fourth arguments are not read.
int16_t CreateAutoReportFile(int16_t first, DataFileHandle& handle, std::string_view fileName,
                             int16_t fourth);
// Reads the record whose key 1 is key (kind + line id, 17 characters) into record and deletes it;
// a record that is not there counts as deleted (0).
int16_t DeleteAutoReportRecord(DataFileHandle& handle, AutoReportRecord& record,
                               std::string_view key);
// Inserts or updates the record of key (its first 2 characters the kind, its last 15 the line
// id): an update gives the caller's record the stored id and byte 61; an insert a zero id and
// byte 61 "0". The caller's record is written with its own kind and line id as the key.
int16_t WriteAutoReportRecord(DataFileHandle& handle, AutoReportRecord& record,
                              std::string_view key);
