// What the id selections share (the entity and group selection, the deletion utility): the sort
// work file that puts file ids in key order, the code list filled from it, the "type the id"
// program setting, and the messages of a drive that cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/ZHSYSCTL.h"
#include "platform/dos/dos.h"

// The sort work file's name: WorkDir + "WKSELG" + WSID + ".TMP" (here, so that the deletion of
// left work files names it without linking the selections).
inline std::string IdSortFileName() {
  return WorkDir() + "WKSELG" + dos::GetEnv("WSID") + ".TMP";
}

// The sort work file (IdSortFileName): ids of one width, each kept once, read
// back in key order. Statuses are 19000 + the record manager's status.
class IdSortFile {
 public:
  explicit IdSortFile(int width);
  int16_t Create();                           // made afresh and opened
  int16_t Insert(std::string_view id);        // blank-padded or cut to the width; a repeat is 0
  int16_t Next(bool first, std::string& id);  // the next id in key order; 19009 after the last
  void CloseAndDelete();
  int width() const { return width_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  int16_t slot_ = 0;
  int width_;
};

// The sorted ids into a new code list opened with openOp (memory or file), then flushed.
int16_t FillCodeListFromSort(IdSortFile& sort, int16_t openOp, int16_t& list);
// Releases a code list (0 = none) and sets its number to 0.
void ReleaseIdList(int16_t& list);

// Character 7 of control field 27 is "X": the user types the id, with F6 for the list.
bool IdsAreTyped();
// A search that found nothing: no file, or no directory.
bool NothingFound(int err);
// The messages of a drive that cannot be read (68 not valid, 71 no diskette); false for any
// other error, which shows nothing.
bool ShowDriveError(int err, const std::string& drive);
