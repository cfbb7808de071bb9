#pragma once

#include "records/SubDevice.h"

#include <QtGlobal>

// The resolution (lines per inch) of a device whose descriptor record gives none.
inline constexpr quint16 kDefaultLpi = 5080;

// A device's identity as read when it is opened. Text fields are NUL-terminated and cut to
// their size when filled.
struct DEVICEATTRIBUTES {
    char Mac[14];
    char DevicePath[260];
    char PidText[9];
    char Manufacturer[56];
    char Product[56];
    char ModelName[56];
    char CustomName[56];
    char IndexedString4[56];
    char SerialNumber[56];
    char IndexedString5[57];
    qint16 TabletType;
    quint32 MaxX;
    quint32 MaxY;
    quint16 LPI;
    quint16 Width;  // hundredths of an inch
    quint16 Height; // hundredths of an inch
    quint32 MaxPressure;
    quint8 TypeInfo[56]; // indexed string 110 (byte 1: type code, byte 4: wired remote kind)
    quint8 Info131[8];   // indexed string 131, kept as is
    SUBDEVICE DongleSlots[2]; // receiver pairing slots 1 and 2
};
