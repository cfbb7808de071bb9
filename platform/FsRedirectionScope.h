#pragma once

namespace platform {

// Switches the file-system redirection of a 32-bit process on 64-bit Windows off for the
// life of the object, so that the system folder is the native one. Where the switch-off fails
// (a 64-bit process has no redirection; Wine answers error 1 there) it does nothing, and the
// destructor restores nothing. The host has no redirection.
class FsRedirectionScope {
public:
    FsRedirectionScope();
    ~FsRedirectionScope();
    FsRedirectionScope(const FsRedirectionScope&) = delete;
    FsRedirectionScope& operator=(const FsRedirectionScope&) = delete;

    bool isSwitchedOff() const { return m_switchedOff; }

private:
    // The value to restore (Windows; the host has no redirection).
    [[maybe_unused]] void* m_oldValue = nullptr;
    bool m_switchedOff = false;
};

} // namespace platform
