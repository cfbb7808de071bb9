/*
 * Builds a time-stamped UTF-16 line from UTF-8 text and appends it to the log file as
 * little-endian bytes. WriteServiceLog formats the line before it takes the lock; the check for
 * the file and the write then happen under it. The file is opened anew for each line, so no handle
 * is held between calls.
 */
#include "service/ServiceLog.h"
#include "service/ServicePath.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

ServiceLog::ServiceLog(std::string folder) : m_Folder(std::move(folder)) {}

std::string ServiceLog::path() const
{
    return ServicePath(m_Folder, kFileName);
}

std::u16string ServiceLog::toUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes that the lead byte announces; -1 for a byte that cannot
        // start a character.
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        // A sequence cut off by the end of the text is invalid.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (next & 0x3F);
        }
        // The smallest code for each length, which rejects overlong forms: C0 80 decodes to 0,
        // below 0x80. An extra of -1 never indexes the table, because valid is tested first.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (valid && (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so a good character right after a bad byte is still read.
            // A text ending in E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        // U+1F600 leaves 0xF600, which gives the pair D83D DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::u16string ServiceLog::formatLine(const platform::LocalDateTime& time, std::string_view text,
                                      std::string_view secondText)
{
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    std::u16string line = toUtf16(stamp);
    line += toUtf16(text);
    line += toUtf16(secondText);
    // A long text is cut, but the line keeps its end, so the next line starts on a line of its
    // own; a character of two units is not split.
    constexpr std::u16string_view kLineEnd = u" \r\n";
    // 199 less the 3 units of the line end leaves 196 for stamp and text.
    const std::size_t room = kMaxLineUnits - kLineEnd.size();
    if (line.size() > room) {
        std::size_t cut = room;
        if (line[cut - 1] >= 0xD800 && line[cut - 1] < 0xDC00)
            --cut;
        line.resize(cut);
    }
    line += kLineEnd;
    return line;
}

void ServiceLog::WriteServiceLog(std::string_view text, std::string_view secondText) const
{
    const std::u16string line = formatLine(platform::LocalTime::now(), text, secondText);
    std::string bytes;
    bytes.reserve(2 + line.size() * 2);
    std::lock_guard lock(m_Mutex);
    const std::string name = path();
    // Going through u8string makes the path read the name as UTF-8, not in the narrow encoding of
    // the system.
    const std::filesystem::path file(std::u8string(name.begin(), name.end()));
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored))
        bytes += "\xFF\xFE";
    for (const char16_t unit : line) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    // Binary mode matters: on Windows, text mode would put an extra byte before each 0A and shift
    // all units after it.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out)
        return;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
