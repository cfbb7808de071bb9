#pragma once

// The service's three named events, opened once at start and kept for the program's life,
// and whether the other vendor's tablet driver is installed:
//   "Global\WacomDevice_Connect"   the other vendor's device arrived
//   "Global\DravikDevice_Connect"  one of this system's devices arrived
//   "Global\DravikDriver_Open"     the program started (set once, when opened)
// An event the service has not made stays invalid; setting it does nothing.

#include "platform/NamedEvent.h"
#include "platform/ServiceEventNames.h"

class ServiceEvents {
public:
    static constexpr const char* WacomConnectName = platform::kWacomConnectEventName;
    static constexpr const char* DravikConnectName = platform::kDravikConnectEventName;
    static constexpr const char* DriverOpenName = platform::kDriverOpenEventName;
    // HKEY_LOCAL_MACHINE, 64-bit view; value "DisplayVersion".
    static constexpr const char* OtherDriverKey =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Wacom Tablet Driver";
    // The value is read into a buffer of this many bytes (UTF-16, terminator included).
    static constexpr int DisplayVersionBufferBytes = 256;

    // Opens the three events, sets the driver-open one, and returns whether the other
    // vendor's driver is installed (its "DisplayVersion" could be read).
    bool Open();

    static bool OtherDriverInstalled();

    platform::NamedEvent& wacomConnect() { return m_WacomConnect; }
    platform::NamedEvent& dravikConnect() { return m_DravikConnect; }

private:
    platform::NamedEvent m_WacomConnect;
    platform::NamedEvent m_DravikConnect;
    platform::NamedEvent m_DriverOpen;
};
