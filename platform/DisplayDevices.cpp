#include "platform/DisplayDevices.h"

#include <mutex>

namespace platform {
namespace {

struct HostList {
    std::mutex mutex;
    std::vector<DisplayAdapter> adapters;
};

HostList& hostList()
{
    static HostList list;
    return list;
}

} // namespace

std::vector<DisplayAdapter> DisplayDevices::list()
{
    std::vector<DisplayAdapter> handedIn;
    {
        HostList& host = hostList();
        std::lock_guard lock(host.mutex);
        handedIn = host.adapters;
    }
    return SystemDisplayDevices::list(handedIn);
}

void DisplayDevices::setHostList(std::vector<DisplayAdapter> adapters)
{
    HostList& host = hostList();
    std::lock_guard lock(host.mutex);
    host.adapters = std::move(adapters);
}

} // namespace platform
