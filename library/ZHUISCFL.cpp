// The empty selection-list hooks of a program that has none of its own (tb_nolisthooks).
#include "library/ZHUISELC.h"

void SelectBegin(std::string&, SelectSpec&, int16_t&) {}

void SelectEnd(std::string&, SelectSpec&, int16_t&) {}
