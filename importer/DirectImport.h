// The Great Plains direct import: each account record of the general-ledger account file
// becomes an account of the entity, the beginning balance the prior-year balance and the
// beginning balance plus the thirteen period amounts the current-year balance.
#pragma once

#include <string>

#include "importer/RecordFile.h"

class ImportRun;

// The general-ledger account file (218-byte records read in the order of key 1), read-only.
class DirectSourceFile : public BtrieveFile {
 public:
  explicit DirectSourceFile(const std::string& fileName);
};

// The options' path followed by the options' file name.
std::string BuildSourceName(const ImportRun& run);
// The account number of a record: segment 1, then "-" and segments 2-4 with at least 3, 4 and
// 3 digits, blank-padded to 15.
std::string DirectAccountNumber(const std::string& record);
// Imports every record; returns 1 when it ends, so that the run is finished.
int DirectImport(ImportRun& run);
