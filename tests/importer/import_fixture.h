// Shared set-up of the import engine tests: a workstation on a drive tree with the shipped rule
// and YKC tables, an entity master made as the menu shell would have it, the options and format
// files written as the import set-up writes them, a client file, and the importer run as a
// process; then the entity's records and the exceptions listing read back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "importsetup/KVIMRECS.h"
#include "tests/importer/import_files.h"
#include "tests/support/dos_tree.h"
#include "tests/support/workstation.h"

namespace tbimport {

// ---- The fixture ------------------------------------------------------------------------------
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The shipped rule table and YKC table in the program directory, as installed.
  void RestoreShippedTables();
  void CreateEntity(const Entity& entity);
  void WriteOptions(const Options& options);
  void WriteFormat(char kind, char dataType, const std::vector<SlotPositions>& slots);
  void WriteClient(const std::vector<std::string>& lines);
  // Creates the map KNCLIENT.MAP with entries (translate key, YKC, alt code).
  void CreateMap(const std::vector<std::vector<std::string>>& entries);

  // Runs the importer in the program directory with a key script ("" = none).
  tbtest::RunResult Import(const std::string& keys = "");

  // Every record of a record-manager file (btutil save), in physical order.
  std::vector<std::string> Records(const std::string& dosPath);
  // The record of the entity whose key (bytes 4-20) starts with prefix; empty when none.
  std::string EntityRecord(const std::string& keyPrefix);
  std::vector<std::string> EntityRecords(const std::string& keyPrefix);
  Account AccountOf(const std::string& number, int decimals = 2);
  std::string MiscRecord();
  std::string Listing();
  std::vector<std::string> ListingLines();
  bool ListingHas(const std::string& text);

  tbtest::DosTree tree;
};

// Runs btutil; fails the test when it fails.
void Btutil(tbtest::DosTree& tree, const std::vector<std::string>& args);
// Creates a record-manager file from a description text and records.
void CreateFile(tbtest::DosTree& tree, const std::string& dosPath, const std::string& description,
                const std::vector<std::string>& records);

}  // namespace tbimport
