// Shared set-up of the entity data tests: a fresh program on a drive tree with a control record
// whose directories are C:\TB (tables) and C:\TB\DATA (entity data, shared data, work files), and
// raw access to a keyed file's records through the record manager wrapper.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "library/ZHBTRVQF.h"
#include "platform/btrieve/btrieve.h"
#include "tests/library_core/core_fixture.h"

namespace tbentity {

inline std::map<int, std::string> StandardFields() {
  return {{8, "ACME"}, {18, "KV"},     {21, "DEM"}, {50, "TB"}, {51, ""},       {52, "C"},
          {53, "TB"},  {54, "\\DATA"}, {55, "C"},   {56, "TB"}, {57, "\\DATA"}, {58, "C"},
          {59, "TB"},  {60, "\\DATA"}, {61, "C"},   {70, "C"},  {75, "TB"},     {76, "\\DATA"}};
}

class EntityDataTest : public tbcore::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    tree.makeDir("C:\\TB\\DATA");
    WriteControl(StandardFields());
  }
  void TearDown() override {
    int16_t slot = 0, length = 0;
    std::string data, key;
    BtrieveFar(btr::kOpReset, slot, data, length, key, 0);
    CoreTest::TearDown();
  }
  void WriteControlWith(const std::map<int, std::string>& changes) {
    std::map<int, std::string> fields = StandardFields();
    for (const auto& [field, value] : changes) fields[field] = value;
    WriteControl(fields);
  }

  // Every record of a keyed file in physical order (the file opened and closed here).
  static std::vector<std::string> Records(const std::string& name, std::size_t recordLength) {
    std::vector<std::string> records;
    int16_t slot = 0, length = 0;
    std::string none, key = name + " ";
    if (BtrieveFar(btr::kOpOpen, slot, none, length, key, 0) != 0) return records;
    int op = btr::kOpStepFirst;
    for (;;) {
      std::string data(recordLength, '\0');
      length = static_cast<int16_t>(recordLength);
      std::string scratch(64, ' ');
      if (BtrieveFar(op, slot, data, length, scratch, 0) != 0) break;
      records.push_back(data.substr(0, static_cast<std::size_t>(length)));
      op = btr::kOpStepNext;
    }
    std::string closeKey(64, ' ');
    BtrieveFar(btr::kOpClose, slot, none, length, closeKey, 0);
    return records;
  }
  // The record of a file whose bytes 4-20 are key (empty when none).
  static std::string RecordWithKey(const std::string& name, std::size_t recordLength,
                                   const std::string& key) {
    for (const std::string& r : Records(name, recordLength))
      if (r.substr(4, 17) == key) return r;
    return "";
  }
};

inline std::string Zeros(std::size_t n) {
  return std::string(n, '\0');
}

}  // namespace tbentity
