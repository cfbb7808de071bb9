/*
 * Prints each line to the standard error and keeps the first ones in a process-wide list; one
 * mutex covers both, so lines from several threads do not mix.
 */
#include "agent/AgentLog.h"

#include <cstdio>
#include <mutex>

namespace {

constexpr std::size_t kKeptLines = 256;

struct Kept {
    std::mutex mutex;
    std::vector<std::string> lines;
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

} // namespace

void AgentLog::write(std::string_view line)
{
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    std::fprintf(stderr, "Stylora_Tablet: %.*s\n", int(line.size()), line.data());
    // Once 256 lines are kept, later ones are only printed; the oldest stay until clearForTesting.
    if (k.lines.size() < kKeptLines)
        k.lines.emplace_back(line);
}

std::vector<std::string> AgentLog::linesForTesting()
{
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    return k.lines;
}

void AgentLog::clearForTesting()
{
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    k.lines.clear();
}
