#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A drive letter ("C:") and the kernel device it stands for ("\Device\HarddiskVolume1").
struct DosDrive {
    std::string drive;
    std::string target;

    bool operator==(const DosDrive&) const = default;
};

// Paths in the kernel's native form and the drive letters that lead to them: what turns a
// process's native image name ("\Device\HarddiskVolume2\Tools\paint.exe") into a drive-letter
// path. Texts are 8-bit in the system's active code page, as the system's ANSI functions give
// them.
//
// Where there is no such system (the host) a simulated table answers; tests may switch the
// simulation on everywhere. All functions are thread-safe.
class NativePaths {
public:
    // The process's image file in native form, read through a handle opened for limited query
    // access (elevated processes grant it) and closed at once; NUL-terminated in buffer. False
    // when the process cannot be opened or the name cannot be read or does not fit.
    static bool processImageName(std::uint32_t processId, char* buffer, std::size_t size);
    // The logical drives in the system's order ("C:", "D:", ...); false when they cannot be read.
    static bool logicalDrives(std::vector<std::string>& drives);
    // The device a drive ("C:") stands for, however long; false when it cannot be queried.
    static bool dosDeviceTarget(std::string_view drive, std::string& target);

    // The simulation (always on where the system has none).
    static void setSimulatedForTesting(bool on);
    static bool isSimulated();
    // The drives in order; a drive with an empty target fails its query.
    static void setDrivesForTesting(std::vector<DosDrive> drives);
    // A process whose native name can be read; others cannot be opened.
    static void addProcessForTesting(std::uint32_t processId, std::string_view nativeName);
    // Forgets drives and processes.
    static void clearForTesting();

private:
    static bool systemAvailable();
    static bool systemProcessImageName(std::uint32_t processId, char* buffer, std::size_t size);
    static bool systemLogicalDrives(std::vector<std::string>& drives);
    static bool systemDosDeviceTarget(std::string_view drive, std::string& target);
};

} // namespace platform
