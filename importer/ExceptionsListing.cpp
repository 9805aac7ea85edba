// The import exceptions listing and the engine's question box.
#include "importer/ExceptionsListing.h"

#include <ctime>

#include "importer/FieldText.h"
#include "importer/SysArray.h"
#include "importer/TextWindow.h"
#include "platform/dos/dos.h"

namespace {

// Writes the paged text listing of import exceptions and asks the user whether to go on. One
// listing is registered for the program, and entries reach it through ListingLine, which starts
// pages, adds the import line's heading and hands the lines to the text output. The header has to
// be built before the first page, and NoteImportLine called for each import line before its
// entries. A failed write leads to one question, whose Continue answer is remembered in the
// listing.
constexpr int kHeaderLines = 6;
constexpr int kKeptLineText = 77;
constexpr char kPageWord[] = "Page   ";
constexpr int kPageDigits = 3;

// Not owned here: whoever registers the listing keeps it alive and sets this back to null before
// it is destroyed.
ExceptionsListing* gListing = nullptr;

}  // namespace

// Month/day/year with a two-digit year: the year minus 1900 as it read in the 1900s, taken
// modulo 100 so that a later year still reads as a year and fits the entry's 8-character field.
std::string ImportDateText() {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  int year = local.tm_year % 100;
  return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
         (year < 10 ? "0" : "") + std::to_string(year);
}

namespace {

// Twelve-hour time with two-digit minutes: 13:05 gives "1:05pm", and 12:05 keeps its hour and
// gives "12:05pm".
std::string TimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  int hour = local.tm_hour > 12 ? local.tm_hour - 12 : local.tm_hour;
  std::string minutes = std::to_string(local.tm_min);
  if (minutes.size() < 2) minutes.insert(0, "0");
  return std::to_string(hour) + ":" + minutes + (local.tm_hour >= 12 ? "pm" : "am");
}

// A failed write: unless Continue was chosen before, asks; Continue resets the status and is
// remembered. 0 go on, -1 the user cancelled.
int WriteFailed(ExceptionsListing& listing) {
  if (listing.continueChosen) {
    listing.status = 0;
    return 0;
  }
  if (!AskContinue("Unable to write to Exceptions List")) return -1;
  listing.continueChosen = 1;
  listing.status = 0;
  return 0;
}

// Writes the lines of one entry (or page header); the first failure ends it and asks once.
int WriteLines(ExceptionsListing& listing, std::initializer_list<std::string> lines) {
  // After Continue the result is 0 although the rest of this entry's lines are dropped; later
  // entries are tried again.
  for (const std::string& line : lines)
    if (EmitLines(listing, line) != 0) return WriteFailed(listing);
  return 0;
}

}  // namespace

ExceptionsListing::ExceptionsListing() {
  // The workstation id in the name keeps workstations that share a work directory from writing to
  // the same file.
  OpenTextOutput(*this, WorkDirPath() + "KVIMPT" + dos::GetEnv("WSID") + ".RPT");
  lineWidth = kListingWidth;
  linesPerPage = kListingPageLines;
  fileMode = 1;
  screenMode = 0;
}

ExceptionsListing::~ExceptionsListing() {
  // The form feed ejects the last page and has to go out before the file is closed.
  WriteOutputLine(*this, "\f");
  CloseTextOutput(*this);
}

ExceptionsListing* TheListing() {
  return gListing;
}

void SetTheListing(ExceptionsListing* listing) {
  gListing = listing;
}

// The first line ends in the page word, whose three trailing blanks are the place ListingNewPage
// overwrites with the number. The date and time are taken once, so all pages show the same.
void BuildListingHeader(ExceptionsListing& listing, const std::string& importFile) {
  listing.header[0] =
      FormatReportLine(kListingWidth, "", "Import File Exceptions Listing", kPageWord);
  listing.header[1] = FormatReportLine(kListingWidth, SysEntry(21), "File Imported: " + importFile,
                                       ImportDateText());
  listing.header[2] = FormatReportLine(kListingWidth, "WS" + dos::GetEnv("WSID"),
                                       "Entity: " + SysEntry(8), TimeText());
  listing.header[3] = "";
  listing.header[4] =
      FormatReportLine(kListingWidth, "The following conditions occurred during the import.");
  listing.header[5] = FormatReportLine(
      kListingWidth, "The items listed may cause the data imported to be incomplete.");
}

int ListingNewPage(ExceptionsListing& listing) {
  int status = 0;
  // No form feed before page 1, which would otherwise print an empty sheet.
  if (listing.page > 0) status = WriteLines(listing, {"\f"});
  if (status != 0) return status;
  ++listing.page;
  std::string number = std::to_string(listing.page);
  if (number.size() < static_cast<std::size_t>(kPageDigits))
    number.insert(0, kPageDigits - number.size(), ' ');
  // Replaces the line's last characters in place: page 1 gives "  1", page 12 " 12". The equal
  // width lets the next page overwrite the number again.
  std::string& first = listing.header[0];
  if (first.size() >= number.size())
    first.replace(first.size() - number.size(), number.size(), number);
  status = WriteLines(listing, {listing.header[0], listing.header[1], listing.header[2],
                                listing.header[3], listing.header[4], listing.header[5], ""});
  // Six header lines and the blank one after them are already used.
  listing.linesOnPage = kHeaderLines + 1;
  return status;
}

int ListingLine(ExceptionsListing* listing, const std::string& text, const std::string& more,
                int tagged) {
  // Without a registered listing entries are dropped and count as written, so the checks work in
  // that case too.
  if (!listing) return 0;
  ExceptionsListing& l = *listing;
  // A tagged entry reserves three lines, for the blank, the heading and the entry, so a page break
  // cannot part them.
  if (l.linesPerPage < l.linesOnPage + (tagged ? 3 : 1))
    if (ListingNewPage(l) == -1) return -1;
  int status = 0;
  bool heading = tagged && l.importLine != 0 && !l.directImport && l.importLine != l.lastEntryLine;
  if (!tagged)
    status = WriteLines(l, {text + more});
  else if (heading)
    status = WriteLines(l, {"", "Line #" + std::to_string(l.importLine) + ":  " + l.lineText,
                            "* * " + text + more});
  else
    status = WriteLines(l, {"* * " + text + more});
  // Also set by untagged entries, so a tagged one that follows for the same import line gets no
  // heading.
  l.lastEntryLine = l.importLine;
  return status;
}

int ListingBoxText(ExceptionsListing* listing, const std::string& text) {
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = text.find('|', start);
    // Each part between bars becomes its own line: "A|B" gives "A" and "B". Without a further bar
    // the length is huge and substr takes the rest, possibly an empty line.
    if (ListingLine(listing, text.substr(start, bar - start), "", 0) == -1) return -1;
    if (bar == std::string::npos) return 0;
    start = bar + 1;
  }
}

void NoteImportLine(ExceptionsListing& listing, long number, const std::string& line) {
  listing.importLine = number;
  // Keeps the first 77 characters, enough for the heading to quote the line.
  listing.lineText.assign(line, 0, kKeptLineText);
}

int ChoiceBox(const std::string& text, const std::string& button1, const std::string& button2,
              const std::string& button3, const std::string& button4) {
  return ShowMessageBox(kMessageBoxColour, text, button1, button2, button3, button4);
}

bool AskContinue(const std::string& text) {
  // Buttons count from 0, so 1 is Continue; any other result counts as Cancel.
  return ChoiceBox(text, "Cancel", "Continue") == 1;
}
