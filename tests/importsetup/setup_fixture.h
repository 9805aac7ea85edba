// Shared set-up of the import set-up tests: the demo workstation on a drive tree with the shipped
// help library, client files in C:\CLIENT, format files and maps in the shared data directory
// C:\TB\DATA made in this process through the suite's own modules, and KVIMMAIN run as a process
// with its kind letter and a key script. The tests judge the options file, the format file slots,
// the control fields, the exit code and the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entitydata/KVDBMAPI.h"
#include "entitydata/KVDBMAPO.h"
#include "importsetup/KVIMRECS.h"
#include "library/ZHSTRING.h"
#include "tests/util_recovery/utility_fixture.h"

namespace tbsetup {

inline constexpr const char* kOptionsFile = "C:\\TB\\DATA\\KVIMPT01.OPT";
inline constexpr const char* kClientDir = "C:\\CLIENT\\";
inline const std::string kRadio(1, '\x04');

// A text typed into a field, in key-script notation.
inline std::string Text(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// What a test types on the options screen. radios: keys on the data-type radios (the cursor
// starts there); the texts are typed into their fields; mapRadios and mapName for kind M (and
// kind C with mapBox "X" typed on the Map YKC's box); formatRadios on the format radios.
struct OptionsInput {
  std::string radios;
  std::string sameBox;  // kinds C and A: keys on the same-column box (Space unchecks it)
  std::string path = "C:\\CLIENT\\";
  std::string file = "LEDGER.PRN";
  std::string mapBox;  // kind C: keys on the Map YKC's box ("X" checks it)
  std::string mapRadios, mapName, mapDesc;
  std::string formatRadios;
  std::string format = "ACCTS";
  std::string desc = "Test format";
};

// The keys from the start of the options screen to F5, field by field for the kind. An empty
// text keeps what the field holds.
inline std::string OptionsKeys(char kind, const OptionsInput& in) {
  auto typed = [](const std::string& text) { return text.empty() ? std::string() : Text(text); };
  std::string keys = in.radios + " Enter ";         // leave the data-type radios
  if (kind != 'M') keys += in.sameBox + " Enter ";  // same-column box
  keys += typed(in.path) + " Enter " + typed(in.file) + " Enter ";
  if (kind != 'M') keys += "Enter Enter Enter ";  // zero, overwrite, upper case
  if (kind == 'C') {
    keys += in.mapBox + " Enter ";
    if (!in.mapBox.empty()) keys += typed(in.mapName) + " Enter ";
  }
  if (kind == 'M') {
    keys += in.mapRadios + " Enter " + typed(in.mapName) + " Enter ";
    keys += typed(in.mapDesc) + " Enter ";
  }
  keys += in.formatRadios + " Enter " + typed(in.format) + " Enter ";
  keys += typed(in.desc) + " F5";
  return keys;
}

// A field slot's four cells, as the tests write and read them.
struct SlotCells {
  int slot;
  int currentBeg, currentEnd, priorBeg, priorEnd;
};

class SetupTest : public tbutil::UtilityTest {
 protected:
  void SetUp() override {
    Install({});
    InstallHelp();
    tree.makeDir(kClientDir);
    ClientFile("LEDGER.PRN", {"1000      Cash                          100.00"});
  }

  // The workstation as installed and no format _ACCTS (the one OptionsKeys makes), so that a run
  // meets the screens as a first one does.
  void Fresh() {
    Install({});
    dos::DeleteFile(FormatPath("_ACCTS"));
  }

  // KVIMMAIN with the kind letter (none when empty) and the keys, in C:\TB.
  tbtest::RunResult Setup(const std::string& kind, const std::string& keys) {
    ResetRecordManager();
    tree.setKeys(keys + "\n");
    std::vector<std::string> args;
    if (!kind.empty()) args.push_back(kind);
    return tree.run("KVIMMAIN", args, "C:\\TB", 60);
  }
  // A run that must end normally (exit code 0).
  void Accepted(const std::string& kind, const std::string& keys) {
    tbtest::RunResult run = Setup(kind, keys);
    ASSERT_EQ(run.exitCode, 0) << keys << "\n" << run.err << tbutil::ScreenText();
  }
  // A run whose keys end on a message: the script runs out while the message waits.
  void EndsOn(const std::string& kind, const std::string& keys, const std::string& message) {
    tbtest::RunResult run = Setup(kind, keys);
    EXPECT_EQ(run.exitCode, 124) << keys << "\n" << run.err << tbutil::ScreenText();
    EXPECT_TRUE(tbtest::Screen().contains(message)) << message << "\n" << tbutil::ScreenText();
  }

  void ClientFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    tree.writeFile(kClientDir + name, text);
  }

  std::string Options() const {
    return tree.exists(kOptionsFile) ? tree.readFile(kOptionsFile) : "";
  }
  static std::string Bytes(const std::string& record, size_t offset, size_t width) {
    return record.size() >= offset + width ? record.substr(offset, width) : "<short>";
  }
  static std::string FormatPath(const std::string& name) {
    return std::string(tbutil::kDataDir) + "KV" + name + ".SPC";
  }
  std::string FormatBytes(const std::string& name) const {
    return tree.exists(FormatPath(name)) ? tree.readFile(FormatPath(name)) : "";
  }
  // The slot of a kind ('C', 'A', 'M') in a format file's bytes.
  static std::string Slot(const std::string& bytes, char kind) {
    long offset = FormatSlotOffset(kind);
    return offset >= 0 && static_cast<long>(bytes.size()) >= offset + 172
               ? bytes.substr(static_cast<size_t>(offset), 172)
               : "";
  }
  // The four cells of a field slot (1-15) as numbers.
  static std::vector<int> Cells(const std::string& slot, int fieldSlot) {
    std::vector<int> cells;
    for (int c = 0; c < 4; ++c)
      cells.push_back(FormatCell(slot, PositionCellIndex(fieldSlot, static_cast<CellColumn>(c))));
    return cells;
  }
  // Select flags 1-15 as a text (blanks and zero bytes shown as "."; "X" selected).
  static std::string Flags(const std::string& slot) {
    std::string flags;
    for (int k = 1; k <= 15; ++k) flags += SelectFlag(slot, k) == 'X' ? 'X' : '.';
    return flags;
  }

  // A format file holding one slot of a kind, written in this process.
  void MakeFormat(const std::string& name, char kind, char dataType, const std::string& desc,
                  const std::vector<SlotCells>& cells, const std::string& flags = "") {
    ImportFormat slot = NewFormatSlot();
    SetFieldText(slot, FormatRec::ImportCode, std::string(1, ImportCodeOfKind(kind)));
    SetFieldText(slot, FormatRec::DataType, std::string(1, dataType));
    SetFieldText(slot, FormatRec::Description, desc);
    for (size_t k = 0; k < flags.size(); ++k)
      SetSelectFlag(slot, static_cast<int>(k) + 1, flags[k]);
    for (const SlotCells& c : cells) {
      const int values[] = {c.currentBeg, c.currentEnd, c.priorBeg, c.priorEnd};
      for (int i = 0; i < 4; ++i)
        SetFormatCell(slot, PositionCellIndex(c.slot, static_cast<CellColumn>(i)), values[i]);
    }
    int fileNo = dos::FreeFile();
    ASSERT_EQ(dos::Open(fileNo, FormatPath(name), dos::kModeBinary), 0);
    ASSERT_EQ(WriteFormatSlot(fileNo, kind, slot), 0);
    dos::Close(fileNo);
  }

  // A YKC map KN<name>.MAP with its description, made in this process.
  void MakeMap(const std::string& name, const std::string& desc) {
    ResetRecordManager();
    DataFileHandle map;
    ASSERT_EQ(SetHandleName(map, MapPath(name)), 0);
    ASSERT_EQ(CreateMap(0, map, 0), 0);
    ASSERT_EQ(OpenCloseMap(0, map, 0), 0);
    MapDescRecord record(kMapRecordLength, '\0');
    SetFieldText(record, MapRec::Description, desc);
    ASSERT_EQ(PutMapDesc(map, record), 0);
    OpenCloseMap(1, map, 0);
  }
  static std::string MapPath(const std::string& name) {
    return std::string(tbutil::kDataDir) + "KN" + name + ".MAP";
  }
  // The map's description; "<none>" when it cannot be read.
  std::string MapDescription(const std::string& name) {
    ResetRecordManager();
    DataFileHandle map;
    std::string desc = "<none>";
    MapDescRecord record;
    if (SetHandleName(map, MapPath(name)) == 0 && OpenCloseMap(0, map, 0) == 0 &&
        GetMapDesc(map, record) == 0)
      desc = RTrimAll(FieldText(record, MapRec::Description));
    if (map.slot != 0) OpenCloseMap(1, map, 0);
    ResetRecordManager();
    return desc;
  }

  // Control fields 236-240 joined back into the path and the file name.
  std::string FieldPath() const {
    std::string record = tree.readFile(tbutil::kControlFile);
    return RTrimAll(tbtest::FieldText(record, 236) + tbtest::FieldText(record, 237) +
                    tbtest::FieldText(record, 238) + tbtest::FieldText(record, 239).substr(0, 5));
  }
  std::string FieldFile() const {
    std::string record = tree.readFile(tbutil::kControlFile);
    return RTrimAll(tbtest::FieldText(record, 239).substr(5) + tbtest::FieldText(record, 240));
  }
};

}  // namespace tbsetup
