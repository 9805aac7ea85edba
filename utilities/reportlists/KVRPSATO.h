// The automatic report list editor KVRPSATO: the program frame, the choice of the list file, the
// line list and saving (KVRPSATO.cpp), and the state its one-line form (KVRPSFLD.cpp) shares.
#pragma once

#include <cstdint>
#include <string>

#include "entitydata/DataFile.h"
#include "library/ZHERRTRC.h"
#include "library/ZHUIFSCN.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISELC.h"

inline constexpr ErrorModule kReportListModule{"KVRPSATO"};
inline constexpr const char* kReportFormTitle = "AUTORPT";

// ---- The line text: one report line's fields at fixed positions ---------------------------------
inline constexpr int kLineTextWidth = 70;
inline constexpr int kReportFields = 9;  // report number, type and seven options
inline constexpr int kLineNumberWidth = 3;
// A field's position in the line text is its form column minus this.
inline constexpr int kLineTextOffset = 6;

// The form's fields by number.
enum ReportField : int16_t {
  kFieldNumber = 1,
  kFieldType = 2,
  kFieldSort = 3,
  kFieldPeriod = 4,
  kFieldDetail = 5,
  kFieldBegin = 6,
  kFieldEnd = 7,
  kFieldZero = 8,
  kFieldCopies = 9,
};

// Form column and width of field f (1-9): the edit row's layout and, less 6, the line text's.
int16_t ReportFieldColumn(int f);
int16_t ReportFieldWidth(int f);

// ---- The program's state ------------------------------------------------------------------------
struct ReportListState {
  int16_t fileList = 0;  // the four code lists; 0 while not open
  int16_t lineList = 0;
  int16_t ykcList = 0;
  int16_t scheduleList = 0;
  DataFileHandle file;      // the open KW<name>.ATO
  std::string fileCode;     // the list name being edited
  std::string lineNumber;   // the report number under edit; empty when none
  std::string startText;    // the line's text when it was taken (blanks for a new line)
  std::string lastType;     // the report type as last seen
  bool changed = false;     // a finished line differed from its starting text
  std::string saveAnswer;   // the last answer to the save question
  HotKeyTable savedKeys{};  // taken when the line list is shown
  SelectSpec fileSpec, lineSpec;
  SelectSpec ykcSpec, scheduleSpec;
  FormTexts choices;  // the form's choice texts (program-wide: the hooks change them)
};
ReportListState& ReportList();

// ---- The program frame (KVRPSATO.cpp) -----------------------------------------------------------
void AutoReportSetupMain();
// The file choice, the line editor and the save: 0, or the status of the file creation or
// opening.
int16_t EditAutoReportFile();
// Releases the four code lists, closes the report list file and every file of the DOS file table.
void CloseAutoReportSetup();
// FieldBegin of field 1: the line list, which takes a line or ends the form.
void LineListBegin(FormTexts& values, FormTexts& types, int16_t& exitCode, int16_t& abort,
                   const FormPositions& pos);
// Removes the record of the line number from the file and then its entry from the line list. A
// record that cannot be deleted (a read-only list) is reported, and its line stays; the status.
int16_t DeleteReportLine(const std::string& number);
// F4 on a line, in the list or on its fields: after the question the line leaves the list and the
// file at once, field 1 takes the code now at the list's position and the line number is cleared.
// True when the line was deleted.
bool DeleteLineOnRequest(FormTexts& values);
// The four help lines at the top of the screen (rows 3 to 6).
void ShowHelpLines(const std::string& line1, const std::string& line2, const std::string& line3,
                   const std::string& line4);

// ---- The editor's code lists (SetCodeList without the texts a step does not use) ----------------
int16_t OpenEditorList(int16_t op, int16_t& list, int16_t pageSize);
void AppendListEntry(int16_t list, std::string code, std::string desc);
void FlushList(int16_t list);
void ReleaseList(int16_t& list);
// The position of a code in a sorted list (0 when it is not there), with its description.
int16_t FindListEntry(int16_t list, const std::string& code, std::string& desc);
void ReplaceListEntry(int16_t list, int16_t ele, std::string code, std::string desc);
// The code of entry ele, right-trimmed; "" beyond the last entry.
std::string ListEntryCode(int16_t list, int16_t ele);
int16_t ListCount(int16_t list);

// ---- The line form (KVRPSFLD.cpp) ---------------------------------------------------------------
// The form's positions, types and choice texts; the values are emptied.
void SetUpReportForm(FormPositions& pos, FormTexts& types, FormTexts& values);
// The option types of a line just taken, before its type field is left: V, V, V, U, U, Y.
void SetOpenLineTypes(FormTexts& types);
void ReportFieldBegin(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t& exitCode,
                      int16_t& field, int16_t& abort);
void ReportFieldEnd(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t& exitCode,
                    int16_t& field, int16_t& abort);
// Fields 3 to 9 from the report type in field 2.
void SetReportLineDefaults(FormTexts& values);
// The pickers of the range fields: 0 after a choice, -1 after Esc, or a failed access's status.
int16_t SelectSchedule(std::string& value);
int16_t SelectYkcCode(std::string& value);
