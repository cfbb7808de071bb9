/*
 * Finds a version resource by searching a file's raw bytes for its key text, without parsing the
 * headers of the program around it. A hit counts only when the signature of the fixed information
 * follows at the aligned place; otherwise the search goes on behind it. Apart from that it answers
 * the system folder, which a test may override under a lock.
 */
#include "platform/FileVersionInfo.h"

#include <mutex>

namespace platform {
namespace {

struct SystemFolderOverride {
    std::mutex mutex;
    std::optional<std::string> folder;
};

SystemFolderOverride& systemFolderOverride()
{
    static SystemFolderOverride value;
    return value;
}

// Starts at the highest byte and shifts it up: the bytes 04 03 02 01 give 0x01020304. The caller
// must make sure that four bytes are there from at on.
std::uint32_t littleEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A zero byte after each character makes UTF-16 little-endian, which holds for ASCII input only:
// "Translation" becomes 24 bytes with its terminator.
std::string utf16Key(std::string_view ascii)
{
    std::string key;
    for (char c : ascii) {
        key += c;
        key += '\0';
    }
    key.append(2, '\0'); // the terminator
    return key;
}

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BDu;

} // namespace

std::optional<FileVersion> FileVersionInfo::fromFileBytes(std::string_view bytes)
{
    // VS_VERSIONINFO: wLength, wValueLength, wType, L"VS_VERSION_INFO\0", padding to 32 bits,
    // then VS_FIXEDFILEINFO (signature, structure version, file version MS, LS, ...).
    static const std::string versionKey = utf16Key("VS_VERSION_INFO");
    static const std::string translationKey = utf16Key("Translation");
    std::size_t from = 0;
    while (true) {
        const std::size_t key = bytes.find(versionKey, from);
        if (key == std::string_view::npos || key < 6)
            return std::nullopt;
        // One byte past this hit, so that a rejected candidate is not found again and the loop
        // moves on.
        from = key + 1;
        const std::size_t blockStart = key - 6;
        std::size_t fixed = key + versionKey.size();
        // Rounded up to 4 bytes counted from the block's start, not the file's: 6 bytes of fields
        // and 32 of key make 38, so the fixed information begins at 40.
        fixed = blockStart + ((fixed - blockStart + 3) & ~std::size_t{3});
        // The 16 bytes reach to the end of the second version half, so this one check covers the
        // reads at +8 and +12 too.
        if (fixed + 16 > bytes.size() || littleEndian32(bytes, fixed) != kFixedInfoSignature)
            continue;
        const std::size_t blockLength = static_cast<unsigned char>(bytes[blockStart])
                                        | (static_cast<std::size_t>(static_cast<unsigned char>(bytes[blockStart + 1])) << 8);
        // substr cuts off a length that runs past the end of the bytes.
        const std::string_view block = bytes.substr(blockStart, blockLength);
        if (block.find(translationKey) == std::string_view::npos)
            return std::nullopt;
        // With 0x000A0002 here and 0x00030004 in the next value the version is 10.2.3.4.
        const std::uint32_t mostSignificant = littleEndian32(bytes, fixed + 8);
        const std::uint32_t leastSignificant = littleEndian32(bytes, fixed + 12);
        return FileVersion{static_cast<std::uint16_t>(mostSignificant >> 16),
                           static_cast<std::uint16_t>(mostSignificant & 0xFFFF),
                           static_cast<std::uint16_t>(leastSignificant >> 16),
                           static_cast<std::uint16_t>(leastSignificant & 0xFFFF)};
    }
}

std::string FileVersionInfo::systemFolder()
{
    {
        SystemFolderOverride& value = systemFolderOverride();
        std::lock_guard lock(value.mutex);
        // An empty folder set by a test still counts as set; only nullopt leads on to the system.
        if (value.folder)
            return *value.folder;
    }
    return systemSystemFolder();
}

void FileVersionInfo::setSystemFolderForTesting(std::optional<std::string> folder)
{
    SystemFolderOverride& value = systemFolderOverride();
    std::lock_guard lock(value.mutex);
    value.folder = std::move(folder);
}

} // namespace platform
