// The placeholder menu shell of a demo workstation: it shows the drive map, the workstation and
// the current directory, and ends (leaving no batch file, so the start loop ends too).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"

int main() {
  dos::RequireDriveMap("drivemap");
  int version = dos::DosVersion();
  std::printf("Tallybook workstation %s, DOS %d.%02d\n\n", dos::GetEnv("WSID").c_str(),
              version / 100, version % 100);
  std::printf("Drive  Kind       Host directory\n");
  for (char letter : dos::MappedDrives()) {
    dos::DriveInfo info;
    if (dos::LookupDrive(letter, info) != 0) continue;
    std::string kind = info.removable  ? "removable"
                       : info.readOnly ? "read-only"
                       : info.remote   ? "remote"
                                       : "fixed";
    struct stat st;
    bool ready = stat(info.hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    std::printf("  %c:   %-10s %s%s\n", letter, kind.c_str(), info.hostDir.c_str(),
                ready ? "" : "  (not ready)");
  }
  std::printf("\nCurrent directory: %s\n", dos::CurrentDriveAndDirectory().c_str());
  std::printf("The menu shell is not built yet; this placeholder ends here.\n");
  return 0;
}
