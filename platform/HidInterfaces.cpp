/*
 * Answers the question of which HID interfaces are present from the system, or from a list set by
 * tests while simulated. The simulated list and its flags share one mutex, and callers receive a
 * copy of the list.
 */
#include "platform/HidInterfaces.h"

#include "platform/SystemHidInterfaces.h"

#include <mutex>

namespace platform {
namespace {

struct Simulation {
    std::mutex mutex;
    bool simulated = false;
    bool unavailable = false;
    std::vector<HidInterfaceInfo> list;
};

Simulation& simulation()
{
    static Simulation s;
    return s;
}

} // namespace

bool HidInterfaces::isSimulated()
{
    if (!SystemHidInterfaces::isAvailable())
        return true;
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    return s.simulated;
}

bool HidInterfaces::listPresent(std::vector<HidInterfaceInfo>& list)
{
    // Emptied before either source is asked, so a simulated failure leaves no entries from an
    // earlier call.
    list.clear();
    if (!isSimulated())
        return SystemHidInterfaces::listPresent(list);
    Simulation& s = simulation();
    // Taken only after isSimulated() has released the same mutex, which is not recursive.
    std::lock_guard lock(s.mutex);
    if (s.unavailable)
        return false;
    list = s.list;
    return true;
}

void HidInterfaces::setSimulatedForTesting(bool on)
{
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    s.simulated = on;
}

void HidInterfaces::setListForTesting(const std::vector<HidInterfaceInfo>& list)
{
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    s.list = list;
}

void HidInterfaces::setUnavailableForTesting(bool unavailable)
{
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    s.unavailable = unavailable;
}

void HidInterfaces::clearForTesting()
{
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    // The simulated flag is kept: clearing empties the list without switching back to the system.
    s.unavailable = false;
    s.list.clear();
}

} // namespace platform
