#pragma once

#include "driver/framework/FwRegistryStore.h"

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace vhid {

// A registry key held in memory: the hardware key of a device on the host.
class MemoryRegistryStore : public FwRegistryStore {
public:
    void setDword(std::string_view name, uint32_t value);
    void setBinary(std::string_view name, std::vector<uint8_t> value);
    void remove(std::string_view name);

    bool readDword(std::string_view name, uint32_t* value) const override;
    bool readBinary(std::string_view name, std::vector<uint8_t>* value) const override;

private:
    using Value = std::variant<uint32_t, std::vector<uint8_t>>;

    mutable std::mutex m_mutex;
    std::map<std::string, Value, std::less<>> m_values;
};

} // namespace vhid
