/*
 * Turns an add or remove event into a device arrival or removal, with m_Paths as its memory from
 * one event to the next. An arrival builds the interface path from the HID id and stores it under
 * the node; a removal takes the path from there and erases it. An arrival therefore has to be
 * translated before its removal, and a refused event leaves the map as it was.
 */
#include "platform/host/HidrawUevent.h"

#include "platform/HidEnumerator.h"
#include "platform/PlatformLog.h"

#include <charconv>
#include <string_view>

namespace platform {
namespace {

constexpr std::string_view kHidrawNodePrefix = "/dev/hidraw";
constexpr std::string_view kHidrawDevFolder = "/dev/";

// from_chars stops at the first character that is no hex digit, so the end is checked: "3b9e"
// passes, "3b9g" does not, nor does a value beyond 32 bits.
bool parseHidIdPart(std::string_view text, std::uint32_t& value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

// "bus:vendor:product" in hex, each part up to 8 digits; vendor and product must fit 16 bits.
bool parseHidId(std::string_view hidId, std::uint16_t& vendorId, std::uint16_t& productId)
{
    const auto first = hidId.find(':');
    const auto second = first == std::string_view::npos ? first : hidId.find(':', first + 1);
    if (second == std::string_view::npos)
        return false;
    // In "0003:00003B9E:00005201" first is 4 and second 13, so the vendor is the 8 characters
    // between. A third ':' would fall into the product part and be refused there.
    std::uint32_t bus = 0, vendor = 0, product = 0;
    if (!parseHidIdPart(hidId.substr(0, first), bus) || !parseHidIdPart(hidId.substr(first + 1, second - first - 1), vendor)
        || !parseHidIdPart(hidId.substr(second + 1), product) || vendor > 0xFFFF || product > 0xFFFF)
        return false;
    vendorId = static_cast<std::uint16_t>(vendor);
    productId = static_cast<std::uint16_t>(product);
    return true;
}

// At least one digit must follow, and nothing else: "/dev/hidraw3" passes, "/dev/hidraw" and
// "/dev/hidraw3a" do not.
bool isHidrawNode(std::string_view node)
{
    if (node.substr(0, kHidrawNodePrefix.size()) != kHidrawNodePrefix || node.size() == kHidrawNodePrefix.size())
        return false;
    for (const char c : node.substr(kHidrawNodePrefix.size())) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

std::optional<NativeEvent> HidrawUevent::translate(const HidrawProperties& properties)
{
    const bool arrival = properties.action == "add";
    if (!arrival && properties.action != "remove")
        return std::nullopt;
    if (!isHidrawNode(properties.devNode)) {
        PlatformLog::write("hidraw " + properties.action + " event without a hidraw device node (\""
                           + properties.devNode + "\"): ignored");
        return std::nullopt;
    }
    if (!arrival) {
        const auto it = m_Paths.find(properties.devNode);
        if (it == m_Paths.end()) {
            PlatformLog::write("hidraw removal of " + properties.devNode + ", which was never seen: ignored");
            return std::nullopt;
        }
        // Made before the erase, which destroys the string it->second refers to.
        NativeEvent event = NativeEvent::deviceRemoval(kHidInterfaceClass, it->second);
        m_Paths.erase(it);
        return event;
    }
    std::uint16_t vendorId = 0, productId = 0;
    if (!parseHidId(properties.hidId, vendorId, productId)) {
        PlatformLog::write("hidraw arrival of " + properties.devNode + " with an unreadable HID_ID (\""
                           + properties.hidId + "\"): ignored");
        return std::nullopt;
    }
    const std::string path =
        HidEnumerator::interfacePath(vendorId, productId, properties.interfaceNumber,
                                     std::string_view(properties.devNode).substr(kHidrawDevFolder.size()));
    // Assigned rather than inserted, so a node name used again by another device gets that
    // device's path.
    m_Paths[properties.devNode] = path;
    return NativeEvent::deviceArrival(kHidInterfaceClass, path);
}

} // namespace platform
