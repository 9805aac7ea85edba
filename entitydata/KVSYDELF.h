// Deletion of the work files a workstation may have left behind (at the menu shell's first start
// and before the recovery utility rebuilds files).
#pragma once

#include <string>
#include <vector>

// The names, in the order they are tried: the work directory's (WorkDir, which honours WK), then
// the prior-year entity directory's (DirSet56); ws is WSID cut or blank-padded to 2 characters.
std::vector<std::string> WorkFileNames();

// Deletes every file of WorkFileNames that exists; a missing file or directory is passed over
// silently, and a failing deletion is noted (the module's error handler) and the next name tried.
void DeleteWorkFiles();
