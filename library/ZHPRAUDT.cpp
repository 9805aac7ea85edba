// The audit trail writer and the report page header and footer.
#include "library/ZHPRAUDT.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "library/ZHPRSETP.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "platform/dos/dos.h"

namespace {

constexpr char kFormFeed = '\f';
constexpr char kForcedBlank = '\xF9';  // code 249: keeps a line from being blank, prints as blank

// The settings and position of the one trail, kept between calls: OpenCloseAuditTrail stores the
// settings, WriteAuditLine moves the counters. lineNumber stays 0 until the first page header
// makes it 1.
struct AuditTrailState {
  std::string header = BlankReportHeader();
  std::string fileName;  // as given; the default name once the trail is opened
  int16_t pitch = 10;
  int16_t ruleFlag = 0;
  int16_t messages = 0;
  int16_t lineNumber = 0;
  int16_t page = 0;
  int16_t status = 0;
  bool opened = false;
};

AuditTrailState& Trail() {
  static AuditTrailState state;
  return state;
}

// Overwrites text from 1-based column (never making it longer).
void Overwrite(std::string& text, int column, std::string_view with) {
  // Characters that fall outside the line on either side are dropped, so the line keeps its width.
  // An 82-character text put at the end of an 80-column line starts at column -1 and loses its
  // first two characters.
  for (size_t i = 0; i < with.size(); ++i) {
    long at = column - 1 + static_cast<long>(i);
    if (at >= 0 && at < static_cast<long>(text.size())) text[static_cast<size_t>(at)] = with[i];
  }
}

// Text in the last `area` columns of a line of width w (further left when it is longer).
void PutAtEnd(std::string& line, std::string_view text, int area) {
  // The area fixes the starting column of shorter texts: with width 80 and area 14 the text starts
  // at column 67 whatever its length up to 14, while a text of 20 starts at 61.
  int width = static_cast<int>(line.size());
  int length = static_cast<int>(text.size());
  Overwrite(line, width - std::max(area, length) + 1, text);
}

void PutRightAligned(std::string& line, std::string_view text) {
  PutAtEnd(line, text, 0);
}

void PutCentred(std::string& line, std::string_view text) {
  if (!RTrimAll(text).empty())
    Overwrite(line, 1, CenterString(text, static_cast<int>(line.size()) + 2));
}

// Trailing blanks are cut so that a part the caller left unfilled comes back empty, which is what
// selects the default texts in HeaderLines.
std::string Part(std::string_view header, ReportHeaderPart part) {
  return RTrimAll(ReportHeaderText(header, part));
}

bool Blank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

std::string Printable(std::string line) {
  std::replace(line.begin(), line.end(), kForcedBlank, ' ');
  return line;
}

// The header lines 1 to 4 (blank lines included).
std::vector<std::string> HeaderLines(int16_t page, int16_t pitch, std::string_view header) {
  namespace F = ReportHeaderField;
  std::string blank(static_cast<size_t>(PageWidth(pitch)), ' ');
  std::vector<std::string> lines(4, blank);

  std::string centre = Part(header, F::Centre1);
  PutCentred(lines[0], centre.empty() ? FirmName() : centre);
  std::string right = Part(header, F::Right1);
  if (!right.empty()) {
    PutRightAligned(lines[0], right);
  } else if (GetSysCtl(SysField::InstalledProduct) == "YK") {
    PutAtEnd(
        lines[0],
        "Tax Group: " + GetSysCtl(SysField::EntityId) + "." + GetSysCtl(SysField::EntitySuffix),
        18);
  } else {
    PutAtEnd(lines[0], "Tax Group: " + GetSysCtl(SysField::EntityId), 14);
  }
  Overwrite(lines[0], 1, Part(header, F::Left1));

  PutCentred(lines[1], Part(header, F::Centre2));
  Overwrite(lines[1], 1, Part(header, F::Left2));
  right = Part(header, F::Right2);
  if (!right.empty())
    PutRightAligned(lines[1], right);
  else
    PutAtEnd(lines[1], "Tax Year: 19" + GetSysCtl(SysField::TaxYear), 14);

  PutCentred(lines[2], Part(header, F::Centre3));
  Overwrite(lines[2], 1, Part(header, F::Left3));
  right = Part(header, F::Right3);
  if (!right.empty()) {
    PutRightAligned(lines[2], right);
  } else {
    // "Page:" takes five of the last nine columns, which leaves four for the number: at width 80
    // the label fills columns 72 to 76 and the number ends in column 80.
    PutAtEnd(lines[2], "Page:", 9);
    PutRightAligned(lines[2], NumTextBare(page));
  }

  PutCentred(lines[3], Part(header, F::Centre4));
  return lines;
}

// The gap grows by half of the extra page width: pitch 12 has 16 more columns than pitch 10 and a
// gap 8 longer, pitch 15 has 52 more and a gap 26 longer.
int FooterGap(int16_t pitch) {
  return pitch == 12 ? 36 : pitch == 15 ? 54 : 28;
}

// The "|"-separated lines of a message, at most 10 (an empty piece is an empty line).
std::vector<std::string> MessageLines(std::string_view message) {
  std::vector<std::string> lines;
  // The added bar ends the last piece, so the loop needs no case for the rest of the text. "A||B"
  // gives "A", "" and "B"; an empty message gives one empty line; pieces after the tenth are
  // dropped.
  std::string text = std::string(message) + "|";
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos && lines.size() < kMaxMessageLines;
       bar = text.find('|', start)) {
    lines.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return lines;
}

std::string DefaultAuditFileName() {
  return WorkDir() + "WKAUDT" + dos::GetEnv("WSID") + ".TMP";
}

}  // namespace

std::string BlankReportHeader() {
  return std::string(kReportHeaderLength, ' ');
}

std::string ReportHeaderText(std::string_view header, ReportHeaderPart part) {
  return FieldText(header, part);
}

void SetReportHeaderText(std::string& header, ReportHeaderPart part, std::string_view text) {
  // Brings the header to full length first, so that every part lies inside it; the last one,
  // Centre4, ends exactly at 248 + 40 = 288.
  header.resize(kReportHeaderLength, ' ');
  SetFieldText(header, part, text);
}

int PageWidth(int16_t pitch) {
  return pitch == 12 ? 96 : pitch == 15 ? 132 : 80;
}

int PageEnd(int16_t linesPerInch) {
  return linesPerInch == 6 ? 64 : 86;
}

int16_t PrintPageHeader(int16_t& lineNumber, int16_t& page, int16_t pitch,
                        std::string_view header) {
  int16_t status = 0;
  if (lineNumber >= 2)
    status = PrintPageFooter(lineNumber, pitch);
  else
    lineNumber = 1;
  if (status != 0) return status;
  // Counted only after the previous page was ended, so a failed footer does not use up a page
  // number.
  ++page;
  for (const std::string& line : HeaderLines(page, pitch, header)) {
    // Tested before Printable replaces code 249: a line holding only that character is not blank
    // here, so it is printed as an empty-looking line and counted.
    if (Blank(line)) continue;
    status = PrintLine(Printable(line), kPrintLine);
    if (status != 0) return status;
    ++lineNumber;
  }
  return 0;
}

int16_t PrintPageFooter(int16_t& lineNumber, int16_t pitch) {
  int16_t status = 0;
  int end = PageEnd(PrintDevice().linesPerInch);
  // Padding stops one line short of the end, where the footer goes: at 6 lines per inch and
  // lineNumber 60, four empty lines fill 60 to 63 and the footer lands on 64. A page already at
  // its end gets no padding.
  while (lineNumber < end && status == 0) {
    status = PrintLine("", kPrintLine);
    if (status == 0) ++lineNumber;
  }
  std::string footer = GetSysCtl(SysField::OperatorInitials) +
                       std::string(static_cast<size_t>(FooterGap(pitch)), ' ') + " WS" +
                       dos::GetEnv("WSID") + " " + DateTimeText();
  if (status == 0) status = PrintLine(Printable(footer), kPrintLine);
  if (status == 0) status = PrintLine(std::string(1, kFormFeed), kPrintLine);
  if (status == 0) lineNumber = 1;
  return status;
}

void OpenCloseAuditTrail(int16_t mode, int16_t ruleFlag, int16_t pitch, std::string_view header,
                         std::string& fileName, int16_t& count) {
  AuditTrailState& s = Trail();
  // Only stores the settings; the file is opened by the first message, so a trail without messages
  // never opens the device.
  if (mode == 0) {
    s.header = std::string(header);
    s.header.resize(kReportHeaderLength, ' ');
    s.fileName = RTrimAll(fileName);
    s.pitch = pitch;
    s.ruleFlag = ruleFlag;
    return;
  }
  // The name and count are handed out before the reset below clears them. The name is given even
  // when no message was written.
  fileName = s.fileName.empty() ? DefaultAuditFileName() : s.fileName;
  count = s.messages;
  if (s.opened) {
    // The footer is skipped after a failed step, but the device is closed all the same.
    if (s.lineNumber > 1 && s.status == 0) s.status = PrintPageFooter(s.lineNumber, s.pitch);
    std::string device;
    SetPrinter("D", 10, 6, device, kPrinterClose);
  }
  // The header, pitch, rule flag and status are not reset, so AuditTrailStatus still tells how the
  // last step went.
  s.fileName.clear();
  s.messages = 0;
  s.lineNumber = 0;
  s.page = 0;
  s.opened = false;
}

void WriteAuditLine(std::string_view message) {
  AuditTrailState& s = Trail();
  // Each message starts with a clean status, so a caller must ask AuditTrailStatus before writing
  // the next one. After a failed open, opened stays false and the next message tries again.
  s.status = 0;
  if (!s.opened) {
    if (s.fileName.empty()) s.fileName = DefaultAuditFileName();
    std::string device = s.fileName;
    s.status = SetPrinter("D", s.pitch, 6, device, kPrinterOpenOnly);
    if (s.status != 0) return;
    s.opened = true;
  }
  std::vector<std::string> lines = MessageLines(message);
  int used = s.lineNumber - 1;
  if (s.lineNumber <= 1 || used + static_cast<int>(lines.size()) > kPageBreakLines)
    s.status = PrintPageHeader(s.lineNumber, s.page, s.pitch, s.header);
  if (s.status != 0) return;
  // Such a message prints no text or rule and is not counted; the next message finds lineNumber 1
  // and starts a page with a header.
  if (!message.empty() && message[0] == kFormFeed) {
    s.status = PrintPageFooter(s.lineNumber, s.pitch);
    return;
  }
  for (const std::string& line : lines) {
    s.status = PrintLine(line, kPrintLine);
    if (s.status != 0) return;
    ++s.lineNumber;
  }
  if (s.ruleFlag != 0) {
    // The rule is as wide as the page at pitch 10 (80) and 12 (96), but 120 of 132 columns at
    // pitch 15.
    s.status = PrintLine(std::string(static_cast<size_t>(8 * s.pitch), '-'), kPrintLine);
    if (s.status != 0) return;
    ++s.lineNumber;
  }
  // Reached only when every line and the rule were printed, so a message that broke off is not
  // counted.
  ++s.messages;
}

int16_t AuditTrailStatus() {
  return Trail().status;
}
