/*
 * Builds the three shared object names by appending one process-wide suffix to the platform's base
 * names. The suffix is empty until the test switch sets it, so the switch must come before the
 * first name is used.
 */
#include "engine/action/SessionAgentNames.h"

#include "platform/Process.h"
#include "platform/ShareMapData.h"

#include <mutex>

namespace {

struct Suffix {
    std::mutex mutex;
    std::string text;
};

Suffix& suffix()
{
    static Suffix instance;
    return instance;
}

std::string withSuffix(const char* name)
{
    Suffix& s = suffix();
    std::lock_guard lock(s.mutex);
    return name + s.text;
}

} // namespace

std::string SessionAgentNames::AreaName()
{
    return withSuffix(platform::kShareMapName);
}

std::string SessionAgentNames::MutexName()
{
    return withSuffix(platform::kShareMapMutexName);
}

std::string SessionAgentNames::EventName()
{
    return withSuffix(platform::kKeyActionEventName);
}

void SessionAgentNames::UseProcessNamesForTesting()
{
    Suffix& s = suffix();
    std::lock_guard lock(s.mutex);
    // Assigned, not appended, so a repeated call leaves the same names.
    s.text = ".test" + std::to_string(platform::Process::currentId());
}
