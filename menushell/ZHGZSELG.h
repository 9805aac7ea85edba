// Group selection: the form with which the user picks a drive and one entity (single choice) or
// several (multiple choice) from the entity files on that drive, and its form and list hooks.
//
// The files listed follow the product code (field 18): KV, XQ, JY and PX list KV??????.MST,
// CZ lists CZ??????.BTV, any other product its three-character tax groups GZ??? + suffix (field
// 4) + ".BTV". The ids come from the listing of the entity data directory on the chosen drive,
// sorted and without repeats; with character 7 of field 27 "X" the user types the id and F6
// "List" switches to the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/ZHUIFSCN.h"
#include "library/ZHUISELC.h"

// The screen title of the form, on which the shell's hooks dispatch.
inline constexpr const char* kSelectGroupTitle = "Select Group";
// The hook tag of its list.
inline constexpr const char* kSelectGroupListTag = "S";

// Results besides a list number.
inline constexpr int16_t kGroupCancelled = -1;
inline constexpr int16_t kGroupNewId = -3;

// mode 1: 0 an existing entity was chosen (drive and id hold it), -3 the user entered an id
// without a file (the caller creates it), -1 Esc. mode 2: the number of the code list whose
// marked entries are the chosen ids (the caller reads and releases it), or -1 on Esc.
int16_t SelectGroup(std::string_view title, std::string& drive, std::string& id, int16_t mode);

// What the product lists: id width, the file name of an id ("??????" lists them all) and the
// label of the id field.
int GroupIdWidth();
std::string GroupFileName(std::string_view id);
std::string GroupLabel();

// The hooks of the form "Select Group" and of its list (tag "S").
FormHook SGScreenBegin;
FormHook SGFieldBegin;
FormHook SGFieldEnd;
void SGSelectBegin(std::string& typed, SelectSpec& spec, int16_t& abort);
