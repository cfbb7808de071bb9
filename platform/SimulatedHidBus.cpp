/*
 * Keeps one process-wide list of paths with their devices behind a mutex, and a single listener
 * behind a second mutex. add() and remove() change the list under its lock and call tell() only
 * after releasing it, so a listener can call back into the bus without a deadlock. open() looks
 * the path up and then leaves it to the device whether the attempt succeeds.
 */
#include "platform/SimulatedHidBus.h"

#include <algorithm>

namespace platform {

SimulatedHidBus& SimulatedHidBus::instance()
{
    static SimulatedHidBus bus;
    return bus;
}

void SimulatedHidBus::setListener(Listener listener)
{
    std::lock_guard lock(m_ListenerMutex);
    m_Listener = std::move(listener);
}

void SimulatedHidBus::tell(const NativeEvent& event)
{
    // The copy is called with neither mutex held, so a listener may call setListener() itself; one
    // replaced meanwhile can still receive this event.
    Listener listener;
    {
        std::lock_guard lock(m_ListenerMutex);
        listener = m_Listener;
    }
    if (listener)
        listener(event);
}

void SimulatedHidBus::add(const std::string& path, std::shared_ptr<SimulatedHidDevice> device,
                          const std::string& hardwareId)
{
    {
        std::lock_guard lock(m_Mutex);
        // Replacing in place keeps the entry's position in entries() and keeps paths unique.
        for (Entry& entry : m_Entries) {
            if (entry.path == path) {
                entry.device = std::move(device);
                entry.hardwareId = hardwareId;
                return;
            }
        }
        m_Entries.push_back({path, std::move(device), hardwareId});
    }
    tell(NativeEvent::deviceArrival(kHidInterfaceClass, path));
}

void SimulatedHidBus::remove(const std::string& path)
{
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_Mutex);
        removed = std::erase_if(m_Entries, [&](const Entry& entry) { return entry.path == path; });
    }
    if (removed > 0)
        tell(NativeEvent::deviceRemoval(kHidInterfaceClass, path));
}

void SimulatedHidBus::clear()
{
    std::lock_guard lock(m_Mutex);
    m_Entries.clear();
}

bool SimulatedHidBus::contains(const std::string& path) const
{
    return device(path) != nullptr;
}

std::vector<SimulatedHidBus::Entry> SimulatedHidBus::entries() const
{
    std::lock_guard lock(m_Mutex);
    return m_Entries;
}

std::shared_ptr<SimulatedHidDevice> SimulatedHidBus::device(const std::string& path) const
{
    std::lock_guard lock(m_Mutex);
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                                 [&](const Entry& entry) { return entry.path == path; });
    return it == m_Entries.end() ? nullptr : it->device;
}

std::shared_ptr<HidDevice> SimulatedHidBus::open(const std::string& path)
{
    std::shared_ptr<SimulatedHidDevice> found = device(path);
    // acceptOpen() counts the attempt and may use up a scripted failure, so it runs once per open.
    if (!found || !found->acceptOpen())
        return nullptr;
    return found;
}

} // namespace platform
