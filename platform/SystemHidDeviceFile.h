#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// The operating system's side of HidDeviceFile. Implemented per system
// (host/SystemHidDeviceFile.cpp, win/SystemHidDeviceFile.cpp); use HidDeviceFile instead.
class SystemHidDeviceFile {
public:
    // Whether the system has device files to open (false on the host).
    static bool isAvailable();
    // On success handle holds the open file; otherwise error holds the system's error number.
    static bool open(std::string_view path, std::intptr_t& handle, std::uint32_t& error);
    static bool write(std::intptr_t handle, const void* data, std::size_t size);
    static void close(std::intptr_t handle);
};

} // namespace platform
