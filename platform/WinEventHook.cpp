/*
 * Connects system hooks to plain callbacks through a process-wide, mutex-guarded list of installed
 * hooks. install() sets the system hook before listing it, and the destructor takes it off the
 * list before removing it from the system. dispatch() selects by the system's handle and
 * raiseForTesting() takes every entry; both call copied callbacks after the mutex is released.
 */
#include "platform/WinEventHook.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

struct WinEventHook::Impl {
    Callback callback = nullptr;
    void* systemHook = nullptr;
};

namespace {

struct Hooks {
    std::mutex mutex;
    // Not owned. Moving a WinEventHook leaves its Impl at the same address, so these pointers
    // survive moves.
    std::vector<const WinEventHook::Impl*> installed;
};

Hooks& hooks()
{
    static Hooks instance;
    return instance;
}

// The callbacks to call, copied so that a callback may install or remove hooks.
std::vector<WinEventHook::Callback> callbacksOf(void* systemHook, bool all)
{
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    std::vector<WinEventHook::Callback> callbacks;
    for (const WinEventHook::Impl* impl : h.installed) {
        if (all || impl->systemHook == systemHook)
            callbacks.push_back(impl->callback);
    }
    return callbacks;
}

} // namespace

WinEventHook::WinEventHook() = default;
WinEventHook::WinEventHook(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
WinEventHook::WinEventHook(WinEventHook&& other) noexcept = default;

WinEventHook& WinEventHook::operator=(WinEventHook&& other) noexcept
{
    if (this != &other) {
        // The destructor of old unlists and removes the previous hook; assigning d directly would
        // free its Impl while the list still pointed to it.
        WinEventHook old(std::move(*this));
        d = std::move(other.d);
    }
    return *this;
}

WinEventHook::~WinEventHook()
{
    if (!d)
        return;
    {
        Hooks& h = hooks();
        std::lock_guard lock(h.mutex);
        // Must happen while d still owns the Impl, since callbacksOf() reads through the listed
        // pointers.
        std::erase(h.installed, d.get());
    }
    removeSystemHook(d->systemHook);
}

WinEventHook WinEventHook::install(Callback callback)
{
    // Callbacks are later called without a null check, so none is listed.
    if (callback == nullptr)
        return {};
    void* systemHook = installSystemHook();
    if (systemHook == nullptr)
        return {};
    auto impl = std::make_unique<Impl>();
    impl->callback = callback;
    impl->systemHook = systemHook;
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    h.installed.push_back(impl.get());
    return WinEventHook(std::move(impl));
}

bool WinEventHook::isValid() const
{
    return d != nullptr;
}

void WinEventHook::dispatch(void* systemHook, std::uint32_t event)
{
    for (Callback callback : callbacksOf(systemHook, false))
        callback(event);
}

void WinEventHook::raiseForTesting(std::uint32_t event)
{
    for (Callback callback : callbacksOf(nullptr, true))
        callback(event);
}

} // namespace platform
