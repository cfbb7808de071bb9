#pragma once

#include <string>
#include <string_view>
#include <vector>

// The session agent's few log lines: what it could not set up, and input it refused. They go
// to the standard error (nowhere when the service starts the agent, a debugger's or a test's
// console otherwise) and are kept for tests.
class AgentLog {
public:
    static void write(std::string_view line);

    static std::vector<std::string> linesForTesting();
    static void clearForTesting();
};
