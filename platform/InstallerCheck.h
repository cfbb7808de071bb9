#pragma once

#include <functional>
#include <string>

namespace platform {

// Whether a downloaded installer may be run: nothing the program downloads is opened unless
// this check accepts it.
//
// On Windows the file must carry a valid Authenticode signature (WinVerifyTrust with
// WINTRUST_ACTION_GENERIC_VERIFY_V2, no user interface); an unsigned or tampered file, or one
// that cannot be read, is refused. The host has no signature check and refuses every file, so
// that it never runs a downloaded program. Tests put a check of their own in its place.
class InstallerCheck {
public:
    using Check = std::function<bool(const std::string& path, std::string& reason)>;

    // True when the file at path (UTF-8) may be opened. When false, reason says why (for
    // the log); when true it is left empty.
    static bool isTrusted(const std::string& path, std::string& reason);

    // Replaces the system's check; an empty function puts it back.
    static void setForTesting(Check check);
};

} // namespace platform
