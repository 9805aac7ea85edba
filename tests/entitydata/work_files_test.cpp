// Work-file deletion and the shared data path: every name of a workstation's work files in both
// directories, in any case, goes; other files stay; WK moves the work directory; a missing
// directory is no error.
#include <cctype>
#include <filesystem>
#include <string>

#include "entitydata/KVSYDELF.h"
#include "entitydata/KVSYSCTL.h"
#include "platform/dos/dos.h"
#include "tests/entitydata/entity_fixture.h"

namespace {

using tbentity::EntityDataTest;

const char* const kWorkNames[] = {
    "KVDATA01",     "KVDATA01.scn", "WKDIRL01.TMP", "KVCAJE01.RPT", "KVCAJE01.SCN", "KVIPE01.RPT",
    "KVIPE01.SCN",  "KVRPTCTL.01",  "KVSRT011.IN",  "KVSRT011.OUT", "KVSORCTL.01",  "KVSCN.01",
    "WKAUDT01.TMP", "WKAUDT01.REL", "KVEXC01.BAL",  "KVEXC01.SCN",  "KVENTP01"};
const char* const kPriorYearNames[] = {"KVALT01",      "KVALT01.CLN", "KVMPCN01",
                                       "KVMPCN01.CLN", "KVFRCN01",    "KVFRCN01.CLN"};

// Every other letter in lower case, as another system may have left the names.
std::string MixedCase(std::string name) {
  for (std::size_t i = 0; i < name.size(); i += 2)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

class WorkFilesTest : public EntityDataTest {
 protected:
  void SetUp() override {
    EntityDataTest::SetUp();
    tree.setEnv("WSID", "01");
    // Prior-year files apart from the work files, so that both directories are seen to count.
    WriteControlWith({{56, "TB"}, {57, "\\PRIOR"}, {58, "C"}});
    tree.makeDir("C:\\TB\\PRIOR");
  }
  void WriteHost(const std::string& hostDir, const std::string& name) {
    tbtest::WriteHostFile(hostDir + "/" + name, "x");
  }
  std::vector<std::string> Listing(const std::string& mask) {
    std::vector<dos::DirEntry> found;
    dos::FindFiles(mask, 0, found);
    std::vector<std::string> names;
    for (const auto& e : found) names.push_back(e.name);
    return names;
  }
};

TEST_F(WorkFilesTest, EveryWorkFileGoesInAnyCaseAndOtherFilesStay) {
  std::string work = tree.driveDir('C') + "/TB/DATA";
  std::string prior = tree.driveDir('C') + "/TB/PRIOR";
  for (const char* name : kWorkNames) WriteHost(work, MixedCase(name));
  for (const char* name : kPriorYearNames) WriteHost(prior, MixedCase(name));
  WriteHost(work, "KVDATA02");  // another workstation's
  WriteHost(prior, "KVALT01.BAK");
  DeleteWorkFiles();
  EXPECT_EQ(Listing("C:\\TB\\DATA\\*.*"), std::vector<std::string>{"KVDATA02"});
  EXPECT_EQ(Listing("C:\\TB\\PRIOR\\*.*"), std::vector<std::string>{"KVALT01.BAK"});
  EXPECT_EQ(Common().trace.lastError, 0);
}

// The selection lists' work files a killed program left go with the side files of the one it held
// open; another workstation's stay.
TEST_F(WorkFilesTest, LeftListWorkFilesGoWithTheirSideFiles) {
  std::string work = tree.driveDir('C') + "/TB/DATA";
  for (const char* name : {"WKSEL101.TMP", "wksel901.btv", "WKSELG01.TMP", "WKSEL102.BTV"})
    WriteHost(work, name);
  for (const char* side : {"-wal", "-shm", "-lck"})
    WriteHost(work, std::string("wksel901.btv") + side);
  DeleteListWorkFiles();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(work))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"WKSEL102.BTV"});
  EXPECT_EQ(Common().trace.lastError, 0);
}

TEST_F(WorkFilesTest, WorkDriveOverrideDecidesWhichWorkFilesGo) {
  tree.addDrive('D');
  tree.writeFile("D:\\DATA\\KVENTP01", "x");
  tree.writeFile("C:\\TB\\DATA\\KVENTP01", "x");
  tree.setEnv("WK", "D");
  DeleteWorkFiles();
  EXPECT_FALSE(tree.exists("D:\\DATA\\KVENTP01"));
  EXPECT_TRUE(tree.exists("C:\\TB\\DATA\\KVENTP01"));
}

TEST_F(WorkFilesTest, MissingDirectoriesSayNothing) {
  WriteControlWith({{59, "GONE"}, {60, "\\AWAY"}, {56, "GONE"}, {57, "\\TOO"}});
  std::string before = Row(24) + Row(25);
  DeleteWorkFiles();
  EXPECT_EQ(Row(24) + Row(25), before);
  EXPECT_EQ(Common().trace.lastError, 0);
}

TEST_F(WorkFilesTest, SharedDataPathComesFromFields52And75And76Only) {
  WriteControlWith({{52, "C"}, {75, "TB"}, {76, "\\SHARED"}, {55, "D"}, {77, "E"}});
  tree.setEnv("WK", "F");
  EXPECT_EQ(GetSharedDataPath(), "C:\\TB\\SHARED\\");
}

}  // namespace
