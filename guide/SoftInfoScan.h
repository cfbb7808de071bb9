#pragma once

#include "platform/InstalledPrograms.h"
#include "platform/Registry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace guide {

// The setup guide's search for installed applications that have a ready-made profile.
//
// Candidates are the executables Windows recorded as run by the user (the shell's MuiCache,
// read through HKEY_CURRENT_USER and through the user's SID under HKEY_USERS, and the
// Program Compatibility Assistant store) and the icons of the uninstall entries. A candidate
// is kept in m_AppPathList when a profile "<base name>.xml" lies in the profile folder (the
// user folder's "apps"); it is moved to the application list when its path lies inside the
// "InstallLocation" of an uninstall entry and names an existing file.
//
// Where the desktop lists the installed programs itself (platform::InstalledPrograms: the
// host's XDG desktop entries), the listed programs take the registry's place: each program's
// file is a candidate, put through the same profile test, and then, as the uninstall entries
// do, each listed program moves its candidate to the application list.
//
// Plain C++ over the platform registry and file tests, so that it is tested on the host and
// under Wine; CSoftInfo runs it on a thread of its own. The scan only reads the registry,
// and never removes a path from the application list.
class SoftInfoScan {
public:
    using LogSink = std::function<void(const std::string&)>;

    struct Setup {
        // The folder of the profiles, with or without a closing "/".
        std::string profileFolder;
        // Passes 1 and 2 over the 32-bit and 64-bit registry views, else pass 3.
        bool is64BitSystem = true;
        // Receives every log line of the scan (all info level).
        LogSink log;
        // The programs the desktop lists as installed (platform::InstalledPrograms::list);
        // unset where the system records them in the registry.
        std::function<std::vector<platform::InstalledProgram>(const LogSink&)> listPrograms;
    };

    // Registry buffers, as the scan enumerates them: value names of 256 characters and
    // data of 256 bytes, subkey names of 254 characters; the uninstall entries' texts in a
    // buffer of MAX_PATH characters.
    static constexpr std::size_t kValueNameChars = 256;
    static constexpr std::size_t kValueDataBytes = 256;
    static constexpr std::size_t kSubkeyNameChars = 254;
    static constexpr std::size_t kUninstallTextChars = 260;

    static constexpr std::string_view kMuiCacheKey =
        "SOFTWARE\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache";
    static constexpr std::string_view kCompatibilityStoreKey =
        "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Store";
    static constexpr std::string_view kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

    // appList receives the result; it must outlive the scan object.
    SoftInfoScan(Setup setup, std::vector<std::string>& appList);
    virtual ~SoftInfoScan() = default;
    SoftInfoScan(const SoftInfoScan&) = delete;
    SoftInfoScan& operator=(const SoftInfoScan&) = delete;

    // Steps 1 to 3 of the scan: clears both lists, reads the three candidate sources and,
    // when any candidate was found, the uninstall entries. The result: false without any
    // candidate or when an uninstall view cannot be read, else true. With listPrograms set,
    // the listed programs are the candidates and the installed programs instead.
    bool Scan();

    // The candidate executable paths that have a profile, in the order found; a path may be
    // listed more than once. Those moved to the application list are taken out.
    const std::vector<std::string>& AppPathList() const { return m_AppPathList; }

    // The profile test of one executable path: appends it (or, for the "wstart" launcher,
    // the Harmony program beside it) to m_AppPathList when its profile exists. The base name
    // follows the path's last "\" or "/".
    void MatchPresetAppProfiles(const std::string& exePath);
    // The user's MuiCache through HKEY_CURRENT_USER; false when the key cannot be opened.
    bool GetSoftMuiCacheInfo();
    // The user's MuiCache through HKEY_USERS and the user's SID (kept once found).
    bool ReadUserMuiCache();
    // The Program Compatibility Assistant store of the user's SID (found afresh).
    bool ReadCompatibilityStore();
    // The current user's SID as text, from the process token.
    virtual bool GetCurrentUserSid(std::string& sid);
    // Moves the candidates that lie inside an uninstall entry's install folder to the
    // application list.
    bool GetSoftInfo();

protected:
    void Log(const std::string& line) const;

    std::vector<std::string> m_AppPathList;
    std::string m_strUserSid;

public:
    // The passes over the uninstall entries: 1 and 2 over the 32-bit and the 64-bit view
    // (a 64-bit system), 3 over the native view (a 32-bit system).
    enum class Pass { View32, View64, Native };

private:

    // The value names of a key up to the first that cannot be read (logged); false when the
    // key cannot be opened.
    bool ReadValueNames(platform::RegHive hive, const std::string& keyPath, std::vector<std::string>& names) const;
    // Passes MuiCache value names, cut after their last ".exe", to the profile test.
    void MatchMuiCacheNames(const std::vector<std::string>& names);
    // False when the uninstall key cannot be opened in the pass's view.
    bool ScanUninstallEntries(Pass pass);
    void ScanUninstallEntry(Pass pass, const std::string& subkeyPath);
    // The text of an uninstall entry's value. Absent, with a log line, when it is not text,
    // longer than its buffer or holds a NUL; NoEntry when the entry's key cannot be opened.
    enum class TextRead { Usable, Absent, NoEntry };
    TextRead ReadUninstallText(Pass pass, const std::string& subkeyPath, const char* valueName,
                               std::string& text) const;
    bool ProfileExists(const std::string& profileName) const;
    // The scan over the programs the desktop lists (Setup::listPrograms).
    bool ScanListedPrograms();
    void AppendToAppList(Pass pass, const std::string& installLocation);

    Setup m_setup;
    std::vector<std::string>& m_appList;
};

} // namespace guide
