#pragma once

#include <cstdint>

namespace platform {

struct OsVersion {
    bool server = false; // a server edition of the operating system
    std::uint32_t major = 10;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;

    bool operator==(const OsVersion&) const = default;
};

// Facts about the running operating system, with an override for tests.
class OsInfo {
public:
    // The override when one is set, else the system's answer (queried once).
    static OsVersion current();
    static void setForTesting(const OsVersion& version);
    static void clearForTesting();
};

} // namespace platform
