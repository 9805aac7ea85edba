// Test helper: entity master files on a workstation's drive tree, made and read in this process
// through the entity data modules, as the shell itself makes them. Each call leaves no file open
// and no state behind, so that the programs a test runs afterwards meet only the files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "entitydata/KVDBALTO.h"
#include "entitydata/KVDBEMOT.h"
#include "library/ChainCommon.h"
#include "library/ZHBTRVQF.h"
#include "library/ZHSYSCTL.h"
#include "platform/btrieve/btrieve.h"
#include "platform/dos/dos.h"
#include "tests/support/dos_tree.h"

namespace tbentityshell {

// What the misc and name records of a made entity hold.
struct EntityMarks {
  std::string station = "01";  // in-use mark: workstation and operator ("" = free)
  std::string initials = "DEM";
  std::string pendingCode;
  std::string altCodeSet;
  std::string federalId = "123456789";
};

// The misc record as a test reads it back.
struct MiscView {
  std::string station, initials, pendingCode;
};

namespace detail {

// A fresh program state working in the program directory C:\TB of workstation 01.
inline void Begin() {
  Common() = ChainCommon{};
  dos::ResetProcessState();
  dos::ChangeDirectory("C:\\TB");
  ForgetSysCtl();
}

inline void End() {
  int16_t slot = 0, length = 0;
  std::string data, key;
  BtrieveFar(btr::kOpReset, slot, data, length, key, 0);
  ForgetSysCtl();
  dos::ResetProcessState();
  Common() = ChainCommon{};
}

}  // namespace detail

// The entity file of id in C:\TB\DATA (created as the shell creates it), with the marks set.
inline void InstallEntity(const std::string& id, const EntityMarks& marks = {}) {
  detail::Begin();
  ASSERT_EQ(CreateEntityFile("C:\\TB\\DATA\\", id), 0) << id;
  DataFileHandle handle;
  ASSERT_EQ(OpenCloseEntity(200, handle, "C:\\TB\\DATA\\KV" + id + ".MST", 0), 0);
  MiscRecord misc;
  ASSERT_EQ(GetEntityMP(handle, misc), 0);
  SetFieldText(misc, MiscRec::InUseStation, marks.station);
  SetFieldText(misc, MiscRec::InUseOperator, marks.initials);
  SetFieldText(misc, MiscRec::PendingCode, marks.pendingCode);
  SetFieldText(misc, MiscRec::AltCodeSet, marks.altCodeSet);
  ASSERT_EQ(PutEntityMP(handle, misc), 0);
  NameRecord name;
  ASSERT_EQ(GetEntityNP(handle, name), 0);
  SetFieldText(name, NameRec::FederalId, marks.federalId);
  ASSERT_EQ(PutEntityNP(handle, name), 0);
  OpenCloseEntity(1, handle, "", 0);
  detail::End();
}

// An alternate-code set C:\TB\DATA\KF<name>.ALT holding its header.
inline void InstallAltCodeSet(const std::string& name) {
  detail::Begin();
  DataFileHandle handle;
  ASSERT_EQ(SetHandleName(handle, "C:\\TB\\DATA\\KF" + name + ".ALT"), 0);
  ASSERT_EQ(CreateAltFile(0, handle, 0), 0) << name;
  detail::End();
}

// The misc record of id's entity file as it stands.
inline MiscView ReadMisc(const std::string& id) {
  detail::Begin();
  MiscView view;
  DataFileHandle handle;
  MiscRecord misc;
  if (OpenCloseEntity(200, handle, "C:\\TB\\DATA\\KV" + id + ".MST", btr::kModeReadOnly) == 0 &&
      GetEntityMP(handle, misc) == 0) {
    view.station = FieldText(misc, MiscRec::InUseStation);
    view.initials = FieldText(misc, MiscRec::InUseOperator);
    view.pendingCode = FieldText(misc, MiscRec::PendingCode);
  }
  if (handle.slot != 0) OpenCloseEntity(1, handle, "", 0);
  detail::End();
  return view;
}

}  // namespace tbentityshell
