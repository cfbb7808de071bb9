/*
 * Writes a list of memory pieces to a descriptor in order, in batches of at most IOV_MAX pieces,
 * and goes on after partial writes until all bytes are taken. On failure a part of the data may
 * already be written; how much is not reported, only the error's text.
 */
#include "platform/GatheredWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <sys/uio.h>

namespace platform {

namespace {

GatheredWrite Failure(std::string* reason, int error)
{
    if (reason)
        *reason = std::strerror(error);
    return GatheredWrite::Failed;
}

} // namespace

GatheredWrite WriteGathered(int fd, const WritePiece* pieces, std::size_t count, std::string* reason)
{
    if (fd < 0)
        return Failure(reason, EBADF);
    std::vector<iovec> left;
    left.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Empty pieces are dropped, so a result of 0 below cannot mean that there was nothing to
        // write.
        if (pieces[i].size > 0)
            left.push_back(iovec{const_cast<void*>(pieces[i].data), pieces[i].size});
    }
    std::size_t first = 0;
    while (first < left.size()) {
        const int batch = int(std::min<std::size_t>(left.size() - first, IOV_MAX));
        const ssize_t written = ::writev(fd, left.data() + first, batch);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Failure(reason, errno);
        }
        if (written == 0)
            return Failure(reason, EIO);
        // Past the pieces written whole, into the one written in part.
        std::size_t done = std::size_t(written);
        while (first < left.size() && done >= left[first].iov_len) {
            done -= left[first].iov_len;
            ++first;
        }
        // With pieces of 10 and 20 bytes and 15 written, the second goes on at offset 5 with 15
        // left.
        if (done > 0) {
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + done;
            left[first].iov_len -= done;
        }
    }
    return GatheredWrite::Written;
}

} // namespace platform
