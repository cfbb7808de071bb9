/*
 * Copies a file by writing a temporary one beside the target and renaming it into place once its
 * bytes are synced, so the target's name leads to the old content or the complete new content.
 * Each failing step's errno is saved before the clean-up calls can overwrite it.
 */
#include "platform/FileCopy.h"

#include "platform/Process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

bool failWith(std::string* error, const std::string& what, int code)
{
    if (error)
        *error = what + ": " + std::strerror(code);
    return false;
}

// On false the reason is still in errno, so the caller must read it before any other call.
bool copyBytes(int in, int out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            // write may take only part: after 40000 of 65536 bytes the next pass writes the
            // remaining 25536.
            const ssize_t put = write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

} // namespace

bool FileCopy::copyOverwriting(const std::string& from, const std::string& to, std::string* error)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failWith(error, from, errno);
    // Kept in the target's folder because rename cannot cross file systems.
    const std::string temporary = to + ".new" + std::to_string(Process::currentId());
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int code = errno;
        close(in);
        return failWith(error, temporary, code);
    }
    bool copied = copyBytes(in, out);
    int code = copied ? 0 : errno;
    close(in);
    if (copied && fsync(out) != 0) {
        copied = false;
        code = errno;
    }
    // Always closes, but its error counts only when nothing failed earlier, so the first cause is
    // reported.
    if (close(out) != 0 && copied) {
        copied = false;
        code = errno;
    }
    if (copied && std::rename(temporary.c_str(), to.c_str()) != 0) {
        copied = false;
        code = errno;
    }
    if (!copied) {
        unlink(temporary.c_str());
        return failWith(error, to, code);
    }
    return true;
}

} // namespace platform
