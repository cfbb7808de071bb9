/*
 * Maps an interface path to a supported model by building a text pattern from each row and
 * searching the path for it. The first matching row wins, and its index is what DeviceModelRow
 * turns back into a model.
 */
#include "engine/devices/DeviceModelTable.h"

const DEVICEMODEL DeviceModelTable[kDeviceModelCount] = {
    {0x3B9E, 0x5201, 2, 4, "PenTablet"},
    {0x3B9E, 0x5202, 2, 4, "Vega_Remote"},
    {0x3B9E, 0x5203, 2, 4, "PenTablet"},
    {0x3B9E, 0x5204, 2, 4, "PenTabletPico"},
    {0x3B9E, 0x520A, 2, 4, "DisplayTabletAlto"},
    {0x3B9E, 0x520B, 2, 4, "QMR0730"},
    {0x3B9E, 0x520C, 0, 4, "QMR0730"},
    {0x3B9E, 0x520D, 0, 4, "DisplayTabletAlto"},
};

QString DeviceModelPattern(const DEVICEMODEL& row)
{
    if (row.Interface != 0) {
        return QString::asprintf("vid_%04X&pid_%04X&mi_%02d", row.VendorId, row.ProductId,
                                 static_cast<int>(row.Interface));
    }
    // Without the mi_ part the pattern occurs in the path of every interface of the product. The
    // lower-case hex makes no difference, as matching ignores case.
    return QString::asprintf("vid_%04x&pid_%04x", row.VendorId, row.ProductId);
}

int MatchDeviceModel(const QString& path)
{
    for (int row = 0; row < kDeviceModelCount; ++row) {
        if (path.contains(DeviceModelPattern(DeviceModelTable[row]), Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

const DEVICEMODEL* DeviceModelRow(int row)
{
    if (row < 0 || row >= kDeviceModelCount)
        return nullptr;
    return &DeviceModelTable[row];
}
