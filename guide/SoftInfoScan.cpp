/*
 * Builds the list of installed programs that have a preset profile. Registry traces of programs
 * that were run supply executable paths, and MatchPresetAppProfiles keeps those with a profile as
 * candidates in m_AppPathList. The uninstall entries then move each candidate found in an install
 * folder to the caller's list. When the setup supplies listPrograms, that list replaces both
 * registry steps. The caller's list is held by reference and must outlive the scanner.
 */
#include "guide/SoftInfoScan.h"

#include "platform/UserAccount.h"
#include "platform/WindowsFiles.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <system_error>

namespace guide {
namespace {

using platform::RegHive;
using platform::Registry;
using platform::RegStatus;
using platform::RegView;

constexpr std::string_view kExeSuffix = ".exe";

// Changes ASCII letters only, so the bytes of other UTF-8 characters pass through whatever the
// locale.
char scanLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) { return scanLowerAscii(a) == scanLowerAscii(b); });
    // The second test matters for an empty text, where the search returns the end even though an
    // empty part is contained.
    return found != text.end() || part.empty();
}

std::filesystem::path scanLocalPath(const std::string& utf8)
{
    // Going through u8string makes the path read the bytes as UTF-8; a plain std::string would be
    // taken in the platform's narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// What each pass over the uninstall entries reads and logs, and how it compares the
// install folder.
struct ScanPassRule {
    RegView view;
    const char* locationPrefix;
    const char* duplicate; // nullptr: nothing logged
    bool ignoreCase;
};

const ScanPassRule& ruleOf(SoftInfoScan::Pass pass)
{
    // The row is picked by the value of Pass, so the rows must stay in the order of that enum.
    static constexpr ScanPassRule rules[] = {
        {RegView::Force32, "Software64:", "Software:Already in list.", true},
        {RegView::Force64, "Software32:", nullptr, false},
        {RegView::Default, "Software3232:", "Already in app list:", false},
    };
    return rules[static_cast<int>(pass)];
}

} // namespace

SoftInfoScan::SoftInfoScan(Setup setup, std::vector<std::string>& appList)
    : m_setup(std::move(setup))
    , m_appList(appList)
{
}

void SoftInfoScan::Log(const std::string& line) const
{
    if (m_setup.log)
        m_setup.log(line);
}

// Both lists start empty, so a scan does not add to an earlier one. A source that cannot be read
// is only logged; the scan gives up when all three together yield no candidate.
bool SoftInfoScan::Scan()
{
    m_AppPathList.clear();
    m_appList.clear();
    if (m_setup.listPrograms)
        return ScanListedPrograms();
    GetSoftMuiCacheInfo();
    ReadCompatibilityStore();
    ReadUserMuiCache();
    if (m_AppPathList.empty()) {
        Log("Error :m_AppPathList.size()==0");
        return false;
    }
    return GetSoftInfo();
}

bool SoftInfoScan::ScanListedPrograms()
{
    Log("=======================GetInstalledPrograms=====================");
    const std::vector<platform::InstalledProgram> programs =
        m_setup.listPrograms([this](const std::string& line) { Log(line); });
    for (const platform::InstalledProgram& program : programs)
        MatchPresetAppProfiles(program.executable);
    if (m_AppPathList.empty()) {
        Log("Error :m_AppPathList.size()==0");
        return false;
    }
    // Each listed program is installed: it moves its candidate, as an uninstall entry does.
    for (const platform::InstalledProgram& program : programs) {
        const auto candidate = std::find(m_AppPathList.begin(), m_AppPathList.end(), program.executable);
        // The error_code form reports a path that cannot be examined as no file instead of
        // throwing.
        std::error_code error;
        if (candidate == m_AppPathList.end() || !std::filesystem::is_regular_file(scanLocalPath(*candidate), error))
            continue;
        // An executable listed twice became two candidates; the second one meets its twin here and
        // is not added again.
        if (std::find(m_appList.begin(), m_appList.end(), *candidate) != m_appList.end()) {
            Log("Already in app list: " + *candidate);
            continue;
        }
        Log("Add to list: " + *candidate + " (" + program.entry + ")");
        m_appList.push_back(*candidate);
        // Erasing comes last, because it ends the iterator that the lines above still read
        // through.
        m_AppPathList.erase(candidate);
    }
    return true;
}

bool SoftInfoScan::ProfileExists(const std::string& profileName) const
{
    // A profile is a file of the profile folder itself: a name that would reach elsewhere
    // is none.
    if (profileName.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos)
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(scanLocalPath(m_setup.profileFolder) / scanLocalPath(profileName), error);
}

// Reduces a path to its base name and keeps the path when the profile folder has a matching file:
// C:\Apps\draw.exe needs draw.xml. Repeated paths are not filtered here; the steps that fill the
// caller's list check for them.
void SoftInfoScan::MatchPresetAppProfiles(const std::string& exePath)
{
    const std::size_t slash = exePath.find_last_of("\\/");
    std::string baseName = slash == std::string::npos ? exePath : exePath.substr(slash + 1);
    if (const std::size_t exe = baseName.find(kExeSuffix); exe != std::string::npos)
        baseName.resize(exe);
    Log("Assistant: " + exePath);

    if (baseName == "wstart") {
        // The Harmony launcher: the program it starts lies beside it and needs no profile.
        const std::string folder = slash == std::string::npos ? std::string() : exePath.substr(0, slash + 1);
        // The first program found wins, so HarmonyAdvanced.exe goes before HarmonyEssentials.exe
        // when both are there.
        for (const char* program : {"HarmonyAdvanced.exe", "HarmonyEssentials.exe"}) {
            const std::string path = folder + program;
            if (platform::WindowsFiles::isFile(path)) {
                Log("Preapplist2 Harmony apps: " + path);
                m_AppPathList.push_back(path);
                break;
            }
        }
        return;
    }
    if (baseName.find("Painter 20") != std::string::npos) {
        static const std::regex versioned("Painter 20+(\\d)(\\d)+ x(64|86)");
        // "Painter 2019 x64" fits the pattern and shares Painter.xml; "Painter 2019" without the
        // architecture does not and needs "Painter 2019.xml".
        const std::string profile = std::regex_search(baseName, versioned) ? "Painter.xml" : baseName + ".xml";
        if (ProfileExists(profile)) {
            Log("Preapplist2 MuiCache: " + exePath);
            m_AppPathList.push_back(exePath);
        }
        return;
    }
    if (baseName.find("Rebelle") != std::string::npos) {
        // Every name containing Rebelle shares one profile, whatever stands around the word.
        if (ProfileExists("Rebelle.xml"))
            m_AppPathList.push_back(exePath);
        return;
    }
    if (ProfileExists(baseName + ".xml")) {
        Log("Preapplist2: " + exePath);
        m_AppPathList.push_back(exePath);
    }
}

// Leaves names untouched when the key cannot be read. A list that ended early still counts as
// success, with the values read up to there.
bool SoftInfoScan::ReadValueNames(RegHive hive, const std::string& keyPath, std::vector<std::string>& names) const
{
    Registry::NameList values;
    if (Registry::enumValueNames(hive, keyPath, kValueNameChars, kValueDataBytes, values) != RegStatus::Ok)
        return false;
    if (values.endedEarly)
        Log(keyPath + ": a value whose name or data does not fit the buffers ends the list after "
            + std::to_string(values.names.size()) + " values");
    names = std::move(values.names);
    return true;
}

void SoftInfoScan::MatchMuiCacheNames(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        Log(name);
        // MuiCache value names carry a suffix after the executable (".FriendlyAppName").
        const std::size_t exe = name.rfind(kExeSuffix);
        // In C:\Apps\draw.exe.FriendlyAppName the last ".exe" is at 12, so the first 16 characters
        // are passed on. Names without it are skipped.
        if (exe != std::string::npos)
            MatchPresetAppProfiles(name.substr(0, exe + kExeSuffix.size()));
    }
}

bool SoftInfoScan::GetSoftMuiCacheInfo()
{
    const std::string key(kMuiCacheKey);
    Log("=======================GetSoftMuiCacheInfo===================== HKEY_CURRENT_USER\\" + key);
    std::vector<std::string> names;
    if (!ReadValueNames(RegHive::CurrentUser, key, names)) {
        Log("Error to open regedit MuiCache.");
        return false;
    }
    MatchMuiCacheNames(names);
    return true;
}

// Reads the MuiCache key again under the user's SID. Where that is the same hive as
// HKEY_CURRENT_USER, its programs become candidates twice.
bool SoftInfoScan::ReadUserMuiCache()
{
    if (m_strUserSid.empty() && !GetCurrentUserSid(m_strUserSid)) {
        // Emptied again after a failure, so the next call asks anew instead of using a partial
        // SID.
        m_strUserSid.clear();
        Log("ReadUserMuiCache: the user's SID is unknown");
        return false;
    }
    const std::string key = m_strUserSid + "\\" + std::string(kMuiCacheKey);
    Log("HKEY_USERS\\" + key);
    std::vector<std::string> names;
    if (!ReadValueNames(RegHive::Users, key, names)) {
        Log("ReadUserMuiCache: the key cannot be opened");
        return false;
    }
    MatchMuiCacheNames(names);
    return true;
}

bool SoftInfoScan::ReadCompatibilityStore()
{
    std::string sid;
    if (!GetCurrentUserSid(sid)) {
        Log("ReadCompatibilityStore: the user's SID is unknown");
        return false;
    }
    const std::string key = sid + "\\" + std::string(kCompatibilityStoreKey);
    Log("HKEY_USERS\\" + key);
    std::vector<std::string> names;
    if (!ReadValueNames(RegHive::Users, key, names)) {
        Log("ReadCompatibilityStore: the key cannot be opened");
        return false;
    }
    // Each value name is a whole executable path.
    for (const std::string& name : names)
        MatchPresetAppProfiles(name);
    return true;
}

bool SoftInfoScan::GetCurrentUserSid(std::string& sid)
{
    return platform::UserAccount::currentSid(sid);
}

// Runs one pass on a 32-bit system and two on a 64-bit one, the 32-bit view first. A view that
// cannot be opened ends the scan with false, but what an earlier pass added stays in the list.
bool SoftInfoScan::GetSoftInfo()
{
    Log("=======================GetSoftInfo===================== HKEY_LOCAL_MACHINE\\" + std::string(kUninstallKey));
    if (!m_setup.is64BitSystem) {
        Log("Is32BitSystem");
        if (!ScanUninstallEntries(Pass::Native)) {
            Log("Error to open regedit.");
            return false;
        }
        return true;
    }
    Log("Is64BitSystem");
    if (!ScanUninstallEntries(Pass::View32)) {
        Log("Error to open regedit 32.");
        return false;
    }
    if (!ScanUninstallEntries(Pass::View64)) {
        Log("Error to open regedit 64.");
        return false;
    }
    return true;
}

// Fails only when the uninstall key itself cannot be listed; trouble with a single entry just
// skips that entry.
bool SoftInfoScan::ScanUninstallEntries(Pass pass)
{
    Registry::NameList subkeys;
    const RegView view = ruleOf(pass).view;
    if (Registry::enumSubkeyNames(RegHive::LocalMachine, kUninstallKey, kSubkeyNameChars, subkeys, view)
        != RegStatus::Ok)
        return false;
    for (const std::string& name : subkeys.names)
        ScanUninstallEntry(pass, std::string(kUninstallKey) + "\\" + name);
    if (subkeys.endedEarly)
        Log("Uninstall entries: a subkey whose name does not fit the buffer ends the list after "
            + std::to_string(subkeys.names.size()) + " entries");
    return true;
}

// Separates a missing subkey (NoEntry), where reading further values is pointless, from a value
// that is missing or unusable (Absent). The text may be used only after Usable.
SoftInfoScan::TextRead SoftInfoScan::ReadUninstallText(Pass pass, const std::string& subkeyPath,
                                                        const char* valueName, std::string& text) const
{
    const RegStatus status =
        Registry::readString(RegHive::LocalMachine, subkeyPath, valueName, text, ruleOf(pass).view);
    switch (status) {
    case RegStatus::Ok: break;
    case RegStatus::NoValue: return TextRead::Absent;
    case RegStatus::NoKey: Log("Cannot open " + subkeyPath); return TextRead::NoEntry;
    case RegStatus::WrongType: Log(subkeyPath + ": " + valueName + " is not text"); return TextRead::Absent;
    case RegStatus::Failed: Log(subkeyPath + ": " + valueName + " cannot be read"); return TextRead::Absent;
    }
    // The added one leaves room for the closing NUL, so a text of exactly kUninstallTextChars - 1
    // units still passes.
    if (Registry::utf16Length(text) + 1 > kUninstallTextChars) {
        Log(subkeyPath + ": " + valueName + " is longer than " + std::to_string(kUninstallTextChars - 1)
            + " characters");
        return TextRead::Absent;
    }
    // A C string interface would stop at the NUL and see a different, shorter path.
    if (text.find('\0') != std::string::npos) {
        Log(subkeyPath + ": " + valueName + " holds a NUL character");
        return TextRead::Absent;
    }
    return TextRead::Usable;
}

// Reads the icon before the install folder, so a candidate gained from the icon can be moved by
// the same entry. The native pass uses the install folder alone.
void SoftInfoScan::ScanUninstallEntry(Pass pass, const std::string& subkeyPath)
{
    if (pass != Pass::Native) {
        std::string icon;
        const TextRead read = ReadUninstallText(pass, subkeyPath, "DisplayIcon", icon);
        if (read == TextRead::NoEntry)
            return;
        // An icon value with an icon index or quotes names no file and is not used.
        const std::size_t exe = icon.rfind(kExeSuffix);
        if (read == TextRead::Usable && exe != std::string::npos && exe > 0 && platform::WindowsFiles::isFile(icon))
            MatchPresetAppProfiles(icon.substr(0, exe + kExeSuffix.size()));
    }
    std::string location;
    // An empty location has to stop here: it is contained in every path and would match whichever
    // candidate came first.
    if (ReadUninstallText(pass, subkeyPath, "InstallLocation", location) != TextRead::Usable || location.empty())
        return;
    Log(std::string(ruleOf(pass).locationPrefix) + " " + location);
    AppendToAppList(pass, location);
}

// Moves at most one candidate per entry: the first that contains the install folder and exists as
// a file. For C:\Apps\Draw that can be C:\Apps\Draw\draw.exe; the folder written as c:\apps\draw
// matches it only in the pass that ignores case.
void SoftInfoScan::AppendToAppList(Pass pass, const std::string& installLocation)
{
    const ScanPassRule& rule = ruleOf(pass);
    for (auto it = m_AppPathList.begin(); it != m_AppPathList.end(); ++it) {
        const bool inside = rule.ignoreCase ? containsIgnoringCase(*it, installLocation)
                                             : it->find(installLocation) != std::string::npos;
        if (!inside || !platform::WindowsFiles::isFile(*it))
            continue;
        if (std::find(m_appList.begin(), m_appList.end(), *it) == m_appList.end()) {
            Log("Add to list: " + *it);
            m_appList.push_back(*it);
            // The path is copied to the list before the erase, which ends the iterator; the return
            // below keeps the loop from advancing it.
            m_AppPathList.erase(it);
        } else if (rule.duplicate) {
            Log(rule.duplicate);
        }
        return;
    }
}

} // namespace guide
