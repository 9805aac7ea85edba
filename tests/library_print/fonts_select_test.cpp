// Soft-font download (HP check, the files sent unchanged in order, CLEARFONTS, a missing file,
// cancel, the font directory of product YK) and printer selection (the list lines, choosing a
// slot, the marks and field 15, cancel, Ctrl+F8).
#include <filesystem>

#include "library/ZHPRFONT.h"
#include "tests/library_print/print_fixture.h"

namespace tbprint {
namespace {

// Runs the probe's fonts and select steps on a workstation whose control fields decide the
// printer, then compares the status, the screen text, the saved fields and the bytes that reached
// a port. Fonts puts recognisable files on the test disk and returns the expected stream, so it
// has to run before Probe, and its result is held against Printed. The control file carries a
// choice from one Probe to the next, and a port's file keeps growing across runs until a test
// removes it.
class FontsTest : public PrintTest {
 protected:
  // Writes the font files into dir ("C:\TB" = the system directory); returns what the printer
  // should receive for the first `count` of them.
  std::string Fonts(const std::string& dir = "C:\\TB", int count = kFontFiles, int skip = -1) {
    // A body is the file's name, a colon, filler and ESC, so a wrong order or a lost byte shows:
    // file 0 has ten 'a', file 1 eleven 'b', file 3 2500 'd'. The skipped file is not written,
    // while files from count on are written but left out of the result.
    std::string sent;
    for (int i = 0; i < kFontFiles; ++i) {
      std::string body = std::string(kFontFileNames[static_cast<size_t>(i)]) + ":";
      body += std::string(i == 3 ? 2500 : 10 + i, static_cast<char>('a' + i));
      body += '\x1b';
      if (i == skip) continue;
      tree.writeFile(dir + "\\" + kFontFileNames[static_cast<size_t>(i)], body);
      if (i < count) sent += body;
    }
    return sent;
  }
};

TEST_F(FontsTest, APrinterThatIsNotHpCompatibleGetsNothing) {
  Workstation({{15, "13 FO"}});
  Fonts();
  // Without keys the run stops while the message waits, which keeps its text on the screen. The
  // second run presses Enter to get past it and reach the printed status.
  Probe("", {"fonts"});
  EXPECT_TRUE(tbtest::Screen().contains("Font downloading halted."));
  EXPECT_TRUE(tbtest::Screen().contains("Selected printer is not HP compatible."));
  Probe("Enter", {"fonts"});
  EXPECT_EQ(Result("fonts"), "fonts=-3");
  EXPECT_FALSE(std::filesystem::exists(Port("LPT1")));
}

TEST_F(FontsTest, TheFontFilesGoOutUnchangedInOrderWithoutInitialisation) {
  DefaultSlot("HP11P1 *10", {{15, "01 P0"}});
  std::string sent = Fonts();
  Probe("", {"fonts"});
  EXPECT_EQ(Result("fonts"), "fonts=0");
  EXPECT_EQ(Printed("LPT1"), sent);

  // Port files are appended to, so the first run's output must go before the second is compared.
  std::filesystem::remove(Port("LPT1"));
  tree.setEnv("CLEARFONTS", "1");
  Probe("", {"fonts"});
  EXPECT_EQ(Printed("LPT1"), "\x1b*c0F" + sent);
}

TEST_F(FontsTest, AMissingFontStopsTheDownloadAfterTheFilesBeforeIt) {
  DefaultSlot("HP11P1 *10", {{15, "01 P0"}, {139, "X"}});
  int missing = 9;  // KZMW12BN.HPF
  ASSERT_STREQ(kFontFileNames[static_cast<size_t>(missing)], "KZMW12BN.HPF");
  // Both count and skip are 9: files 0 to 8 form the expected text, and files after the gap do
  // exist, so a download that carried on would send too much.
  std::string sent = Fonts("C:\\TB", missing, missing);
  Probe("", {"fonts"});
  tbtest::Screen screen;
  EXPECT_TRUE(screen.contains("One or More Font Files Are Missing"));
  for (const char* text : {"Downloading Fonts", "Esc=Cancel", "Progress",
                           "To change fonts options, choose Fonts", "Configuration Menu."})
    EXPECT_TRUE(screen.contains(text)) << text << "\n" << screen.dump();
  Probe("Enter", {"fonts"});
  EXPECT_EQ(Result("fonts"), "fonts=53");
  EXPECT_EQ(Printed("LPT1"), sent + sent);  // both runs sent the same files
}

TEST_F(FontsTest, EscDuringTheDownloadCancelsIt) {
  DefaultSlot("HP11P1 *10", {{15, "01 P0"}});
  std::string sent = Fonts();
  Probe("Esc Esc", {"fonts"});
  EXPECT_EQ(Result("fonts"), "fonts=-1");
  // The 24 bytes are a 12-character name, the colon, ten 'a' and ESC.
  EXPECT_EQ(Printed("LPT1"), sent.substr(0, 24));  // the first file only: its one piece
}

TEST_F(FontsTest, ProductYkTakesItsFontsFromYkp) {
  DefaultSlot("HP11P1 *10", {{15, "01 P0"}, {6, "YK"}});
  tree.makeDir("C:\\YK");
  // The fonts are written to C:\YK alone, so a full download shows that YKP was followed.
  std::string sent = Fonts("C:\\YK");
  tree.setEnv("YKP", "C:\\YK");
  Probe("", {"fonts"});
  EXPECT_EQ(Result("fonts"), "fonts=0");
  EXPECT_EQ(Printed("LPT1"), sent);
}

class SelectTest : public FontsTest {};

TEST_F(SelectTest, TheListShowsEachSlotWithItsPortAndDescription) {
  Workstation({{121, "HP01S4 013"}});
  Probe("", {"select"});
  EXPECT_EQ(last_.exitCode, 124);
  tbtest::Screen screen;
  for (const char* line :
       {"Select Printer", "LPT 1-Office LaserHP", "LPT 2-Second PrinterEP", "FILE -Report FileDK",
        "COM 2-Serial PrinterHP", "NET A-Network PrinterNT"})
    EXPECT_TRUE(screen.contains(line)) << line << "\n" << screen.dump();
  EXPECT_EQ(screen.line(25).find("Ctrl+F8"), std::string::npos);

  Workstation({{18, "YK"}});
  Probe("", {"select"});
  // "Ctrl+F8=Fonts", cut to the hot-key table's 12-character labels.
  EXPECT_NE(tbtest::Screen().line(25).find("Ctrl+F8=Font"), std::string::npos)
      << tbtest::Screen().dump();
}

TEST_F(SelectTest, ChoosingASlotMarksItAndWritesThePrintSetupCode) {
  Workstation({{117, "DK27F1 015"}, {15, "00DP0"}});
  // Two steps down from the first entry reach the FILE slot, the third in the list.
  Probe("Down Down Enter", {"select"});
  EXPECT_EQ(Result("select"), "select=0 line=[FILE -Report FileDK]");
  // The D in third place of 00DP0 is still there after the choice; the characters around it
  // change.
  EXPECT_EQ(ControlField(15), "13DFO     ");
  EXPECT_EQ(ControlField(36), "HP01P1 010");
  EXPECT_EQ(ControlField(40), "EP02P2 011");
  // The mark is the * that replaces the 0 before 15; slots 36 and 40 show 0 in that place.
  EXPECT_EQ(ControlField(117), "DK27F1 *15");

  Probe("Esc", {"select"});  // cancelled: the default slot stays the choice
  EXPECT_EQ(Result("select"), "select=-1 line=[FILE -Report FileDK]");
  EXPECT_EQ(ControlField(117), "DK27F1 *15");
  EXPECT_EQ(ControlField(15), "13DFO     ");
}

TEST_F(SelectTest, CtrlF8ChoosesTheSlotAndSendsItTheFonts) {
  Workstation({{18, "YK"}, {40, "HP11P1 011"}, {15, "00 P0"}});
  std::string sent = Fonts();
  Probe("Down C-F8", {"select"});
  // One step down picks field 40. Its code has P1 where the demo's EP02P2 has P2, so the line
  // reads LPT 1, while the fonts are expected in the LPT2 file.
  EXPECT_EQ(Result("select"), "select=0 line=[LPT 1-Second PrinterHP]");
  EXPECT_EQ(ControlField(15), "01 P0     ");
  EXPECT_EQ(ControlField(40), "HP11P1 *11");
  EXPECT_EQ(Printed("LPT2"), sent);
}

}  // namespace
}  // namespace tbprint
