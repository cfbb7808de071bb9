#pragma once

#include "driver/framework/FwObjectAttributes.h"

#include <cstddef>
#include <memory>

namespace vhid {

// The context storage of one framework object.
class FwObjectContext {
public:
    // Allocates and constructs the context; false when out of memory.
    bool create(const FwObjectAttributes& attributes);

    void* get() const { return m_storage.get(); }

private:
    std::unique_ptr<std::max_align_t[]> m_storage;
};

} // namespace vhid
