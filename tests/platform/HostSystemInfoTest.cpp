// The host's stand-ins for facts Windows keeps about the user: the user-interface language,
// the user's folder (the XDG configuration folder) with its move from the former place, and
// the installed programs (the XDG desktop entries of tests/fixtures/guide/applications).

#include "platform/InstalledPrograms.h"
#include "platform/OsInfo.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"
#include "platform/UserProfile.h"
#include "platform/host/LocaleLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and restores what was there.
class ScopedEnvironment {
public:
    // A null value removes the variable, while "" sets it to an empty text; the cases below need
    // both, since code under test may treat them differently.
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Objects for the same variable may be nested: they end in reverse order, so each puts back
    // what it found.
    ~ScopedEnvironment()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    // Empty when the variable was not set at all, which the destructor must tell apart from set to
    // an empty text.
    std::optional<std::string> m_old;
};

// The locale's variables unset (or set) for one scope.
class ScopedLocale {
public:
    // All four variables are changed even when only one matters, so that the locale of the session
    // running the tests cannot decide a result.
    ScopedLocale(const char* language, const char* all, const char* messages, const char* lang)
        : m_language("LANGUAGE", language), m_all("LC_ALL", all), m_messages("LC_MESSAGES", messages),
          m_lang("LANG", lang)
    {
    }

private:
    ScopedEnvironment m_language, m_all, m_messages, m_lang;
};

struct LanguageCase {
    const char* environment; // nullptr: unset
    LanguageId expected;
};

class HostUiLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(HostUiLanguage, ComesFromTheEnvironmentWithEnglishAsDefault)
{
    const LanguageCase& c = GetParam();
    // A locale that the override, when set, wins over; without one, it is looked at (below).
    const bool set = c.environment && *c.environment;
    // With an override the locale is German, so an expected 1033 for "65536" also proves that a
    // bad override gives English and does not fall through to 1031. With the override null or
    // empty the locale must be unset, or LANG would decide.
    ScopedLocale locale(nullptr, nullptr, nullptr, set ? "de_DE.UTF-8" : nullptr);
    ScopedEnvironment environment("STYLORA_UI_LANGUAGE", c.environment);
    EXPECT_EQ(SystemInfo::queryUiLanguageId(), c.expected);
}

// The accepted numbers end at 65535, the largest 16-bit value. The whole text has to be a decimal
// number: "1031 " fails for its trailing space and "0x804" for its prefix.
INSTANTIATE_TEST_SUITE_P(Values, HostUiLanguage,
                         testing::Values(LanguageCase{nullptr, 1033}, LanguageCase{"", 1033},
                                         LanguageCase{"2052", 2052}, LanguageCase{"20490", 20490},
                                         LanguageCase{"65535", 65535},
                                         // not a LANGID: the default
                                         LanguageCase{"65536", 1033}, LanguageCase{"0", 1033},
                                         LanguageCase{"-1", 1033}, LanguageCase{"0x804", 1033},
                                         LanguageCase{"1031 ", 1033}, LanguageCase{"German", 1033}));

// Without STYLORA_UI_LANGUAGE the session's locale gives the language: the first of LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG that is set decides; LANGUAGE is a list whose first entry with
// a language of the table counts; English when the deciding one names none.
struct LocaleCase {
    // The fields stand in order of precedence, strongest first; nullptr leaves the variable unset.
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    LanguageId expected;
};

class HostLocaleLanguage : public testing::TestWithParam<LocaleCase> {};

TEST_P(HostLocaleLanguage, ComesFromTheFirstLocaleVariableSet)
{
    const LocaleCase& c = GetParam();
    // The override would win over every locale variable, so it is removed before the locale is
    // set.
    ScopedEnvironment override("STYLORA_UI_LANGUAGE", nullptr);
    ScopedLocale locale(c.language, c.all, c.messages, c.lang);
    EXPECT_EQ(SystemInfo::queryUiLanguageId(), c.expected);
}

// In "nl:pl:de" the entry nl is passed over and pl gives 1045. With "nl" alone the result is 1033
// and not the 1031 of LANG, because LANGUAGE was set and so has already decided.
INSTANTIATE_TEST_SUITE_P(
    Values, HostLocaleLanguage,
    testing::Values(LocaleCase{nullptr, nullptr, nullptr, "de_DE.UTF-8", 1031},
                    LocaleCase{nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", 1036},
                    LocaleCase{nullptr, "ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", 1041},
                    LocaleCase{"it", "ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", 1040},
                    // empty is unset
                    LocaleCase{"", "", "", "ko_KR.UTF-8", 1042},
                    // a list: the first entry of the table's languages
                    LocaleCase{"nl:pl:de", nullptr, nullptr, "de_DE.UTF-8", 1045},
                    LocaleCase{"nl", nullptr, nullptr, "de_DE.UTF-8", 1033},
                    // the deciding variable names no language of the table
                    LocaleCase{nullptr, "nl_NL.UTF-8", nullptr, "de_DE.UTF-8", 1033},
                    LocaleCase{nullptr, "C", nullptr, "de_DE.UTF-8", 1033},
                    LocaleCase{nullptr, nullptr, nullptr, "C.UTF-8", 1033},
                    LocaleCase{nullptr, nullptr, nullptr, "POSIX", 1033},
                    LocaleCase{nullptr, nullptr, nullptr, nullptr, 1033}));

struct LocaleNameCase {
    const char* locale;
    LanguageId expected; // 0: no language of the table
};

class LocaleNames : public testing::TestWithParam<LocaleNameCase> {};

// Asks the table directly, without the environment. A name it does not know gives 0 here; the 1033
// that the tests above expect in such a case is added outside this lookup.
TEST_P(LocaleNames, NameTheLanguageOfTheTable)
{
    EXPECT_EQ(LocaleLanguage::ofLocale(GetParam().locale), GetParam().expected) << GetParam().locale;
}

// For most languages the territory changes nothing: de_AT gives the same 1031 as de_DE, and es_MX
// gives 3082. The language part must match whole and in lower case, so "german" and "DE_de" give
// 0, as does "_DE" with its empty language.
INSTANTIATE_TEST_SUITE_P(
    Values, LocaleNames,
    testing::Values(LocaleNameCase{"en_US.UTF-8", 1033}, LocaleNameCase{"en_GB", 1033}, LocaleNameCase{"en", 1033},
                    LocaleNameCase{"de_AT.UTF-8", 1031}, LocaleNameCase{"de_CH.ISO-8859-1@euro", 1031},
                    LocaleNameCase{"fr_CA.UTF-8", 1036}, LocaleNameCase{"es_MX.UTF-8", 3082},
                    LocaleNameCase{"it_IT", 1040}, LocaleNameCase{"ja_JP.eucJP", 1041}, LocaleNameCase{"ko_KR", 1042},
                    LocaleNameCase{"ru_RU.KOI8-R", 1049}, LocaleNameCase{"th_TH", 1054}, LocaleNameCase{"vi_VN", 1066},
                    LocaleNameCase{"pl_PL", 1045},
                    // Portuguese and Chinese by territory, Chinese also by script
                    LocaleNameCase{"pt_BR.UTF-8", 1046}, LocaleNameCase{"pt_PT.UTF-8", 2070}, LocaleNameCase{"pt", 2070},
                    LocaleNameCase{"zh_CN.UTF-8", 2052}, LocaleNameCase{"zh_TW.UTF-8", 1028},
                    LocaleNameCase{"zh_HK.UTF-8", 3076}, LocaleNameCase{"zh_MO", 5124}, LocaleNameCase{"zh_SG", 4100},
                    LocaleNameCase{"zh-Hant", 1028}, LocaleNameCase{"zh@Hant", 1028}, LocaleNameCase{"zh", 2052},
                    // no language of the table
                    LocaleNameCase{"nl_NL.UTF-8", 0}, LocaleNameCase{"sr_RS@latin", 0}, LocaleNameCase{"C", 0},
                    LocaleNameCase{"POSIX", 0}, LocaleNameCase{"", 0}, LocaleNameCase{"_DE", 0},
                    LocaleNameCase{"german", 0}, LocaleNameCase{"DE_de", 0}));

// A temporary home folder, removed with everything in it.
class TemporaryHome {
public:
    // The process id keeps test runs at the same time apart. Within one test each home needs its
    // own label, since the constructor deletes a folder of the same name, which also clears what
    // an aborted run left. The temporary folder is looked up here, once, so a later change of
    // TMPDIR does not move the home.
    explicit TemporaryHome(const std::string& label)
        : m_path(fs::temp_directory_path() / ("stylora-" + label + "-" + std::to_string(getpid())))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TemporaryHome() { fs::remove_all(m_path); }
    // A copy would delete the folder in its destructor while the first object still uses it.
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct FolderCase {
    const char* configHome; // XDG_CONFIG_HOME, nullptr: unset
    const char* expected;   // the user folder; "~" stands for the home folder
};

class HostUserFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(HostUserFolder, FollowsXdgConfigHome)
{
    const ScopedEnvironment config("XDG_CONFIG_HOME", GetParam().configHome);
    std::string expected = GetParam().expected;
    // Only the tilde is replaced: "~/.config/Stylora" becomes "/home/someone/.config/Stylora".
    if (expected.starts_with("~"))
        expected = "/home/someone" + expected.substr(1);
    // The home folder is passed in and nothing is created, so /home/someone need not exist.
    EXPECT_EQ(UserProfile::userFolder("/home/someone"), expected);
    EXPECT_EQ(UserProfile::registryFolder("/home/someone"), expected + "/registry");
}

INSTANTIATE_TEST_SUITE_P(Values, HostUserFolder,
                         testing::Values(FolderCase{nullptr, "~/.config/Stylora"}, FolderCase{"", "~/.config/Stylora"},
                                         FolderCase{"/srv/conf", "/srv/conf/Stylora"},
                                         // a relative path is not a configuration folder
                                         FolderCase{"conf", "~/.config/Stylora"}));

// Follows the whole chain of defaults: no folder set by call, no STYLORA_REGISTRY_DIR and no
// XDG_CONFIG_HOME, which leaves HOME as the base.
TEST(HostUserProfile, RegistryLivesInTheUserFolderUnlessTheEnvironmentSaysOtherwise)
{
    const ScopedEnvironment registry("STYLORA_REGISTRY_DIR", nullptr);
    const ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    const ScopedEnvironment home("HOME", "/home/someone");
    // The folder set by call belongs to the process, not to a test, so one left by an earlier test
    // would win over the environment.
    Registry::setStorageDirectory({});
    EXPECT_EQ(Registry::storageDirectory(), "/home/someone/.config/Stylora/registry");
}

TEST(HostUserProfile, ParentFolderIsMadeWithItsParents)
{
    const ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    const TemporaryHome home("profile");

    EXPECT_TRUE(UserProfile::ensureParentFolder(home.path().string()));
    EXPECT_TRUE(fs::is_directory(home.path() / ".config"));
    EXPECT_FALSE(fs::exists(home.path() / "AppData")) << "nothing of Windows' profile is made";
    // A marker that would vanish if the second call made the folder anew. The unnamed stream
    // closes at the end of the statement, so the file is complete before that call.
    std::ofstream(home.path() / ".config" / "kept.txt") << "x";
    EXPECT_TRUE(UserProfile::ensureParentFolder(home.path().string())) << "an existing folder is fine";
    EXPECT_TRUE(fs::exists(home.path() / ".config" / "kept.txt"));

    // A file where the folder should be, or a home that is a file: no folder, the file stays.
    const fs::path blocked = home.path() / "blocked";
    fs::create_directories(blocked);
    std::ofstream(blocked / ".config") << "not a folder";
    EXPECT_FALSE(UserProfile::ensureParentFolder(blocked.string()));
    EXPECT_TRUE(fs::is_regular_file(blocked / ".config"));
    // Here the home itself is a file, so no folder can be made below it.
    std::ofstream(home.path() / "file") << "not a folder";
    EXPECT_FALSE(UserProfile::ensureParentFolder((home.path() / "file").string()));

    EXPECT_FALSE(UserProfile::ensureParentFolder(""));
}

// A user folder and a registry at their former places.
void makeFormerFolders(const fs::path& home, const fs::path& configHome)
{
    // The nested apps folder makes sure that a move takes the whole tree and not just the files at
    // the top.
    fs::create_directories(home / "AppData/Roaming/Stylora/apps");
    std::ofstream(home / "AppData/Roaming/Stylora/config.xml") << "<Config/>";
    std::ofstream(home / "AppData/Roaming/Stylora/apps/gimp.xml") << "<App/>";
    // This "stylora" and the new "Stylora" differ only in case, so the tests need a file system
    // that tells them apart.
    fs::create_directories(configHome / "stylora/registry");
    std::ofstream(configHome / "stylora/registry/HKEY_CURRENT_USER.ini") << "[Software]";
}

struct MoveCase {
    const char* label;
    bool configHomeOnOtherFileSystem; // XDG_CONFIG_HOME in /dev/shm: a copy, not a rename
};

class HostFormerFolders : public testing::TestWithParam<MoveCase> {};

// Moves both former folders, checks the reported places, the content and what is left behind, then
// calls again to see that nothing remains to be moved.
TEST_P(HostFormerFolders, AreMovedOnceWithTheirContent)
{
    const TemporaryHome home("former");
    // Filled only in the case with two file systems; it must live to the end of the test because
    // configHome then points into it.
    std::optional<TemporaryHome> elsewhere;
    fs::path configHome = home.path() / ".config";
    if (GetParam().configHomeOnOtherFileSystem) {
        if (!fs::is_directory("/dev/shm"))
            GTEST_SKIP() << "no /dev/shm";
        // TemporaryHome takes its place from TMPDIR, so the variable is changed just while
        // elsewhere is built. It is restored at the end of this block, and the folder stays in
        // /dev/shm.
        const ScopedEnvironment temp("TMPDIR", "/dev/shm");
        elsewhere.emplace("former-config");
        configHome = elsewhere->path() / "config";
    }
    // In the case with one file system the variable is unset, and the default is the same
    // home/.config that configHome already names.
    const ScopedEnvironment config("XDG_CONFIG_HOME",
                                   GetParam().configHomeOnOtherFileSystem ? configHome.c_str() : nullptr);
    makeFormerFolders(home.path(), configHome);

    const std::vector<UserProfile::Move> moves = UserProfile::moveFormerFolders(home.path().string());
    // Stops the test on a wrong count, since both elements are indexed next.
    ASSERT_EQ(moves.size(), 2u);
    // The order matters: the registry's new place lies inside the new user folder. Were the
    // registry moved first, Stylora would already exist and the user folder's move would end as
    // TargetExists.
    EXPECT_EQ(moves[0].from, (home.path() / "AppData/Roaming/Stylora").string());
    EXPECT_EQ(moves[0].to, (configHome / "Stylora").string());
    EXPECT_EQ(moves[1].from, (configHome / "stylora/registry").string());
    EXPECT_EQ(moves[1].to, (configHome / "Stylora/registry").string());
    for (const UserProfile::Move& move : moves) {
        EXPECT_EQ(move.outcome, UserProfile::Move::Outcome::Moved) << move.from << ": " << move.error;
        EXPECT_FALSE(fs::exists(move.from));
    }
    EXPECT_FALSE(fs::exists(home.path() / "AppData")) << "the empty folders above it go too";
    EXPECT_EQ(readFile(configHome / "Stylora/config.xml"), "<Config/>");
    EXPECT_EQ(readFile(configHome / "Stylora/apps/gimp.xml"), "<App/>");
    EXPECT_EQ(readFile(configHome / "Stylora/registry/HKEY_CURRENT_USER.ini"), "[Software]");
    // makeFormerFolders puts no dot names here, so one found now could only come from the move
    // itself.
    for (const auto& entry : fs::directory_iterator(configHome))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();

    // With no former folder left the list is empty; there is no entry that reports a skipped move.
    EXPECT_TRUE(UserProfile::moveFormerFolders(home.path().string()).empty()) << "moved once";
}

INSTANTIATE_TEST_SUITE_P(Values, HostFormerFolders,
                         testing::Values(MoveCase{"same file system", false}, MoveCase{"other file system", true}),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                             // Test names in GoogleTest may not contain spaces, so the label
                             // cannot serve as the name.
                             return info.param.configHomeOnOtherFileSystem ? "OtherFileSystem" : "SameFileSystem";
                         });

// Goes through three homes: one where both targets exist, one whose roaming folder has another
// program's folder, and one where the target cannot be created.
TEST(HostUserProfile, FormerFoldersStayWhenTheNewOnesExistOrCannotBeMade)
{
    const ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    const TemporaryHome home("former-kept");
    makeFormerFolders(home.path(), home.path() / ".config");
    // Creates both targets at once, since the registry folder lies in the user folder.
    fs::create_directories(home.path() / ".config/Stylora/registry");
    std::ofstream(home.path() / ".config/Stylora/config.xml") << "<New/>";

    std::vector<UserProfile::Move> moves = UserProfile::moveFormerFolders(home.path().string());
    ASSERT_EQ(moves.size(), 2u);
    for (const UserProfile::Move& move : moves) {
        EXPECT_EQ(move.outcome, UserProfile::Move::Outcome::TargetExists) << move.from;
        EXPECT_TRUE(fs::is_directory(move.from));
    }
    EXPECT_EQ(readFile(home.path() / ".config/Stylora/config.xml"), "<New/>");
    // A roaming folder holding more than the user folder stays.
    const TemporaryHome shared("former-shared");
    fs::create_directories(shared.path() / "AppData/Roaming/Stylora");
    fs::create_directories(shared.path() / "AppData/Roaming/Other");
    moves = UserProfile::moveFormerFolders(shared.path().string());
    // Only the user folder was created in this home, so the absent former registry adds no entry.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].outcome, UserProfile::Move::Outcome::Moved);
    // Clearing away empty parents has to stop at Roaming, which still holds Other.
    EXPECT_TRUE(fs::is_directory(shared.path() / "AppData/Roaming/Other"));
    EXPECT_EQ(readFile(home.path() / "AppData/Roaming/Stylora/config.xml"), "<Config/>");

    // The new place cannot be made: a file where ~/.config belongs.
    const TemporaryHome blocked("former-blocked");
    fs::create_directories(blocked.path() / "AppData/Roaming/Stylora");
    // A file in the way blocks the folder even for root, whom missing write permission would not
    // stop.
    std::ofstream(blocked.path() / ".config") << "not a folder";
    moves = UserProfile::moveFormerFolders(blocked.path().string());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].outcome, UserProfile::Move::Outcome::Failed);
    EXPECT_FALSE(moves[0].error.empty());
    EXPECT_TRUE(fs::is_directory(blocked.path() / "AppData/Roaming/Stylora"));
}

// The applications folders: $XDG_DATA_HOME's first, then those of $XDG_DATA_DIRS; a variable
// unset, empty or not absolute gives the defaults.
TEST(HostInstalledPrograms, FoldersFollowXdgDataHomeAndDirs)
{
    const ScopedEnvironment home("HOME", "/home/someone");
    {
        // The inner block tries unset and empty; its objects restore both variables before the
        // second half sets its own values.
        const ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
        const ScopedEnvironment dataDirs("XDG_DATA_DIRS", "");
        EXPECT_EQ(InstalledPrograms::folders(),
                  (std::vector<std::string>{"/home/someone/.local/share/applications",
                                            "/usr/local/share/applications", "/usr/share/applications"}));
    }
    const ScopedEnvironment dataHome("XDG_DATA_HOME", "relative/share");
    // Splits at the colons into "/opt/share/", "", "relative" and "/usr/share". The empty and the
    // relative part are dropped, and the trailing slash does not lead to a double one in the
    // result.
    const ScopedEnvironment dataDirs("XDG_DATA_DIRS", "/opt/share/::relative:/usr/share");
    EXPECT_EQ(InstalledPrograms::folders(),
              (std::vector<std::string>{"/home/someone/.local/share/applications", "/opt/share/applications",
                                        "/usr/share/applications"}));
}

// The fixture's entries with their programs in a folder of $PATH (krita a link to the real
// file), and a second folder whose entries of the same ids the first decides.
TEST(HostInstalledPrograms, ListsTheEntriesOfInstalledProgramsInOrder)
{
    const TemporaryHome root("desktop-entries");
    const fs::path bin = root.path() / "bin";
    const fs::path real = root.path() / "lib/krita-5/krita";
    fs::create_directories(bin);
    fs::create_directories(real.parent_path());
    // Writes a small script, gives its owner the right to run it and returns its path with links
    // resolved. The resolved form is needed because the temporary folder may itself be reached
    // through a link, while the listing is compared with real paths.
    const auto program = [](const fs::path& path) {
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, fs::perms::owner_all);
        return fs::canonical(path).string();
    };
    const std::string krita = program(real);
    // The real file's folder is not in $PATH, so krita is found only through this link, yet the
    // listing must name the real file.
    fs::create_symlink(real, bin / "krita");
    const std::string gimp = program(bin / "gimp-2.10");
    const std::string inkscape = program(bin / "inkscape");
    const std::string mypaint = program(bin / "mypaint");
    const fs::path second = root.path() / "second";
    fs::create_directories(second);
    // Has the same id as the fixture's entry but another program; if it were used, mypaint would
    // be listed for krita.desktop.
    std::ofstream(second / "krita.desktop") << "[Desktop Entry]\nType=Application\nExec=mypaint\n";
    // The fixture's hidden entry of this id also hides this one, although inkscape is installed.
    std::ofstream(second / "hidden.desktop") << "[Desktop Entry]\nType=Application\nExec=inkscape\n";
    // An id of its own, so it is listed even though gimp already appears through another entry;
    // the %U is an argument and not part of the program.
    std::ofstream(second / "extra.desktop") << "[Desktop Entry]\nType=Application\nExec=gimp-2.10 %U\n";

    // Replaces $PATH entirely, so programs installed on the machine cannot enter the list. The
    // relative folder in front must not disturb the search.
    const ScopedEnvironment path("PATH", ("relative:" + bin.string()).c_str());
    const std::string fixture = STYLORA_DESKTOP_ENTRY_FIXTURES;
    std::vector<std::string> log;
    // The last folder does not exist; it must add neither a program nor a log line.
    const std::vector<InstalledProgram> programs = InstalledPrograms::listFolders(
        {fixture, second.string(), (root.path() / "missing").string()},
        [&log](const std::string& line) { log.push_back(line); });

    std::vector<std::string> executables, entries;
    for (const InstalledProgram& p : programs) {
        executables.push_back(p.executable);
        entries.push_back(fs::path(p.entry).filename().string());
    }
    // The fixture's entries come first and extra.desktop last, following the order of the folders.
    // Within the fixture the order is not that of the file names: mypaint stands before inkscape.
    EXPECT_EQ(executables, (std::vector<std::string>{gimp, mypaint, inkscape, krita, gimp}));
    EXPECT_EQ(entries, (std::vector<std::string>{"gimp.desktop", "mypaint.desktop", "inkscape.desktop",
                                                 "krita.desktop", "extra.desktop"}));
    // One line for each malformed entry, none for the hidden, the links and the absent programs.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Desktop entry " + fixture + "/bad-noexec.desktop is skipped: it has no Exec",
                       "Desktop entry " + fixture + "/bad-nogroup.desktop is skipped: line 1 is no key=value line of a group",
                       "Desktop entry " + fixture + "/bad-quote.desktop is skipped: its Exec cannot be read: \"krita --new"}));
}

} // namespace
