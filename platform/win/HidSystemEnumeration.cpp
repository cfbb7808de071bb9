#include "platform/HidSystemEnumeration.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <string>
#include <vector>

namespace platform {

namespace {

class DeviceInfoList {
public:
    explicit DeviceInfoList(HDEVINFO set) : m_set(set) {}
    ~DeviceInfoList()
    {
        if (m_set != INVALID_HANDLE_VALUE)
            SetupDiDestroyDeviceInfoList(m_set);
    }
    DeviceInfoList(const DeviceInfoList&) = delete;
    DeviceInfoList& operator=(const DeviceInfoList&) = delete;
    HDEVINFO get() const { return m_set; }

private:
    HDEVINFO m_set;
};

// The first string of the device's hardware-id list; empty when it cannot be read.
std::string firstHardwareId(HDEVINFO set, SP_DEVINFO_DATA& device)
{
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, nullptr, nullptr, 0, &size);
    if (size < sizeof(wchar_t))
        return {};
    // Two spare NULs: the list ends with one even when the property's own are missing.
    std::vector<wchar_t> ids(size / sizeof(wchar_t) + 2, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, nullptr,
                                           reinterpret_cast<BYTE*>(ids.data()), size, nullptr))
        return {};
    return WinText::toUtf8(ids.data());
}

// The hardware id of the set's device at index: a set made for one interface class holds
// its devices in the order of their interfaces.
std::string hardwareIdAt(HDEVINFO set, DWORD index)
{
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiEnumDeviceInfo(set, index, &device))
        return {};
    return firstHardwareId(set, device);
}

// Reads the interface's path and its device's hardware id into entry. False when the
// detail record has no size to read (the interface is left out).
bool readInterface(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& interfaceData, DWORD index,
                   HidInterface& entry)
{
    DWORD size = 0;
    if (SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &size, nullptr)
        || GetLastError() != ERROR_INSUFFICIENT_BUFFER
        || size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W))
        return false;

    std::vector<std::uint8_t> buffer(size + sizeof(wchar_t)); // room for a closing NUL
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, size, nullptr, &device)) {
        entry.detailError = GetLastError();
        entry.hardwareId = hardwareIdAt(set, index);
        return true;
    }
    entry.path = WinText::toUtf8(detail->DevicePath);
    entry.hardwareId = firstHardwareId(set, device);
    return true;
}

} // namespace

bool HidSystemEnumeration::list(std::vector<HidInterface>& interfaces)
{
    GUID hidClass;
    HidD_GetHidGuid(&hidClass);
    DeviceInfoList set(SetupDiGetClassDevsW(&hidClass, nullptr, nullptr,
                                            DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (set.get() == INVALID_HANDLE_VALUE)
        return false;

    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA interfaceData{};
        interfaceData.cbSize = sizeof interfaceData;
        if (!SetupDiEnumDeviceInterfaces(set.get(), nullptr, &hidClass, index, &interfaceData))
            break; // no more interfaces
        HidInterface entry;
        if (readInterface(set.get(), interfaceData, index, entry))
            interfaces.push_back(std::move(entry));
    }
    return true;
}

std::string HidSystemEnumeration::systemPathOf(std::string_view interfacePath)
{
    return std::string(interfacePath);
}

} // namespace platform
