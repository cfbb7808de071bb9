#pragma once

// The setup guide's settings records: narrow variants of the main program's, holding only
// what the guide shows, edits and writes back (guide::CXmlConfig reads and writes them). Plain
// data; the guide's device object owns them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace guide {

// Device type codes, as the device reports them.
namespace DeviceType {
inline constexpr int PenDisplay24 = 48;
inline constexpr int PenDisplay16 = 50;
inline constexpr int Receiver = 128;
// Pen tablets whose settings the guide reads and writes.
inline bool IsPenTablet(int type) { return type >= 16 && type <= 21; }
inline bool IsMediumTablet(int type) { return type == 16 || type == 18 || type == 19 || type == 21; }
inline bool IsSmallTablet(int type) { return type == 17 || type == 20; }
// Pen tablets and pen displays: the devices that get a tablet record.
inline bool IsPenDevice(int type) { return IsPenTablet(type) || type == PenDisplay24 || type == PenDisplay16; }
inline bool IsRemote(int type) { return type == 32 || type == 33; }
} // namespace DeviceType

// A device key: "M" and 12 lower-case hex digits, "2" added for a type-50 pen display's
// element; NUL-terminated.
inline constexpr std::size_t kDeviceKeySize = 16;

// Fills mac with "M" and the 12 lower-case hex digits of the 6-byte address.
inline void FormatDeviceKey(const std::uint8_t* address, char (&mac)[kDeviceKeySize])
{
    std::snprintf(mac, sizeof mac, "M%02x%02x%02x%02x%02x%02x", address[0], address[1], address[2],
                  address[3], address[4], address[5]);
}

// One device reached through a guide device object: the wired device itself, or one linked
// to a receiver. Unlike the main program's it carries no product id.
struct SUBDEVICE {
    std::uint8_t bValid = 0;     // 1 in a receiver's pairing-slot record, 0 in a wired device's
    std::uint8_t bLinked = 0;
    std::uint8_t Type = 0;       // device type code
    std::uint16_t Kind = 0;      // 3 pen device, 0x0108 remote behind a receiver, 0x01nn wired remote
    char Mac[kDeviceKeySize] = {};
    std::uint8_t Address[6] = {};
};

// A picture rectangle of a pen tablet's preferences.
struct PICTURERECT {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t W = 0;
    std::int16_t H = 0;
};

inline constexpr int kPictureRectCount = 6;

// A pen tablet's values that the wizard shows and writes back.
struct TABLETXMLDATA {
    char DevKey[kDeviceKeySize] = {};   // the record's first field; the writers find the device by it
    std::int16_t DeviceControl = 0;
    std::int16_t DeviceTrackPad = 0;
    std::int16_t DeviceRingNum = 0;
    std::int16_t DeviceKeyNum = 0;
    std::int16_t ScreenMappingId = 0;
    std::int16_t SX = 0;
    std::int16_t SY = 0;
    std::int16_t SW = 0;
    std::int16_t SH = 0;
    std::int16_t TX = 0;
    std::int16_t TY = 0;
    std::int16_t TW = 0;
    std::int16_t TH = 0;
    std::int16_t Orientation = 0;
    PICTURERECT Pictures[kPictureRectCount] = {};
    std::int16_t DisablePressure = 0;
    std::int16_t DisableInfo = 0;
    std::int16_t DisableQuickKey = 0;
    std::int16_t RotateDisableKey = 0;
};

// The size of a remote's name with its terminator, in UTF-8 bytes.
inline constexpr std::size_t kRemoteNameSize = 56;

// A remote's values that the wizard shows and writes back.
struct REMOTEXMLDATA {
    std::uint8_t bValid = 0;            // 1 once loaded
    char DevKey[kDeviceKeySize] = {};
    std::uint8_t Address[6] = {};
    char Name[kRemoteNameSize] = {};    // UTF-8, cut at a character boundary
    std::int16_t Rotation = 0;          // 0 to 3
    std::int16_t Id = 0;
};

// One guide device object's settings root.
struct DEVICEXMLDATA {
    // The pen tablet's or pen display's record (the device object's), null when it has none.
    TABLETXMLDATA* pTabletData = nullptr;
    // The type the tablet record was loaded for; 0 while it holds no loaded values. Only a
    // pen tablet's record is written back: a pen display's is never loaded.
    int TabletType = 0;
    // The remotes' records, in load order.
    std::vector<std::unique_ptr<REMOTEXMLDATA>> RemoteList;
    // Whether the Radial element of config.xml has been checked.
    bool bRadialChecked = false;
};

} // namespace guide
