/*
 * Decides from the version of the library in place whether to copy another one over it. Both
 * arrival methods use the same path string for their two passes, and only the redirection scope
 * changes which file it names. They mirror each other: one copies when the library is not this
 * system's, the other only when it is, so a library of some third kind is left alone there.
 * Nothing is remembered between arrivals; the file itself is the state.
 */
#include "service/WintabSwap.h"
#include "service/ServicePath.h"

#include "platform/FileCopy.h"
#include "platform/FileVersionInfo.h"
#include "platform/FsRedirectionScope.h"

#include <cstdio>

WintabSwap::WintabSwap(const ServiceLog& log, std::string systemFolder)
    : m_Log(log), m_SystemFolder(std::move(systemFolder))
{
}

std::string WintabSwap::libraryPath(const char* suffix) const
{
    return ServicePath(m_SystemFolder, std::string(kLibraryName) + suffix);
}

bool WintabSwap::IsOwnWintab(const std::string& path) const
{
    const std::optional<platform::FileVersion> version = platform::FileVersionInfo::read(path);
    // A missing library or one without a version counts as not ours: OnOwnDeviceArrival then tries
    // a copy, while OnOtherDeviceArrival changes nothing.
    if (!version)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "Version:%d.%d.%d.%d", version->major, version->minor, version->build,
                  version->revision);
    m_Log.WriteServiceLog("StyloraService:Wintab ", text);
    return version->major == 1 && version->minor == 5;
}

bool WintabSwap::replaceLibrary(const char* suffix, std::string& error) const
{
    const std::string source = libraryPath(suffix);
    // Source and target are both resolved under the redirection state the caller has set, so a
    // pass copies within one folder.
    if (!platform::FileVersionInfo::read(source)) {
        error = source + " has no readable version, not copied";
        return false;
    }
    return platform::FileCopy::copyOverwriting(source, libraryPath(), &error);
}

void WintabSwap::OnOwnDeviceArrival() const
{
    m_Log.WriteServiceLog("StyloraService：Stylora device DEVICEARRIVAL");
    const std::string library = libraryPath();
    std::string error;
    {
        // Lives only to the end of this block; the second pass relies on the redirection being
        // back by then.
        platform::FsRedirectionScope redirectionOff;
        if (IsOwnWintab(library)) {
            m_Log.WriteServiceLog("StyloraService：64 do Nothing.");
        } else if (!replaceLibrary(kOwnSuffix, error)) {
            m_Log.WriteServiceLog("StyloraService：64 CopyFile Stylora WinTab32  Failed,Please make sure that Wintab "
                                  "is occupied by any software.",
                                  " " + error);
        }
    }
    // Checked afresh and not taken from the first pass, since the path may now name a different
    // file. A failure above does not keep this pass from running.
    if (IsOwnWintab(library)) {
        m_Log.WriteServiceLog("StyloraService：32 do Nothing.");
    } else {
        m_Log.WriteServiceLog("StyloraService：32 Is not Stylora-Wintab change.");
        if (!replaceLibrary(kOwnSuffix, error))
            m_Log.WriteServiceLog("StyloraService：32 CopyFile WinTab32 .Stylora Failed,Please make sure that Wintab "
                                  "is occupied by any software.",
                                  " " + error);
    }
    m_Log.WriteServiceLog("StyloraService：CopyFile kx DLL End");
}

void WintabSwap::OnOtherDeviceArrival() const
{
    m_Log.WriteServiceLog("StyloraService： Wacom DEVICEARRIVAL");
    const std::string library = libraryPath();
    std::string error;
    {
        platform::FsRedirectionScope redirectionOff;
        // The test comes before the copy so that the other vendor's library, once in place, is not
        // copied again at each arrival.
        if (!IsOwnWintab(library))
            m_Log.WriteServiceLog("StyloraService：64bit WinTab32 is Not Stylora-Wintab.");
        else if (!replaceLibrary(kOtherSuffix, error))
            m_Log.WriteServiceLog("StyloraService：64 CopyFile wacom WinTab32  Failed.", " " + error);
    }
    if (!IsOwnWintab(library)) {
        m_Log.WriteServiceLog("StyloraService：32bit WinTab32 is not stylora-Wintab.");
    } else {
        m_Log.WriteServiceLog("StyloraService：32  is Stylora Wintab change to wacom.");
        if (!replaceLibrary(kOtherSuffix, error))
            m_Log.WriteServiceLog("StyloraService：32 CopyFile wacom WinTab32  Failed.", " " + error);
    }
}
