#pragma once

#include <QtGlobal>

// One device reached through a CTablet: the wired device itself, or a device paired to the
// wireless receiver.
struct SUBDEVICE {
    quint8 bValid;     // receiver pairing slot filled by a link-status report
    quint8 bLinked;    // connected (wired, or linked through the receiver)
    quint8 Type;       // device type code
    quint16 Kind;      // 3 pen tablet / type-48 display, 0 type-50 display and receiver,
                       // 0x0108 remote behind the receiver, 0x01nn wired remote
    char Mac[14];      // device key "M" + 12 lower-case hex digits
    quint8 Address[6]; // raw 6-byte address
    quint32 ProductId; // USB product id of the connection
};

// Device type codes.
namespace DeviceType {
inline constexpr int Receiver = 128;
inline constexpr int Display24 = 48;
inline constexpr int Display16 = 50;

inline bool isPenTablet(int type) { return type >= 16 && type <= 31; }
inline bool isMediumTablet(int type) { return type == 16 || type == 18 || type == 19 || type == 21; }
inline bool isSmallTablet(int type) { return type == 17 || type == 20; }
inline bool isRemote(int type) { return type == 32 || type == 33; }
inline bool isRemoteLike(int type) { return type >= 32 && type <= 47; }
inline bool isPenDisplay(int type) { return type == Display24 || type == Display16; }
} // namespace DeviceType

// Fills mac with "M" and the 12 lower-case hex digits of the 6-byte address.
void FormatDeviceKey(const quint8* address, char (&mac)[14]);
