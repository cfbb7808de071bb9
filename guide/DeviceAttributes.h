#pragma once

// A guide device object's identity, as read when the interface is opened. Texts are the
// local 8-bit forms of the device's strings; the path is kept whole.

#include "guide/GuideRecords.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace guide {

// The resolution (lines per inch) of a device whose descriptor gives none, or nonsense.
inline constexpr quint16 kDefaultLpi = 5080;

// An extent in hundredths of an inch at lpi lines per inch (lpi above 0), at most 0xFFFF.
inline quint16 SizeInHundredths(quint32 extent, quint16 lpi)
{
    const quint64 size = quint64(extent) * 100u / lpi;
    return static_cast<quint16>(size < 0xFFFF ? size : 0xFFFF);
}

// Indexed string 110 is asked for this many bytes.
inline constexpr int kTypeInfoSize = 64;
inline constexpr int kInfo131Size = 8;

struct DEVICEATTRIBUTES {
    char Mac[kDeviceKeySize] = {};
    QString DevicePath;
    QByteArray PidText; // "PID_%04X"
    QByteArray Manufacturer;
    QByteArray Product;
    QByteArray ModelName;
    QByteArray IndexedString4;
    QByteArray SerialNumber; // indexed string 3
    QByteArray IndexedString5;
    qint16 TabletType = 0; // byte 1 of indexed string 110
    quint32 MaxX = 0;
    quint32 MaxY = 0;
    quint16 LPI = 0; // as used: kDefaultLpi when the descriptor gives 0 or less
    quint16 Width = 0;  // hundredths of an inch
    quint16 Height = 0; // hundredths of an inch
    quint32 MaxPressure = 0;
    quint8 TypeInfo[kTypeInfoSize] = {};
    quint8 Info131[kInfo131Size] = {};
};

} // namespace guide
