#include "platform/SystemHidInterfaces.h"

namespace platform {

// The host lists no system HID interfaces: HidInterfaces answers from its simulation.
bool SystemHidInterfaces::isAvailable()
{
    return false;
}

bool SystemHidInterfaces::listPresent(std::vector<HidInterfaceInfo>& list)
{
    list.clear();
    return true;
}

} // namespace platform
