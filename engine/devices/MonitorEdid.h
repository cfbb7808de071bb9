#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DISPLAYDATA;

// A monitor's EDID block as the system keeps it in the registry, and the product name in it.
//
// A monitor's device id has three parts separated by backslashes: a prefix, the model code and
// the driver key ("MONITOR\ZYL0930\{4d36e96e-e325-11ce-bfc1-08002be10318}\0001"). The block
// sits in the value "EDID" of the key "Device Parameters" below HKEY_LOCAL_MACHINE
// "SYSTEM\CurrentControlSet\Enum\DISPLAY\<model>\<instance>", in the instance whose "Driver"
// value is the driver key.
class MonitorEdid {
public:
    static constexpr std::size_t kBlockSize = 256;
    static constexpr std::size_t kModelLength = 7;
    static constexpr std::size_t kNameLength = 13;
    static constexpr const char* kDisplayEnumKey = "SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\";

    // Splits a device id; false without two backslashes. The model is cut to kModelLength.
    static bool SplitDeviceId(std::string_view deviceId, std::string& model, std::string& driverKey);
    // Whether the bytes begin with the EDID header 00 FF FF FF FF FF FF 00.
    static bool HasHeader(const std::vector<std::uint8_t>& block);
    // The display product name: the text after the last byte pair FC 00 found from byte 8 on,
    // up to the first line feed, at most kNameLength bytes, within the bytes given. Empty when
    // there is no such pair.
    static std::string ProductName(const std::vector<std::uint8_t>& block);
    // The block of the monitor's instance (the first whose "Driver" matches driverKey without
    // regard to case and that has a readable "EDID"), at most kBlockSize bytes; false when
    // none is found.
    static bool ReadBlock(const std::string& model, const std::string& driverKey, std::vector<std::uint8_t>& block);

    // Fills the record's MonitorName (the model code, replaced by the product name when the
    // block has one) and Edid from the monitor's device id. 0 when the id has no two
    // backslashes (the record is untouched) or no valid block was found; 1 otherwise.
    static int Read(std::string_view deviceId, DISPLAYDATA* record);
};
