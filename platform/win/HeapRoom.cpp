#include "platform/HeapRoom.h"

namespace platform {

// The Windows heap commits its pages itself; nothing to prepare.
HeapRoom::HeapRoom(std::size_t) {}

HeapRoom::~HeapRoom() = default;

std::vector<void*> HeapRoom::Grow(std::size_t)
{
    return {};
}

} // namespace platform
