#pragma once

#include "engine/output/PenOutData.h"
#include "engine/output/WintabLayout.h"

#include <cstdint>

// Builds the Wintab packet of one pen event. Pure functions: no state, no allocation.
class WintabPacket {
public:
    struct Orientation {
        std::uint32_t azimuth;  // tenths of a degree, 0..3599
        std::uint32_t altitude; // tenths of a degree, 900 is upright
    };

    // Azimuth and altitude from the tilts in degrees; both truncated toward zero.
    static Orientation OrientationFromTilt(std::int8_t tiltX, std::int8_t tiltY);

    // The packet of one pen event; the changed mask and the serial are left 0.
    // extentY is the map's Y extent: Wintab's y grows upwards (0 for a position at or below
    // the desktop's bottom).
    static WINTABPACKET Build(const PENOUTDATA& data, std::uint32_t extentY, std::uint32_t time);

    // The PK_ bits of the fields that differ between the two packets, plus the time and
    // serial bits that every packet carries.
    static std::uint32_t ChangedMask(const WINTABPACKET& previous, const WINTABPACKET& current);
};
