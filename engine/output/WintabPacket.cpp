/*
 * Turns one pen event into a Wintab packet and works out which fields differ between two packets.
 * Build copies or converts the event's fields and takes the angles from OrientationFromTilt. That
 * method looks up the tilts' absolute values in a table and then uses their signs to pick the
 * quadrant. The table is the one thing kept between calls; it is filled on the first tilted event
 * and only read afterwards.
 */
#include "engine/output/WintabPacket.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.1415926535;

double toRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

double toDegrees(double radians)
{
    return radians * 180.0 / kPi;
}

// The cast cuts the fraction off instead of rounding, so 50.77 degrees becomes 507.
std::uint32_t tenths(double degrees)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(degrees * 10.0));
}

// Azimuth in degrees by the quadrant of the tilt; az is the angle inside the quadrant.
double azimuthByQuadrant(int tiltX, int tiltY, double az)
{
    // Azimuth 0 lies towards negative tiltY and grows through positive tiltX. Tilts of 30 degrees
    // each way give an az of about 45, so (30,-30) comes out near 45, (30,30) near 135, (-30,30)
    // near 225 and (-30,-30) near 315.
    if (tiltX > 0) {
        if (tiltY < 0)
            return 90.0 - az;
        if (tiltY == 0)
            return 90.0;
        return az + 90.0;
    }
    if (tiltX == 0)
        return tiltY < 0 ? 0.0 : 180.0;
    if (tiltY == 0)
        return 270.0;
    if (tiltY > 0)
        return 270.0 - az;
    return az + 270.0;
}

// The angle inside the quadrant and the altitude of the tilts' sizes.
struct QuadrantAngles {
    double az;
    std::uint32_t altitude; // tenths of a degree
};

QuadrantAngles anglesOfTilt(int sizeX, int sizeY)
{
    const double a = toRadians(sizeX);
    const double b = toRadians(sizeY);
    const double tanA = std::tan(a);
    const double tanB = std::tan(b);
    // For tilts of 30 and 30 the squared tangents add up to 2/3, the root of 5/3 is about 1.291,
    // and the arcsine of its inverse is about 50.77 degrees.
    const double altitude = toDegrees(std::asin(1.0 / std::sqrt(tanA * tanA + tanB * tanB + 1.0)));
    // The table also computes the entry for two zero tilts, where the quotient would be 0/0; the
    // fixed 90 avoids that.
    const double az = a == 0.0 ? 90.0 : toDegrees(std::atan(tanB / tanA));
    return {az, tenths(altitude)};
}

// The angles of every tilt the pen reports (0 to 60 degrees each way), worked out once: a
// report then looks them up instead of four trigonometric functions.
constexpr int kTabledTilt = 60;

class TiltTable {
public:
    TiltTable()
    {
        for (int x = 0; x <= kTabledTilt; ++x) {
            for (int y = 0; y <= kTabledTilt; ++y)
                m_Angles[x][y] = anglesOfTilt(x, y);
        }
    }
    QuadrantAngles angles(int sizeX, int sizeY) const
    {
        // An int8 tilt can reach a size of 128, so sizes past the table's edge are computed
        // directly instead of indexing outside it.
        if (sizeX <= kTabledTilt && sizeY <= kTabledTilt)
            return m_Angles[sizeX][sizeY];
        return anglesOfTilt(sizeX, sizeY);
    }

private:
    QuadrantAngles m_Angles[kTabledTilt + 1][kTabledTilt + 1];
};

const TiltTable& tiltTable()
{
    static const TiltTable table;
    return table;
}

} // namespace

WintabPacket::Orientation WintabPacket::OrientationFromTilt(std::int8_t tiltX, std::int8_t tiltY)
{
    // An upright pen leans in no direction, so the azimuth is set to 0 by convention.
    if (tiltX == 0 && tiltY == 0)
        return {0, 900};
    // Widening to int before abs matters for -128, whose size does not fit in int8.
    const QuadrantAngles angles =
        tiltTable().angles(std::abs(static_cast<int>(tiltX)), std::abs(static_cast<int>(tiltY)));
    return {tenths(azimuthByQuadrant(tiltX, tiltY, angles.az)), angles.altitude};
}

WINTABPACKET WintabPacket::Build(const PENOUTDATA& data, std::uint32_t extentY, std::uint32_t time)
{
    const bool eraserCursor = data.bEraserActive != 0 || data.bEraserSwitch != 0;
    WINTABPACKET packet{};
    packet.context = 0;
    packet.status = eraserCursor ? TPS_INVERT : 0;
    packet.time = time;
    packet.cursor = eraserCursor ? 2 : 1;
    // A held secondary or middle function replaces the tip bit, so tip contact does not show in
    // the buttons meanwhile.
    if (data.mouseFunction == kMouseFunctionSecondaryHeld) {
        packet.buttons = 2;
    } else if (data.mouseFunction == kMouseFunctionMiddleHeld) {
        packet.buttons = 4;
    } else {
        // An eraser end that does not work as an eraser presses no button, even when it touches.
        const bool inactiveEraserEnd = data.bEraserEnd != 0 && data.bEraserActive == 0;
        packet.buttons = inactiveEraserEnd ? 0 : (data.status & kPenStatusTip);
    }
    packet.x = data.wintabX;
    // A position below the desktop (pushed there by the cursor offset) is its bottom edge.
    packet.y = data.wintabY < extentY ? extentY - data.wintabY : 0;
    packet.normalPressure = data.pressure;
    const Orientation orientation = OrientationFromTilt(data.tiltX, data.tiltY);
    packet.azimuth = orientation.azimuth;
    packet.altitude = orientation.altitude;
    packet.twist = 0;
    return packet;
}

std::uint32_t WintabPacket::ChangedMask(const WINTABPACKET& previous, const WINTABPACKET& current)
{
    std::uint32_t mask = PK_TIME | PK_SERIAL_NUMBER;
    if (previous.status != current.status)
        mask |= PK_STATUS;
    if (previous.cursor != current.cursor)
        mask |= PK_CURSOR;
    if (previous.buttons != current.buttons)
        mask |= PK_BUTTONS;
    if (previous.x != current.x)
        mask |= PK_X;
    if (previous.y != current.y)
        mask |= PK_Y;
    if (previous.normalPressure != current.normalPressure)
        mask |= PK_NORMAL_PRESSURE;
    // Both angles share one bit. Twist is not compared, since Build sets it to 0.
    if (previous.azimuth != current.azimuth || previous.altitude != current.altitude)
        mask |= PK_ORIENTATION;
    return mask;
}
