// The field dictionary of the system control record: every field a program of the suite reads or
// writes, with its number, its name and what it holds. Code names fields only through this table
// (GetSysCtl(SysField::EntityId)), never by bare numbers.
#pragma once

#include <cstdint>

// One field (or the first of a run of fields) of the control record. Converts to its number, so
// it can be passed wherever a field number is wanted and used in field arithmetic
// (SysField::ProcessStack + k).
struct SysCtlField {
  int16_t number;
  const char* name;
  const char* meaning;
  constexpr operator int16_t() const { return number; }
};

namespace SysField {

// clang-format off
// ---- Fields that programs of the suite write ---------------------------------------------------
inline constexpr SysCtlField ReleaseText        {1,   "ReleaseText",        "release text of the installed product; rewritten unchanged with \"W\" as the flush of the whole record"};
inline constexpr SysCtlField EntityEin          {3,   "EntityEin",          "9-digit federal id of the current entity; \"000000000\" for a new one; empty or 0 = no entity chosen"};
inline constexpr SysCtlField EntityId           {8,   "EntityId",           "id of the current entity (up to 6 characters; empty = none)"};
inline constexpr SysCtlField PrintSetupCode     {15,  "PrintSetupCode",     "printer set-up code of the chosen printer; character 3 \"D\" = printing to a disk file"};
inline constexpr SysCtlField MapName            {20,  "MapName",            "name (6 characters) of the YKC map KN<name>.MAP chosen for an import"};
inline constexpr SysCtlField DefaultFlags       {22,  "DefaultFlags",       "program default flags: 1 alt code in both years (Y), 2 net book income basis B or I, 3 cancel export of detail, 4 export descriptions with zero balance"};
inline constexpr SysCtlField DollarRounding     {26,  "DollarRounding",     "dollar-rounding program default"};
inline constexpr SysCtlField FeatureFlags       {27,  "FeatureFlags",       "ten one-character flags; character 7 \"X\" = entity and group selection let the user type the id"};
inline constexpr SysCtlField StatementLayout    {30,  "StatementLayout",    "one-statement-per-page defaults: character 1 for T2 reports, character 2 for T4"};
inline constexpr SysCtlField PrinterSlot1       {36,  "PrinterSlots",       "first printer slot: printer type, port, default mark \"*\""};
inline constexpr SysCtlField PrinterSlot2       {40,  "PrinterSlots",       "second printer slot"};
inline constexpr SysCtlField PrinterSlot3       {117, "PrinterSlots",       "third printer slot"};
inline constexpr SysCtlField PrinterSlot4       {121, "PrinterSlots",       "fourth printer slot"};
inline constexpr SysCtlField PrinterSlot5       {125, "PrinterSlots",       "fifth printer slot"};
inline constexpr SysCtlField TableDirDrive      {52,  "TableDir drive",     "drive letter of the program and table directory; the reference drive of the directory builders"};
inline constexpr SysCtlField EntityDataDrive    {55,  "EntityDataDir drive","drive letter of the entity data directory"};
inline constexpr SysCtlField PriorYearDrive     {58,  "DirSet56 drive",     "drive of the prior-year entity directory"};
inline constexpr SysCtlField RestartState       {97,  "RestartState",       "4 = the menu shell keeps the record it inherited by a chain (it then stores \"9999\"); emptied at the shell's end"};
inline constexpr SysCtlField BatchErrorLog      {98,  "BatchErrorLog",      "characters 1-4 a nonzero number = batch run: fatal errors go to the batch error log; character 5 \"1\" after a logged error"};
inline constexpr SysCtlField ZRETCODE           {106, "ZRETCODE",           "result of the last process: \"0\" before a child runs, the status text after each process, \"-1\" when the import set-up is cancelled"};
inline constexpr SysCtlField PaperWidth         {108, "PaperWidth",         "\"W\" wide or \"N\" narrow paper for reports"};
inline constexpr SysCtlField StopRequest        {109, "StopRequest",        "nonzero ends the menu shell's process loop with that status"};
inline constexpr SysCtlField EntityFlag         {111, "EntityFlag",         "the entity's tax-data change flag, copied whenever the shell opens or selects an entity"};
inline constexpr SysCtlField AccountFormatName  {113, "ImportFormatNames",  "last import format name for accounts"};
inline constexpr SysCtlField AltLevelCode       {126, "AltLevelCode",       "help library suffix used instead of LevelCode when ProductCode is VD"};
inline constexpr SysCtlField MapFormatName      {156, "ImportFormatNames",  "last import format name for maps"};
inline constexpr SysCtlField LastReportList     {157, "LastReportList",     "name of the last edited automatic report list"};
inline constexpr SysCtlField ProcessStack       {168, "ProcessStack",       "the menu shell's process stack: entry k in characters 1-6 of field 167 + k; field 168 characters 7-8 position, 9-10 count"};
inline constexpr SysCtlField ProcessStackLast   {192, "ProcessStack",       "last field of the process stack (entry 25)"};
inline constexpr SysCtlField CurrentProcess     {198, "CurrentProcess",     "number of the process being run (number text)"};
inline constexpr SysCtlField MenuPositionTitle  {199, "MenuPosition",       "menu bar title to reopen"};
inline constexpr SysCtlField MenuPositionItem   {200, "MenuPosition",       "menu item to reopen"};
inline constexpr SysCtlField LastMenuOption     {201, "LastMenuOption",     "number of the last chosen menu option"};
inline constexpr SysCtlField PrinterState       {235, "PrinterState",       "printer state; closing the print device sets character 9 to \"0\""};
inline constexpr SysCtlField ImportPathFile     {236, "ImportPathFile",     "import path (236 + 237 + 238 + characters 1-5 of 239) and file name (characters 6-10 of 239 + 240)"};
inline constexpr SysCtlField ImportPathFileLast {240, "ImportPathFile",     "last field of the import path and file name"};
inline constexpr SysCtlField CreateEntityAtStart{241, "CreateEntityAtStart","\"X\" = create an entity at the menu shell's first start; emptied with \"W\" afterwards"};
inline constexpr SysCtlField AdjustingFormatName{252, "ImportFormatNames",  "last import format name for adjusting entries"};

// ---- Fields that the suite only reads (installation templates, programs outside the suite) -----
inline constexpr SysCtlField DisplaySetup       {2,   "DisplaySetup",       "character 4 display type 1-7 (else detected); character 5 \"X\" = use the detected adapter and its line count"};
inline constexpr SysCtlField EntitySuffix       {4,   "EntitySuffix",       "suffix shown after the entity or group id; part of the entity file name in the JV product"};
inline constexpr SysCtlField InstalledProduct   {6,   "InstalledProduct",   "two-letter code of the family product installed on the workstation (YK, XQ, PX ...)"};
inline constexpr SysCtlField LevelCode          {7,   "LevelCode",          "suffix of the menu file and help library names; macro &LVL&"};
inline constexpr SysCtlField TaxYear            {9,   "TaxYear",            "two-digit tax year (\"Tax Year: 19\" + field)"};
inline constexpr SysCtlField ConversionCode     {11,  "ConversionCode",     "suffix of the alt-code conversion table name"};
inline constexpr SysCtlField DefaultTraceLevel  {12,  "DefaultTraceLevel",  "trace level used when TESTFLAG is absent or 0"};
inline constexpr SysCtlField SelectedState      {17,  "SelectedState",      "state code; macro &SELSTATE&"};
inline constexpr SysCtlField ProductCode        {18,  "ProductCode",        "two-letter code of the product whose programs run (KV, YK, CZ, JV, QJ, VD ...)"};
inline constexpr SysCtlField NetworkInstall     {19,  "NetworkInstall",     "\"100\" when configured as part of a network, else \"000\"; read by no program of the suite"};
inline constexpr SysCtlField OperatorInitials   {21,  "OperatorInitials",   "three-character operator initials"};
inline constexpr SysCtlField StationCode        {32,  "StationCode",        "in-use workstation the recovery utility writes into a recreated misc record"};
inline constexpr SysCtlField PrinterSlot1Text   {33,  "PrinterSlots",       "three description fields (33-35) before the first printer slot"};
inline constexpr SysCtlField PrinterSlot2Text   {37,  "PrinterSlots",       "three description fields (37-39) before the second printer slot"};
inline constexpr SysCtlField PrinterSlot3Text   {114, "PrinterSlots",       "three description fields (114-116) before the third printer slot"};
inline constexpr SysCtlField PrinterSlot4Text   {118, "PrinterSlots",       "three description fields (118-120) before the fourth printer slot"};
inline constexpr SysCtlField PrinterSlot5Text   {122, "PrinterSlots",       "three description fields (122-124) before the fifth printer slot"};
inline constexpr SysCtlField NetworkPrintCommand{41,  "NetworkPrintCommand","network print command"};
inline constexpr SysCtlField NetworkQueueA      {42,  "NetworkPrintCommand","queue text of network printer A; printer letter L uses field 42 + (L - \"A\")"};
inline constexpr SysCtlField TableDirPart1      {50,  "TableDir part 1",    "first part of the program and table directory"};
inline constexpr SysCtlField TableDirPart2      {51,  "TableDir part 2",    "second part of the program and table directory"};
inline constexpr SysCtlField EntityDataPart1    {53,  "EntityDataDir part 1","first part of the entity data directory"};
inline constexpr SysCtlField EntityDataPart2    {54,  "EntityDataDir part 2","second part of the entity data directory"};
inline constexpr SysCtlField PriorYearPart1     {56,  "DirSet56 part 1",    "first part of the prior-year entity directory"};
inline constexpr SysCtlField PriorYearPart2     {57,  "DirSet56 part 2",    "second part of the prior-year entity directory"};
inline constexpr SysCtlField WorkDirPart1       {59,  "WorkDir part 1",     "first part of the work directory"};
inline constexpr SysCtlField WorkDirPart2       {60,  "WorkDir part 2",     "second part of the work directory"};
inline constexpr SysCtlField WorkDirDrive       {61,  "WorkDir drive",      "drive of the work directory"};
inline constexpr SysCtlField InstallerDrive64   {64,  "installer drive",    "destination drive written by the installer; read by no program of the suite"};
inline constexpr SysCtlField DirSet65Part1      {65,  "DirSet65 part 1",    "first part of directory set 65"};
inline constexpr SysCtlField DirSet65Part2      {66,  "DirSet65 part 2",    "second part of directory set 65"};
inline constexpr SysCtlField DirSet65Drive      {67,  "DirSet65 drive",     "drive of directory set 65"};
inline constexpr SysCtlField DirSet68Part1      {68,  "DirSet68 part 1",    "first part of directory set 68"};
inline constexpr SysCtlField DirSet68Part2      {69,  "DirSet68 part 2",    "second part of directory set 68"};
inline constexpr SysCtlField DirSet68Drive      {70,  "DirSet68 drive",     "drive of directory set 68; also the reference drive of DirSet56"};
inline constexpr SysCtlField InstallerDrive71   {71,  "installer drive",    "destination drive written by the installer; read by no program of the suite"};
inline constexpr SysCtlField PrintDirPart1      {72,  "DirSet72 part 1",    "first part of the print directory"};
inline constexpr SysCtlField PrintDirPart2      {73,  "DirSet72 part 2",    "second part of the print directory"};
inline constexpr SysCtlField PrintDirDrive      {74,  "DirSet72 drive",     "drive of the print directory"};
inline constexpr SysCtlField SharedDataPart1    {75,  "shared data part 1", "first part of the directory of formats, maps and report lists"};
inline constexpr SysCtlField SharedDataPart2    {76,  "shared data part 2", "second part of the directory of formats, maps and report lists"};
inline constexpr SysCtlField SharedDataDrive    {77,  "shared data drive",  "drive of the directory of formats, maps and report lists"};
inline constexpr SysCtlField DirSet81Part1      {81,  "DirSet81 part 1",    "first part of directory set 81"};
inline constexpr SysCtlField DirSet81Part2      {82,  "DirSet81 part 2",    "second part of directory set 81"};
inline constexpr SysCtlField DirSet81Drive      {83,  "DirSet81 drive",     "drive of directory set 81"};
inline constexpr SysCtlField SystemDirPart1     {87,  "SystemDir part 1",   "first part of the system directory"};
inline constexpr SysCtlField SystemDirPart2     {88,  "SystemDir part 2",   "second part of the system directory"};
inline constexpr SysCtlField SystemDirDrive     {89,  "SystemDir drive",    "drive of the system directory"};
inline constexpr SysCtlField EmsInUse           {99,  "EmsInUse",           "above 0 = the family's named expanded-memory handles may be in use"};
inline constexpr SysCtlField DirSet101Part1     {101, "DirSet101 part 1",   "first part of directory set 101"};
inline constexpr SysCtlField DirSet101Part2     {102, "DirSet101 part 2",   "second part of directory set 101"};
inline constexpr SysCtlField DirSet101Drive     {103, "DirSet101 drive",    "drive of directory set 101"};
inline constexpr SysCtlField SystemDirFlag      {139, "SystemDirFlag",      "first character not blank = SystemDir uses fields 87-89"};
inline constexpr SysCtlField FirmName           {151, "FirmName",           "40-character name of the practice: fields 151-154 joined"};
inline constexpr SysCtlField FirmNameLast       {154, "FirmName",           "last field of the name of the practice"};
// clang-format on

}  // namespace SysField
