#pragma once

// The exchange of the system's Wintab library when a device arrives: "WinTab32.dll" in the
// system folder is replaced by this system's copy "WinTab32.dll.kx" or by the other vendor's
// "WinTab32.dll.wacom" beside it. This system's library is the one whose file version is 1.5.
//
// Each arrival makes two passes over the library: one with the file-system redirection of
// 32-bit processes switched off (the native system folder) and one with it on (for a 32-bit
// build on 64-bit Windows, the 32-bit system folder). A 64-bit build addresses the same file
// twice, so the second pass sees the first one's result.
//
// A copy goes to a temporary name beside the library and then over it, so a failed copy (the
// library is in use) leaves the library as it was; it is logged with the system's error and
// not retried. A source library without a readable version is not copied.

#include "service/ServiceLog.h"

#include <string>

class WintabSwap {
public:
    static constexpr char kLibraryName[] = "WinTab32.dll";
    static constexpr char kOwnSuffix[] = ".kx";
    static constexpr char kOtherSuffix[] = ".wacom";

    // systemFolder: where the library lives (platform::FileVersionInfo::systemFolder()).
    WintabSwap(const ServiceLog& log, std::string systemFolder);

    // True when the file's version is 1.5 (any build and revision); logs the version read.
    bool IsOwnWintab(const std::string& path) const;

    // One of this system's devices arrived: put this system's library in place.
    void OnOwnDeviceArrival() const;
    // The other vendor's device arrived: put that vendor's library back.
    void OnOtherDeviceArrival() const;

    std::string libraryPath(const char* suffix = "") const;

private:
    // Copies the library with suffix over the library; false (nothing changed) on failure.
    bool replaceLibrary(const char* suffix, std::string& error) const;

    const ServiceLog& m_Log;
    std::string m_SystemFolder;
};
