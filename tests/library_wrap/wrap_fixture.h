// Shared set-up of the wrapper tests: the core tests' fresh program state on a drive tree, plus
// a record of every call the wrapper makes to the record manager.
#pragma once

#include <string>
#include <vector>

#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "platform/btrieve/btrieve.h"
#include "tests/library_core/core_fixture.h"

namespace tbwrap {

struct ManagerCall {
  int op;
  int keyNumber;
  int status;
};

inline std::vector<ManagerCall>& ManagerCalls() {
  static std::vector<ManagerCall> calls;
  return calls;
}

class WrapTest : public tbcore::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ManagerCalls().clear();
    SetBtrieveCallObserver([](int op, int keyNumber, int status) {
      ManagerCalls().push_back({op, keyNumber, status});
    });
  }
  void TearDown() override {
    Reset();
    SetBtrieveCallObserver(nullptr);
    CoreTest::TearDown();
  }

  static int16_t Reset() {
    int16_t slot = 0, length = 0;
    std::string data, key;
    return BtrieveFar(btr::kOpReset, slot, data, length, key, 0);
  }
  // Opens name (the key buffer is name + " ") and returns the status; slot receives the slot.
  static int16_t Open(const std::string& name, int mode, int16_t& slot) {
    std::string data, key = name + " ";
    int16_t length = 0;
    return BtrieveFar(btr::kOpOpen, slot, data, length, key, mode);
  }
  static int16_t Close(int16_t& slot) {
    std::string data, key(64, ' ');
    int16_t length = 0;
    return BtrieveFar(btr::kOpClose, slot, data, length, key, 0);
  }
  // Inserts a record into the keyed data file of slot.
  static int16_t Insert(int16_t slot, std::string& record) {
    std::string key(64, ' ');
    auto length = static_cast<int16_t>(record.size());
    return BtrieveFar(btr::kOpInsert, slot, record, length, key, KeyedDataFile::kDataKey);
  }
  // Inserts a new 40-byte record of `fill` characters (id 0: the record manager gives the id).
  static int16_t InsertNew(int16_t slot, char fill) {
    std::string record(40, fill);
    SetRecordLong(record, KeyedDataFile::kIdOffset, 0);
    return Insert(slot, record);
  }
  // A keyed data file of 40-byte records (its directory made first).
  void MakeDataFile(const std::string& name) {
    size_t slash = name.rfind('\\');
    if (slash > 2) tree.makeDir(name.substr(0, slash));
    ASSERT_EQ(KeyedDataFile::Create(name, 40, 0), 0) << name;
  }
  // The open mode the record manager received for the last open.
  static int LastOpenMode() {
    for (auto it = ManagerCalls().rbegin(); it != ManagerCalls().rend(); ++it)
      if (it->op == btr::kOpOpen) return it->keyNumber;
    return 999;
  }
  static int CallsOf(int op) {
    int n = 0;
    for (const auto& c : ManagerCalls()) n += c.op == op;
    return n;
  }
  static int UsedSlots() {
    int used = 0;
    for (int k = 0; k <= kBtrSlots; ++k) used += !Common().btrieve.positionBlock[k].empty();
    return used;
  }
};

}  // namespace tbwrap
