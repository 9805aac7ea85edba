// The import exceptions listing KVIMPT<wsid>.RPT: its page header, plain and tagged entries,
// the write-failure question, and ChoiceBox, the engine's question box.
#pragma once

#include <string>

#include "importer/TextFiles.h"

class ExceptionsListing : public PagedOutput {
 public:
  // Creates (empties) the listing file in the work directory.
  ExceptionsListing();
  // Writes the closing form-feed line and closes the file.
  ~ExceptionsListing();

  std::string header[6];   // header lines 1-6
  int page = 0;            // 0 before the first page
  long importLine = 0;     // number of the current import line (0 before the first)
  std::string lineText;    // its first 77 characters
  long lastEntryLine = 0;  // the import line of the last entry
  int continueChosen = 0;  // the user chose Continue on the write-error question
  int directImport = 0;    // no "Line #" headings (Great Plains direct import)
};

inline constexpr int kListingWidth = 78;
inline constexpr int kListingPageLines = 55;

// The program-wide listing (null before it is built or after it is destroyed).
ExceptionsListing* TheListing();
void SetTheListing(ExceptionsListing* listing);

// Builds header lines 1-6 for the import file's name.
void BuildListingHeader(ExceptionsListing& listing, const std::string& importFile);
// Starts a page: 0, or -1 when it could not be written and the user cancelled.
int ListingNewPage(ExceptionsListing& listing);
// One entry: plain (tagged 0) or under the "Line #" heading of the current import line (tagged
// 1). 0, or -1 when the entry could not be written and the user cancelled. A null listing
// writes nothing.
int ListingLine(ExceptionsListing* listing, const std::string& text, const std::string& more,
                int tagged);
// The text of a message box as plain entries, one for each of its "|"-separated lines, so that
// the listing shows the lines the box showed. 0, or -1 as for ListingLine.
int ListingBoxText(ExceptionsListing* listing, const std::string& text);
// Makes line number (its number in the client file) the current import line and keeps its first
// 77 characters for the headings.
void NoteImportLine(ExceptionsListing& listing, long number, const std::string& line);

// Today as the listing and the entry headers show it: month/day/year - 1900, no leading zeros.
std::string ImportDateText();

// The question box: text lines separated by "|", the non-empty buttons (none: a single "OK");
// the 0-based index of the choice. The engine's questions use "Cancel" (0) and "Continue" (1).
int ChoiceBox(const std::string& text, const std::string& button1 = "",
              const std::string& button2 = "", const std::string& button3 = "",
              const std::string& button4 = "");
// The Cancel/Continue question: true for Continue.
bool AskContinue(const std::string& text);
