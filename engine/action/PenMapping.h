#pragma once

// The tablet-to-screen transform of one device, as the pen pipeline (CAction) uses it.
//
// update() copies the mapping fields of the tablet settings and the screen tables under
// g_MappingMutex, and recomputes the derived rectangles and factors only when the copy
// differs from the previous one; the per-report steps then work on arithmetic alone. While
// the lock has not been taken since the last copy (its generation) and the record and the
// device are the same, update() neither takes the lock nor copies.
//
// Rectangles are Qt's (right and bottom inclusive); the device-unit ones are 64-bit, as a
// pen display's whole area (extent times extent over size) does not fit 32 bits.

#include <QRect>
#include <QtGlobal>

#include <cstdint>
#include <type_traits>

struct DEVICEATTRIBUTES;
struct TABLETXMLDATA;

struct DeviceRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = -1;
    std::int64_t bottom = -1;

    bool contains(std::int64_t x, std::int64_t y) const
    {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// Everything the transform is computed from: one consistent copy.
struct PenMappingInput {
    // device
    qint16 tabletType = 0;
    quint32 maxX = 0, maxY = 0;
    quint16 lpi = 0, width = 0, height = 0;
    float marginX = 0, marginY = 0;
    // tablet settings
    qint16 TX = 0, TY = 0, TW = 0, TH = 0;
    qint16 orientation = 0;
    qint16 screenMappingId = 0;
    qint16 SX = 0, SY = 0, SW = 0, SH = 0;
    float fKX = 1, fKY = 1, fXLC = 1, fYLC = 1;
    quint8 displaySwitched = 0;
    qint16 jingXiMode = 0;
    qint16 jingXiRect[4] = {};
    qint16 penOffSet = 0, penOffSetX = 0, penOffSetY = 0;
    // screen tables
    int screenCount = 0;
    int primaryIndex = 0;
    int penDisplayMonitor = 0;
    QRect desktop;
    QRect mapped;        // g_NativeScreenRects[ScreenMappingId]
    QRect penMonitor;    // g_NativeScreenRects[pen display's monitor]
    QRect primary;       // g_NativeScreenRects[g_PrimaryScreenIndex]
};
// Compared byte for byte (padding zeroed) to see whether the transform must be recomputed.
static_assert(std::is_trivially_copyable_v<PenMappingInput>);

// Calibration of one axis of a pen display.
struct AxisCalibration {
    quint32 half = 0;      // work-area extent / 2
    float threshold = 0;   // positions at or below it calibrate to 0
    float scale = 1;       // fKX or fKY (1 when 0)
    float centre = 0;      // (fXLC * extent) / 2
};

// The derived values of one input.
struct PenTransform {
    bool mappable = false;      // extents and sizes usable; false: no position can be mapped
    bool screenMappable = false; // the mapped monitor and the desktop have a size
    bool penDisplay = false;
    bool wholeSurface = false;  // pen display on its own monitor (the monitor condition)
    int orientation = 0;        // 0..3
    quint32 maxX = 0, maxY = 0; // unrotated extents
    quint32 EX = 0, EY = 0;     // rotated extents
    quint32 AW = 0, AH = 0;     // work area in device units (rotated)
    DeviceRect area;            // R: work area in device units
    DeviceRect whole;           // the pen display's whole surface
    AxisCalibration calX, calY;
    QRect target;               // T while the pen is inside its area
    QRect targetOutside;        // T while a pen display's pen is outside its area
    QRect desktop;              // D
    int screenWidth = 0, screenHeight = 0; // primary monitor
};

class PenMapping {
public:
    // Copies the input under g_MappingMutex; recomputes the transform when it changed.
    // Returns the transform to use for this report.
    const PenTransform& update(const TABLETXMLDATA& tablet, const DEVICEATTRIBUTES& device,
                               float marginX, float marginY);
    // Drops the kept copy: the next update() copies afresh. For settings records replaced,
    // since a new record may take the address of the old one.
    void forget();

    const PenMappingInput& input() const { return m_Input; }
    const PenTransform& transform() const { return m_Transform; }

    // The native-to-logical width ratio of the monitor under a desktop point (1 when the
    // logical width is unknown); the cursor offset is scaled by it.
    double offsetFactorAt(int x, int y) const;

    static PenTransform compute(const PenMappingInput& input);

    // Entries of the screen tables the cursor offset looks up (0 the desktop, monitors 1..9).
    static constexpr int kScreenEntries = 10;

private:
    void copyInput(const TABLETXMLDATA& tablet, const DEVICEATTRIBUTES& device, float marginX,
                   float marginY, PenMappingInput& input) const;
    static void copyDeviceInput(const DEVICEATTRIBUTES& device, float marginX, float marginY,
                                PenMappingInput& input);
    // Whether the kept copy was taken from this device and these margins.
    bool keptFor(const DEVICEATTRIBUTES& device, float marginX, float marginY) const;

    PenMappingInput m_Input;
    PenTransform m_Transform;
    bool m_bComputed = false;
    // What the kept copy was taken from: the record and g_MappingMutex's generation of the hold.
    const TABLETXMLDATA* m_pTablet = nullptr;
    std::uint64_t m_Generation = 0;
    // The screen tables (entry 0 the desktop, monitors 1..9), native and logical: copied
    // (outside the compared input) only while the cursor offset is on, the one step that
    // looks them up.
    int m_MonitorCount = 0;
    QRect m_Native[kScreenEntries];
    QRect m_Logical[kScreenEntries];
};
