// The file-attribute module: the read-only attribute set or cleared on every file of a pattern,
// and one file's attributes read or written.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr size_t kLongestAttributeName = 49;
// Results of an attribute call that DOS refused: this base + the DOS error code.
inline constexpr int16_t kAttributeCallError = 1000;

// Sets (readOnly not 0) or clears the read-only attribute of every file matching path (a pattern
// with its drive and directory). Returns 0 when every file was changed, 53 when nothing matches,
// or the result of the first attribute call that failed.
int16_t SetRAttrs(std::string_view path, int16_t readOnly);
// set 0: reads the attributes of fileName (at most 49 characters) into attributes; otherwise
// writes them. Returns 0, a run-time error number of its own (64 for a name that is empty or too
// long), or 1000 + the DOS error code of a refused call; the last-error word is set as well.
int16_t DosFileAttribute(std::string_view fileName, int16_t& attributes, int16_t set);
