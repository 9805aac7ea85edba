// The deletion utility as a user meets it: the menu process in field 198 picks the kind of file,
// the files are chosen from the list (or typed), a warning counts them, and each chosen file that
// no other workstation has open is deleted; failures are reported and the next file is taken.
#include <string>
#include <vector>

#include "entitydata/KVDBATOO.h"
#include "entitydata/KVDBMAPO.h"
#include "library/SysCtlFields.h"
#include "tests/util_defaults/utility_fixture.h"

namespace {

using tbutil::UtilityTest;

constexpr int kExitScriptUsedUp = 124;
const char kData[] = "C:\\TB\\DATA\\";

enum Kind { kAltCodes = 1, kFormats = 2, kMaps = 3, kReportLists = 4 };

struct KindFiles {
  const char* prefix;
  const char* extension;
};
const KindFiles kFiles[] = {
    {"", ""}, {"KF", ".ALT"}, {"KV", ".SPC"}, {"KN", ".MAP"}, {"KW", ".ATO"}};

std::string FileName(int kind, const std::string& id) {
  return kData + std::string(kFiles[kind].prefix) + id + kFiles[kind].extension;
}

// Keys that mark the first listed file, accept the list and choose OK in the warning. The
// alternate-code form starts on its drive field.
std::string DeleteFirstKeys(int kind) {
  return std::string(kind == kAltCodes ? "Enter " : "") + "Enter F5 Right Enter";
}

class DeletionTest : public UtilityTest {
 protected:
  void InstallFor(const std::string& process, tbtest::ControlFields fields = {}) {
    fields[SysField::CurrentProcess] = process;
    Install(fields);
  }
  void MakeFile(int kind, const std::string& id) {
    std::string name = FileName(kind, id);
    DataFileHandle handle;
    switch (kind) {
      case kAltCodes:
        MakeAltSet(name, {});
        break;
      case kFormats:
        tree.writeFile(name, std::string(172, ' '));
        break;
      case kMaps:
        ASSERT_EQ(SetHandleName(handle, name), 0);
        ASSERT_EQ(CreateMap(0, handle, 0), 0);
        break;
      default:
        ASSERT_EQ(CreateAutoReportFile(0, handle, name, 0), 0);
        break;
    }
  }
  // Holds a file open as another workstation would (closed by TearDown's reset at the latest).
  void Hold(int kind, const std::string& id) {
    std::string name = FileName(kind, id);
    if (kind == kFormats) {
      ASSERT_EQ(dos::Open(9, name, dos::kModeBinary, dos::Access::kRead, dos::Share::kDenyNone), 0);
      return;
    }
    held_.slot = 0;
    ASSERT_EQ(SetHandleName(held_, name), 0);
    ASSERT_EQ(OpenCloseDataFile(btr::kOpOpen, held_, 0, 512), 0);
  }
  void ReleaseHeld() {
    dos::CloseAll();
    if (held_.slot != 0) OpenCloseDataFile(btr::kOpClose, held_, 0, 0);
  }
  DataFileHandle held_;
};

// Every kind: the first listed file is deleted, the second stays, and files of the other kinds
// with the same ids are not touched. The process number is read without its leading blanks.
TEST_F(DeletionTest, EachProcessDeletesTheChosenFilesOfItsKind) {
  struct Case {
    std::string process;
    int kind;
    std::string progress;  // the message line after the deletion
  };
  const std::vector<Case> cases = {
      {" 1502", kAltCodes, "DELETING ALT CODE FILE C:\\TB\\DATA\\KFAAA001.ALT"},
      {" 1503", kFormats, "DELETING IMPORT FORMAT CODE FILE C:\\TB\\DATA\\KVAAA001.SPC"},
      {" 1504", kMaps, "DELETING YKC MAP C:\\TB\\DATA\\KNAAA001.MAP"},
      {" 1505", kReportLists, "DELETING AUTO REPORT LIST FILEC:\\TB\\DATA\\KWAAA001.ATO"},
      {"   1504", kMaps, "DELETING YKC MAP C:\\TB\\DATA\\KNAAA001.MAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.process);
    InstallFor(c.process);
    for (int kind = kAltCodes; kind <= kReportLists; ++kind) {
      dos::DeleteFile(FileName(kind, "*"));
      MakeFile(kind, "AAA001");
      MakeFile(kind, "BBB002");
    }
    tbtest::RunResult run = Run("KVFLDELT", DeleteFirstKeys(c.kind));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (int kind = kAltCodes; kind <= kReportLists; ++kind) {
      EXPECT_EQ(tree.exists(FileName(kind, "AAA001")), kind != c.kind) << "kind " << kind;
      EXPECT_TRUE(tree.exists(FileName(kind, "BBB002"))) << "kind " << kind;
    }
    EXPECT_EQ(tbtest::Screen().text(24, 2, static_cast<int>(c.progress.size())), c.progress);
    // The sort work file is gone again.
    EXPECT_FALSE(tree.exists("C:\\TB\\DATA\\WKSELG01.TMP"));
  }
}

TEST_F(DeletionTest, AnyOtherProcessDeletesNothingAndReadsNoKey) {
  InstallFor("");
  MakeFile(kMaps, "AAA001");
  for (std::string process : {" 1506", "", " 1501", "1504X"}) {
    SCOPED_TRACE("[" + process + "]");
    InstallFor(process);
    tbtest::RunResult run = Run("KVFLDELT", "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(tree.exists(FileName(kMaps, "AAA001")));
  }
}

// The window with the kind's texts and the list of the files, then the warning with the number
// of marked files.
TEST_F(DeletionTest, TheWarningNamesTheNumberOfMarkedFiles) {
  InstallFor(" 1504");
  for (std::string id : {"MAP001", "MAP002", "MAP003"}) MakeFile(kMaps, id);
  struct Case {
    std::string keys;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"",
       {"Select YKC Maps to Delete", "┌ YKC Maps ─┐", "   Drive         C", "   YKC Map", "MAP001",
        "MAP002", "MAP003"}},
      {"F6 F5",
       {"***********WARNING***********", "If you continue, the 3 YKC Maps",
        "selected will be permanently deleted.", "<Cancel>", "<OK>"}},
  };
  for (const Case& c : cases) {
    tbtest::RunResult run = Run("KVFLDELT", c.keys);
    ASSERT_EQ(run.exitCode, kExitScriptUsedUp) << run.err;
    tbtest::Screen screen;
    for (const std::string& text : c.shown)
      EXPECT_TRUE(screen.contains(text)) << text << "\n" << screen.dump();
  }
}

// F1 shows the kind's help topic: on the drive field through the form, in the list through the
// list.
TEST_F(DeletionTest, F1ShowsTheHelpOfTheKind) {
  struct Case {
    std::string process;
    std::string title;
  };
  const std::vector<Case> cases = {{" 1502", "Deleting alt-code sets"},
                                   {" 1503", "Deleting import formats"},
                                   {" 1504", "Deleting YKC maps"},
                                   {" 1505", "Deleting report lists"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.process);
    InstallFor(c.process);
    InstallShipped({"KVFSHL1"});
    tbtest::RunResult run = Run("KVFLDELT", "F1");
    ASSERT_EQ(run.exitCode, kExitScriptUsedUp) << run.err;
    tbtest::Screen screen;
    EXPECT_TRUE(screen.contains("HELP")) << screen.dump();
    EXPECT_TRUE(screen.contains(c.title)) << screen.dump();
  }
}

TEST_F(DeletionTest, NothingIsDeletedWithoutOk) {
  InstallFor(" 1504");
  for (std::string id : {"MAP001", "MAP002", "MAP003"}) MakeFile(kMaps, id);
  // Cancel or Esc in the warning, or Esc in the list.
  for (std::string keys : {"F6 F5 Enter", "F6 F5 Esc", "Enter Esc"}) {
    SCOPED_TRACE(keys);
    tbtest::RunResult run = Run("KVFLDELT", keys);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (std::string id : {"MAP001", "MAP002", "MAP003"})
      EXPECT_TRUE(tree.exists(FileName(kMaps, id))) << id;
  }
}

TEST_F(DeletionTest, AMapOpenElsewhereIsLeftAndTheOthersAreDeleted) {
  InstallFor(" 1504");
  for (std::string id : {"MAP001", "MAP002", "MAP003"}) MakeFile(kMaps, id);
  Hold(kMaps, "MAP002");
  // All three marked, OK, and Enter on the in-use message.
  tbtest::RunResult run = Run("KVFLDELT", "F6 F5 Right Enter Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ReleaseHeld();
  EXPECT_FALSE(tree.exists(FileName(kMaps, "MAP001")));
  EXPECT_TRUE(tree.exists(FileName(kMaps, "MAP002")));
  EXPECT_FALSE(tree.exists(FileName(kMaps, "MAP003")));
}

// The message of each failure, shown while it waits for Enter (the script runs out there); the
// file stays.
TEST_F(DeletionTest, EachFailureIsReportedAndTheFileStays) {
  struct Case {
    std::string name;
    std::string process;
    int kind;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"alt set in use", " 1502", kAltCodes, "Alt Code file AAA001 in use by another workstation"},
      {"format in use", " 1503", kFormats,
       "Import Format file AAA001 in use by another workstation"},
      {"map in use", " 1504", kMaps, "YKC Map AAA001 in use by another workstation"},
      {"list in use", " 1505", kReportLists,
       "Auto Report List AAA001 in use by another workstation"},
      {"format read-only", " 1503", kFormats,
       "Access Error 75 occurred while deleting AAA001import format file."},
      {"not a map", " 1504", kMaps, "Error Opening YKC Map AAA001Error = 19030"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFor(c.process);
    dos::DeleteFile(FileName(c.kind, "*"));
    if (c.name == "not a map") {
      tree.writeFile(FileName(c.kind, "AAA001"), "plain text");
    } else {
      MakeFile(c.kind, "AAA001");
    }
    if (c.name.find("in use") != std::string::npos) Hold(c.kind, "AAA001");
    if (c.name == "format read-only") {
      ASSERT_EQ(dos::SetAttributes(FileName(c.kind, "AAA001"), dos::kAttrReadOnly), 0);
    }
    tbtest::RunResult run = Run("KVFLDELT", DeleteFirstKeys(c.kind));
    ASSERT_EQ(run.exitCode, kExitScriptUsedUp) << run.err;
    ReleaseHeld();
    tbtest::Screen screen;
    EXPECT_TRUE(screen.contains(c.message)) << screen.dump();
    EXPECT_TRUE(tree.exists(FileName(c.kind, "AAA001")));
    dos::SetAttributes(FileName(c.kind, "AAA001"), 0);
  }
}

// With character 7 of field 27 "X" the id is typed: one that has no file is refused, one that
// has is deleted, and F6 on the id field opens the list.
TEST_F(DeletionTest, ATypedIdMustNameAFile) {
  struct Case {
    std::string keys;
    int exitCode;
    bool firstKept;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"\"NOPE\" F5", kExitScriptUsedUp, true,
       "Selection not found, verify entries or cancel delete."},
      {"\"NOPE\" F5 Enter \"AAA001\" F5 Right Enter", 0, false, ""},
      {"F6 Enter F5 Right Enter", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    InstallFor(" 1504", {{SysField::FeatureFlags, "      X"}});
    dos::DeleteFile(FileName(kMaps, "*"));
    MakeFile(kMaps, "AAA001");
    MakeFile(kMaps, "BBB002");
    tbtest::RunResult run = Run("KVFLDELT", c.keys);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(tree.exists(FileName(kMaps, "AAA001")), c.firstKept);
    EXPECT_TRUE(tree.exists(FileName(kMaps, "BBB002")));
    if (!c.shown.empty()) {
      EXPECT_TRUE(tbtest::Screen().contains(c.shown));
    }
  }
}

// A drive that cannot be read when the list is built, and a sort work file that cannot be made.
TEST_F(DeletionTest, AListThatCannotBeBuiltIsReported) {
  struct Case {
    std::string process;
    std::string keys;
    std::string workDrive;  // WK
    std::string shown;
  };
  tree.addDrive('A', "removable", false);
  const std::vector<Case> cases = {
      {" 1502", "q Enter", "", "Drive Q is not a Valid Drive"},
      {" 1502", "a Enter", "", "Insert diskette into drive A"},
      {" 1504", "", "Q", "Error Sorting List/Status="},
  };
  InstallFor("");
  MakeFile(kMaps, "AAA001");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    InstallFor(c.process);
    tree.setEnv("WK", c.workDrive);
    tbtest::RunResult run = Run("KVFLDELT", c.keys);
    EXPECT_EQ(run.exitCode, kExitScriptUsedUp) << run.err;
    tbtest::Screen screen;
    EXPECT_TRUE(screen.contains(c.shown)) << screen.dump();
  }
}

// Chosen from the menu (Utilities, Delete Files, YKC Maps), the shell leaves process 1504 in
// field 198; the program deletes the chosen map and chains back to the shell.
TEST_F(DeletionTest, ChosenFromTheMenuItDeletesMapsAndChainsBackToTheShell) {
  Install({{SysField::EntityEin, "123456789"}, {SysField::EntityId, "ACME"}});
  MakeEntity("ACME", "");
  MakeFile(kMaps, "AAA001");
  MakeFile(kMaps, "BBB002");
  tbtest::RunResult run =
      RunShell({"KVSYMENU", "ZHSYCALL", "KVFLDELT"}, "A-U d y Enter F5 Right Enter Esc Esc Enter");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(tree.exists(FileName(kMaps, "AAA001")));
  EXPECT_TRUE(tree.exists(FileName(kMaps, "BBB002")));
  EXPECT_EQ(ProcessesRun(),
            (std::vector<std::string>{" 1CP/ 0", " 1CP/-1", " 208BT/ 0", " 111BT/ 0"}))
      << run.err << tbtest::Screen().dump() << tree.readFile(tbutil::kTraceFile);
}

}  // namespace
