// DOS names, masks, directory search, drives, attributes and the error tables.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform_dos/dos_test_support.h"

namespace {

// The entries keep the order the search gave them and nothing is sorted here, so comparing with a
// literal list checks the order of FindFiles' results as well as which names it found.
std::vector<std::string> Names(const std::vector<dos::DirEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

TEST(MaskTest, DosMaskRules) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"??YLSC01", "KVYLSC01", true},
      {"??ylsc01", "kvylsc01", true},
      {"??YLSC", "KVYLSC", true},
      {"??YLSC", "KVYLSC01", false},
      {"??YLSC", "YLSC", false},
      {"KV??????.MST", "KV123456.MST", true},
      {"KV??????.MST", "KV1.MST", true},
      {"KV??????.MST", "KV1.MSX", false},
      {"KF*.ALT", "KFABC.ALT", true},
      {"KF*.ALT", "KF.ALT", true},
      {"KF*.ALT", "KX1.ALT", false},
      {"KF*", "KFABC", true},
      {"KF*", "KFABC.ALT", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"A?B", "AB", false},
      {"A*B.TXT", "AXYZ.TXT", true},
      {"ABCDEFGHIJ.TEXT", "ABCDEFGH.TEX", true},
      {"C:\\TB\\KV*.MST", "KV1.MST", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos::MaskMatches(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
}

TEST_F(DosTest, FullDosPathFoldsAndCuts) {
  tree.addDrive('D');
  tree.makeDir("C:\\TB\\DATA");
  tree.makeDir("D:\\WORK");
  // The rows below without a full path depend on these two directories: "data\kv1.mst" starts from
  // C:\TB, "D:NAME" from D:\WORK.
  ASSERT_EQ(dos::ChangeDirectory("c:\\tb"), 0);
  ASSERT_EQ(dos::ChangeDirectory("d:\\work"), 0);  // the current drive stays C
  // One row traced: in "C:/tb/./data/../x.txt " the slashes count as backslashes, "." drops out,
  // ".." takes DATA away again and the trailing blank is cut, which leaves C:\TB\X.TXT. Wildcards
  // pass in the last part only, and ".." above the root is an error instead of staying at the
  // root.
  struct Case {
    const char* in;
    int rc;
    const char* out;
  } cases[] = {
      {"c:\\tb\\data\\kv1.mst", 0, "C:\\TB\\DATA\\KV1.MST"},
      {"data\\kv1.mst", 0, "C:\\TB\\DATA\\KV1.MST"},
      {"..\\X", 0, "C:\\X"},
      {"\\X", 0, "C:\\X"},
      {"D:NAME", 0, "D:\\WORK\\NAME"},
      {"d:..\\name", 0, "D:\\NAME"},
      {"D:", 0, "D:\\WORK"},
      {"C:/tb/./data/../x.txt ", 0, "C:\\TB\\X.TXT"},
      {"averylongname.text", 0, "C:\\TB\\AVERYLON.TEX"},
      {"KV??????.MST", 0, "C:\\TB\\KV??????.MST"},
      {"Q:\\X", dos::kDeviceUnavailable, ""},
      {"C:\\A*\\B", dos::kBadFileName, ""},
      {"A.B.C", dos::kBadFileName, ""},
      {"C:\\\\TB\\\\DATA\\", 0, "C:\\TB\\DATA"},
      {"A<B", dos::kBadFileName, ""},
      {"C:\\..", dos::kPathNotFound, ""},
      {"", dos::kBadFileName, ""},
  };
  for (const auto& c : cases) {
    std::string full;
    EXPECT_EQ(dos::FullDosPath(c.in, full), c.rc) << c.in;
    // For a refused path only the return code is fixed; what the output string then holds is left
    // open.
    if (c.rc == 0) {
      EXPECT_EQ(full, c.out) << c.in;
    }
  }
  // Resolving "D:" and ".." paths must not have moved the current drive or directory.
  EXPECT_EQ(dos::CurrentDriveAndDirectory(), "C:\\TB");
  std::string dir;
  ASSERT_EQ(dos::CurrentDirectory('d', dir), 0);
  EXPECT_EQ(dir, "\\WORK");
}

TEST_F(DosTest, HostPathMatchesCaseInsensitivelyAndCreatesUpperCase) {
  tree.makeDir("C:\\TB");
  // Written by its host path, so that the mixed case really stands on the disk.
  tbtest::WriteHostFile(tree.driveDir('C') + "/TB/kvYlsc01", "x");
  std::string host;
  // For an existing file the answer carries the spelling found on the disk, not the one asked for;
  // a host that tells case apart would not find the file otherwise.
  ASSERT_EQ(dos::HostPath("c:\\Tb\\KVYLSC01", dos::PathUse::kExisting, host), 0);
  EXPECT_EQ(host, tree.driveDir('C') + "/TB/kvYlsc01");
  ASSERT_EQ(dos::HostPath("c:\\tb\\verylongname.text", dos::PathUse::kCreate, host), 0);
  EXPECT_EQ(host, tree.driveDir('C') + "/TB/VERYLONG.TEX");
  EXPECT_EQ(dos::HostPath("C:\\TB\\MISSING", dos::PathUse::kExisting, host), dos::kFileNotFound);
  EXPECT_EQ(dos::LastDosError(), dos::kDosFileNotFound);
  // Creating excuses a missing file, not a missing directory.
  EXPECT_EQ(dos::HostPath("C:\\NODIR\\X", dos::PathUse::kCreate, host), dos::kPathNotFound);
  EXPECT_EQ(dos::LastDosError(), dos::kDosPathNotFound);
  // FullDosPath lets a mask through, but a mask cannot name one host file, so it is refused here.
  EXPECT_EQ(dos::HostPath("C:\\TB\\K*", dos::PathUse::kExisting, host), dos::kBadFileName);
}

TEST_F(DosTest, ControlFileSearchWithEmptyWorkstationId) {
  for (const char* name : {"KVYLSC", "ABYLSC", "KVYLSC01", "KVYLSC.BAK"}) tree.writeFile(name, "x");
  std::vector<dos::DirEntry> found;
  ASSERT_EQ(dos::FindFiles(std::string("??ylsc") + dos::GetEnv("NOSUCHVAR"), 0, found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"ABYLSC", "KVYLSC"}));
  ASSERT_EQ(dos::FindFiles("C:\\??YLSC01", 0, found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"KVYLSC01"}));
  EXPECT_EQ(dos::FindFiles("C:\\ZZ*.*", 0, found), dos::kFileNotFound);
  // The vector still held KVYLSC01 from the search before; a failed search has to empty it.
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(dos::FindFiles("C:\\NODIR\\*.*", 0, found), dos::kPathNotFound);
}

TEST_F(DosTest, SearchHidesHostNamesAndFollowsAttributeRules) {
  tree.makeDir("C:\\TB\\SUB");
  for (const char* name : {"KV1.MST", "KV1.MST-wal", "KV1.MST-shm", ".profile", "longfilename.txt",
                           "b.txt", "HID.DAT"})
    tbtest::WriteHostFile(tree.driveDir('C') + "/TB/" + name, "data");
  ASSERT_EQ(dos::SetAttributes("C:\\TB\\HID.DAT", dos::kAttrHidden), 0);
  std::vector<dos::DirEntry> found;
  ASSERT_EQ(dos::FindFiles("C:\\TB\\*.*", 0, found), 0);
  // Left out are the names that are not valid DOS names (the -wal and -shm files, the leading dot,
  // the 12-character base), and, with no attributes asked for, the hidden file and the directory.
  // b.txt is reported in upper case.
  EXPECT_EQ(Names(found), (std::vector<std::string>{"B.TXT", "KV1.MST"}));
  EXPECT_EQ(found[1].size, 4u);
  // The attribute bits widen the search: ordinary files are still listed next to the hidden ones
  // and the directories.
  ASSERT_EQ(dos::FindFiles("C:\\TB\\*.*", dos::kAttrDirectory | dos::kAttrHidden, found), 0);
  EXPECT_EQ(Names(found),
            (std::vector<std::string>{".", "..", "B.TXT", "HID.DAT", "KV1.MST", "SUB"}));
  ASSERT_EQ(dos::FindFiles("C:\\*.*", dos::kAttrDirectory, found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"TB"}));  // no dot entries in the root
}

TEST_F(DosTest, DriveMapStates) {
  // With false the drive is mapped but its directory is not made, which stands for an empty
  // diskette drive.
  tree.addDrive('A', "removable", false);
  tree.addDrive('R', "readonly");
  tree.addDrive('N', "remote");
  tree.writeFile("R:\\DATA.TXT", "ro");
  // Letters come in alphabetical order, not in the order of mapping, and A is listed although it
  // is not ready.
  EXPECT_EQ(dos::MappedDrives(), "ACNR");
  std::vector<dos::DirEntry> found;
  EXPECT_EQ(dos::FindFiles("A:\\*.*", 0, found), dos::kDiskNotReady);
  EXPECT_EQ(dos::Open(1, "A:\\X.TXT", dos::kModeOutput), dos::kDiskNotReady);
  EXPECT_EQ(dos::LastDosError(), dos::kDosNotReady);
  tree.makeDir("A:\\");  // the diskette goes in while the program runs
  tree.writeFile("A:\\DISK1.DAT", "1");
  ASSERT_EQ(dos::FindFiles("a:*.*", 0, found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"DISK1.DAT"}));

  EXPECT_EQ(dos::Open(1, "R:\\NEW.TXT", dos::kModeOutput), dos::kPermissionDenied);
  EXPECT_EQ(dos::Open(1, "R:\\DATA.TXT", dos::kModeAppend), dos::kPermissionDenied);
  EXPECT_EQ(dos::MakeDir("R:\\SUB"), dos::kPermissionDenied);
  EXPECT_EQ(dos::DeleteFile("R:\\DATA.TXT"), dos::kPermissionDenied);
  EXPECT_EQ(dos::LastDosError(), dos::kDosWriteProtected);
  ASSERT_EQ(dos::Open(1, "R:\\DATA.TXT", dos::kModeBinary), 0);  // falls back to reading
  // The file is open for reading only by now, so the error is the one for file access, not the
  // drive's kPermissionDenied.
  EXPECT_EQ(dos::PutBytes(1, 1, "x", 1), dos::kPathFileAccessError);
  dos::CloseAll();

  EXPECT_EQ(dos::Open(1, "Q:\\X.TXT", dos::kModeOutput), dos::kDeviceUnavailable);
  EXPECT_EQ(dos::SetCurrentDrive('q'), dos::kDeviceUnavailable);
  uint16_t attributes = 0;
  // Drive numbers count from 1 for A, so N is 14, 3 is C and 17 is the unmapped Q. Bit 0x1000
  // marks a remote drive.
  ASSERT_EQ(dos::IoctlDeviceAttributes('N' - 'A' + 1, attributes), 0);
  EXPECT_EQ(attributes & 0x1000, 0x1000);
  ASSERT_EQ(dos::IoctlDeviceAttributes(3, attributes), 0);
  EXPECT_EQ(attributes & 0x1000, 0);
  EXPECT_EQ(dos::IoctlDeviceAttributes(17, attributes), dos::kDosInvalidDrive);
}

TEST_F(DosTest, BadDriveMapsAreNamed) {
  std::string missing = tree.root() + "/missing";
  struct Case {
    std::string mapText;
    std::string mention;
  } cases[] = {
      {"1=" + tree.root(), "\"1\""},
      {"C=" + missing, "C: maps to a missing directory " + missing},
      {"C" + tree.root(), "\"C" + tree.root() + "\" is not of the form"},
      {"C=" + tree.root() + ",floppy", "unknown option \"floppy\""},
      {"C=relative/dir", "not an absolute path"},
      {"C=" + tree.root() + ";c=" + tree.root(), "C: is mapped twice"},
  };
  for (const auto& c : cases) {
    tree.setEnv("TB_DRIVES", c.mapText);
    std::string message;
    EXPECT_NE(dos::CheckDriveMap(message), 0) << c.mapText;
    EXPECT_NE(message.find(c.mention), std::string::npos) << message;
  }
  // The same missing directory that is an error for C in the table is accepted for a removable
  // drive.
  tree.setEnv("TB_DRIVES", "C=" + tree.root() + ";A=" + missing + ",removable");
  std::string message;
  EXPECT_EQ(dos::CheckDriveMap(message), 0) << message;
}

TEST_F(DosTest, AttributesAndTimes) {
  tree.writeFile("C:\\RO.TXT", "keep");
  ASSERT_EQ(dos::SetAttributes("C:\\RO.TXT", dos::kAttrReadOnly | dos::kAttrArchive), 0);
  uint8_t attributes = 0;
  ASSERT_EQ(dos::GetAttributes("c:\\ro.txt", attributes), 0);
  EXPECT_TRUE(attributes & dos::kAttrReadOnly);
  // Read-only really blocks writes, whoever runs the program.
  EXPECT_EQ(dos::Open(1, "C:\\RO.TXT", dos::kModeOutput), dos::kPathFileAccessError);
  // Asking for read and write explicitly leaves no fallback to reading, unlike the plain binary
  // open on the read-only drive in DriveMapStates.
  EXPECT_EQ(dos::Open(1, "C:\\RO.TXT", dos::kModeBinary, dos::Access::kReadWrite),
            dos::kPathFileAccessError);
  EXPECT_EQ(dos::DeleteFile("C:\\RO.TXT"), dos::kPathFileAccessError);
  // The refused open for output must not have emptied the file first.
  EXPECT_EQ(tree.readFile("C:\\RO.TXT"), "keep");
  ASSERT_EQ(dos::SetAttributes("C:\\RO.TXT", 0), 0);
  ASSERT_EQ(dos::GetAttributes("C:\\RO.TXT", attributes), 0);
  EXPECT_EQ(attributes, 0);
  EXPECT_EQ(dos::DeleteFile("C:\\RO.TXT"), 0);

  tree.writeFile("C:\\T.TXT", "t");
  // DOS packs the date as years since 1980, month and day: 41 << 9 | 7 << 5 | 14 = 21230.
  const uint16_t date = ((2021 - 1980) << 9) | (7 << 5) | 14;
  // Seconds are stored halved in five bits: 31 / 2 gives 15, which reads back as 30 seconds. Only
  // even seconds survive the round trip.
  const uint16_t time = (13 << 11) | (45 << 5) | (31 / 2);
  ASSERT_EQ(dos::SetFileDateTime("C:\\T.TXT", date, time), 0);
  uint16_t d = 0, t = 0;
  ASSERT_EQ(dos::GetFileDateTime("C:\\T.TXT", d, t), 0);
  EXPECT_EQ(d, date);
  EXPECT_EQ(t, time);
}

TEST_F(DosTest, DirectoriesDeleteAndRename) {
  ASSERT_EQ(dos::MakeDir("c:\\newdir"), 0);
  EXPECT_TRUE(tree.exists("C:\\NEWDIR"));
  EXPECT_EQ(dos::MakeDir("C:\\NEWDIR"), dos::kPathFileAccessError);
  EXPECT_EQ(dos::MakeDir("C:\\NONE\\SUB"), dos::kPathNotFound);
  ASSERT_EQ(dos::ChangeDirectory("C:\\NEWDIR"), 0);
  EXPECT_EQ(dos::RemoveDir("C:\\NEWDIR"), dos::kPathFileAccessError);  // the current directory
  // Without leaving NEWDIR first, the next RemoveDir would be refused again.
  ASSERT_EQ(dos::ChangeDirectory(".."), 0);
  EXPECT_EQ(dos::RemoveDir("C:\\NEWDIR"), 0);
  EXPECT_EQ(dos::RemoveDir("C:\\NEWDIR"), dos::kPathNotFound);

  // The record manager's side files go along with their file.
  for (const char* name : {"KV1.MST", "KV1.MST-wal", "KV1.MST-shm"})
    tbtest::WriteHostFile(tree.driveDir('C') + "/" + name, name);
  ASSERT_EQ(dos::RenameFile("C:\\KV1.MST", "C:\\KV2.MST"), 0);
  const std::string c = tree.driveDir('C');
  // Each file was filled with its own first name, so the old name inside proves that the side file
  // was moved, not made new.
  EXPECT_EQ(tbtest::ReadHostFile(c + "/KV2.MST-wal"), "KV1.MST-wal");
  EXPECT_FALSE(std::filesystem::exists(c + "/KV1.MST-shm"));
  tree.writeFile("C:\\OTHER.MST", "o");
  EXPECT_EQ(dos::RenameFile("C:\\KV2.MST", "C:\\OTHER.MST"), dos::kFileAlreadyExists);
  EXPECT_EQ(dos::RenameFile("C:\\NONE.MST", "C:\\X.MST"), dos::kFileNotFound);
  tree.addDrive('D');
  // The refused rename leaves KV2.MST on C, where the deletion below still needs it.
  EXPECT_EQ(dos::RenameFile("C:\\KV2.MST", "D:\\KV2.MST"), dos::kRenameAcrossDisks);
  ASSERT_EQ(dos::DeleteFile("C:\\KV2.MST"), 0);
  EXPECT_FALSE(std::filesystem::exists(c + "/KV2.MST-wal"));
  EXPECT_FALSE(std::filesystem::exists(c + "/KV2.MST-shm"));

  for (const char* name : {"WK1.TMP", "WK2.TMP", "KEEP.DAT"}) tree.writeFile(name, "w");
  ASSERT_EQ(dos::DeleteFile("C:\\WK*.TMP"), 0);
  EXPECT_FALSE(tree.exists("C:\\WK1.TMP"));
  EXPECT_TRUE(tree.exists("C:\\KEEP.DAT"));
  // A mask that matches nothing is an error, not an empty success.
  EXPECT_EQ(dos::DeleteFile("C:\\WK*.TMP"), dos::kFileNotFound);
}

TEST(DosVersionTest, FromEnvironment) {
  tbtest::DosTree tree;
  struct Case {
    const char* value;
    int version;
  } cases[] = {{"", 622}, {"3.30", 330}, {"3.20", 320}, {"500", 500}, {"5", 500}, {"junk", 622}};
  // A value with a point is major times 100 plus minor, 3.30 giving 330; a lone 5 counts as a
  // major version, while 500 is taken as it stands. Empty or unreadable text gives 622.
  for (const auto& c : cases) {
    tree.setEnv("TB_DOSVER", c.value);
    EXPECT_EQ(dos::DosVersion(), c.version) << c.value;
  }
}

TEST(DisplayLinesTest, WithoutAConsoleTheRowsOfTbRows) {
  tbtest::DosTree tree;
  // Only 43 and 50 change the answer; 30 falls back to 25 and is not rounded to a neighbour.
  const std::pair<const char*, int> cases[] = {{"", 25}, {"43", 43}, {"50", 50}, {"30", 25}};
  for (const auto& [rows, lines] : cases) {
    tree.setEnv("TB_ROWS", rows);
    EXPECT_EQ(dos::DisplayLines(), lines) << rows;
  }
}

// The run-time error cannot be derived from the DOS error alone: EAGAIN gives 75 with DOS error
// 33, and ENOMEDIUM 71 with 21, while RunTimeErrorFromDos turns 33 into 127 and 21 into 61.
TEST(ErrorTableTest, HostFailuresGiveTheirDosErrorAndRunTimeError) {
  struct Case {
    int err;
    int runTime;
    int dos;
  } cases[] = {{ENOENT, 53, 2},  {ENOTDIR, 76, 3}, {EACCES, 75, 5},
               {ENOSPC, 61, 39}, {EROFS, 70, 19},  {EEXIST, 58, 80},
               {EXDEV, 74, 17},  {EAGAIN, 75, 33}, {ENOMEDIUM, 71, 21}};
  for (const auto& c : cases) {
    // Cleared for each row, so that a code left by the row before cannot pass for this one's.
    dos::ClearLastDosError();
    EXPECT_EQ(dos::RecordHostError(c.err), c.runTime) << c.err;
    EXPECT_EQ(dos::LastDosError(), c.dos) << c.err;
  }
}

TEST(ErrorTableTest, CriticalErrorModuleTables) {
  struct Case {
    int dos;
    int runTime;
  } cases[] = {{0, 0},   {2, 53},  {3, 76},   {5, 75},  {15, 77}, {21, 61},  {22, 67},
               {27, 83}, {32, 87}, {33, 127}, {39, 61}, {80, 58}, {200, 127}};
  for (const auto& c : cases) EXPECT_EQ(dos::RunTimeErrorFromDos(c.dos), c.runTime) << c.dos;
  // Critical errors have their own numbering: 0 is a real error here and gives 70, where DOS error
  // 0 means none, and 2 gives 71 instead of 53.
  EXPECT_EQ(dos::RunTimeErrorFromCriticalError(0), 70);
  EXPECT_EQ(dos::RunTimeErrorFromCriticalError(2), 71);
  EXPECT_EQ(dos::RunTimeErrorFromCriticalError(13), 127);
}

}  // namespace
