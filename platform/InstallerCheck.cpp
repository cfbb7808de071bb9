#include "platform/InstallerCheck.h"

#include "platform/SystemInstallerCheck.h"

#include <mutex>

namespace platform {
namespace {

struct InstallerCheckState {
    std::mutex mutex;
    InstallerCheck::Check replacement;
};

InstallerCheckState& installerCheckState()
{
    static InstallerCheckState s;
    return s;
}

} // namespace

bool InstallerCheck::isTrusted(const std::string& path, std::string& reason)
{
    reason.clear();
    if (path.empty()) {
        reason = "no file to check";
        return false;
    }
    Check replacement;
    {
        InstallerCheckState& s = installerCheckState();
        std::lock_guard lock(s.mutex);
        replacement = s.replacement;
    }
    const bool trusted = replacement ? replacement(path, reason) : SystemInstallerCheck::isTrusted(path, reason);
    if (trusted)
        reason.clear();
    else if (reason.empty())
        reason = "refused";
    return trusted;
}

void InstallerCheck::setForTesting(Check check)
{
    InstallerCheckState& s = installerCheckState();
    std::lock_guard lock(s.mutex);
    s.replacement = std::move(check);
}

} // namespace platform
