// Shared set-up of the menu tests: a temporary drive tree with the demo workstation (control file
// and the product's menu file in C:\TB), a fresh program state for in-process tests, menu files
// made from a source text, the stand-in child program installed under the names the menu file
// runs, and the shell run through the start loop with its process trace read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "library/ChainCommon.h"
#include "library/ZHSYSCTL.h"
#include "library/ZHUIHKEY.h"
#include "menushell/ZHMNDISP.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/menushell_entity/entity_setup.h"
#include "tests/support/dos_tree.h"
#include "tests/support/workstation.h"

namespace tbmenu {

inline const char kTraceFile[] = "C:\\TB\\DATA\\WKDSPM01.TMP";
inline const char kChildLog[] = "C:\\TB\\DATA\\CHILD.LOG";

inline std::vector<std::string> Lines(const std::string& text) {
  return tbtest::TextLines(text);
}

// A menu record: process only (menu 0) unless placed, with processes given as "   7FC" entries of
// six characters and a command.
struct RecordPlace {
  int16_t menu = 0;
  int16_t item = 0;
  int16_t state = MenuRec::kProcessOnly;
  char type = '0';
};
inline std::string Record(int16_t number, const std::string& text,
                          const std::string& processes = "", const std::string& command = "",
                          RecordPlace place = {}) {
  std::string record(MenuRec::kFixedLength, ' ');
  SetMenuRecordText(record, MenuRec::Type, std::string(1, place.type));
  SetMenuRecordText(record, MenuRec::Number, MenuRecordKey(number).substr(1));
  for (MenuRecordField f : {MenuRec::HotPos, MenuRec::SubMenu, MenuRec::ShortcutCode})
    SetMenuRecordWord(record, f, 0);
  SetMenuRecordWord(record, MenuRec::Menu, place.menu);
  SetMenuRecordWord(record, MenuRec::Item, place.item);
  SetMenuRecordWord(record, MenuRec::State, place.state);
  SetMenuRecordWord(record, MenuRec::Length, static_cast<int16_t>(MenuRec::kFixedLength));
  SetMenuRecordText(record, MenuRec::Text, text);
  if (processes.empty() && command.empty()) return record;
  MenuProcessList list;
  for (size_t k = 0; k * 6 < processes.size(); ++k) {
    std::string entry = processes.substr(k * 6, 6);
    list[k] = {static_cast<int16_t>(std::stoi(entry.substr(0, 4))), entry.substr(4, 1),
               entry.substr(5, 1)};
  }
  PackMenuProcesses(record, list, command);
  return record;
}

class MenuTest : public ::testing::Test {
 protected:
  static constexpr const char* kEntity = "ACME";
  // The demo workstation; in-process tests work in C:\TB as the shell does.
  void SetUp() override {
    // The workstation's current entity, so that the shell opens it without asking.
    tbtest::InstallWorkstation(tree, {{SysField::EntityId, kEntity}});
    tbentityshell::InstallEntity(kEntity);
    Common() = ChainCommon{};
    dos::ResetProcessState();
    dos::ChangeDirectory("C:\\TB");
    con::Init();
    con::SetVideoMode(3);
    HotKeyTable none;
    SaveHotKeys(none, 1);
    ForgetMenuFile();
    ResetMenuBar();
  }
  void TearDown() override { dos::CloseAll(); }

  // The demo workstation's control file with some fields replaced, read afresh.
  void Control(tbtest::ControlFields fields) {
    fields.emplace(SysField::EntityId, kEntity);
    tree.writeFile("C:\\TB\\KVYLSC01", tbtest::ControlRecord(fields));
    ForgetSysCtl();
  }

  // Makes a menu file from menu source text (the words of sampledata/menu/menurecords.cpp).
  void WriteMenuFile(const std::string& dosPath, const std::string& source) {
    tbtest::WriteHostFile(WorkPath("menu.txt"), source);
    Tool({MENU_RECORDS, WorkPath("menu.txt"), WorkPath("menu.rec")});
    LoadRecordFile(dosPath);
  }
  // Makes a menu file of these records, in this physical order.
  void WriteMenuRecords(const std::string& dosPath, const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += std::to_string(r.size()) + "," + r + "\r\n";
    tbtest::WriteHostFile(WorkPath("menu.rec"), text);
    LoadRecordFile(dosPath);
  }

  // The programs of a shell run: the shell, the call program, the shared menu program's
  // stand-in, and the child stand-in under each name given.
  void InstallShell(const std::vector<std::string>& children, const std::string& dir = "C:\\TB") {
    tree.makeDir(dir);
    for (const char* name : {"KVSYMENU", "ZHSYCALL"}) CopyProgram(tbtest::BinPath(name), dir, name);
    CopyProgram(tbtest::BinPath("notinstalled"), dir, "ZHSYMENU");
    for (const std::string& name : children) CopyProgram(MENU_CHILD, dir, name);
  }

  // Runs the start loop on the program directory with the keys and the process trace on.
  tbtest::RunResult RunLoop(const std::string& keys, const std::string& dir = "C:\\TB") {
    tree.setEnv("TESTFLAG", "1504");
    tree.setEnv("TB_PROGDIR", dir);
    tree.setKeys(keys + "\n");
    return tree.run(tbtest::BinPath("tallybook"));
  }

  // The processes the shell ran, in order: " 1011FS/-1" (entry, then the result in field 106).
  std::vector<std::string> ProcessesRun() const {
    std::vector<std::string> runs;
    const std::string marker = ":Last Proc/ZRETCODE";
    for (const std::string& line : Lines(tree.readFile(kTraceFile))) {
      size_t at = line.find(marker);
      if (at != std::string::npos) runs.push_back(line.substr(at + marker.size()));
    }
    return runs;
  }

  std::vector<std::string> ChildLog() const {
    return tree.exists(kChildLog) ? Lines(tree.readFile(kChildLog)) : std::vector<std::string>{};
  }

  // The screen of this process (rows and columns from 1): text as UTF-8, and attributes.
  static std::string Text(int row, int col, int length) {
    std::string cp437;
    for (int c = col; c < col + length; ++c)
      cp437 += static_cast<char>(con::GetCell(0, row - 1, c - 1).ch);
    return con::Cp437ToUtf8(cp437);
  }
  static uint8_t Attr(int row, int col) { return con::GetCell(0, row - 1, col - 1).attr; }

  tbtest::DosTree tree;

 private:
  std::string WorkPath(const std::string& name) const {
    std::filesystem::create_directories(tree.root() + "/menusrc");
    return tree.root() + "/menusrc/" + name;
  }
  void Tool(const std::vector<std::string>& args) {
    tbtest::RunResult run =
        tree.run(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    ASSERT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
  }
  void LoadRecordFile(const std::string& dosPath) {
    std::string host = tree.hostPath(dosPath);
    std::filesystem::remove(host);
    Tool({tbtest::BinPath("btutil"), "create", host, MENU_DESCRIPTION});
    Tool({tbtest::BinPath("btutil"), "load", host, WorkPath("menu.rec")});
  }
  void CopyProgram(const std::string& from, const std::string& dir, const std::string& name) {
    std::filesystem::copy_file(from, tree.hostPath(dir + "\\" + name + ".EXE"),
                               std::filesystem::copy_options::overwrite_existing);
  }
};

}  // namespace tbmenu
