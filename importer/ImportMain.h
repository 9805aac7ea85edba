// The import engine's program frame: the program-wide objects, the main procedure that runs
// one import from the options to the finished listing, and the allocation-failure handler.
#pragma once

inline constexpr int kOutOfMemoryExitCode = 3;

// Builds the program-wide objects: the control record array, then the exceptions listing
// (which creates the listing file).
void InitImportGlobals();
// Destroys them: the listing (closing form feed, file closed), then the array.
void ExitImportGlobals();
// Runs one import; 0 in every case it reaches its end.
int ImportMain();
// The allocation-failure handler: says so, waits for a key and ends with exit code 3.
void OutOfMemory();
