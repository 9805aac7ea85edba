// The report list editor's line form: the fields of one report line, the report types and their
// options, defaults and help lines, finishing and deleting a line, and the F6 pickers of the range
// fields (the YKC codes of the entity's table and the schedules of its return type).
#include <cstdlib>
#include <string_view>

#include "entitydata/KVDBATOO.h"
#include "entitydata/KVDBEMIN.h"
#include "entitydata/ZHDBYKIN.h"
#include "library/SysCtlFields.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIHELP.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "utilities/reportlists/KVRPSATO.h"

namespace {

// The line text uses the same columns shifted left: FinishLine writes field f at index column - 6
// - 1, so Type (column 7) starts at index 0, Begin (30) at 23 and Copies (73) at 66, ending at 67
// within the 70 characters. Field 1 at column 2 would come out negative; the line number is
// therefore not part of the text.
struct FieldLayout {
  int16_t column;
  int16_t width;
};
// Fields 1 to 9 (entry 0 unused): form columns and widths of the edit row.
constexpr FieldLayout kLayout[] = {{0, 0},  {2, 3},   {7, 2},   {13, 1}, {19, 1},
                                   {26, 1}, {30, 15}, {46, 15}, {64, 1}, {73, 2}};
// Must equal the layout widths of fields 6 and 7: FinishLine pads both ranges to this width before
// it compares them and cuts them to the layout width.
constexpr int16_t kRangeWidth = 15;
constexpr int16_t kYkcRangeWidth = 5;
constexpr int16_t kReferenceRangeWidth = 6;
constexpr int16_t kCodeSelect = kCodeF6;  // the code F6 "Select" hands back

// The twelve report types, comma-separated so that the choice check takes only whole codes.
constexpr const char* kTypeChoices = "E1,E2,E3,E4,E5,M1,R1,R2,R3,R4,T1,T2";
// The blank at the end belongs to the choices; the help line of this field offers it as "Blank =
// *".
constexpr const char* kPeriodChoices = "CPB ";
constexpr const char* kDetailChoices = "DS ";

// What a report type takes: its type mask (characters 3 to 8 are the types of fields 3 to 8),
// the Sort choices, the defaults of Sort, Period, Detail and Zero Bal?, and the second help line
// of Sort and of Detail.
struct ReportType {
  const char* code;
  // Needs eight characters, because TypeFieldLeft reads mask[f - 1] for fields 3 to 8. For E5,
  // "FVPPVUUP" gives P to Sort and Period, V to Detail, U to both ranges and P to Zero Bal?. The
  // first two characters match the types SetUpReportForm gives fields 1 and 2 and are not read
  // from here.
  const char* mask;
  const char* sortChoices;
  // A default is independent of the mask: E4 has P for Period and Detail and still fills them with
  // B and D.
  const char* sort;
  const char* period;
  const char* detail;
  const char* zero;
  const char* sortHelp;
  const char* detailHelp;
};

constexpr const char* kSortHelpTA =
    "            T) YKC Order                    A) Account # Order*";
constexpr const char* kSortHelpTAR =
    "    T) YKC Order   A) Account # Order   R) Adjusing Entries Ref# Order*";
constexpr const char* kSortHelpTFA =
    "        T) YKC Order*     F) Financial Order     A) Account # Order";
constexpr const char* kSortHelpTR =
    "            T) YKC Order*                  R) Screen Reference #";
constexpr const char* kDetailHelpD = "                         D) Detailed*     S) Summarized";
constexpr const char* kDetailHelpS = "                         D) Detailed      S) Summarized*";

// A code here must also stand in kTypeChoices, which the type field takes its choices from, and in
// the help text of the type field. The order of the rows does not matter, since the search
// compares whole codes.
constexpr ReportType kReportTypes[] = {
    {"E1", "FVPPPPPP", "TAR ", "", "", "", "", kSortHelpTA, ""},
    {"E2", "FVVVVUUY", "TA ", "A", "B", "D", "N", kSortHelpTA, kDetailHelpD},
    {"E3", "FVVVVUUY", "TAR ", "R", "B", "D", "N", kSortHelpTAR, kDetailHelpD},
    {"E4", "FVVPPUUP", "RT ", "T", "B", "D", "", kSortHelpTR, kDetailHelpD},
    {"E5", "FVPPVUUP", "T ", "T", " ", "D", "", "", kDetailHelpD},
    {"M1", "FVPPPPPP", "TAR ", "", "", "", "", "", ""},
    {"R1", "FVVVVUUY", "AFT ", "T", "B", "S", "N", kSortHelpTFA, kDetailHelpS},
    {"R2", "FVVVVUUY", "AFT ", "T", "B", "D", "N", kSortHelpTFA, kDetailHelpD},
    {"R3", "FVVVPUUY", "TAR ", "R", "B", "D", "N", kSortHelpTAR, ""},
    {"R4", "FVPPVPPP", "TAR ", "", "", "S", "", "", kDetailHelpS},
    {"T1", "FVPPVUUP", "TAR ", "", "", "S", "", "", kDetailHelpS},
    {"T2", "FVPPVUUY", "TAR ", "", "", "S", "N", "", kDetailHelpS},
};

// The match is exact, so an empty or blank-padded code finds nothing. The result is then null, and
// callers must test it before use; otherwise it points into the constant table and stays valid.
const ReportType* FindReportType(std::string_view code) {
  for (const ReportType& type : kReportTypes)
    if (code == type.code) return &type;
  return nullptr;
}

// Indexed by field number with entry 0 unused, so the vector must already have the kReportFields +
// 1 entries that SetUpReportForm gives it. The index is not checked.
std::string& Value(FormTexts& values, int field) {
  return values[static_cast<size_t>(field)];
}

// For these types a range field holds a schedule name instead of a sort key, and Begin and End
// must name the same schedule.
bool IsScheduleType(std::string_view type) {
  return type == "T1" || type == "T2";
}

// F6 is offered in the range fields for a YKC sort and for the schedule reports.
bool OffersPicker(FormTexts& values) {
  return Value(values, kFieldSort) == "T" || IsScheduleType(Value(values, kFieldType));
}

// ---- Help lines ---------------------------------------------------------------------------------

void ShowFieldHelp(int field, FormTexts& values) {
  // May be null while the type field is empty or unknown; the Sort and Detail cases then show an
  // empty second line.
  const ReportType* type = FindReportType(Value(values, kFieldType));
  switch (field) {
    case kFieldType:
      ShowHelpLines("E1) Entity Edit    E4) YKC Table Edit   R1) Trial Balance   T1) Tax Report",
                    "E2) Account Edit   E5) Alt Code Edit    R2) Spreadsheet     T2) White Paper",
                    "E3) Adjust Edit                         R3) Passed Adj",
                    "                   M1) Sch M Compare    R4) Cond Spreadsheet");
      break;
    case kFieldSort:
      ShowHelpLines("", type ? type->sortHelp : "", "", "Blank = *");
      break;
    case kFieldPeriod:
      ShowHelpLines("",
                    "  C) Current Period Only   P) Prior Period Only   B) Both Current & Prior*",
                    "", "     Blank = *");
      break;
    case kFieldDetail:
      ShowHelpLines("", type ? type->detailHelp : "", "", "     Blank = *");
      break;
    // The F6 hint depends on the same OffersPicker test that makes ReportFieldBegin define the
    // key, so hint and key appear together.
    case kFieldBegin:
    case kFieldEnd:
      ShowHelpLines("", "             Begin Range = Start of Sort     (Blank = First)*",
                    "             End Range   = End of Sort       (Blank = Last)*",
                    OffersPicker(values)
                        ? "     Blank = *           Use F6=Select to see valid range selections"
                        : "     Blank = *");
      break;
    case kFieldZero:
      ShowHelpLines("", "          Y) Print Zero Balances     N) Don't Print Zero Balances*",
                    "Blank=*", "");
      break;
    case kFieldCopies:
      ShowHelpLines("", "                           1 *  through 99", "Blank = *", "");
      break;
    default:
      break;
  }
}

// ---- Leaving fields -----------------------------------------------------------------------------

// The type field left: a changed type resets the options; the choices and types follow the type.
void TypeFieldLeft(FormPositions& pos, FormTexts& values, FormTexts& types) {
  ReportListState& s = ReportList();
  // Comparing with the last seen type keeps the options the user has entered when the cursor
  // merely passes through the field; a different type replaces them with that type's defaults.
  if (Value(values, kFieldType) != s.lastType) {
    s.lastType = Value(values, kFieldType);
    SetReportLineDefaults(values);
  }
  const ReportType* type = FindReportType(Value(values, kFieldType));
  s.choices[kFieldSort] = type ? type->sortChoices : "TAR ";
  s.choices[kFieldPeriod] = kPeriodChoices;
  s.choices[kFieldDetail] = kDetailChoices;
  // Field f takes mask character f - 1 counted from 0: for T2, "FVPPVUUY", Sort gets P, Detail V
  // and Zero Bal? Y. An unknown type leaves these six types empty.
  for (int f = kFieldSort; f <= kFieldZero; ++f)
    types[static_cast<size_t>(f)] = type ? std::string(1, type->mask[f - 1]) : "";
  // The defaults and types may just have changed for fields other than the one being left, so the
  // whole row is drawn again.
  ShowFormFields(pos, values, types);
}

// The pickers' results are not looked at: they change their argument only on an accepted choice,
// so after Esc or a failed access the old text comes back, merely trimmed.
void PickRange(FormTexts& values, int field) {
  std::string& value = Value(values, field);
  // Sort T is tested before the report type, so a T1 or T2 line with that sort gets the YKC list
  // and not the schedules.
  if (Value(values, kFieldSort) == "T") {
    std::string ykc = RTrimAll(value);
    SelectYkcCode(ykc);
    value = LTrimAll(ykc);
  } else if (IsScheduleType(Value(values, kFieldType))) {
    // The list holds its schedule codes padded to 12 characters, so the present value is brought
    // to the same length before it is looked up there.
    std::string schedule = PadString(value, " ", "R", 12);
    SelectSchedule(schedule);
    value = RTrimAll(schedule);
    // Both ranges of a schedule report must agree, so a schedule picked in Begin is copied to End
    // at once. End keeps its own value when the picker is used there.
    if (field == kFieldBegin) Value(values, kFieldEnd) = value;
  }
}

// A range field left: F6 removed again; a schedule report's two ranges must be equal.
void RangeFieldLeft(FormTexts& values, int16_t& exitCode, int16_t& field) {
  // Done before the type test, because F6 may also have been defined for a YKC sort on a report
  // that is not a schedule report.
  RestoreHotKeys(ReportList().savedKeys);
  if (!IsScheduleType(Value(values, kFieldType))) return;
  std::string& begin = Value(values, kFieldBegin);
  std::string& end = Value(values, kFieldEnd);
  // An empty End takes over Begin: "SCH A" with nothing in End becomes "SCH A" in both, and the
  // comparison below passes.
  if (RTrimAll(end).empty()) end = begin;
  // Trimmed on both sides because FinishLine leaves the ranges padded to 15 characters, while a
  // picked schedule has no trailing blanks.
  if (RTrimAll(end) != RTrimAll(begin)) {
    MessageBox("Ending range must equal beginning range");
    --field;
    // Without this reset ReportFieldEnd would still see the accepted code, jump to field 9 and
    // store the line with unequal ranges.
    if (exitCode == kFormAccepted) exitCode = 0;
  }
}

// Field 9 left forward (or F5 anywhere): the line goes into the line list, unless its range is
// the wrong way round.
void FinishLine(FormPositions& pos, FormTexts& values, int16_t& exitCode, int16_t& field) {
  ReportListState& s = ReportList();
  // Both ranges get the same length so that the comparison below works character by character over
  // the full width. It compares text, not numbers: "1000" sorts before "200", and Begin 200 with
  // End 1000 is refused.
  Value(values, kFieldBegin) = PadString(Value(values, kFieldBegin), " ", "R", kRangeWidth);
  Value(values, kFieldEnd) = PadString(Value(values, kFieldEnd), " ", "R", kRangeWidth);
  // ReportFieldBegin may have narrowed these to 5 or 6 for the chosen sort; the full width is set
  // again before the line is finished or sent back.
  pos[kFieldBegin].width = pos[kFieldEnd].width = kRangeWidth;
  if (Value(values, kFieldEnd) < Value(values, kFieldBegin)) {
    // Returning here comes before the text is built, so neither the list entry nor the changed
    // flag is touched by a refused line.
    field = kFieldBegin;
    exitCode = 0;
    MessageBox("Ending range must equal or exceed beginning range");
    return;
  }
  std::string text(kLineTextWidth, ' ');
  for (int f = kFieldType; f <= kFieldCopies; ++f) {
    int16_t width = ReportFieldWidth(f);
    // The cut keeps a value that is too long from spilling over: the replacement never exceeds the
    // field's width, and the fields after it stay at their positions.
    std::string value = PadString(Value(values, f), " ", "L", width).substr(0, width);
    text.replace(static_cast<size_t>(ReportFieldColumn(f) - kLineTextOffset - 1),
                 static_cast<size_t>(width), value);
  }
  // Set but never cleared here, so one changed line is remembered while others are finished
  // unchanged. A new line starts from blanks and counts as changed once it has a type.
  if (text != s.startText) s.changed = true;
  std::string desc;
  // The line number is the entry's code and the text its description. When the number is not in
  // the list, ele is 0 and no entry is replaced.
  int16_t ele = FindListEntry(s.lineList, Value(values, kFieldNumber), desc);
  if (ele > 0) ReplaceListEntry(s.lineList, ele, Value(values, kFieldNumber), text);
  FlushList(s.lineList);
}

}  // namespace

// ---- Layout -------------------------------------------------------------------------------------

int16_t ReportFieldColumn(int f) {
  // Any number outside 1 to 9 gives 0, so the table is not read beyond its ends.
  return f >= 1 && f <= kReportFields ? kLayout[f].column : 0;
}

int16_t ReportFieldWidth(int f) {
  return f >= 1 && f <= kReportFields ? kLayout[f].width : 0;
}

void SetUpReportForm(FormPositions& pos, FormTexts& types, FormTexts& values) {
  ReportListState& s = ReportList();
  // One entry more than there are fields, so that the field number is the index in positions,
  // types, values and choices alike.
  pos.assign(kReportFields + 1, FieldPos{});
  for (int f = 1; f <= kReportFields; ++f)
    pos[static_cast<size_t>(f)] = {21, ReportFieldColumn(f), ReportFieldWidth(f), 0};
  types.assign(kReportFields + 1, "");
  types[kFieldNumber] = "F";
  types[kFieldType] = "V";
  SetOpenLineTypes(types);
  types[kFieldCopies] = "N";
  values.assign(kReportFields + 1, "");
  // The choices live in the shared state and not in a parameter, because TypeFieldLeft later
  // narrows them to the report type, for example to "RT " for Sort of E4.
  s.choices.assign(kReportFields + 1, "");
  s.choices[kFieldType] = kTypeChoices;
  s.choices[kFieldSort] = "TAR ";
  s.choices[kFieldPeriod] = kPeriodChoices;
  s.choices[kFieldDetail] = kDetailChoices;
}

void SetOpenLineTypes(FormTexts& types) {
  // One entry for each field from Sort to Zero Bal?; the index is f - 3. These stay in force until
  // TypeFieldLeft replaces them from the report type's mask.
  const char* open[] = {"V", "V", "V", "U", "U", "Y"};
  for (int f = kFieldSort; f <= kFieldZero; ++f)
    types[static_cast<size_t>(f)] = open[f - kFieldSort];
}

void SetReportLineDefaults(FormTexts& values) {
  Value(values, kFieldBegin).clear();
  Value(values, kFieldEnd).clear();
  // N and one copy hold for an unknown type, whose Sort, Period and Detail keep their old values.
  // A known type then overwrites Zero Bal? too, possibly with nothing: R1 ends with T, B, S, N and
  // one copy, E1 with an empty Zero Bal?.
  Value(values, kFieldZero) = "N";
  Value(values, kFieldCopies) = "1";
  const ReportType* type = FindReportType(Value(values, kFieldType));
  if (!type) return;
  Value(values, kFieldSort) = type->sort;
  Value(values, kFieldPeriod) = type->period;
  Value(values, kFieldDetail) = type->detail;
  Value(values, kFieldZero) = type->zero;
}

// ---- The hooks of fields 2 to 9 and FieldEnd ----------------------------------------------------

void ReportFieldBegin(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t&,
                      int16_t& field, int16_t&) {
  // The previous line may have left the ranges narrowed for its sort, so they start at full width
  // again when the type is entered.
  if (field == kFieldType) pos[kFieldBegin].width = pos[kFieldEnd].width = kRangeWidth;
  if (field == kFieldBegin || field == kFieldEnd) {
    if (OffersPicker(values)) {
      // The key hands back kCodeSelect, which ReportFieldEnd tests to open the picker.
      // RangeFieldLeft puts the saved keys back.
      DefineHotKey(ExtendedKey(kCodeF6), kCodeSelect, "Select");
      ShowKeyLabels();
    }
    const std::string& sort = Value(values, kFieldSort);
    // Sort T or F gives 5 characters, R gives 6 and anything else 15. Schedule reports have an
    // empty Sort by default and so keep 15, enough for the longest schedule name of 12.
    pos[static_cast<size_t>(field)].width = sort == "T" || sort == "F" ? kYkcRangeWidth
                                            : sort == "R"              ? kReferenceRangeWidth
                                                                       : kRangeWidth;
  }
  ShowFormFields(pos, values, types);
  ShowFieldHelp(field, values);
}

void ReportFieldEnd(FormPositions& pos, FormTexts& values, FormTexts& types, int16_t& exitCode,
                    int16_t& field, int16_t&) {
  ReportListState& s = ReportList();
  // F4 and F1 are handled before any field is checked, so a line can be deleted, or help read,
  // while its ranges are still wrong.
  if (exitCode == kCodeF4) {
    if (DeleteLineOnRequest(values)) field = 0;  // the form ends; the editor shows the list again
    return;
  }
  if (exitCode == kCodeF1) {
    int16_t page = 0;
    ShowHelp("ATOI", page, TableDir() + "KVFSHL" + GetSysCtl(SysField::LevelCode));
    return;
  }
  if (field == kFieldType) TypeFieldLeft(pos, values, types);
  if (field == kFieldBegin || field == kFieldEnd) {
    // The picker runs first so that the range check sees the chosen value.
    if (exitCode == kCodeSelect) PickRange(values, field);
    RangeFieldLeft(values, exitCode, field);
  }
  // Tested after the field checks, since RangeFieldLeft withdraws the acceptance when the ranges
  // differ. Otherwise the step to field 9 with code 0 meets the condition below, and the line is
  // finished from whichever field was current.
  if (exitCode == kFormAccepted) {
    if (field == kFieldType && Value(values, kFieldType) != s.lastType) {
      s.lastType = Value(values, kFieldType);
      SetReportLineDefaults(values);
    }
    field = kFieldCopies;
    exitCode = 0;
    RestoreHotKeys(s.savedKeys);
  }
  // Other codes leave field 9 without storing the line.
  if (field == kFieldCopies && (exitCode == 0 || exitCode == kCodeTab || exitCode == kCodeDown))
    FinishLine(pos, values, exitCode, field);
}

// ---- The pickers --------------------------------------------------------------------------------

namespace {

// Names may have at most kScheduleCodeWidth (12) characters, as "SCH L ASSETS" has. Spellings
// differ between the tables, such as "SCH M1" here and "SCH M-1" in the next one, and the chosen
// spelling goes into the line as it stands.
constexpr const char* const kSchedulesC[] = {"PAGE 1",      "SCH A",  "SCH C", "SCH L ASSETS",
                                             "SCH L LIABS", "SCH M1", "SCH M2"};
constexpr const char* const kSchedulesS[] = {"PAGE 1",       "SCH A",       "SCH K",
                                             "SCH L ASSETS", "SCH L LIABS", "SCH M-1",
                                             "FORM 8825",    "OTH RENT",    "ROYALTIES"};
constexpr const char* const kSchedulesT[] = {
    "PAGE 1", "SCH A",  "SCH C", "SCH H",     "SCH L ASSETS", "SCH L LIABS",
    "SCH M1", "SCH M2", "SCH D", "FORM 4562", "FORM 4562 II", "FORM 4797"};
constexpr const char* const kSchedulesP[] = {
    "PAGE 1",      "SCH F 1", "SCH F 2", "SCH F 3", "FORM 8825", "SCH A",    "SCH L ASSETS",
    "SCH L LIABS", "SCH M-1", "SCH M-2", "SCH K",   "OTHR RENT", "ROYALTIES"};
constexpr const char* const kSchedulesE[] = {"PART I",      "PART II",     "PT IV ASSETS",
                                             "PT IV LIABS", "PT IV FUNDS", "PART VII"};
constexpr const char* const kSchedules9[] = {"PART I", "PART II BEG", "PART II END"};

struct ScheduleTable {
  char letter;
  const char* const* names;
  size_t count;
};
// The length is deduced from the array, so a name added to a table is counted without further
// change.
template <size_t N>
constexpr ScheduleTable Table(char letter, const char* const (&names)[N]) {
  return {letter, names, N};
}
const ScheduleTable kScheduleTables[] = {Table('C', kSchedulesC), Table('S', kSchedulesS),
                                         Table('T', kSchedulesT), Table('P', kSchedulesP),
                                         Table('E', kSchedulesE), Table('9', kSchedules9)};

constexpr int kScheduleCodeWidth = 12;
constexpr int kSchedulePage = 20;
constexpr int kYkcPage = 300;
constexpr double kYkcUpperBound = 100000;

// The table letter of the open entity's type; empty when its misc record cannot be read.
std::string EntityTableLetter(DataFileHandle& entity) {
  MiscRecord misc = NewEntityRecord(EntityKind::Misc);
  // The entity must already be open. Callers treat the empty result as no table: the schedule list
  // stays empty and the YKC table name is empty.
  if (GetEntityMP(entity, misc) != 0) return "";
  return YkcTableLetter(FieldText(misc, MiscRec::EntityType));
}

// Holds what both pickers share, such as seven rows from row 8 and the help name; the list number
// must be known, so the list is opened before this is called.
SelectSpec PickerSpec(int16_t list, int16_t kind, int16_t search, std::string mask, int16_t scroll,
                      int16_t codeWidth, int16_t descWidth, int16_t left, const char* tag) {
  SelectSpec spec;
  spec.list = list;
  spec.kind = kind;
  spec.searchMode = search;
  spec.mask = std::move(mask);
  spec.scrollColumn = scroll;
  spec.codeWidth = codeWidth;
  spec.descWidth = descWidth;
  spec.rows = 7;
  spec.top = 8;
  spec.left = left;
  spec.help = "ATOI";
  spec.hookTag = tag;
  return spec;
}

void BuildScheduleList(const std::string& letter) {
  ReportListState& s = ReportList();
  OpenEditorList(kListOpenFile, s.scheduleList, kSchedulePage);
  for (const ScheduleTable& table : kScheduleTables) {
    // The length is tested first, so an empty letter is never indexed. A letter without a table
    // leaves the list open but empty.
    if (letter.size() != 1 || letter[0] != table.letter) continue;
    for (size_t k = 0; k < table.count; ++k)
      AppendListEntry(s.scheduleList, PadString(table.names[k], " ", "R", kScheduleCodeWidth), "");
  }
  FlushList(s.scheduleList);
  s.scheduleSpec = PickerSpec(s.scheduleList, 1, 1, "S", 56, kScheduleCodeWidth, 0, 55, "S");
}

// VAL of a YKC: its leading number (blanks skipped), 0 when there is none.
double YkcValue(const std::string& ykc) {
  std::string text = TrimAll(ykc);
  return std::strtod(text.c_str(), nullptr);
}

void FillYkcList(int16_t slot) {
  ReportListState& s = ReportList();
  // The first read uses ">=" with a record made from empty keys, and later reads use "+" to go on
  // from there. Any status other than 0 ends the loop, whether the table is finished or a read
  // failed.
  YkcTableRecord record = NewYkcTableRecord("", "");
  std::string relation = ">=";
  while (ReadYkcTableRecord(slot, record, relation, 0, "") == 0) {
    relation = "+";
    std::string ykc = FieldText(record, YkcRec::Ykc);
    double value = YkcValue(ykc);
    // Leaves out codes without a leading number, zero, and values from 100000 up: "500" is listed,
    // "ABC" gives 0 and is not. What remains has at most five digits before any decimal point, the
    // width of the YKC range fields.
    if (value > 0 && value < kYkcUpperBound)
      AppendListEntry(s.ykcList, RTrimAll(ykc), FieldText(record, YkcRec::Description));
  }
  FlushList(s.ykcList);
}

// The YKC list: the entity's table letter names the table; an empty list when the table cannot
// be opened.
int16_t BuildYkcList() {
  ReportListState& s = ReportList();
  ShowMessage("Loading YKC table...");
  DataFileHandle entity;
  int16_t status = OpenCloseEntity(0, entity, EntityFileName(), 0);
  if (status != 0) {
    MessageBox("Error Accessing Entity, Error=" + NumText(status) + " " + entity.name);
    return status;
  }
  // The letter must be read while the entity is still open; the next call closes it.
  std::string letter = EntityTableLetter(entity);
  std::string tableName = letter.empty() ? "" : YkcTableName(letter);
  status = OpenCloseEntity(1, entity, "", 0);
  if (status != 0) return status;
  OpenEditorList(kListOpenFile, s.ykcList, kYkcPage);
  // The mask is one null character. Written as a plain literal it would turn into an empty string,
  // since the conversion stops at the first null.
  s.ykcSpec = PickerSpec(s.ykcList, 0, 0, std::string(1, '\0'), 36, 5, 35, 35, "T");
  int16_t slot = 0;
  int16_t open = OpenCloseYkcTable(-2, slot, tableName, 0);
  if (open != 0) {
    MessageBox("Open YKC File error#" + NumTextBare(open) + " " + tableName);
    // The list was opened above, so 0 lets SelectYkcCode show it empty, and later calls do not try
    // the table again. The failures before the list is opened return their status and leave
    // s.ykcList as it was, so the next F6 starts over.
    return 0;
  }
  FillYkcList(slot);
  return OpenCloseYkcTable(0, slot, tableName, 1);
}

}  // namespace

int16_t SelectSchedule(std::string& value) {
  ReportListState& s = ReportList();
  int16_t status = 0;
  // Built on first use and kept in the shared state, so later picks do not open the entity. If
  // opening fails, the list number stays 0 and the next call tries again.
  if (s.scheduleList == 0) {
    ShowMessage("Loading table...");
    DataFileHandle entity;
    status = OpenCloseEntity(0, entity, EntityFileName(), 0);
    if (status != 0) {
      ShowMessage("");
      return status;
    }
    std::string letter = EntityTableLetter(entity);
    status = OpenCloseEntity(1, entity, "", 0);
    BuildScheduleList(letter);
  }
  ShowMessage("");
  if (status != 0) return status;
  // The dialog works on a copy, so the caller's value survives Esc and typed text that is refused.
  std::string chosen = value;
  int16_t result;
  while ((result = ChooseFromList(chosen, s.scheduleSpec, "Select Schedule", "", "")) ==
         kSelectFreeCode)
    MessageBox("Selected schedule does not exist!");
  if (result != kSelectAccepted) return result;
  // Taken from the list by the entry's position and not from the typed text, which gives the full
  // code without its trailing blanks.
  value = ListEntryCode(s.scheduleList, s.scheduleSpec.entry);
  return 0;
}

int16_t SelectYkcCode(std::string& value) {
  ReportListState& s = ReportList();
  int16_t status = 0;
  if (s.ykcList == 0) status = BuildYkcList();
  ShowMessage("");
  if (status != 0) return status;
  std::string chosen = value;
  int16_t result;
  // A code that is not in the list simply brings the dialog up again, without the message
  // SelectSchedule shows; the empty body is enough because the call is in the condition.
  while ((result = ChooseFromList(chosen, s.ykcSpec, "Select YKC", "", "")) == kSelectFreeCode) {
  }
  if (result != kSelectAccepted) return result;
  value = ListEntryCode(s.ykcList, s.ykcSpec.entry);
  return 0;
}
