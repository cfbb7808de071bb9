#pragma once

#include <optional>

namespace platform {

// A local date and time to the second, as the clock on the wall shows it.
struct LocalDateTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// The local time: GetLocalTime on Windows, localtime_r on the host. Tests may fix it.
class LocalTime {
public:
    static LocalDateTime now();
    // now() answers time from here on (nullopt: the system's clock again).
    static void setForTesting(std::optional<LocalDateTime> time);

private:
    static LocalDateTime systemNow();
};

} // namespace platform
