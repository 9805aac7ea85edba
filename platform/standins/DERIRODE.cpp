// DERIRODE: the family's logging program. It appends one line (date, time, workstation and its
// command tail) to DERIRODE.LOG beside itself and ends with 0.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/dos/dos.h"

int main(int argc, char** argv) {
  dos::RequireDriveMap("DERIRODE");
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
  dir = dir.substr(0, dir.find_last_of('/') + 1);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  std::string line = std::string(stamp) + " WSID=" + dos::GetEnv("WSID");
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  if (FILE* log = std::fopen((dir + "DERIRODE.LOG").c_str(), "ab")) {
    std::fprintf(log, "%s\r\n", line.c_str());
    std::fclose(log);
  }
  return 0;
}
