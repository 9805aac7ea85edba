// CopyFileBuffered: a file copied through the caller's buffer under the critical-error module,
// keeping the source's date and time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Copies source to destination (created or replaced) in chunks of buffer's length, which must be
// more than 64 characters, and gives the destination the source's date and time. stage tells how
// far it came: 0 the buffer was refused, 1 the source was not opened, 2 the source was opened
// (the copy is complete, or the destination failed). The caller learns failure from the
// critical-error module (CriticalErrorPending, CriticalErrorCode): 83 a buffer too short, 61
// disk full, 87 a read-only destination, 75 access denied, 86 a destination held open elsewhere
// ... The destination is replaced at once when the copy is whole: a copy that fails (a failed
// read or write) or is killed leaves the old destination as it was, or none when there was none.
void CopyFileBuffered(std::string_view source, std::string_view destination, std::string& buffer,
                      int16_t& stage);
