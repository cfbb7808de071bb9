#pragma once

#include "driver/framework/DriverStatus.h"

#include <cstddef>
#include <cstdint>

namespace vhid {

// A view of a block of framework memory: a request's output buffer or a block
// owned by a device. It does not own the bytes.
class FwMemory {
public:
    FwMemory() = default;
    FwMemory(uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t* buffer() const { return m_data; }
    size_t size() const { return m_size; }

    // Copies length bytes to the block at offset; BufferTooSmall when they do not fit.
    DriverStatus copyFromBuffer(size_t offset, const void* source, size_t length);

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace vhid
