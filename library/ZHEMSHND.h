// Expanded memory handles: the family's per-workstation handle names, the loops that release
// them, and the calls on the expanded memory manager (presence, named-handle search, release,
// free pages).
//
// A handle name is 8 characters: a 7-character prefix ("ZHGZW" + WSID for family A, "ZHQZF" +
// WSID for family B, cut or blank-padded to 7) and one character whose code is the handle's
// sequence number (0, 1, 2 ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string EmsNameA(int16_t n);
std::string EmsNameB(int16_t n);

// For n = 0, 1, 2 ...: the handle named EmsNameA(n) (or B) is released; the loop stops at the
// first name not found or the first release that fails. Returns the number of handles released.
int16_t FreeEmsHandlesA();
int16_t FreeEmsHandlesB();

// The handle with that name, or -1 when the manager reports an error (not found, no manager).
int16_t EmsFindHandle(std::string_view name);
// Releases the handle and its pages: 0, or -1 on an error.
int16_t EmsFreeHandle(int16_t handle);
// -1 when an expanded memory manager is installed, else 0.
int16_t EmsPresent();
// The number of unallocated pages, or the manager's error code x 256 when the call fails.
int16_t EmsFreePages();
