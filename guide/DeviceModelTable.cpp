/*
 * Holds the guide's device rows and builds the text a row is found by; a row is known by its
 * position here.
 */
#include "guide/DeviceModelTable.h"

namespace guide {
namespace {
constexpr quint8 kGuideInterface = 2;
constexpr quint16 kGuideStartMode = 4;
} // namespace

const DEVICEMODEL DeviceModelTable[kDeviceModelCount] = {
    { kGuideVendorId, 0x5201, kGuideInterface, kGuideStartMode, "PenTablet" },
    { kGuideVendorId, 0x5202, kGuideInterface, kGuideStartMode, "Vega_Remote" },
    { kGuideVendorId, 0x5203, kGuideInterface, kGuideStartMode, "PenTablet" },
    { kGuideVendorId, 0x5204, kGuideInterface, kGuideStartMode, "PenTabletPico" },
    { kGuideVendorId, 0x520A, kGuideInterface, kGuideStartMode, "DisplayTabletAlto" },
    { kGuideVendorId, 0x520B, kGuideInterface, kGuideStartMode, "DisplayTabletBasso" },
};

bool IsPenDisplayRow(int row)
{
    // Indexes of the two DisplayTablet rows; they must follow if rows are inserted or reordered.
    return row == 4 || row == 5;
}

QString DeviceModelPattern(const DEVICEMODEL& row)
{
    // Ids are four upper-case hex digits, the interface two decimal ones: row 4 gives
    // "vid_3B9E&pid_520A&mi_02".
    return QString::asprintf("vid_%04X&pid_%04X&mi_%02d", row.VendorId, row.ProductId, row.Interface);
}

} // namespace guide
