// The menu shell's form and list hooks, dispatched by screen title and list hook tag.
#include "menushell/KVSYSCRN.h"

#include "menushell/ZHGZSELG.h"

namespace {

bool IsGroupSelection(const std::string& title) {
  return title == kSelectGroupTitle;
}

}  // namespace

void ScreenBegin(const std::string& title, FormPositions& pos, FormTexts& values, FormTexts& types,
                 int16_t& exitCode, int16_t& field, int16_t& abort) {
  if (IsGroupSelection(title)) SGScreenBegin(title, pos, values, types, exitCode, field, abort);
}

void FieldBegin(const std::string& title, FormPositions& pos, FormTexts& values, FormTexts& types,
                int16_t& exitCode, int16_t& field, int16_t& abort) {
  if (IsGroupSelection(title)) SGFieldBegin(title, pos, values, types, exitCode, field, abort);
}

void FieldEnd(const std::string& title, FormPositions& pos, FormTexts& values, FormTexts& types,
              int16_t& exitCode, int16_t& field, int16_t& abort) {
  if (IsGroupSelection(title)) SGFieldEnd(title, pos, values, types, exitCode, field, abort);
}

void ScreenAccept(const std::string&, FormPositions&, FormTexts&, FormTexts&, int16_t&, int16_t&,
                  int16_t&) {}

void SelectBegin(std::string& typed, SelectSpec& spec, int16_t& abort) {
  if (spec.hookTag == kSelectGroupListTag) SGSelectBegin(typed, spec, abort);
}

void SelectEnd(std::string&, SelectSpec&, int16_t&) {}
