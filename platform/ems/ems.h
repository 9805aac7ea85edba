// The expanded memory manager of the host layer: one manager per workstation with 64 pages of
// 16K, present unless TB_EMS=off. Handles and their names live in a small registry file beside
// the workstation's video memory (con::WorkstationDir()), so that, as on DOS, they outlive the
// programs that allocated them until someone releases them.
//
// Each call answers the manager's status (AH after interrupt 67h): 0 for success, else one of
// Status. Without a manager every call answers kNoManager and changes nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ems {

inline constexpr int kTotalPages = 64;
inline constexpr std::size_t kNameLength = 8;  // a handle name: 8 bytes, NUL-padded
inline constexpr int kMaxHandle = 254;         // handles 1 to 254; 0 belongs to the system

enum Status : int {
  kOk = 0,
  kNoManager = 0x80,  // no manager present (or its registry cannot be used)
  kInvalidHandle = 0x83,
  kNoMoreHandles = 0x85,
  kMorePagesThanExist = 0x87,
  kMorePagesThanFree = 0x88,
  kZeroPages = 0x89,
  kNameNotFound = 0xA0,
  kNameExists = 0xA1,
};

// True when the workstation has an expanded memory manager (TB_EMS is not "off").
bool Present();
// 42h: the number of unallocated pages.
int FreePages(int& pages);
// 43h: a new handle holding `pages` pages.
int Allocate(int pages, int& handle);
// 45h: releases a handle, its pages and its name.
int Release(int handle);
// 53h/01h: gives a handle a name (cut or NUL-padded to 8 bytes); a name another handle has is
// refused with kNameExists.
int SetHandleName(int handle, std::string_view name);
// 54h/01h: the handle with exactly this name (cut or NUL-padded to 8 bytes); the all-NUL name is
// refused with kNameExists, as the manager does.
int FindNamedHandle(std::string_view name, int& handle);

}  // namespace ems
