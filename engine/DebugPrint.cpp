/*
 * Prints printf-style text to standard output and flushes it at once; a null format prints
 * nothing.
 */
#include "engine/DebugPrint.h"

#include <cstdarg>
#include <cstdio>

void DebugPrint(const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}
