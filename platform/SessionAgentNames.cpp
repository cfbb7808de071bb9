/*
 * Builds the agent's object names by appending one process-wide suffix, empty at first, to fixed
 * base names. The suffix is read under its mutex at each call, so a change reaches only names
 * requested afterwards; set it before objects are created or opened.
 */
#include "platform/SessionAgentNames.h"

#include "platform/Process.h"
#include "platform/ShareMapData.h"

#include <mutex>

namespace platform {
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
    return withSuffix(kShareMapName);
}

std::string SessionAgentNames::MutexName()
{
    return withSuffix(kShareMapMutexName);
}

std::string SessionAgentNames::EventName()
{
    return withSuffix(kKeyActionEventName);
}

std::string SessionAgentNames::InstanceMutexName()
{
    return withSuffix(kAgentInstanceMutexName);
}

void SessionAgentNames::UseProcessNamesForTesting()
{
    // In process 1234 the suffix becomes ".test1234", replacing any earlier one.
    UseSuffixForTesting(".test" + std::to_string(Process::currentId()));
}

void SessionAgentNames::UseSuffixForTesting(const std::string& text)
{
    Suffix& s = suffix();
    std::lock_guard lock(s.mutex);
    s.text = text;
}

std::string SessionAgentNames::TestSuffix()
{
    Suffix& s = suffix();
    std::lock_guard lock(s.mutex);
    return s.text;
}

} // namespace platform
