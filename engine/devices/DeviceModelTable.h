#pragma once

#include <QString>
#include <QtGlobal>

// One supported HID interface: vendor, product, interface number (0 = any interface of the
// product), the start mode whose low byte goes into the start command, and the model name.
struct DEVICEMODEL {
    quint32 VendorId;
    quint32 ProductId;
    quint32 Interface;
    quint16 StartMode;
    char ModelName[58];
};

inline constexpr int kDeviceModelCount = 8;

// The supported interfaces, matched in this order.
extern const DEVICEMODEL DeviceModelTable[kDeviceModelCount];

// Row of DeviceModelTable whose pattern occurs in the interface path (compared without
// regard to case), or -1. A row with interface number n > 0 matches
// "vid_XXXX&pid_XXXX&mi_0n"; a row with interface 0 matches any interface of its product.
int MatchDeviceModel(const QString& path);

// The pattern a row is matched by, e.g. "vid_3B9E&pid_5201&mi_02".
QString DeviceModelPattern(const DEVICEMODEL& row);

// The row's model, or nullptr for an index outside the table.
const DEVICEMODEL* DeviceModelRow(int row);
