// Imports from several workstations into one entity at the same time (each having answered OK
// to the entity being in use): every account arrives and the entity's balance totals are the
// sum of what every run changed.
#include <gtest/gtest.h>

#include <future>

#include "tests/importer/import_fixture.h"

namespace tbimport {
namespace {

constexpr int kWorkstations = 4;
constexpr int kAccountsEach = 1000;

class ConcurrentTest : public ImportTest {};

TEST_F(ConcurrentTest, RunsOnOneEntityAtOnceAddUpInItsTotals) {
  Entity entity;
  entity.currentDebits = 10;
  entity.accounts = {{"0001", "Before the runs", "", "", "", 10}};
  CreateEntity(entity);
  WriteFormat(kKindAccounts, 'F', {{1, 1, 10, -99, -99}, {4, 12, 23, 0, 0}});
  for (int w = 1; w <= kWorkstations; ++w) {
    std::string wsid = "0" + std::to_string(w);
    tbtest::InstallWorkstation(tree, {{8, "ACME"}}, wsid);
    Options options;
    options.file = "CLIENT" + wsid + ".PRN";
    tree.writeFile("C:\\TB\\DATA\\KVIMPT" + wsid + ".OPT", OptionsRecord(options));
    std::string text;
    for (int a = 0; a < kAccountsEach; ++a)
      text += Columns({{1, std::to_string(w * 100000 + a)}, {12, "1.00"}}) + "\r\n";
    tree.writeFile("C:\\TB\\DATA\\" + options.file, text);
  }

  std::vector<std::future<tbtest::RunResult>> runs;
  for (int w = 1; w <= kWorkstations; ++w)
    runs.push_back(std::async(std::launch::async, [this, w] {
      std::string command = "WSID=0" + std::to_string(w) + " exec " + tbtest::BinPath("importer");
      return tree.run("/bin/sh", {"-c", command}, "C:\\TB", 120);
    }));
  for (auto& run : runs) {
    tbtest::RunResult result = run.get();
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }

  EXPECT_EQ(EntityRecords("BA").size(), 1u + kWorkstations * kAccountsEach);
  std::string misc = MiscRecord();
  EXPECT_DOUBLE_EQ(Unpacked(misc, 78), 10 + kWorkstations * kAccountsEach * 1.00)
      << "current debits: the sum of the runs";
  EXPECT_DOUBLE_EQ(Unpacked(misc, 92), 0);
  EXPECT_EQ(Text(misc, 35, 1), " ");
}

}  // namespace
}  // namespace tbimport
