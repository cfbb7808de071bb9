/*
 * Formats trace text onto one process-wide stream pointer, held atomically so that it can be
 * replaced while other threads are tracing.
 */
#include "engine/output/DebugPrint.h"

#include <atomic>
#include <cstdarg>

namespace {

std::atomic<std::FILE*> g_Stream{nullptr};

} // namespace

void DebugPrint(const char* format, ...)
{
    if (format == nullptr)
        return;
    std::FILE* stream = g_Stream.load(std::memory_order_relaxed);
    if (stream == nullptr)
        stream = stdout;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
    // Flushing after each trace makes it visible at once on a buffered stream.
    std::fflush(stream);
}

void SetDebugPrintStream(std::FILE* stream)
{
    g_Stream.store(stream, std::memory_order_relaxed);
}
