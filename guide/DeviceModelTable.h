#pragma once

// The setup guide's own table of supported HID interfaces: fewer rows than the main
// program's (only interface 2 of each product) and no product-id fallback.

#include <QString>
#include <QtGlobal>

namespace guide {

struct DEVICEMODEL {
    quint16 VendorId;
    quint16 ProductId;
    quint8 Interface;
    quint16 StartMode; // byte 2 of the start command 02 B0 <mode>
    const char* ModelName;
};

inline constexpr int kDeviceModelCount = 6;
inline constexpr quint16 kGuideVendorId = 0x3B9E;

// Matched in this order.
extern const DEVICEMODEL DeviceModelTable[kDeviceModelCount];

// Whether row is one of the pen displays (finding one at start-up takes the skip path).
bool IsPenDisplayRow(int row);

// The text a row is found by in an interface path: "vid_3B9E&pid_5202&mi_02".
QString DeviceModelPattern(const DEVICEMODEL& row);

} // namespace guide
