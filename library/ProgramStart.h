// The start of every program of the suite that keeps the control record: the console first (so
// that standard output is routed from the start), the drive map checked (a bad one stops the
// program with its message), and the caller's state taken over when the program was chained to.
#pragma once

void StartSuiteProgram(const char* programName);
