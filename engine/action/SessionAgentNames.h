#pragma once

// The names under which a CAction opens the session agent's shared area, its mutex and its
// event (platform/ShareMapData.h). A test process uses names of its own, so that tests
// running at the same time (other build trees) never share an area.

#include <string>

class SessionAgentNames {
public:
    static std::string AreaName();
    static std::string MutexName();
    static std::string EventName();

    // From now on the names carry ".test<process id>".
    static void UseProcessNamesForTesting();
};
