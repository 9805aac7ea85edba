// The shared data directory of the product: where import formats, YKC maps and report lists lie.
#pragma once

#include <string>

// Field 52 (drive) + ":\" + field 75 + field 76 + "\"; no environment override, no other drive.
std::string GetSharedDataPath();
