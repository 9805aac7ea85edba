// The workstation questions as the user meets them: the screen, the answers edited in their
// cycle, the checks on F5 with their messages, the help box, the DOS path screen, and which DOS
// programs the typed path or the hard disk gives.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/install_fixture.h"

namespace {

namespace fs = std::filesystem;

using InstallerQuestions = tbinst::InstallerTest;

struct Shown {
  int row, column;
  std::string text;
};

TEST_F(InstallerQuestions, ScreenAnswersChecksAndHelp) {
  tree.addDrive('B', "removable", false);  // boot drive without a diskette: no DOS prompt
  const std::vector<Shown> questions = {
      {5, 20, "Is this Workstation Part of a Network? (Y/N)"},
      {7, 13, "Do You Need a Diskette to Boot this Computer? (Y/N)"},
      {9, 35, "Which Drive Do You Boot From?"},
      {25, 1, " Esc=Cancel F1=Help F5=Accept "},
      {5, 66, " "},
      {7, 66, " "},
      {9, 66, " "},
  };
  struct Case {
    const char* keys;
    std::vector<Shown> shown;
  } cases[] = {
      {"", questions},
      {"X F5", {{0, 0, " Invalid Entry in Yes/No Field, Must Enter Y or N. "}}},
      {"N Enter N Enter 1 F5", {{0, 0, " Invalid Boot Drive Entered. "}}},
      {"N Enter Y Enter C F5",
       {{0, 0, " COMMAND.COM not found on drive C "},
        {0, 0, " Enter the drive used to boot this computer. "}}},
      {"N Enter Y Enter B F5", {{0, 0, " COMMAND.COM not found on drive B "}}},
      // A wrong answer is edited again; a right one moves on; the boot drive is upper case.
      {"X Enter", {{5, 66, "X"}, {7, 66, " "}}},
      {"N Enter N Enter c", {{5, 66, "N"}, {7, 66, "N"}, {9, 66, "C"}}},
      {"Y Enter F1",
       {{0, 0, "========= Help Screen ========"},
        {0, 0, " The Information Requested is Necessary to "},
        {0, 0, " Continue the Installation Process.  Consult"},
        {0, 0, " Your System Administrator If You Are Unsure"},
        {0, 0, " of the Proper Response to these Questions."},
        {0, 0, " Press <F5> to Continue Installation or"},
        {0, 0, " <ESCAPE> to Cancel the Process."},
        {0, 0, " Press <Enter> to Leave this Help Screen."}}},
      // Closing the help box draws the screen again with the answers kept.
      {"Y Enter F1 Enter", {{5, 20, "Is this Workstation Part of a Network? (Y/N)"}, {5, 66, "Y"}}},
      // Not on a network, booting from the hard disk: the DOS directory is asked for.
      {"N Enter N Enter C F5 Enter",
       {{5, 10, "Vornalis Requires the DOS Program MODE.COM."},
        {6, 10, "If DOS is NOT in your path enter the DOS path."},
        {7, 10, "If DOS IS in your path press F5 to continue installing."},
        {8, 10, "An Example of a DOS path is: C:\\DOS"},
        {10, 10, "Enter the path to the DOS directory"},
        {25, 1, " Esc=Cancel F5=Accept "}}},
      {"N Enter N Enter C F5 Enter \"c:\\\\nodos\" F5",
       {{0, 0, " MODE not found on C:\\NODOS\\ "}, {0, 0, " Enter the path to DOS Directory. "}}},
  };
  for (const Case& c : cases) {
    fs::remove(tree.hostPath("C:\\CONFIG.SYS"));
    auto r = Run(c.keys);
    ASSERT_EQ(r.exitCode, 124) << c.keys << ": " << r.err;
    tbtest::Screen s;
    for (const Shown& want : c.shown) {
      if (want.row == 0)
        EXPECT_TRUE(s.contains(want.text)) << c.keys << ": " << want.text << "\n" << s.dump();
      else
        EXPECT_EQ(s.text(want.row, want.column, static_cast<int>(want.text.size())), want.text)
            << c.keys << "\n"
            << s.dump();
    }
    EXPECT_FALSE(s.contains("Abort")) << s.dump();
  }
}

TEST_F(InstallerQuestions, DosProgramsFromTheTypedPathOrTheBootDrive) {
  struct Case {
    std::vector<std::string> files;  // on C besides COMMAND.COM
    const char* answers;             // after the questions and the CONFIG.SYS "Yes"
    std::vector<std::string> copied, notCopied;
  } cases[] = {
      {{"C:\\DOS\\MODE.COM"}, "\"C:\\\\DOS\" F5", {"MODE.COM"}, {"MODE.EXE"}},
      {{"C:\\DOS\\MODE.COM"}, "\"C:\\\\DOS\\\\\" F5", {"MODE.COM"}, {"MODE.EXE"}},
      {{"C:\\DOS\\MODE.EXE"}, "\"C:\\\\DOS\" F5", {"MODE.EXE"}, {"MODE.COM"}},
      // DOS on the search path: COMMAND.COM alone.
      {{"C:\\DOS\\MODE.COM"}, "F5", {}, {"MODE.COM", "MODE.EXE"}},
      // A path without MODE is asked again, cleared.
      {{"C:\\DOS\\MODE.COM"}, "\"C:\\\\X\" F5 Enter \"C:\\\\DOS\" F5", {"MODE.COM"}, {}},
  };
  for (const Case& c : cases) {
    fs::remove_all(tree.hostPath("C:\\DOS"));
    fs::remove_all(tree.hostPath("C:\\VUZEVI"));
    PrepareDestination('C', "VUZEVI", "KVTB", "KV");
    tree.writeFile("C:\\CONFIG.SYS", "FILES=20\r\n");
    tree.writeFile("C:\\COMMAND.COM", "interpreter");
    for (const std::string& f : c.files) tree.writeFile(f, f);
    auto r = Run(std::string(tbinst::kHardDiskAnswers) + " " + c.answers + " Enter");
    ASSERT_EQ(r.exitCode, 0) << c.answers << ": " << r.err;
    for (const char* dir : {"C:\\VUZEVI\\KVTB\\", "C:\\VUZEVI\\"}) {
      EXPECT_EQ(File(std::string(dir) + "COMMAND.COM"), "interpreter") << dir;
      for (const std::string& name : c.copied)
        EXPECT_EQ(File(dir + name), "C:\\DOS\\" + name) << c.answers << " " << dir << name;
      for (const std::string& name : c.notCopied)
        EXPECT_FALSE(Exists(dir + name)) << c.answers << " " << dir << name;
    }
  }
}

}  // namespace
