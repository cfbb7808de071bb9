#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Log lines of the platform layer, which has no logging of its own: lines go to standard
// error ("stylora platform: ..."), or to the sink a program installs (the main program
// hands them to its own log). once() writes a line only the first time its key is seen in
// the process, for conditions that would otherwise repeat with every call. Thread-safe; the
// sink is called outside the log's lock, on the writing thread.
class PlatformLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void write(std::string_view line);
    // Writes line unless a line with the same key was written before; true when written.
    static bool once(std::string_view key, std::string_view line);

    // An empty function restores standard error.
    static void setSink(Sink sink);

    // Tests: keep the lines (instead of writing them) until capture stops, and forget the
    // keys once() has seen.
    static void setCapturingForTesting(bool on);
    static std::vector<std::string> capturedLines();
    static void clearForTesting();
};

} // namespace platform
