// Deletion of a workstation's left-behind work files.
#include "entitydata/KVSYDELF.h"

#include "library/ZHDBXXOC.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSELSRT.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCLS.h"
#include "platform/dos/dos.h"

namespace {

// Builds lists of work file names for this workstation and deletes those that exist. Each list has
// a function that only returns the names and one that passes them to the shared deletion loop, so
// a name added to a list is deleted without further change.
constexpr ErrorModule kModule{"KVSYDELF"};

// The fixed width matters because the part sits inside the names: "7" gives "KVDATA7 " with a
// trailing blank, and "ABC" gives "KVDATAAB".
std::string WorkstationPart() {
  std::string ws = dos::GetEnv("WSID");
  ws.resize(2, ' ');
  return ws;
}

// Deletes each file of names that exists; a failure is noted and the next name tried.
void DeleteExisting(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (FileMissing(name) == 0) kModule.Trap(dos::DeleteFile(name));
}

}  // namespace

std::vector<std::string> WorkFileNames() {
  const std::string ws = WorkstationPart();
  const std::string work = WorkDir();
  const std::string prior = DirSet56();
  return {
      work + "KVDATA" + ws,          work + "KVDATA" + ws + ".scn",  work + "WKDIRL" + ws + ".TMP",
      work + "KVCAJE" + ws + ".RPT", work + "KVCAJE" + ws + ".SCN",  work + "KVIPE" + ws + ".RPT",
      work + "KVIPE" + ws + ".SCN",  work + "KVRPTCTL." + ws,        work + "KVSRT" + ws + "1.IN",
      work + "KVSRT" + ws + "1.OUT", work + "KVSORCTL." + ws,        work + "KVSCN." + ws,
      work + "WKAUDT" + ws + ".TMP", work + "WKAUDT" + ws + ".REL",  work + "KVEXC" + ws + ".BAL",
      work + "KVEXC" + ws + ".SCN",  work + "KVENTP" + ws,           prior + "KVALT" + ws,
      prior + "KVALT" + ws + ".CLN", prior + "KVMPCN" + ws,          prior + "KVMPCN" + ws + ".CLN",
      prior + "KVFRCN" + ws,         prior + "KVFRCN" + ws + ".CLN",
  };
}

void DeleteWorkFiles() {
  DeleteExisting(WorkFileNames());
}

std::vector<std::string> ListWorkFileNames() {
  std::vector<std::string> names;
  // List numbers start at 1 and include kCodeLists. Nine lists with two extensions make 18 names,
  // and the id sort file is the 19th.
  for (int list = 1; list <= kCodeLists; ++list)
    for (const char* extension : {".TMP", ".BTV"})
      names.push_back(CodeListFileName(list, extension));
  names.push_back(IdSortFileName());
  return names;
}

void DeleteListWorkFiles() {
  DeleteExisting(ListWorkFileNames());
}
