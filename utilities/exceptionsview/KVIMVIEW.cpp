// The import exceptions viewer: the listing shown with the library's file viewer at the width of
// its longest entry, then the listing and the options file of this workstation deleted.
#include "utilities/exceptionsview/KVIMVIEW.h"

#include <algorithm>
#include <string>

#include "library/ZHERRTRC.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUIVIEW.h"
#include "platform/dos/dos.h"

namespace {

constexpr ErrorModule kModule{"KVIMLIST"};
constexpr const char* kTitle = "KVZ IMPORT EXCEPTIONS LISTING";
constexpr int16_t kScreenWidth = 80;

// WorkDir + "KVIMPT" + the workstation id: the listing, view and options files add an extension.
std::string ImportFileBase() {
  return WorkDir() + "KVIMPT" + dos::GetEnv("WSID");
}

}  // namespace

void ViewImportListingMain() {
  StartProgramTrace(kModule);
  InitScreen();
  std::string base = ImportFileBase();
  std::string listing = base + ".RPT";
  std::string viewFile = base + ".TMP";
  std::string title = kTitle;
  // The listing is shown as wide as its longest entry, so that the sideways keys reach every
  // character of it and printing sends whole lines.
  int16_t width = std::max(kScreenWidth, ReportWidth(listing));
  int16_t mode = kViewDeleteAfter;
  ViewFile(listing, viewFile, width, mode, title);
  kModule.Trap(dos::DeleteFile(listing));
  kModule.Trap(dos::DeleteFile(ImportFileBase() + ".OPT"));
}
