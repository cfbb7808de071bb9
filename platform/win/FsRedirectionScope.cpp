/*
 * Switches off the WOW64 file system redirection for the lifetime of an object, so that a 32-bit
 * process sees the real system folder. The constructor keeps the old state and the destructor
 * restores it. Redirection is a per-thread setting, so the object must be destroyed on the thread
 * that made it.
 */
#include "platform/FsRedirectionScope.h"

#include <windows.h>

namespace platform {
namespace {

using DisableRedirection = BOOL(WINAPI*)(PVOID*);
using RevertRedirection = BOOL(WINAPI*)(PVOID);

// kernel32's functions, looked up because older systems lack them.
template <typename Function>
Function redirectionFunction(const char* name)
{
    // kernel32 is loaded in every Windows process, so its handle is there without taking a
    // reference that would need releasing.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

} // namespace

FsRedirectionScope::FsRedirectionScope()
{
    const auto disable = redirectionFunction<DisableRedirection>("Wow64DisableWow64FsRedirection");
    // Stays false when the function is missing or refuses, and the destructor then has nothing to
    // restore.
    m_switchedOff = disable && disable(&m_oldValue);
}

FsRedirectionScope::~FsRedirectionScope()
{
    if (!m_switchedOff)
        return;
    if (const auto revert = redirectionFunction<RevertRedirection>("Wow64RevertWow64FsRedirection"))
        revert(m_oldValue);
}

} // namespace platform
