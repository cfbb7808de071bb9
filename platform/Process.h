#pragma once

#include "platform/NamedObjectTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A child process started from a program path, and facts about the current process.
class Process {
public:
    Process();
    ~Process(); // does not end the child
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts program with the given arguments (not including the program itself), without
    // a shell and inheriting the environment. Invalid when it could not be started.
    static Process start(const std::string& program, const std::vector<std::string>& arguments);

    bool isValid() const;
    std::uint32_t id() const;
    const std::string& errorText() const;

    // The exit code once the child has ended; nullopt on time-out or failure.
    std::optional<int> waitForExit(std::uint32_t timeoutMs = kWaitForever);
    bool terminate();

    static std::uint32_t currentId();
    static std::string currentExecutablePath();

    struct Impl;

private:
    explicit Process(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
