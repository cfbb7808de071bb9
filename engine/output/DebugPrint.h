#pragma once

#include <cstdio>

// printf-style text to the process's standard output, for traces that a windowed program
// discards unless its output is redirected. Not for the pen's per-report road.
void DebugPrint(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Sends the traces to another stream (standard output when null). A tool whose standard
// output is its result (the penroad harness) sends them to standard error.
void SetDebugPrintStream(std::FILE* stream);
