// A new account's record as the engine makes it, byte for byte: its key, the imported fields,
// blanks elsewhere and packed zeros (sign F) in the amounts that were not imported, with cents
// and dollar rounded.
#include <gtest/gtest.h>

#include "tests/importer/import_fixture.h"

namespace tbimport {
namespace {

TEST_F(ImportTest, NewAccountHoldsItsFieldsBlanksAndPackedZeros) {
  for (bool dollarRounded : {false, true}) {
    SCOPED_TRACE(dollarRounded ? "dollar rounded" : "with cents");
    Entity entity;
    entity.dollarRounded = dollarRounded;
    CreateEntity(entity);
    Options options;
    options.dataType = 'C';
    WriteOptions(options);
    WriteFormat(kKindAccounts, 'C',
                {{1, 1, -99, -99, -99}, {2, 2, -99, -99, -99}, {4, 3, -99, -99, -99}});
    WriteClient({"1000,Cash in bank,-1234", "2000,Payables,0.00"});
    ASSERT_EQ(Import().exitCode, 0);

    Account cash{"1000", "Cash in bank"};
    cash.current = -1234;
    std::string wanted = AccountRecord(cash, dollarRounded ? 0 : 2);
    std::vector<std::string> accounts = EntityRecords("BA");
    ASSERT_EQ(accounts.size(), 1u) << "a zero line makes no account";
    EXPECT_EQ(accounts[0].substr(4), wanted.substr(4));
  }
}

}  // namespace
}  // namespace tbimport
