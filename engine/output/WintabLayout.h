#pragma once

// Layout of the Wintab shared memory "Local\WINTAB_MAP_FILENAME".
//
// The Wintab library loaded into drawing applications fills the context slots and reads
// the packet ring; this process writes the packets. Everything here crosses a process
// boundary, so sizes and offsets are fixed and checked below. All integers are
// little-endian; the map view is page aligned, so every field is naturally aligned.

#include <cstddef>
#include <cstdint>

// Option bits of a context (lcOptions).
inline constexpr std::uint32_t CXO_SYSTEM = 0x0001;      // the context moves the system cursor
inline constexpr std::uint32_t CXO_MESSAGES = 0x0004;    // send WT_PACKET
inline constexpr std::uint32_t CXO_CSRMESSAGES = 0x0008; // send WT_CSRCHANGE

// Packet fields, as bits of the changed mask.
inline constexpr std::uint32_t PK_CONTEXT = 0x0001;
inline constexpr std::uint32_t PK_STATUS = 0x0002;
inline constexpr std::uint32_t PK_TIME = 0x0004;
inline constexpr std::uint32_t PK_CHANGED = 0x0008;
inline constexpr std::uint32_t PK_SERIAL_NUMBER = 0x0010;
inline constexpr std::uint32_t PK_CURSOR = 0x0020;
inline constexpr std::uint32_t PK_BUTTONS = 0x0040;
inline constexpr std::uint32_t PK_X = 0x0080;
inline constexpr std::uint32_t PK_Y = 0x0100;
inline constexpr std::uint32_t PK_NORMAL_PRESSURE = 0x0400;
inline constexpr std::uint32_t PK_ORIENTATION = 0x1000;

// Packet status bit: the cursor is the eraser end.
inline constexpr std::uint32_t TPS_INVERT = 0x0010;

// Window messages posted to a context's window.
inline constexpr std::uint32_t WT_PACKET = 0x7FF0;
inline constexpr std::uint32_t WT_PROXIMITY = 0x7FF5;
inline constexpr std::uint32_t WT_CSRCHANGE = 0x7FF7;

// lParam of WT_PROXIMITY: low word "entering the context", high word "in proximity".
inline constexpr std::int64_t kWintabProximityEnter = 0x00010001;
inline constexpr std::int64_t kWintabProximityLeave = 0x00010000;

// One packet as the Wintab library hands it to the application.
struct WINTABPACKET {
    std::uint32_t context;
    std::uint32_t status;
    std::uint32_t time;
    std::uint32_t changed;
    std::uint32_t serial;
    std::uint32_t cursor;
    std::uint32_t buttons;
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t normalPressure;
    std::uint32_t azimuth;
    std::uint32_t altitude;
    std::uint32_t twist;
    std::uint8_t reserved[12];
};
static_assert(sizeof(WINTABPACKET) == 64);
static_assert(offsetof(WINTABPACKET, changed) == 12);
static_assert(offsetof(WINTABPACKET, serial) == 16);
static_assert(offsetof(WINTABPACKET, x) == 28);
static_assert(offsetof(WINTABPACKET, y) == 32);
static_assert(offsetof(WINTABPACKET, normalPressure) == 36);
static_assert(offsetof(WINTABPACKET, azimuth) == 40);
static_assert(offsetof(WINTABPACKET, altitude) == 44);
static_assert(offsetof(WINTABPACKET, twist) == 48);

// One slot of the packet ring.
struct WintabRingSlot {
    std::uint16_t written; // 1 once the slot has been written
    std::uint8_t unused[2];
    WINTABPACKET packet;
};
static_assert(sizeof(WintabRingSlot) == 68);
static_assert(offsetof(WintabRingSlot, packet) == 4);

// One context slot, written by the Wintab library when an application opens, enables or
// closes a context. This process reads the marked fields and updates the serial counter.
struct WINTABCONTEXT {
    std::uint8_t unused0[4];
    std::uint8_t inUse;   // R
    std::uint8_t enabled; // R
    std::uint8_t wide;    // R: opened in the UTF-16 form
    std::uint8_t unused7;
    std::uint8_t contextA[172]; // LOGCONTEXTA
    std::uint8_t contextW[212]; // LOGCONTEXTW
    std::uint64_t window;       // R: receives the context's messages
    std::uint32_t processId;    // R: owner of the context
    std::uint32_t serial;       // RW: packet serial counter
    std::uint8_t unused408[8];
};
static_assert(sizeof(WINTABCONTEXT) == 416);
static_assert(offsetof(WINTABCONTEXT, inUse) == 4);
static_assert(offsetof(WINTABCONTEXT, enabled) == 5);
static_assert(offsetof(WINTABCONTEXT, wide) == 6);
static_assert(offsetof(WINTABCONTEXT, contextA) == 8);
static_assert(offsetof(WINTABCONTEXT, contextW) == 180);
static_assert(offsetof(WINTABCONTEXT, window) == 392);
static_assert(offsetof(WINTABCONTEXT, processId) == 400);
static_assert(offsetof(WINTABCONTEXT, serial) == 404);

// Offsets of the lcOptions word inside the two context forms, from the slot's start.
inline constexpr std::size_t kWintabOptionsOffsetA = 48;
inline constexpr std::size_t kWintabOptionsOffsetW = 260;
static_assert(kWintabOptionsOffsetA >= offsetof(WINTABCONTEXT, contextA)
              && kWintabOptionsOffsetA + 4 <= offsetof(WINTABCONTEXT, contextW));
static_assert(kWintabOptionsOffsetW >= offsetof(WINTABCONTEXT, contextW)
              && kWintabOptionsOffsetW + 4 <= offsetof(WINTABCONTEXT, window));

inline constexpr std::size_t kWintabContextCount = 50;
inline constexpr std::size_t kWintabRingSize = 1000;
inline constexpr std::uint32_t kWintabExtentX = 44800;
inline constexpr std::uint32_t kWintabExtentY = 29600;
inline constexpr std::uint32_t kWintabMaxPressure = 8191;

// The whole mapping.
struct WINTABMAP {
    WINTABCONTEXT contexts[kWintabContextCount];
    WintabRingSlot ring[kWintabRingSize];
    std::uint32_t packetCounter; // every packet ever written; packet n lies in slot n mod 1000
    std::int32_t screenLeft;     // desktop rectangle in native pixels, right and bottom inclusive
    std::int32_t screenTop;
    std::int32_t screenRight;
    std::int32_t screenBottom;
    std::uint32_t extentX;
    std::uint32_t extentY;
    std::uint32_t maxPressure;
};
static_assert(sizeof(WINTABMAP) == 88832);
static_assert(offsetof(WINTABMAP, ring) == 20800);
static_assert(offsetof(WINTABMAP, packetCounter) == 88800);
static_assert(offsetof(WINTABMAP, screenLeft) == 88804);
static_assert(offsetof(WINTABMAP, screenBottom) == 88816);
static_assert(offsetof(WINTABMAP, extentX) == 88820);
static_assert(offsetof(WINTABMAP, extentY) == 88824);
static_assert(offsetof(WINTABMAP, maxPressure) == 88828);

inline constexpr char kWintabMapName[] = "Local\\WINTAB_MAP_FILENAME";
inline constexpr char kWintabMutexName[] = "Local\\KXTABMUTEX";
