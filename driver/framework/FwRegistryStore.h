#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vhid {

// The values under one registry key, as the framework reads them for a device
// (its hardware key). Implementations must allow concurrent reads.
class FwRegistryStore {
public:
    virtual ~FwRegistryStore() = default;

    // False when the value is missing or is not a 32-bit number.
    virtual bool readDword(std::string_view name, uint32_t* value) const = 0;
    // False when the value is missing or is not binary data.
    virtual bool readBinary(std::string_view name, std::vector<uint8_t>* value) const = 0;
};

} // namespace vhid
