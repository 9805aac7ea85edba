// A small program that drives the printing modules and the file viewer from its command line, so
// that tests meet them as a user does: keys from a script, results on standard output, the print
// targets, the screen and the beeps read afterwards. It starts on a blank screen. Each argument
// is one step, its parts split at ";" (texts may use \e, \f, \r, \n, \xHH and \\):
//   printer:QUALITY;PITCH;LPI;DEVICE;OPTION  SetPrinter; prints "printer=S device=[D]"
//   control:TYPE;PITCH;LPI;QUALITY;RELEASE   GetPrinterControl; prints
//                                            "control=S name=[N] string=[S]" (S with \e for ESC)
//   line:TEXT;MODE                           PrintLine; prints "line=S"
//   lines:COUNT;TEXT                         PrintLine mode 0 of "TEXT n" for n = 1 to COUNT,
//                                            stopping at a failure; prints "lines=S sent=N"
//   header:PART;TEXT                         a part of the report header (L1-L3, R1-R3, C1-C4)
//   auditopen:RULE;PITCH;FILE                OpenCloseAuditTrail mode 0
//   audit:MESSAGE                            WriteAuditLine; prints "audit=S"
//   auditclose                               OpenCloseAuditTrail mode 1; prints
//                                            "auditclose file=[F] count=N open=0|1"
//   view:FILE;VIEWFILE;WIDTH;MODE;TITLE      ViewFile; prints "view width=N"
//   fonts                                    DownloadFonts; prints "fonts=S"
//   select                                   SelectPrinter; prints "select=S line=[L]"
//   delete:FILE                              deletes a DOS file
//   field:N                                  prints "field N=[V]" (the field in memory)
//   fill / mark / same:FIRST;LAST            fill the screen with a pattern / remember it /
//                                            print "same=1" when rows FIRST to LAST (1-based)
//                                            are unchanged, else "same=0 ROW"
#include <string>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHDBPRIN.h"
#include "library/ZHERRTRC.h"
#include "library/ZHPRAUDT.h"
#include "library/ZHPRFONT.h"
#include "library/ZHPRSETP.h"
#include "library/ZHPRSLCT.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIVIEW.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/probe_args.h"
#include "tests/support/probe_screen.h"

namespace {

constexpr ErrorModule kModule{"PRNPROBE"};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    if (c == 'e')
      out += '\x1b';
    else if (c == 'f')
      out += '\f';
    else if (c == 'r')
      out += '\r';
    else if (c == 'n')
      out += '\n';
    else if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

int16_t Num(const std::string& text) {
  return static_cast<int16_t>(StrToLong(text));
}

void Say(const std::string& text) {
  con::Print(text + "\n");
}

std::string& Header() {
  static std::string header = BlankReportHeader();
  return header;
}

void SetHeaderPart(const std::vector<std::string>& p) {
  namespace F = ReportHeaderField;
  const struct {
    const char* name;
    ReportHeaderPart part;
  } parts[] = {{"L1", F::Left1},   {"L2", F::Left2},  {"L3", F::Left3},   {"R1", F::Right1},
               {"R2", F::Right2},  {"R3", F::Right3}, {"C1", F::Centre1}, {"C2", F::Centre2},
               {"C3", F::Centre3}, {"C4", F::Centre4}};
  for (const auto& named : parts)
    if (p[0] == named.name) SetReportHeaderText(Header(), named.part, Unescape(p[1]));
}

std::vector<con::Cell>& Marked() {
  static std::vector<con::Cell> cells;
  return cells;
}

void PrintSame(int first, int last) {
  std::vector<con::Cell> now = tbtest::ActivePageCells();
  for (size_t i = static_cast<size_t>(first - 1) * con::kMaxColumns;
       i < static_cast<size_t>(last) * con::kMaxColumns && i < now.size(); ++i) {
    if (i >= Marked().size() || now[i].ch != Marked()[i].ch || now[i].attr != Marked()[i].attr) {
      Say("same=0 " + NumTextBare(static_cast<long>(i / con::kMaxColumns + 1)));
      return;
    }
  }
  Say("same=1");
}

void Lines(const std::vector<std::string>& p) {
  int count = Num(p[0]);
  int16_t status = 0;
  int sent = 0;
  for (int n = 1; n <= count && status == 0; ++n) {
    status = PrintLine(Unescape(p[1]) + " " + NumTextBare(n), kPrintLine);
    if (status == 0) ++sent;
  }
  Say("lines=" + NumTextBare(status) + " sent=" + NumTextBare(sent));
}

void Step(const std::string& step) {
  size_t colon = step.find(':');
  std::string verb = step.substr(0, colon);
  std::vector<std::string> p =
      tbtest::SplitArgs(colon == std::string::npos ? "" : step.substr(colon + 1), ';', 6);
  if (verb == "printer") {
    std::string device = Unescape(p[3]);
    int16_t status = SetPrinter(p[0], Num(p[1]), Num(p[2]), device, Num(p[4]));
    Say("printer=" + NumTextBare(status) + " device=[" + device + "]");
  } else if (verb == "control") {
    std::string name = "(unchanged)", control = "(unchanged)";
    int16_t status =
        GetPrinterControl(Num(p[0]), Num(p[1]), Num(p[2]), p[3], name, control, Num(p[4]));
    Say("control=" + NumTextBare(status) + " name=[" + RTrimAll(name) + "] string=[" +
        ReplaceAll(control, 1, "\x1b", "\\e") + "]");
  } else if (verb == "line") {
    Say("line=" + NumTextBare(PrintLine(Unescape(p[0]), Num(p[1]))));
  } else if (verb == "lines") {
    Lines(p);
  } else if (verb == "header") {
    SetHeaderPart(p);
  } else if (verb == "auditopen") {
    std::string file = p[2];
    int16_t count = 0;
    OpenCloseAuditTrail(0, Num(p[0]), Num(p[1]), Header(), file, count);
  } else if (verb == "audit") {
    WriteAuditLine(Unescape(colon == std::string::npos ? "" : step.substr(colon + 1)));
    Say("audit=" + NumTextBare(AuditTrailStatus()));
  } else if (verb == "auditclose") {
    std::string file;
    int16_t count = 0;
    OpenCloseAuditTrail(1, 0, 10, Header(), file, count);
    Say("auditclose file=[" + file + "] count=" + NumTextBare(count) +
        " open=" + (PrintDevice().fileNumber != 0 ? "1" : "0"));
  } else if (verb == "view") {
    std::string file = p[0], viewFile = p[1], title = p[4];
    int16_t width = Num(p[2]), mode = Num(p[3]);
    ViewFile(file, viewFile, width, mode, title);
    Say("view width=" + NumTextBare(width));
  } else if (verb == "fonts") {
    Say("fonts=" + NumTextBare(DownloadFonts()));
  } else if (verb == "select") {
    std::string line;
    int16_t status = SelectPrinter(line);
    Say("select=" + NumTextBare(status) + " line=[" + line + "]");
  } else if (verb == "delete") {
    kModule.Trap(dos::DeleteFile(p[0]));
  } else if (verb == "field") {
    Say("field " + p[0] + "=[" + GetSysCtl(Num(p[0])) + "]");
  } else if (verb == "fill") {
    tbtest::FillPatternScreen();
  } else if (verb == "mark") {
    Marked() = tbtest::ActivePageCells();
  } else if (verb == "same") {
    PrintSame(Num(p[0]), Num(p[1]));
  } else {
    Say("unknown step " + verb);
  }
}

}  // namespace

int main(int argc, char** argv) {
  StartSuiteProgram("printprobe");
  StartProgramTrace(kModule);
  InitScreen();
  con::SetVideoMode(3);
  for (int i = 1; i < argc; ++i) Step(argv[i]);
  return 0;
}
