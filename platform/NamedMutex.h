#pragma once

#include "platform/NamedObjectTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A kernel mutex shared between threads and processes by name ("Local\KXTABMUTEX").
//
// Like a Windows mutex it is owned by the thread that took it, may be taken again by the
// same thread (each lock() needs its unlock()), and a mutex whose owner ended without
// unlocking is handed to the next waiter. An empty name makes an unnamed mutex.
// Unlock before closing a handle: on Windows a closed handle keeps the thread's ownership,
// on the host closing it gives back the levels taken through it.
class NamedMutex {
public:
    NamedMutex();
    ~NamedMutex();
    NamedMutex(NamedMutex&& other) noexcept;
    NamedMutex& operator=(NamedMutex&& other) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Creates the mutex, or opens it when an object of that name already exists
    // (alreadyExisted() is then true and initiallyOwned is ignored). Single-instance checks
    // look at alreadyExisted().
    // userSid: the user of ObjectSecurity::SystemAndUser, ignored by the other kinds.
    static NamedMutex create(std::string_view name, bool initiallyOwned = false,
                             ObjectSecurity security = ObjectSecurity::Default, std::string_view userSid = {});
    // Opens an existing mutex; the result is invalid when there is none.
    static NamedMutex open(std::string_view name);

    bool isValid() const;
    bool alreadyExisted() const;
    const std::string& name() const;
    const std::string& errorText() const;
    // For an object made with ObjectSecurity::SystemAndUser: true when its owner is this
    // process's account (LocalSystem for the session agent) and its access list is exactly the
    // one create() gives it for userSid (LocalSystem and that user, full access, nothing
    // inherited). An object this process has just made passes; one that alreadyExisted() may
    // not: why then says what differs.
    bool hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const;

    // Takes the mutex, waiting at most timeoutMs.
    WaitResult lock(std::uint32_t timeoutMs = kWaitForever);
    // Releases one level of ownership; false when the calling thread does not own it.
    bool unlock();

    struct Impl;

private:
    explicit NamedMutex(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
