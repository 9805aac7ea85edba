// MakeDirectory: every missing level of a directory path made, with a write test on the levels
// that exist and messages for the levels that fail.
#pragma once

#include <cstdint>
#include <string_view>

// Makes every missing level of path (one trailing "\" ignored; C:\A\B makes C:\A, then C:\A\B).
// A level that exists is tested by creating and deleting WKMDIR<WSID>.TMP in it. Returns 0 or the
// run-time error number of the first level that failed. With show nonzero each failure is shown
// in a message box; a drive that is not ready is asked about (retry or give up) even with show 0.
int16_t MakeDirectory(std::string_view path, int16_t& show);
