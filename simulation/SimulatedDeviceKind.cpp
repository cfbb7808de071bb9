#include "simulation/SimulatedDeviceKind.h"

#include <iterator>

namespace {

using Role = SimulatedDeviceKind::Role;

// The extents and pressure of the descriptor records. A Key Pod and the receiver have a record
// too (the engine keeps no device whose record gives no width), with a medium tablet's extents.
const SimulatedDeviceKind kKinds[] = {
    {"tablet", Role::PenTablet, 0x5201, 2, 16, 52324, 29600, 8191, L"Stylora Tablet", nullptr},
    {"keypod", Role::KeyPod, 0x5202, 2, 32, 52324, 29600, 8191, L"Stylora Key Pod", nullptr},
    {"tablet2", Role::PenTablet, 0x5203, 2, 18, 52324, 29600, 8191, L"Stylora Tablet", nullptr},
    {"small-tablet", Role::PenTablet, 0x5204, 2, 17, 35600, 20200, 8191, L"Stylora Tablet Pico", nullptr},
    {"display", Role::PenDisplay, 0x520A, 2, 48, 105000, 59000, 8191, L"Stylora Display", "ZYL0730"},
    {"receiver", Role::Receiver, 0x520B, 2, 128, 52324, 29600, 8191, L"Stylora Receiver", nullptr},
    {"display16", Role::PenDisplay, 0x520C, 0, 50, 68636, 38608, 8191, L"Stylora Display 16", "ZYL0930"},
    {"display24", Role::PenDisplay, 0x520D, 0, 48, 105000, 59000, 8191, L"Stylora Display 24", "ZYL0730"},
};

} // namespace

const SimulatedDeviceKind* SimulatedDeviceKind::find(QStringView name)
{
    for (const SimulatedDeviceKind& kind : kKinds) {
        if (name.compare(QLatin1String(kind.name), Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

const SimulatedDeviceKind* SimulatedDeviceKind::all(int* count)
{
    *count = int(std::size(kKinds));
    return kKinds;
}

QStringList SimulatedDeviceKind::names()
{
    QStringList names;
    for (const SimulatedDeviceKind& kind : kKinds)
        names << QLatin1String(kind.name);
    return names;
}
