// A stand-in for the programs the menu file names, installed under their names (KVIMMAIN.EXE,
// IMPORTER.EXE, KVUPDFLT.EXE ...): it appends one line of what it met to C:\TB\DATA\CHILD.LOG,
//   NAME|arguments|chain or run|198=...|199=...|200=...|201=...|106=...|return=...|batch=...
// (fields of the control record it sees, ReturnProgram, and the batch file CALL<WSID>.BAT of the
// program directory when there is one, CR and LF shown as \r and \n), writes the value of the
// environment variable MENUCHILD_RESULT_<NAME> into field 106 with "W" when it is set, and when
// it was reached by a chain, chains back to ReturnProgram. MENUCHILD_END_<NAME> makes it end
// otherwise, after its log line: "exit N" with exit code N, "signal N" killed by signal N.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/ChainCommon.h"
#include "library/ZHSTRING.h"
#include "library/ZHSYSCTL.h"
#include "platform/dos/dos.h"
#include "platform/exec/exec.h"

namespace {

std::string ProgramName(const char* path) {
  std::string name = path;
  size_t cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\r')
      shown += "\\r";
    else if (c == '\n')
      shown += "\\n";
    else
      shown += c;
  }
  return shown;
}

std::string BatchText() {
  std::string name = TableDir() + "CALL" + dos::GetEnv("WSID") + ".BAT";
  if (!dos::FileExists(name)) return "";
  int number = dos::FreeFile();
  std::string text(4096, '\0');
  size_t read = 0;
  if (dos::Open(number, name, dos::kModeBinary) != 0) return "";
  dos::GetBytes(number, 1, text.data(), text.size(), &read);
  dos::Close(number);
  return text.substr(0, read);
}

void AppendLog(const std::string& line) {
  int number = dos::FreeFile();
  if (dos::Open(number, "C:\\TB\\DATA\\CHILD.LOG", dos::kModeAppend) != 0) return;
  dos::WriteLine(number, line);
  dos::Close(number);
}

}  // namespace

int main(int argc, char** argv) {
  dos::RequireDriveMap("menuchild");
  bool chained = TakeChainCommon();
  std::string name = ProgramName(argv[0]);
  std::string line = name + "|";
  for (int i = 1; i < argc; ++i) line += std::string(i > 1 ? " " : "") + argv[i];
  line += chained ? "|chain" : "|run";
  for (int16_t field : {198, 199, 200, 201, 106})
    line += "|" + NumTextBare(field) + "=" + GetSysCtl(field);
  line += "|return=" + Common().returnProgram;
  line += "|batch=" + Shown(BatchText());
  AppendLog(line);
  std::string result = dos::GetEnv("MENUCHILD_RESULT_" + name);
  if (!result.empty()) SetSysCtl(SysField::ZRETCODE, result, "W");
  std::string end = dos::GetEnv("MENUCHILD_END_" + name);
  if (end.rfind("exit ", 0) == 0) std::exit(std::atoi(end.c_str() + 5));
  if (end.rfind("signal ", 0) == 0) ::kill(::getpid(), std::atoi(end.c_str() + 7));
  if (chained && !Common().returnProgram.empty()) {
    int rc = ChainWithCommon(Common().returnProgram);
    std::fprintf(stderr, "%s: cannot return to %s (error %d)\n", name.c_str(),
                 Common().returnProgram.c_str(), rc);
    return 1;
  }
  return 0;
}
