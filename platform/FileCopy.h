#pragma once

#include <string>

namespace platform {

// Copies a file over another without ever leaving a half-written target: the copy goes to a
// temporary name beside the target and is then moved over it. When any step fails the target
// stays as it was and the temporary file is removed.
//
// On Windows CopyFileW and MoveFileExW(MOVEFILE_REPLACE_EXISTING) (a library that a program has
// loaded cannot be replaced); on the host a copy, fsync and rename.
class FileCopy {
public:
    // false with error (the system's error text) when the target could not be replaced.
    static bool copyOverwriting(const std::string& from, const std::string& to, std::string* error = nullptr);
};

} // namespace platform
