// btutil as a build step meets it: create from a description, stat back, load and save records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dos_tree.h"

namespace {

// Runs btutil as a program on host files and checks its exit code, its output and the files it
// leaves. The helpers keep the work files in one directory and chain the commands: a description
// goes to create, then stat, load or save work on the created file. The first two tests feed
// btutil's own output back to it and expect the same text again; the last one checks refusals.
// Rows of a table reuse file names, so create has to replace a file left by the row before.
class BtutilTest : public ::testing::Test {
 protected:
  // Host paths, with a blank in them as build directories may have.
  std::string Path(const std::string& name) const {
    return tree_.driveDir('C') + "/build out/" + name;
  }
  tbtest::RunResult Run(const std::vector<std::string>& args) const {
    return tree_.run(tbtest::BinPath("btutil"), args);
  }
  // Writes a description, creates the file from it and returns what stat prints.
  std::string CreateAndStat(const std::string& name, const std::string& description) {
    tbtest::WriteHostFile(Path(name + ".DSC"), description);
    tbtest::RunResult created = Run({"create", Path(name), Path(name + ".DSC")});
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and would not
    // compile in a function that returns a string. After a failed create, stat therefore still
    // runs.
    EXPECT_EQ(created.exitCode, 0) << created.err;
    tbtest::RunResult stat = Run({"stat", Path(name)});
    EXPECT_EQ(stat.exitCode, 0) << stat.err;
    return stat.out;
  }

  // GoogleTest builds a new fixture for each test, so files last through the rows of one table but
  // do not reach the next test.
  tbtest::DosTree tree_;
};

TEST_F(BtutilTest, StatPrintsTheDescriptionAndCreateFromItGivesTheSameFile) {
  struct Case {
    const char* name;
    const char* description;
    const char* stat;  // what stat prints for it
  };
  // Where a description names no page size, stat shows the one chosen: 512 for records of 116 and
  // 166 bytes, 1024 for 507.
  const Case cases[] = {
      {"entity master",
       "record 116   # the record\nflags 8\nkey 1 4 autoincrement\n"
       "key 5 17 string duplicates modifiable\n",
       "record 116\npage 512\nflags 8\nkey 1 4 autoincrement\n"
       "key 5 17 string duplicates modifiable\n# records 0\n"},
      {"variable-length menu file", "record 166\nvariable\nkey 1 5 string\n",
       "record 166\nvariable\npage 512\nkey 1 5 string\n# records 0\n"},
      {"integer code-list key and a larger page", "record 507\nkey 13 2 integer\n",
       "record 507\npage 1024\nkey 13 2 integer\n# records 0\n"},
      {"segments",
       "record 20\npage 1024\nkey 1 2 string duplicates\nsegment 3 4 unsigned descending\n"
       "segment 7 2 binary\nkey 9 3 string extended\n",
       "record 20\npage 1024\nkey 1 2 string duplicates\nsegment 3 4 unsigned descending\n"
       "segment 7 2 binary\nkey 9 3 string extended\n# records 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stat = CreateAndStat("A.BTV", c.description);
    EXPECT_EQ(stat, c.stat);
    // The stat text must itself be a valid description, so its last line, "# records 0", has to
    // pass as a comment.
    EXPECT_EQ(CreateAndStat("B.BTV", stat), stat);
  }
}

TEST_F(BtutilTest, SaveThenLoadRoundTripsEveryRecordByteForByte) {
  struct Case {
    const char* name;
    const char* description;
    std::vector<std::string> records;
  };
  // The length 9 is given because a plain literal would end at the zero byte. The bytes imitate a
  // record boundary: line end, comma, digits, comma.
  const std::string awkward = std::string("\r\n,12,\x1A\0\xff", 9);
  // Records are out of key order on purpose: the first row has ids 5, 2, 9, so a save that
  // followed the key would write 2, 5, 9 and differ from the input.
  const Case cases[] = {
      {"fixed records with awkward bytes",
       "record 12\nkey 1 4 autoincrement\nkey 5 3 string duplicates\n",
       {std::string("\x05\0\0\0KEYabcde", 12), std::string("\x02\0\0\0KEY\r\n,\x1A\0", 12),
        std::string("\x09\0\0\0ABC", 7) + awkward.substr(0, 5)}},
      {"variable records of several lengths",
       "record 6\nvariable\nkey 1 6 string\n",
       {"000001", "000002" + awkward, "000003" + std::string(3000, 'v'), "000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input;
    // A record is written as its length, a comma, its bytes and CR LF; "000002" with the nine
    // awkward bytes starts "15,". Only the count tells where it ends, as the bytes may hold CR LF
    // themselves.
    for (const std::string& record : c.records)
      input += std::to_string(record.size()) + "," + record + "\r\n";
    tbtest::WriteHostFile(Path("IN.TXT"), input);
    tbtest::WriteHostFile(Path("X.DSC"), c.description);
    for (const char* file : {"ONE.BTV", "TWO.BTV"}) {
      ASSERT_EQ(Run({"create", Path(file), Path("X.DSC")}).exitCode, 0);
    }
    tbtest::RunResult load = Run({"load", Path("ONE.BTV"), Path("IN.TXT")});
    ASSERT_EQ(load.exitCode, 0) << load.err;
    ASSERT_EQ(Run({"save", Path("ONE.BTV"), Path("OUT1.TXT")}).exitCode, 0);
    EXPECT_EQ(tbtest::ReadHostFile(Path("OUT1.TXT")), input);  // physical order, ids kept
    ASSERT_EQ(Run({"load", Path("TWO.BTV"), Path("OUT1.TXT")}).exitCode, 0);
    ASSERT_EQ(Run({"save", Path("TWO.BTV"), Path("OUT2.TXT")}).exitCode, 0);
    EXPECT_EQ(tbtest::ReadHostFile(Path("OUT2.TXT")), input);
  }
}

TEST_F(BtutilTest, ReportsWhatIsWrongAndFails) {
  tbtest::WriteHostFile(Path("OK.DSC"), "record 8\nkey 1 4 string\n");
  ASSERT_EQ(Run({"create", Path("OK.BTV"), Path("OK.DSC")}).exitCode, 0);
  tbtest::WriteHostFile(Path("NOTOURS.BTV"), std::string(200, 'x'));
  struct Case {
    const char* name;
    std::string description;  // written to BAD.DSC when not empty
    std::string input;        // written to BAD.TXT when not empty
    std::vector<std::string> args;
    const char* message;
  };
  // Keys count bytes from 1, so "key 7 4" covers bytes 7 to 10 of an 8-byte record. "4,AAAAxx" is
  // also too short a record, so the line end must be checked before the length. The duplicate row
  // expects record 2 to fail, which needs the load rows before it to have stored no AAAA key.
  const Case cases[] = {
      {"unknown word",
       "record 8\nkeys 1 4 string\n",
       "",
       {"create", Path("N.BTV"), Path("BAD.DSC")},
       "line 2: unknown word \"keys\""},
      {"unknown type",
       "record 8\nkey 1 4 text\n",
       "",
       {"create", Path("N.BTV"), Path("BAD.DSC")},
       "line 2: unknown key type \"text\""},
      {"no record length",
       "key 1 4 string\n",
       "",
       {"create", Path("N.BTV"), Path("BAD.DSC")},
       "no record length"},
      {"layout the manager refuses",
       "record 8\nkey 7 4 string\n",
       "",
       {"create", Path("N.BTV"), Path("BAD.DSC")},
       "status 27"},
      {"length past the end",
       "",
       "8,AAAA",
       {"load", Path("OK.BTV"), Path("BAD.TXT")},
       "runs past the end"},
      {"no line end", "", "4,AAAAxx", {"load", Path("OK.BTV"), Path("BAD.TXT")}, "expected CR LF"},
      {"wrong record length",
       "",
       "9,AAAABBBBC\r\n",
       {"load", Path("OK.BTV"), Path("BAD.TXT")},
       "record 1 has 9 bytes"},
      {"duplicate key",
       "",
       "8,AAAABBBB\r\n8,AAAACCCC\r\n",
       {"load", Path("OK.BTV"), Path("BAD.TXT")},
       "record 2: status 5"},
      {"not a record-manager file", "", "", {"stat", Path("NOTOURS.BTV")}, "status 30"},
      {"missing file", "", "", {"save", Path("NONE.BTV"), Path("O.TXT")}, "status 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty text leaves the file of an earlier row in place, so a row that names BAD.DSC or
    // BAD.TXT must bring its own text.
    if (!c.description.empty()) tbtest::WriteHostFile(Path("BAD.DSC"), c.description);
    if (!c.input.empty()) tbtest::WriteHostFile(Path("BAD.TXT"), c.input);
    tbtest::RunResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // An unknown command ends with 1, apart from the 2 of a known command that fails.
  EXPECT_EQ(Run({"frobnicate"}).exitCode, 1);
}

}  // namespace
