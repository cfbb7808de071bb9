/*
 * Answers each query either from the system or from a simulated table that the test functions
 * fill. The table's mutex guards the drives and processes; the switch between the two sources is
 * an atomic outside it, so queries to the system never take this lock.
 */
#include "platform/NativePaths.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct Table {
    std::mutex mutex;
    std::atomic<bool> simulated{false};
    std::vector<DosDrive> drives;
    std::map<std::uint32_t, std::string> processes;
};

Table& table()
{
    static Table t;
    return t;
}

} // namespace

bool NativePaths::isSimulated()
{
    // Where the system has no native paths, the switch has no effect: setting it to false leaves
    // the simulation on.
    return !systemAvailable() || table().simulated.load(std::memory_order_acquire);
}

bool NativePaths::processImageName(std::uint32_t processId, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return false;
    // Done before the source is chosen, so a failed simulated lookup leaves an empty, terminated
    // text.
    buffer[0] = '\0';
    if (!isSimulated())
        return systemProcessImageName(processId, buffer, size);
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.processes.find(processId);
    // The terminator needs room too: a name of 7 characters fits a buffer of 8 but fails with 7.
    // Names are never cut short.
    if (it == t.processes.end() || it->second.size() >= size)
        return false;
    std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
    return true;
}

bool NativePaths::logicalDrives(std::vector<std::string>& drives)
{
    drives.clear();
    if (!isSimulated())
        return systemLogicalDrives(drives);
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (const DosDrive& entry : t.drives)
        drives.push_back(entry.drive);
    return true;
}

bool NativePaths::dosDeviceTarget(std::string_view drive, std::string& target)
{
    target.clear();
    if (!isSimulated())
        return systemDosDeviceTarget(drive, target);
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (const DosDrive& entry : t.drives) {
        // The comparison is exact, so "c:" does not find "C:". With duplicate drives the first
        // entry decides, even when its target is empty.
        if (entry.drive == drive) {
            target = entry.target;
            return !target.empty();
        }
    }
    return false;
}

void NativePaths::setSimulatedForTesting(bool on)
{
    table().simulated.store(on, std::memory_order_release);
}

void NativePaths::setDrivesForTesting(std::vector<DosDrive> drives)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.drives = std::move(drives);
}

void NativePaths::addProcessForTesting(std::uint32_t processId, std::string_view nativeName)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.processes[processId] = std::string(nativeName);
}

void NativePaths::clearForTesting()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // The simulation switch keeps its setting; only the table's contents go.
    t.drives.clear();
    t.processes.clear();
}

} // namespace platform
