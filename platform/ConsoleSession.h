#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The session attached to the physical console (keyboard, mouse and screen).
//
// On Windows WTSGetActiveConsoleSessionId. The host has no sessions: the calling user's own
// processes stand for the console session, kHostConsoleSession (ProcessList reports them in it).
// Tests may set the answer on both systems.
class ConsoleSession {
public:
    static constexpr std::uint32_t kNoSession = 0xFFFFFFFFu;
    static constexpr std::uint32_t kHostConsoleSession = 1;

    // The console session's id; kNoSession while no session is attached (a switch in progress).
    static std::uint32_t activeId();

    // Makes activeId() answer id; nullopt returns to the system.
    static void setActiveIdForTesting(std::optional<std::uint32_t> id);

private:
    static std::uint32_t systemActiveId();
};

} // namespace platform
