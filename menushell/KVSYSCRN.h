// The menu shell's form and list hooks: the library calls them by their fixed names (ScreenBegin,
// FieldBegin, FieldEnd, ScreenAccept, SelectBegin, SelectEnd); the shell hands the group
// selection's form and list to its own hooks and does nothing for any other screen or list.
//
// Built as the object library tb_shellhooks, which every program and test linking tb_menushell
// gets (with the shell's code-list back end), so that the library's callers always find them.
#pragma once

#include "library/ZHUIFSCN.h"
#include "library/ZHUISELC.h"
