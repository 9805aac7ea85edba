// The import engine's program frame: program-wide objects, the main procedure, out of memory.
#include "importer/ImportMain.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "importer/AccountImport.h"
#include "importer/AdjustingEntries.h"
#include "importer/DirectImport.h"
#include "importer/ExceptionsListing.h"
#include "importer/ImportRun.h"
#include "importer/SysArray.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace {

constexpr std::size_t kReserveBytes = 64 * 1024;

// Memory set aside at the start, given back when an allocation fails so that the handler can
// still say so.
char* gReserve = nullptr;

int HandleField(ImportRun& run, std::string& text) {
  switch (run.kind) {
    case 'B':
      return ImportAccountField(run, text);
    case 'C':
      return ImportAdjustingField(run, text);
    case 'D':
      return ImportMapField(run, text);
    default:
      return 0;
  }
}

// Takes and checks every field of the current line, then the line as a whole: 0 all passed, 1
// the line is not imported (a required field is missing, which is dropped without a message, or
// a check failed, which was listed), -1 the run stops. The fields of the previous line are
// overwritten in place, so that their text buffers serve line after line.
int CheckLineFields(ImportRun& run, std::vector<LineField>& fields) {
  std::size_t kept = 0;
  int result = 0;
  // A rule that does not apply and that a line can go without leaves the line as it is.
  for (int checked = 0; checked < run.checkedRuleCount; ++checked) {
    int i = run.checkedRules[checked];
    int target = 0;
    bool applies = RuleApplies(run, i, target);
    if (applies) {
      if (kept == fields.size()) fields.emplace_back();
      ExtractField(run, i, fields[kept].text);
    }
    if (!applies || fields[kept].text.empty()) {
      if (!RequiredRule(run, i)) continue;
      result = 1;
      break;
    }
    LineField& field = fields[kept];
    result = ValidateImportField(*run.master, field.text, run.ruleType[i], run.ruleValidList[i],
                                 target, run.upperCase, run.mapFlag);
    if (result != 0) break;
    field.rule = i;
    field.target = target;
    field.dcMark = run.dcMark;
    field.yearIndex = run.yearIndex;
    ++kept;
  }
  fields.resize(kept);
  if (result != 0) return result;
  return run.kind == 'C' ? CheckAdjustingLine(run, fields) : 0;
}

// Hands the checked fields to the kind's handler in rule order, then saves the line's record:
// 0 the line was handled (imported or dropped), -1 the run stops.
int ApplyLineFields(ImportRun& run, std::vector<LineField>& fields) {
  for (LineField& field : fields) {
    run.target = field.target;
    run.dcMark = field.dcMark;
    run.yearIndex = field.yearIndex;
    int c = HandleField(run, field.text);
    if (c == -1) return -1;
    if (c != 0) return 0;
  }
  if (run.kind == 'B') return SaveAccount(run);
  if (run.kind == 'D') return SaveMapEntry(run);
  return 0;
}

// The fields of one line are all checked before any of them is applied, so that a line that is
// not imported leaves nothing of itself in the entity. 0 or -1 as ApplyLineFields.
int RunLineRules(ImportRun& run) {
  std::vector<LineField>& fields = run.fields;
  int checked = CheckLineFields(run, fields);
  if (checked != 0) return checked == -1 ? -1 : 0;
  if (NoteCodesPastTheirColumns(run, fields) != 0) return -1;
  return ApplyLineFields(run, fields);
}

// One line of the client file: 0 go on, 1 end of the file, -1 the run stops.
int ImportLine(ImportRun& run) {
  int status = NextImportLine(run);
  if (status != 0) return status;
  if (run.entries) StartEntryLine(*run.entries);
  status = RunLineRules(run);
  if (run.totals) run.totals->Clear();
  return status;
}

// Marks the entity as having an import in progress, before anything of it changes.
int MarkEntity(EntityMaster& master) {
  SetMiscText(master, MiscField::Pending, "1");
  SetMiscText(master, MiscField::TaxFlag, "Z");
  int status = WriteMasterParams(master);
  if (status == 0) master.marked = 1;
  return status;
}

}  // namespace

void InitImportGlobals() {
  if (!gReserve) gReserve = new char[kReserveBytes];
  SetTheSysArray(new SysArray);
  SetTheListing(new ExceptionsListing);
}

void ExitImportGlobals() {
  delete TheListing();
  SetTheListing(nullptr);
  delete TheSysArray();
  SetTheSysArray(nullptr);
}

void OutOfMemory() {
  delete[] gReserve;
  gReserve = nullptr;
  con::Print(std::string("Error") + "\n" + "Out of memory: " + "Press a key to terminate program" +
             "\n");
  con::ReadKey();
  std::fputs("Abnormal program termination\n", stderr);
  dos::Terminate(kOutOfMemoryExitCode);
}

int ImportMain() {
  std::set_new_handler(OutOfMemory);
  int status = TheSysArray() ? get_sys_array(*TheSysArray()) : -1;
  std::unique_ptr<ImportRun> run;
  std::unique_ptr<EntityMaster> master;
  std::unique_ptr<YkcTableFile> table;
  std::unique_ptr<YkcMapFile> map;
  std::unique_ptr<DirectSourceFile> direct;
  std::unique_ptr<ImportRules> rules;
  if (status == 0) {
    run = std::make_unique<ImportRun>();
    status = run->status;
  }
  if (status == 0) {
    master = std::make_unique<EntityMaster>();
    run->master = master.get();
    status = master->status;
  }
  if (status == 0) status = MarkEntity(*master);
  if (status == 0) {
    table = std::make_unique<YkcTableFile>(master->entityType);
    run->table = table.get();
    status = table->status;
  }
  if (status == 0 && MapOption(*run)) {
    map = std::make_unique<YkcMapFile>();
    run->map = map.get();
    status = map->status;
  }
  if (status == 0 && run->kind == ' ') {
    direct = std::make_unique<DirectSourceFile>(BuildSourceName(*run));
    status = direct->status;
    if (status == 0) {
      run->direct = direct.get();
      status = DirectImport(*run);
    }
  }
  if (status == 0) {
    rules = std::make_unique<ImportRules>(run->kind);
    status = rules->status;
  }
  if (status == 0) {
    run->rules = rules.get();
    ComputeFieldPositions(*run, rules->rowsLoaded);
    master->kind = run->kind;
    run->mapFlag = map != nullptr;
  }
  while (status == 0) status = ImportLine(*run);
  if (run && (status == 1 || status == -1)) {
    run->status = status;
    FinishImport(*run);
  }
  master.reset();
  map.reset();
  table.reset();
  run.reset();
  direct.reset();
  return 0;
}
