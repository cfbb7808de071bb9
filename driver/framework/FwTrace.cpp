#include "driver/framework/FwTrace.h"

#include <atomic>

namespace vhid {

namespace {
std::atomic<FwTraceSink> g_traceSink{nullptr};
}

void fwTrace(const char* message)
{
    if (FwTraceSink sink = g_traceSink.load(std::memory_order_acquire))
        sink(message);
}

void fwSetTraceSink(FwTraceSink sink)
{
    g_traceSink.store(sink, std::memory_order_release);
}

} // namespace vhid
