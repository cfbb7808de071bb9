/*
 * Keeps named values in a map, each held as either a 32-bit number or a byte block. A setter
 * replaces whatever stood under the name, even a value of the other type, and a read copies the
 * value out under the same mutex.
 */
#include "driver/framework/MemoryRegistryStore.h"

#include <utility>

namespace vhid {

void MemoryRegistryStore::setDword(std::string_view name, uint32_t value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(name), Value(value));
}

void MemoryRegistryStore::setBinary(std::string_view name, std::vector<uint8_t> value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(std::string(name), Value(std::move(value)));
}

void MemoryRegistryStore::remove(std::string_view name)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_values.find(name); it != m_values.end())
        m_values.erase(it);
}

bool MemoryRegistryStore::readDword(std::string_view name, uint32_t* value) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(name);
    // A value of the other type counts as absent: the read returns false and leaves *value as the
    // caller had it.
    if (it == m_values.end() || !std::holds_alternative<uint32_t>(it->second))
        return false;
    *value = std::get<uint32_t>(it->second);
    return true;
}

bool MemoryRegistryStore::readBinary(std::string_view name, std::vector<uint8_t>* value) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(name);
    if (it == m_values.end() || !std::holds_alternative<std::vector<uint8_t>>(it->second))
        return false;
    *value = std::get<std::vector<uint8_t>>(it->second);
    return true;
}

} // namespace vhid
