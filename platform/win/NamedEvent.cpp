/*
 * Wraps a Win32 event that processes can share by name, for signalling, resetting and waiting.
 * create() and open() hand back an object even when they fail: it then holds an error text and no
 * handle, and isValid() is false. The operations test isValid() first, so a failed,
 * default-constructed or moved-from event answers with failure instead of reaching Windows. The
 * security check stands apart, as it opens a second handle by name.
 */
#include "platform/NamedEvent.h"

#include "platform/NamedObjectState.h"
#include "platform/win/ObjectSecurityDescriptor.h"
#include "platform/win/WaitOutcome.h"
#include "platform/win/WinHandle.h"
#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {

struct NamedEvent::Impl : NamedObjectState {
    WinHandle handle;
};

// Defined here because the conversion to the base needs the complete Impl; a null pointer stays
// null.
const NamedObjectState* NamedObjectState::of(const NamedEvent::Impl* impl)
{
    return impl;
}

namespace {

constexpr DWORD kSignalAndWait = EVENT_MODIFY_STATE | SYNCHRONIZE;

// Opens an existing event for signalling and waiting; an event whose descriptor grants
// this caller only the right to signal it is opened for that alone (wait() then fails).
HANDLE openExisting(const std::wstring& name)
{
    HANDLE handle = OpenEventW(kSignalAndWait, FALSE, name.c_str());
    // Only a refusal is worth a second try; with another error, such as a missing event, the last
    // error is left for the caller to report.
    if (!handle && GetLastError() == ERROR_ACCESS_DENIED)
        handle = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
    return handle;
}

} // namespace

NamedEvent::NamedEvent() = default;
NamedEvent::NamedEvent(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
NamedEvent::~NamedEvent() = default;
NamedEvent::NamedEvent(NamedEvent&& other) noexcept = default;
NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept = default;

NamedEvent NamedEvent::create(std::string_view name, Reset reset, bool initiallySet, ObjectSecurity security, std::string_view userSid)
{
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    ObjectSecurityDescriptor descriptor(security, userSid);
    // Must come before the create call: attributes() is null for a descriptor that could not be
    // built, and the event would silently get default security.
    if (!descriptor.isValid()) {
        impl->error = "security descriptor: " + descriptor.errorText();
        return NamedEvent(std::move(impl));
    }
    const std::wstring wideName = WinText::toWide(name);
    DWORD flags = 0;
    if (reset == Reset::Manual)
        flags |= CREATE_EVENT_MANUAL_RESET;
    if (initiallySet)
        flags |= CREATE_EVENT_INITIAL_SET;
    // If the name is already in use this opens the existing event and ignores the flags, so its
    // reset kind and state stay as they were. An empty name gives a new unnamed event.
    HANDLE handle = CreateEventExW(descriptor.attributes(), name.empty() ? nullptr : wideName.c_str(), flags,
                                   kSignalAndWait);
    // Taken at once, before another call can change it; it matters on success too, where it tells
    // an opened event from a new one.
    DWORD error = GetLastError();
    if (!handle && error == ERROR_ACCESS_DENIED && !name.empty()) {
        // It exists and grants us less than signal and wait.
        handle = openExisting(wideName);
        // A successful open does not report that the event existed, so that is set by hand and
        // alreadyExisted below becomes true.
        error = handle ? ERROR_ALREADY_EXISTS : GetLastError();
    }
    if (!handle) {
        impl->error = WinText::errorText(error);
        return NamedEvent(std::move(impl));
    }
    impl->handle = WinHandle(handle);
    impl->alreadyExisted = error == ERROR_ALREADY_EXISTS;
    return NamedEvent(std::move(impl));
}

NamedEvent NamedEvent::open(std::string_view name)
{
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    if (name.empty()) {
        impl->error = "an unnamed event cannot be opened";
        return NamedEvent(std::move(impl));
    }
    HANDLE handle = openExisting(WinText::toWide(name));
    if (handle) {
        impl->handle = WinHandle(handle);
        impl->alreadyExisted = true;
    } else {
        impl->error = WinText::lastErrorText();
    }
    return NamedEvent(std::move(impl));
}

bool NamedEvent::isValid() const
{
    return d && d->handle;
}

bool NamedEvent::set()
{
    return isValid() && SetEvent(d->handle.get());
}

bool NamedEvent::reset()
{
    return isValid() && ResetEvent(d->handle.get());
}

WaitResult NamedEvent::wait(std::uint32_t timeoutMs)
{
    if (!isValid())
        return WaitResult::Failed;
    return WaitOutcome::of(WaitForSingleObject(d->handle.get(), timeoutMs));
}

std::optional<std::size_t> NamedEvent::waitAny(std::span<NamedEvent* const> events, std::uint32_t timeoutMs)
{
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    // Windows takes at most MAXIMUM_WAIT_OBJECTS (64) handles in one wait, which is also the size
    // of the array.
    if (events.empty() || events.size() > MAXIMUM_WAIT_OBJECTS)
        return std::nullopt;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // One null or invalid entry fails the whole call; skipping it would shift the later
        // handles away from their index in events.
        if (!events[i] || !events[i]->isValid())
            return std::nullopt;
        handles[i] = events[i]->d->handle.get();
    }
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(events.size()), handles, FALSE, timeoutMs);
    // With three events, WAIT_OBJECT_0 + 2 gives index 2, while a timeout or failure lies outside
    // the range and gives nullopt. If several are set, the lowest index is returned and only that
    // event is consumed.
    if (result >= WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + events.size())
        return result - WAIT_OBJECT_0;
    return std::nullopt;
}

bool NamedEvent::hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const
{
    // An unnamed event cannot be checked, because the event's own handle was not opened with
    // READ_CONTROL and a second one can be had only by name.
    if (!isValid() || d->name.empty()) {
        why = "no named event";
        return false;
    }
    // The name stays with this event while its handle is open.
    const WinHandle readable(OpenEventW(READ_CONTROL, FALSE, WinText::toWide(d->name).c_str()));
    if (!readable) {
        why = "its security cannot be read: " + WinText::lastErrorText();
        return false;
    }
    return ObjectSecurityDescriptor::hasSystemAndUserSecurity(readable.get(), userSid, EVENT_ALL_ACCESS, why);
}

} // namespace platform
