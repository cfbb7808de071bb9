#pragma once

#include <QtGlobal>

#include <cstddef>

// Flags of an EVENTDATA record.
namespace EventFlag {
inline constexpr quint16 PenData = 0x01;
inline constexpr quint16 KeyStates = 0x02;
inline constexpr quint16 DialStep = 0x04;
inline constexpr quint16 PenButtons = 0x08; // pen buttons evaluated
inline constexpr quint16 StatusReply = 0x10;
inline constexpr quint16 ActionThread = 0x20; // set by the action thread
inline constexpr quint16 Undecodable = 0x80;
} // namespace EventFlag

// Kinds of a status reply (StatusKind).
namespace StatusKind {
inline constexpr quint16 SleepTime = 1;
inline constexpr quint16 Battery = 8;
inline constexpr quint16 DisplayBrightness = 16;
} // namespace StatusKind

inline constexpr int EventKeyCount = 20;

// One decoded input report: the element of the event ring. Plain data, copied whole.
struct EVENTDATA {
    char Mac[16];          // device key "M" + 12 hex digits of report bytes 12-17, or empty
    qint32 TabletIndex;    // tablet slot of the connection that read the report
    quint32 ProductId;     // product id of that connection
    quint16 Flags;         // EventFlag bits
    quint32 X;             // pen position, 16 or 24 bits
    quint32 Y;
    quint32 Pressure;      // 16 bits
    qint8 TiltX;
    qint8 TiltY;
    quint8 Status;         // byte 1 of a pen report
    quint8 BtnChange;      // pen buttons (bits 0-3) whose state changed
    quint8 BtnState;       // new state of the last changed button in bit order
    quint8 Keys[EventKeyCount];     // key states after the report (1 pressed)
    quint8 PrevKeys[EventKeyCount]; // key states before the report
    qint16 Dial;           // dial 0 or 1 of a dial step
    qint16 DialDir;        // +1 or -1
    quint16 StatusKind;    // StatusKind of a status reply
    qint16 StatusValue2;   // battery: charging state; sleep time, brightness: byte 3
    qint32 StatusValue;    // battery level, sleep minutes or brightness level
};

static_assert(sizeof(EVENTDATA) == 100, "EVENTDATA is a 100-byte record");
static_assert(offsetof(EVENTDATA, TabletIndex) == 16);
static_assert(offsetof(EVENTDATA, ProductId) == 20);
static_assert(offsetof(EVENTDATA, Flags) == 24);
static_assert(offsetof(EVENTDATA, X) == 28);
static_assert(offsetof(EVENTDATA, Pressure) == 36);
static_assert(offsetof(EVENTDATA, TiltX) == 40);
static_assert(offsetof(EVENTDATA, Status) == 42);
static_assert(offsetof(EVENTDATA, BtnState) == 44);
static_assert(offsetof(EVENTDATA, Keys) == 45);
static_assert(offsetof(EVENTDATA, PrevKeys) == 65);
static_assert(offsetof(EVENTDATA, Dial) == 86);
static_assert(offsetof(EVENTDATA, StatusKind) == 90);
static_assert(offsetof(EVENTDATA, StatusValue2) == 92);
static_assert(offsetof(EVENTDATA, StatusValue) == 96);
