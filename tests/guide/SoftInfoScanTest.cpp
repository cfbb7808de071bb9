// The setup guide's installed-application scan against a registry and files made by the
// test: the host's hive files and drives folder, or under Wine the real registry keys (made
// by the test and removed again) and files in the temporary folder.

#include "guide/SoftInfoScan.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/UserAccount.h"
#include "tests/platform/RegistryTestSupport.h"
#include "tests/platform/WindowsPathSandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using guide::SoftInfoScan;
using platform::RegHive;
using platform::Registry;
using platform::RegStatus;
using platform::RegView;

namespace {

namespace fs = std::filesystem;

// Counts the fixtures of this process. Together with the process id it makes m_tag, so that two
// tests, or two runs at the same time, share neither a profile folder nor the names of their
// uninstall entries.
std::atomic<unsigned> g_scanFixtureCount{0};

const std::string kMuiCache(SoftInfoScan::kMuiCacheKey);
const std::string kStore(SoftInfoScan::kCompatibilityStoreKey);
const std::string kUninstall(SoftInfoScan::kUninstallKey);

// Any status but NoKey counts as an existing key, also a listing that fails for another reason. In
// doubt noteKey then leaves the key out of its list, and the destructor does not delete a key the
// test may not have made.
bool keyExists(RegHive hive, const std::string& key, RegView view = RegView::Default)
{
    Registry::NameList ignored;
    return Registry::enumValueNames(hive, key, 256, 256, ignored, view) != RegStatus::NoKey;
}

// What a test wrote into the registry, taken out again afterwards: under Wine the keys are
// the real ones, and keys that were there before stay.
class RegistryTrail {
public:
    ~RegistryTrail()
    {
        for (const Value& value : m_values)
            Registry::deleteValue(value.hive, value.key, value.name);
        // Keys go in the reverse of the order they were noted, so a subkey noted after its parent
        // is deleted before it. addUninstallEntry relies on this: it notes the uninstall key first
        // and the entry below it second.
        for (auto key = m_keys.rbegin(); key != m_keys.rend(); ++key)
            Registry::deleteKey(key->hive, key->key, key->view);
    }

    // The key is noted before the write, because the write creates it and afterwards nobody could
    // tell whether it had been there. ASSERT_EQ needs a void function and leaves only this one: a
    // failed write is not recorded and marks the test as failed, but the caller runs on.
    void writeString(RegHive hive, const std::string& key, const std::string& name, const std::string& data,
                     RegView view = RegView::Default)
    {
        noteKey(hive, key, view);
        ASSERT_EQ(Registry::writeString(hive, key, name, data, view), RegStatus::Ok) << key << " " << name;
        m_values.push_back({hive, key, name});
    }
    void writeDword(RegHive hive, const std::string& key, const std::string& name, std::uint32_t data,
                    RegView view = RegView::Default)
    {
        noteKey(hive, key, view);
        ASSERT_EQ(Registry::writeDword(hive, key, name, data, view), RegStatus::Ok) << key << " " << name;
        m_values.push_back({hive, key, name});
    }
    // A key made for the test only, removed whole.
    void noteKey(RegHive hive, const std::string& key, RegView view = RegView::Default)
    {
        // The list is searched as well as the registry, since a key that is noted but not yet
        // written does not exist. addUninstallEntry notes its entry key and then calls
        // writeString, which notes it again; without this search the key would be listed twice.
        const bool known = std::any_of(m_keys.begin(), m_keys.end(), [&](const Key& k) {
            return k.hive == hive && k.key == key && k.view == view;
        });
        if (!known && !keyExists(hive, key, view))
            m_keys.push_back({hive, key, view});
    }

private:
    struct Value {
        RegHive hive;
        std::string key;
        std::string name;
    };
    struct Key {
        RegHive hive;
        std::string key;
        RegView view;
    };
    std::vector<Value> m_values;
    std::vector<Key> m_keys;
};

// The ground every scan test stands on: a registry, a file sandbox and a profile folder of its
// own. The add helpers place programs in the sources the scan reads, setup() passes the scan its
// folder and log sink, and the tests compare the two path lists and the log lines afterwards.
class SoftInfoScanTest : public testing::Test {
protected:
    SoftInfoScanTest()
        : m_tag(std::to_string(platform::Process::currentId()) + "-" + std::to_string(g_scanFixtureCount++))
    {
        m_profiles = fs::temp_directory_path() / ("stylora-profiles-" + m_tag);
        fs::create_directories(m_profiles);
        // EXPECT rather than ASSERT, because a constructor cannot leave through the return
        // statement that ASSERT uses. The SID found here is the first part of every key the
        // helpers write below the Users hive.
        EXPECT_TRUE(platform::UserAccount::currentSid(m_sid));
    }
    ~SoftInfoScanTest() override
    {
        // The overload with an error code does not throw, which matters in a destructor: a file
        // that cannot be removed must not end the test program.
        std::error_code ignored;
        fs::remove_all(m_profiles, ignored);
    }

    // The folder is copied character by character because u8string() gives a std::u8string, which
    // does not convert to std::string. The log sink captures this, so a scan must not outlive the
    // fixture, and the lines of several scans in one test collect in the same m_log. The program
    // list stays unset, and the registry is then the source.
    SoftInfoScan::Setup setup(bool is64BitSystem = true)
    {
        const std::u8string folder = m_profiles.u8string();
        return {std::string(folder.begin(), folder.end()), is64BitSystem,
                [this](const std::string& line) { m_log.push_back(line); }, {}};
    }

    void addProfile(const std::string& name) { std::ofstream(m_profiles / name) << "<App/>"; }
    // An executable in the file sandbox, and the profile of its base name.
    std::string addProgram(const std::string& relative)
    {
        const std::string path = m_files.path(relative);
        EXPECT_TRUE(platformtest::WindowsPathSandbox::createFile(path)) << path;
        // For a path ending in \Photo\photo.exe the base is photo.exe and the profile photo.xml.
        // The name is cut at its first .exe, as the scan does; without any .exe the whole name is
        // kept.
        std::string base = path.substr(path.rfind('\\') + 1);
        addProfile(base.substr(0, base.find(".exe")) + ".xml");
        return path;
    }

    void addMuiCache(RegHive hive, const std::string& valueName, const std::string& data = "App")
    {
        // The Users hive holds one branch for each account, so the same key needs the SID in front
        // of it there, while CurrentUser already starts at the account.
        const std::string key = hive == RegHive::Users ? m_sid + "\\" + kMuiCache : kMuiCache;
        m_trail.writeString(hive, key, valueName, data);
    }
    // The scan reads the MuiCache once through each hive, so a name written here is found twice
    // and gives two candidates. The tests that count copies depend on that.
    void addBothMuiCaches(const std::string& valueName)
    {
        addMuiCache(RegHive::CurrentUser, valueName);
        addMuiCache(RegHive::Users, valueName);
    }
    void addStoreEntry(const std::string& path) { m_trail.writeDword(RegHive::Users, m_sid + "\\" + kStore, path, 1); }

    std::string entryKey(const std::string& name) const { return kUninstall + "\\StyloraTest-" + m_tag + "-" + name; }
    // DisplayName is written in every case, so the entry's key exists even when location and icon
    // are both empty. An empty text here means that the value is absent, not that it is present
    // and empty.
    void addUninstallEntry(RegView view, const std::string& name, const std::string& location,
                           const std::string& icon = {})
    {
        m_trail.noteKey(RegHive::LocalMachine, kUninstall, view);
        m_trail.noteKey(RegHive::LocalMachine, entryKey(name), view);
        if (!location.empty())
            m_trail.writeString(RegHive::LocalMachine, entryKey(name), "InstallLocation", location, view);
        if (!icon.empty())
            m_trail.writeString(RegHive::LocalMachine, entryKey(name), "DisplayIcon", icon, view);
        m_trail.writeString(RegHive::LocalMachine, entryKey(name), "DisplayName", name, view);
    }
    // Both uninstall keys exist, so that both passes run.
    void addBothUninstallKeys()
    {
        addUninstallEntry(RegView::Force32, "Plain32", {});
        addUninstallEntry(RegView::Force64, "Plain64", {});
    }

    bool logHas(const std::string& part) const
    {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    std::string logText() const
    {
        std::string text;
        for (const std::string& line : m_log)
            text += line + "\n";
        return text;
    }

    platformtest::RegistrySandbox m_registry; // first made, last gone: the trail uses it
    RegistryTrail m_trail;
    platformtest::WindowsPathSandbox m_files;
    std::string m_tag;
    std::string m_sid;
    fs::path m_profiles;
    // Handed to the scan by reference and filled by it. Some tests put "stale" into it beforehand
    // to show that a scan drops what an earlier one left.
    std::vector<std::string> m_appList;
    std::vector<std::string> m_log;
};

// ---- candidates -------------------------------------------------------------------------

TEST_F(SoftInfoScanTest, CandidatesReachTheListOnlyInsideAnInstallFolderAndOnce)
{
    // Three programs with three fates: lone has no uninstall entry, photo comes from the MuiCache
    // and store from the compatibility store, and the last two lie in folders that an uninstall
    // entry names.
    const std::string lone = addProgram("Lone\\lone.exe");
    const std::string photo = addProgram("Photo\\photo.exe");
    const std::string store = addProgram("Store\\store.exe");
    addBothMuiCaches(lone + ".ApplicationCompany");
    addBothMuiCaches(photo + ".FriendlyAppName");
    addStoreEntry(store);
    addBothUninstallKeys();
    addUninstallEntry(RegView::Force64, "Photo", m_files.path("Photo"));
    addUninstallEntry(RegView::Force64, "Store", m_files.path("Store"));

    m_appList = {"stale"};
    SoftInfoScan scan(setup(), m_appList);
    EXPECT_TRUE(scan.Scan()) << logText();
    // The candidates are lone, photo, lone, photo and store. The Photo entry moves the first photo
    // and the Store entry moves store, which leaves lone, lone and the second photo behind.
    EXPECT_EQ(m_appList, (std::vector<std::string>{photo, store}));
    // Each MuiCache reading gave lone and photo; the install folder took one photo.
    EXPECT_EQ(scan.AppPathList(), (std::vector<std::string>{lone, lone, photo}));
    EXPECT_TRUE(logHas("Add to list: " + photo));
    EXPECT_TRUE(logHas("Preapplist2: " + store));
}

TEST_F(SoftInfoScanTest, MuiCacheNamesAreCutAfterTheirLastExe)
{
    // No program file is made in this test, so the two paths found show that a MuiCache candidate
    // needs a profile but not a file on the disk.
    const std::string painter = m_files.path("P\\Painter 2023 x64.exe");
    // The folder ends in .exe too. A cut after the first .exe would leave N.exe, and only a cut
    // after the last one gives the path of nested.exe.
    const std::string nested = m_files.path("N.exe\\nested.exe");
    addProfile("Painter.xml");
    addProfile("nested.xml");
    addProfile("tool.xml");
    addProfile("noexe.xml");
    addMuiCache(RegHive::CurrentUser, painter + ".FriendlyAppName");
    addMuiCache(RegHive::CurrentUser, nested + ".ApplicationCompany");
    // The profile tool.xml exists, so only the upper case .EXE keeps this name out: the search for
    // .exe minds case. The next name has a profile as well and fails for want of any .exe.
    addMuiCache(RegHive::CurrentUser, m_files.path("T\\tool.EXE.FriendlyAppName"));
    addMuiCache(RegHive::CurrentUser, m_files.path("X\\noexe.FriendlyAppName"));

    SoftInfoScan scan(setup(), m_appList);
    EXPECT_TRUE(scan.GetSoftMuiCacheInfo());
    std::vector<std::string> found = scan.AppPathList();
    std::sort(found.begin(), found.end()); // Wine lists values sorted by name, the host as written
    EXPECT_EQ(found, (std::vector<std::string>{nested, painter}));
    EXPECT_TRUE(logHas("Preapplist2 MuiCache: " + painter));
    EXPECT_TRUE(logHas(m_files.path("X\\noexe.FriendlyAppName"))) << "every value name is logged";
}

TEST_F(SoftInfoScanTest, ValueOverTheDataBufferEndsTheMuiCacheList)
{
    // The names sort in the order written, as Wine lists them.
    const std::string first = addProgram("A\\a1.exe");
    const std::string big = addProgram("B\\b2.exe");
    const std::string last = addProgram("C\\c3.exe");
    addMuiCache(RegHive::CurrentUser, first + ".FriendlyAppName", "A");
    addMuiCache(RegHive::CurrentUser, big + ".FriendlyAppName", std::string(128, 'd')); // 258 bytes
    addMuiCache(RegHive::CurrentUser, last + ".FriendlyAppName", "C");

    SoftInfoScan scan(setup(), m_appList);
    EXPECT_TRUE(scan.GetSoftMuiCacheInfo());
    // The oversized value ends the listing instead of being passed over: c3 is missing although
    // its own data is short and it has a profile. What was found before the oversized value stays.
    EXPECT_EQ(scan.AppPathList(), std::vector<std::string>{first});
    EXPECT_TRUE(logHas("does not fit")) << logText();
}

TEST_F(SoftInfoScanTest, WithoutCandidatesTheResultIsFalseAndTheListEmpty)
{
    // This program gets no profile, so it is read and logged but never becomes a candidate. The
    // scan then stops before the uninstall entries, although both uninstall keys exist.
    addMuiCache(RegHive::CurrentUser, m_files.path("Q\\unprofiled.exe.FriendlyAppName"));
    addBothUninstallKeys();
    m_appList = {"stale"};
    SoftInfoScan scan(setup(), m_appList);
    EXPECT_FALSE(scan.Scan());
    EXPECT_TRUE(m_appList.empty());
    EXPECT_TRUE(logHas("Error :m_AppPathList.size()==0"));
    EXPECT_FALSE(logHas("GetSoftInfo")) << "the uninstall entries are not read";
}

// ---- the programs the desktop lists (the host's desktop entries) ------------------------

// The listed programs take the registry's place: each one's file goes through the profile
// test, then each listed program moves its candidate to the list, once.
TEST_F(SoftInfoScanTest, ListedProgramsAreTheCandidatesAndTheInstalledPrograms)
{
    const fs::path bin = m_profiles / "bin";
    fs::create_directories(bin);
    // Makes the file in the bin folder and returns its path as UTF-8 in a std::string, the form in
    // which the program list carries paths.
    const auto program = [&bin](const char* name) {
        std::ofstream(bin / name) << "#";
        const std::u8string path = (bin / name).u8string();
        return std::string(path.begin(), path.end());
    };
    const std::string krita = program("krita");
    const std::string gimp = program("gimp-2.10");
    const std::string editor = program("editor");
    // The file is made only to get its path and is removed at once. Its profile stays, so the
    // program passes the profile test but cannot be moved to the list, because the file is gone.
    const std::string gone = program("inkscape");
    fs::remove(bin / "inkscape");
    for (const char* profile : {"krita.xml", "gimp-2.10.xml", "inkscape.xml"})
        addProfile(profile);
    // A candidate of the registry, which is not read here.
    addBothMuiCaches(addProgram("Reg\\reg.exe") + ".FriendlyAppName");

    SoftInfoScan::Setup listed = setup();
    listed.listPrograms = [&](const SoftInfoScan::LogSink& log) {
        log("listing the desktop entries");
        return std::vector<platform::InstalledProgram>{
            {krita, "krita.desktop"}, {editor, "editor.desktop"}, {gimp, "gimp.desktop"},
            {krita, "krita-new.desktop"}, {gone, "inkscape.desktop"}};
    };
    m_appList = {"stale"};
    SoftInfoScan scan(listed, m_appList);
    EXPECT_TRUE(scan.Scan()) << logText();
    EXPECT_EQ(m_appList, (std::vector<std::string>{krita, gimp}));
    // The candidates are krita, gimp, krita and gone, as editor has no profile. The first krita
    // and gimp are moved; the second krita is already in the list and gone has no file, so those
    // two remain.
    EXPECT_EQ(scan.AppPathList(), (std::vector<std::string>{krita, gone}));
    EXPECT_TRUE(logHas("listing the desktop entries"));
    EXPECT_TRUE(logHas("Add to list: " + gimp + " (gimp.desktop)"));
    EXPECT_TRUE(logHas("Already in app list: " + krita));
    EXPECT_FALSE(logHas("MuiCache")) << "the registry is not read";

    // Programs without a profile: no candidate.
    listed.listPrograms = [&](const SoftInfoScan::LogSink&) {
        return std::vector<platform::InstalledProgram>{{editor, "editor.desktop"}};
    };
    SoftInfoScan unprofiled(listed, m_appList);
    // m_appList still holds krita and gimp from the scan before, so the empty list checked next
    // shows that a scan without candidates clears it as well.
    EXPECT_FALSE(unprofiled.Scan());
    EXPECT_TRUE(m_appList.empty());
    EXPECT_TRUE(logHas("Error :m_AppPathList.size()==0"));
}

// A stand-in for an account whose SID cannot be found; counts the look-ups.
class SidScan : public SoftInfoScan {
public:
    SidScan(Setup setup, std::vector<std::string>& appList, bool found)
        : SoftInfoScan(std::move(setup), appList)
        , m_found(found)
    {
    }
    bool GetCurrentUserSid(std::string& sid) override
    {
        // The look-up is counted before its outcome is decided, so failed ones count too. With
        // m_found false the real look-up is not made and sid keeps the value it had.
        ++lookups;
        return m_found && SoftInfoScan::GetCurrentUserSid(sid);
    }
    int lookups = 0;

private:
    bool m_found;
};

TEST_F(SoftInfoScanTest, UnknownSidSkipsOnlyTheSourcesThatNeedIt)
{
    const std::string mine = addProgram("M\\mine.exe");
    const std::string stored = addProgram("S\\stored.exe");
    addMuiCache(RegHive::CurrentUser, mine + ".FriendlyAppName");
    addStoreEntry(stored);

    SidScan scan(setup(), m_appList, false);
    EXPECT_FALSE(scan.ReadUserMuiCache());
    EXPECT_FALSE(scan.ReadCompatibilityStore());
    // The failed SID does not fail the whole step: the CurrentUser reading needs no SID and still
    // gives its program, while the two Users sources give nothing.
    EXPECT_TRUE(scan.GetSoftMuiCacheInfo());
    EXPECT_EQ(scan.AppPathList(), std::vector<std::string>{mine});
}

TEST_F(SoftInfoScanTest, UserSidIsKeptButTheStoreLooksItUpEachTime)
{
    const std::string stored = addProgram("S\\stored.exe");
    addStoreEntry(stored);
    // Gives the Users hive a MuiCache key to read. The program has no profile, so both readings
    // succeed without adding a path, and the list checked at the end holds only what came from the
    // store.
    addMuiCache(RegHive::Users, m_files.path("U\\unprofiled.exe.FriendlyAppName"));
    SidScan scan(setup(), m_appList, true);
    EXPECT_TRUE(scan.ReadUserMuiCache());
    EXPECT_TRUE(scan.ReadUserMuiCache());
    EXPECT_EQ(scan.lookups, 1);
    EXPECT_TRUE(scan.ReadCompatibilityStore());
    EXPECT_TRUE(scan.ReadCompatibilityStore());
    // One look-up came from the two MuiCache readings, which share the kept SID, and two from the
    // store readings, one each: 1 + 2 = 3.
    EXPECT_EQ(scan.lookups, 3);
    EXPECT_EQ(scan.AppPathList(), (std::vector<std::string>{stored, stored}));
}

// ---- the profile test -------------------------------------------------------------------

struct ProfileCase {
    const char* label;
    const char* program;                // relative to the file sandbox
    std::vector<const char*> profiles;  // in the profile folder
    std::vector<const char*> files;     // made in the file sandbox
    std::vector<const char*> expected;  // relative to the file sandbox
    // A row that sets this must also have an expected path, because the test joins the text with
    // expected.at(0), which throws on an empty list.
    const char* log;                    // logged with the path added, or nullptr
};

// GoogleTest finds this function through the type's namespace and prints the label in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ProfileCase& c, std::ostream* out)
{
    *out << c.label;
}

class ProfileRule : public SoftInfoScanTest, public testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileRule, AppendsWhatHasAProfile)
{
    const ProfileCase& c = GetParam();
    for (const char* profile : c.profiles) {
        // One row's profile lies in a subfolder, and a file stream does not create folders, so the
        // parent is made first. For a plain name it is m_profiles itself, which already exists.
        fs::create_directories((m_profiles / profile).parent_path());
        addProfile(profile);
    }
    for (const char* file : c.files)
        ASSERT_TRUE(platformtest::WindowsPathSandbox::createFile(m_files.path(file)));
    // Taken as written: a "/" in the program's name stays.
    const std::string program = m_files.root() + c.program;
    SoftInfoScan scan(setup(), m_appList);
    scan.MatchPresetAppProfiles(program);

    std::vector<std::string> expected;
    for (const char* path : c.expected)
        expected.push_back(m_files.path(path));
    EXPECT_EQ(scan.AppPathList(), expected);
    EXPECT_TRUE(logHas("Assistant: " + program));
    if (c.log) {
        EXPECT_TRUE(logHas(std::string(c.log) + " " + expected.at(0))) << logText();
    }
    // MatchPresetAppProfiles is called directly and only collects candidates. Moving them to the
    // application list is the work of a later step, so that list must stay untouched.
    EXPECT_TRUE(m_appList.empty());
}

// Most rows come in pairs that differ in one condition. For a.exe.b.exe the name is cut before the
// first .exe, so a.xml decides. Painter 2023 x64.exe is looked up as Painter.xml, but without the
// x64 part under its full name. wstart.exe needs no profile: it stands for a neighbouring file,
// HarmonyAdvanced.exe before HarmonyEssentials.exe. A slash in the program's name is refused
// although sub/krita.xml exists. The labels become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRule,
    testing::Values(
        ProfileCase{"PlainName", "K\\krita.exe", {"krita.xml"}, {}, {"K\\krita.exe"}, "Preapplist2:"},
        ProfileCase{"NoProfile", "K\\krita.exe", {"other.xml"}, {}, {}, nullptr},
        ProfileCase{"CutBeforeTheFirstExe", "A\\a.exe.b.exe", {"a.xml"}, {}, {"A\\a.exe.b.exe"}, "Preapplist2:"},
        ProfileCase{"WithoutExeTheWholeName", "A\\tool", {"tool.xml"}, {}, {"A\\tool"}, "Preapplist2:"},
        ProfileCase{"ExeIsMatchedWithCase", "A\\tool.EXE", {"tool.xml"}, {}, {}, nullptr},
        ProfileCase{"VersionedPainterUsesPainterXml", "P\\Painter 2023 x64.exe", {"Painter.xml"}, {},
                    {"P\\Painter 2023 x64.exe"}, "Preapplist2 MuiCache:"},
        ProfileCase{"VersionedPainterIgnoresItsOwnName", "P\\Painter 2023 x64.exe", {"Painter 2023 x64.xml"}, {}, {},
                    nullptr},
        ProfileCase{"ThirtyTwoBitPainter", "P\\Painter 2019 x86.exe", {"Painter.xml"}, {}, {"P\\Painter 2019 x86.exe"},
                    "Preapplist2 MuiCache:"},
        ProfileCase{"PainterWithoutArchitectureUsesItsOwnName", "P\\Painter 2023.exe", {"Painter 2023.xml"}, {},
                    {"P\\Painter 2023.exe"}, "Preapplist2 MuiCache:"},
        ProfileCase{"PainterWithoutArchitectureIgnoresPainterXml", "P\\Painter 2023.exe", {"Painter.xml"}, {}, {},
                    nullptr},
        ProfileCase{"Rebelle", "R\\Rebelle 7.exe", {"Rebelle.xml"}, {}, {"R\\Rebelle 7.exe"}, nullptr},
        ProfileCase{"RebelleNeedsRebelleXml", "R\\Rebelle 7.exe", {"Rebelle 7.xml"}, {}, {}, nullptr},
        ProfileCase{"LauncherFindsEssentials", "H\\wstart.exe", {}, {"H\\HarmonyEssentials.exe"},
                    {"H\\HarmonyEssentials.exe"}, "Preapplist2 Harmony apps:"},
        ProfileCase{"LauncherPrefersAdvanced", "H\\wstart.exe", {}, {"H\\HarmonyEssentials.exe", "H\\HarmonyAdvanced.exe"},
                    {"H\\HarmonyAdvanced.exe"}, "Preapplist2 Harmony apps:"},
        ProfileCase{"LauncherItselfIsNeverAdded", "H\\wstart.exe", {"wstart.xml"}, {"H\\wstart.exe"}, {}, nullptr},
        ProfileCase{"ProfileNameCannotLeaveTheFolder", "D\\sub/krita.exe", {"sub/krita.xml"}, {}, {}, nullptr}),
    [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.label); });

// ---- the uninstall entries --------------------------------------------------------------

struct UninstallEntry {
    // Decides which pass sees the entry: Force32 is read by pass 1 and Force64 by pass 2, both on
    // a 64-bit system, and Default by pass 3 on a 32-bit one.
    RegView view;
    const char* name;
    const char* folder;      // relative to the file sandbox
    bool otherCase;          // the install location upper case
    const char* icon;        // DisplayIcon relative to the file sandbox, or nullptr
};

struct PassCase {
    const char* label;
    bool is64BitSystem;
    std::vector<const char*> programs; // in both MuiCache readings
    std::vector<UninstallEntry> entries;
    std::vector<const char*> expected; // the application list, relative to the file sandbox
    const char* log;                   // a line that must be logged, or nullptr
};

void PrintTo(const PassCase& c, std::ostream* out)
{
    *out << c.label;
}

// Changes only a to z, whatever the locale, so the bytes of a UTF-8 character outside ASCII in the
// sandbox path stay whole. Case becomes CASE.
std::string upperAscii(std::string text)
{
    for (char& c : text)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

class UninstallPass : public SoftInfoScanTest, public testing::WithParamInterface<PassCase> {};

TEST_P(UninstallPass, MovesWhatLiesInsideAnInstallFolder)
{
    const PassCase& c = GetParam();
    // Every row has a candidate, so that the uninstall entries are read.
    addBothMuiCaches(addProgram("Other\\other.exe") + ".FriendlyAppName");
    for (const char* program : c.programs)
        addBothMuiCaches(addProgram(program) + ".FriendlyAppName");
    // Pass 1 fails the whole scan when its uninstall key is missing, so both keys must exist even
    // if a row has entries in one view only.
    if (c.is64BitSystem)
        addBothUninstallKeys();
    for (const UninstallEntry& entry : c.entries) {
        const std::string folder = m_files.path(entry.folder);
        std::string icon;
        if (entry.icon) {
            const std::string iconProgram(entry.icon);
            // The file is made under the name without an icon index: for Icon\x.exe,0 the cut
            // keeps everything up to .exe, while the registry value below keeps the ,0. No
            // MuiCache value is written for this program, so it can reach the list only through
            // the icon.
            addProgram(iconProgram.substr(0, iconProgram.find(".exe") + 4));
            icon = m_files.path(entry.icon);
        }
        addUninstallEntry(entry.view, entry.name, entry.otherCase ? upperAscii(folder) : folder, icon);
    }

    SoftInfoScan scan(setup(c.is64BitSystem), m_appList);
    EXPECT_TRUE(scan.Scan()) << logText();
    std::vector<std::string> expected;
    for (const char* path : c.expected)
        expected.push_back(m_files.path(path));
    EXPECT_EQ(m_appList, expected) << logText();
    if (c.log) {
        EXPECT_TRUE(logHas(c.log)) << logText();
    }
}

constexpr RegView k32 = RegView::Force32;
constexpr RegView k64 = RegView::Force64;
constexpr RegView kNative = RegView::Default;

// Each program starts with two copies among the candidates, one for each MuiCache reading. With
// one.exe and two.exe in Duo, the pass 1 entry takes one.exe, and the pass 2 entry then meets
// two.exe first, so both are listed. In the rows with CaseA and CaseB the first entry moves one
// copy, and the second entry finds the other copy and only logs that it is already there. Upper
// case locations match in pass 1 but not in passes 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, UninstallPass,
    testing::Values(
        PassCase{"OtherCaseMatchesInPass1", true, {"Case\\case.exe"}, {{k32, "Case", "Case", true, nullptr}},
                 {"Case\\case.exe"}, "Software64:"},
        PassCase{"OtherCaseFailsInPass2", true, {"Case\\case.exe"}, {{k64, "Case", "Case", true, nullptr}}, {},
                 "Software32:"},
        PassCase{"SameCaseMatchesInPass2", true, {"Case\\case.exe"}, {{k64, "Case", "Case", false, nullptr}},
                 {"Case\\case.exe"}, "Add to list:"},
        PassCase{"OnePathPerEntryAndPass", true, {"Duo\\one.exe", "Duo\\two.exe"},
                 {{k32, "Duo", "Duo", false, nullptr}, {k64, "Duo", "Duo", false, nullptr}},
                 {"Duo\\one.exe", "Duo\\two.exe"}, nullptr},
        PassCase{"OneEntryTakesTheFirstPath", true, {"Duo\\one.exe", "Duo\\two.exe"},
                 {{k64, "Duo", "Duo", false, nullptr}}, {"Duo\\one.exe"}, nullptr},
        PassCase{"SecondEntryOfPass1FindsTheSecondCopy", true, {"Case\\case.exe"},
                 {{k32, "CaseA", "Case", false, nullptr}, {k32, "CaseB", "Case", false, nullptr}},
                 {"Case\\case.exe"}, "Software:Already in list."},
        PassCase{"IconWithAnIndexIsNotUsed", true, {}, {{k64, "Icon", "Icon", false, "Icon\\x.exe,0"}}, {}, nullptr},
        PassCase{"IconNamingAFileIsUsed", true, {}, {{k64, "Icon", "Icon", false, "Icon\\x.exe"}}, {"Icon\\x.exe"},
                 nullptr},
        PassCase{"Pass3MatchesCase", false, {"Case\\case.exe"}, {{kNative, "Upper", "Case", true, nullptr}}, {},
                 "Software3232:"},
        PassCase{"Pass3ReadsNoIcon", false, {}, {{kNative, "Icon", "Icon", false, "Icon\\x.exe"}}, {}, nullptr},
        PassCase{"Pass3LogsTheSecondCopy", false, {"Case\\case.exe"},
                 {{kNative, "CaseA", "Case", false, nullptr}, {kNative, "CaseB", "Case", false, nullptr}},
                 {"Case\\case.exe"}, "Already in app list:"}),
    [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.label); });

TEST_F(SoftInfoScanTest, Pass1WithoutTheUninstallKeyFailsWithoutPass2)
{
    // Under Wine the registry is the real one and may have this key already. The missing key is
    // the point of the test, so it is skipped there rather than removing a key it did not make.
    if (keyExists(RegHive::LocalMachine, kUninstall, RegView::Force32))
        GTEST_SKIP() << "this system has a 32-bit uninstall key";
    const std::string program = addProgram("Case\\case.exe");
    addMuiCache(RegHive::CurrentUser, program + ".FriendlyAppName");
    // This entry would match the candidate if pass 2 ran, so the empty list below shows that the
    // scan ended with pass 1.
    addUninstallEntry(RegView::Force64, "Case", m_files.path("Case"));

    SoftInfoScan scan(setup(), m_appList);
    EXPECT_FALSE(scan.Scan());
    EXPECT_TRUE(m_appList.empty());
    EXPECT_TRUE(logHas("Error to open regedit 32."));
    EXPECT_FALSE(logHas("Software32:")) << "pass 2 does not run";
}

TEST_F(SoftInfoScanTest, UnreadableEntryValuesAreSkippedWithALogLine)
{
    const std::string program = addProgram("Case\\case.exe");
    addBothMuiCaches(program + ".FriendlyAppName");
    addBothUninstallKeys();
    m_trail.noteKey(RegHive::LocalMachine, entryKey("Dword"), k64);
    // Both values exist but are numbers where text is expected. Each has to be logged and passed
    // over without ending the pass, or the entries written after them would leave no log lines.
    m_trail.writeDword(RegHive::LocalMachine, entryKey("Dword"), "InstallLocation", 1, k64);
    m_trail.writeDword(RegHive::LocalMachine, entryKey("Dword"), "DisplayIcon", 1, k64);
    // Longer than MAX_PATH characters with the terminator: counts as absent.
    addUninstallEntry(k64, "Long", m_files.root() + std::string(260 - m_files.root().size(), 'l'));
    // The location names a folder without a candidate, so only the icon could bring case.exe into
    // the list. With 300 spaces behind it the value is over the limit, and it is dropped rather
    // than trimmed to a valid path.
    addUninstallEntry(k64, "LongIcon", m_files.path("Other"), m_files.path("Case\\case.exe") + std::string(300, ' '));
    // Only the part before a NUL would be a path to the file system: refused whole.
    addUninstallEntry(k64, "Nul", m_files.path("Case") + std::string(1, '\0') + "\\elsewhere");

    SoftInfoScan scan(setup(), m_appList);
    // True although the list stays empty: the result tells that there were candidates and that the
    // uninstall keys could be read, not that a program was listed.
    EXPECT_TRUE(scan.Scan());
    EXPECT_TRUE(m_appList.empty()) << logText();
    EXPECT_TRUE(logHas("InstallLocation is not text"));
    EXPECT_TRUE(logHas("DisplayIcon is not text"));
    EXPECT_TRUE(logHas("InstallLocation is longer than 259 characters")) << logText();
    EXPECT_TRUE(logHas("DisplayIcon is longer than 259 characters")) << logText();
    EXPECT_TRUE(logHas("InstallLocation holds a NUL character")) << logText();
}

} // namespace
