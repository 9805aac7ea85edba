// The import exceptions viewer run as a process on a drive tree: the listing shown in the file
// viewer, printing it, then this workstation's listing and options file deleted, and nobody
// else's.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/util_recovery/utility_fixture.h"

namespace {

const std::string kWork = "C:\\TB\\DATA\\";

class ExceptionsViewTest : public tbutil::UtilityTest {
 protected:
  void WriteImportFiles(const std::string& wsid, bool listing) {
    if (listing) {
      tree.writeFile(kWork + "KVIMPT" + wsid + ".RPT",
                     "            Import File Exceptions Listing\r\n\r\n"
                     "Line #12:  1000  Cash in bank\r\n"
                     "* * LINE NOT IMPORTED: Field '1000X' Does not pass edit\r\n\f\r\n");
    }
    tree.writeFile(kWork + "KVIMPT" + wsid + ".OPT", std::string(85, 'O'));
  }
  bool Exists(const std::string& wsid, const std::string& extension) const {
    return tree.exists(kWork + "KVIMPT" + wsid + extension);
  }
};

TEST_F(ExceptionsViewTest, TheListingIsShownThenItAndTheOptionsFileAreDeleted) {
  WriteImportFiles("01", true);
  WriteImportFiles("02", true);
  // While the viewer waits for a key: the listing on the screen, its view file built.
  tbtest::RunResult run = Run("KVIMVIEW", "");
  EXPECT_EQ(run.exitCode, 124);
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("KVZ IMPORT EXCEPTIONS LISTING")) << screen.dump();
  EXPECT_TRUE(screen.contains("* * LINE NOT IMPORTED: Field '1000X' Does not pass edit"));
  EXPECT_TRUE(screen.contains("* * End of Report * *"));
  EXPECT_TRUE(Exists("01", ".RPT") && Exists("01", ".OPT") && Exists("01", ".TMP"));

  run = Run("KVIMVIEW", "Esc");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* extension : {".RPT", ".OPT", ".TMP"}) {
    EXPECT_FALSE(Exists("01", extension)) << extension;
  }
  EXPECT_TRUE(Exists("02", ".RPT") && Exists("02", ".OPT"));
}

TEST_F(ExceptionsViewTest, WithoutAListingTheViewerSaysSoAndTheOptionsFileStillGoes) {
  for (bool options : {true, false}) {
    SCOPED_TRACE(options ? "options file" : "nothing");
    if (options) WriteImportFiles("01", false);
    tbtest::RunResult run = Run("KVIMVIEW", "");
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_TRUE(tbtest::Screen().contains("Cannot Open View File, ERR = 53"))
        << tbutil::ScreenText();
    // OK on the message ends the program: no other message waits for a key.
    run = Run("KVIMVIEW", "Enter");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(Exists("01", ".OPT"));
  }
}

// A network printer whose queue text would redirect the print command: F7 says so, runs nothing,
// prints nothing, and the listing stays on the screen.
TEST_F(ExceptionsViewTest, AQueueTextThatIsRefusedIsReportedAndNothingIsPrinted) {
  std::string printed = tree.root() + "/lpt1.out";
  tree.setEnv("TB_LPT1", printed);
  Install({{SysField::PrinterSlot1, "NT01NA *10"},
           {SysField::NetworkPrintCommand, "CAPTURE"},
           {SysField::NetworkQueueA, "Q >HACK.T"}});
  tree.writeFile("C:\\TB\\CAPTURE.BAT", "@ECHO CAPTURE %1 %2>>C:\\TB\\NET.LOG\r\n");
  WriteImportFiles("01", true);
  tbtest::RunResult run = Run("KVIMVIEW", "F7");
  EXPECT_EQ(run.exitCode, 124) << run.err;
  EXPECT_TRUE(tbtest::Screen().contains("Network Print Queue Not Valid -- Q >HACK.T"))
      << tbutil::ScreenText();
  // OK on the message: the viewer is still open on the listing; Esc then ends it.
  run = Run("KVIMVIEW", "F7 Enter");
  EXPECT_EQ(run.exitCode, 124) << run.err;
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("KVZ IMPORT EXCEPTIONS LISTING")) << screen.dump();
  EXPECT_TRUE(screen.contains("* * LINE NOT IMPORTED: Field '1000X' Does not pass edit"));
  EXPECT_FALSE(screen.contains("STATUS CODE"));
  WriteImportFiles("01", true);
  run = Run("KVIMVIEW", "F7 Enter Esc");
  EXPECT_EQ(run.exitCode, 0) << run.err << tbutil::ScreenText();
  EXPECT_FALSE(Exists("01", ".RPT"));
  EXPECT_FALSE(std::filesystem::exists(printed));
  EXPECT_FALSE(tree.exists("C:\\TB\\NET.LOG"));
  EXPECT_FALSE(tree.exists("C:\\TB\\HACK.T"));
}

// Entries wider than the screen are read whole: the listing opens with the width of its longest
// line and the sideways keys show every character; printing sends the whole lines.
TEST_F(ExceptionsViewTest, ALongEntryIsReadWholeWithTheSidewaysKeys) {
  std::string entry =
      "* * Ausstehende Einlagen auf das gezeichnete Kapital, nicht eingefordert (Aktiva) und "
      "eingeforderte Nachschuesse der Gesellschafter TRUNCATED: Exceeds Maximum Field Length of 15";
  entry += std::string(200 - entry.size() - 4, '.') + " END";
  ASSERT_EQ(entry.size(), 200u);
  tree.writeFile(kWork + "KVIMPT01.RPT", "Import File Exceptions Listing\r\n\r\n" + entry + "\r\n");
  std::string shown;
  for (const char* keys : {"", "Right", "Right Right"}) {
    tbtest::RunResult run = Run("KVIMVIEW", keys);
    ASSERT_EQ(run.exitCode, 124) << run.err;
    shown += tbtest::Screen().line(4) + "|";
  }
  EXPECT_EQ(shown,
            entry.substr(0, 80) + "|" + entry.substr(80, 80) + "|" + entry.substr(120) + "|");
  EXPECT_NE(tbtest::Screen().line(25).find("←→"), std::string::npos);

  std::string printed = tree.root() + "/lpt1.out";
  tree.setEnv("TB_LPT1", printed);
  tbtest::RunResult run = Run("KVIMVIEW", "F7 Home Esc");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(tbtest::ReadHostFile(printed).find(entry + "\r\n"), std::string::npos)
      << tbtest::ReadHostFile(printed);
}

}  // namespace
