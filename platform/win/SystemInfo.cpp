/*
 * Reports the Windows version, the user's interface language and whether the system is 64-bit. The
 * version and bitness queries look functions up by name in modules that are already loaded, so
 * there is no module reference to release. If a function is missing, the version query falls back
 * to GetVersionExW and the bitness query answers false.
 */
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
    // 0 is STATUS_SUCCESS.
    return function && function(&info) == 0;
}

using GetNativeSystemInfoFunction = void(WINAPI*)(SYSTEM_INFO*);

} // namespace

OsVersion SystemInfo::queryVersion()
{
    OSVERSIONINFOEXW info{};
    // The size must be set before either call; it marks the structure as the extended form, which
    // has wProductType.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!queryTrueVersion(info) && !GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
        return OsVersion{};
    OsVersion version;
    // Domain controllers have a product type of their own and count as servers here too.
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

// Looked up by name: a system without the function is an old 32-bit one.
bool SystemInfo::queryIs64BitSystem()
{
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (!kernel32)
        return false;
    auto function = reinterpret_cast<GetNativeSystemInfoFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "GetNativeSystemInfo")));
    if (!function)
        return false;
    SYSTEM_INFO info{};
    // This gives the machine's architecture rather than the process's: a 32-bit process on x64
    // Windows gets AMD64, where GetSystemInfo would report x86.
    function(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
    case PROCESSOR_ARCHITECTURE_IA64:
    case PROCESSOR_ARCHITECTURE_ARM64: return true;
    default: return false;
    }
}

} // namespace platform
