/*
 * Builds the list of HID interfaces from the simulated bus followed by the system's, then blanks
 * the paths for which a detail failure was injected. The injected settings live in one
 * mutex-guarded state that list() copies before it enumerates, so a setting changed meanwhile
 * counts from the next call. The string helpers convert between vendor, product and interface
 * numbers and the Windows spellings of paths and hardware ids.
 */
#include "platform/HidEnumerator.h"

#include "platform/HidSystemEnumeration.h"
#include "platform/SimulatedHidBus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>

namespace platform {

namespace {

struct InjectedFailures {
    std::mutex mutex;
    bool failNextList = false;
    std::map<std::string, std::uint32_t> detailErrors; // by lower-case path
    // Not an injected failure: clearInjectedFailures() leaves it as it is.
    bool systemDevicesIncluded = true;
};

InjectedFailures& state()
{
    static InjectedFailures s;
    return s;
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The hex number of `digits` digits after the first occurrence of tag, or -1.
int hexAfter(const std::string& lowerPath, std::string_view tag, int digits)
{
    const auto at = lowerPath.find(tag);
    // The whole number must fit in the text: with tag "vid_" and 4 digits, at + 8 may not exceed
    // the length. A path cut off inside the number gives -1 instead of a read past its end.
    if (at == std::string::npos || at + tag.size() + digits > lowerPath.size())
        return -1;
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = lowerPath[at + tag.size() + i];
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return -1;
        // The text is already lower case, so a digit that is not decimal is a to f: "3b" gives 3,
        // then 3 * 16 + 11 = 59.
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
    }
    return value;
}

void appendSimulatedInterfaces(std::vector<HidInterface>& interfaces)
{
    for (const SimulatedHidBus::Entry& bus : SimulatedHidBus::instance().entries()) {
        // An entry without a device is still listed; only one whose device reports its removal is
        // skipped.
        if (bus.device && bus.device->isRemoved())
            continue;
        HidInterface entry;
        entry.path = bus.path;
        entry.hardwareId = bus.hardwareId.empty() ? HidEnumerator::hardwareIdOfPath(bus.path)
                                                  : bus.hardwareId;
        interfaces.push_back(std::move(entry));
    }
}

// A failed detail read loses the path; the device's hardware ids are read apart from it.

void applyDetailFailures(std::vector<HidInterface>& interfaces,
                         const std::map<std::string, std::uint32_t>& detailErrors)
{
    for (HidInterface& entry : interfaces) {
        // The keys were lowered by failDetailOf(), so the path is lowered too and case does not
        // matter. The lookup has to come before the path is cleared.
        const auto hit = detailErrors.find(lowerCase(entry.path));
        if (hit == detailErrors.end())
            continue;
        entry.path.clear();
        entry.detailError = hit->second;
    }
}

} // namespace

HidEnumStatus HidEnumerator::list(std::vector<HidInterface>& interfaces)
{
    interfaces.clear();
    std::map<std::string, std::uint32_t> detailErrors;
    bool includeSystem = true;
    {
        // The lock covers only this copy, so a slow system enumeration does not hold up the
        // setters.
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().failNextList) {
            // Used up here, so only one call fails.
            state().failNextList = false;
            return HidEnumStatus::ListFailed;
        }
        detailErrors = state().detailErrors;
        includeSystem = state().systemDevicesIncluded;
    }

    appendSimulatedInterfaces(interfaces);
    if (includeSystem && !HidSystemEnumeration::list(interfaces)) {
        // The simulated interfaces are already in the list; dropping them keeps a failure from
        // returning half a list.
        interfaces.clear();
        return HidEnumStatus::ListFailed;
    }
    // Runs after both sources have been added, so injected failures reach system interfaces as
    // well.
    applyDetailFailures(interfaces, detailErrors);
    return HidEnumStatus::Ok;
}

void HidEnumerator::failNextList()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().failNextList = true;
}

void HidEnumerator::failDetailOf(std::string_view path, std::uint32_t errorCode)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().detailErrors[lowerCase(path)] = errorCode;
}

void HidEnumerator::clearInjectedFailures()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().failNextList = false;
    state().detailErrors.clear();
}

void HidEnumerator::setSystemDevicesIncluded(bool included)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().systemDevicesIncluded = included;
}

std::string HidEnumerator::interfacePath(std::uint16_t vendorId, std::uint16_t productId,
                                         int interfaceNumber, std::string_view instance)
{
    char head[48];
    if (interfaceNumber >= 0) {
        // The mask keeps the interface number to two digits, so 0x102 is written as "02". The
        // longest result is 32 characters, which fits the buffer with its terminator.
        std::snprintf(head, sizeof head, "\\\\?\\hid#vid_%04x&pid_%04x&mi_%02x#", vendorId,
                      productId, interfaceNumber & 0xFF);
    } else {
        std::snprintf(head, sizeof head, "\\\\?\\hid#vid_%04x&pid_%04x#", vendorId, productId);
    }
    return std::string(head) + std::string(instance) + "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

std::string HidEnumerator::hardwareId(std::uint16_t vendorId, std::uint16_t productId,
                                      int interfaceNumber)
{
    char id[40];
    if (interfaceNumber >= 0) {
        std::snprintf(id, sizeof id, "HID\\VID_%04X&PID_%04X&MI_%02X", vendorId, productId,
                      interfaceNumber & 0xFF);
    } else {
        std::snprintf(id, sizeof id, "HID\\VID_%04X&PID_%04X", vendorId, productId);
    }
    return id;
}

std::string HidEnumerator::hardwareIdOfPath(std::string_view path)
{
    const std::string lower = lowerCase(path);
    const int vendorId = hexAfter(lower, "vid_", 4);
    const int productId = hexAfter(lower, "pid_", 4);
    if (vendorId < 0 || productId < 0)
        return {};
    // A missing or malformed "mi_" part gives -1, which hardwareId() takes as no interface part.
    // Thus "vid_3b9e&pid_5201&mi_02" becomes "HID\VID_3B9E&PID_5201&MI_02", and without "mi_02"
    // the id ends after 5201.
    return hardwareId(static_cast<std::uint16_t>(vendorId), static_cast<std::uint16_t>(productId),
                      hexAfter(lower, "mi_", 2));
}

std::string HidEnumerator::systemPathOf(std::string_view interfacePath)
{
    return HidSystemEnumeration::systemPathOf(interfacePath);
}

} // namespace platform
