#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace vhid {

// Describes the context record the framework attaches to a device or queue.
// The framework allocates it with the object and value-initialises it; it lives
// as long as the object.
struct FwObjectAttributes {
    size_t contextSize = 0;
    void (*construct)(void* storage) = nullptr;
};

template <class Context>
FwObjectAttributes fwContextAttributes()
{
    static_assert(std::is_trivially_destructible_v<Context>,
                  "framework contexts are released without running destructors");
    static_assert(alignof(Context) <= alignof(std::max_align_t));
    return {sizeof(Context), [](void* storage) { ::new (storage) Context(); }};
}

} // namespace vhid
