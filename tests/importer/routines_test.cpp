// The engine's routines in-process.
#include <gtest/gtest.h>
