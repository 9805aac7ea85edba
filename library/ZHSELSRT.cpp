// The sort work file of the id selections, the code list filled from it and their small shared
// checks.
#include "library/ZHSELSRT.h"

#include "library/SysCtlFields.h"
#include "library/ZHBTCREA.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUISCLS.h"
#include "platform/dos/dos.h"

namespace {

// Puts ids in order by inserting them into a Btrieve file whose single key is the whole record,
// then reads that key in sequence into a code list. The calls go in the order Create, Insert for
// the ids, FillCodeListFromSort, which drives Next, and last CloseAndDelete. The file position and
// slot_ carry over between these calls. Failures come back as statuses, with 0 for success.
constexpr ErrorModule kModule{"ZHSELSRT"};
constexpr size_t kTypedIdsFlag = 7;  // character of field 27: "X" = the user types the id

}  // namespace

IdSortFile::IdSortFile(int width) : name_(IdSortFileName()), width_(width) {}

int16_t IdSortFile::Create() {
  auto w = static_cast<int16_t>(width_);
  std::string spec = BtrieveFileSpec(w, 1, 0, 0, 0) + BtrieveKeySpec(1, w, 0, 0, 0, 0);
  if (int16_t status = CreateBtrieveFile(name_, spec, 0)) return status;
  // Open takes the file name from the key buffer, where the blank marks its end.
  std::string none, key = name_ + " ";
  int16_t length = 0;
  return BtrieveFar(btr::kOpOpen, slot_, none, length, key, 0);
}

int16_t IdSortFile::Insert(std::string_view id) {
  std::string record(id.substr(0, static_cast<size_t>(width_)));
  record.resize(static_cast<size_t>(width_), ' ');
  std::string key = record;
  auto length = static_cast<int16_t>(width_);
  int16_t status = BtrieveFar(btr::kOpInsert, slot_, record, length, key, 0);
  // The key refuses an id already stored; turning that status into 0 spares callers a lookup
  // before they insert.
  return status == kBtrStatusBase + btr::kDuplicateKey ? 0 : status;
}

int16_t IdSortFile::Next(bool first, std::string& id) {
  std::string data(static_cast<size_t>(width_), ' '), key(static_cast<size_t>(width_), ' ');
  auto length = static_cast<int16_t>(width_);
  // With the bias only the key is returned, so the id is taken from key and not from data. Get
  // Next goes on from the position of the call before it, so a pass must start with first = true.
  int op = (first ? btr::kOpGetFirst : btr::kOpGetNext) + btr::kKeyOnlyBias;
  int16_t status = BtrieveFar(op, slot_, data, length, key, 0);
  // Set even when the call fails, so test the status before using id. A good id keeps its blanks
  // up to the width.
  id = key;
  return status;
}

void IdSortFile::CloseAndDelete() {
  // When Create fails before its open, slot_ is still 0: the close is skipped, but a file already
  // made is still deleted.
  if (slot_ != 0) {
    std::string none, key(64, ' ');
    int16_t length = 0;
    BtrieveFar(btr::kOpClose, slot_, none, length, key, 0);
  }
  if (dos::FileExists(name_)) kModule.Trap(dos::DeleteFile(name_));
}

int16_t FillCodeListFromSort(IdSortFile& sort, int16_t openOp, int16_t& list) {
  std::string code, mark, desc;
  int16_t ele = 0;
  if (int16_t status = SetCodeList(openOp, code, mark, desc, ele, list)) return status;
  std::string id;
  int16_t status = sort.Next(true, id);
  while (status == 0) {
    mark = " ";
    desc.clear();
    if (int16_t listStatus = SetCodeList(kListAppend, id, mark, desc, ele, list)) return listStatus;
    status = sort.Next(false, id);
  }
  // End of file is the normal end, also for a sort file with no ids. Any other status returns
  // without the flush and without releasing the list.
  if (status != kBtrEndOfFile) return status;
  return SetCodeList(kListFlush, code, mark, desc, ele, list);
}

void ReleaseIdList(int16_t& list) {
  if (list == 0) return;
  std::string code, mark, desc;
  int16_t ele = 0;
  SetCodeList(kListRelease, code, mark, desc, ele, list);
  list = 0;
}

bool IdsAreTyped() {
  std::string flags = GetSysCtl(SysField::FeatureFlags);
  // GetSysCtl drops trailing blanks, so the text may be shorter than 7 characters and its length
  // must be tested before the index.
  return flags.size() >= kTypedIdsFlag && flags[kTypedIdsFlag - 1] == 'X';
}

bool NothingFound(int err) {
  return err == dos::kFileNotFound || err == dos::kPathNotFound;
}

bool ShowDriveError(int err, const std::string& drive) {
  if (err == dos::kDeviceUnavailable) MessageBox("Drive " + drive + " is not a Valid Drive");
  if (err == dos::kDiskNotReady) MessageBox("Insert diskette into drive " + drive);
  return err == dos::kDeviceUnavailable || err == dos::kDiskNotReady;
}
