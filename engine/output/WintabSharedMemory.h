#pragma once

#include "engine/output/WintabLayout.h"
#include "platform/NamedMutex.h"
#include "platform/SharedMemory.h"
#include "platform/WindowSystem.h"

#include <cstdint>
#include <string>

// This process's side of the Wintab shared memory "Local\WINTAB_MAP_FILENAME" and its
// mutex "Local\KXTABMUTEX" (created for the Wintab library, never taken here).
//
// The Wintab library in other processes writes the context slots and reads the ring while
// this process writes packets, so every field shared with it is read and written as an
// atomic, and a packet is published by the release store of the packet counter. Nothing
// here allocates after Create().
class WintabSharedMemory {
public:
    static constexpr int kNoContext = -1;

    // The mapping's name: kWintabMapName, or after UseProcessMapForTesting() that name with
    // ".test" and the process id appended, so that test processes running at the same time
    // (from several build trees) keep to maps of their own. Call it before Create().
    static std::string MapName();
    static void UseProcessMapForTesting();

    // Creates or opens the mapping, zeroes it and fills in the extents and the maximum
    // pressure; creates the mutex. False when the mapping could not be had: the map then
    // stays invalid and every other operation does nothing.
    bool Create();
    bool IsValid() const;
    // The map itself; nullptr when invalid.
    WINTABMAP* Map();

    void SetScreenRect(int left, int top, int right, int bottom);
    std::uint32_t ExtentY() const;

    // The first slot in use and enabled whose context belongs to foregroundProcess, or,
    // when the foreground window is a browser window, whose owner is the browser's stylus
    // plugin process. Slot 0 is returned like any other; kNoContext when none matches.
    int FindContext(std::uint32_t foregroundProcess, bool browserWindow);

    // lcOptions of the context in slot, in the form the application opened it with.
    std::uint32_t ContextOptions(int slot) const;
    platform::WindowHandle ContextWindow(int slot) const;

    // Writes the packet into the ring for the context in slot: flag, packet, counter, then
    // the context's serial. Returns the packet counter value of the packet (its number).
    std::uint32_t WritePacket(int slot, const WINTABPACKET& packet);

private:
    bool IsPluginProcess(std::uint32_t processId) const;

    platform::SharedMemory m_Memory;
    platform::NamedMutex m_Mutex;
    WINTABMAP* m_Map = nullptr;
};
