// A small program that runs one form or one selection list described on its command line, with
// recording hooks, so that tests meet them as a user does: keys from a script, the hook calls and
// results on standard output, the screen and the beeps read afterwards. It links the binary
// code-list back end. Arguments (parts split at "|"):
//   prompts:N                      form lines "Line 1" ... "Line N"
//   field:ROW|COL|WIDTH|TYPE|VALUE|CHOICE|INDEX   a form field (INDEX: its choice index)
//   header:TOP|ROWS|LEFT|WIDTH|COLOUR|TYPEHELP|KEYMODE|NODEFAULT|STRICT|NOWRAP|MARK
//   keys:LABELS                    the form's key labels (default "Help,,,,Accept")
//   start:N                        the field to start on
//   fieldend:F|FROM|TO             FieldEnd on field F turns exit code FROM into TO
//   accept:F                       ScreenAccept resumes at field F, once
//   form                           runs the form; prints "form=RESULT field=F" and each value
//   list:C1,C2,...  entries:N      list entries (description "Desc " + code); N gives C01 ...
//   lock:N                         entry N is not selectable
//   spec:KIND|MODE|CW|DW|ROWS|TOP|LEFT|ENTRY|ROW|EMPTY|KEYFLAG|SCROLL   the SelectSpec
//   code:TEXT  title:TEXT  headings:H1|H2
//   begin:ROUND|ABORT              SelectBegin answers ABORT in that round (from 1)
//   choose                         runs the list; prints "choose=RESULT code=[C] entry=E row=R
//                                  key=K marked=N1,N2"
// The screen is cleared first. Hooks print "ScreenBegin f=F", "FieldBegin f=F", "FieldEnd f=F
// exit=C", "ScreenAccept", "SelectBegin typed=[T] entry=E row=R", "SelectEnd typed=[T] key=K".
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ProgramStart.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIFSCN.h"
#include "library/ZHUISCLS.h"
#include "library/ZHUISCRN.h"
#include "library/ZHUISELC.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/support/probe_args.h"

namespace {

constexpr ErrorModule kModule{"FORMPROB"};

int16_t Num(const std::string& text) {
  return static_cast<int16_t>(StrToLong(text));
}

struct Form {
  FormHeader header;
  FormTexts prompts{""}, types{""}, choices{""}, values{""};
  FormPositions pos{FieldPos{}};
  std::string keys = "Help,,,,Accept";
  int16_t start = 0;
  int endField = 0, endFrom = -1, endTo = 0;
  int acceptField = 0;
};

struct List {
  std::vector<std::string> codes;
  std::vector<int> locked;
  SelectSpec spec;
  std::string code, title = "Choose", heading1, heading2;
  int beginRound = 0, beginAbort = 0, round = 0;
};

Form& TheForm() {
  static Form form;
  return form;
}
List& TheList() {
  static List list;
  return list;
}

void RunForm() {
  Form& f = TheForm();
  int16_t field = f.start;
  int16_t result = FullScreenInput("PROBE", f.header, f.prompts, field, f.pos, f.types, f.choices,
                                   f.values, f.keys);
  std::cout << "form=" << result << " field=" << field << "\n";
  for (size_t i = 1; i < f.values.size(); ++i)
    std::cout << "value " << i << "=[" << f.values[i] << "]\n";
}

void FillList(List& l) {
  std::string code, mark, desc;
  int16_t ele = 0, table = 0;
  SetCodeList(kListOpenMemory, code, mark, desc, ele, table);
  for (size_t i = 0; i < l.codes.size(); ++i) {
    code = l.codes[i];
    bool locked =
        std::find(l.locked.begin(), l.locked.end(), static_cast<int>(i + 1)) != l.locked.end();
    mark = locked ? "\xFE" : "";
    desc = "Desc " + l.codes[i];
    SetCodeList(kListAppend, code, mark, desc, ele, table);
  }
  SetCodeList(kListFlush, code, mark, desc, ele, table);
  l.spec.list = table;
}

void RunList() {
  List& l = TheList();
  FillList(l);
  int16_t result = ChooseFromList(l.code, l.spec, l.title, l.heading1, l.heading2);
  std::string marked;
  const CodeListInfo& info = CodeListTable(l.spec.list);
  for (int16_t n = 1; n <= info.count; ++n) {
    std::string code, mark, desc;
    int16_t ele = n, table = l.spec.list;
    SetCodeList(kListGet, code, mark, desc, ele, table);
    if (mark == kMarkChosenText) marked += (marked.empty() ? "" : ",") + std::to_string(n);
  }
  std::cout << "choose=" << result << " code=[" << l.code << "] entry=" << l.spec.entry
            << " row=" << l.spec.cursorRow << " key=" << l.spec.lastKey << " marked=" << marked
            << "\n";
}

void Step(const std::string& step) {
  size_t colon = step.find(':');
  std::string verb = step.substr(0, colon);
  std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
  auto p = tbtest::SplitArgs(arg, '|', 12);
  Form& f = TheForm();
  List& l = TheList();
  if (verb == "prompts") {
    for (int i = 1; i <= Num(arg); ++i) f.prompts.push_back("Line " + std::to_string(i));
  } else if (verb == "field") {
    f.pos.push_back({Num(p[0]), Num(p[1]), Num(p[2]), Num(p[6])});
    f.types.push_back(p[3]);
    f.values.push_back(p[4]);
    f.choices.push_back(p[5]);
  } else if (verb == "header") {
    f.header = {Num(p[0]), Num(p[1]), Num(p[2]), Num(p[3]), Num(p[4]), Num(p[5]),
                Num(p[6]), Num(p[7]), Num(p[8]), Num(p[9]), Num(p[10])};
  } else if (verb == "keys") {
    f.keys = arg;
  } else if (verb == "start") {
    f.start = Num(arg);
  } else if (verb == "fieldend") {
    f.endField = Num(p[0]);
    f.endFrom = Num(p[1]);
    f.endTo = Num(p[2]);
  } else if (verb == "accept") {
    f.acceptField = Num(arg);
  } else if (verb == "form") {
    RunForm();
  } else if (verb == "list") {
    l.codes = tbtest::SplitArgs(arg, ',');
  } else if (verb == "entries") {
    for (int i = 1; i <= Num(arg); ++i)
      l.codes.push_back("C" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  } else if (verb == "lock") {
    l.locked.push_back(Num(arg));
  } else if (verb == "spec") {
    SelectSpec& s = l.spec;
    s.kind = Num(p[0]);
    s.searchMode = Num(p[1]);
    s.codeWidth = Num(p[2]);
    s.descWidth = Num(p[3]);
    s.rows = Num(p[4]);
    s.top = Num(p[5]);
    s.left = Num(p[6]);
    s.entry = Num(p[7]);
    s.cursorRow = Num(p[8]);
    s.allowEmpty = Num(p[9]);
    s.keyLabelFlag = Num(p[10]);
    s.scrollColumn = Num(p[11]);
  } else if (verb == "code") {
    l.code = arg;
  } else if (verb == "title") {
    l.title = arg;
  } else if (verb == "headings") {
    l.heading1 = p[0];
    l.heading2 = p[1];
  } else if (verb == "begin") {
    l.beginRound = Num(p[0]);
    l.beginAbort = Num(p[1]);
  } else if (verb == "choose") {
    RunList();
  }
}

void Record(const char* hook, int16_t field, const std::string& extra = "") {
  std::cout << hook << " f=" << field << extra << std::endl;
}

}  // namespace

// ---- Recording hooks
// ------------------------------------------------------------------------------

void ScreenBegin(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&,
                 int16_t& field, int16_t&) {
  Record("ScreenBegin", field);
}

void FieldBegin(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&,
                int16_t& field, int16_t&) {
  Record("FieldBegin", field);
}

void FieldEnd(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t& exitCode,
              int16_t& field, int16_t&) {
  Record("FieldEnd", field, " exit=" + std::to_string(exitCode));
  Form& f = TheForm();
  if (field == f.endField && exitCode == f.endFrom) exitCode = static_cast<int16_t>(f.endTo);
}

void ScreenAccept(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&,
                  int16_t& field, int16_t&) {
  std::cout << "ScreenAccept" << std::endl;
  Form& f = TheForm();
  field = static_cast<int16_t>(f.acceptField);
  f.acceptField = 0;
}

void SelectBegin(std::string& typed, SelectSpec& spec, int16_t& abort) {
  List& l = TheList();
  ++l.round;
  std::cout << "SelectBegin typed=[" << typed << "] entry=" << spec.entry
            << " row=" << spec.cursorRow << std::endl;
  if (l.round == l.beginRound) abort = static_cast<int16_t>(l.beginAbort);
}

void SelectEnd(std::string& typed, SelectSpec& spec, int16_t&) {
  std::cout << "SelectEnd typed=[" << typed << "] key=" << spec.lastKey << std::endl;
}

int main(int argc, char** argv) {
  StartSuiteProgram("FORMPROB");
  StartProgramTrace(kModule);
  InitScreen();
  con::SetVideoMode(3);  // a clean screen: video memory outlives the previous run
  for (int i = 1; i < argc; ++i) Step(argv[i]);
  return 0;
}
