#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A WinEvent hook over every event of the desktop (1 to 0x7FFFFFFF), for all processes and
// threads but the caller's own, out of context: the callback runs on the installing thread,
// from its message loop, and is told the event code only.
//
// The host has no such events: tests raise them with raiseForTesting(), which also works
// where the system does not raise the event wanted (Wine raises no state change when the
// foreground changes).
class WinEventHook {
public:
    using Callback = void (*)(std::uint32_t event);

    static constexpr std::uint32_t kEventObjectStateChange = 0x800A;

    WinEventHook();
    ~WinEventHook(); // removes the hook
    WinEventHook(WinEventHook&& other) noexcept;
    WinEventHook& operator=(WinEventHook&& other) noexcept;
    WinEventHook(const WinEventHook&) = delete;
    WinEventHook& operator=(const WinEventHook&) = delete;

    static WinEventHook install(Callback callback);
    bool isValid() const;

    // Calls the callback of every installed hook with event, on the calling thread.
    static void raiseForTesting(std::uint32_t event);

    struct Impl;

    // Calls the callback of the hook that the system knows as systemHook (system part only).
    static void dispatch(void* systemHook, std::uint32_t event);

private:
    explicit WinEventHook(std::unique_ptr<Impl> impl);
    // The system's part: the hook itself (nullptr when it could not be set; the host sets
    // none and answers a stand-in), and its removal.
    static void* installSystemHook();
    static void removeSystemHook(void* systemHook);

    std::unique_ptr<Impl> d;
};

} // namespace platform
