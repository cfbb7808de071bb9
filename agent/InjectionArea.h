#pragma once

// The agent's side of the shared area (platform/ShareMapData.h): it creates the area, its mutex
// and its auto-reset event, and takes what the main program hands over. One step of the
// injection thread: woken by the event, it copies the area under the mutex, sets count back to
// 0 (so the writer may hand over the next one) and injects the copy, or nothing when the
// area does not hold one or two mouse or keyboard records of the system's size.

#include "platform/NamedEvent.h"
#include "platform/NamedMutex.h"
#include "platform/ShareMapData.h"
#include "platform/SharedMemory.h"

#include <atomic>
#include <cstdint>
#include <string>

class InjectionArea {
public:
    struct Names {
        std::string area;
        std::string mutex;
        std::string event;
    };

    // What a copy of the area holds.
    enum class Content {
        Nothing,   // count 0: taken already (an event from before, or several sets for one write)
        Injection, // count 1 or 2, cbSize 40, each record mouse or keyboard
        Bad        // anything else: never passed to SendInput
    };

    // What one step did.
    enum class Step { NotWoken, MutexTimedOut, Empty, Refused, Injected };

    static constexpr std::uint32_t kMutexWaitMs = 1000;

    InjectionArea() = default;
    InjectionArea(InjectionArea&& other) noexcept;
    InjectionArea& operator=(InjectionArea&& other) noexcept;

    // Creates the area, zeroed, its mutex and its event, admitting LocalSystem and the user of
    // userSid only. One that exists already is taken only when it is what this creates (owned
    // by the agent's account, the same access list); otherwise all three are let go, the
    // refusal is logged with its reason and nothing is injected (the main program then injects
    // its input itself). Each object that cannot be made is logged; the area then stays
    // incomplete (isComplete() false).
    static InjectionArea create(const Names& names, const std::string& userSid);

    bool isComplete() const;
    bool areaAlreadyExisted() const;
    // An object of the names existed already and was not the agent's for this user.
    bool refusedExisting() const;

    static Content check(const platform::SHAREMAPDATA& copy);

    // Waits up to waitMs for the event (the main program sets it after each write).
    platform::WaitResult waitForWrite(std::uint32_t waitMs);
    // Takes the area as the header says.
    Step take();
    // Both: waits up to waitMs, then takes the area when woken.
    Step takeOne(std::uint32_t waitMs);
    // Sets the event: wakes the injection thread (to see its stop flag).
    void wake();
    // How many injections were passed to SendInput so far (read from any thread).
    unsigned injectionCount() const { return m_Injections.load(); }

private:
    platform::SharedMemory m_Area;
    platform::NamedMutex m_Mutex;
    platform::NamedEvent m_Event;
    bool m_bBadLogged = false;
    bool m_bRefusedExisting = false;
    std::atomic<unsigned> m_Injections{0};
};
