// Test helper: a demo workstation on a temporary drive tree in one line. The control file is the
// one the build makes from sampledata/KVYLSC.txt (drive C, programs and tables in \TB, entity
// data, formats, maps and work files in \TB\DATA), with any fields replaced.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/dos_tree.h"

namespace tbtest {

// Field number -> value (cut or blank-padded to 10 characters).
using ControlFields = std::map<int, std::string>;

// The demo workstation's control file as the build wrote it: 3000 bytes.
std::string ControlFileTemplate();

// The template with the fields replaced.
std::string ControlRecord(const ControlFields& overrides = {});

// Installs a workstation: makes C:\TB and C:\TB\DATA, writes the control file as
// C:\TB\KVYLSC<wsid> and copies the product's menu file C:\TB\KVFSNM1.BTV. Returns the control
// file's DOS path.
std::string InstallWorkstation(DosTree& tree, const ControlFields& overrides = {},
                               std::string_view wsid = "01");

// Copies programs of build/bin into C:\TB as <NAME>.EXE, as a workstation's set-up does.
void InstallPrograms(DosTree& tree, const std::vector<std::string>& names);

// The 10 characters of field n of a control record, and the same right-trimmed of blanks.
std::string FieldText(std::string_view record, int field);
std::string Field(std::string_view record, int field);

}  // namespace tbtest
