/*
 * Lists the HID interfaces that are present, with hardware ids and device paths. One SetupAPI set
 * is built and walked by index, and the two texts are read by separate lookups. A failed lookup
 * does not end the walk; the entry's flags tell which texts were read.
 */
#include "platform/SystemHidInterfaces.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <vector>

namespace platform {
namespace {

// The first string of a REG_MULTI_SZ hardware-id list (256 bytes, 8-bit text).
bool readFirstHardwareId(HDEVINFO set, SP_DEVINFO_DATA& device, std::string& id)
{
    // One byte more than the call may fill, so the text ends in a NUL even when all 256 bytes are
    // used.
    BYTE buffer[257] = {};
    if (!SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_HARDWAREID, nullptr, buffer, 256, nullptr))
        return false;
    id.assign(reinterpret_cast<const char*>(buffer)); // stops at the first NUL
    return true;
}

bool readDevicePath(HDEVINFO set, const GUID& hidGuid, DWORD index, std::string& path)
{
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof(interfaceData);
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, index, &interfaceData))
        return false;
    DWORD required = 0;
    // This sizing call is expected to fail; only the byte count it reports matters, so its result
    // is ignored.
    SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &required, nullptr);
    if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W))
        return false;
    // The path is a variable-length tail of the structure, which is why it is built in a byte
    // buffer of the reported size.
    std::vector<std::uint8_t> storage(required + sizeof(wchar_t));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
    // cbSize is the size of the fixed structure, not of the buffer; SetupAPI rejects the call
    // otherwise.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, required, nullptr, nullptr))
        return false;
    path = WinText::toUtf8(detail->DevicePath);
    return true;
}

} // namespace

bool SystemHidInterfaces::isAvailable()
{
    return true;
}

bool SystemHidInterfaces::listPresent(std::vector<HidInterfaceInfo>& list)
{
    list.clear();
    GUID hidGuid;
    HidD_GetHidGuid(&hidGuid);
    HDEVINFO set = SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE)
        return false;
    for (DWORD index = 0;; ++index) {
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof(device);
        if (!SetupDiEnumDeviceInfo(set, index, &device))
            break; // ERROR_NO_MORE_ITEMS, or a broken set: the list ends here
        HidInterfaceInfo info;
        info.hasHardwareId = readFirstHardwareId(set, device, info.hardwareId);
        info.hasDevicePath = readDevicePath(set, hidGuid, index, info.devicePath);
        list.push_back(std::move(info));
    }
    SetupDiDestroyDeviceInfoList(set);
    // An empty list is still a success; only failing to build the set gives false.
    return true;
}

} // namespace platform
