#pragma once

#include <cstdint>

namespace platform {

// Wait forever (like INFINITE).
inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

// Outcome of waiting on an event or taking a mutex.
enum class WaitResult {
    Signalled, // the event was set, or the mutex is now owned by the calling thread
    TimedOut,  // the time-out elapsed first
    Failed     // invalid object or system error
};

// Who may use a named object that is being created. Opening an existing object never
// changes its security. On the host, owners and modes of shared memory stand in for these
// (host/NamedBlock.h, BlockAccess). On the host the environment variable
// STYLORA_OBJECT_NAMESPACE, when set, puts every named object into a namespace of its own, so
// that tests of several checkouts running at once do not share objects (children inherit it).
enum class ObjectSecurity {
    Default,                  // the creating process's default security
    InteractiveUserAndSystem, // full access for the interactive user and LocalSystem only
    AdminsAndSystemSignalOnly, // administrators and LocalSystem may only signal/wait; LocalSystem owns it
    SystemAndUser,             // full access for LocalSystem and one user, given by the SID text the
                               // create takes ("S-1-5-21-..."); without a well-formed SID the
                               // create fails
    SystemAndInteractiveSetOnly // full access for LocalSystem; the interactive logon group may
                                // only set and reset it (modify state), nobody else anything
};

} // namespace platform
