// The directory builders over the worked examples, the environment overrides WK, LZ, TMP, TEMP
// and VORNARAM, the product VD, and a workstation without a control file.
#include <functional>
#include <vector>

#include "library/ZHSYSCTL.h"
#include "tests/library_sysctl/sysctl_fixture.h"

namespace {

using Env = std::map<std::string, std::string>;

struct DirCase {
  const char* what;
  bool controlFile;
  tbtest::ControlFields fields;
  Env env;
  std::function<std::string()> builder;
  std::string expected;
};

std::string PathFromFieldsWithDrive(std::string drive, int16_t base) {
  return PathFromFields(drive, base) + "|" + drive;  // the result and the drive given back
}

// Fields of the worked work-directory example on top of the demo workstation.
tbtest::ControlFields WorkExample() {
  return {{SysField::TableDirDrive, "C"},
          {SysField::WorkDirPart1, "WORK"},
          {SysField::WorkDirPart2, "\\WS01"},
          {SysField::WorkDirDrive, "C"}};
}

tbtest::ControlFields With(tbtest::ControlFields fields, const tbtest::ControlFields& more) {
  for (const auto& [field, value] : more) fields[field] = value;
  return fields;
}

TEST_F(SysCtlTest, DirectoryBuilders) {
  const tbtest::ControlFields demo;
  const std::vector<DirCase> cases = {
      // The demo workstation: every program meets on C:\TB and C:\TB\DATA.
      {"demo table directory", true, demo, {}, TableDir, "C:\\TB\\"},
      {"demo entity data directory", true, demo, {}, EntityDataDir, "C:\\TB\\DATA\\"},
      {"demo work directory", true, demo, {}, WorkDir, "C:\\TB\\DATA\\"},
      {"demo system directory", true, demo, {}, SystemDir, "C:\\TB\\"},
      {"demo print directory", true, demo, {}, DirSet72, "C:\\TB\\DATA\\"},
      {"demo prior-year directory", true, demo, {}, DirSet56, "C:\\TB\\DATA\\"},
      {"demo temporary directory", true, demo, {}, TempDir, "C:\\TB\\DATA\\"},
      {"demo firm name", true, demo, {}, FirmName, "Tallybook Demo Practice"},
      {"demo slash path", true, demo, {}, SlashPath, "/TB\\DATA/C"},
      // Work directory: parts concatenated as stored; WK gives the drive, compared by case.
      {"work directory as stored", true, WorkExample(), {}, WorkDir, "C:\\WORK\\WS01\\"},
      {"WK names another drive", true, WorkExample(), {{"WK", "d:"}}, WorkDir, "d:\\WS01\\"},
      {"WK names the reference drive in lower case",
       true,
       WorkExample(),
       {{"WK", "c:"}},
       WorkDir,
       "c:\\WS01\\"},
      {"WK set empty is unset", true, WorkExample(), {{"WK", ""}}, WorkDir, "C:\\WORK\\WS01\\"},
      // PathFromFields: the drive given, else WK, else field base + 2, stored back.
      {"an empty drive takes field base + 2",
       true,
       demo,
       {},
       [] { return PathFromFieldsWithDrive("", SysField::EntityDataPart1); },
       "C:\\TB\\DATA\\|C"},
      {"an empty drive takes WK",
       true,
       demo,
       {{"WK", "E"}},
       [] { return PathFromFieldsWithDrive("", SysField::WorkDirPart1); },
       "E:\\DATA\\|E"},
      {"a drive the user names",
       true,
       demo,
       {{"WK", "E"}},
       [] { return PathFromFieldsWithDrive("A", SysField::EntityDataPart1); },
       "A:\\DATA\\|A"},
      // Entity data, print and prior-year directories on another drive.
      {"entity data on another drive",
       true,
       {{SysField::EntityDataDrive, "D"}},
       {},
       EntityDataDir,
       "D:\\DATA\\"},
      {"LZ gives the print drive", true, demo, {{"LZ", "Q:"}}, DirSet72, "Q:\\DATA\\"},
      {"prior-year reference is field 70",
       true,
       {{SysField::DirSet68Drive, "D"}},
       {},
       DirSet56,
       "C:\\DATA\\"},
      // Product VD: "\" between the parts.
      {"VD table directory",
       true,
       {{SysField::ProductCode, "VD"}, {SysField::TableDirPart2, "KV"}},
       {},
       TableDir,
       "C:\\TB\\KV\\"},
      {"VD work directory on another drive",
       true,
       With(WorkExample(), {{SysField::ProductCode, "VD"}}),
       {{"WK", "d"}},
       WorkDir,
       "d:\\\\WS01\\"},
      // System directory.
      {"field 139 set: system directory of 87-89",
       true,
       {{SysField::SystemDirFlag, "X"},
        {SysField::SystemDirPart1, "SYS"},
        {SysField::SystemDirDrive, "D"}},
       {},
       SystemDir,
       "D:\\SYS\\"},
      {"root-form directory set",
       true,
       {{SysField::DirSet81Part1, "A"}, {SysField::DirSet81Part2, "\\B"}},
       {},
       DirSet81,
       "C:\\A\\B\\"},
      // Slash path from another drive: part 2 without its first character.
      {"slash path of another drive",
       true,
       {{SysField::EntityDataDrive, "D"}},
       {},
       SlashPath,
       "/DATA/D"},
      // Temporary directory.
      {"TMP", true, demo, {{"TMP", "C:\\TEMP"}}, TempDir, "C:\\TEMP\\"},
      {"TMP ending with a backslash", true, demo, {{"TMP", "C:\\TEMP\\"}}, TempDir, "C:\\TEMP\\"},
      {"TMP of 18 characters",
       true,
       demo,
       {{"TMP", "C:\\TEMPORARY\\FILES"}},
       TempDir,
       "C:\\TB\\DATA\\"},
      {"TEMP with leading blanks", true, demo, {{"TEMP", "  D:\\T\\"}}, TempDir, "D:\\T\\"},
      {"TMP before TEMP", true, demo, {{"TMP", "E:\\X"}, {"TEMP", "D:\\T"}}, TempDir, "E:\\X\\"},
      // RAM drive copies: VORNARAM's drive root first, for a wildcard name the first match.
      {"VORNARAM with the file",
       true,
       demo,
       {{"VORNARAM", "R"}},
       [] { return RamDirFile(0, "KVFSNM1.BTV"); },
       "R:\\KVFSNM1.BTV"},
      {"VORNARAM wildcard",
       true,
       demo,
       {{"VORNARAM", "R"}},
       [] { return RamDirFile(0, "KVFSNM?.BTV"); },
       "R:\\KVFSNM1.BTV"},
      {"VORNARAM without the file",
       true,
       demo,
       {{"VORNARAM", "R"}},
       [] { return RamDirFile(0, "MISSING.BTV"); },
       "C:\\TB\\MISSING.BTV"},
      {"VORNARAM naming no drive",
       true,
       demo,
       {{"VORNARAM", "Z"}},
       [] { return RamDirFile(59, "KVFSNM1.BTV"); },
       "C:\\TB\\DATA\\KVFSNM1.BTV"},
      {"no VORNARAM, entity directory",
       true,
       demo,
       {},
       [] { return RamDirFile(53, "KVFSNM1.BTV"); },
       "C:\\TB\\DATA\\KVFSNM1.BTV"},
      // Without a control file every builder gives an empty text, TempDir unless TMP or TEMP.
      {"no control file: TableDir", false, {}, {}, TableDir, ""},
      {"no control file: WorkDir", false, {}, {{"WK", "D"}}, WorkDir, ""},
      {"no control file: SystemDir", false, {}, {}, SystemDir, ""},
      {"no control file: SystemDirSet",
       false,
       {},
       {},
       [] { return std::to_string(SystemDirSet()); },
       "0"},
      {"no control file: EntityDataDir", false, {}, {}, EntityDataDir, ""},
      {"no control file: DirSet72", false, {}, {{"LZ", "Q"}}, DirSet72, ""},
      {"no control file: DirSet56", false, {}, {}, DirSet56, ""},
      {"no control file: DirSet101", false, {}, {}, DirSet101, ""},
      {"no control file: SlashPath", false, {}, {}, SlashPath, ""},
      {"no control file: FirmName", false, {}, {}, FirmName, ""},
      {"no control file: PathFromFields",
       false,
       {},
       {},
       [] { return PathFromFieldsWithDrive("", SysField::EntityDataPart1); },
       "|"},
      {"no control file: TempDir", false, {}, {}, TempDir, ""},
      {"no control file: TempDir with TEMP", false, {}, {{"TEMP", "D:\\T"}}, TempDir, "D:\\T\\"},
      {"no control file: RamDirFile",
       false,
       {},
       {},
       [] { return RamDirFile(0, "KVFSNM1.BTV"); },
       "KVFSNM1.BTV"},
  };
  tree_.addDrive('R');
  tree_.writeFile("R:\\KVFSNM1.BTV", "menu");
  tree_.writeFile("R:\\KVFSNM2.BTV", "menu");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dos::DeleteFile("C:\\TB\\KVYLSC01");
    if (c.controlFile) Install(c.fields);
    for (const char* name : {"WK", "LZ", "TMP", "TEMP", "VORNARAM"}) tree_.setEnv(name, "");
    for (const auto& [name, value] : c.env) tree_.setEnv(name, value);
    Common() = ChainCommon{};
    EXPECT_EQ(c.builder(), c.expected);
  }
}

}  // namespace

// The demo workstation's control file lets every program meet on its files: the directory of
// fields 50 + 54 is the shared data directory (75 + 76), the work directory's parts (59 + 60)
// name the entity data directory, and the entity data directory is the shared data directory,
// all on the program drive.
TEST_F(SysCtlTest, DemoControlFileLetsEveryProgramMeetOnItsFiles) {
  const std::string demo = tbtest::ControlFileTemplate();
  auto joined = [&](int16_t part1, int16_t part2) {
    return tbtest::Field(demo, part1) + tbtest::Field(demo, part2);
  };
  const std::string shared = joined(SysField::SharedDataPart1, SysField::SharedDataPart2);
  EXPECT_EQ(shared, "TB\\DATA");
  EXPECT_EQ(joined(SysField::TableDirPart1, SysField::EntityDataPart2), shared);
  EXPECT_EQ(joined(SysField::WorkDirPart1, SysField::WorkDirPart2),
            joined(SysField::EntityDataPart1, SysField::EntityDataPart2));
  EXPECT_EQ(joined(SysField::EntityDataPart1, SysField::EntityDataPart2), shared);
  for (int16_t drive : {SysField::EntityDataDrive.number, SysField::WorkDirDrive.number,
                        SysField::SharedDataDrive.number}) {
    EXPECT_EQ(tbtest::Field(demo, drive), tbtest::Field(demo, SysField::TableDirDrive)) << drive;
  }
  EXPECT_EQ(tbtest::Field(demo, SysField::ProductCode), "KV");
  EXPECT_EQ(tbtest::Field(demo, SysField::InstalledProduct), "KV");
}
