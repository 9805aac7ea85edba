// Packed decimal: two digits a byte, high half-byte first, the last digit and the sign (F
// positive, D negative) in the last byte; and its conversions to and from digit strings.
#pragma once

#include <string>

// Packs a digit string with an optional sign as its first or last character into
// ceiling((digits + 1) / 2) bytes. The signs are taken off `number` in place. Characters count
// by their low four bits, so callers pass digits only.
void PackDecimal(std::string& number, std::string& packed);

// Unpacks every digit of `packed` (2n - 1 of them, leading zeros included), with "-" in front
// when the sign half-byte is D. An empty `packed` is first set to one byte F (positive zero).
// The third argument is not used.
void UnpackDecimal(std::string& packed, std::string& number, int spare = 0);
