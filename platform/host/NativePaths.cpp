#include "platform/NativePaths.h"

namespace platform {

// The host has no native paths and no drive letters: NativePaths answers from its table.
bool NativePaths::systemAvailable()
{
    return false;
}

bool NativePaths::systemProcessImageName(std::uint32_t /*processId*/, char* /*buffer*/, std::size_t /*size*/)
{
    return false;
}

bool NativePaths::systemLogicalDrives(std::vector<std::string>& /*drives*/)
{
    return false;
}

bool NativePaths::systemDosDeviceTarget(std::string_view /*drive*/, std::string& /*target*/)
{
    return false;
}

} // namespace platform
