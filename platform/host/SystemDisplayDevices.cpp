#include "platform/DisplayDevices.h"

namespace platform {

// The host's display list is the one the program handed in.
std::vector<DisplayAdapter> SystemDisplayDevices::list(const std::vector<DisplayAdapter>& handedIn)
{
    return handedIn;
}

} // namespace platform
