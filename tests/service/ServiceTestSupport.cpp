#include "tests/service/ServiceTestSupport.h"

#include "platform/ConsoleSession.h"
#include "platform/ConsoleUser.h"
#include "platform/EventLog.h"
#include "platform/LocalTime.h"
#include "platform/ProcessList.h"
#include "platform/ServiceControl.h"
#include "platform/SessionLauncher.h"
#include "platform/SystemClock.h"
#include "tests/platform/ChildProcess.h"

#include <fstream>
#include <sstream>

namespace servicetest {
namespace {

// Correct for ASCII only: each character becomes its own byte followed by a zero byte, which is
// UTF-16 with the low byte first. Two zero bytes end the string, so the 11 letters of
// "Translation" take 24 bytes.
void appendUtf16(std::string& bytes, std::string_view ascii)
{
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    bytes.append(2, '\0');
}

// Lowest byte first whatever the machine's own order: 0xFEEF04BD is written as BD 04 EF FE.
void append32(std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A file whose bytes hold a version resource as a library's resource section holds it.
std::string versionResourceBytes(const platform::FileVersion& version)
{
    std::string block(6, '\0'); // wLength, wValueLength, wType: filled below
    appendUtf16(block, "VS_VERSION_INFO");
    // The fixed information has to begin on a multiple of four. The header's 6 bytes and the
    // name's 32 make 38, so two zero bytes bring it to 40.
    while (block.size() % 4)
        block += '\0';
    // The signature that marks the fixed file information, followed by that structure's own
    // version, 1.0.
    append32(block, 0xFEEF04BDu);
    append32(block, 0x00010000u);
    append32(block, (std::uint32_t{version.major} << 16) | version.minor);
    append32(block, (std::uint32_t{version.build} << 16) | version.revision);
    // The structure is 52 bytes long and the four values above fill 16 of them, which leaves 36.
    block.append(36, '\0'); // the rest of the fixed information
    block.append(6, '\0');
    appendUtf16(block, "VarFileInfo");
    while (block.size() % 4)
        block += '\0';
    block.append(6, '\0');
    appendUtf16(block, "Translation");
    // The low half, 0x0409, is US English and the high half, 0x04B0, is code page 1200, Unicode.
    append32(block, 0x04B00409u);
    // The length can be filled in only now that the block is complete. It is 16 bits wide with the
    // low byte first; the block comes to 158 bytes, so the two bytes are 9E 00.
    block[0] = static_cast<char>(block.size() & 0xFF);
    block[1] = static_cast<char>(block.size() >> 8);
    std::string file = "MZ";
    // Pads to 64 bytes, the size of a DOS header. As 64 is a multiple of four, what was aligned
    // within the block stays aligned in the file.
    file.resize(64, '\0');
    return file + block;
}

// Lets log lines be compared with the UTF-8 literals in the tests. The full-width colon U+FF1A,
// for one, takes the three-byte branch and becomes EF BC 9A.
std::string fromUtf16(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // Joins a surrogate pair into one character and steps over its second half: D83D DE00
        // gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The length check keeps a high half at the very
        // end from reading past the text.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size())
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

} // namespace

// Goes through u8string because path::string() would give the local code page on Windows. The
// char8_t units are copied byte for byte.
std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void ServiceFixture::SetUp()
{
    const std::string name = platformtest::uniqueName(
        testing::UnitTest::GetInstance()->current_test_info()->name(), "service-");
    std::string folderName;
    // The name of a parameterised test contains slashes, which would otherwise turn the one folder
    // into nested ones.
    for (char c : name)
        folderName += (c == '/' || c == '\\') ? '_' : c;
    m_Folder = std::filesystem::temp_directory_path() / folderName;
    m_SystemFolder = m_Folder / "System32";
    std::filesystem::create_directories(m_SystemFolder);
    platform::LocalTime::setForTesting(platform::LocalDateTime{2024, 3, 5, 14, 7, 9});
    platform::EventLog::setRecordingForTesting(true);
    platform::SessionLauncher::setRecordingForTesting(true);
    platform::SessionLauncher::clearRecordedLaunches();
    // An empty list means that no process runs, whereas nullopt, as in TearDown, brings the real
    // list back.
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{});
    platform::ConsoleSession::setActiveIdForTesting(1);
    platform::ServiceControl::resetForTesting();
}

void ServiceFixture::TearDown()
{
    platform::LocalTime::setForTesting(std::nullopt);
    platform::EventLog::setRecordingForTesting(false);
    platform::SessionLauncher::setRecordingForTesting(false);
    // SetUp does not touch this setting or the console user's SID below, but a test may, so both
    // are put back here as well.
    platform::SessionLauncher::setConsoleUserMissingForTesting(false);
    platform::ProcessList::setForTesting(std::nullopt);
    platform::ConsoleSession::setActiveIdForTesting(std::nullopt);
    platform::ConsoleUser::setSidForTesting(std::nullopt);
    platform::ServiceControl::resetForTesting();
    std::error_code ignored;
    // With the error code a file that cannot be deleted, such as a program still running on
    // Windows, does not throw out of TearDown.
    std::filesystem::remove_all(m_Folder, ignored);
}

CPentabletDriver_ServerModule::Setup ServiceFixture::setup() const
{
    CPentabletDriver_ServerModule::Setup setup;
    setup.folder = utf8Of(m_Folder);
    setup.executable = utf8Of(m_Folder / CPentabletDriver_ServerModule::kExecutableName);
    setup.systemFolder = utf8Of(m_SystemFolder);
    setup.serviceName = platformtest::uniqueName("StyloraService", "");
    // The order must be that of ServiceEventIndex, since tests pick a name by that index.
    // "Global\" is the namespace that all sessions share on Windows.
    setup.eventNames = {platformtest::uniqueName("WacomDevice_Connect", "Global\\"),
                        platformtest::uniqueName("DravikDevice_Connect", "Global\\"),
                        platformtest::uniqueName("RunAsSystem", "Global\\"),
                        platformtest::uniqueName("DravikDriver_Open", "Global\\")};
    return setup;
}

std::string ServiceFixture::libraryPath(const std::string& suffix) const
{
    return utf8Of(m_SystemFolder / ("WinTab32.dll" + suffix));
}

void ServiceFixture::writeLibrary(const std::string& suffix, std::optional<platform::FileVersion> version) const
{
    writeLibraryFile(m_SystemFolder / ("WinTab32.dll" + suffix), version);
}

void writeLibraryFile(const std::filesystem::path& target, std::optional<platform::FileVersion> version)
{
#ifdef STYLORA_TEST_LIBRARY_FOLDER
    // Real libraries with version resources (the cross build makes them with windres).
    if (version) {
        const std::string name = "wintab" + std::to_string(version->major) + std::to_string(version->minor) + ".dll";
        std::filesystem::copy_file(std::filesystem::path(STYLORA_TEST_LIBRARY_FOLDER) / name, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return;
    }
#endif
    // Binary mode matters on Windows, where text mode would put an extra byte before each 0A in
    // the version data.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    const std::string bytes = version ? versionResourceBytes(*version) : std::string("MZ no version here");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<platform::FileVersion> ServiceFixture::libraryVersion(const std::string& suffix) const
{
    return platform::FileVersionInfo::read(libraryPath(suffix));
}

std::vector<std::string> ServiceFixture::logLines(std::string* raw) const
{
    // A log that does not exist yet gives no lines and no error, so tests may poll before the
    // service has written anything.
    std::ifstream in(m_Folder / ServiceLog::kFileName, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    if (raw)
        *raw = bytes;
    std::u16string text;
    // Skips the byte order mark if there is one and joins two bytes into a unit, low byte first.
    // An odd byte at the end, as a read during a write may find, is left out.
    for (std::size_t i = bytes.starts_with("\xFF\xFE") ? 2 : 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u" \r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string line = text.substr(start, end - start);
        // The first 20 characters are the time stamp; a shorter line is kept whole. The step of 3
        // below passes over the closing space, carriage return and line feed, and after an
        // unclosed last line it ends the loop.
        lines.push_back(fromUtf16(line.size() >= 20 ? line.substr(20) : line));
        start = end + 3;
    }
    return lines;
}

std::vector<std::string> ServiceFixture::logLinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> lines;
    for (std::string& line : logLines()) {
        if (line.starts_with(prefix))
            lines.push_back(std::move(line));
    }
    return lines;
}

// A line written before the call counts too, so this suits lines expected once; repeated ones have
// to be counted. The whole log is read again on each round.
bool ServiceFixture::waitForLogLine(const std::string& line) const
{
    const std::uint64_t start = platform::SystemClock::tickCount64();
    while (platform::SystemClock::tickCount64() - start < platformtest::kPatienceMs) {
        for (const std::string& logged : logLines()) {
            if (logged == line)
                return true;
        }
        platform::SystemClock::sleepMs(10);
    }
    return false;
}

// The copy runs under the given name, so it is found in the process list as the program it stands
// for.
void ServiceFixture::installSleeper(const std::string& name) const
{
    std::filesystem::copy_file(STYLORA_TEST_SLEEPER, m_Folder / name, std::filesystem::copy_options::overwrite_existing);
}

} // namespace servicetest
