#include "platform/WinEventHook.h"

#include <atomic>
#include <cstdint>

namespace platform {

// The host raises no WinEvents: a hook is a distinct stand-in value, and only
// raiseForTesting() calls its callback.
void* WinEventHook::installSystemHook()
{
    static std::atomic<std::uintptr_t> next{1};
    return reinterpret_cast<void*>(next.fetch_add(1));
}

void WinEventHook::removeSystemHook(void* /*systemHook*/) {}

} // namespace platform
