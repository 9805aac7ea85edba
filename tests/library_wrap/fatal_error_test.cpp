// Fatal errors as a user meets them: the batch error log of a batch run, the exception screen
// with the last errors, the status help topic, the open-files list, the shell and the quit.
#include <string>
#include <vector>

#include "library/ZHBTCREA.h"
#include "library/ZHUIFATL.h"
#include "library/ZHUIHELP.h"
#include "tests/library_wrap/wrap_fixture.h"
#include "tests/support/screen.h"
#include "tests/support/workstation.h"

namespace {

// Runs a probe program with a list of steps and a key script, then judges it by exit code, output
// and the screen it leaves. Steps placed before the fatal one create the state that the handler
// reports, such as earlier errors or open files. The word done in the output shows that the
// handler returned to its caller, and exit code 124 that the program was still waiting when the
// keys ran out. Field 98 of the control file turns the same fatal step into a batch report. The
// last two tests call the library directly.
constexpr const char* kFatal = "fatal:Cannot read the list|19012|ZHTEST/OpenList";

class FatalErrorProgram : public tbwrap::WrapTest {
 protected:
  void SetUp() override {
    WrapTest::SetUp();
    // Writes the fields to the workstation's control file, so a derived fixture has to change them
    // before it calls this SetUp.
    tbtest::InstallWorkstation(tree, fields);
  }
  tbtest::RunResult Run(std::vector<std::string> steps, const std::string& keys) {
    tree.setKeys(keys);
    return tree.run(WRAPPROBE_PATH, steps, "C:\\TB");
  }
  // A status help library (C:\TB\ZHFSEH1) holding one page of each topic.
  void MakeStatusHelp(const std::vector<std::string>& topics) {
    // The single key starts at position 1 and allows no duplicates, so the two records of one
    // topic must differ within their key bytes.
    std::string spec = BtrieveFileSpec(kHelpRecordLength, 1, 0, 0, 0) +
                       BtrieveKeySpec(1, kHelpKeyLength, 0, 0, 0, 0);
    ASSERT_EQ(CreateBtrieveFile("C:\\TB\\ZHFSEH1", spec, 0), 0);
    int16_t slot = 0;
    ASSERT_EQ(Open("C:\\TB\\ZHFSEH1", 0, slot), 0);
    for (const std::string& topic : topics) {
      // The braces build a string of four bytes with these codes, not text.
      std::string header = {40, 5, 1, 10};
      // Record 0 of a topic carries the header bytes and record 1 the line of text that the F1
      // test looks for.
      for (std::string record : {HelpRecordBytes(topic, 0, 0, header),
                                 HelpRecordBytes(topic, 0, 1, "What status " + topic + " means")}) {
        // Btrieve hands the key value back in this buffer on an insert, so it has room for the
        // whole key.
        std::string key(kHelpKeyLength, ' ');
        auto length = static_cast<int16_t>(record.size());
        ASSERT_EQ(BtrieveFar(btr::kOpInsert, slot, record, length, key, 0), 0);
      }
    }
    Close(slot);
  }
  tbtest::ControlFields fields = {{8, "ABC123"}, {3, "123456789"}};
};

class BatchRun : public FatalErrorProgram {
 protected:
  void SetUp() override {
    // The first four characters, 0017, reappear in the name of the log, WK0017__.TMP.
    fields[98] = "0017 X";
    FatalErrorProgram::SetUp();
  }
};

TEST_F(BatchRun, AppendsTheReportToTheLogAndDoesNotWait) {
  // 31 + 100 + 4 = 135 characters. The log keeps them whole, where the exception screen stops
  // after 120.
  std::string longText = "A failure described at length: " + std::string(100, 'x') + " end";
  // Nothing resets field 98 between the runs, so the second one starts with whatever the first
  // left there and must still run as a batch.
  for (int run = 1; run <= 2; ++run) {
    // No key script: waiting for a key would end the program with 124.
    tbtest::RunResult r = Run({"fatal:" + longText + "|-5|KVTEST/Import"}, "");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("done"), std::string::npos);
  }
  std::string log = tree.readFile("C:\\TB\\WK0017__.TMP");
  const std::string report =
      "The following error occured while processing which may effect the\r\n"
      "results of your request:\r\n"
      "PROGRAM EXCEPTION:    " +
      longText +
      "\r\n"
      "STATUS CODE:          -5  MODULE: KVTEST/Import\r\n"
      "GROUP/TIN IN PROCESS: C:ABC123/123456789\r\n";
  ASSERT_EQ(log.find(report), 0u) << log;
  size_t second = log.find(report, report.size());
  ASSERT_NE(second, std::string::npos) << log;  // the second run appended its own report
  // What lies between the two reports is the time line alone. Its clock value varies, so only the
  // length, the separators at offsets 2, 5 and 13, and the text from offset 19 (10 for the date, 1
  // blank, 8 for the time) are compared.
  std::string line6 = log.substr(report.size(), second - report.size());
  EXPECT_EQ(line6.size(), std::string("mm-dd-yyyy hh:mm:ss  WS01\r\n").size()) << line6;
  EXPECT_EQ(line6.substr(2, 1) + line6.substr(5, 1) + line6.substr(13, 1), "--:");
  EXPECT_EQ(line6.substr(19), "  WS01\r\n");
  // Field 98: its first four characters, "1", its sixth character; written to the file.
  EXPECT_EQ(tbtest::FieldText(tree.readFile("C:\\TB\\KVYLSC01"), 98), "00171X    ");
}

TEST_F(FatalErrorProgram, InteractiveRunShowsTheExceptionScreenWithTheLastErrors) {
  std::string text = std::string(50, 'a') + std::string(70, 'b') + "cut off";
  // The three failing steps come first because rows 12 to 14 show the last DOS, Btrieve and
  // trapped errors, which are kept apart from the fatal status itself.
  tbtest::RunResult r = Run({"dosfail:C:\\NONE.TXT", "btrfail:C:\\TB\\NONE.BTV", "trap:61",
                             "fatal:" + text + "|19012|ZHTEST/OpenList"},
                            "Enter");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("done"), std::string::npos);  // Enter returned to the caller
  tbtest::Screen s;
  EXPECT_EQ(s.text(3, 22, 30), "PROGRAM EXCEPTION HAS OCCURRED");
  EXPECT_EQ(s.text(6, 3, 70), "PROGRAM EXCEPTION:  " + std::string(50, 'a'));
  // Row 6 holds the first 50 characters and row 7 the next 70. Reading 8 columns further proves
  // that the 7 characters of "cut off" were dropped.
  EXPECT_EQ(s.text(7, 3, 78), std::string(70, 'b') + std::string(8, ' '));
  EXPECT_EQ(s.text(8, 3, 25), "STATUS CODE:        19012");
  EXPECT_EQ(s.text(10, 3, 35), "MODULE:             ZHTEST/OpenList");
  EXPECT_EQ(s.text(11, 2, 11), " Rel:1.00  ");
  for (auto [row, want] : {std::pair{12, "LAST DOSFile ERR/FILE 53/C:\\NONE.TXT "},
                           std::pair{13, "LAST BTRIEVE ERR/FILE 19012/C:\\TB\\NONE.BTV  "}})
    EXPECT_EQ(s.text(row, 2, static_cast<int>(std::string(want).size())), want);
  EXPECT_NE(s.line(14).find(" 61/"), std::string::npos) << s.line(14);
  EXPECT_NE(s.line(14).find("/WRAPPROBE( 0/)"), std::string::npos) << s.line(14);
  EXPECT_NE(s.line(15).find("|0/WRAPPROBE"), std::string::npos) << s.line(15);
  EXPECT_EQ(s.line(16).substr(1, 21), "Far/Str/CM/DG/Stk/EMS");
  // Takes the last three characters before the trailing blanks: the EMS column, here with 64 pages
  // free.
  EXPECT_EQ(s.line(16).substr(s.line(16).find_last_not_of(' ') - 2, 3), "|64");
  EXPECT_EQ(s.text(21, 29, 19), "PRESS ENTER TO EXIT");
  EXPECT_EQ(s.line(25).substr(0, 12), " Enter=Exit ");  // no status help library: no F1
  EXPECT_EQ(s.line(25).find("F1"), std::string::npos);
}

TEST_F(FatalErrorProgram, WithoutExpandedMemoryTheScreenShowsNoEmm) {
  tree.setEnv("TB_EMS", "off");
  ASSERT_EQ(Run({kFatal}, "Enter").exitCode, 0);
  tbtest::Screen s;
  EXPECT_NE(s.line(16).find("|noEMM"), std::string::npos) << s.line(16);
}

TEST_F(FatalErrorProgram, StatusHelpIsOfferedWhenTheLibraryHasTheTopic) {
  // Topics are stored in their five-character form, so status 53 has to find 00053 and -1 has to
  // find 000-1. Status 54 has no topic and must not offer F1.
  MakeStatusHelp({"19012", "00053", "000-1"});
  struct Case {
    const char* status;
    bool offered;
  } cases[] = {{"19012", true}, {"53", true}, {"-1", true}, {"54", false}};
  for (const Case& c : cases) {
    ASSERT_EQ(Run({std::string("fatal:x|") + c.status + "|P"}, "Enter").exitCode, 0);
    EXPECT_EQ(tbtest::Screen().line(25).find("F1=Help") != std::string::npos, c.offered)
        << c.status;
  }
  // F1 shows the topic; the script ends while the help waits for Esc.
  EXPECT_EQ(Run({std::string("fatal:x|53|P")}, "F1").exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("What status 00053 means")) << tbtest::Screen().dump();
}

TEST_F(FatalErrorProgram, AltHListsTheOpenFilesAndEscDrawsTheScreenAgain) {
  MakeDataFile("C:\\TB\\DATA\\F.BTV");
  tree.writeFile("C:\\TB\\DATA\\X.TXT", "x");
  // Both files are opened before the fatal step, so they are still open when the handler lists
  // them.
  std::vector<std::string> steps = {"dosopen:C:\\TB\\DATA\\X.TXT", "btropen:C:\\TB\\DATA\\F.BTV",
                                    kFatal};
  tbtest::RunResult listed = Run(steps, "A-H");
  // The script ends while the list is displayed, which leaves the list on the screen for the
  // checks below.
  EXPECT_EQ(listed.exitCode, 124) << listed.err;
  tbtest::Screen list;
  EXPECT_EQ(list.text(3, 1, 9), "DOS FILES");
  EXPECT_EQ(list.text(3, 45, 13), "BTRIEVE FILES");
  EXPECT_EQ(list.text(4, 1, 27), "1 4120 -1 C:\\TB\\DATA\\X.TXT ");
  EXPECT_EQ(list.text(4, 45, 21), "20 C:\\TB\\DATA\\F.BTV  ");

  // A fresh run of the same steps. After Esc the handler waits for a key again, hence 124 once
  // more.
  EXPECT_EQ(Run(steps, "A-H Esc").exitCode, 124);
  EXPECT_EQ(tbtest::Screen().text(3, 22, 30), "PROGRAM EXCEPTION HAS OCCURRED");
}

TEST_F(FatalErrorProgram, AltQChainsToTheReturnProgramOrEnds) {
  tbtest::RunResult ended = Run({kFatal}, "A-Q");
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_EQ(ended.out.find("done"), std::string::npos);  // ended at once, never returned

  tree.installProgram(WRAPPROBE_PATH, "C:\\TB\\BACK.EXE");
  tbtest::RunResult chained = Run({"return:C:\\TB\\BACK.EXE echo:back-again", kFatal}, "A-Q");
  EXPECT_EQ(chained.exitCode, 0) << chained.err;
  // This done comes from the chained program, which runs its own echo step first; the program that
  // failed does not get that far.
  EXPECT_NE(chained.out.find("back-again\ndone"), std::string::npos) << chained.out;
}

TEST_F(FatalErrorProgram, AltSRunsTheShellAndComesBack) {
  // Enter is needed after the shell because the exception screen waits again before it returns to
  // the caller.
  tbtest::RunResult r = Run({kFatal}, "A-S Enter");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Type EXIT to return to the program."), std::string::npos);
  EXPECT_NE(r.out.find("done"), std::string::npos);
}

TEST(ExceptionScreenState, TraceCodesAndDeviceErrorTravelWithAChain) {
  ChainCommon sent;
  sent.trace.procTraceCode = 12;
  // A negative value shows that the sign survives the trip through the serialized form.
  sent.trace.moduleTraceCode = -3;
  sent.trace.deviceError = 2;
  sent.trace.deviceName = "LPT1";
  ChainCommon received;
  ASSERT_TRUE(DeserializeChainCommon(SerializeChainCommon(sent), received));
  EXPECT_EQ(received.trace.procTraceCode, 12);
  EXPECT_EQ(received.trace.moduleTraceCode, -3);
  EXPECT_EQ(received.trace.deviceError, 2);
  EXPECT_EQ(received.trace.deviceName, "LPT1");
}

TEST(StatusHelpTopic, DigitsZeroPaddedToFive) {
  EXPECT_EQ(StatusHelpTopic(19004), "19004");
  EXPECT_EQ(StatusHelpTopic(53), "00053");
  // The sign counts as one of the five characters and the zeros go in front of it: 000-1, not
  // -0001.
  EXPECT_EQ(StatusHelpTopic(-1), "000-1");
}

}  // namespace
