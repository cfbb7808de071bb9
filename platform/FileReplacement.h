#pragma once

// A file written whole or not at all. The new content goes into a temporary file beside it,
// which is synced and then moved over it: until Commit, and whenever a step fails, the file
// keeps what it held, and the temporary file goes. A process killed before Commit leaves
// nothing behind where the system has unnamed files (the host's O_TMPFILE).
//
// As a settings file has always been saved: a symbolic link is followed to the file it names
// (the link stays), the permissions of the file replaced are kept, a file this user may not
// write is refused, and the data is synced before the rename. The temporary name takes no
// random numbers (the first random number of a program seeds a whole generator, 0.4 ms here).
//
// On Windows the new file is moved over the old one with MoveFileExW
// (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH); a read-only file is refused.

#include "platform/GatheredWrite.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FileReplacement {
public:
    // path: the file to replace, in UTF-8 (Windows) or the file system's bytes (the host).
    explicit FileReplacement(std::string path);
    // Without Commit, the temporary file goes and the file stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the temporary file. False when the file cannot be replaced (its folder is missing
    // or not writable, it is a folder, or this user may not write it).
    bool Open();
    // The pieces in order, after what was written before (gathered in one system call where
    // the system can). False when a write failed: nothing is replaced.
    bool Write(const WritePiece* pieces, std::size_t count);
    // The data synced, then the temporary file moved over the file. False when a step failed:
    // the file stays as it was.
    bool Commit();
    // The temporary file goes; the file stays as it was.
    void Cancel();

    // The failed step: what was done, on which file, and the system's words.
    const std::string& Error() const { return m_Error; }

private:
    // Notes the failed step (the system's words for code), and the temporary file goes.
    bool Fail(const std::string& what, const std::string& file, int code);
    static std::string SystemText(int code);   // errno (host), GetLastError() (Windows)

    std::string m_Path;       // as given
    std::string m_Target;     // the file replaced: m_Path with its links followed
    std::string m_Temporary;  // the temporary file's name, once it has one
    std::intptr_t m_Handle = -1;  // descriptor (host) or HANDLE (Windows); -1 when closed
    bool m_bUnnamed = false;  // the temporary file has no name yet (host)
    std::string m_Error;
};

} // namespace platform
