// Deletion of the work files a workstation may have left behind (at the menu shell's first start
// and before the recovery utility rebuilds files), and of the selection lists' work files that a
// program killed or cut off left (at every start of the menu shell).
#pragma once

#include <string>
#include <vector>

// The names, in the order they are tried: the work directory's (WorkDir, which honours WK), then
// the prior-year entity directory's (DirSet56); ws is WSID cut or blank-padded to 2 characters.
std::vector<std::string> WorkFileNames();

// Deletes every file of WorkFileNames that exists; a missing file or directory is passed over
// silently, and a failing deletion is noted (the module's error handler) and the next name tried.
void DeleteWorkFiles();

// The work files of the selection lists of this workstation: the nine code lists' files under the
// names of both back ends (TempDir + "WKSEL" + n + WSID + ".TMP" or ".BTV") and the id sort file
// (WorkDir + "WKSELG" + WSID + ".TMP").
std::vector<std::string> ListWorkFileNames();

// Deletes every file of ListWorkFileNames that exists, with the record manager's side files
// beside it. A program releases its lists before it ends; one that was killed or cut off left
// them, with the side files of a file it held open, which no later open of that list may ever
// come to clean. The menu shell calls this as it starts, when no other program of the workstation
// runs and none of these files can be in use.
void DeleteListWorkFiles();
