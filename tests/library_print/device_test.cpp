// The print device and print lines: the device the default slot names, the initialisation
// strings by pitch, lines per inch and quality, the line modes, file and command targets, the
// network start and end commands with their spliced values, and the device-error questions.
#include <filesystem>

#include "tests/library_print/print_fixture.h"

namespace tbprint {
namespace {

constexpr const char* kOpen = "printer:D;10;6;;0";
constexpr const char* kOpenOnly = "printer:D;10;6;;2";
constexpr const char* kClose = "printer:D;10;6;;1";

// A printer control file in which string k of printer type t reads "T<t>S<k>", for the types
// given (directory entries 0 to the last type).
std::string LabelledControlFile(const std::vector<int>& types, int firstType = 1) {
  int last = 0;
  for (int t : types) last = std::max(last, t - firstType + 1);
  std::string bytes(static_cast<size_t>((last + 1) * 38), ' ');
  for (int t : types) {
    int entry = t - firstType + 1;
    std::string name = "Printer " + std::to_string(t);
    name.resize(32, ' ');
    char position[8];
    std::snprintf(position, sizeof position, "%6zu", bytes.size() + 1);
    bytes.replace(static_cast<size_t>(entry * 38), 38, name + position);
    for (int k = 1; k <= 12; ++k) {
      std::string s = "T" + std::to_string(t) + "S" + std::to_string(k);
      bytes += static_cast<char>(s.size());
      bytes += s;
    }
  }
  return bytes;
}

class DeviceTest : public PrintTest {
 protected:
  // Opens the default slot's device, prints "Hello", closes it; the probe's device.
  std::string PrintHello(const std::string& slot) {
    DefaultSlot(slot);
    Probe("", {kOpen, "line:Hello;0", kClose});
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return First("printer=");
  }
  void Batch(const std::string& name) {
    tree.writeFile("C:\\TB\\" + name + ".BAT", "@ECHO " + name + " %1 %2 %3>>C:\\TB\\NET.LOG\r\n");
  }
  std::string NetLog() const {
    return tree.exists("C:\\TB\\NET.LOG") ? tree.readFile("C:\\TB\\NET.LOG") : "";
  }
  void NetworkCommandFile(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) {
      std::string record = r;
      record.resize(75, ' ');
      bytes += record;
    }
    tree.writeFile("C:\\TB\\ZHYLNTSP", bytes);
  }
};

TEST_F(DeviceTest, TheDefaultSlotsPortCodeNamesTheDeviceAndSysopenReplacesIt) {
  struct Case {
    const char* slot;
    const char* sysopen;
    const char* device;
    const char* port;
  } cases[] = {
      {"HP01P1 *10", "", "LPT1:BIN", "LPT1"},        {"HP01P2 *11", "", "LPT2:BIN", "LPT2"},
      {"HP01S3 *13", "", "COM1:9600,N,8,1", "COM1"}, {"HP01S4 *14", "", "COM2:9600,N,8,1", "COM2"},
      {"HP01S3 *13", "PRN", "PRN", "PRN"},
  };
  for (const Case& c : cases) {
    for (const char* port : kPorts) std::filesystem::remove(Port(port));
    tree.setEnv("SYSOPEN", c.sysopen);
    EXPECT_EQ(PrintHello(c.slot), std::string("printer=0 device=[") + c.device + "]") << c.slot;
    // Type 1 sends an empty initialisation string, then its carriage return.
    EXPECT_EQ(Printed(c.port), "\rHello\r\n") << c.slot;
  }
}

TEST_F(DeviceTest, ADiskFileSlotPrintsToItsWorkstationsFileInThePrintDirectory) {
  tree.setEnv("WSID", "03");
  Workstation({{36, "DK07F1 *15"}}, "03");
  Probe("", {kOpen, "line:Report;0", kClose});
  EXPECT_EQ(First("printer="), "printer=0 device=[C:\\TB\\DATA\\WKOUTP03.P7]");
  std::string printed = tree.readFile("C:\\TB\\DATA\\WKOUTP03.P7");
  EXPECT_EQ(printed,
            "\x1b"
            "E\x1b(s10H\x1b&l6D\x1b*o-1Q\rReport\r\n");
}

TEST_F(DeviceTest, TheInitialisationStringFollowsPitchLinesPerInchAndQuality) {
  const std::string esc = "\x1b";
  struct Case {
    const char* slot;
    const char* open;
    std::string sent;
  } cases[] = {
      {"XX05P1 *10", "printer:D;10;6;;0", "T5S1\r"},
      {"XX05P1 *10", "printer:q;12;8;;0", "T5S8\r"},
      {"XX05P1 *10", "printer:D;15;8;;0", "T5S11\r"},
      {"XX05P1 *10", "printer:Q;17;6;;0", "T5S2\r"},  // any other pitch is pitch 10
      {"XX11P1 *10", "printer:B;10;6;;0", "T11S1\r" + esc + "&l1e0l66f6D" + esc + "&a0R\r\n"},
      {"XX12P1 *10", "printer:D;15;6;;0", "T12S9\r" + esc + "m660,0,0,3,510"},
      {"XX12P1 *10", "printer:b;15;6;;0",
       "T12S9\r" + esc + "m660,0,0,3,510" + esc + "m660,0,0,0,510\r\n"},
      {"XX30P1 *10", "printer:Q;10;6;;0", "T30S2\r"},
      {"XX05P1 *10", "printer:D;10;6;;2", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Port("LPT1"));
    DefaultSlot(c.slot);
    tree.writeFile("C:\\TB\\EXTRPRNT", LabelledControlFile({5, 11, 12}));
    tree.writeFile("C:\\TB\\EXTRUNSP", LabelledControlFile({30}, 29));
    Probe("", {c.open, kClose});
    EXPECT_EQ(Printed("LPT1"), c.sent) << c.slot << " " << c.open;
  }
  // The initialisation alone, to the device already open.
  std::filesystem::remove(Port("LPT1"));
  Probe("", {kOpenOnly, "printer:Q;12;6;;3", kClose});
  EXPECT_EQ(Printed("LPT1"), "T5S6\r");
}

TEST_F(DeviceTest, ControlStringsComeFromTheShippedFilesAndCustomisablePrintersNeedNoFile) {
  Probe("", {"control:11;12;8;Q;1", "control:2;15;6;D;1", "control:29;10;6;D;1",
             "control:32;10;6;D;1", "control:0;10;6;D;1"});
  EXPECT_EQ(Result("control=0 name=[PCL"),
            "control=0 name=[PCL Laser Printer] string=[\\eE\\e(8U\\e(s0p12h10v0s0b3T\\e&l8D"
            "\\e(s2Q]");
  EXPECT_EQ(Result("control=0 name=[ESC"),
            "control=0 name=[ESC/P 9-Pin Dot Matrix] string=[\\eP\x0f\\e2\\ex0]");
  EXPECT_EQ(Result("control=0 name=[Cust"), "control=0 name=[Customizable Printer 1] string=[]");
  EXPECT_EQ(Result("control=0 name=[(unch"), "control=0 name=[(unchanged)] string=[(unchanged)]");

  std::filesystem::remove(tree.hostPath("C:\\TB\\EXTRUNSP"));
  std::filesystem::remove(tree.hostPath("C:\\TB\\EXTRPRNT"));
  Probe("", {"control:30;10;6;D;1", "control:5;10;6;D;1"});
  EXPECT_EQ(Result("control=0"), "control=0 name=[CUSTOMIZABLE] string=[]");
  EXPECT_EQ(Result("control=53"), "control=53 name=[(unchanged)] string=[(unchanged)]");
}

TEST_F(DeviceTest, TheFileStaysCachedUntilAReleaseAndAShortListGivesAnEmptyString) {
  std::string file = LabelledControlFile({3});
  file.resize(file.size() - 10);  // the last strings of the list are cut off
  tree.writeFile("C:\\TB\\EXTRPRNT", file);
  Probe("", {"control:3;10;6;D;0", "delete:C:\\TB\\EXTRPRNT", "control:3;15;8;Q;1",
             "control:3;10;6;D;1"});
  // The second and third answers come from the cache (string 12 was cut: empty), the last
  // finds the file gone.
  EXPECT_EQ(Result("control=0 name=[Printer 3] string=[T3S1]"),
            "control=0 name=[Printer 3] string=[T3S1]");
  EXPECT_EQ(Result("control=0 name=[Printer 3] string=[]"), "control=0 name=[Printer 3] string=[]");
  EXPECT_EQ(Result("control=53"), "control=53 name=[(unchanged)] string=[(unchanged)]");
}

TEST_F(DeviceTest, LineModesEndLinesTrimOrSendTheTextAsItStands) {
  Probe("", {kOpenOnly, "line:Total   ;0", "line:Sub  ;3", "line:\\e&k2S  ;1", "line:raw ;7",
             "line:;0", kClose});
  EXPECT_EQ(Printed("LPT1"), "Total\r\nSub\r\x1b&k2S  raw \r\n");
}

TEST_F(DeviceTest, ACommandTargetAndASerialDeviceGetTheSameBytes) {
  tree.setEnv("TB_COM1", "|cat >" + OutDir() + "/serial.txt");
  DefaultSlot("HP02S3 *13");
  Probe("", {kOpen, "line:Serial line;0", kClose});
  EXPECT_EQ(tbtest::ReadHostFile(OutDir() + "/serial.txt"),
            "\x1bP\x12\x1b"
            "2\x1bx0\rSerial line\r\n");
}

TEST_F(DeviceTest, ClosingKeepsThePrinterStatesFirstEightCharactersAndSetsTheNinthToZero) {
  Workstation({{235, "ABCDEFGH1X"}});
  Probe("", {kOpen, "field:235", kClose, "field:235"});
  EXPECT_EQ(Result("field 235="), "field 235=[ABCDEFGH0]");
}

TEST_F(DeviceTest, NetworkPrintersRunTheirStartAndEndCommands) {
  for (const char* name : {"CAPTURE", "ENDCAP", "SPOOL", "ENDSPOOL", "NPRINT", "ENDSPL"})
    Batch(name);
  struct Case {
    const char* slot;
    std::vector<std::string> records;  // ZHYLNTSP; empty = none
    tbtest::ControlFields fields;
    const char* device;
    const char* log;
  } cases[] = {
      // A 1125-byte file has start commands only; CAPTURE gets ENDCAP at close.
      {"NT01NB *10", std::vector<std::string>(15), {}, "LPT1:BIN", "CAPTURE Q=B\r\nENDCAP\r\n"},
      {"NT01NA *10", {"SPOOL /Q=LASER"}, {}, "LPT1:BIN", "SPOOL /Q=LASER\r\nENDSPOOL\r\n"},
      // A longer file has end commands too.
      {"NT01NA *10", {"SPOOL A"}, {}, "LPT1:BIN", "SPOOL A\r\nENDSPL 1\r\n"},
      // Without the file: field 41 and the printer's queue text (field 42 + letter).
      {"NT01NB *10",
       {},
       {{41, "CAPTURE"}, {43, "Q=OFFICE"}},
       "LPT1:BIN",
       "CAPTURE Q=OFFICE\r\nENDCAP\r\n"},
      // No start command: the disk print file, which NPRINT is given at the end.
      {"NT01NA *10",
       {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "NPRINT Q=LASER"},
       {},
       "C:\\TB\\DATA\\WKOUTP01.P1",
       "NPRINT C:\\TB\\DATA\\WKOUTP01.P1 Q=LASER\r\n"},
  };
  cases[0].records[1] = "CAPTURE Q=B";
  cases[2].records.resize(30);
  cases[2].records[15] = "ENDSPL 1";
  for (const Case& c : cases) {
    std::filesystem::remove(tree.hostPath("C:\\TB\\NET.LOG"));
    std::filesystem::remove(tree.hostPath("C:\\TB\\ZHYLNTSP"));
    tbtest::ControlFields fields = c.fields;
    DefaultSlot(c.slot, fields);
    if (!c.records.empty()) NetworkCommandFile(c.records);
    Probe("", {kOpenOnly, "line:Queued;0", kClose});
    EXPECT_EQ(First("printer="), std::string("printer=0 device=[") + c.device + "]")
        << c.slot << " " << c.log;
    EXPECT_EQ(NetLog(), c.log) << c.slot;
  }
  EXPECT_EQ(tree.readFile("C:\\TB\\DATA\\WKOUTP01.P1"), "Queued\r\n");
}

TEST_F(DeviceTest, ValuesSplicedIntoNetworkCommandsCannotRedirectOrAddACommand) {
  Batch("CAPTURE");
  Batch("NPRINT");
  struct Case {
    tbtest::ControlFields fields;
    bool commandFile;
    const char* result;
    const char* message;  // the refusal's message box; "" none
  } cases[] = {
      // A queue text with a redirection: nothing runs, and the user is told.
      {{{41, "CAPTURE"}, {42, "Q >HACK.T"}},
       false,
       "printer=5 device=[]",
       "Network Print Queue Not Valid -- Q >HACK.T"},
      {{{41, "CAPTURE"}, {42, "%PATH%"}},
       false,
       "printer=5 device=[]",
       "Network Print Queue Not Valid -- %PATH%"},
      // A queue text without a configured command is not a command.
      {{{42, "CAPTURE"}}, false, "printer=0", ""},
      // A print directory whose name the interpreter would expand.
      {{{73, "\\%PATH%"}},
       true,
       "printer=64 device=[]",
       "Print File Name Not Valid -- C:\\TB\\%PATH%\\WKOUTP01.P1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    std::filesystem::remove(tree.hostPath("C:\\TB\\ZHYLNTSP"));
    tbtest::ControlFields fields = c.fields;
    DefaultSlot("NT01NA *10", fields);
    if (c.commandFile) {
      std::vector<std::string> records(16);
      records[15] = "NPRINT Q=LASER";
      NetworkCommandFile(records);
    }
    if (*c.message) {
      Probe("", {kOpenOnly, kClose});  // the message waits for OK
      EXPECT_EQ(last_.exitCode, 124);
      EXPECT_TRUE(tbtest::Screen().contains(c.message)) << tbtest::Screen().dump();
    }
    Probe(*c.message ? "Enter" : "", {kOpenOnly, kClose});
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    EXPECT_EQ(First("printer=").substr(0, std::string(c.result).size()), c.result);
    EXPECT_EQ(NetLog(), "");
    EXPECT_FALSE(tree.exists("C:\\TB\\HACK.T"));
  }
}

TEST_F(DeviceTest, ATargetThatCannotBeOpenedAsksAndRetriesUntilTheUserCancels) {
  tree.setEnv("TB_LPT1", OutDir() + "/missing/lpt1.txt");
  const std::vector<std::string> steps = {kOpenOnly, "line:Hello;0", "line:After;0", kClose};

  Probe("", steps);  // the question waits for an answer
  EXPECT_EQ(last_.exitCode, 124);
  EXPECT_TRUE(tbtest::Screen().contains("Device fault (25) -- lost connection.  Continue?"));

  Probe("Enter", steps);  // OK retries: the write fails again and the question comes back
  EXPECT_EQ(last_.exitCode, 124);
  EXPECT_EQ(Result("line="), "");
  EXPECT_TRUE(tbtest::Screen().contains("Device fault (25)"));

  Probe("Enter Esc", steps);  // Cancel: -1, and what follows goes to NUL
  EXPECT_EQ(last_.exitCode, 0) << last_.err;
  EXPECT_NE(last_.out.find("line=-1\nline=0\n"), std::string::npos) << last_.out;
  EXPECT_FALSE(std::filesystem::exists(OutDir() + "/missing"));
}

TEST_F(DeviceTest, EscWhilePrintingAsksWhetherToContinue) {
  Probe("Esc Esc", {kOpenOnly, "lines:5;Row", kClose});
  EXPECT_EQ(Result("lines="), "lines=-1 sent=0");
  EXPECT_EQ(Printed("LPT1"), "Row 1\r\n");

  std::filesystem::remove(Port("LPT1"));
  Probe("Esc Enter", {kOpenOnly, "lines:5;Row", kClose});
  EXPECT_EQ(Result("lines="), "lines=0 sent=5");
  EXPECT_EQ(PrintedLines(Printed("LPT1")).size(), 5u);
}

TEST_F(DeviceTest, APrintFileThatCannotBeCreatedIsReportedWhenALineIsPrinted) {
  DefaultSlot("DK01F1 *15", {{73, "\\NOWHERE"}});
  Probe("Enter", {kOpenOnly, "line:Lost;0"});
  EXPECT_EQ(First("printer="), "printer=76 device=[]");
  EXPECT_EQ(Result("line="), "line=76");
  EXPECT_TRUE(last_.err.empty()) << last_.err;
}

}  // namespace
}  // namespace tbprint
