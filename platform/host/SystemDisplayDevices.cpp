#include "platform/DisplayDevices.h"

namespace platform {

// The host's display list is the one the program handed in.
std::vector<DisplayAdapter> SystemDisplayDevices::list(const std::vector<DisplayAdapter>& handedIn)
{
    return handedIn;
}

// The host has no display modes to change: a change of an adapter in the list handed in counts
// as taken (DisplayDevices records it), any other as refused.
bool SystemDisplayDevices::changeMode(const DisplayModeChange& change, const std::vector<DisplayAdapter>& handedIn)
{
    for (const DisplayAdapter& adapter : handedIn) {
        if (adapter.adapterName == change.adapterName)
            return true;
    }
    return false;
}

} // namespace platform
