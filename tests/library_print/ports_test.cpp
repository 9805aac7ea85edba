// The host layer's printer ports: device names, host targets (files, commands, the default file),
// faults at the write and their retry, and disk files through the same channels.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos.h"
#include "platform/printer/printer.h"
#include "tests/support/dos_tree.h"

namespace {

// Drives the printer channels directly, in the test's own process, with host files and shell
// commands standing in for printers. A TB_ variable such as TB_LPT1 names a port's target, so it
// is set before the port is written to. Send covers the usual open, write and close; tests that
// look at a fault between two writes call the channel functions themselves.
class PortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests of one program share its process, so channels and other DOS state from an earlier
    // test must not reach this one.
    dos::ResetProcessState();
    out = tree.root() + "/out";
    std::filesystem::create_directories(out);
  }
  // A failed ASSERT leaves the test body at once, perhaps with a channel still open; it is closed
  // here before the tree is destroyed.
  void TearDown() override { dos::CloseAll(); }

  // Opens, writes each piece, closes; the first nonzero status.
  int Send(const std::string& device, const std::vector<std::string>& pieces) {
    int channel = 0;
    int rc = prn::Open(device, channel);
    // After a failure the remaining pieces are skipped, but an opened channel is still closed.
    // Channel 0 means that nothing was opened.
    for (const auto& piece : pieces)
      if (rc == 0) rc = prn::Write(channel, piece);
    int closed = channel ? prn::Close(channel) : 0;
    return rc ? rc : closed;
  }

  tbtest::DosTree tree;
  std::string out;
};

TEST_F(PortsTest, DeviceNamesNameTheirPortWhateverFollowsTheColon) {
  // Case does not matter and text after the colon is ignored. A dot instead of a colon, as in
  // LPT1.TXT, makes it an ordinary file name.
  struct Case {
    const char* name;
    prn::Port port;
  } cases[] = {
      {"LPT1:BIN", prn::Port::kLpt1},
      {"lpt2", prn::Port::kLpt2},
      {"PRN", prn::Port::kPrn},
      {"COM1:9600,N,8,1", prn::Port::kCom1},
      {"com2:", prn::Port::kCom2},
      {"NUL", prn::Port::kNul},
      {"C:\\TB\\WKOUTP01.P7", prn::Port::kNone},
      {"LPT3", prn::Port::kNone},
      {"LPT1.TXT", prn::Port::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(prn::PortOfName(c.name), c.port) << c.name;
  EXPECT_TRUE(prn::IsSerial(prn::Port::kCom2));
  EXPECT_FALSE(prn::IsSerial(prn::Port::kLpt1));
}

TEST_F(PortsTest, FileTargetsAreAppendedAndCommandTargetsGetTheBytesOnTheirInput) {
  tree.setEnv("TB_LPT1", out + "/lpt1.txt");
  tbtest::WriteHostFile(out + "/lpt1.txt", "before|");
  // The literal is split after \x1b because E is a hex digit and would otherwise become part of
  // the escape.
  ASSERT_EQ(Send("LPT1:BIN", {"\x1b"
                              "E",
                              "line\r\n"}),
            0);
  EXPECT_EQ(tbtest::ReadHostFile(out + "/lpt1.txt"),
            "before|\x1b"
            "Eline\r\n");

  tree.setEnv("TB_COM2", "|cat >" + out + "/piped.txt");
  // The piped file is read as soon as Send returns, so closing has to wait until the command has
  // finished.
  ASSERT_EQ(Send("COM2:9600,N,8,1", {"a", "b\f"}), 0);
  EXPECT_EQ(tbtest::ReadHostFile(out + "/piped.txt"), "ab\f");

  ASSERT_EQ(Send("NUL", {"gone"}), 0);
}

TEST_F(PortsTest, APortWithoutSettingWritesToItsFileInTheTemporaryDirectory) {
  tree.makeDir("C:\\TEMP");
  tree.setEnv("TMP", "C:\\TEMP");
  ASSERT_EQ(Send("LPT2", {"to the default"}), 0);
  EXPECT_EQ(tree.readFile("C:\\TEMP\\LPT2.PRN"), "to the default");
  EXPECT_EQ(prn::PortTarget(prn::Port::kPrn), tree.hostPath("C:\\TEMP") + "/PRN.PRN");
}

TEST_F(PortsTest, ATargetThatCannotBeOpenedIsADeviceFaultAtTheWriteAndARetryOpensItAgain) {
  std::string dir = out + "/later";
  tree.setEnv("TB_LPT1", dir + "/lpt1.txt");
  int channel = 0;
  ASSERT_EQ(prn::Open("LPT1", channel), 0);  // a port opens without looking at the printer
  // The text of a failed write is not kept: the file ends up with "second" alone, so a caller that
  // retries must send its text again. The channel itself stays usable.
  EXPECT_EQ(prn::Write(channel, "first"), dos::kDeviceFault);
  std::filesystem::create_directories(dir);
  EXPECT_EQ(prn::Write(channel, "second"), 0);
  EXPECT_EQ(prn::Close(channel), 0);
  EXPECT_EQ(tbtest::ReadHostFile(dir + "/lpt1.txt"), "second");
}

TEST_F(PortsTest, ACommandThatFailsOrStopsReadingIsADeviceFault) {
  // The first command ends without reading, the second is empty and the third reads one byte.
  // Writing to a pipe without a reader raises SIGPIPE, which by default would end the whole test
  // program, so the printer layer has to turn it into a status.
  for (const char* command : {"|exit 3", "|", "|head -c 1 >/dev/null"}) {
    tree.setEnv("TB_LPT2", command);
    std::string big(256 * 1024, 'x');  // more than a pipe holds, so the write meets the end
    EXPECT_EQ(Send("LPT2", {big}), dos::kDeviceFault) << command;
  }
}

TEST_F(PortsTest, DiskFilesAreCreatedEmptyWithTheDosServicesErrors) {
  // The old text is longer than the new, so a file that was not emptied would read "new contents".
  tree.writeFile("C:\\TB\\REPORT.P1", "old contents");
  ASSERT_EQ(Send("C:\\TB\\REPORT.P1", {"new"}), 0);
  EXPECT_EQ(tree.readFile("C:\\TB\\REPORT.P1"), "new");
  int channel = 0;
  EXPECT_EQ(prn::Open("C:\\NOWHERE\\REPORT.P1", channel), dos::kPathNotFound);
  EXPECT_EQ(prn::Open("Q:\\REPORT.P1", channel), dos::kDeviceUnavailable);
  // Send relies on this: a failed open leaves the channel at 0, so there is nothing to close.
  EXPECT_EQ(channel, 0);
  EXPECT_EQ(prn::Write(3, "x"), dos::kBadFileNameOrNumber);
}

}  // namespace
