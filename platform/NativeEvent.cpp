/*
 * Builds events whose factories fill only the fields of their own kind and leave the others at
 * their defaults, and reads the data of a CopyData event back as text.
 */
#include "platform/NativeEvent.h"

#include <algorithm>

namespace platform {

namespace {

NativeEvent deviceEvent(NativeEvent::Kind kind, std::string_view interfaceClass, std::string_view path)
{
    NativeEvent event;
    event.kind = kind;
    event.interfaceClass = std::string(interfaceClass);
    event.path = std::string(path);
    return event;
}

} // namespace

NativeEvent NativeEvent::deviceArrival(std::string_view interfaceClass, std::string_view path)
{
    return deviceEvent(Kind::DeviceArrival, interfaceClass, path);
}

NativeEvent NativeEvent::deviceRemoval(std::string_view interfaceClass, std::string_view path)
{
    return deviceEvent(Kind::DeviceRemoval, interfaceClass, path);
}

NativeEvent NativeEvent::displayChange()
{
    NativeEvent event;
    event.kind = Kind::DisplayChange;
    return event;
}

NativeEvent NativeEvent::powerBroadcast(std::uint32_t code)
{
    NativeEvent event;
    event.kind = Kind::PowerBroadcast;
    event.powerCode = code;
    return event;
}

NativeEvent NativeEvent::copyData(std::uint64_t id, const void* data, std::size_t size)
{
    NativeEvent event;
    event.kind = Kind::CopyData;
    event.copyDataId = id;
    // Null data with a non-zero size, or a size of 0, still gives a CopyData event with its id,
    // but with empty bytes.
    if (data && size > 0) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        event.bytes.assign(first, first + size);
    }
    return event;
}

std::string NativeEvent::copyDataText() const
{
    // The bytes 'A', 'B', 0, 'C' give "AB". Without a zero, find() returns end() and the whole
    // data becomes the text.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    return std::string(bytes.begin(), end);
}

} // namespace platform
