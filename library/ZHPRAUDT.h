// The audit trail writer and the report page header and footer: paged text output through the
// print device, with a three- or four-line header at the top of each page and a footer line and
// form feed at its end.
//
// Page geometry: 80 characters a line at pitch 10, 96 at pitch 12, 132 at pitch 15; a page ends
// after line 64 at 6 lines per inch (86 at 8); a message that would bring the page beyond 62 lines
// starts a new page. Line numbers count from 1: lineNumber is the number of the next line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/RecordBytes.h"

// ---- ReportHeader: 288 characters, filled by the caller -----------------------------------------
inline constexpr int kReportHeaderLength = 288;
// A part of the header: offset and width within it.
using ReportHeaderPart = RecordField;
namespace ReportHeaderField {
inline constexpr ReportHeaderPart Left1{0, 20};
inline constexpr ReportHeaderPart Left2{20, 20};
inline constexpr ReportHeaderPart Left3{40, 20};
inline constexpr ReportHeaderPart Right1{60, 28};
inline constexpr ReportHeaderPart Right2{88, 20};
inline constexpr ReportHeaderPart Right3{108, 20};
inline constexpr ReportHeaderPart Centre1{128, 40};
inline constexpr ReportHeaderPart Centre2{168, 40};
inline constexpr ReportHeaderPart Centre3{208, 40};
inline constexpr ReportHeaderPart Centre4{248, 40};
}  // namespace ReportHeaderField

// A header of blanks, and one part of a header read or replaced (cut or blank-padded).
std::string BlankReportHeader();
std::string ReportHeaderText(std::string_view header, ReportHeaderPart part);
void SetReportHeaderText(std::string& header, ReportHeaderPart part, std::string_view text);

int PageWidth(int16_t pitch);       // 80, 96 or 132
int PageEnd(int16_t linesPerInch);  // 64 at 6 lines per inch, 86 otherwise
inline constexpr int kPageBreakLines = 62;
inline constexpr int kMaxMessageLines = 10;

// ---- Page header and footer ---------------------------------------------------------------------
// Ends the previous page (PrintPageFooter) when lineNumber is 2 or more (otherwise lineNumber
// becomes 1), adds one to page and prints the header lines that are not blank:
//   1 centre text 1 centred (FirmName when empty), right text 1 right-aligned (when empty
//     "Tax Group: " + EntityId, with "." + EntitySuffix for product YK, in the last 14 (18)
//     columns), left text 1;
//   2 centre text 2, left text 2, right text 2 or "Tax Year: 19" + TaxYear in the last 14;
//   3 centre text 3, left text 3, right text 3 or "Page:" and the page number in the last 9;
//   4 centre text 4.
// Characters of code 249 print as blanks. Returns 0 or the print status.
int16_t PrintPageHeader(int16_t& lineNumber, int16_t& page, int16_t pitch, std::string_view header);
// Pads the page with empty lines to its end, prints the footer line (operator initials, blanks,
// " WS" + WSID, date and time) and a line holding the form feed; lineNumber becomes 1.
int16_t PrintPageFooter(int16_t& lineNumber, int16_t pitch);

// ---- The audit trail ----------------------------------------------------------------------------
// Mode 0 stores the header, the file name (empty = WorkDir + "WKAUDT" + WSID + ".TMP"), the pitch
// and the rule flag. Any other mode finishes the trail: fileName receives the file's name and
// count the number of messages; the last page is ended (when it holds lines) and the print device
// closed (when the trail opened it); the name, counters and page number are reset.
void OpenCloseAuditTrail(int16_t mode, int16_t ruleFlag, int16_t pitch, std::string_view header,
                         std::string& fileName, int16_t& count);
// Writes one message: its "|"-separated lines (at most 10), after a page header when the page is
// empty or the lines would bring it beyond 62 lines, then with the rule flag a rule of 8 x pitch
// "-". A message that begins with a form feed ends the page instead. The first message opens the
// file through the print device (no printer initialisation).
void WriteAuditLine(std::string_view message);
// The status of the trail's last output step (0 = every step worked).
int16_t AuditTrailStatus();
