#include "platform/HidSystemEnumeration.h"

#include <windows.h>

#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

std::string toUtf8(const wchar_t* text)
{
    if (!text || !*text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// The first string of the device's hardware id list.
std::string firstHardwareId(HDEVINFO set, SP_DEVINFO_DATA& device)
{
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, nullptr, nullptr, 0, &size);
    if (size < sizeof(wchar_t))
        return {};
    std::vector<wchar_t> ids(size / sizeof(wchar_t) + 2, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, nullptr,
                                           reinterpret_cast<BYTE*>(ids.data()), size, nullptr))
        return {};
    return toUtf8(ids.data());
}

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
            break;

        DWORD size = 0;
        if (SetupDiGetDeviceInterfaceDetailW(set.get(), &interfaceData, nullptr, 0, &size, nullptr)
            || GetLastError() != ERROR_INSUFFICIENT_BUFFER || size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W))
            continue;

        std::vector<std::uint8_t> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        HidInterface entry;
        if (!SetupDiGetDeviceInterfaceDetailW(set.get(), &interfaceData, detail, size, nullptr, &device)) {
            entry.detailError = GetLastError();
            interfaces.push_back(std::move(entry));
            continue;
        }
        entry.path = toUtf8(detail->DevicePath);
        entry.hardwareId = firstHardwareId(set.get(), device);
        interfaces.push_back(std::move(entry));
    }
    return true;
}

std::string HidSystemEnumeration::systemPathOf(std::string_view interfacePath)
{
    return std::string(interfacePath);
}

} // namespace platform
