#include "platform/SystemInfo.h"

#include <windows.h>

namespace platform {
namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);

// RtlGetVersion tells the true version; GetVersionEx is capped at the version the
// executable's manifest declares.
bool queryTrueVersion(OSVERSIONINFOEXW& info)
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll)
        return false;
    auto function = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    return function && function(&info) == 0;
}

} // namespace

OsVersion SystemInfo::queryVersion()
{
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!queryTrueVersion(info) && !GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
        return OsVersion{};
    OsVersion version;
    version.server = info.wProductType != VER_NT_WORKSTATION;
    version.major = info.dwMajorVersion;
    version.minor = info.dwMinorVersion;
    version.build = info.dwBuildNumber;
    return version;
}

LanguageId SystemInfo::queryUiLanguageId()
{
    return GetUserDefaultUILanguage();
}

} // namespace platform
