#pragma once

#include "platform/InputRecord.h"

#include <cstdint>

namespace platform {

// The operating system's side of InputInjector. Implemented per system (host/SystemInput.cpp,
// win/SystemInput.cpp); use InputInjector instead.
class SystemInput {
public:
    // Whether the system has an input queue to inject into (false on the host).
    static bool isAvailable();
    static std::uint32_t sendInput(std::uint32_t count, const InputRecord* records);
};

} // namespace platform
