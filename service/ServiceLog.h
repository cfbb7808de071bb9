#pragma once

// The service's own log, "StyloraServiceLog.txt" in the folder of its executable: UTF-16LE
// lines "yyyy-mm-dd hh:mm:ss <text><second text> \r\n" of at most 199 UTF-16 units (the text of
// a longer line is cut; the line keeps its end); a new file begins with the mark FF FE.
//
// Each line is one appending write; a file that cannot be opened is skipped silently and the
// service goes on.

#include "platform/LocalTime.h"

#include <mutex>
#include <string>
#include <string_view>

class ServiceLog {
public:
    static constexpr char kFileName[] = "StyloraServiceLog.txt";
    static constexpr std::size_t kMaxLineUnits = 199;

    // folder: the executable's folder, without a closing separator.
    explicit ServiceLog(std::string folder);

    void WriteServiceLog(std::string_view text, std::string_view secondText = {}) const;

    std::string path() const;
    // One line as UTF-16 units, cut to kMaxLineUnits.
    static std::u16string formatLine(const platform::LocalDateTime& time, std::string_view text,
                                     std::string_view secondText);
    // UTF-8 to UTF-16; a byte that is not valid UTF-8 becomes U+FFFD.
    static std::u16string toUtf16(std::string_view utf8);

private:
    std::string m_Folder;
    // A new file's mark and first line go out together, once, also with two writing threads.
    mutable std::mutex m_Mutex;
};
