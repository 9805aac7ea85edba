// menurecords: turns the readable source of a menu file into the record file that btutil loads
// ("length,bytes" CR LF per record), in key order, so that the bar reads from the first record on.
//
//   menurecords SOURCE OUTPUT
//
// The source is a list of options, each opened by "option NUMBER" and described by the lines
// after it (blanks separate words, "#" starts a comment, texts are in double quotes):
//
//   option 0102                   the record of option (and process) 102
//     item 1 1                    item 1 of bar title 1; or "title 1" for the bar title itself,
//                                 or "cascade 5 under 4 6" for the title of cascaded menu 5 that
//                                 item 6 of title 4 opens; without any of them a process only
//     text "Select Entity"        up to 30 characters
//     hot 1                       hot letter position (default: the last character)
//     state disabled              enabled (default), disabled, checked or absent
//     opens 5                     the item opens cascaded menu 5
//     describe "Choose ..."       the message-line text, up to 60 characters
//     shortcut F3 "Entity"        key (F1-F10, A-<letter or digit>, or one character) and label
//     run 102 F P                 a process to push: number, flag (B F C), method (P T B C R S)
//     command "&ZHPROG&X.EXE"     the command; several command lines are joined with "|"
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "library/ZHUIMENU.h"
#include "menushell/ZHMNDISP.h"

namespace {

struct Option {
  int line = 0;  // where it starts in the source
  int16_t number = 0;
  std::string record;  // the fixed part
  MenuProcessList processes;
  int runs = 0;
  std::vector<std::string> commands;
  bool placed = false;
  bool stated = false;
};

struct Failure {
  std::string message;
};

[[noreturn]] void Fail(int line, const std::string& message) {
  throw Failure{"line " + std::to_string(line) + ": " + message};
}

// The words of a line; a double-quoted text is one word (kept with its quote mark in front).
std::vector<std::string> Words(const std::string& text, int line) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    char c = text[at];
    if (c == '#') break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
    } else if (c == '"') {
      size_t end = text.find('"', at + 1);
      if (end == std::string::npos) Fail(line, "a text without its closing quote");
      words.push_back(text.substr(at, end - at));
      at = end + 1;
    } else {
      size_t end = at;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      words.push_back(text.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

int Number(const std::string& word, int line, int low, int high) {
  if (word.empty() || word.find_first_not_of("-0123456789") != std::string::npos)
    Fail(line, "\"" + word + "\" is not a number");
  int value = std::stoi(word);
  if (value < low || value > high)
    Fail(line, word + " lies outside " + std::to_string(low) + " to " + std::to_string(high));
  return value;
}

std::string Text(const std::string& word, int line, size_t width) {
  if (word.empty() || word[0] != '"') Fail(line, "expected a text in double quotes");
  std::string text = word.substr(1);
  if (text.size() > width)
    Fail(line, "the text is longer than " + std::to_string(width) + " characters");
  return text;
}

void Expect(const std::vector<std::string>& words, size_t count, int line) {
  if (words.size() != count)
    Fail(line, "\"" + words[0] + "\" takes " + std::to_string(count - 1) + " values");
}

// A shortcut key's keyboard value and code.
void ShortcutKey(const std::string& name, int line, std::string& key, int16_t& code) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.size() >= 2 && upper[0] == 'F' &&
      upper.find_first_not_of("0123456789", 1) == std::string::npos) {
    int n = Number(upper.substr(1), line, 1, 10);
    code = static_cast<int16_t>(58 + n);
    key = std::string{'\0', static_cast<char>(code)};
  } else if (upper.size() == 3 && upper.compare(0, 2, "A-") == 0) {
    code = AltKeyLetter(upper.substr(2));
    if (code == 0) Fail(line, "no Alt key for \"" + name + "\"");
    key = std::string{'\0', static_cast<char>(code)};
  } else if (name.size() == 1) {
    key = name;
    code = static_cast<int16_t>(static_cast<unsigned char>(name[0]));
  } else {
    Fail(line, "unknown key \"" + name + "\" (F1-F10, A-<letter or digit>, or one character)");
  }
}

void Place(Option& o, int line, int16_t menu, int16_t item, int16_t state) {
  if (o.placed) Fail(line, "the option is placed twice");
  o.placed = true;
  SetMenuRecordWord(o.record, MenuRec::Menu, menu);
  SetMenuRecordWord(o.record, MenuRec::Item, item);
  if (!o.stated) SetMenuRecordWord(o.record, MenuRec::State, state);
}

void SetState(Option& o, const std::string& word, int line) {
  static const std::map<std::string, int16_t> kStates = {{"absent", kMenuAbsent},
                                                         {"disabled", kMenuDisabled},
                                                         {"enabled", kMenuEnabled},
                                                         {"checked", kMenuChecked}};
  auto it = kStates.find(word);
  if (it == kStates.end()) Fail(line, "unknown state \"" + word + "\"");
  SetMenuRecordWord(o.record, MenuRec::State, it->second);
  o.stated = true;
}

void AddRun(Option& o, const std::vector<std::string>& w, int line) {
  Expect(w, 4, line);
  if (o.runs == MenuRec::kProcesses) Fail(line, "more than 15 processes");
  if (w[2].size() != 1 || std::string("BFC").find(w[2]) == std::string::npos)
    Fail(line, "the flag is one of B, F and C");
  if (w[3].size() != 1 || std::string("PTBCRS").find(w[3]) == std::string::npos)
    Fail(line, "the method is one of P, T, B, C, R and S");
  ProcEntry& entry = o.processes[static_cast<size_t>(o.runs++)];
  entry.proc = static_cast<int16_t>(Number(w[1], line, 1, 9999));
  entry.flag = w[2];
  entry.method = w[3];
}

void Apply(Option& o, const std::vector<std::string>& w, int line) {
  const std::string& what = w[0];
  if (what == "title") {
    Expect(w, 2, line);
    Place(o, line, static_cast<int16_t>(Number(w[1], line, 1, 18)), 0, kMenuEnabled);
  } else if (what == "item") {
    Expect(w, 3, line);
    Place(o, line, static_cast<int16_t>(Number(w[1], line, 1, 18)),
          static_cast<int16_t>(Number(w[2], line, 1, 15)), kMenuEnabled);
  } else if (what == "cascade") {
    Expect(w, 5, line);
    if (w[2] != "under") Fail(line, "cascade MENU under PARENT ITEM");
    Place(o, line, static_cast<int16_t>(Number(w[1], line, 1, 18)), 0, kMenuCascaded);
    SetMenuRecordWord(
        o.record, MenuRec::HotPos,
        static_cast<int16_t>(Number(w[3], line, 1, 18) * 256 + Number(w[4], line, 1, 15)));
  } else if (what == "text") {
    Expect(w, 2, line);
    SetMenuRecordText(o.record, MenuRec::Text, Text(w[1], line, MenuRec::Text.width));
  } else if (what == "hot") {
    Expect(w, 2, line);
    SetMenuRecordWord(o.record, MenuRec::HotPos, static_cast<int16_t>(Number(w[1], line, 0, 30)));
  } else if (what == "state") {
    Expect(w, 2, line);
    SetState(o, w[1], line);
  } else if (what == "opens") {
    Expect(w, 2, line);
    SetMenuRecordWord(o.record, MenuRec::SubMenu, static_cast<int16_t>(Number(w[1], line, 1, 18)));
  } else if (what == "describe") {
    Expect(w, 2, line);
    SetMenuRecordText(o.record, MenuRec::Description, Text(w[1], line, MenuRec::Description.width));
  } else if (what == "shortcut") {
    Expect(w, 3, line);
    std::string key;
    int16_t code = 0;
    ShortcutKey(w[1], line, key, code);
    SetMenuRecordText(o.record, MenuRec::ShortcutKey, key);
    SetMenuRecordWord(o.record, MenuRec::ShortcutCode, code);
    SetMenuRecordText(o.record, MenuRec::ShortcutLabel,
                      Text(w[2], line, MenuRec::ShortcutLabel.width));
  } else if (what == "run") {
    AddRun(o, w, line);
  } else if (what == "command") {
    Expect(w, 2, line);
    o.commands.push_back(Text(w[1], line, 4000));
  } else {
    Fail(line, "unknown word \"" + what + "\"");
  }
}

Option NewOption(const std::vector<std::string>& w, int line) {
  Expect(w, 2, line);
  Option o;
  o.line = line;
  o.number = static_cast<int16_t>(Number(w[1], line, 1, 9999));
  o.record = std::string(MenuRec::kFixedLength, ' ');
  SetMenuRecordText(o.record, MenuRec::Type, "0");
  SetMenuRecordText(o.record, MenuRec::Number, MenuRecordKey(o.number).substr(1));
  SetMenuRecordWord(o.record, MenuRec::State, MenuRec::kProcessOnly);
  for (MenuRecordField f :
       {MenuRec::Menu, MenuRec::Item, MenuRec::HotPos, MenuRec::SubMenu, MenuRec::ShortcutCode})
    SetMenuRecordWord(o.record, f, 0);
  SetMenuRecordWord(o.record, MenuRec::Length, static_cast<int16_t>(MenuRec::kFixedLength));
  return o;
}

std::vector<Option> ReadSource(std::istream& in) {
  std::vector<Option> options;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::vector<std::string> w = Words(text, line);
    if (w.empty()) continue;
    if (w[0] == "option") {
      options.push_back(NewOption(w, line));
    } else if (options.empty()) {
      Fail(line, "\"" + w[0] + "\" before the first option");
    } else {
      Apply(options.back(), w, line);
    }
  }
  return options;
}

// The whole record: the fixed part, and the variable part when it has processes or a command.
std::string RecordBytes(Option& o) {
  std::string command;
  for (size_t i = 0; i < o.commands.size(); ++i) command += (i ? "|" : "") + o.commands[i];
  if (o.runs > 0 || !command.empty()) PackMenuProcesses(o.record, o.processes, command);
  return o.record;
}

int Run(const std::string& sourcePath, const std::string& outputPath) {
  std::ifstream in(sourcePath);
  if (!in) throw Failure{"cannot read the source"};
  std::vector<Option> options = ReadSource(in);
  std::stable_sort(options.begin(), options.end(),
                   [](const Option& a, const Option& b) { return a.number < b.number; });
  for (size_t i = 1; i < options.size(); ++i)
    if (options[i].number == options[i - 1].number)
      Fail(options[i].line, "option " + std::to_string(options[i].number) + " is defined twice");
  std::ostringstream out;
  for (Option& o : options) {
    std::string bytes = RecordBytes(o);
    out << bytes.size() << ',' << bytes << "\r\n";
  }
  std::ofstream file(outputPath, std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) throw Failure{"cannot write " + outputPath};
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: menurecords SOURCE OUTPUT\n";
    return 1;
  }
  try {
    return Run(argv[1], argv[2]);
  } catch (const Failure& failure) {
    std::cerr << argv[1] << ": " << failure.message << "\n";
    return 2;
  }
}
