/*
 * Lists the HID interfaces hidapi finds under Windows-style interface paths, and turns such a path
 * back into the device node. The node's name travels in the instance part of the path, so list()
 * and systemPathOf() share no table. Entries are added to the caller's vector, which is not
 * cleared first.
 */
#include "platform/HidSystemEnumeration.h"

#include <hidapi/hidapi.h>

#include <set>
#include <string>

namespace platform {

namespace {

constexpr std::string_view kDevPrefix = "/dev/";

// The instance part of an interface path stands for the hidraw node: "/dev/hidraw3" is
// listed with the instance "hidraw3".
std::string instanceOf(const char* systemPath)
{
    std::string_view path(systemPath ? systemPath : "");
    if (path.substr(0, kDevPrefix.size()) == kDevPrefix)
        path.remove_prefix(kDevPrefix.size());
    std::string instance(path);
    // '#' separates the parts of an interface path: one inside the instance would shift the parts
    // systemPathOf() counts.
    for (char& c : instance) {
        if (c == '#' || c == '/')
            c = '&';
    }
    return instance;
}

} // namespace

bool HidSystemEnumeration::list(std::vector<HidInterface>& interfaces)
{
    if (hid_init() != 0)
        return false;
    hid_device_info* devices = hid_enumerate(0, 0);
    std::set<std::string> seen; // hidapi lists a node once per top-level usage
    for (const hid_device_info* d = devices; d; d = d->next) {
        if (!d->path || !seen.insert(d->path).second)
            continue;
        HidInterface entry;
        entry.path = HidEnumerator::interfacePath(d->vendor_id, d->product_id, d->interface_number,
                                                  instanceOf(d->path));
        entry.hardwareId = HidEnumerator::hardwareId(d->vendor_id, d->product_id, d->interface_number);
        interfaces.push_back(std::move(entry));
    }
    hid_free_enumeration(devices);
    return true;
}

std::string HidSystemEnumeration::systemPathOf(std::string_view interfacePath)
{
    // "\\?\hid#vid_..&pid_..&mi_..#hidraw3#{...}" -> "/dev/hidraw3"
    const auto first = interfacePath.find('#');
    // A failed search hands npos on to the next one, so a path with fewer than three '#' ends with
    // third at npos and is returned unchanged.
    const auto second = first == std::string_view::npos ? first : interfacePath.find('#', first + 1);
    const auto third = second == std::string_view::npos ? second : interfacePath.find('#', second + 1);
    if (third == std::string_view::npos)
        return std::string(interfacePath);
    const std::string_view instance = interfacePath.substr(second + 1, third - second - 1);
    // Other instances have lost their '/' and '#' in instanceOf() and cannot be turned back, so
    // the path stays as given.
    if (instance.substr(0, 6) != "hidraw")
        return std::string(interfacePath);
    return std::string(kDevPrefix) + std::string(instance);
}

} // namespace platform
