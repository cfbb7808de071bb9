#pragma once

#include "platform/NamedObjectTypes.h"

#include <cstdint>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A kernel event shared between threads and processes by name.
//
// Names keep their "Global\" or "Local\" prefix ("Global\KeyActionEvent"). An empty name
// makes an unnamed event that only this process can use. Events of both reset kinds
// follow the Windows rules: an auto-reset event releases exactly one waiter per set() and
// then resets itself; a manual-reset event releases every waiter and stays set until
// reset().
class NamedEvent {
public:
    enum class Reset { Auto, Manual };

    NamedEvent();
    ~NamedEvent();
    NamedEvent(NamedEvent&& other) noexcept;
    NamedEvent& operator=(NamedEvent&& other) noexcept;
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // Creates the event, or opens it when an object of that name already exists
    // (alreadyExisted() is then true and reset/initiallySet are ignored).
    // userSid: the user of ObjectSecurity::SystemAndUser, ignored by the other kinds.
    static NamedEvent create(std::string_view name, Reset reset, bool initiallySet = false,
                             ObjectSecurity security = ObjectSecurity::Default, std::string_view userSid = {});
    // Opens an existing event; the result is invalid when there is none.
    static NamedEvent open(std::string_view name);

    bool isValid() const;
    bool alreadyExisted() const;
    const std::string& name() const;
    // System error text of a failed create/open, for the log.
    const std::string& errorText() const;
    // For an object made with ObjectSecurity::SystemAndUser: true when its owner is this
    // process's account (LocalSystem for the session agent) and its access list is exactly the
    // one create() gives it for userSid (LocalSystem and that user, full access, nothing
    // inherited). An object this process has just made passes; one that alreadyExisted() may
    // not: why then says what differs.
    bool hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const;

    bool set();
    bool reset();
    WaitResult wait(std::uint32_t timeoutMs = kWaitForever);

    struct Impl;

    // Waits until one of the events is set and takes it (an auto-reset event resets); the
    // result is its index, the lowest when several are set. nullopt on time-out, or at once
    // when an event is invalid. On Windows WaitForMultipleObjects (at most 64 events); the
    // host looks at the events in order every few milliseconds.
    static std::optional<std::size_t> waitAny(std::span<NamedEvent* const> events,
                                              std::uint32_t timeoutMs = kWaitForever);

private:
    explicit NamedEvent(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
