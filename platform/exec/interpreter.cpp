// The command interpreter: batch files and command lines run as COMMAND.COM ran them, as far as
// the suite's batch files need (echo, labels, CALL, IF, SET, drive and directory changes, the
// file commands, programs with arguments and redirection).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/exec/exec.h"
#include "platform/exec/internal.h"

extern char** environ;

namespace exec {
namespace {

using detail::Trim;
using detail::Upper;

struct Batch {
  std::string name;               // %0
  std::vector<std::string> args;  // %1 to %9
  std::vector<std::string> lines;
  size_t next = 0;
};

// The internal commands, longer names before their prefixes.
constexpr const char* kInternal[] = {
    "RENAME", "REN", "REM",  "ECHO",  "CHDIR", "CD",    "SET", "CALL", "IF",  "GOTO",  "EXIT",
    "ERASE",  "DEL", "COPY", "MKDIR", "MD",    "RMDIR", "RD",  "TYPE", "CLS", "PAUSE", "PATH"};

// The internal command a line starts with ("CD\" and "ECHO." included), and its arguments.
bool SplitInternal(std::string_view line, std::string& name, std::string& args) {
  std::string up = Upper(line.substr(0, 8));
  for (const char* candidate : kInternal) {
    std::string_view n(candidate);
    if (!std::string_view(up).starts_with(n)) continue;
    if (line.size() > n.size() &&
        std::string_view(" \t\\./:;,=+\"[").find(line[n.size()]) == std::string_view::npos)
      continue;
    name = candidate;
    args = std::string(line.substr(n.size()));
    if (!args.empty() && (args[0] == ' ' || args[0] == '\t')) args.erase(0, 1);
    return true;
  }
  return false;
}

bool IsDriveChange(std::string_view line) {
  std::string text = Trim(line);
  return text.size() == 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
}

std::string MessageFor(int rc) {
  switch (rc) {
    case dos::kFileNotFound:
      return "File not found";
    case dos::kPathNotFound:
      return "Path not found";
    case dos::kPathFileAccessError:
      return "Access denied";
    case dos::kPermissionDenied:
      return "Write protect error";
    case dos::kDiskNotReady:
      return "Not ready error";
    case dos::kDeviceUnavailable:
      return "Invalid drive specification";
    case dos::kDiskFull:
      return "Insufficient disk space";
    case dos::kFileAlreadyExists:
      return "Duplicate file name or file not found";
    case dos::kBadFileName:
      return "Invalid filename";
    default:
      return "Error " + std::to_string(rc);
  }
}

std::string DirectoryOf(std::string_view dosPath) {
  size_t cut = dosPath.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string() : std::string(dosPath.substr(0, cut + 1));
}

std::string NameOf(std::string_view dosPath) {
  size_t cut = dosPath.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1));
}

// DOS's answer to a redirection whose file cannot be opened; the line's command is not run.
std::string RedirectionMessage(int rc) {
  return rc == dos::kPathFileAccessError ? "Access denied" : "File creation error";
}

class Interpreter {
 public:
  int run(std::string_view commandLine) {
    execute(std::string(commandLine), false);
    runBatches(0);
    std::fflush(stdout);
    return errorLevel_;
  }

 private:
  // A line of output: into a file (a redirection) as a DOS text line, with CR LF; onto the host's
  // own output with its line end.
  void say(const std::string& text) { emit(text + (intoFile_ ? "\r\n" : "\n")); }

  // Output of the current command: into its redirection's DOS file (whose failures, a full disk
  // among them, its closing reports), else onto the host's output.
  void emit(std::string_view bytes) {
    if (output_ != 0) {
      dos::WriteText(output_, bytes);
    } else {
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
  }

  Batch* current() { return stack_.empty() ? nullptr : &stack_.back(); }

  // Runs batch lines until the stack is back to `depth` entries (or EXIT).
  void runBatches(size_t depth) {
    while (!exit_ && stack_.size() > depth) {
      Batch& batch = stack_.back();
      if (batch.next >= batch.lines.size()) {
        stack_.pop_back();
        continue;
      }
      std::string line = batch.lines[batch.next++];
      execute(line, true);
    }
  }

  std::string expand(std::string_view line) {
    std::string out;
    Batch* batch = current();
    for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (c != '%' || i + 1 >= line.size()) {
        out += c;
        continue;
      }
      char next = line[i + 1];
      if (next == '%') {
        out += '%';
        ++i;
      } else if (next >= '0' && next <= '9' && batch) {
        size_t n = static_cast<size_t>(next - '0');
        if (n == 0)
          out += batch->name;
        else if (n <= batch->args.size())
          out += batch->args[n - 1];
        ++i;
      } else {
        size_t close = line.find('%', i + 1);
        std::string name =
            close == std::string_view::npos ? "" : std::string(line.substr(i + 1, close - i - 1));
        if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
          out += c;
          continue;
        }
        out += dos::GetEnv(Upper(name));
        i = close;
      }
    }
    return out;
  }

  void execute(std::string line, bool fromBatch) {
    std::string text = Trim(line);
    bool quiet = false;
    while (!text.empty() && text[0] == '@') {
      quiet = true;
      text = Trim(std::string_view(text).substr(1));
    }
    if (text.empty() || text[0] == ':') return;  // a label
    text = expand(text);
    if (fromBatch && echo_ && !quiet) say(dos::CurrentDriveAndDirectory() + ">" + text);
    dispatch(text);
  }

  void dispatch(const std::string& text) {
    if (IsDriveChange(text)) {
      if (dos::SetCurrentDrive(text[0]) != 0) say("Invalid drive specification");
      return;
    }
    std::string name, args;
    if (!SplitInternal(text, name, args)) {
      runProgram(text, false);
      return;
    }
    if (name == "REM") return;
    if (name == "IF") return commandIf(args);
    if (name == "CALL") return runProgram(args, true);
    if (name == "GOTO") return commandGoto(args);
    if (name == "EXIT") {
      exit_ = true;
      stack_.clear();
      return;
    }
    detail::Command command;
    int rc = detail::ParseCommand(args, command);
    if (rc != 0) {
      say("File creation error");
      return;
    }
    detail::RedirectedFiles files;
    if (int failed = files.Open(command.redirections)) return say(RedirectionMessage(failed));
    {
      OutputInto into(*this, files);
      runInternal(name, args, Trim(command.word + " " + command.tail));
    }
    if (int failed = files.Finish()) say(MessageFor(failed));
  }

  // An internal command with its arguments as written and without its redirections (rest).
  void runInternal(const std::string& name, const std::string& args, const std::string& rest) {
    if (name == "ECHO")
      return commandEcho(args.find_first_of("<>") == std::string::npos ? args : rest);
    if (name == "CD" || name == "CHDIR") return commandCd(rest);
    if (name == "SET")
      return commandSet(args.find_first_of("<>") == std::string::npos ? args : rest);
    if (name == "PATH") return commandPath(rest);
    if (name == "DEL" || name == "ERASE") return report(dos::DeleteFile(firstWord(rest)));
    if (name == "COPY") return commandCopy(rest);
    if (name == "REN" || name == "RENAME") return commandRename(rest);
    if (name == "MD" || name == "MKDIR") {
      if (dos::MakeDir(firstWord(rest)) != 0) say("Unable to create directory");
      return;
    }
    if (name == "RD" || name == "RMDIR") {
      if (dos::RemoveDir(firstWord(rest)) != 0)
        say("Invalid path, not directory,\nor directory not empty");
      return;
    }
    if (name == "TYPE") return commandType(rest);
    if (name == "CLS") {
      if (output_ == 0 && isatty(1)) std::printf("\x1b[H\x1b[2J");
      return;
    }
    if (name == "PAUSE") {
      say("Press any key to continue . . .");
      std::fflush(stdout);
      if (isatty(0)) std::getchar();
      return;
    }
  }

  static std::string firstWord(const std::string& text) {
    for (const auto& word : detail::SplitWords(text))
      if (word[0] != '/') return word;
    return {};
  }

  void report(int rc) {
    if (rc != 0) say(MessageFor(rc));
  }

  void runProgram(const std::string& line, bool call) {
    detail::Command command;
    int rc = detail::ParseCommand(line, command);
    if (rc != 0) {
      say(rc == dos::kFileNotFound ? "File not found" : "File creation error");
      return;
    }
    if (command.word.empty()) return;
    detail::RedirectedFiles files;
    if (int failed = files.Open(command.redirections)) return say(RedirectionMessage(failed));
    detail::Program program;
    if (detail::FindProgram(command.word, program) != 0) {
      say("Bad command or file name");
      return;
    }
    switch (program.kind) {
      case detail::ProgramKind::kLoader:
        errorLevel_ = 0;
        return;
      case detail::ProgramKind::kBatch:
        return startBatch(program, command.tail, call);
      case detail::ProgramKind::kExecutable:
        break;
    }
    std::vector<std::string> args = {program.host};
    for (auto& word : detail::SplitWords(command.tail)) args.push_back(word);
    int exitCode = 0;
    if (detail::Spawn(program.host, args, files, exitCode) != 0) {
      say("Bad command or file name");
      return;
    }
    errorLevel_ = exitCode;
    if (int failed = files.Finish()) say(MessageFor(failed));
  }

  // A batch file named in a batch file takes its place, unless CALL runs it and comes back.
  void startBatch(const detail::Program& program, const std::string& tail, bool call) {
    Batch batch;
    batch.name = program.dosName;
    batch.args = detail::SplitWords(tail);
    std::ifstream in(program.host, std::ios::binary);
    if (!in) {
      say("Batch file missing");
      return;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = text.substr(0, text.find('\x1A'));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      batch.lines.push_back(line);
    }
    if (!call && !stack_.empty()) stack_.pop_back();
    size_t depth = stack_.size();
    stack_.push_back(std::move(batch));
    if (call) runBatches(depth);
  }

  void commandEcho(const std::string& args) {
    if (!args.empty() && (args[0] == '.' || args[0] == ':')) return say(args.substr(1));
    std::string word = Upper(Trim(args));
    if (word.empty()) return say(std::string("ECHO is ") + (echo_ ? "on" : "off"));
    if (word == "ON" || word == "OFF") {
      echo_ = word == "ON";
      return;
    }
    say(args);
  }

  void commandCd(const std::string& args) {
    std::string target = Trim(args);
    if (target.empty() || IsDriveChange(target)) {
      std::string dir;
      char drive =
          target.empty() ? dos::CurrentDrive() : static_cast<char>(std::toupper(target[0]));
      if (dos::CurrentDirectory(drive, dir) != 0) return say("Invalid drive specification");
      return say(std::string(1, drive) + ":" + dir);
    }
    if (dos::ChangeDirectory(target) != 0) say("Invalid directory");
  }

  void commandSet(const std::string& args) {
    size_t eq = args.find('=');
    if (eq == std::string::npos) {
      if (!Trim(args).empty()) return say("Syntax error");
      for (char** e = environ; *e; ++e) say(*e);
      return;
    }
    std::string name = Upper(Trim(std::string_view(args).substr(0, eq)));
    std::string value = args.substr(eq + 1);
    if (name.empty()) return say("Syntax error");
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }

  void commandPath(const std::string& args) {
    std::string value = Trim(args);
    if (value.empty()) {
      std::string path = dos::GetEnv("PATH");
      return say(path.empty() ? "No Path" : "PATH=" + path);
    }
    if (value == ";")
      unsetenv("PATH");
    else
      setenv("PATH", Upper(value).c_str(), 1);
  }

  void commandIf(const std::string& args) {
    std::string rest = Trim(args);
    auto takeWord = [&rest]() {
      std::vector<std::string> words = detail::SplitWords(rest);
      if (words.empty()) return std::string();
      std::string word = words[0];
      rest = Trim(std::string_view(rest).substr(rest.find(word) + word.size()));
      return word;
    };
    bool negate = false;
    std::string word = takeWord();
    if (Upper(word) == "NOT") {
      negate = true;
      word = takeWord();
    }
    bool condition = false;
    if (Upper(word) == "EXIST") {
      condition = exists(takeWord());
    } else if (Upper(word) == "ERRORLEVEL") {
      condition = errorLevel_ >= std::atoi(takeWord().c_str());
    } else if (size_t eq = word.find("=="); eq != std::string::npos) {
      std::string left = word.substr(0, eq), right = word.substr(eq + 2);
      if (right.empty()) right = takeWord();
      condition = left == right;
    } else if (!rest.empty() && rest.starts_with("==")) {
      rest = Trim(std::string_view(rest).substr(2));
      condition = word == takeWord();
    } else {
      return say("Syntax error");
    }
    if (condition != negate && !rest.empty()) dispatch(rest);
  }

  static bool exists(const std::string& name) {
    if (Upper(NameOf(name)) == "NUL") {
      std::string dir = DirectoryOf(name);
      return dos::DirectoryExists(dir.empty() ? "." : dir);
    }
    std::vector<dos::DirEntry> found;
    return dos::FindFiles(name, 0, found) == 0;
  }

  void commandGoto(const std::string& args) {
    Batch* batch = current();
    if (!batch) return;
    std::string label = Upper(firstWord(args));
    if (!label.empty() && label[0] == ':') label.erase(0, 1);
    label = label.substr(0, 8);
    for (size_t i = 0; i < batch->lines.size(); ++i) {
      std::string line = Trim(batch->lines[i]);
      if (line.empty() || line[0] != ':') continue;
      std::vector<std::string> words = detail::SplitWords(line.substr(1));
      if (!words.empty() && Upper(words[0]).substr(0, 8) == label) {
        batch->next = i + 1;
        return;
      }
    }
    say("Label not found");
    stack_.pop_back();
  }

  void commandCopy(const std::string& args) {
    std::vector<std::string> names;
    for (const auto& word : detail::SplitWords(args))
      if (word[0] != '/') names.push_back(word);
    if (names.empty()) return say("Required parameter missing");
    std::string source = names[0];
    std::string target = names.size() > 1 ? names[1] : dos::CurrentDriveAndDirectory();
    std::vector<dos::DirEntry> found;
    int rc = dos::FindFiles(source, 0, found);
    if (rc != 0) return say(MessageFor(rc));
    bool intoDirectory =
        target.back() == '\\' || target.back() == ':' || dos::DirectoryExists(target);
    if (!intoDirectory && found.size() > 1) return say("Cannot copy several files onto one");
    int copied = 0;
    for (const auto& entry : found) {
      std::string from = DirectoryOf(source) + entry.name;
      std::string to = target;
      if (intoDirectory)
        to += (target.back() == '\\' || target.back() == ':' ? "" : "\\") + entry.name;
      std::string fullFrom, fullTo;
      dos::FullDosPath(from, fullFrom);
      dos::FullDosPath(to, fullTo);
      if (fullFrom == fullTo) return say("File cannot be copied onto itself");
      rc = dos::CopyFile(from, to);
      if (rc != 0) return say(MessageFor(rc));
      ++copied;
    }
    char count[16];
    std::snprintf(count, sizeof count, "%9d", copied);
    say(std::string(count) + " file(s) copied");
  }

  void commandRename(const std::string& args) {
    std::vector<std::string> names = detail::SplitWords(args);
    if (names.size() < 2) return say("Required parameter missing");
    report(dos::RenameFile(names[0], DirectoryOf(names[0]) + NameOf(names[1])));
  }

  void commandType(const std::string& args) {
    std::string host;
    int rc = dos::HostPath(firstWord(args), dos::PathUse::kExisting, host);
    if (rc != 0) return say(MessageFor(rc));
    std::ifstream in(host, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = text.substr(0, text.find('\x1A'));
    emit(text);
  }

  // Sends the output of one command where its redirection says, for the time of the command.
  class OutputInto {
   public:
    OutputInto(Interpreter& interpreter, const detail::RedirectedFiles& files)
        : interpreter_(interpreter),
          savedOutput_(interpreter.output_),
          savedIntoFile_(interpreter.intoFile_) {
      if (files.output() == 0) return;
      std::fflush(stdout);
      interpreter_.output_ = files.output();
      interpreter_.intoFile_ = files.outputIntoFile();
    }
    ~OutputInto() {
      interpreter_.output_ = savedOutput_;
      interpreter_.intoFile_ = savedIntoFile_;
    }

   private:
    Interpreter& interpreter_;
    int savedOutput_;
    bool savedIntoFile_;
  };

  bool echo_ = true;
  int output_ = 0;         // the DOS file that the current command's output goes to; 0 none
  bool intoFile_ = false;  // the current command's output goes into a file
  bool exit_ = false;
  int errorLevel_ = 0;
  std::vector<Batch> stack_;
};

}  // namespace

bool detail::IsInternalCommand(std::string_view line) {
  std::string name, args;
  return IsDriveChange(line) || SplitInternal(Trim(line), name, args);
}

int RunCommandInterpreter(std::string_view commandLine) {
  Interpreter interpreter;
  return interpreter.run(commandLine);
}

}  // namespace exec
