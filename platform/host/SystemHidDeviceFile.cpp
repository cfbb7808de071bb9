#include "platform/SystemHidDeviceFile.h"

namespace platform {

// The host has no HID device files: HidDeviceFile opens simulated devices only.
bool SystemHidDeviceFile::isAvailable()
{
    return false;
}

bool SystemHidDeviceFile::open(std::string_view /*path*/, std::intptr_t& handle, std::uint32_t& error)
{
    handle = 0;
    error = 2; // file not found
    return false;
}

bool SystemHidDeviceFile::write(std::intptr_t /*handle*/, const void* /*data*/, std::size_t /*size*/)
{
    return false;
}

void SystemHidDeviceFile::close(std::intptr_t /*handle*/) {}

} // namespace platform
