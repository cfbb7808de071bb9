// Windows only: the Wintab library exchange of a 32-bit service on 64-bit Windows (the 32-bit
// cross build, run under Wine's WOW64). There the system folder's name reaches two folders: the
// 32-bit libraries' while the file-system redirection is on, the native ones' while it is off.
// The exchange's first pass (redirection off) must serve the native library, its second the
// 32-bit one. A 64-bit process addresses the same library twice (ServiceCoreTest.cpp) and skips
// this test.
//
// It works on the system's own folders, the Wine prefix's: what it finds there it puts back.

#include "tests/service/ServiceTestSupport.h"

#include "platform/FileVersionInfo.h"
#include "platform/FsRedirectionScope.h"
#include "service/ServiceLog.h"
#include "service/WintabSwap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

using servicetest::kOther;
using servicetest::kOwn14;
using servicetest::kOwn15;
using servicetest::ServiceFixture;
using servicetest::utf8Of;
using servicetest::writeLibraryFile;

namespace {

// The Wintab files of one system folder, as the test found them, put back when it ends.
// native: the folder is read and written with the redirection off, on this thread.
class KeptLibraries {
    // Does work in the folder: with the redirection off, for the native one.
    template <typename Work>
    auto within(Work work) const
    {
        if (m_Native) {
            const platform::FsRedirectionScope off;
            return work();
        }
        return work();
    }

public:
    KeptLibraries(std::filesystem::path folder, bool native) : m_Folder(std::move(folder)), m_Native(native)
    {
        within([this] {
            for (const char* suffix : {"", WintabSwap::kOwnSuffix, WintabSwap::kOtherSuffix}) {
                std::ifstream in(file(suffix), std::ios::binary);
                m_Kept[suffix] = in ? std::optional<std::string>(std::string(std::istreambuf_iterator<char>(in), {}))
                                    : std::nullopt;
            }
        });
    }
    ~KeptLibraries()
    {
        within([this] {
            for (const auto& [suffix, bytes] : m_Kept) {
                std::error_code ignored;
                std::filesystem::remove(file(suffix), ignored);
                if (bytes)
                    std::ofstream(file(suffix), std::ios::binary).write(bytes->data(), std::streamsize(bytes->size()));
            }
        });
    }
    KeptLibraries(const KeptLibraries&) = delete;
    KeptLibraries& operator=(const KeptLibraries&) = delete;

    void write(const std::string& suffix, platform::FileVersion version) const
    {
        within([&] { writeLibraryFile(file(suffix), version); });
    }
    std::optional<platform::FileVersion> version() const
    {
        return within([this] { return platform::FileVersionInfo::read(utf8Of(file(""))); });
    }

private:
    std::filesystem::path file(const std::string& suffix) const
    {
        return m_Folder / (std::string(WintabSwap::kLibraryName) + suffix);
    }

    std::filesystem::path m_Folder;
    bool m_Native;
    std::map<std::string, std::optional<std::string>> m_Kept;
};

} // namespace

TEST_F(ServiceFixture, EachPassServesItsOwnSystemFolderUnderWow64)
{
    if (!platform::FileVersionInfo::isWow64())
        GTEST_SKIP() << "not a 32-bit process on 64-bit Windows: both passes address one library";
    const std::string system = platform::FileVersionInfo::systemFolder();
    const std::optional<std::string> wow64 = platform::FileVersionInfo::wow64SystemDirectory();
    ASSERT_FALSE(system.empty());
    ASSERT_TRUE(wow64.has_value());
    const KeptLibraries native(std::filesystem::u8path(system), true);
    const KeptLibraries thirtyTwo(std::filesystem::u8path(*wow64), false);

    // The system folder's name reaches the 32-bit library, or with the redirection off the
    // native one.
    native.write("", kOwn14);
    native.write(WintabSwap::kOwnSuffix, kOwn15);
    native.write(WintabSwap::kOtherSuffix, kOther);
    thirtyTwo.write("", kOther);
    thirtyTwo.write(WintabSwap::kOwnSuffix, kOwn15);
    thirtyTwo.write(WintabSwap::kOtherSuffix, kOther);
    ASSERT_EQ(platform::FileVersionInfo::read(system + "\\WinTab32.dll"), kOther);
    ASSERT_EQ(native.version(), kOwn14);

    // This system's device: each pass reads its folder's library and puts that folder's copy in
    // place.
    const ServiceLog log(utf8Of(m_Folder));
    const WintabSwap swap(log, system);
    swap.OnOwnDeviceArrival();
    EXPECT_EQ(logLinesStartingWith("StyloraService"),
              (std::vector<std::string>{"StyloraService：Stylora device DEVICEARRIVAL",
                                        "StyloraService:Wintab Version:1.4.0.0",
                                        "StyloraService:Wintab Version:7.1.0.0",
                                        "StyloraService：32 Is not Stylora-Wintab change.",
                                        "StyloraService：CopyFile kx DLL End"}));
    EXPECT_EQ(native.version(), kOwn15);
    EXPECT_EQ(thirtyTwo.version(), kOwn15);

    // The other vendor's device, with an older library of ours in the 32-bit folder: only the
    // native library, this system's, goes back to theirs.
    thirtyTwo.write("", kOwn14);
    std::filesystem::remove(m_Folder / ServiceLog::kFileName);
    swap.OnOtherDeviceArrival();
    EXPECT_EQ(logLinesStartingWith("StyloraService"),
              (std::vector<std::string>{"StyloraService： Wacom DEVICEARRIVAL",
                                        "StyloraService:Wintab Version:1.5.2.7",
                                        "StyloraService:Wintab Version:1.4.0.0",
                                        "StyloraService：32bit WinTab32 is not stylora-Wintab."}));
    EXPECT_EQ(native.version(), kOther);
    EXPECT_EQ(thirtyTwo.version(), kOwn14);
}
