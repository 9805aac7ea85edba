// The recovery utility KVULRECV: rebuilds an entity's master file, a YKC map and an alternate-code
// set file by copying every readable record, in physical order, into a fresh file of the same
// layout that then replaces the damaged one; recreates the entity's mandatory records; after an
// abnormal end (a pending code in the misc record) computes the entity's totals again from its
// accounts; and keeps an audit trail of every step, shown at the end.
#pragma once

#include <cstdint>
#include <string>

// What the recovery screen gives: the id, the drive and the kinds to recover.
struct RecoveryChoice {
  bool accepted = false;  // F5 (the screen was not left with Esc)
  std::string id;
  std::string drive;
  bool entity = false;
  bool map = false;
  bool altSet = false;
};

// A file to recover or its clone: the record manager's slot and the file's name.
struct RecoveryFile {
  int16_t slot = 0;
  std::string name;
};

// The program: error trapping, screen, record manager reset, RecoverFiles, Cleanup, and the chain
// back to ReturnProgram (it simply ends when that is empty).
void RecoverDataMain();
// The screen of the choice; F5 accepts once the drive can be read.
RecoveryChoice RecoveryScreen();
// Recovers each chosen kind, writes and shows the audit trail; the last failing status, else 0.
int16_t RecoverFiles();
// Copies every record of source that can be read, in physical order, into clone; stops at the end
// of the file or when more than 200 errors were counted. True when it reached the end.
bool CopyRecords(RecoveryFile& source, RecoveryFile& clone, int32_t& recovered, int32_t& errors);
// op 0 opens (mode: the open mode; key buffer the trimmed name + " "), op 1 closes.
int16_t OpenCloseRecoveryFile(int op, RecoveryFile& file, int mode);
// The end: "Returning to Menu", an unexpected status reported, every DOS file closed.
void Cleanup(int16_t status);
