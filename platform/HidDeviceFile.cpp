/*
 * Opens device paths either through the system or, while simulated, against a process-wide map
 * from path to sink. open() settles which of the two a file uses and keeps that choice in its
 * Impl, so later writes and the close follow it even if the simulation is switched afterwards. A
 * mutex guards the shared map and flag; an open file carries its own copy of the sink and needs
 * neither.
 */
#include "platform/HidDeviceFile.h"

#include "platform/SystemHidDeviceFile.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

constexpr std::uint32_t kFileNotFound = 2;

struct SimulatedDevice {
    HidDeviceFile::Sink sink;
    std::uint32_t openError = 0;
};

struct Simulation {
    std::mutex mutex;
    bool simulated = false;
    // std::less<> lets find() search by string_view without building a std::string. Keys compare
    // exactly, so a path that differs only in case is another device.
    std::map<std::string, SimulatedDevice, std::less<>> devices;
};

Simulation& simulation()
{
    static Simulation s;
    return s;
}

} // namespace

struct HidDeviceFile::Impl {
    bool open = false;
    std::uint32_t error = 0;
    // Set at open; tells whether handle or sink is the member in use.
    bool system = false;
    std::intptr_t handle = 0;
    Sink sink;
};

HidDeviceFile::HidDeviceFile() = default;
HidDeviceFile::HidDeviceFile(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
HidDeviceFile::HidDeviceFile(HidDeviceFile&& other) noexcept = default;

HidDeviceFile& HidDeviceFile::operator=(HidDeviceFile&& other) noexcept
{
    if (this != &other) {
        // Impl does not release its handle when destroyed, so the old file must be closed before
        // its Impl is replaced.
        close();
        d = std::move(other.d);
    }
    return *this;
}

HidDeviceFile::~HidDeviceFile()
{
    close();
}

HidDeviceFile HidDeviceFile::open(std::string_view path)
{
    auto impl = std::make_unique<Impl>();
    if (!isSimulated()) {
        impl->system = true;
        impl->open = SystemHidDeviceFile::open(path, impl->handle, impl->error);
        return HidDeviceFile(std::move(impl));
    }
    Simulation& s = simulation();
    // isSimulated() takes this same non-recursive mutex, so it has to return before the lock is
    // taken here.
    std::lock_guard lock(s.mutex);
    const auto it = s.devices.find(path);
    if (it == s.devices.end()) {
        impl->error = kFileNotFound;
    } else if (it->second.openError != 0) {
        impl->error = it->second.openError;
    } else {
        impl->sink = it->second.sink;
        impl->open = true;
    }
    return HidDeviceFile(std::move(impl));
}

bool HidDeviceFile::isValid() const
{
    return d && d->open;
}

std::uint32_t HidDeviceFile::errorCode() const
{
    return d ? d->error : 0;
}

bool HidDeviceFile::write(const void* data, std::size_t size)
{
    if (!isValid() || data == nullptr)
        return false;
    if (d->system)
        return SystemHidDeviceFile::write(d->handle, data, size);
    // An empty sink fails the write instead of throwing. The sink runs without the simulation
    // mutex held, so it may itself attach or detach paths.
    return d->sink && d->sink(static_cast<const std::uint8_t*>(data), size);
}

void HidDeviceFile::close()
{
    // Returning here lets the destructor run after an explicit close(), a failed open or a move.
    if (!isValid())
        return;
    if (d->system)
        SystemHidDeviceFile::close(d->handle);
    d->open = false;
    d->sink = nullptr;
}

void HidDeviceFile::setSimulatedForTesting(bool on)
{
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    s.simulated = on;
}

bool HidDeviceFile::isSimulated()
{
    if (!SystemHidDeviceFile::isAvailable())
        return true;
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    return s.simulated;
}

void HidDeviceFile::attachForTesting(std::string_view path, Sink sink, std::uint32_t openError)
{
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    s.devices[std::string(path)] = SimulatedDevice{std::move(sink), openError};
}

void HidDeviceFile::attach(std::string_view path, Sink sink)
{
    attachForTesting(path, std::move(sink));
}

void HidDeviceFile::detach(std::string_view path)
{
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    const auto it = s.devices.find(path);
    if (it != s.devices.end())
        s.devices.erase(it);
}

void HidDeviceFile::detachAllForTesting()
{
    Simulation& s = simulation();
    std::lock_guard lock(s.mutex);
    s.devices.clear();
}

} // namespace platform
