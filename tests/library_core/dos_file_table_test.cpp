// The shared table of open DOS files: reuse by exact name, rewind, must-exist, append in binary,
// look-up, close and delete, close all, a full table, the last failure and the open/close trace.
#include <string>

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "tests/library_core/core_fixture.h"

namespace {

// Drives the single entry point OpenCloseDOSFile through open, look-up, close and delete, and
// checks the table it keeps in Common().dosFiles against what is really on the drive. Open leaves
// the file number in the fixture's number member, and later reads, look-ups and closes use that
// number. The base SetUp replaces Common() before each test, so entries and remembered errors
// start fresh, and its TearDown closes whatever a test leaves open.
class DosFileTable : public tbcore::CoreTest {
 protected:
  int16_t Open(const std::string& name, int16_t mode, int16_t length = 0, int options = 0) {
    // Cleared first, so a zero after a failed open cannot be left over from an earlier success.
    number = 0;
    std::string n = name;
    return OpenCloseDOSFile(kDosFileOpen, number, n, mode, length, options);
  }
  // The file number goes by reference because the call can change it: close with delete sets it to
  // 0. The name, mode and length are placeholders for actions that need only the number.
  int16_t Act(int action, int16_t& fileNumber) {
    std::string name;
    int16_t mode = 0, length = 0;
    return OpenCloseDOSFile(action, fileNumber, name, mode, length, 0);
  }
  int Entries() const {
    int used = 0;
    // An entry with an empty name counts as free.
    for (const auto& e : Common().dosFiles.entries) used += !e.name.empty();
    return used;
  }
  // Drops the first column of row 24 and the trailing blanks, so a message compares without its
  // padding.
  static std::string MessageLine() { return RTrimAll(Row(24).substr(1)); }
  int16_t number = 0;
};

TEST_F(DosFileTable, SameNameReusesItsEntryAndRewindsOnRequest) {
  tree.writeFile("C:\\IN.TXT", "A\r\nB\r\nC\r\n");
  ASSERT_EQ(Open("C:\\IN.TXT", dos::kModeInput), 0);
  int16_t first = number;
  std::string line;
  ASSERT_EQ(dos::ReadLine(first, line), 0);
  EXPECT_EQ(line, "A");

  EXPECT_EQ(Open("C:\\IN.TXT", dos::kModeInput), 0);  // no second open: reading goes on
  EXPECT_EQ(number, first);
  dos::ReadLine(number, line);
  EXPECT_EQ(line, "B");

  EXPECT_EQ(Open("C:\\IN.TXT", dos::kModeInput, 0, kDosFileRewind), 0);
  dos::ReadLine(number, line);
  // Two lines were already read, so getting "A" again shows that the reused entry went back to the
  // start.
  EXPECT_EQ(line, "A");
  EXPECT_EQ(Entries(), 1);

  EXPECT_EQ(Open("c:\\in.txt", dos::kModeInput), 0);  // names compare exactly: a second entry
  EXPECT_NE(number, first);
  EXPECT_EQ(Entries(), 2);
}

TEST_F(DosFileTable, RecordLengthAndModeAsEntered) {
  struct Case {
    int16_t mode, length, wantLength;
  } cases[] = {
      {kDosModeAppend, 128, 128},          // the trace file's open
      {kDosModeAppend, 0, -1},             // 0 means the default
      {kDosModeBinarySharedRead, 64, -1},  // binary always takes the default
  };
  int i = 0;
  for (const auto& c : cases) {
    // Each case gets its own name (F0, F1, F2) because the files stay open, and a repeated name
    // could find an earlier entry.
    std::string name = "C:\\F" + std::to_string(i++) + ".DAT";
    tree.writeFile(name, "x");
    ASSERT_EQ(Open(name, c.mode, c.length), 0) << name;
    std::string found;
    int16_t mode = 0, length = 0;
    // Look-up works from the number and fills in the name, mode and length held in the entry.
    ASSERT_EQ(OpenCloseDOSFile(kDosFileLookup, number, found, mode, length, 0), 0);
    EXPECT_EQ(found, name);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(length, c.wantLength) << name;
  }
}

TEST_F(DosFileTable, MustExistFailsWith53AndIsRemembered) {
  EXPECT_EQ(Open("C:\\NONE.TXT", dos::kModeInput, 0, kDosFileMustExist), 53);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(Common().dosFiles.lastError, 53);
  EXPECT_EQ(Common().dosFiles.lastErrorName, "C:\\NONE.TXT");
  // The failure is recorded twice, in the file table and in the trace state, which also names the
  // failing procedure.
  EXPECT_EQ(Common().trace.lastError, 53);
  EXPECT_EQ(Common().trace.lastErrorProc, "ZHDBXXOC/OpenCloseDOSFile%");
  EXPECT_FALSE(tree.exists("C:\\NONE.TXT"));

  EXPECT_EQ(Open("C:\\NODIR\\X.TXT", kDosModeAppend), 76);  // a failing open of another kind
  EXPECT_EQ(Common().dosFiles.lastErrorName, "C:\\NODIR\\X.TXT");
}

TEST_F(DosFileTable, AppendInBinaryStartsAfterTheLastByte) {
  tree.writeFile("C:\\BIN.DAT", "ABC");
  ASSERT_EQ(Open("C:\\BIN.DAT", dos::kModeBinary, 0, kDosFileAppendBinary), 0);
  // Position 0 writes at the current position, so "D" follows "ABC" instead of replacing "A".
  ASSERT_EQ(dos::PutBytes(number, 0, "D", 1), 0);
  Act(kDosFileClose, number);
  EXPECT_EQ(tree.readFile("C:\\BIN.DAT"), "ABCD");
}

TEST_F(DosFileTable, LookupCloseDeleteAndCloseAll) {
  int16_t unknown = 9;
  std::string name = "stale";
  int16_t mode = 0, length = 0;
  EXPECT_EQ(OpenCloseDOSFile(kDosFileLookup, unknown, name, mode, length, 0), -1);
  // A failed look-up clears the caller's old name.
  EXPECT_EQ(name, "");

  ASSERT_EQ(Open("C:\\KEEP.TXT", kDosModeAppend), 0);
  int16_t keep = number;
  ASSERT_EQ(Open("C:\\GONE.TXT", kDosModeAppend), 0);
  int16_t gone = number;
  EXPECT_EQ(Act(kDosFileCloseDelete, gone), 0);
  EXPECT_EQ(gone, 0);
  EXPECT_FALSE(tree.exists("C:\\GONE.TXT"));
  EXPECT_EQ(Entries(), 1);

  EXPECT_EQ(Act(kDosFileClose, keep), 0);
  EXPECT_TRUE(tree.exists("C:\\KEEP.TXT"));
  EXPECT_EQ(Entries(), 0);

  for (const char* n : {"C:\\A.TXT", "C:\\B.TXT"}) ASSERT_EQ(Open(n, kDosModeAppend), 0);
  int16_t none = 0;
  EXPECT_EQ(Act(kDosFileCloseAll, none), 0);
  EXPECT_EQ(Entries(), 0);
  // Close all was given its own variable, so number still holds B.TXT's number and can be tested
  // here.
  EXPECT_FALSE(dos::IsOpen(number));
}

TEST_F(DosFileTable, AFullTableRefusesWith67AndOpensNothing) {
  // The leading :: reaches the library's table type, which the fixture of the same name hides.
  for (int i = 0; i < ::DosFileTable::kEntries; ++i)
    ASSERT_EQ(Open("C:\\T" + std::to_string(i) + ".TXT", kDosModeAppend), 0) << i;
  EXPECT_EQ(Open("C:\\ONEMORE.TXT", kDosModeAppend), 67);
  EXPECT_EQ(number, 0);
  // Append creates a missing file, as KEEP.TXT shows, so its absence means the refusal came before
  // any open.
  EXPECT_FALSE(tree.exists("C:\\ONEMORE.TXT"));
}

TEST_F(DosFileTable, OpenAndCloseLinesFromLevel1500ButNotForTheTraceFile) {
  const std::string kLogLine = "OCDOSFILE:( 0)FILE=C:\\LOG.TXT; 1;8; 128";
  TraceLevel() = 1500;
  ASSERT_EQ(Open("C:\\LOG.TXT", kDosModeAppend, 128), 0);
  EXPECT_EQ(MessageLine(), kLogLine);
  ASSERT_EQ(Open("C:\\WKDSPM01.TMP", kDosModeAppend, 128), 0);
  // An unchanged line means nothing was written for this open; the level 1499 case below is
  // checked the same way.
  EXPECT_EQ(MessageLine(), kLogLine);
  TraceLevel() = 1499;
  ASSERT_EQ(Open("C:\\OTHER.TXT", kDosModeAppend, 128), 0);
  EXPECT_EQ(MessageLine(), kLogLine);
}

TEST_F(DosFileTable, FileMissing) {
  tree.writeFile("C:\\DATA\\KF000001.ALT", "x");
  struct Case {
    const char* pattern;
    int want;
  } cases[] = {
      {"C:\\DATA\\KF*.ALT", 0}, {"C:\\DATA\\KN*.MAP", 1}, {"C:\\NODIR\\*.*", 1}, {"Q:\\*.*", 1}};
  // A missing directory or an unknown drive gives 1, just like a pattern without a match.
  for (const auto& c : cases) EXPECT_EQ(FileMissing(c.pattern), c.want) << c.pattern;
}

}  // namespace
