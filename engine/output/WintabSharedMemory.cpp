/*
 * Owns this process's view of the Wintab map: sets it up, finds the context slot for the
 * foreground process and appends packets to the ring. Create comes first, because the other map
 * operations depend on the pointer it sets. The slot from FindContext is then handed to
 * ContextOptions, ContextWindow and WritePacket, which check its range, so kNoContext yields 0
 * from each. Slot fields can change between calls, as other processes write them.
 */
#include "engine/output/WintabSharedMemory.h"

#include "engine/output/DebugPrint.h"

#include <QCoreApplication>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {

constexpr std::string_view kStylusPluginImage = "StylusPressurePlugin.exe";
// Full image paths longer than this do not fit and are not matched.
constexpr std::size_t kImagePathSize = 1024;

template<typename T>
T loadShared(const T& field)
{
    // The cast only removes const so that atomic_ref accepts the field; nothing is written through
    // it.
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_acquire);
}

template<typename T>
void storeShared(T& field, T value)
{
    std::atomic_ref<T>(field).store(value, std::memory_order_release);
}

// An empty name means no override. The mutex guards the string, so readers take a copy while
// holding it.
struct MapNameOverride {
    std::mutex mutex;
    std::string name;
};

MapNameOverride& mapNameOverride()
{
    static MapNameOverride instance;
    return instance;
}

std::string_view baseName(std::string_view path)
{
    // A path without a backslash is returned whole.
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string WintabSharedMemory::MapName()
{
    MapNameOverride& o = mapNameOverride();
    std::lock_guard lock(o.mutex);
    return o.name.empty() ? std::string(kWintabMapName) : o.name;
}

void WintabSharedMemory::UseProcessMapForTesting()
{
    MapNameOverride& o = mapNameOverride();
    std::lock_guard lock(o.mutex);
    o.name = std::string(kWintabMapName) + ".test" + std::to_string(QCoreApplication::applicationPid());
}

bool WintabSharedMemory::Create()
{
    m_Memory = platform::SharedMemory::create(MapName(), sizeof(WINTABMAP),
                                              platform::ObjectSecurity::InteractiveUserAndSystem);
    if (m_Memory.isValid()) {
        void* view = m_Memory.data();
        // An already existing mapping is cleared too, including its context slots and packet
        // counter, so packet numbers start again at 0.
        std::memset(view, 0, sizeof(WINTABMAP));
        m_Map = static_cast<WINTABMAP*>(view);
        // The limits have to follow the memset, which would otherwise wipe them.
        storeShared(m_Map->extentX, kWintabExtentX);
        storeShared(m_Map->extentY, kWintabExtentY);
        storeShared(m_Map->maxPressure, kWintabMaxPressure);
        DebugPrint("wintable Map OK\n");
    } else {
        m_Map = nullptr;
        DebugPrint("wintable Map Error; \n");
    }
    // The mutex is created even when the mapping failed, and its outcome does not affect the
    // return value.
    m_Mutex = platform::NamedMutex::create(kWintabMutexName, false, platform::ObjectSecurity::InteractiveUserAndSystem);
    return m_Map != nullptr;
}

bool WintabSharedMemory::IsValid() const
{
    return m_Map != nullptr;
}

WINTABMAP* WintabSharedMemory::Map()
{
    return m_Map;
}

void WintabSharedMemory::SetScreenRect(int left, int top, int right, int bottom)
{
    if (m_Map == nullptr)
        return;
    storeShared(m_Map->screenLeft, static_cast<std::int32_t>(left));
    storeShared(m_Map->screenTop, static_cast<std::int32_t>(top));
    storeShared(m_Map->screenRight, static_cast<std::int32_t>(right));
    storeShared(m_Map->screenBottom, static_cast<std::int32_t>(bottom));
}

std::uint32_t WintabSharedMemory::ExtentY() const
{
    // Without a map the built-in extent is returned, so a packet can still be built with a
    // sensible y.
    return m_Map == nullptr ? kWintabExtentY : loadShared(m_Map->extentY);
}

int WintabSharedMemory::FindContext(std::uint32_t foregroundProcess, bool browserWindow)
{
    if (m_Map == nullptr)
        return kNoContext;
    for (std::size_t slot = 0; slot < kWintabContextCount; ++slot) {
        const WINTABCONTEXT& context = m_Map->contexts[slot];
        if (loadShared(context.inUse) == 0 || loadShared(context.enabled) == 0)
            continue;
        // The owner is loaded once, so both tests below judge the same process id even if the slot
        // changes in between.
        const std::uint32_t owner = loadShared(context.processId);
        if (owner == foregroundProcess)
            return static_cast<int>(slot);
        // The image path is queried only for browser windows and nonzero owners, which spares the
        // other slots a process lookup.
        if (browserWindow && owner != 0 && IsPluginProcess(owner))
            return static_cast<int>(slot);
    }
    return kNoContext;
}

bool WintabSharedMemory::IsPluginProcess(std::uint32_t processId) const
{
    char path[kImagePathSize];
    // An owner whose image path cannot be obtained counts as no match, and the search moves on to
    // the next slot.
    if (!platform::WindowSystem::processImagePath(processId, path, sizeof path))
        return false;
    // The file name must match exactly, including upper and lower case.
    return baseName(path) == kStylusPluginImage;
}

std::uint32_t WintabSharedMemory::ContextOptions(int slot) const
{
    if (m_Map == nullptr || slot < 0 || slot >= static_cast<int>(kWintabContextCount))
        return 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&m_Map->contexts[slot]);
    // The two context forms have different sizes, so the options word lies at a different offset
    // in each, and the slot's flag selects which one to read.
    const std::size_t offset = loadShared(m_Map->contexts[slot].wide) != 0 ? kWintabOptionsOffsetW
                                                                           : kWintabOptionsOffsetA;
    // Both offsets are multiples of 4 from an 8-aligned slot.
    return loadShared(*reinterpret_cast<const std::uint32_t*>(bytes + offset));
}

platform::WindowHandle WintabSharedMemory::ContextWindow(int slot) const
{
    if (m_Map == nullptr || slot < 0 || slot >= static_cast<int>(kWintabContextCount))
        return 0;
    return loadShared(m_Map->contexts[slot].window);
}

std::uint32_t WintabSharedMemory::WritePacket(int slot, const WINTABPACKET& packet)
{
    // The 0 returned here is also the number of the first packet, so it does not by itself tell
    // that nothing was written.
    if (m_Map == nullptr || slot < 0 || slot >= static_cast<int>(kWintabContextCount))
        return 0;
    // The counter is loaded here and stored further down, not incremented in one atomic step, so
    // this needs a single writer at a time. Packet 1234 goes to ring slot 234, overwriting packet
    // 234.
    const std::uint32_t number = loadShared(m_Map->packetCounter);
    WintabRingSlot& ringSlot = m_Map->ring[number % kWintabRingSize];
    storeShared(ringSlot.written, std::uint16_t{1});
    std::memcpy(&ringSlot.packet, &packet, sizeof packet);
    storeShared(m_Map->packetCounter, number + 1);
    WINTABCONTEXT& context = m_Map->contexts[slot];
    // The packet takes the value from before the increment: a context counter of 7 gives serial 7
    // and is left at 8. Each context counts its own packets, while the ring counter runs across
    // all of them.
    const std::uint32_t serial = loadShared(context.serial);
    storeShared(ringSlot.packet.serial, serial);
    storeShared(context.serial, serial + 1);
    return number;
}
