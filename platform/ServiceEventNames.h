#pragma once

// The service's named events, created by the service and opened by the main program. Both
// sides include this header, so the names are written once. The index of each is its place in
// the array the service's worker waits on.
//
//   0 "Global\WacomDevice_Connect"   the other vendor's device arrived: its Wintab library
//   1 "Global\DravikDevice_Connect"  one of this system's devices arrived: our Wintab library
//   2 "Global\RunAsSystem"           start the main program in the console session
//   3 "Global\DravikDriver_Open"     a main program started: end copies in other sessions

#include <cstddef>

namespace platform {

inline constexpr char kWacomConnectEventName[] = "Global\\WacomDevice_Connect";
inline constexpr char kDravikConnectEventName[] = "Global\\DravikDevice_Connect";
inline constexpr char kRunAsSystemEventName[] = "Global\\RunAsSystem";
inline constexpr char kDriverOpenEventName[] = "Global\\DravikDriver_Open";

enum class ServiceEventIndex : std::size_t { WacomConnect = 0, DravikConnect = 1, RunAsSystem = 2, DriverOpen = 3 };
inline constexpr std::size_t kServiceEventCount = 4;

} // namespace platform
