#pragma once

// The names of the session agent's objects: its single-instance mark, and the shared area, its
// mutex and its event (platform/ShareMapData.h) that the agent creates and a CAction opens.
// A test process uses names of its own, so that tests running at the same time (other build
// trees) never share an area; a child process of a test takes its parent's names.

#include <string>

namespace platform {

class SessionAgentNames {
public:
    static std::string AreaName();
    static std::string MutexName();
    static std::string EventName();
    // "Local\Stylora_Tablet_Mutex": one agent per session.
    static std::string InstanceMutexName();

    // From now on the names carry ".test<process id>".
    static void UseProcessNamesForTesting();
    // From now on the names carry suffix (a child takes its parent's TestSuffix()).
    static void UseSuffixForTesting(const std::string& suffix);
    static std::string TestSuffix();
};

inline constexpr char kAgentInstanceMutexName[] = "Local\\Stylora_Tablet_Mutex";

} // namespace platform
