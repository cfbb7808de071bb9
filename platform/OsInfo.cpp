/*
 * Keeps two optional answers each for the version and the language: a test's override, which wins,
 * and the system's answer, queried on first need and then kept. One mutex guards all four. The
 * 64-bit question has neither override nor cache and is passed on each time.
 */
#include "platform/OsInfo.h"

#include "platform/SystemInfo.h"

#include <mutex>
#include <optional>

namespace platform {
namespace {

struct OsInfoState {
    std::mutex mutex;
    std::optional<OsVersion> override;
    std::optional<OsVersion> system;
    std::optional<LanguageId> languageOverride;
    std::optional<LanguageId> systemLanguage;
};

OsInfoState& osInfoState()
{
    static OsInfoState s;
    return s;
}

} // namespace

OsVersion OsInfo::current()
{
    OsInfoState& s = osInfoState();
    std::lock_guard lock(s.mutex);
    if (s.override)
        return *s.override;
    // The query runs under the lock, so threads that ask at the same time wait for one query
    // instead of each making their own.
    if (!s.system)
        s.system = SystemInfo::queryVersion();
    return *s.system;
}

void OsInfo::setForTesting(const OsVersion& version)
{
    OsInfoState& s = osInfoState();
    std::lock_guard lock(s.mutex);
    s.override = version;
}

LanguageId OsInfo::uiLanguageId()
{
    OsInfoState& s = osInfoState();
    std::lock_guard lock(s.mutex);
    if (s.languageOverride)
        return *s.languageOverride;
    if (!s.systemLanguage)
        s.systemLanguage = SystemInfo::queryUiLanguageId();
    return *s.systemLanguage;
}

void OsInfo::setUiLanguageIdForTesting(LanguageId languageId)
{
    OsInfoState& s = osInfoState();
    std::lock_guard lock(s.mutex);
    s.languageOverride = languageId;
}

void OsInfo::clearForTesting()
{
    OsInfoState& s = osInfoState();
    std::lock_guard lock(s.mutex);
    // The system's answers stay cached, so the next call returns them without a new query.
    s.override.reset();
    s.languageOverride.reset();
}

bool OsInfo::is64BitSystem()
{
    return SystemInfo::queryIs64BitSystem();
}

} // namespace platform
