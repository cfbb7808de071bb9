/*
 * Wraps a Win32 mutex that processes can share by name, with a timed lock and an unlock. As with
 * the events, create() and open() return an object that holds either a handle or an error text,
 * and the operations fail when there is no handle. Ownership belongs to the thread that took the
 * mutex, not to this object, so lock() and unlock() must be paired on the same thread.
 */
#include "platform/NamedMutex.h"

#include "platform/NamedObjectState.h"
#include "platform/win/ObjectSecurityDescriptor.h"
#include "platform/win/WaitOutcome.h"
#include "platform/win/WinHandle.h"
#include "platform/win/WinText.h"

#include <windows.h>

namespace platform {

struct NamedMutex::Impl : NamedObjectState {
    WinHandle handle;
};

const NamedObjectState* NamedObjectState::of(const NamedMutex::Impl* impl)
{
    return impl;
}

namespace {

// The rights asked for by both create() and open(). There is no second try with fewer, so an
// existing mutex that refuses them makes the call fail.
constexpr DWORD kTakeAndRelease = MUTEX_MODIFY_STATE | SYNCHRONIZE;

} // namespace

NamedMutex::NamedMutex() = default;
NamedMutex::NamedMutex(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
NamedMutex::~NamedMutex() = default;
NamedMutex::NamedMutex(NamedMutex&& other) noexcept = default;
NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept = default;

NamedMutex NamedMutex::create(std::string_view name, bool initiallyOwned, ObjectSecurity security, std::string_view userSid)
{
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    ObjectSecurityDescriptor descriptor(security, userSid);
    // Stops here because a null attributes() would create the mutex with default security instead
    // of the one asked for.
    if (!descriptor.isValid()) {
        impl->error = "security descriptor: " + descriptor.errorText();
        return NamedMutex(std::move(impl));
    }
    const std::wstring wideName = WinText::toWide(name);
    // An existing mutex is opened, not taken, even when initiallyOwned is set.
    HANDLE handle = CreateMutexExW(descriptor.attributes(), name.empty() ? nullptr : wideName.c_str(),
                                   initiallyOwned ? CREATE_MUTEX_INITIAL_OWNER : 0, kTakeAndRelease);
    // Read straight after the create call: it holds the reason for a failure or, on success,
    // whether the mutex was already there.
    const DWORD error = GetLastError();
    if (!handle) {
        impl->error = WinText::errorText(error);
        return NamedMutex(std::move(impl));
    }
    impl->handle = WinHandle(handle);
    // When this is true the caller does not own the mutex, whatever initiallyOwned said, and has
    // to call lock() before relying on it.
    impl->alreadyExisted = error == ERROR_ALREADY_EXISTS;
    return NamedMutex(std::move(impl));
}

NamedMutex NamedMutex::open(std::string_view name)
{
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    if (name.empty()) {
        impl->error = "an unnamed mutex cannot be opened";
        return NamedMutex(std::move(impl));
    }
    HANDLE handle = OpenMutexW(kTakeAndRelease, FALSE, WinText::toWide(name).c_str());
    if (handle) {
        impl->handle = WinHandle(handle);
        impl->alreadyExisted = true;
    } else {
        impl->error = WinText::lastErrorText();
    }
    return NamedMutex(std::move(impl));
}

bool NamedMutex::isValid() const
{
    return d && d->handle;
}

WaitResult NamedMutex::lock(std::uint32_t timeoutMs)
{
    if (!isValid())
        return WaitResult::Failed;
    // A timeout of 0 only tests the mutex. A thread that already owns it gets it again at once and
    // then owes one unlock() for each successful lock().
    return WaitOutcome::of(WaitForSingleObject(d->handle.get(), timeoutMs));
}

bool NamedMutex::unlock()
{
    // ReleaseMutex refuses a thread that does not own the mutex, so false can also mean that the
    // lock was never taken on this thread.
    return isValid() && ReleaseMutex(d->handle.get());
}

bool NamedMutex::hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const
{
    // The check reopens the mutex by name with READ_CONTROL, a right its own handle was not opened
    // with, so a name is required.
    if (!isValid() || d->name.empty()) {
        why = "no named mutex";
        return false;
    }
    // The name stays with this mutex while its handle is open.
    const WinHandle readable(OpenMutexW(READ_CONTROL, FALSE, WinText::toWide(d->name).c_str()));
    if (!readable) {
        why = "its security cannot be read: " + WinText::lastErrorText();
        return false;
    }
    return ObjectSecurityDescriptor::hasSystemAndUserSecurity(readable.get(), userSid, MUTEX_ALL_ACCESS, why);
}

} // namespace platform
